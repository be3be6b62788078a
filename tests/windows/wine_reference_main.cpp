// SPDX-License-Identifier: MIT
// What the Windows build's tests under Wine compare themselves with, made by
// the native build:
//
//   velvane_wine_reference DIGESTS_FILE DEMO_FRAMES_FILE
//
// writes the frame digests of this build, one per line, and the eight frames
// of the command-line tool's demo clip, planar 4:2:0, one after the other.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/windows/frame_digests.h"
#include "tools/demo/demo.h"

namespace {

bool WriteFile(const char* path, const std::string& bytes) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DIGESTS_FILE DEMO_FRAMES_FILE\n", argv[0]);
    return 2;
  }
  std::string digests;
  for (const std::string& line : velvane_test::FrameDigests(velvane::InstructionSet::Scalar)) digests += line + "\n";

  const velvane::cli::DemoClip clip;
  std::string frames;
  for (int32_t i = 0; i < clip.frames; ++i) {
    std::vector<uint8_t> planes;
    velvane::cli::RenderDemoFrame(clip, i, &planes);
    frames.append(planes.begin(), planes.end());
  }

  if (!WriteFile(argv[1], digests) || !WriteFile(argv[2], frames)) {
    std::perror("velvane_wine_reference");
    return 1;
  }
  return 0;
}
