// SPDX-License-Identifier: MIT
// Progressive mode, SSE2: every blended line is Mix31 of its nearer and its
// farther chroma line.
#include "kernels/frame_schedule.h"
#include "kernels/x86/blend_sse2.h"
#include "kernels/x86/sse2_kernels.h"
#include "kernels/x86/sse2_routines.h"

namespace velvane {

using sse2::Kernels;
using sse2::Mix31Formula;

// Near and far lines must keep their places, since Mix31 does not treat its two inputs alike. The
// parameters match PackedKernel in schedule_sse2.h, where the count is width >> 2: a width of 22
// gives 5 groups, and PackLineTail writes the last 2 pixels.
void PackRowYUY2Mix31_SSE2(const uint8_t* luma, const uint8_t* nearU, const uint8_t* farU,
                           const uint8_t* nearV, const uint8_t* farV, uint8_t* dst,
                           uint32_t groups) {
  sse2::PackRowBlend<Layout::YUY2, Mix31Formula>(luma, nearU, farU, nearV, farV, dst,
                                                      groups);
}

// Differs from the YUY2 row only in byte order: chroma comes first in each pair, U Y V Y instead
// of Y U Y V.
void PackRowUYVYMix31_SSE2(const uint8_t* luma, const uint8_t* nearU, const uint8_t* farU,
                           const uint8_t* nearV, const uint8_t* farV, uint8_t* dst,
                           uint32_t groups) {
  sse2::PackRowBlend<Layout::UYVY, Mix31Formula>(luma, nearU, farU, nearV, farV, dst,
                                                      groups);
}

// Takes one plane per call, so U and V need separate calls. As a ChromaKernel its count is samples
// >> 3: 45 samples give 5 groups, and ChromaRowTail writes the last 5.
void ChromaRowMix31_SSE2(const uint8_t* nearLine, const uint8_t* farLine, uint8_t* dst,
                         uint32_t groups) {
  sse2::ChromaRowBlend<Mix31Formula>(nearLine, farLine, dst, groups);
}

void ConvertProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  // The recipe is a template argument, so the line schedule is fixed at compile time; the
  // top-sited routines differ from these in that argument alone.
  ConvertScheduledPacked<Kernels, Layout::YUY2, ProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertProgressiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, ProgressiveRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertProgressivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  // No Layout is needed here, as planar output never interleaves luma with chroma.
  ConvertScheduledPlanar<Kernels, ProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: copies and Mix11 lines (pavgb).
void PackRowYUY2Mix11_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  // pavgb rounds halves up, (a + b + 1) >> 1, so 10 and 13 give 12. The average is symmetric, so
  // swapping ua with ub would not change the result, unlike in the Mix31 rows.
  sse2::PackRowBlend<Layout::YUY2, sse2::Mix11Formula>(luma, ua, ub, va, vb, dst, steps);
}

void PackRowUYVYMix11_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  sse2::PackRowBlend<Layout::UYVY, sse2::Mix11Formula>(luma, ua, ub, va, vb, dst, steps);
}

void ChromaRowMix11_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps) {
  sse2::ChromaRowBlend<sse2::Mix11Formula>(a, b, dst, steps);
}

void ConvertTopProgressiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, ProgressiveTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopProgressiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, ProgressiveTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopProgressivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertScheduledPlanar<Kernels, ProgressiveTopRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
}  // namespace velvane
