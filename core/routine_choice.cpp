// SPDX-License-Identifier: MIT
#include "core/routine_choice.h"

namespace velvane {

namespace {

const RoutineTable* OwnTable(InstructionSet set) {
  switch (set) {
    case InstructionSet::Scalar:
      return &ScalarRoutines();
    case InstructionSet::Sse2:
      return Sse2Routines();
    case InstructionSet::Avx2:
      return Avx2Routines();
  }
  return nullptr;
}

}  // namespace

const char* InstructionSetName(InstructionSet set) {
  switch (set) {
    case InstructionSet::Scalar:
      return "scalar";
    case InstructionSet::Sse2:
      return "SSE2";
    case InstructionSet::Avx2:
      return "AVX2";
  }
  return "unknown";
}

bool InstructionSetBuilt(InstructionSet set) { return OwnTable(set) != nullptr; }

InstructionSet BestInstructionSet(InstructionSet limit, const CpuFeatures& features) {
  const bool sse2 = features.sse2 && InstructionSetBuilt(InstructionSet::Sse2);
  const bool avx2 = sse2 && features.avx2 && InstructionSetBuilt(InstructionSet::Avx2);
  if (limit >= InstructionSet::Avx2 && avx2) return InstructionSet::Avx2;
  if (limit >= InstructionSet::Sse2 && sse2) return InstructionSet::Sse2;
  return InstructionSet::Scalar;
}

InstructionSet InstructionSetForPicture(InstructionSet set, bool planar, int32_t chromaWidth) {
  return planar && chromaWidth < 8 ? InstructionSet::Scalar : set;
}

const RoutineTable& RoutinesFor(InstructionSet set) {
  static const RoutineTable scalar = ComposeTable(InstructionSet::Scalar, OwnTable);
  static const RoutineTable sse2 = ComposeTable(InstructionSet::Sse2, OwnTable);
  static const RoutineTable avx2 = ComposeTable(InstructionSet::Avx2, OwnTable);
  switch (set) {
    case InstructionSet::Sse2:
      return sse2;
    case InstructionSet::Avx2:
      return avx2;
    default:
      return scalar;
  }
}

}  // namespace velvane
