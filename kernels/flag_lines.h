// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace velvane {

// Three byte lines of comb flags, used as a ring by the Automatic and Test
// converters. Scratch space: every byte is written before it is read within a
// frame. Owned elsewhere (the filter's data record); this is only the view.
//
// Adaptive reads `decisions` instead: the frame's decisions, taken before
// the routine runs (kernels/adaptive_decision.h), one byte per pair of lines
// and block of 48 chroma columns, pair-major, 1 for the Interlaced value and
// 0 for the Progressive one. Other modes leave it unread; the plug-in has no
// Adaptive mode and keeps it null.
struct FlagLines {
  uint8_t* line[3];
  const uint8_t* decisions = nullptr;
};

// The three flag lines alone, as the plug-in's data record holds them (its
// layout and size are fixed); they hand on as FlagLines without decisions.
struct CombFlagLines {
  uint8_t* line[3];
  operator FlagLines() const { return FlagLines{{line[0], line[1], line[2]}}; }
};

}  // namespace velvane
