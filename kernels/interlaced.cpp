// SPDX-License-Identifier: MIT
// Interlaced mode: the frame holds two fields; every line blends two chroma
// lines of its own field, so the colour of one field never leaks into the
// other.
#include "kernels/frame_schedule.h"
#include "kernels/scalar_kernels.h"
#include "kernels/scalar_routines.h"

namespace velvane {

using scalar::Kernels;

void ConvertInterlacedYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, InterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertInterlacedUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, InterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertInterlacedPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, InterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the recipes of InterlacedTopRecipe.
void ConvertTopInterlacedYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, InterlacedTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopInterlacedUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, InterlacedTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopInterlacedPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, InterlacedTopRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
