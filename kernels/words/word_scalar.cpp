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

// Like the routines after it, this one has the WordRoutine signature, so a WordRoutineEntry can
// hold its address. The two macros work as a pair: the arguments forward the parameter names in
// the order they are declared. Neighbouring pointers share a type, as do the pitches, so swapping
// srcU and srcV in just one macro would still compile and exchange the chroma planes.
void ConvertProgressivePlanar16(VELVANE_WORD_PARAMETERS) {
  // The recipe is a template argument, so it is fixed at compile time. Progressive lines copy a
  // chroma row or blend two by Mix31: for 10 and 13 the rounded-down mean is 11, and the
  // rounded-up mean of 10 and 11 is 11, which is 10.75 rounded.
  ConvertScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
// P210 fills two planes, dst0 and dst1. At 10 bits its samples are shifted left by 6, so the
// maximum 1023 is stored as 65472.
void ConvertProgressiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
// V210 fills dst0 alone, and its row padding matters for the pitch: width 50 gives (50 + 47) / 48
// = 2 units, so 256 bytes a row, although nine groups of 6 pixels fill just 144.
void ConvertProgressiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
// Differs from the progressive routine in its recipe alone. Interlaced lines may use Mix35 and
// Mix71 as well as copies: for 10 and 20 these give 16 (16.25 rounded) and 11 (11.25 rounded).
void ConvertInterlacedPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedP210(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedV210(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
// No recipe is named here; the comb flags go to scratch and depth.threshold must already be scaled
// to the sample depth. A byte threshold of 4 is 16 at 10 bits, and passing 4 unscaled would set
// the level four times too low.
void ConvertAutomaticPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticP210(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticV210(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
// Shares its template with Automatic; the final flag is the one difference, so an edit to
// ConvertCombWords reaches both modes.
void ConvertTestPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestP210(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestV210(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
// Unlike the modes before it, this one depends on scratch content on entry: without the caller's
// decisions, blends would be picked from leftover bytes.
void ConvertAdaptivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
// Sharp modes pair their own driver with their own recipe, so both template names differ from
// those of ConvertProgressivePlanar16.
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
// Takes no test flag, unlike ConvertCombWords. The argument left off here is where
// ConvertSharpTopAutomaticPlanar16 passes kSharpTop.
void ConvertSharpAutomaticPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
// The third template argument is all that separates this from ConvertAdaptivePlanar16; dropping it
// would still compile and give the plain result.
void ConvertSharpAdaptivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}

// Top routines use the ConvertSharpScheduledWords driver even with the bilinear kernel, so a
// change to that driver affects them too. The kernel is chosen inside the recipe.
void ConvertTopProgressivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopProgressiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopProgressiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
// Comb modes at this siting have a template of their own, with the same trailing flag as
// ConvertCombWords: false here, true for the Test routines.
void ConvertTopAutomaticPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticP210(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticV210(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestP210(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestV210(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
// The flag is true for kBilinearTop too, so it does not by itself select a sharp filter. Without
// the fourth argument this would be the same instantiation as ConvertSharpAdaptivePlanar16.
void ConvertTopAdaptivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
// Matches ConvertTopProgressivePlanar16 except for the constant given to the recipe.
void ConvertSharpTopProgressivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticPlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticP210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticV210(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
// The block decisions do not depend on the siting, so kSharpTop changes how chroma is blended, not
// which blocks count as interlaced.
void ConvertSharpTopAdaptivePlanar16(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptiveP210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptiveV210(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}

}  // namespace velvane
