// SPDX-License-Identifier: MIT
// Which routine table a converter runs: chosen once per converter (or per
// start of the plug-in) from the build, the processor, the operating system
// and the caller's path, never per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/cpu_features.h"
#include "kernels/routine_table.h"

namespace velvane {

// Ordered: each set's table falls back on the one below it.
enum class InstructionSet : uint8_t { Scalar = 0, Sse2 = 1, Avx2 = 2 };

// "scalar", "SSE2", "AVX2".
const char* InstructionSetName(InstructionSet set);

// Whether this build carries the routines of `set` (Scalar always).
bool InstructionSetBuilt(InstructionSet set);

// The highest set up to `limit` that this build carries and `features` allow.
InstructionSet BestInstructionSet(InstructionSet limit, const CpuFeatures& features);

// The set a picture of this layout and chroma width runs: `set`, except that
// planar output with chroma rows narrower than 8 samples runs scalar.
InstructionSet InstructionSetForPicture(InstructionSet set, bool planar, int32_t chromaWidth);

// The complete table of `set` from `ownTable` (a set's own table, null
// where the build lacks it; the scalar one complete): each cell from the
// highest set up to `set` that has it.
template <typename Table>
Table ComposeTable(InstructionSet set, const Table* (*ownTable)(InstructionSet)) {
  Table composed = *ownTable(InstructionSet::Scalar);
  composed.instructionSet = InstructionSetName(set);
  for (int s = 1; s <= static_cast<int>(set); ++s) {
    const Table* own = ownTable(static_cast<InstructionSet>(s));
    if (own == nullptr) continue;
    for (size_t f = 0; f < std::size(composed.cells); ++f)
      for (size_t m = 0; m < std::size(composed.cells[f]); ++m)
        for (size_t l = 0; l < std::size(composed.cells[f][m]); ++l)
          if (own->cells[f][m][l].present()) composed.cells[f][m][l] = own->cells[f][m][l];
  }
  return composed;
}

// The complete table of `set`: its own entries, and where it has none, those
// of the sets below. Filled once; `set` must be built.
const RoutineTable& RoutinesFor(InstructionSet set);

}  // namespace velvane
