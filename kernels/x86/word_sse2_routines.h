// SPDX-License-Identifier: MIT
// The SSE2 word routines, one per cell of the word table.
#pragma once

#include "kernels/words/word_routines.h"
#include "kernels/words/word_table.h"

namespace velvane {

VELVANE_DECLARE_WORD_ROUTINES(_SSE2)

}  // namespace velvane
