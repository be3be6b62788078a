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
void ConvertSharpProgressiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressivePlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpInterlacedYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAutomaticYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAdaptiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptivePlanar(VELVANE_PLANAR_PARAMETERS);

// SSE2 (kernels/x86/sharp_sse2.cpp).
void ConvertSharpProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS);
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
void ConvertSharpAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);

// AVX-512 F and BW (kernels/x86/sharp_avx512.cpp).
void ConvertSharpProgressiveYUY2_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressiveUYVY_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressivePlanar_AVX512(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpInterlacedYUY2_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedUYVY_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedPlanar_AVX512(VELVANE_PLANAR_PARAMETERS);
void ConvertSharpAutomaticYUY2_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticUYVY_AVX512(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticPlanar_AVX512(VELVANE_PLANAR_PARAMETERS);

}  // namespace velvane
