// The AVX2 paths: frame routines (the entries of the AVX2 table, argument
// lists as in kernels/routine_table.h). Declarations only, so plain files
// may include this header; the definitions are compiled with -mavx2 and
// exist only in builds with VELVANE_ENABLE_AVX2. Call them only where the
// processor and the operating system support AVX2.
#pragma once

#include <cstdint>

#include "kernels/routine_table.h"

namespace velvane {

}  // namespace velvane
