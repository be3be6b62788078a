#include "kernels/line_schedule.h"

namespace velvane {

namespace {

// A blend whose operand lies past the last chroma line copies the other.
LineRecipe Recipe(Blend blend, int32_t a, int32_t b, int32_t chromaLines) {
  if (a >= chromaLines) return {Blend::Copy, b, b};
  if (b >= chromaLines) return {Blend::Copy, a, a};
  return {blend, a, b};
}

}  // namespace

LineRecipe ProgressiveRecipe(int32_t line, int32_t chromaLines) {
  if (line == 0) return {Blend::Copy, 0, 0};
  const int32_t k = (line - 1) >> 1;
  if (line & 1) return Recipe(Blend::Mix31, k, k + 1, chromaLines);  // below c(k)
  return Recipe(Blend::Mix31, k + 1, k, chromaLines);                // above c(k + 1)
}

LineRecipe InterlacedRecipe(int32_t line, int32_t chromaLines) {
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

}  // namespace velvane
