// SPDX-License-Identifier: MIT
// Automatic mode: progressive values, except where the comb detector finds
// chroma lines alternating between the fields; there the interlaced values.
#include "kernels/comb_frame.h"
#include "kernels/scalar_kernels.h"
#include "kernels/scalar_routines.h"
#include "kernels/sharp_schedule.h"

namespace velvane {

using scalar::Kernels;

void ConvertAutomaticYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::YUY2, CombMode::Automatic>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAutomaticUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::UYVY, CombMode::Automatic>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAutomaticPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<Kernels, CombMode::Automatic>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the six-tap engine of kernels/sharp_schedule.h with the
// bilinear top kernels, whose sums are exactly the copies and Mix11 blends.
void ConvertTopAutomaticYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<PlainSharpRows, Layout::YUY2, kBilinearTop>(
      VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAutomaticUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<PlainSharpRows, Layout::UYVY, kBilinearTop>(
      VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAutomaticPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<PlainSharpRows, kBilinearTop>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
