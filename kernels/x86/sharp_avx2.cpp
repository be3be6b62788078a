// SPDX-License-Identifier: MIT
// The sharp filter's centre-sited Automatic and Adaptive frame routines on
// AVX2 (the row kernels: kernels/x86/sharp_rows_avx2.h); Progressive and
// Interlaced: sharp_scheduled_avx2.cpp.
#include "kernels/x86/sharp_rows_avx2.h"

namespace velvane {

void ConvertSharpAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx2SharpRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx2SharpRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<Avx2SharpRows>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Avx2SharpRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Avx2SharpRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAdaptivePlanarFrame<Avx2SharpRows>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
