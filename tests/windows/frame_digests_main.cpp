// Prints the frame digests of this build, one per line: the reference that
// the Windows build's run under Wine compares itself with.

#include <cstdio>

#include "tests/windows/frame_digests.h"

int main() {
  for (const std::string& line : velvane_test::FrameDigests(false)) std::printf("%s\n", line.c_str());
  return 0;
}
