// SPDX-License-Identifier: MIT
// The scalar word kernel set, routines and table: every row from its first
// column by the loops of kernels/words/word_rows.h.
#include "kernels/words/word_adaptive.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_kernel_set.h"
#include "kernels/words/word_routines.h"
#include "kernels/words/word_rows.h"

namespace velvane {

namespace scalar {
namespace {

using WordKernels = WordKernelSet<NoWordSteps>;

}  // namespace
}  // namespace scalar

VELVANE_DEFINE_WORD_ROUTINES(scalar::WordKernels, )

namespace {

WordRoutineTable FillScalarWordTable() {
  WordRoutineTable t;
  t.instructionSet = "scalar";
  VELVANE_PUT_WORD_ROUTINES(t, )
  return t;
}

}  // namespace

const WordRoutineTable& ScalarWordRoutines() {
  static const WordRoutineTable table = FillScalarWordTable();
  return table;
}

}  // namespace velvane
