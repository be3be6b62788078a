// SPDX-License-Identifier: MIT
// Progressive mode: the frame is one picture; every line blends its two
// nearest chroma lines 3/4 to 1/4.
#include "kernels/frame_schedule.h"
#include "kernels/scalar_kernels.h"
#include "kernels/scalar_routines.h"

namespace velvane {

using scalar::Kernels;

void ConvertProgressiveYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, ProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertProgressiveUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, ProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertProgressivePlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, ProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the recipes of ProgressiveTopRecipe.
void ConvertTopProgressiveYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, ProgressiveTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopProgressiveUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, ProgressiveTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopProgressivePlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, ProgressiveTopRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
