// SPDX-License-Identifier: MIT
// Test mode, SSE2: the Automatic schedule, with markers painted where the comb
// detector fires, for 16 columns at a time.
#include "kernels/comb_frame.h"
#include "kernels/x86/sse2_kernels.h"
#include "kernels/x86/sse2_routines.h"

namespace velvane {

using sse2::Kernels;

void ConvertTestYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::YUY2, CombMode::Test>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTestUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::UYVY, CombMode::Test>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTestPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<Kernels, CombMode::Test>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the same schedule with the top lines (TopMiddleRows).
void ConvertTopTestYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::YUY2, CombMode::Test, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopTestUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertCombPacked<Kernels, Layout::UYVY, CombMode::Test, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopTestPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertCombPlanar<Kernels, CombMode::Test, true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
