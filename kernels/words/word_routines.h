// SPDX-License-Identifier: MIT
// The scalar word routines, one per cell of the word table, each under its
// full name (argument list in kernels/words/word_table.h). Test shows the
// detector's marks, the same with either filter: the sharp Test cells hold
// the bilinear Test routines, so Test has no sharp routine.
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

}  // namespace velvane
