// SPDX-License-Identifier: MIT
// The sharp filter's top-sited Progressive and Interlaced frame routines on
// AVX2 (the row kernels: kernels/x86/sharp_rows_avx2.h), apart from Automatic
// and Adaptive as for the centre siting (see sharp_scheduled_avx2.cpp).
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

}  // namespace velvane
