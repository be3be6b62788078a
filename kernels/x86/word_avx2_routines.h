// The AVX2 word routines, one per cell of the word table.
#pragma once

#include "kernels/words/word_routines.h"
#include "kernels/words/word_table.h"

namespace velvane {

#define VELVANE_DECLARE_WORD_ROUTINE(mode, layout) \
  void Convert##mode##layout##_AVX2(VELVANE_WORD_PARAMETERS);
VELVANE_WORD_CELLS(VELVANE_DECLARE_WORD_ROUTINE)
#undef VELVANE_DECLARE_WORD_ROUTINE
#define VELVANE_DECLARE_SHARP_WORD_ROUTINE(mode, layout) \
  void ConvertSharp##mode##layout##_AVX2(VELVANE_WORD_PARAMETERS);
VELVANE_SHARP_WORD_CELLS(VELVANE_DECLARE_SHARP_WORD_ROUTINE)
#undef VELVANE_DECLARE_SHARP_WORD_ROUTINE

}  // namespace velvane
