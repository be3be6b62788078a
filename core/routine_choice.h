// SPDX-License-Identifier: MIT
// Which routine table a converter runs: chosen once per converter (or per
// start of the plug-in) from the build, the processor, the operating system
// and the caller's limit, never per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/cpu_features.h"
#include "kernels/adaptive_decision.h"
#include "kernels/motion_chroma.h"
#include "kernels/routine_table.h"
#include "kernels/words/word_table.h"

namespace velvane {

// Ordered: each set's table falls back on the one below it. The sets and
// their tables are listed once, in core/routine_choice.cpp.
// AVX-512 VBMI holds the AVX-512 routines that also need VBMI, checked on its
// own. NEON is the aarch64 set: a build carries either the x86 sets or it,
// so it falls back on scalar.
enum class InstructionSet : uint8_t {
  Scalar = 0,
  Sse2 = 1,
  Avx2 = 2,
  Avx512 = 3,
  Avx512Vbmi = 4,
  Neon = 5
};
constexpr int kInstructionSets = 6;
constexpr InstructionSet kHighestInstructionSet =
    static_cast<InstructionSet>(kInstructionSets - 1);

// Which sets a converter may run, as the C interface numbers it
// (velvane_path): kAnyInstructionSet, the best that the build, the processor
// and the operating system allow, or LimitTo(set), at most `set`. Callers
// know AVX-512 with VBMI as AVX-512: LimitTo(Avx512) also allows VBMI where
// the processor has it, and a converter on Avx512Vbmi reports
// LimitTo(Avx512), so the C numbers stay as they were before VBMI was a
// set of its own.
constexpr int32_t kAnyInstructionSet = 0;
constexpr int32_t LimitTo(InstructionSet set) {
  return set <= InstructionSet::Avx512 ? static_cast<int32_t>(set) + 1
                                       : static_cast<int32_t>(set);
}
constexpr bool IsInstructionSetLimit(int32_t limit) {
  return limit >= kAnyInstructionSet && limit <= LimitTo(kHighestInstructionSet);
}
// The highest set a valid limit allows.
constexpr InstructionSet InstructionSetLimit(int32_t limit) {
  if (limit == kAnyInstructionSet) return kHighestInstructionSet;
  return limit < LimitTo(InstructionSet::Avx512) ? static_cast<InstructionSet>(limit - 1)
                                                 : static_cast<InstructionSet>(limit);
}

// "scalar", "SSE2", "AVX2", "AVX512", "AVX512VBMI", "NEON".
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

// Adaptive's deciders of `set`, which a converter calls once per Adaptive
// frame before the routine (kernels/adaptive_decision.h): the set's own, or
// where it has none, those of the highest set below that has them. Every set
// gives the same decisions.
FieldShiftDeciders FieldShiftDecidersFor(InstructionSet set);
// The motion mode's routines of `set` (kernels/motion_chroma.h), member by
// member the set's own or those of the highest set below that has them.
MotionRoutines MotionRoutinesFor(InstructionSet set);

// A set's own deciders, as its table file lists them (null members where it
// has none, or the build lacks the set).
FieldShiftDeciders OwnFieldShiftDeciders(InstructionSet set);

}  // namespace velvane
