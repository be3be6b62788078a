// SPDX-License-Identifier: MIT
// Which routine table a converter runs: chosen once per converter (or per
// start of the plug-in) from the build, the processor, the operating system
// and the caller's limit, never per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/cpu_features.h"
#include "kernels/routine_table.h"
#include "kernels/words/word_table.h"

namespace velvane {

// Ordered: each set's table falls back on the one below it. The sets and
// their tables are listed once, in core/routine_choice.cpp.
// NEON is the aarch64 set: a build carries either the x86 sets or it, so it
// falls back on scalar.
enum class InstructionSet : uint8_t { Scalar = 0, Sse2 = 1, Avx2 = 2, Avx512 = 3, Neon = 4 };
constexpr int kInstructionSets = 5;
constexpr InstructionSet kHighestInstructionSet =
    static_cast<InstructionSet>(kInstructionSets - 1);

// Which sets a converter may run, as the C interface numbers it
// (velvane_path): kAnyInstructionSet, the best that the build, the processor
// and the operating system allow, or LimitTo(set), at most `set`.
constexpr int32_t kAnyInstructionSet = 0;
constexpr int32_t LimitTo(InstructionSet set) { return static_cast<int32_t>(set) + 1; }
constexpr bool IsInstructionSetLimit(int32_t limit) {
  return limit >= kAnyInstructionSet && limit <= kInstructionSets;
}
// The highest set a valid limit allows.
constexpr InstructionSet InstructionSetLimit(int32_t limit) {
  return limit == kAnyInstructionSet ? kHighestInstructionSet
                                     : static_cast<InstructionSet>(limit - 1);
}

// "scalar", "SSE2", "AVX2", "AVX512", "NEON".
const char* InstructionSetName(InstructionSet set);

// Whether this build carries the routines of `set` (Scalar always).
bool InstructionSetBuilt(InstructionSet set);

// The highest set up to `limit` that this build carries and `features`
// allow, with every set below it that the build carries.
InstructionSet BestInstructionSet(InstructionSet limit, const CpuFeatures& features);

// The set a picture of this layout and chroma width runs: `set`, except that
// planar output with chroma rows narrower than 8 samples runs scalar.
InstructionSet InstructionSetForPicture(InstructionSet set, bool planar, int32_t chromaWidth);

// A set's own tables, as its table file lists them (null where the build
// lacks the set; the scalar ones complete).
const RoutineTable* OwnRoutines(InstructionSet set);
const WordRoutineTable* OwnWordRoutines(InstructionSet set);

// The complete table of `set`: its own entries, and where it has none, those
// of the sets below. Filled once; `set` must be built.
const RoutineTable& RoutinesFor(InstructionSet set);
const WordRoutineTable& WordRoutinesFor(InstructionSet set);

}  // namespace velvane
