// The Windows build converts every mode and layout to the same bytes as the
// native build: both compute the digests of tests/windows/frame_digests.cpp,
// and this compares its own with the native ones handed over in a file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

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

TEST(WindowsFrames, ScalarBytesEqualTheNativeBuild) {
  const std::vector<std::string> native = NativeDigests();
  ASSERT_FALSE(native.empty()) << "no native digests in \"" << TestArgument("native-digests")
                               << "\" (--native-digests=FILE)";
  ExpectSameDigests(native, FrameDigests(false));
}

TEST(WindowsFrames, Sse2BytesEqualTheNativeScalarBytes) {
#ifndef VELVANE_SSE2_PATHS
  GTEST_SKIP() << "this build carries no SSE2 routines";
#endif
  const std::vector<std::string> native = NativeDigests();
  ASSERT_FALSE(native.empty());
  ExpectSameDigests(native, FrameDigests(true));
}

}  // namespace
}  // namespace velvane_test
