// SPDX-License-Identifier: MIT
// The sharp filter's centre-sited frame routines on AVX2 (the row kernels:
// kernels/x86/sharp_rows_avx2.h).
#include "kernels/x86/sharp_rows_avx2.h"

namespace velvane {

void ConvertSharpProgressiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<Layout::YUY2, SharpProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<Layout::UYVY, SharpProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpPlanarFrame<SharpProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpInterlacedYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<Layout::YUY2, SharpInterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<Layout::UYVY, SharpInterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpPlanarFrame<SharpInterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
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
