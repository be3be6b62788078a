// SPDX-License-Identifier: MIT
// The NEON word routines, one per cell of the word table that has a routine
// of its own (the sharp Test cells hold the bilinear Test routines), as the
// x86 sets have. Declarations only, so plain files may include this header;
// the definitions (kernels/arm/word_neon.cpp) exist only in builds for
// aarch64.
#pragma once

#include "kernels/words/word_table.h"

namespace velvane {

// The routines come in threes, one per layout: the same frame template and recipe, with only the
// Layout argument changed. Interlaced differs from progressive in its recipe alone.
void ConvertProgressivePlanar16_NEON(VELVANE_WORD_PARAMETERS);
// Packing to P210 shifts each clamped word up by 16 - depth.bits: at 10 bits the shift is 6, so
// 1023 is stored as 65472.
void ConvertProgressiveP210_NEON(VELVANE_WORD_PARAMETERS);
// The vector V210 packing needs 8 luma samples from a group's start: at width 12 the first group
// passes, the second would need 14 and falls to the scalar code.
void ConvertProgressiveV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertInterlacedV210_NEON(VELVANE_WORD_PARAMETERS);
// Shares ConvertCombWords with the Test routines below, which set its last template argument to
// true.
void ConvertAutomaticPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTestPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTestP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTestV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertAdaptivePlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertAdaptiveP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertAdaptiveV210_NEON(VELVANE_WORD_PARAMETERS);
// Takes ConvertSharpScheduledWords, not the ConvertScheduledWords of the plain routines.
void ConvertSharpProgressivePlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedV210_NEON(VELVANE_WORD_PARAMETERS);
// ConvertSharpCombWords is given no test argument, unlike ConvertCombWords.
void ConvertSharpAutomaticPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticV210_NEON(VELVANE_WORD_PARAMETERS);
// The same ConvertAdaptiveWords as the plain adaptive routines, with one more template argument,
// true.
void ConvertSharpAdaptivePlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptiveP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpAdaptiveV210_NEON(VELVANE_WORD_PARAMETERS);

// The top siting's routines.
void ConvertTopProgressivePlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopProgressiveP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopProgressiveV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopInterlacedV210_NEON(VELVANE_WORD_PARAMETERS);
// Uses ConvertTopCombWords, where false selects this mode and true the Test routines below.
void ConvertTopAutomaticPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopTestPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopTestP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopTestV210_NEON(VELVANE_WORD_PARAMETERS);
// Bilinear, yet it passes true to ConvertAdaptiveWords as the sharp routines do; kBilinearTop
// after it tells them apart.
void ConvertTopAdaptivePlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptiveP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertTopAdaptiveV210_NEON(VELVANE_WORD_PARAMETERS);
// From here on the templates are those of the sharp routines above, given kSharpTop.
void ConvertSharpTopProgressivePlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticPlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticV210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptivePlanar16_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptiveP210_NEON(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAdaptiveV210_NEON(VELVANE_WORD_PARAMETERS);

}  // namespace velvane
