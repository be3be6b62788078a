// The AVX2 word routines. Cells not listed here run their SSE2 entries.
#pragma once

#include "kernels/words/word_routines.h"
#include "kernels/words/word_table.h"

// X(mode, layout) for every bilinear cell with an AVX2 routine.
#define VELVANE_AVX2_WORD_CELLS(X)                                                   \
  X(Progressive, Planar16) X(Progressive, P210)                                      \
  X(Interlaced, Planar16) X(Interlaced, P210)                                        \
  X(Automatic, Planar16) X(Automatic, P210)                                          \
  X(Test, Planar16) X(Test, P210)                                                    \
  X(Adaptive, Planar16) X(Adaptive, P210)

// X(mode, layout) for every sharp cell with an AVX2 routine of its own.
#define VELVANE_AVX2_SHARP_WORD_CELLS(X)                                             \
  X(Progressive, Planar16) X(Progressive, P210)                                      \
  X(Interlaced, Planar16) X(Interlaced, P210)                                        \
  X(Automatic, Planar16) X(Automatic, P210)                                          \
  X(Adaptive, Planar16) X(Adaptive, P210)

namespace velvane {

#define VELVANE_DECLARE_WORD_ROUTINE(mode, layout) \
  void Convert##mode##layout##_AVX2(VELVANE_WORD_PARAMETERS);
VELVANE_AVX2_WORD_CELLS(VELVANE_DECLARE_WORD_ROUTINE)
#undef VELVANE_DECLARE_WORD_ROUTINE
#define VELVANE_DECLARE_SHARP_WORD_ROUTINE(mode, layout) \
  void ConvertSharp##mode##layout##_AVX2(VELVANE_WORD_PARAMETERS);
VELVANE_AVX2_SHARP_WORD_CELLS(VELVANE_DECLARE_SHARP_WORD_ROUTINE)
#undef VELVANE_DECLARE_SHARP_WORD_ROUTINE

}  // namespace velvane
