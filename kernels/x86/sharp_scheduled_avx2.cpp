// SPDX-License-Identifier: MIT
// The sharp filter's centre-sited Progressive and Interlaced frame routines
// on AVX2 (the row kernels: kernels/x86/sharp_rows_avx2.h), compiled apart
// from Automatic and Adaptive (sharp_avx2.cpp): beside the streaming variants
// of these routines GCC inlined less of those modes' steps, and they ran up
// to a tenth slower.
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

}  // namespace velvane
