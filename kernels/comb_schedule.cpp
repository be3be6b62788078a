// SPDX-License-Identifier: MIT
#include "kernels/comb_schedule.h"


namespace velvane {

// Maps line numbers to chroma row pointers and flag-line roles; nothing here clamps, so callers
// keep k - 1 and k + 1 inside the plane.
CombLines CombLinesAround(const ChromaSource& c, int32_t k) {
  return {{RowAt(c.u, c.pitchU, k - 1), RowAt(c.u, c.pitchU, k), RowAt(c.u, c.pitchU, k + 1)},
          {RowAt(c.v, c.pitchV, k - 1), RowAt(c.v, c.pitchV, k), RowAt(c.v, c.pitchV, k + 1)}};
}

MiddleLine DescribeMiddleLine(const ChromaSource& c, int32_t g, int32_t r, uint8_t* older,
                              uint8_t* newer, uint8_t* spare) {
  const int32_t e = 2 * g;  // the top field's chroma line of this group
  switch (r) {
    case 0:
      return {4 * g, e, e - 1, Blend::Mix71, e, e - 2, older, newer, nullptr, {}};
    case 1:
      return {4 * g + 1, e, e + 1, Blend::Mix35, e - 1, e + 1, newer, spare, spare,
              CombLinesAround(c, e + 1)};
    case 2:
      return {4 * g + 2, e + 1, e, Blend::Mix35, e + 2, e, newer, spare, nullptr, {}};
    default:
      return {4 * g + 3, e + 1, e + 2, Blend::Mix71, e + 1, e + 3, spare, older, older,
              CombLinesAround(c, e + 2)};
  }
}

}  // namespace velvane
