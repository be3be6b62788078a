// SPDX-License-Identifier: MIT
// The NEON frame routines (the entries of the NEON table, argument lists as
// in kernels/routine_table.h) and the row kernels of Progressive and
// Interlaced mode.
//
// Declarations only, so plain files may include this header; the
// definitions exist only in builds for aarch64, where Advanced SIMD is part
// of every processor.
//
// A kernel reads exactly the samples of its `steps` steps and writes exactly
// their output bytes; no pointer needs any alignment. A packed step reads 16
// luma bytes and 8 samples of each chroma line and writes 8 pairs (32
// bytes); a chroma step reads and writes 8 samples. The kernels take two
// steps at a time in 128-bit registers, and a last odd step alone. Mix31
// and Mix71 put the heavier weight on line a (the nearer one), Mix35 on
// line b. The scalar tails of kernels/line_tails.h finish each line.
//
// The sharp filter's NEON routines (kernels/arm/sharp_neon.cpp) are declared
// with the other sets' sharp routines, in kernels/sharp_converters.h.
#pragma once

#include <cstdint>

#include "kernels/routine_table.h"

namespace velvane {

void ConvertProgressiveYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertProgressiveUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertProgressivePlanar_NEON(VELVANE_PLANAR_PARAMETERS);
void ConvertInterlacedYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
// The same at the top siting (copies and Mix11 lines).
void ConvertTopProgressiveYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopProgressiveUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopProgressivePlanar_NEON(VELVANE_PLANAR_PARAMETERS);
void ConvertTopInterlacedYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopInterlacedUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopInterlacedPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
// Automatic and Test mode (the comb kernels of kernels/arm/comb_kernels_neon.h).
void ConvertAutomaticYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
void ConvertTestYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTestUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTestPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
// The same at the top siting: the sharp schedules with the bilinear top
// kernels (kernels/arm/sharp_neon.cpp).
void ConvertTopAutomaticYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopAutomaticUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopAutomaticPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
void ConvertTopTestYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopTestUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopTestPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
// Adaptive, from the frame's decisions (kernels/arm/adaptive_neon.cpp).
void ConvertAdaptiveYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptiveUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptivePlanar_NEON(VELVANE_PLANAR_PARAMETERS);
void ConvertTopAdaptiveYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopAdaptiveUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertTopAdaptivePlanar_NEON(VELVANE_PLANAR_PARAMETERS);

#define VELVANE_NEON_PACK_ROW(name)                                                        \
  void name(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub, const uint8_t* va, \
            const uint8_t* vb, uint8_t* dst, uint32_t steps)
#define VELVANE_NEON_CHROMA_ROW(name) \
  void name(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps)

VELVANE_NEON_PACK_ROW(PackRowYUY2Mix31_NEON);
VELVANE_NEON_PACK_ROW(PackRowUYVYMix31_NEON);
VELVANE_NEON_PACK_ROW(PackRowYUY2Mix35_NEON);
VELVANE_NEON_PACK_ROW(PackRowUYVYMix35_NEON);
VELVANE_NEON_PACK_ROW(PackRowYUY2Mix71_NEON);
VELVANE_NEON_PACK_ROW(PackRowUYVYMix71_NEON);
VELVANE_NEON_CHROMA_ROW(ChromaRowMix31_NEON);
VELVANE_NEON_CHROMA_ROW(ChromaRowMix35_NEON);
VELVANE_NEON_CHROMA_ROW(ChromaRowMix71_NEON);
VELVANE_NEON_PACK_ROW(PackRowYUY2Mix11_NEON);
VELVANE_NEON_PACK_ROW(PackRowUYVYMix11_NEON);
VELVANE_NEON_CHROMA_ROW(ChromaRowMix11_NEON);

}  // namespace velvane
