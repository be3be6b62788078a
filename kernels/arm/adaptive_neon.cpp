// SPDX-License-Identifier: MIT
// Adaptive mode, NEON: the frames of kernels/adaptive_frame.h over the NEON
// row kernels of Progressive and Interlaced; the frame's decisions are taken
// before the routine runs.
#include "kernels/adaptive_frame.h"
#include "kernels/arm/neon_kernels.h"
#include "kernels/arm/neon_routines.h"

namespace velvane {

using neon::Kernels;

void ConvertAdaptiveYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertAdaptivePackedFrame<Kernels, Layout::YUY2, false>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAdaptiveUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertAdaptivePackedFrame<Kernels, Layout::UYVY, false>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAdaptivePlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertAdaptivePlanarFrame<Kernels, false>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the top recipes, the same choices.
void ConvertTopAdaptiveYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertAdaptivePackedFrame<Kernels, Layout::YUY2, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAdaptiveUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertAdaptivePackedFrame<Kernels, Layout::UYVY, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAdaptivePlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertAdaptivePlanarFrame<Kernels, true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
