// SPDX-License-Identifier: MIT
#pragma once

namespace velvane_test {

// Times every cell of every set that runs here against memcpy and prints
// one line a cell; returns the program's exit code.
int RunRoutineBench();

}  // namespace velvane_test
