// SPDX-License-Identifier: MIT
// The sharp filter's centre-sited frame routines on SSE2 (the row kernels:
// kernels/x86/sharp_rows_sse2.h).
#include "kernels/x86/sharp_rows_sse2.h"

namespace velvane {

// Instantiates the shared frame templates of all four modes with one row kernel set,
// Sse2SharpRows. Progressive and Interlaced go through the scheduled templates, which take a
// recipe; Automatic and Adaptive have frame templates of their own. Each wrapper only forwards its
// parameters, so a change in the row set reaches every routine here.
void ConvertSharpProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<Sse2SharpRows, Layout::YUY2, SharpProgressiveRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<Sse2SharpRows, Layout::UYVY, SharpProgressiveRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<Sse2SharpRows, SharpProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpInterlacedYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<Sse2SharpRows, Layout::YUY2, SharpInterlacedRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<Sse2SharpRows, Layout::UYVY, SharpInterlacedRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<Sse2SharpRows, SharpInterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
// No recipe is passed, unlike in the scheduled modes: the mode is fixed by the choice of template.
// The siting argument is left at its default, the centre one; the top-sited twin passes kSharpTop.
void ConvertSharpAutomaticYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Sse2SharpRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Sse2SharpRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<Sse2SharpRows>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpAdaptiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Sse2SharpRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAdaptiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<Sse2SharpRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
// The planar form drops the layout argument but keeps the same row set, so packed and planar
// output rest on the same SSE2 kernels.
void ConvertSharpAdaptivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAdaptivePlanarFrame<Sse2SharpRows>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
