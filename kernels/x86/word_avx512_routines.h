// SPDX-License-Identifier: MIT
// The AVX-512 word routines, one per cell of the word table that AVX-512
// (F, BW) provides (sharp Test runs the bilinear Test routine, as on
// AVX2). Declarations only, so plain files may include this header; the
// definitions are compiled with the AVX-512 flags. Call them only where the
// processor and the operating system run AVX-512.
#pragma once

#include "kernels/words/word_table.h"

namespace velvane {

void ConvertSharpProgressivePlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpProgressiveV210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedPlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpInterlacedV210_AVX512(VELVANE_WORD_PARAMETERS);

// Automatic and Test.
void ConvertAutomaticPlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertAutomaticV210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertTestPlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertTestP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertTestV210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticPlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpAutomaticV210_AVX512(VELVANE_WORD_PARAMETERS);

// Top siting.
void ConvertTopAutomaticPlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertTopAutomaticV210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertTopTestPlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertTopTestP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertTopTestV210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticPlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopAutomaticV210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressivePlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopProgressiveV210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedPlanar16_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedP210_AVX512(VELVANE_WORD_PARAMETERS);
void ConvertSharpTopInterlacedV210_AVX512(VELVANE_WORD_PARAMETERS);

}  // namespace velvane
