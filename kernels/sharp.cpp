// SPDX-License-Identifier: MIT
// The scalar frame routines of the sharp filter.
#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"

namespace velvane {

// Instantiates the sharp filter's templates with PlainSharpRows and gives each instance an
// ordinary function name, so that it can stand in a routine table. Progressive and Interlaced go
// through shared scheduled converters and differ by a recipe type; Automatic and Adaptive have
// frame templates of their own. Packed functions fix the byte order by a Layout argument, which
// the planar ones do not need. Each body only forwards its arguments, so the conversion itself is
// changed in the templates.
void ConvertSharpProgressiveYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<PlainSharpRows, Layout::YUY2, SharpProgressiveRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressiveUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<PlainSharpRows, Layout::UYVY, SharpProgressiveRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressivePlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<PlainSharpRows, SharpProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpInterlacedYUY2(VELVANE_PACKED_PARAMETERS) {
  // The recipe alone makes this the interlaced conversion; the row type and layout match
  // ConvertSharpProgressiveYUY2.
  ConvertSharpScheduledPacked<PlainSharpRows, Layout::YUY2, SharpInterlacedRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<PlainSharpRows, Layout::UYVY, SharpInterlacedRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<PlainSharpRows, SharpInterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpAutomaticYUY2(VELVANE_PACKED_PARAMETERS) {
  // No recipe is passed, and the template argument after the layout is left to its default; the
  // top-sited function names kSharpTop in that place.
  ConvertSharpAutomaticPackedFrame<PlainSharpRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<PlainSharpRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<PlainSharpRows>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpAdaptiveYUY2(VELVANE_PACKED_PARAMETERS) {
  // The threshold is forwarded because the argument macro is common to all packed modes; Adaptive
  // does not read it.
  ConvertSharpAdaptivePackedFrame<PlainSharpRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAdaptiveUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<PlainSharpRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAdaptivePlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAdaptivePlanarFrame<PlainSharpRows>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting.
void ConvertSharpTopProgressiveYUY2(VELVANE_PACKED_PARAMETERS) {
  // In the scheduled modes the siting travels inside the recipe: ProgressiveRecipeFor<kSharpTop>
  // takes the place of SharpProgressiveRecipe.
  ConvertSharpScheduledPacked<PlainSharpRows, Layout::YUY2, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressiveUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<PlainSharpRows, Layout::UYVY, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<PlainSharpRows, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopInterlacedYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<PlainSharpRows, Layout::YUY2, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<PlainSharpRows, Layout::UYVY, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<PlainSharpRows, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopAutomaticYUY2(VELVANE_PACKED_PARAMETERS) {
  // Here the siting is a direct template argument. Dropping it would still compile, but would give
  // the same conversion as ConvertSharpAutomaticYUY2.
  ConvertSharpAutomaticPackedFrame<PlainSharpRows, Layout::YUY2, kSharpTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<PlainSharpRows, Layout::UYVY, kSharpTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticPlanar(VELVANE_PLANAR_PARAMETERS) {
  // kSharpTop comes second, not third, since the planar template takes no Layout.
  ConvertSharpAutomaticPlanarFrame<PlainSharpRows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopAdaptiveYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<PlainSharpRows, Layout::YUY2, kSharpTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAdaptiveUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<PlainSharpRows, Layout::UYVY, kSharpTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAdaptivePlanar(VELVANE_PLANAR_PARAMETERS) {
  // Test has no function among these: the scalar table fills its centre-sited sharp Test cells
  // with the bilinear routines.
  ConvertSharpAdaptivePlanarFrame<PlainSharpRows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
