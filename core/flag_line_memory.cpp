// SPDX-License-Identifier: MIT
#include "core/flag_line_memory.h"

#include <cstdlib>

namespace velvane {

bool AllocateFlagLines(FlagLines* lines, int32_t bytes) {
  FreeFlagLines(lines);
  const size_t size = bytes > 0 ? static_cast<size_t>(bytes) : 1;
  for (uint8_t*& line : lines->line) line = static_cast<uint8_t*>(std::malloc(size));
  if (lines->line[0] && lines->line[1] && lines->line[2]) return true;
  FreeFlagLines(lines);
  return false;
}

void FreeFlagLines(FlagLines* lines) {
  for (int i = 2; i >= 0; --i) {
    std::free(lines->line[i]);
    lines->line[i] = nullptr;
  }
}

}  // namespace velvane
