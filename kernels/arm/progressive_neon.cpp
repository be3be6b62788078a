// SPDX-License-Identifier: MIT
// Progressive mode, NEON: every blended line is Mix31 of its nearer and its
// farther chroma line.
#include "kernels/arm/neon_kernels.h"
#include "kernels/arm/neon_routines.h"
#include "kernels/frame_schedule.h"

namespace velvane {

using neon::Kernels;
using neon::Mix31Formula;

// The inner average must round down for the result to be exact: a = 10 and b = 11 give down 10,
// then up(10, 10) = 10, as (30 + 11 + 2) >> 2 does. Rounding up twice would give 11.
VELVANE_NEON_PACK_ROW(PackRowYUY2Mix31_NEON) {
  neon::PackRowBlend<Layout::YUY2, Mix31Formula>(luma, ua, ub, va, vb, dst, steps);
}

VELVANE_NEON_PACK_ROW(PackRowUYVYMix31_NEON) {
  neon::PackRowBlend<Layout::UYVY, Mix31Formula>(luma, ua, ub, va, vb, dst, steps);
}

// A count of 29 samples arrives as 3 steps: one 16-sample register, then a single step of 8,
// leaving 5 samples to the scalar tail.
VELVANE_NEON_CHROMA_ROW(ChromaRowMix31_NEON) {
  neon::ChromaRowBlend<Mix31Formula>(a, b, dst, steps);
}

void ConvertProgressiveYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, ProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertProgressiveUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, ProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}

// Only chroma is blended here; the luma plane is copied through Kernels::CopyLuma.
void ConvertProgressivePlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, ProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: copies and Mix11 lines (vrhadd).
VELVANE_NEON_PACK_ROW(PackRowYUY2Mix11_NEON) {
  // Both lines weigh the same, so swapping a and b changes nothing, and a half rounds up: 10 and
  // 11 give 11. The interlaced top routines use these Mix11 kernels too, through Kernels.
  neon::PackRowBlend<Layout::YUY2, neon::Mix11Formula>(luma, ua, ub, va, vb, dst, steps);
}

VELVANE_NEON_PACK_ROW(PackRowUYVYMix11_NEON) {
  neon::PackRowBlend<Layout::UYVY, neon::Mix11Formula>(luma, ua, ub, va, vb, dst, steps);
}

VELVANE_NEON_CHROMA_ROW(ChromaRowMix11_NEON) {
  neon::ChromaRowBlend<neon::Mix11Formula>(a, b, dst, steps);
}

void ConvertTopProgressiveYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, ProgressiveTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopProgressiveUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, ProgressiveTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopProgressivePlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, ProgressiveTopRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
}  // namespace velvane
