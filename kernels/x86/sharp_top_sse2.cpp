// SPDX-License-Identifier: MIT
// The sharp filter's top-sited frame routines on SSE2 (the row kernels:
// kernels/x86/sharp_rows_sse2.h).
#include "kernels/x86/sharp_rows_sse2.h"

namespace velvane {

// Top siting: the sharp top kernels.
void ConvertSharpTopProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  // Scheduled frames get their siting inside the recipe, so kSharpTop is an argument of
  // ProgressiveRecipeFor and not of the frame template. Using SharpProgressiveRecipe here would
  // compile as well, but give the centre-sited result.
  ConvertSharpScheduledPacked<Sse2SharpRows, Layout::YUY2, ProgressiveRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<Sse2SharpRows, Layout::UYVY, ProgressiveRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<Sse2SharpRows, ProgressiveRecipeFor<kSharpTop>>(VELVANE_PLANAR_ARGUMENTS);
}
// Differs from the Progressive routine in the recipe alone; row set, layout and frame template are
// the same.
void ConvertSharpTopInterlacedYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<Sse2SharpRows, Layout::YUY2, InterlacedRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<Sse2SharpRows, Layout::UYVY, InterlacedRecipeFor<kSharpTop>>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<Sse2SharpRows, InterlacedRecipeFor<kSharpTop>>(VELVANE_PLANAR_ARGUMENTS);
}
// Without a recipe to carry it, the siting is the last template argument. It has a default, so
// leaving out kSharpTop would still compile and quietly select centre siting.
void ConvertSharpTopAutomaticYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Sse2SharpRows, Layout::YUY2, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Sse2SharpRows, Layout::UYVY, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<Sse2SharpRows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopAdaptiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Sse2SharpRows, Layout::YUY2, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAdaptiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Sse2SharpRows, Layout::UYVY, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
// As in the packed Adaptive routines, kSharpTop must be given explicitly; with no layout argument
// it comes straight after the row set.
void ConvertSharpTopAdaptivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAdaptivePlanarFrame<Sse2SharpRows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
