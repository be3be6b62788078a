// SPDX-License-Identifier: MIT
// The sharp filter's Progressive and Interlaced frame routines on AVX-512 F,
// BW and VL (the row steps are in sharp_rows_avx512.h), both sitings,
// compiled apart from Automatic (sharp_avx512.cpp) as on AVX2 (see
// sharp_scheduled_avx2.cpp).
#include "kernels/sharp_converters.h"
#include "kernels/x86/sharp_rows_avx512.h"

namespace velvane {

// Binds the AVX-512 entry points to the frame templates that do the work. Each function hands its
// parameters on and fixes the recipe at compile time, plus the byte order and the packing policy
// where the output is packed. The wrappers keep no state and do not call each other, so they need
// no order of calls, but the processor must have AVX-512 F, BW and VL.
void ConvertSharpProgressiveYUY2_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<QuarterPacking, Layout::YUY2, SharpProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressiveUYVY_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<QuarterPacking, Layout::UYVY, SharpProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}
// Planar output names neither a layout nor a packing policy, since luma and chroma go to separate
// planes and nothing is interleaved; hence the VBMI set has packed routines alone.
void ConvertSharpProgressivePlanar_AVX512(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpPlanarFrame<SharpProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpInterlacedYUY2_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<QuarterPacking, Layout::YUY2, SharpInterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedUYVY_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<QuarterPacking, Layout::UYVY, SharpInterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar_AVX512(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpPlanarFrame<SharpInterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
// For top siting only the recipe changes: kSharpTop goes in through ProgressiveRecipeFor, while
// packing and layout stay as in the centre-sited routine.
void ConvertSharpTopProgressiveYUY2_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<QuarterPacking, Layout::YUY2, ProgressiveRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressiveUYVY_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<QuarterPacking, Layout::UYVY, ProgressiveRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar_AVX512(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpPlanarFrame<ProgressiveRecipeFor<kSharpTop>>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopInterlacedYUY2_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<QuarterPacking, Layout::YUY2, InterlacedRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedUYVY_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpPackedFrame<QuarterPacking, Layout::UYVY, InterlacedRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
// Takes the same recipe as the two packed top-sited Interlaced routines, so a change to that
// recipe reaches all three.
void ConvertSharpTopInterlacedPlanar_AVX512(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpPlanarFrame<InterlacedRecipeFor<kSharpTop>>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
