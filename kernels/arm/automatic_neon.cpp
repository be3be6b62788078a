// SPDX-License-Identifier: MIT
// Automatic mode, NEON: the progressive value, or the interlaced one where the
// comb detector fires, for 16 columns at a time.
#include "kernels/arm/comb_kernels_neon.h"
#include "kernels/arm/neon_routines.h"
#include "kernels/comb_frame.h"

namespace velvane {

using neon::CombKernels;

void ConvertAutomaticYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<CombKernels, Layout::YUY2, CombMode::Automatic>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAutomaticUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<CombKernels, Layout::UYVY, CombMode::Automatic>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAutomaticPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<CombKernels, CombMode::Automatic>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
