// SPDX-License-Identifier: MIT
#include "kernels/sharp_filter.h"

namespace velvane {

namespace {

int32_t Clamp(int32_t n, int32_t last) { return n < 0 ? 0 : n > last ? last : n; }

}  // namespace

const VerticalKernels& KernelsOf(Filter filter, Siting siting) {
  if (siting == Siting::Top) return filter == Filter::Sharp ? kSharpTop : kBilinearTop;
  return filter == Filter::Sharp ? kSharpCentre : kBilinearCentre;
}

SharpRecipe ProgressiveRecipeOf(const VerticalKernels& v, int32_t line, int32_t chromaLines) {
  // The shift rounds down: centre line 0 weighs the window of c(-1).
  const int32_t k = (line - v.lead) >> 1;
  SharpRecipe r;
  r.kernel = &v.frame[line & 1];
  for (int32_t i = 0; i < kSharpTaps; ++i) r.line[i] = Clamp(k - 2 + i, chromaLines - 1);
  return r;
}

SharpRecipe InterlacedRecipeOf(const VerticalKernels& v, int32_t line, int32_t chromaLines) {
  const bool bottom = line & 1;
  const int32_t t = line >> 1;  // field line
  // Field chroma line j is c(2j) in the top field, c(2j + 1) in the bottom.
  const int32_t first = bottom ? 1 : 0;
  const int32_t fieldChromaLines = (chromaLines - first + 1) >> 1;
  const int32_t k = (t - v.lead) >> 1;
  SharpRecipe r;
  r.kernel = &v.field[bottom ? 1 : 0][t & 1];
  for (int32_t i = 0; i < kSharpTaps; ++i)
    r.line[i] = first + 2 * Clamp(k - 2 + i, fieldChromaLines - 1);
  return r;
}

}  // namespace velvane
