// SPDX-License-Identifier: MIT
#include "core/flag_line_memory.h"

#include <cstdlib>

namespace velvane {

// Allocates and frees the flag lines and Adaptive's decision memory. Both allocators first free
// what they held, so the pointers must start null or come from malloc; on failure they free
// everything, leaving no partial set.
bool AllocateFlagLines(CombFlagLines* lines, int32_t bytes) {
  FreeFlagLines(lines);
  // malloc(0) may return null, which would read as a failure.
  const size_t size = bytes > 0 ? static_cast<size_t>(bytes) : 1;
  for (uint8_t*& line : lines->line) line = static_cast<uint8_t*>(std::malloc(size));
  if (lines->line[0] && lines->line[1] && lines->line[2]) return true;
  FreeFlagLines(lines);
  return false;
}

void FreeFlagLines(CombFlagLines* lines) {
  for (int i = 2; i >= 0; --i) {
    std::free(lines->line[i]);
    lines->line[i] = nullptr;
  }
}

size_t DecisionBytes(int32_t width, int32_t height) {
  // One row of blocks per two lines, rounded up: height 9 gives 5.
  return static_cast<size_t>((height + 1) / 2) * static_cast<size_t>(FieldShiftBlocks(width));
}

bool DecisionMemory::Allocate(int32_t width, int32_t height, bool withMap) {
  Free();
  // malloc, as the flag lines: never an exception.
  sums_ = static_cast<FieldShiftSums*>(
      std::malloc(FieldShiftScratchSize(width, height) * sizeof(FieldShiftSums)));
  if (withMap) decisions_ = static_cast<uint8_t*>(std::malloc(DecisionBytes(width, height)));
  // Without a map decisions_ stays null, and only sums_ counts.
  if (sums_ != nullptr && (decisions_ != nullptr || !withMap)) return true;
  Free();
  return false;
}

void DecisionMemory::Free() {
  std::free(decisions_);
  std::free(sums_);
  decisions_ = nullptr;
  sums_ = nullptr;
}

}  // namespace velvane
