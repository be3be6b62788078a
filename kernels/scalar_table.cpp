// SPDX-License-Identifier: MIT
#include "kernels/routine_table.h"
#include "kernels/scalar_routines.h"
#include "kernels/sharp_converters.h"

namespace velvane {

namespace {

RoutineTable FillScalarTable() {
  RoutineTable t;
  t.instructionSet = "scalar";
  VELVANE_PUT_ROUTINES(t, )
  return t;
}

}  // namespace

const RoutineTable& ScalarRoutines() {
  static const RoutineTable table = FillScalarTable();
  return table;
}

}  // namespace velvane
