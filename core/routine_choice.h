// Which routine table a converter runs: chosen once per converter (or per
// start of the plug-in) from the build, the processor, the operating system
// and the caller's path, never per frame.
#pragma once

#include <cstdint>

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

// The complete table of `set`: its own entries, and where it has none, those
// of the sets below. Filled once; `set` must be built.
const RoutineTable& RoutinesFor(InstructionSet set);

}  // namespace velvane
