// SPDX-License-Identifier: MIT
// Test mode, AVX2: the Automatic schedule, with markers painted where the comb
// detector fires, for 32 columns at a time.
#include "kernels/x86/avx2_routines.h"
#include "kernels/x86/comb_kernels_avx2.h"

namespace velvane {

void ConvertTestYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertCombPackedFrame<Layout::YUY2, CombMode::Test>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTestUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertCombPackedFrame<Layout::UYVY, CombMode::Test>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTestPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertCombPlanarFrame<CombMode::Test>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the same schedule with the top lines (TopMiddleRows).
void ConvertTopTestYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertCombPackedFrame<Layout::YUY2, CombMode::Test, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopTestUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertCombPackedFrame<Layout::UYVY, CombMode::Test, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopTestPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertCombPlanarFrame<CombMode::Test, true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
