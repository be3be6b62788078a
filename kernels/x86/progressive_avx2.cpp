// SPDX-License-Identifier: MIT
// Progressive mode, AVX2: every blended line is Mix31 of its nearer and its
// farther chroma line, 32 samples of each chroma line per pass.
#include "kernels/frame_schedule.h"
#include "kernels/x86/avx2_kernels.h"
#include "kernels/x86/avx2_routines.h"
#include "kernels/x86/avx2_schedule.h"

namespace velvane {

void ConvertProgressiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertPacked<Layout::YUY2, ProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertProgressiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertPacked<Layout::UYVY, ProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertProgressivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertPlanar<ProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: copies and Mix11 lines (vpavgb).
void ConvertTopProgressiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertPacked<Layout::YUY2, ProgressiveTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopProgressiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertPacked<Layout::UYVY, ProgressiveTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopProgressivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertPlanar<ProgressiveTopRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
}  // namespace velvane
