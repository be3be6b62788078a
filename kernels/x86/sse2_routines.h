// SPDX-License-Identifier: MIT
// The SSE2 frame routines of every mode (the entries of the SSE2
// table, argument lists as in kernels/routine_table.h), and the row kernels
// of Progressive and Interlaced mode.
//
// Declarations only, so plain files may include this header; the
// definitions are compiled with -msse2 and exist only in builds that define
// VELVANE_SSE2_PATHS. Call them only on a processor with SSE2.
//
// The frame routines give the bytes of their scalar twins for every size:
// the kernels cover whole steps from the start of each blended line, the
// scalar tails of kernels/line_tails.h finish it.
//
// A kernel reads exactly the samples of its `steps` steps and writes exactly
// their output bytes; no pointer needs any alignment. A packed step reads 4
// luma bytes and 2 samples of each chroma line and writes 2 pairs (8 bytes);
// a chroma step reads and writes 8 samples. Mix31 and Mix71 put the heavier
// weight on line a (the nearer one), Mix35 on line b.
#pragma once

#include <cstdint>

#include "kernels/routine_table.h"

namespace velvane {

void ConvertProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertProgressiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertProgressivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertInterlacedYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertAutomaticYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertTestYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTestUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTestPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertAdaptiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS);

// The same at the top siting: bilinear (ConvertTop...) and sharp
// (ConvertSharpTop... in kernels/sharp_converters.h).
void ConvertTopProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopProgressiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopProgressivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertTopInterlacedYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopInterlacedUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopInterlacedPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertTopAutomaticYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAutomaticUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAutomaticPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertTopTestYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopTestUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopTestPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertTopAdaptiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAdaptiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAdaptivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS);

// Packed row kernels: luma line, U line a, U line b, V line a, V line b,
// destination line, steps.
void PackRowYUY2Mix31_SSE2(const uint8_t* luma, const uint8_t* nearU, const uint8_t* farU,
                           const uint8_t* nearV, const uint8_t* farV, uint8_t* dst,
                           uint32_t groups);
void PackRowUYVYMix31_SSE2(const uint8_t* luma, const uint8_t* nearU, const uint8_t* farU,
                           const uint8_t* nearV, const uint8_t* farV, uint8_t* dst,
                           uint32_t groups);
void PackRowYUY2Mix35_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);
void PackRowUYVYMix35_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);
void PackRowYUY2Mix71_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);
void PackRowUYVYMix71_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);

// Mix11, the top siting's half-way blend (kernels/x86/progressive_sse2.cpp).
void PackRowYUY2Mix11_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);
void PackRowUYVYMix11_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);
// Chroma row kernels: line a, line b, destination row, steps.
void ChromaRowMix31_SSE2(const uint8_t* nearLine, const uint8_t* farLine, uint8_t* dst,
                         uint32_t groups);
void ChromaRowMix35_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps);
void ChromaRowMix71_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps);
void ChromaRowMix11_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps);

}  // namespace velvane
