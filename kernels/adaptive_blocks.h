// SPDX-License-Identifier: MIT
// Adaptive mode's blocks and how the routines read the frame's decisions:
// each pair of destination lines (2m, 2m + 1) and block of 48 chroma
// columns (96 pixels; the last block of a line may be narrower) takes the
// Progressive or the Interlaced value that the decisions map names for it
// (kernels/adaptive_decision.h takes them; FlagLines::decisions holds them).
//
// Internal linkage: files compiled with vector flags include it too.
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"

namespace velvane {
namespace {

constexpr int32_t kAdaptiveBlock = 48;  // chroma columns per decision

inline int32_t AdaptiveBlocks(int32_t chromaWidth) {
  return (chromaWidth + kAdaptiveBlock - 1) / kAdaptiveBlock;
}

// The decisions of pair m, one byte per block, nonzero for interlaced.
inline const uint8_t* PairDecisions(const FlagLines& flags, int32_t m, int32_t blocks) {
  return flags.decisions + static_cast<intptr_t>(m) * blocks;
}

// Source geometry of a frame, for the vector Adaptive frames.
struct AdaptiveSource {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
  int32_t pitchY;
  int32_t pitchU;
  int32_t pitchV;
  int32_t width;
  int32_t height;
  int32_t chromaWidth;
  int32_t chromaLines;
};

// Calls fn(first, end, interlaced) for each run of blocks with one choice.
template <class RunFn>
void ForEachRun(const uint8_t* choices, int32_t blocks, RunFn fn) {
  for (int32_t first = 0; first < blocks;) {
    int32_t end = first + 1;
    while (end < blocks && (choices[end] != 0) == (choices[first] != 0)) ++end;
    fn(first, end, choices[first] != 0);
    first = end;
  }
}

}  // namespace
}  // namespace velvane
