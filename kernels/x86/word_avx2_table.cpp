// SPDX-License-Identifier: MIT
// The AVX2 word table. Compiled without vector flags: it only takes addresses.
#include "kernels/words/word_table.h"
#include "kernels/x86/word_avx2_routines.h"

namespace velvane {

namespace {

WordRoutineTable FillAvx2WordTable() {
  WordRoutineTable t;
  t.instructionSet = "AVX2";
  VELVANE_PUT_WORD_ROUTINES(t, _AVX2)
  return t;
}

}  // namespace

const WordRoutineTable* Avx2WordRoutines() {
  static const WordRoutineTable table = FillAvx2WordTable();
  return &table;
}

}  // namespace velvane
