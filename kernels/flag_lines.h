// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace velvane {

// Three byte lines of comb flags, used as a ring by the Automatic and Test
// converters. Scratch space: every byte is written before it is read within a
// frame. Owned elsewhere (the filter's data record); this is only the view.
struct FlagLines {
  uint8_t* line[3];
};

}  // namespace velvane
