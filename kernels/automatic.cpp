// SPDX-License-Identifier: MIT
// Automatic mode: progressive values, except where the comb detector finds
// chroma lines alternating between the fields; there the interlaced values.
#include "kernels/comb_frame.h"
#include "kernels/scalar_kernels.h"
#include "kernels/scalar_routines.h"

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

// Top siting: the same schedule with the top lines (TopMiddleRows).
void ConvertTopAutomaticYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::YUY2, CombMode::Automatic, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAutomaticUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::UYVY, CombMode::Automatic, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAutomaticPlanar(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<Kernels, CombMode::Automatic, true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
