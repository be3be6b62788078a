// SPDX-License-Identifier: MIT
// The word tables of instruction sets that this build leaves out.
#include "kernels/words/word_table.h"

namespace velvane {

#if defined(VELVANE_WITHOUT_SSE2_TABLE)
const WordRoutineTable* Sse2WordRoutines() { return nullptr; }
#endif
#if defined(VELVANE_WITHOUT_AVX2_TABLE)
const WordRoutineTable* Avx2WordRoutines() { return nullptr; }
#endif

}  // namespace velvane
