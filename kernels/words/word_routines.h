// SPDX-License-Identifier: MIT
// The scalar word routines, one per cell of the word table, each under its
// full name (argument list in kernels/words/word_table.h). Test shows the
// detector's marks, the same with either filter: the sharp Test cells hold
// the bilinear Test routines, so Test has no sharp routine, at either siting.
#pragma once

#include "kernels/words/word_table.h"

namespace velvane {

void ConvertProgressivePlanar16(VELVANE_WORD_PARAMETERS);
void ConvertProgressiveP210(VELVANE_WORD_PARAMETERS);
void ConvertProgressiveV210(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedP210(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedV210(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticP210(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticV210(VELVANE_WORD_PARAMETERS);
void ConvertTestPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertTestP210(VELVANE_WORD_PARAMETERS);
void ConvertTestV210(VELVANE_WORD_PARAMETERS);
void ConvertAdaptivePlanar16(VELVANE_WORD_PARAMETERS);
void ConvertAdaptiveP210(VELVANE_WORD_PARAMETERS);
void ConvertAdaptiveV210(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressivePlanar16(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveP210(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveV210(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedP210(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedV210(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticP210(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticV210(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptivePlanar16(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptiveP210(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptiveV210(VELVANE_WORD_PARAMETERS);

// The top siting's routines: chroma line k on line 2k (per field, on the
// field's own line 2j).
void ConvertTopProgressivePlanar16(VELVANE_WORD_PARAMETERS);
void ConvertTopProgressiveP210(VELVANE_WORD_PARAMETERS);
void ConvertTopProgressiveV210(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedP210(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedV210(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticP210(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticV210(VELVANE_WORD_PARAMETERS);
void ConvertTopTestPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertTopTestP210(VELVANE_WORD_PARAMETERS);
void ConvertTopTestV210(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptivePlanar16(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptiveP210(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptiveV210(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressivePlanar16(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveP210(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveV210(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedP210(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedV210(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticPlanar16(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticP210(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticV210(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptivePlanar16(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptiveP210(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptiveV210(VELVANE_WORD_PARAMETERS);

}  // namespace velvane
