// The SSE2 word table. Compiled without vector flags: it only takes addresses.
#include "kernels/words/word_table.h"
#include "kernels/x86/word_sse2_routines.h"

namespace velvane {

namespace {

WordRoutineTable FillSse2WordTable() {
  WordRoutineTable t;
  t.instructionSet = "SSE2";
#define VELVANE_PUT_WORD_ROUTINE(mode, layout)                                      \
  t.Put(RoutineFilter::Bilinear, RoutineMode::mode, WordLayout::layout,             \
        &Convert##mode##layout##_SSE2, "Convert" #mode #layout "_SSE2");
  VELVANE_WORD_CELLS(VELVANE_PUT_WORD_ROUTINE)
#undef VELVANE_PUT_WORD_ROUTINE
#define VELVANE_PUT_SHARP_WORD_ROUTINE(mode, layout)                                \
  t.Put(RoutineFilter::Sharp, RoutineMode::mode, WordLayout::layout,                \
        &ConvertSharp##mode##layout##_SSE2, \
        "ConvertSharp" #mode #layout "_SSE2");
  VELVANE_SHARP_WORD_CELLS(VELVANE_PUT_SHARP_WORD_ROUTINE)
#undef VELVANE_PUT_SHARP_WORD_ROUTINE
  // Test shows the detector's marks, the same with either filter.
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::Planar16, &ConvertTestPlanar16_SSE2,
        "ConvertTestPlanar16_SSE2");
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::P210, &ConvertTestP210_SSE2,
        "ConvertTestP210_SSE2");
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::V210, &ConvertTestV210_SSE2,
        "ConvertTestV210_SSE2");
  return t;
}

}  // namespace

const WordRoutineTable* Sse2WordRoutines() {
  static const WordRoutineTable table = FillSse2WordTable();
  return &table;
}

}  // namespace velvane
