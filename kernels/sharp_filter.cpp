// SPDX-License-Identifier: MIT
#include "kernels/sharp_filter.h"

namespace velvane {

namespace {

int32_t Clamp(int32_t n, int32_t last) { return n < 0 ? 0 : n > last ? last : n; }

}  // namespace

SharpRecipe SharpProgressiveRecipe(int32_t line, int32_t chromaLines) {
  // Line d sits (d - 1/2) / 2 chroma lines below c0: 1/4 past c(k) for
  // d = 2k + 1, 3/4 past c(k) for d = 2k + 2 (line 0: 3/4 past c(-1)).
  const int32_t k = (line - 1) >> 1;
  SharpRecipe r;
  r.kernel = (line & 1) ? &kSharpQuarter : &kSharpThreeQuarters;
  for (int32_t i = 0; i < kSharpTaps; ++i) r.line[i] = Clamp(k - 2 + i, chromaLines - 1);
  return r;
}

SharpRecipe SharpInterlacedRecipe(int32_t line, int32_t chromaLines) {
  const bool bottom = line & 1;
  const int32_t t = line >> 1;  // field line
  // Field chroma line j is c(2j) in the top field, c(2j + 1) in the bottom.
  const int32_t first = bottom ? 1 : 0;
  const int32_t fieldChromaLines = (chromaLines - first + 1) >> 1;
  // Top field line t sits (t - 1/4) / 2 field chroma lines below T(0), bottom
  // field line t (t - 3/4) / 2 below B(0).
  const int32_t k = (t - 1) >> 1;
  SharpRecipe r;
  if (t & 1)
    r.kernel = bottom ? &kSharpEighth : &kSharpThreeEighths;
  else
    r.kernel = bottom ? &kSharpFiveEighths : &kSharpSevenEighths;
  for (int32_t i = 0; i < kSharpTaps; ++i)
    r.line[i] = first + 2 * Clamp(k - 2 + i, fieldChromaLines - 1);
  return r;
}

}  // namespace velvane
