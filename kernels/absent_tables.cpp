// SPDX-License-Identifier: MIT
// The tables of instruction sets that this build leaves out.
#include "kernels/routine_listing.h"

namespace velvane {

#if defined(VELVANE_WITHOUT_SSE2_TABLE)
const SetTables* Sse2Tables() { return nullptr; }
#endif
#if defined(VELVANE_WITHOUT_AVX2_TABLE)
const SetTables* Avx2Tables() { return nullptr; }
#endif
#if defined(VELVANE_WITHOUT_AVX512_TABLE)
const SetTables* Avx512Tables() { return nullptr; }
const SetTables* Avx512VbmiTables() { return nullptr; }
#endif
#if defined(VELVANE_WITHOUT_NEON_TABLE)
const SetTables* NeonTables() { return nullptr; }
#endif

}  // namespace velvane
