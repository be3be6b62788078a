// SPDX-License-Identifier: MIT
// The word cells of the benchmark: samples of 10 bits in 16-bit words.
#pragma once

namespace velvane_bench {

// Registers SIZE/memcpy10 and SIZE/velvane10/LAYOUT/MODE/PATH (and
// velvane10-sharp/... for the sharp filter; velvane16/... and
// velvane16-sharp/... for 16-bit planar Progressive and Interlaced) for the
// planar words, P210 and V210 at 1920x1080, each cycling through a ring of
// frames larger than the cache.
void RegisterWordBenchmarks();

}  // namespace velvane_bench
