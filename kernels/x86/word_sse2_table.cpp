// SPDX-License-Identifier: MIT
// The SSE2 word table. Compiled without vector flags: it only takes addresses.
#include "kernels/words/word_table.h"
#include "kernels/x86/word_sse2_routines.h"

namespace velvane {

namespace {

WordRoutineTable FillSse2WordTable() {
  WordRoutineTable t;
  t.instructionSet = "SSE2";
  VELVANE_PUT_WORD_ROUTINES(t, _SSE2)
  return t;
}

}  // namespace

const WordRoutineTable* Sse2WordRoutines() {
  static const WordRoutineTable table = FillSse2WordTable();
  return &table;
}

}  // namespace velvane
