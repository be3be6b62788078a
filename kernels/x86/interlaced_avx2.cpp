// SPDX-License-Identifier: MIT
// Interlaced mode, AVX2: every blended line is Mix35 or Mix71 of two chroma
// lines of its own field, 32 samples of each chroma line per pass.
#include "kernels/frame_schedule.h"
#include "kernels/x86/avx2_kernels.h"
#include "kernels/x86/avx2_routines.h"
#include "kernels/x86/avx2_schedule.h"

namespace velvane {

void ConvertInterlacedYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertPacked<Layout::YUY2, InterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertInterlacedUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertPacked<Layout::UYVY, InterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertInterlacedPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertPlanar<InterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: copies and Mix11 lines (vpavgb).
void ConvertTopInterlacedYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertPacked<Layout::YUY2, InterlacedTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopInterlacedUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertPacked<Layout::UYVY, InterlacedTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopInterlacedPlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertPlanar<InterlacedTopRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
}  // namespace velvane
