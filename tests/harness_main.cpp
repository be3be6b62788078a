// SPDX-License-Identifier: MIT
// The test program's entry: the tests, or with --bench the routine timings
// of tests/routine_bench.cpp instead.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/routine_bench.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--bench") == 0) return velvane_test::RunRoutineBench();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
