// SPDX-License-Identifier: MIT
// Digests of whole converted frames, computed the same way by the native
// build and by the 32-bit Windows build, so that a run under Wine can show
// that both give the same bytes.
//
// Every frame is a deterministic pseudo-random picture (comb-prone in part,
// so that Automatic and Test mark samples) on planes with padding between
// rows and pitches of both signs. The destination, padding included, is
// filled with a fixed pattern before the conversion and digested whole, so a
// stray write outside the rows changes the digest as well.
#pragma once

#include <string>
#include <vector>

#include "core/routine_choice.h"

namespace velvane_test {

// One line per conversion: "WxH pitches mode layout tT digest", converted
// with the complete table of `set` (the build must carry it, the processor
// run it).
std::vector<std::string> FrameDigests(velvane::InstructionSet set);

}  // namespace velvane_test
