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

namespace velvane_test {

// One line per conversion: "WxH pitches mode layout tT digest". With sse2
// the SSE2 cells of the dispatch run (the build must carry them).
std::vector<std::string> FrameDigests(bool sse2);

}  // namespace velvane_test
