// SPDX-License-Identifier: MIT
// Adaptive mode, plain: the frames of kernels/adaptive_frame.h over the
// scalar kernels.
#include "kernels/adaptive_frame.h"
#include "kernels/row_primitives.h"
#include "kernels/scalar_kernels.h"
#include "kernels/scalar_routines.h"

namespace velvane {

void ConvertAdaptiveYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertAdaptivePackedFrame<scalar::Kernels, Layout::YUY2, false>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAdaptiveUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertAdaptivePackedFrame<scalar::Kernels, Layout::UYVY, false>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAdaptivePlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertAdaptivePlanarFrame<scalar::Kernels, false>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the top recipes, the same choices.
void ConvertTopAdaptiveYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertAdaptivePackedFrame<scalar::Kernels, Layout::YUY2, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAdaptiveUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertAdaptivePackedFrame<scalar::Kernels, Layout::UYVY, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAdaptivePlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertAdaptivePlanarFrame<scalar::Kernels, true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
