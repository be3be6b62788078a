// SPDX-License-Identifier: MIT
// The sharp filter's top-sited frame routines on AVX2, and the bilinear
// top-sited cells that run on the six-tap engine (the row kernels:
// kernels/x86/sharp_rows_avx2.h).
#include "kernels/x86/sharp_rows_avx2.h"

namespace velvane {

// Top siting: the sharp top kernels, and the bilinear top cells that run
// on the six-tap engine (Automatic, Test, Adaptive) with the bilinear top
// kernels.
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
void ConvertTopAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx2SharpRows, Layout::YUY2, kBilinearTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx2SharpRows, Layout::UYVY, kBilinearTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<Avx2SharpRows, kBilinearTop>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertTopTestYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpTestPackedFrame<Avx2SharpRows, Layout::YUY2, kBilinearTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopTestUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpTestPackedFrame<Avx2SharpRows, Layout::UYVY, kBilinearTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopTestPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpTestPlanarFrame<Avx2SharpRows, kBilinearTop>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertTopAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Avx2SharpRows, Layout::YUY2, kBilinearTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Avx2SharpRows, Layout::UYVY, kBilinearTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAdaptivePlanarFrame<Avx2SharpRows, kBilinearTop>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
