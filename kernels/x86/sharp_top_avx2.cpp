// SPDX-License-Identifier: MIT
// The sharp filter's top-sited Automatic and Adaptive frame routines on AVX2
// (the row kernels: kernels/x86/sharp_rows_avx2.h); Progressive and
// Interlaced: sharp_top_scheduled_avx2.cpp.
#include "kernels/x86/sharp_rows_avx2.h"

namespace velvane {

// Top siting: the sharp top kernels.
void ConvertSharpTopAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx2SharpRows, Layout::YUY2, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx2SharpRows, Layout::UYVY, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<Avx2SharpRows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Avx2SharpRows, Layout::YUY2, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Avx2SharpRows, Layout::UYVY, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAdaptivePlanarFrame<Avx2SharpRows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
