// The AVX2 word table. Compiled without vector flags: it only takes addresses.
#include "kernels/words/word_table.h"
#include "kernels/x86/word_avx2_routines.h"

namespace velvane {

namespace {

WordRoutineTable FillAvx2WordTable() {
  WordRoutineTable t;
  t.instructionSet = "AVX2";
#define VELVANE_PUT_WORD_ROUTINE(mode, layout)                                      \
  t.Put(RoutineFilter::Bilinear, RoutineMode::mode, WordLayout::layout,             \
        &Convert##mode##layout##_AVX2, "Convert" #mode #layout "_AVX2");
  VELVANE_WORD_CELLS(VELVANE_PUT_WORD_ROUTINE)
#undef VELVANE_PUT_WORD_ROUTINE
#define VELVANE_PUT_SHARP_WORD_ROUTINE(mode, layout)                                \
  t.Put(RoutineFilter::Sharp, RoutineMode::mode, WordLayout::layout,                \
        &ConvertSharp##mode##layout##_AVX2, "ConvertSharp" #mode #layout "_AVX2");
  VELVANE_SHARP_WORD_CELLS(VELVANE_PUT_SHARP_WORD_ROUTINE)
#undef VELVANE_PUT_SHARP_WORD_ROUTINE
  // Test shows the detector's marks, the same with either filter.
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::Planar16, &ConvertTestPlanar16_AVX2,
        "ConvertTestPlanar16_AVX2");
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::P210, &ConvertTestP210_AVX2,
        "ConvertTestP210_AVX2");
  t.Put(RoutineFilter::Sharp, RoutineMode::Test, WordLayout::V210, &ConvertTestV210_AVX2,
        "ConvertTestV210_AVX2");
  return t;
}

}  // namespace

const WordRoutineTable* Avx2WordRoutines() {
  static const WordRoutineTable table = FillAvx2WordTable();
  return &table;
}

}  // namespace velvane
