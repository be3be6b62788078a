// SPDX-License-Identifier: MIT
// Which source chroma lines make each destination line, for Progressive and
// Interlaced mode, for any height from 8.
//
// Vertical chroma positions in one column (4:2:0, MPEG-2 siting):
//
//   progressive frame            each field on its own grid
//   line 0  Y                    field line 0  Y
//             c0                                 T0  top field: c0, 1/4 below
//   line 1  Y                                    B0  bottom field: c1, 3/4 below
//   line 2  Y                    field line 1  Y
//             c1                 field line 2  Y
//   line 3  Y                                    T1 = c2, B1 = c3 likewise
//                                field line 3  Y
//
// Progressive: chroma line k lies midway between lines 2k and 2k + 1, so a
// line blends its nearer chroma line 3/4 with the other 1/4. Interlaced: a
// field's line d is frame line 2d (top) or 2d + 1 (bottom), and interpolates
// linearly, in eighths, between the two chroma lines of its own field. The
// first line of a field, and a line whose farther chroma line lies past the
// last source line, copies the one line it has: nothing is extrapolated.
#pragma once

#include <cstdint>

namespace velvane {

// Mix11 is the top siting's half-way blend, (a + b + 1) >> 1.
enum class Blend : uint8_t { Copy, Mix31, Mix35, Mix71, Mix11 };

// The destination line is Blend(c(a), c(b)); a Copy line is c(a).
struct LineRecipe {
  Blend blend;
  int32_t a;
  int32_t b;
};

// Source chroma planes of one frame.
struct ChromaSource {
  const uint8_t* u;
  const uint8_t* v;
  int32_t pitchU;
  int32_t pitchV;
};

// Internal linkage: every file, plain or built with vector flags, has its
// own copy, inlined into its schedules.
namespace {
// A blend whose operand lies past the last chroma line copies the other.
inline LineRecipe Recipe(Blend blend, int32_t a, int32_t b, int32_t chromaLines) {
  if (a >= chromaLines) return {Blend::Copy, b, b};
  if (b >= chromaLines) return {Blend::Copy, a, a};
  return {blend, a, b};
}

inline LineRecipe ProgressiveRecipe(int32_t line, int32_t chromaLines) {
  if (line == 0) return {Blend::Copy, 0, 0};
  const int32_t k = (line - 1) >> 1;
  if (line & 1) return Recipe(Blend::Mix31, k, k + 1, chromaLines);  // below c(k)
  return Recipe(Blend::Mix31, k + 1, k, chromaLines);                // above c(k + 1)
}

inline LineRecipe InterlacedRecipe(int32_t line, int32_t chromaLines) {
  const int32_t fieldLine = line >> 1;
  const bool bottom = line & 1;
  // Field chroma line k is c(2k) in the top field, c(2k + 1) in the bottom.
  const int32_t first = bottom ? 1 : 0;
  if (fieldLine == 0) return {Blend::Copy, first, first};
  const int32_t k = (fieldLine - 1) >> 1;
  const int32_t nearHigh = first + 2 * (k + 1);  // field chroma line k + 1
  const int32_t nearLow = first + 2 * k;         // field chroma line k
  if (fieldLine & 1) {
    // Between field chroma lines k and k + 1: top lines are 3/8 of the way
    // from k, bottom lines 1/8.
    return bottom ? Recipe(Blend::Mix71, nearLow, nearHigh, chromaLines)
                  : Recipe(Blend::Mix35, nearHigh, nearLow, chromaLines);
  }
  // Top lines 7/8 of the way from k, bottom lines 5/8.
  return bottom ? Recipe(Blend::Mix35, nearLow, nearHigh, chromaLines)
                : Recipe(Blend::Mix71, nearHigh, nearLow, chromaLines);
}

// Top siting (chroma line k on line 2k; in each field, the field's chroma
// line j on the field's own line 2j):
//
//   frame                        each field
//   line 2k     Y  c(k)          field line 2j     Y  T(j) / B(j)
//   line 2k + 1 Y                field line 2j + 1 Y
//   line 2k + 2 Y  c(k + 1)      field line 2j + 2 Y  T(j + 1) / B(j + 1)
//
// A co-sited line copies its chroma line, a line half-way between two takes
// Mix11 of them; where the lower one does not exist, and on a field's lines
// below its last chroma line, the last one is copied.
inline LineRecipe ProgressiveTopRecipe(int32_t line, int32_t chromaLines) {
  const int32_t k = line >> 1;
  if (!(line & 1)) return {Blend::Copy, k, k};
  return Recipe(Blend::Mix11, k, k + 1, chromaLines);
}

inline LineRecipe InterlacedTopRecipe(int32_t line, int32_t chromaLines) {
  const int32_t fieldLine = line >> 1;
  const int32_t first = line & 1;
  const int32_t fieldChromaLines = (chromaLines - first + 1) >> 1;
  int32_t j = fieldLine >> 1;
  if (j > fieldChromaLines - 1) j = fieldChromaLines - 1;
  const int32_t a = first + 2 * j;
  if (!(fieldLine & 1) || j + 1 >= fieldChromaLines) return {Blend::Copy, a, a};
  return {Blend::Mix11, a, a + 2};
}

}  // namespace

}  // namespace velvane
