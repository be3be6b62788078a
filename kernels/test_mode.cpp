// SPDX-License-Identifier: MIT
// Test mode: the Automatic schedule, with the samples that the detector
// flags painted as markers so that the threshold can be judged by eye.
#include "kernels/comb_frame.h"
#include "kernels/scalar_kernels.h"
#include "kernels/scalar_routines.h"
#include "kernels/sharp_schedule.h"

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

// Top siting: the six-tap engine of kernels/sharp_schedule.h with the
// bilinear top kernels, whose sums are exactly the copies and Mix11 blends.
void ConvertTopTestYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpTestPackedFrame<PlainSharpRows, Layout::YUY2, kBilinearTop>(
      VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopTestUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpTestPackedFrame<PlainSharpRows, Layout::UYVY, kBilinearTop>(
      VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopTestPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpTestPlanarFrame<PlainSharpRows, kBilinearTop>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
