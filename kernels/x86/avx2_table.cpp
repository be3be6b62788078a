// SPDX-License-Identifier: MIT
// The AVX2 table. Compiled without vector flags: it only takes addresses.
#include "kernels/routine_table.h"
#include "kernels/sharp_converters.h"
#include "kernels/x86/avx2_routines.h"

namespace velvane {

namespace {

RoutineTable FillAvx2Table() {
  RoutineTable t;
  t.instructionSet = "AVX2";
  VELVANE_PUT_ROUTINES(t, _AVX2)
  return t;
}

}  // namespace

const RoutineTable* Avx2Routines() {
  static const RoutineTable table = FillAvx2Table();
  return &table;
}

}  // namespace velvane
