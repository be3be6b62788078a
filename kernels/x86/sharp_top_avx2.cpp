// SPDX-License-Identifier: MIT
// The sharp filter's top-sited frame routines on AVX2 (the row kernels:
// kernels/x86/sharp_rows_avx2.h).
#include "kernels/x86/sharp_rows_avx2.h"

namespace velvane {

// Top siting: the sharp top kernels.
void ConvertSharpTopProgressiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<Layout::YUY2, ProgressiveRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<Layout::UYVY, ProgressiveRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpPlanarFrame<ProgressiveRecipeFor<kSharpTop>>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopInterlacedYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<Layout::YUY2, InterlacedRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<Layout::UYVY, InterlacedRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpPlanarFrame<InterlacedRecipeFor<kSharpTop>>(VELVANE_PLANAR_ARGUMENTS);
}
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
