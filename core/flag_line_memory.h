// SPDX-License-Identifier: MIT
// The memory of the three flag lines: allocated and freed here for the
// plug-in's data record and for the converter alike.
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"

namespace velvane {

// Requests all three lines of `bytes` bytes each (1 at least) before looking
// at any result. On any failure frees what was allocated, leaves all three
// null and returns false. Lines held before the call are freed first.
bool AllocateFlagLines(FlagLines* lines, int32_t bytes);
// Frees the lines, third first, and sets the pointers to null.
void FreeFlagLines(FlagLines* lines);

// Three flag lines owned: freed when it goes.
class OwnedFlagLines {
 public:
  OwnedFlagLines() = default;
  OwnedFlagLines(const OwnedFlagLines&) = delete;
  OwnedFlagLines& operator=(const OwnedFlagLines&) = delete;
  ~OwnedFlagLines() { FreeFlagLines(&lines_); }

  bool Allocate(int32_t bytes) { return AllocateFlagLines(&lines_, bytes); }
  FlagLines lines() const { return lines_; }

 private:
  FlagLines lines_{{nullptr, nullptr, nullptr}};
};

}  // namespace velvane
