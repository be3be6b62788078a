// SPDX-License-Identifier: MIT
// The word cells of the benchmark: samples of 10 bits in 16-bit words.
#pragma once

namespace velvane_bench {

// Registers SIZE/memcpy10 and SIZE/velvane10/LAYOUT/MODE/{scalar,sse2} (and
// velvane10-sharp/... for the sharp filter) for the planar words, P210 and
// V210 at 1920x1080.
void RegisterWordBenchmarks();

}  // namespace velvane_bench
