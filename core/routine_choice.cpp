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

// Each cell from the highest set up to `set` that has it.
RoutineTable Compose(InstructionSet set) {
  RoutineTable composed = ScalarRoutines();
  composed.instructionSet = InstructionSetName(set);
  for (int s = 1; s <= static_cast<int>(set); ++s) {
    const RoutineTable* own = OwnTable(static_cast<InstructionSet>(s));
    if (own == nullptr) continue;
    for (int f = 0; f < kRoutineFilters; ++f)
      for (int m = 0; m < kRoutineModes; ++m)
        for (int l = 0; l < kRoutineLayouts; ++l)
          if (own->cells[f][m][l].present()) composed.cells[f][m][l] = own->cells[f][m][l];
  }
  return composed;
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
  static const RoutineTable scalar = Compose(InstructionSet::Scalar);
  static const RoutineTable sse2 = Compose(InstructionSet::Sse2);
  static const RoutineTable avx2 = Compose(InstructionSet::Avx2);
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
