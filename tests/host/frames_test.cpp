// SPDX-License-Identifier: MIT
// Whole frames of the demo clip through the loaded module, in every mode and
// layout, on guard pages with both pitch signs, with and without the host's
// SSE2 flag: the module chooses the routines it should, and its bytes are
// the plain reference's (and the scalar ConvertFrame's) on every path.
#include <ostream>
#include <string>

#include "tests/host/test_host.h"
#include "tests/vector_tables.h"

namespace velvane_test {
namespace {

struct FrameCase {
  int32_t width, height;
  int pitchSign;
  Placement placement;
};

std::string Name(const FrameCase& c) {
  return std::to_string(c.width) + "x" + std::to_string(c.height) +
         (c.pitchSign > 0 ? "_TopDown_" : "_BottomUp_") +
         (c.placement == Placement::GuardAfter ? "GuardAfter" : "GuardBefore");
}

void PrintTo(const FrameCase& c, std::ostream* out) { *out << Name(c); }

class HostFrames : public ::testing::TestWithParam<FrameCase> {};

// The whole clip frame; an odd width with a height that is not a multiple of
// 4; the smallest picture start admits; widths of 8 and more whose planar
// chroma rows are still narrower than 8 samples (scalar), and the narrowest
// ones of 8 (vector).
INSTANTIATE_TEST_SUITE_P(
    DemoClip, HostFrames,
    ::testing::Values(FrameCase{320, 240, 1, Placement::GuardAfter},
                      FrameCase{320, 240, -1, Placement::GuardBefore},
                      FrameCase{317, 238, 1, Placement::GuardBefore},
                      FrameCase{317, 238, -1, Placement::GuardAfter},
                      FrameCase{4, 8, 1, Placement::GuardAfter},
                      FrameCase{4, 8, -1, Placement::GuardBefore},
                      FrameCase{8, 8, 1, Placement::GuardBefore},
                      FrameCase{14, 12, -1, Placement::GuardAfter},
                      FrameCase{15, 8, 1, Placement::GuardAfter},
                      FrameCase{16, 10, -1, Placement::GuardBefore}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return Name(info.param); });

TEST_P(HostFrames, EqualTheReferenceInEveryModeLayoutAndPath) {
  const FrameCase& c = GetParam();
  const int32_t frameIndices[] = {1, 4, 6};
  Frame420 frames[3];
  for (int i = 0; i < 3; ++i) frames[i] = Crop(DemoFrame(frameIndices[i]), c.width, c.height);

  TestHost host;
  HostPicture source(c.width, c.height, velvane::FormatPlanar420, c.pitchSign, c.placement);
  for (Layout layout : kAllLayouts) {
    HostPicture destination(c.width, c.height, FormatOfLayout(layout), c.pitchSign, c.placement);
    for (Mode mode : kPlugInModes) {
      const uint8_t threshold = mode == Mode::Test ? 10 : 4;
      const velvane::Settings settings = SettingsOf(layout, mode, threshold);
      for (uint32_t processorFlags : {0x1Fu, 0x3Fu}) {
        const bool sse2 = (processorFlags & 0x20) != 0;
        SCOPED_TRACE(std::string(LayoutName(layout)) + " " + ModeName(mode) +
                     (sse2 ? " with SSE2" : " without SSE2"));
        SetCrashContext(Name(c) + " " + LayoutName(layout) + " " + ModeName(mode) +
                        (sse2 ? " sse2" : ""));
        host.processorFlags = processorFlags;
        FilterInstance filter(host);
        filter.Config(settings);
        ASSERT_EQ(filter.Negotiate(source), 5u);
        ASSERT_EQ(filter.dstLayout.format, FormatOfLayout(layout));
        filter.Attach(source, destination);
        filter.Start();
        ASSERT_TRUE(filter.object().started());
        const bool narrow = layout == Layout::Planar && (c.width + 1) / 2 < 8;
        const velvane::InstructionSet expected = sse2 && !narrow
                                                     ? ExpectedSetWithHostSse2()
                                                     : velvane::InstructionSet::Scalar;
        ASSERT_EQ(filter.object().instructionSet, static_cast<uint8_t>(expected));
        for (int i = 0; i < 3; ++i) {
          const Frame422 reference = Reference(frames[i], mode, layout, threshold);
          EXPECT_TRUE(RunMatches(filter, source, destination, frames[i], settings,
                                 100 + static_cast<uint32_t>(i), &reference))
              << "frame " << frameIndices[i];
        }
        filter.End();
      }
    }
  }
  EXPECT_EQ(host.errorCalls(), 0);
}

}  // namespace
}  // namespace velvane_test
