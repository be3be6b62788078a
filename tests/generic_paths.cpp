// SPDX-License-Identifier: MIT
#include "tests/generic_paths.h"

#include <string>
#include <vector>

namespace velvane_test {

namespace {

struct GenericTable {
  velvane::RoutineTable table;
  std::vector<std::string> names;  // the entries' names point into these
};

// The cells of `frames` under the names "<set> generic: <mode> <layout>",
// at the top siting "<set> generic: Top <mode> <layout>".
void Fill(GenericTable* t, const char* set, const GenericFrames& frames) {
  using velvane::Filter;
  using velvane::Layout;
  using velvane::Mode;
  using velvane::Siting;
  static const char* const kModeNames[kGenericModes] = {"Progressive", "Interlaced", "Automatic",
                                                        "Test"};
  static const char* const kLayoutNames[3] = {"YUY2", "UYVY", "Planar"};
  t->table.instructionSet = set;
  t->names.reserve(velvane::kSitings * kGenericModes * 3);
  for (int s = 0; s < velvane::kSitings; ++s) {
    for (int m = 0; m < kGenericModes; ++m) {
      for (int l = 0; l < 3; ++l) {
        const auto siting = static_cast<Siting>(s);
        const auto mode = static_cast<Mode>(m);
        const auto layout = static_cast<Layout>(l);
        t->names.push_back(std::string(set) + " generic: " + (s ? "Top " : "") + kModeNames[m] +
                           " " + kLayoutNames[l]);
        const char* name = t->names.back().c_str();
        if (l < 2 && frames.packed[s][m][l] != nullptr)
          t->table.Put(Filter::Bilinear, mode, layout, siting, frames.packed[s][m][l], name);
        if (l == 2 && frames.planar[s][m] != nullptr)
          t->table.Put(Filter::Bilinear, mode, layout, siting, frames.planar[s][m], name);
      }
    }
  }
}

const GenericTable* Make(const char* set, GenericFrames (*frames)()) {
  auto* t = new GenericTable;  // lives as long as the program
  Fill(t, set, frames());
  return t;
}

}  // namespace

const velvane::RoutineTable* GenericRoutines(velvane::InstructionSet set) {
  using velvane::InstructionSet;
  switch (set) {
    case InstructionSet::Scalar: {
      static const GenericTable* t = Make("scalar", ScalarGenericFrames);
      return &t->table;
    }
#if VELVANE_GENERIC_SSE2
    case InstructionSet::Sse2: {
      static const GenericTable* t = Make("SSE2", Sse2GenericFrames);
      return &t->table;
    }
#endif
#if VELVANE_GENERIC_AVX2
    case InstructionSet::Avx2: {
      static const GenericTable* t = Make("AVX2", Avx2GenericFrames);
      return &t->table;
    }
#endif
#if VELVANE_GENERIC_NEON
    case InstructionSet::Neon: {
      static const GenericTable* t = Make("NEON", NeonGenericFrames);
      return &t->table;
    }
#endif
    default:
      return nullptr;
  }
}

// The aarch64 build's tests run under emulation, where the scalar generic
// path, the same code as the native build's, takes longer than the NEON one:
// it is left to the native build.
const velvane::InstructionSet* GenericSets(int* count) {
  static const velvane::InstructionSet kSets[] = {
#if !VELVANE_GENERIC_NEON
    velvane::InstructionSet::Scalar,
#endif
#if VELVANE_GENERIC_SSE2
    velvane::InstructionSet::Sse2,
#endif
#if VELVANE_GENERIC_AVX2
    velvane::InstructionSet::Avx2,
#endif
#if VELVANE_GENERIC_NEON
    velvane::InstructionSet::Neon,
#endif
  };
  *count = static_cast<int>(sizeof kSets / sizeof kSets[0]);
  return kSets;
}

}  // namespace velvane_test
