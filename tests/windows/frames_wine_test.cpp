// SPDX-License-Identifier: MIT
// The Windows build converts every mode and layout to the same bytes as the
// native build: both compute the digests of tests/windows/frame_digests.cpp,
// and this compares its own with the native ones handed over in a file.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/vector_tables.h"
#include "tests/windows/frame_digests.h"
#include "tests/windows/wine_main.h"

namespace velvane_test {
namespace {

std::vector<std::string> NativeDigests() {
  const std::string path = TestArgument("native-digests");
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

void ExpectSameDigests(const std::vector<std::string>& native,
                       const std::vector<std::string>& windows) {
  ASSERT_EQ(native.size(), windows.size()) << "conversions in the native file and here";
  int mismatches = 0;
  for (size_t i = 0; i < native.size(); ++i) {
    if (native[i] == windows[i]) continue;
    if (++mismatches <= 10) ADD_FAILURE() << "native:  " << native[i] << "\nwindows: " << windows[i];
  }
  EXPECT_EQ(mismatches, 0) << "of " << native.size() << " conversions";
}

// Every table that this build carries and this processor runs (by the
// compiler's own check), scalar first, against the native scalar bytes.
TEST(WindowsFrames, EveryTableGivesTheNativeScalarBytes) {
  const std::vector<std::string> native = NativeDigests();
  ASSERT_FALSE(native.empty()) << "no native digests in \"" << TestArgument("native-digests")
                               << "\" (--native-digests=FILE)";
  for (velvane::InstructionSet set : RunnableSets()) {
    SCOPED_TRACE(velvane::InstructionSetName(set));
    ExpectSameDigests(native, FrameDigests(set));
  }
  std::printf("[ NOTE     ] tables run here: %d (%s)\n", static_cast<int>(RunnableSets().size()),
              NotRunnableText().c_str());
}

}  // namespace
}  // namespace velvane_test
