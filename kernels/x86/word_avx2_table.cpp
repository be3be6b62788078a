// The AVX2 word table. Compiled without vector flags: it only takes addresses.
// Cells left empty run the SSE2 entry of the same cell.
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
  VELVANE_AVX2_WORD_CELLS(VELVANE_PUT_WORD_ROUTINE)
#undef VELVANE_PUT_WORD_ROUTINE
  return t;
}

}  // namespace

const WordRoutineTable* Avx2WordRoutines() {
  static const WordRoutineTable table = FillAvx2WordTable();
  return &table;
}

}  // namespace velvane
