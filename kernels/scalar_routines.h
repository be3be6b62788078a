// SPDX-License-Identifier: MIT
// The scalar frame routines, one per mode and layout: the entries of the
// scalar table (see kernels/routine_table.h for the argument lists).
#pragma once

#include <cstdint>

#include "kernels/routine_table.h"

namespace velvane {

void ConvertProgressiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertProgressiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertProgressivePlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertInterlacedYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertAutomaticYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertTestYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertTestUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertTestPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertAdaptiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptivePlanar(VELVANE_PLANAR_PARAMETERS);

// The comb detector: fires when m stands out from both vertical neighbours p
// and n, in the same direction, by at least t. A difference equal to t counts.
// Written with bitwise operators so that it compiles without branches.
inline bool CombTest(uint8_t p, uint8_t m, uint8_t n, uint8_t t) {
  const int up = p - m;
  const int down = n - m;
  const bool farEnough = ((up < 0 ? -up : up) >= t) & ((down < 0 ? -down : down) >= t);
  const bool extremum = ((up > 0) & (down > 0)) | ((up < 0) & (down < 0));
  return farEnough & extremum;
}

}  // namespace velvane
