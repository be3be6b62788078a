// SPDX-License-Identifier: MIT
// The SSE2 word routines, one per cell of the word table that has a routine
// of its own (the sharp Test cells hold the bilinear Test routines).
// Declarations only, so plain files may include this header; the
// definitions are compiled with -msse2. Call them only where the processor
// runs SSE2.
#pragma once

#include "kernels/words/word_table.h"

namespace velvane {

// Declares one converter for each pairing of a mode with an output layout, first with the default
// siting and then with the top one. All share the parameter list of VELVANE_WORD_PARAMETERS, so
// one pointer type can hold them and a change to that macro changes every signature here.
// FillSse2WordTable hands VELVANE_PUT_WORD_ROUTINES only the table and the suffix _SSE2, so the
// rest of each name must match what the macro spells. Sse2WordRoutines fills the table once, on
// its first call, and returns the same one afterwards.
void ConvertProgressivePlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertProgressiveP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertProgressiveV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTestPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTestP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTestV210_SSE2(VELVANE_WORD_PARAMETERS);
// Adaptive picks interlaced or progressive values from luma alone, for each pair of luma lines and
// block of 48 chroma columns. The last block may be partial: a width of 430 gives 215 chroma
// columns, so five blocks, the last 23 columns wide.
void ConvertAdaptivePlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertAdaptiveP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertAdaptiveV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressivePlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticV210_SSE2(VELVANE_WORD_PARAMETERS);
// The sharp filter needs decisions of its own, since its distances are shorter: 3/8 pixel across
// against 6/8 for bilinear. Fields 13/32 pixel apart on a plain ramp thus turn interlaced here but
// stay progressive in ConvertAdaptivePlanar16_SSE2.
void ConvertSharpAdaptivePlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptiveP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptiveV210_SSE2(VELVANE_WORD_PARAMETERS);

// The top siting's routines.
void ConvertTopProgressivePlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopProgressiveP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopProgressiveV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopTestPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopTestP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopTestV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptivePlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptiveP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptiveV210_SSE2(VELVANE_WORD_PARAMETERS);
// Twelve routines against the fifteen above, as Test has no sharp variant in either siting.
void ConvertSharpTopProgressivePlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticPlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticV210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptivePlanar16_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptiveP210_SSE2(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptiveV210_SSE2(VELVANE_WORD_PARAMETERS);

}  // namespace velvane
