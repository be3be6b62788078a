// SPDX-License-Identifier: MIT
// Runs every test and ends with a plain "N passed, N failed" line; the exit
// status is 0 only when everything passed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/windows/wine_main.h"

namespace velvane_test {
namespace {
std::vector<std::string> g_arguments;
}  // namespace

std::string TestArgument(const std::string& name) {
  const std::string prefix = "--" + name + "=";
  for (const std::string& argument : g_arguments)
    if (argument.compare(0, prefix.size(), prefix) == 0) return argument.substr(prefix.size());
  return std::string();
}

}  // namespace velvane_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) velvane_test::g_arguments.emplace_back(argv[i]);
  const int status = RUN_ALL_TESTS();
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  std::printf("%d passed, %d failed\n", tests.successful_test_count(), tests.failed_test_count());
  std::fflush(stdout);
  return status == 0 && tests.failed_test_count() == 0 ? 0 : 1;
}
