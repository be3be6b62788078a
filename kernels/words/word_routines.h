// The word routines of one instruction set, each a function of its own
// named after its cell and the set's suffix (ConvertProgressivePlanar16,
// ConvertTestV210_SSE2, ...), declared, defined and put into the set's
// table by one list.
#pragma once

#include "kernels/words/word_table.h"

// X(mode, layout, ...) for every cell of the bilinear filter; the
// arguments after X are passed on.
#define VELVANE_WORD_CELLS(X, ...)                                                      \
  X(Progressive, Planar16, __VA_ARGS__) X(Progressive, P210, __VA_ARGS__)               \
  X(Progressive, V210, __VA_ARGS__) X(Interlaced, Planar16, __VA_ARGS__)                \
  X(Interlaced, P210, __VA_ARGS__) X(Interlaced, V210, __VA_ARGS__)                     \
  X(Automatic, Planar16, __VA_ARGS__) X(Automatic, P210, __VA_ARGS__)                   \
  X(Automatic, V210, __VA_ARGS__) X(Test, Planar16, __VA_ARGS__)                        \
  X(Test, P210, __VA_ARGS__) X(Test, V210, __VA_ARGS__)                                 \
  X(Adaptive, Planar16, __VA_ARGS__) X(Adaptive, P210, __VA_ARGS__)                     \
  X(Adaptive, V210, __VA_ARGS__)

// X(mode, layout) for every cell of the sharp filter that has routines of
// its own (Test shows the same marks with either filter: its sharp cells
// hold the bilinear Test routines).
#define VELVANE_SHARP_WORD_CELLS(X, ...)                                                \
  X(Progressive, Planar16, __VA_ARGS__) X(Progressive, P210, __VA_ARGS__)               \
  X(Progressive, V210, __VA_ARGS__) X(Interlaced, Planar16, __VA_ARGS__)                \
  X(Interlaced, P210, __VA_ARGS__) X(Interlaced, V210, __VA_ARGS__)                     \
  X(Automatic, Planar16, __VA_ARGS__) X(Automatic, P210, __VA_ARGS__)                   \
  X(Automatic, V210, __VA_ARGS__) X(Adaptive, Planar16, __VA_ARGS__)                    \
  X(Adaptive, P210, __VA_ARGS__) X(Adaptive, V210, __VA_ARGS__)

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

// Declares every word routine of the set with suffix `s` (empty for scalar).
#define VELVANE_DECLARE_WORD_ROUTINE(mode, layout, s) \
  void Convert##mode##layout##s(VELVANE_WORD_PARAMETERS);
#define VELVANE_DECLARE_SHARP_WORD_ROUTINE(mode, layout, s) \
  void ConvertSharp##mode##layout##s(VELVANE_WORD_PARAMETERS);
#define VELVANE_DECLARE_WORD_ROUTINES(s)                  \
  VELVANE_WORD_CELLS(VELVANE_DECLARE_WORD_ROUTINE, s)     \
  VELVANE_SHARP_WORD_CELLS(VELVANE_DECLARE_SHARP_WORD_ROUTINE, s)

// Defines them, each the frame of its mode over the set's kernel set K.
#define VELVANE_DEFINE_WORD_ROUTINE(mode, layout, K, s)                              \
  void Convert##mode##layout##s(VELVANE_WORD_PARAMETERS) {                            \
    VELVANE_WORD_FRAME_##mode(K, Layout::layout)(VELVANE_WORD_ARGUMENTS);         \
  }
#define VELVANE_DEFINE_SHARP_WORD_ROUTINE(mode, layout, K, s)                        \
  void ConvertSharp##mode##layout##s(VELVANE_WORD_PARAMETERS) {                       \
    VELVANE_SHARP_WORD_FRAME_##mode(K, Layout::layout)(VELVANE_WORD_ARGUMENTS);   \
  }
#define VELVANE_DEFINE_WORD_ROUTINES(K, s)                \
  VELVANE_WORD_CELLS(VELVANE_DEFINE_WORD_ROUTINE, K, s)   \
  VELVANE_SHARP_WORD_CELLS(VELVANE_DEFINE_SHARP_WORD_ROUTINE, K, s)

// Puts them into every cell of the WordRoutineTable t. Test shows the
// detector's marks, the same with either filter: its sharp cells hold the
// bilinear Test routines.
#define VELVANE_PUT_WORD_ROUTINE(mode, layout, t, s)                                  \
  t.Put(Filter::Bilinear, Mode::mode, Layout::layout,               \
        &Convert##mode##layout##s, "Convert" #mode #layout #s);
#define VELVANE_PUT_SHARP_WORD_ROUTINE(mode, layout, t, s)                            \
  t.Put(Filter::Sharp, Mode::mode, Layout::layout,                  \
        &ConvertSharp##mode##layout##s, "ConvertSharp" #mode #layout #s);
#define VELVANE_PUT_SHARP_TEST_WORD_ROUTINE(layout, t, s)                             \
  t.Put(Filter::Sharp, Mode::Test, Layout::layout, &ConvertTest##layout##s, \
        "ConvertTest" #layout #s);
#define VELVANE_PUT_WORD_ROUTINES(t, s)                                \
  VELVANE_WORD_CELLS(VELVANE_PUT_WORD_ROUTINE, t, s)                   \
  VELVANE_SHARP_WORD_CELLS(VELVANE_PUT_SHARP_WORD_ROUTINE, t, s)       \
  VELVANE_PUT_SHARP_TEST_WORD_ROUTINE(Planar16, t, s)                  \
  VELVANE_PUT_SHARP_TEST_WORD_ROUTINE(P210, t, s)                      \
  VELVANE_PUT_SHARP_TEST_WORD_ROUTINE(V210, t, s)
