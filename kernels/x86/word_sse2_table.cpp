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
  return t;
}

}  // namespace

const WordRoutineTable* Sse2WordRoutines() {
  static const WordRoutineTable table = FillSse2WordTable();
  return &table;
}

}  // namespace velvane
