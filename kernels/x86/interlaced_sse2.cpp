// SPDX-License-Identifier: MIT
// Interlaced mode, SSE2: every blended line is Mix35 or Mix71 of two chroma
// lines of its own field.
#include "kernels/frame_schedule.h"
#include "kernels/x86/blend_sse2.h"
#include "kernels/x86/sse2_kernels.h"
#include "kernels/x86/sse2_routines.h"

namespace velvane {

using sse2::Kernels;
using sse2::Mix35Formula;
using sse2::Mix71Formula;

// Binds shared SSE2 templates to plain functions. Row functions fix a blend formula and, when
// packing, a byte layout; frame functions fix the Kernels set and a recipe. Nothing here loops,
// checks or keeps state, so the limits on pointers and steps are those of the templates.
void PackRowYUY2Mix35_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  sse2::PackRowBlend<Layout::YUY2, Mix35Formula>(luma, ua, ub, va, vb, dst, steps);
}

void PackRowUYVYMix35_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  // The layout is a template argument, so it is settled at compile time and not tested per row.
  sse2::PackRowBlend<Layout::UYVY, Mix35Formula>(luma, ua, ub, va, vb, dst, steps);
}

void PackRowYUY2Mix71_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  // Both chroma pairs go through one formula, each in the order a, b; swapping one pair alone
  // would blend U and V differently.
  sse2::PackRowBlend<Layout::YUY2, Mix71Formula>(luma, ua, ub, va, vb, dst, steps);
}

void PackRowUYVYMix71_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  sse2::PackRowBlend<Layout::UYVY, Mix71Formula>(luma, ua, ub, va, vb, dst, steps);
}

// One pair of lines and one dst, with no layout to choose: U and V rows take a call each.
void ChromaRowMix35_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps) {
  sse2::ChromaRowBlend<Mix35Formula>(a, b, dst, steps);
}

void ChromaRowMix71_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps) {
  sse2::ChromaRowBlend<Mix71Formula>(a, b, dst, steps);
}

void ConvertInterlacedYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  // The arguments macro forwards the names that the parameters macro declares, so the two must
  // change together.
  ConvertScheduledPacked<Kernels, Layout::YUY2, InterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertInterlacedUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, InterlacedRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertInterlacedPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  // Planar output has no packed byte order, hence no Layout argument.
  ConvertScheduledPlanar<Kernels, InterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: copies and Mix11 lines of each field.
void ConvertTopInterlacedYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::YUY2, InterlacedTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopInterlacedUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  ConvertScheduledPacked<Kernels, Layout::UYVY, InterlacedTopRecipe>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopInterlacedPlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  // Differs from ConvertInterlacedPlanar_SSE2 in the recipe alone; the Kernels set is the same.
  ConvertScheduledPlanar<Kernels, InterlacedTopRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
}  // namespace velvane
