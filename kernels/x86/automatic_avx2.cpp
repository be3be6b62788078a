// SPDX-License-Identifier: MIT
// Automatic mode, AVX2: the progressive value, or the interlaced one where the
// comb detector fires, for 32 columns at a time.
#include "kernels/x86/avx2_routines.h"
#include "kernels/x86/comb_kernels_avx2.h"

namespace velvane {

void ConvertAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertCombPackedFrame<Layout::YUY2, CombMode::Automatic>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertCombPackedFrame<Layout::UYVY, CombMode::Automatic>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertCombPlanarFrame<CombMode::Automatic>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the same schedule with the top lines (TopMiddleRows).
void ConvertTopAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertCombPackedFrame<Layout::YUY2, CombMode::Automatic, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertCombPackedFrame<Layout::UYVY, CombMode::Automatic, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertCombPlanarFrame<CombMode::Automatic, true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
