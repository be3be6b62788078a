// SPDX-License-Identifier: MIT
// The AVX2 word routines, one per cell of the word table that has a routine
// of its own (the sharp Test cells hold the bilinear Test routines).
// Declarations only, so plain files may include this header; the
// definitions are compiled with -mavx2. Call them only where the processor
// runs AVX2.
#pragma once

#include "kernels/words/word_table.h"

namespace velvane {

// Every routine here takes the one parameter list of VELVANE_WORD_PARAMETERS, so all share a
// signature and fit one table. FillAvx2WordTable collects them through VELVANE_PUT_WORD_ROUTINES
// with the suffix _AVX2, so a rename here has to agree with that macro.
void ConvertProgressivePlanar16_AVX2(VELVANE_WORD_PARAMETERS);
// P210 fills two destination planes, luma and interleaved chroma, where Planar16 fills three.
void ConvertProgressiveP210_AVX2(VELVANE_WORD_PARAMETERS);
// V210 fills a single plane, six pixels to 16 bytes, so 24 pixels take 64 bytes.
void ConvertProgressiveV210_AVX2(VELVANE_WORD_PARAMETERS);
// The AVX-512 set has no bilinear Progressive or Interlaced routines and runs these, so a change
// to them reaches both sets.
void ConvertInterlacedPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedV210_AVX2(VELVANE_WORD_PARAMETERS);
// Automatic has its own AVX-512 counterpart, which chooses between frame and field values per
// sample by comb flags; a change in results has to be made in both.
void ConvertAutomaticPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTestPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTestP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTestV210_AVX2(VELVANE_WORD_PARAMETERS);
// Adaptive cells of both filters and both sitings run on AVX2 even in the AVX-512 set.
void ConvertAdaptivePlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertAdaptiveP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertAdaptiveV210_AVX2(VELVANE_WORD_PARAMETERS);
// The sharp filter weighs six rows; the AVX-512 counterpart rounds the sum as (sum + 32) >> 6, so
// 6400 gives 100 and 6432 gives 101.
void ConvertSharpProgressivePlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptivePlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptiveP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptiveV210_AVX2(VELVANE_WORD_PARAMETERS);

// The top siting's routines.
void ConvertTopProgressivePlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopProgressiveP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopProgressiveV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticV210_AVX2(VELVANE_WORD_PARAMETERS);
// Test differs from Automatic in writing a marker value where a comb flag is set, in place of the
// field value.
void ConvertTopTestPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopTestP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopTestV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptivePlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptiveP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptiveV210_AVX2(VELVANE_WORD_PARAMETERS);
// In the AVX-512 counterparts the sharp top routines share the centre siting's frame code and
// differ only in the recipe passed to it.
void ConvertSharpTopProgressivePlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticPlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticV210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptivePlanar16_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptiveP210_AVX2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptiveV210_AVX2(VELVANE_WORD_PARAMETERS);

}  // namespace velvane
