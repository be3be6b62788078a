// SPDX-License-Identifier: MIT
// The tables of instruction sets that this build leaves out.
#include "kernels/routine_table.h"
#include "kernels/words/word_table.h"

namespace velvane {

#if defined(VELVANE_WITHOUT_SSE2_TABLE)
const RoutineTable* Sse2Routines() { return nullptr; }
const WordRoutineTable* Sse2WordRoutines() { return nullptr; }
#endif
#if defined(VELVANE_WITHOUT_AVX2_TABLE)
const RoutineTable* Avx2Routines() { return nullptr; }
const WordRoutineTable* Avx2WordRoutines() { return nullptr; }
#endif
#if defined(VELVANE_WITHOUT_AVX512_TABLE)
const RoutineTable* Avx512Routines() { return nullptr; }
const WordRoutineTable* Avx512WordRoutines() { return nullptr; }
#endif

}  // namespace velvane
