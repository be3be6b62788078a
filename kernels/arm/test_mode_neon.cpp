// SPDX-License-Identifier: MIT
// Test mode, NEON: the progressive value, or the marker where the comb
// detector fires, for 16 columns at a time.
#include "kernels/arm/comb_kernels_neon.h"
#include "kernels/arm/neon_routines.h"
#include "kernels/comb_frame.h"

namespace velvane {

using neon::CombKernels;

void ConvertTestYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<CombKernels, Layout::YUY2, CombMode::Test>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTestUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<CombKernels, Layout::UYVY, CombMode::Test>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTestPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<CombKernels, CombMode::Test>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
