// SPDX-License-Identifier: MIT
// The sharp filter's packed Progressive and Interlaced frame routines on
// AVX-512 with VBMI (the pack: kernels/x86/sharp_vbmi_packing.h), compiled
// apart from Automatic (sharp_vbmi_avx512.cpp) as on AVX2 (see
// sharp_scheduled_avx2.cpp).
#include "kernels/x86/sharp_vbmi_routines.h"
#include "kernels/x86/sharp_vbmi_packing.h"

namespace velvane {

// Binds the packed scheduled modes to the AVX-512 frame template with VbmiPacking as the policy
// that writes the output. The template argument is the sole difference from the QuarterPacking
// routines, so recipes and siting are chosen in the same way. Call these only where the processor
// has VBMI too, as vpermt2b faults without it.
void ConvertSharpProgressiveYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<VbmiPacking, Layout::YUY2, SharpProgressiveRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressiveUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<VbmiPacking, Layout::UYVY, SharpProgressiveRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<VbmiPacking, Layout::YUY2, SharpInterlacedRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
// UYVY selects the second set of pack indices: in quarter 1 of a half, output byte 4 takes index
// 64 + 2 * 17 = 98, the U of pair 17, and byte 5 takes index 34, that pair's first luma byte.
void ConvertSharpInterlacedUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<VbmiPacking, Layout::UYVY, SharpInterlacedRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressiveYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<VbmiPacking, Layout::YUY2, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressiveUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<VbmiPacking, Layout::UYVY, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<VbmiPacking, Layout::YUY2, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<VbmiPacking, Layout::UYVY, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}

}  // namespace velvane
