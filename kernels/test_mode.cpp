// SPDX-License-Identifier: MIT
// Test mode: the Automatic schedule, with the samples that the detector
// flags painted as markers so that the threshold can be judged by eye.
#include "kernels/comb_frame.h"
#include "kernels/scalar_kernels.h"
#include "kernels/scalar_routines.h"

namespace velvane {

using scalar::Kernels;

void ConvertTestYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::YUY2, CombMode::Test>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTestUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::UYVY, CombMode::Test>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTestPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<Kernels, CombMode::Test>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the same schedule with the top lines (TopMiddleRows).
void ConvertTopTestYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::YUY2, CombMode::Test, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopTestUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::UYVY, CombMode::Test, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopTestPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<Kernels, CombMode::Test, true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
