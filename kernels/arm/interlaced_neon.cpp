// SPDX-License-Identifier: MIT
// Interlaced mode, NEON: every blended line is Mix35 or Mix71 of two chroma
// lines of its own field.
#include "kernels/arm/neon_kernels.h"
#include "kernels/arm/neon_routines.h"
#include "kernels/frame_schedule.h"

namespace velvane {

using neon::Kernels;
using neon::Mix35Formula;
using neon::Mix71Formula;

// The order of the lines matters, since Mix35 gives a weight 3 and b weight 5. With a = 100 and b
// = 200 the nested averages run 150, 125, then up(200, 125) = 163, the same as (300 + 1000 + 4) >>
// 3.
VELVANE_NEON_PACK_ROW(PackRowYUY2Mix35_NEON) {
  neon::PackRowBlend<Layout::YUY2, Mix35Formula>(luma, ua, ub, va, vb, dst, steps);
}

VELVANE_NEON_PACK_ROW(PackRowUYVYMix35_NEON) {
  neon::PackRowBlend<Layout::UYVY, Mix35Formula>(luma, ua, ub, va, vb, dst, steps);
}

// Here line a carries weight 7: a = 100 and b = 200 give 150, 125, then up(100, 125) = 113.
VELVANE_NEON_PACK_ROW(PackRowYUY2Mix71_NEON) {
  neon::PackRowBlend<Layout::YUY2, Mix71Formula>(luma, ua, ub, va, vb, dst, steps);
}

VELVANE_NEON_PACK_ROW(PackRowUYVYMix71_NEON) {
  neon::PackRowBlend<Layout::UYVY, Mix71Formula>(luma, ua, ub, va, vb, dst, steps);
}

VELVANE_NEON_CHROMA_ROW(ChromaRowMix35_NEON) {
  neon::ChromaRowBlend<Mix35Formula>(a, b, dst, steps);
}

// Kernels::ChromaBlend reaches this kernel through its default case, so a blend it doesn't name
// also ends here.
VELVANE_NEON_CHROMA_ROW(ChromaRowMix71_NEON) {
  neon::ChromaRowBlend<Mix71Formula>(a, b, dst, steps);
}

// For a blended line of width 38, Kernels::PackBlend runs 2 steps and reports 16 pairs; the scalar
// tail owes the other 3.
void ConvertInterlacedYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, InterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertInterlacedUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, InterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertInterlacedPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, InterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: copies and Mix11 lines of each field.
void ConvertTopInterlacedYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  // The Mix11 row kernels behind these lines are defined in progressive_neon.cpp.
  ConvertScheduledPacked<Kernels, Layout::YUY2, InterlacedTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopInterlacedUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, InterlacedTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopInterlacedPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, InterlacedTopRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
}  // namespace velvane
