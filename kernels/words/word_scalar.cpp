// SPDX-License-Identifier: MIT
// The scalar word kernel set and routines: every row from its first column
// by the loops of kernels/words/word_rows.h.
#include "kernels/words/word_adaptive.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_kernel_set.h"
#include "kernels/words/word_routines.h"
#include "kernels/words/word_rows.h"

namespace velvane {

namespace scalar {
namespace {

using WordKernels = WordKernelSet<NoWordSteps>;

}  // namespace
}  // namespace scalar

namespace {
using Kernels = scalar::WordKernels;
}  // namespace

void ConvertProgressivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertProgressiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertProgressiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedP210(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedV210(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticP210(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticV210(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestP210(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestV210(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpProgressiveRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpInterlacedRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}

}  // namespace velvane
