// SPDX-License-Identifier: MIT
// The SSE2 table. Compiled without vector flags: it only takes addresses.
#include "kernels/routine_table.h"
#include "kernels/sharp_converters.h"
#include "kernels/x86/sse2_routines.h"

namespace velvane {

namespace {

RoutineTable FillSse2Table() {
  RoutineTable t;
  t.instructionSet = "SSE2";
  VELVANE_PUT_ROUTINES(t, _SSE2)
  return t;
}

}  // namespace

const RoutineTable* Sse2Routines() {
  static const RoutineTable table = FillSse2Table();
  return &table;
}

}  // namespace velvane
