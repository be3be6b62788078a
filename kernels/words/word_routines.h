// The word routines of one instruction set, each a function of its own
// named after its cell (ConvertProgressivePlanar16, ConvertTestV210_SSE2,
// ...), declared and defined by one list.
#pragma once

#include "kernels/words/word_table.h"

// X(mode, layout) for every cell of the bilinear filter.
#define VELVANE_WORD_CELLS(X)                                                        \
  X(Progressive, Planar16) X(Progressive, P210) X(Progressive, V210)                 \
  X(Interlaced, Planar16) X(Interlaced, P210) X(Interlaced, V210)                    \
  X(Automatic, Planar16) X(Automatic, P210) X(Automatic, V210)                       \
  X(Test, Planar16) X(Test, P210) X(Test, V210)                                      \
  X(Adaptive, Planar16) X(Adaptive, P210) X(Adaptive, V210)

// X(mode, layout) for every cell of the sharp filter that has routines of
// its own (Test shows the same marks with either filter: its sharp cells
// hold the bilinear Test routines).
#define VELVANE_SHARP_WORD_CELLS(X)                                                  \
  X(Progressive, Planar16) X(Progressive, P210) X(Progressive, V210)                 \
  X(Interlaced, Planar16) X(Interlaced, P210) X(Interlaced, V210)                    \
  X(Automatic, Planar16) X(Automatic, P210) X(Automatic, V210)                       \
  X(Adaptive, Planar16) X(Adaptive, P210) X(Adaptive, V210)

#define VELVANE_SHARP_WORD_FRAME_Progressive(K, L) ConvertSharpScheduledWords<K, L, SharpProgressiveRecipe>
#define VELVANE_SHARP_WORD_FRAME_Interlaced(K, L) ConvertSharpScheduledWords<K, L, SharpInterlacedRecipe>
#define VELVANE_SHARP_WORD_FRAME_Automatic(K, L) ConvertSharpCombWords<K, L>
#define VELVANE_SHARP_WORD_FRAME_Adaptive(K, L) ConvertAdaptiveWords<K, L, true>

// The frame of a mode on a kernel set and layout.
#define VELVANE_WORD_FRAME_Progressive(K, L) ConvertScheduledWords<K, L, ProgressiveRecipe>
#define VELVANE_WORD_FRAME_Interlaced(K, L) ConvertScheduledWords<K, L, InterlacedRecipe>
#define VELVANE_WORD_FRAME_Automatic(K, L) ConvertCombWords<K, L, false>
#define VELVANE_WORD_FRAME_Test(K, L) ConvertCombWords<K, L, true>
#define VELVANE_WORD_FRAME_Adaptive(K, L) ConvertAdaptiveWords<K, L>
