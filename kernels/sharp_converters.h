// SPDX-License-Identifier: MIT
// The frame routines of the sharp filter (kernels/sharp_filter.h), one per
// mode and layout but Test, and their vector twins: the Sharp cells of the
// routine tables, with the tables' argument lists (kernels/routine_table.h).
//
// Declarations only, so plain files may include this header. The _SSE2,
// _AVX2 and _AVX512 twins exist in builds with those paths; call them only
// where the processor (and, for AVX2 and AVX-512, the operating system) runs
// the set. They give the
// bytes of the scalar routines for every size.
#pragma once

#include "kernels/routine_table.h"

namespace velvane {

// Scalar.
void ConvertSharpProgressiveYUY2(VELVANE_PACKED_PARAMETERS);
// Gives the values of the YUY2 routine in the byte order U Y V Y. Width 5 makes 3 pairs; the last
// one is U2 Y4 V2 Y4, since luma has no sixth sample.
void ConvertSharpProgressiveUYVY(VELVANE_PACKED_PARAMETERS);
// Writes one chroma row for each luma line, after copying the luma plane. U and V have their own
// widths here, so neither may be passed as 0 for the other's sake.
void ConvertSharpProgressivePlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpInterlacedYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedPlanar(VELVANE_PLANAR_PARAMETERS);
// Picks the frame or the field value per chroma sample by comb flags. Only the low 8 bits of
// threshold count, so 256 acts as 0.
void ConvertSharpAutomaticYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticUYVY(VELVANE_PACKED_PARAMETERS);
// chromaWidthU serves both planes and chromaWidthV is ignored, so the two must be equal.
void ConvertSharpAutomaticPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAdaptiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptivePlanar(VELVANE_PLANAR_PARAMETERS);
// Top siting (kSharpTop).
void ConvertSharpTopProgressiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressivePlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopInterlacedYUY2(VELVANE_PACKED_PARAMETERS);
// Both fields use the same two kernels; only the chroma lines they weigh differ, even ones for the
// top field and odd ones for the bottom.
void ConvertSharpTopInterlacedUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopAutomaticYUY2(VELVANE_PACKED_PARAMETERS);
// The siting also decides which flag lines a middle line consults, because its frame window
// differs from the centre one.
void ConvertSharpTopAutomaticUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticPlanar(VELVANE_PLANAR_PARAMETERS);
// Decisions do not depend on the siting, so those made for the centre routines serve here
// unchanged.
void ConvertSharpTopAdaptiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAdaptiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAdaptivePlanar(VELVANE_PLANAR_PARAMETERS);

// SSE2 (kernels/x86/sharp_sse2.cpp).
void ConvertSharpProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
// Filters chroma into stack buffers, then packs it with luma: width 1000 has 500 pairs, done as
// 256 and 244.
void ConvertSharpProgressiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpInterlacedYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAutomaticYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAdaptiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS);

// AVX2 (kernels/x86/sharp_avx2.cpp).
void ConvertSharpProgressiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpInterlacedYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
// A fused kernel is offered whole pairs only and returns how many it wrote; the chunked path
// resumes there. At width 101 it is offered 50 of the 51 pairs.
void ConvertSharpAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
// A fused Adaptive kernel must write all the whole pairs or return 0: after any other count the
// remainder goes to a small buffer meant for the odd last pair.
void ConvertSharpAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);

// AVX-512 F and BW (kernels/x86/sharp_avx512.cpp).
void ConvertSharpProgressiveYUY2_AVX512(VELVANE_PACKED_PARAMETERS);
// This set covers Progressive and Interlaced alone, so Automatic and Adaptive cells need a routine
// of another set.
void ConvertSharpProgressiveUYVY_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressivePlanar_AVX512(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpInterlacedYUY2_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedUYVY_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedPlanar_AVX512(VELVANE_PLANAR_PARAMETERS);

// NEON (kernels/arm/sharp_neon.cpp), in builds for aarch64.
void ConvertSharpProgressiveYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressiveUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressivePlanar_NEON(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpInterlacedYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
// NEON goes as far as Automatic; an Adaptive cell needs a routine of another set.
void ConvertSharpAutomaticYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
// Top siting (kSharpTop), in the same file.
void ConvertSharpTopProgressiveYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressiveUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressivePlanar_NEON(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopInterlacedYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopAutomaticYUY2_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticUYVY_NEON(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticPlanar_NEON(VELVANE_PLANAR_PARAMETERS);
// Top siting (kSharpTop), SSE2, AVX2 and AVX-512 (in the same files).
void ConvertSharpTopProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopInterlacedYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopAutomaticYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticPlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopAdaptiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAdaptiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAdaptivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopProgressiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopInterlacedYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopProgressiveYUY2_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressiveUYVY_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressivePlanar_AVX512(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpTopInterlacedYUY2_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedUYVY_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedPlanar_AVX512(VELVANE_PLANAR_PARAMETERS);

}  // namespace velvane
