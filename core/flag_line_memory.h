// SPDX-License-Identifier: MIT
// The memory of the three flag lines: allocated and freed here for the
// plug-in's data record and for the converter alike; and the converters'
// memory of Adaptive's decision.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/adaptive_decision.h"
#include "kernels/flag_lines.h"

namespace velvane {

// Requests all three lines of `bytes` bytes each (1 at least) before looking
// at any result. On any failure frees what was allocated, leaves all three
// null and returns false. Lines held before the call are freed first.
bool AllocateFlagLines(CombFlagLines* lines, int32_t bytes);
// Frees the lines, third first, and sets the pointers to null.
void FreeFlagLines(CombFlagLines* lines);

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
  CombFlagLines lines_{{nullptr, nullptr, nullptr}};
};

// What Adaptive's decision of a width x height picture needs: the
// decider's scratch, FieldShiftScratchSize(width, height) sums, and, where
// asked, the decisions map, DecisionBytes(width, height). Freed when it goes.
class DecisionMemory {
 public:
  DecisionMemory() = default;
  DecisionMemory(const DecisionMemory&) = delete;
  DecisionMemory& operator=(const DecisionMemory&) = delete;
  ~DecisionMemory() { Free(); }

  // Frees what was held, then requests both; on any failure holds nothing
  // and returns false.
  bool Allocate(int32_t width, int32_t height, bool withMap);
  FieldShiftSums* sums() const { return sums_; }
  uint8_t* decisions() const { return decisions_; }

 private:
  void Free();
  FieldShiftSums* sums_ = nullptr;
  uint8_t* decisions_ = nullptr;
};

// Bytes of the decisions map of a width x height picture: a byte per pair of
// lines and block.
size_t DecisionBytes(int32_t width, int32_t height);

}  // namespace velvane
