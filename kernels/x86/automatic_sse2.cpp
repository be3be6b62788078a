// SPDX-License-Identifier: MIT
// Automatic mode, SSE2: the progressive value, or the interlaced one where the
// comb detector fires, for 16 columns at a time.
#include "kernels/comb_frame.h"
#include "kernels/x86/sse2_kernels.h"
#include "kernels/x86/sse2_routines.h"

namespace velvane {

using sse2::Kernels;

void ConvertAutomaticYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::YUY2, CombMode::Automatic>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAutomaticUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::UYVY, CombMode::Automatic>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAutomaticPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<Kernels, CombMode::Automatic>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the same schedule with the top lines (TopMiddleRows).
void ConvertTopAutomaticYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::YUY2, CombMode::Automatic, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAutomaticUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::UYVY, CombMode::Automatic, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAutomaticPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<Kernels, CombMode::Automatic, true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
