// SPDX-License-Identifier: MIT
// The top siting of the byte routines: known answers of both filters, frame
// and field; the lines whose marks Automatic and Test consult; whole frames
// of every mode, layout and filter through the converter on every path
// against the plain references; and the bilinear kernels as rows of the
// six-tap engine's weight table.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/converter.h"
#include "kernels/routine_table.h"
#include "kernels/scalar_routines.h"
#include "kernels/sharp_schedule.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/sharp_reference.h"
#include "tests/twin_rig.h"

namespace velvane_test {
namespace {

using velvane::InstructionSet;
using velvane::LimitTo;

// Chroma lines 20 61 100 200 (frame lines 0, 2, 4, 6 at the top siting),
// worked by hand. Bilinear: a co-sited line copies, a half-way line is
// (a + b + 1) >> 1 (20 and 61 give 41), the last line repeats the last
// chroma line; per field T = 20 100 on lines 0 and 4, B = 61 200 on lines 1
// and 5, lines 6 and 7 past the fields' last chroma lines. Sharp: on lines
// k - 2 .. k + 3, edges repeated, co-sited 2 -6 72 -7 4 -1 and half-way
// 3 -11 39 41 -11 3 in the frame, 2 -6 73 -8 4 -1 and 4 -13 42 39 -11 3 in
// a field; line 0 of the frame is (40 - 120 + 1440 - 427 + 400 - 200 + 32)
// >> 6 = 18, line 7 overshoots to (183 - 1100 + 7800 + 8200 - 2200 + 600 +
// 32) >> 6 = 211, and line 3 (the bottom field's half-way line between 61
// and 200) is (244 - 793 + 2562 + 7800 - 2200 + 600 + 32) >> 6 = 128.
TEST(TopSiting, KnownAnswers) {
  const std::vector<uint8_t> column = {20, 61, 100, 200};
  struct Case {
    velvane::Filter filter;
    Mode mode;
    int expected[8];
  };
  const Case cases[] = {
      {velvane::Filter::Bilinear, Mode::Progressive, {20, 41, 61, 81, 100, 150, 200, 200}},
      {velvane::Filter::Bilinear, Mode::Interlaced, {20, 61, 60, 131, 100, 200, 100, 200}},
      {velvane::Filter::Sharp, Mode::Progressive, {18, 41, 66, 74, 95, 155, 205, 211}},
      {velvane::Filter::Sharp, Mode::Interlaced, {14, 50, 59, 128, 105, 209, 111, 220}},
  };
  std::mt19937 rng(11);
  for (int32_t width : {4, 7, 130}) {
    const Frame420 source = ColumnFrame(width, column, column, rng);
    for (const Case& c : cases) {
      for (Layout layout : kAllLayouts) {
        for (int32_t path : {LimitTo(InstructionSet::Scalar), velvane::kAnyInstructionSet}) {
          FrameRig rig(width, source.height, kRigConfigs[width % 6]);
          rig.UseFilter(c.filter);
          rig.UseSiting(Siting::Top);
          rig.LoadSource(source);
          const Frame422 out = rig.Run(c.mode, layout, 4, path);
          for (int32_t d = 0; d < 8; ++d) {
            for (int32_t x : {0, source.chromaWidth() - 1}) {
              for (int plane : {1, 2}) {
                EXPECT_EQ(ChromaAt(out, plane, d, x), c.expected[d])
                    << (c.filter == velvane::Filter::Sharp ? "sharp " : "bilinear ")
                    << ModeName(c.mode) << ", " << LayoutName(layout) << ", width " << width
                    << ", path " << path << ", plane " << plane << ", line " << d
                    << ", column " << x;
              }
            }
          }
        }
      }
    }
  }
}

// Columns of 0 and 255 that drive the sharp top kernels to their extremes
// (the frame's half-way sum reaches 86 * 255 and -22 * 255 before the
// clamp), every mode and layout of both filters on every path, against the
// references.
TEST(TopSiting, ExtremeColumnsMatchTheReferences) {
  std::mt19937 rng(17);
  const std::vector<std::vector<uint8_t>> columns = {
      {255, 0, 255, 255, 0, 255, 255, 0, 255, 0, 0, 255},
      {0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 255, 0}};
  for (const std::vector<uint8_t>& column : columns) {
    for (int32_t width : {6, 70}) {
      const Frame420 source = ColumnFrame(width, column, column, rng);
      FrameRig rig(width, source.height, kRigConfigs[width % 6]);
      rig.UseSiting(Siting::Top);
      rig.LoadSource(source);
      for (bool sharp : {false, true}) {
        rig.UseFilter(sharp ? velvane::Filter::Sharp : velvane::Filter::Bilinear);
        for (Layout layout : kAllLayouts) {
          for (Mode mode : kAllModes) {
            const Frame422 expected =
                sharp ? SharpReference(source, mode, layout, 9, Siting::Top)
                      : Reference(source, mode, layout, 9, Siting::Top);
            for (int32_t path : {LimitTo(InstructionSet::Scalar), LimitTo(InstructionSet::Sse2),
                                 LimitTo(InstructionSet::Avx2), velvane::kAnyInstructionSet}) {
              EXPECT_TRUE(FramesEqual(expected, rig.Run(mode, layout, 9, path)))
                  << (sharp ? "sharp " : "bilinear ") << ModeName(mode) << ", "
                  << LayoutName(layout) << ", width " << width << ", path " << path;
            }
          }
        }
      }
    }
  }
}

// One chroma line that combs (k = 5, a spike in one column) in a frame of
// 24 lines: Test marks the lines whose flags include f(5). Centre: lines 9
// to 12 (2k - 1 .. 2k + 2 all blend c(5) with a neighbour); top: lines 9, 10
// and 11 (line 10 sits on c(5), 9 and 11 lie half-way to its neighbours; 12
// sits on c(6) and reads f(6) alone). Automatic takes the field value on the
// same lines; the marker bytes are those of the centre siting.
TEST(TopSiting, TestMarksTheLinesThatConsultTheFlag) {
  std::mt19937 rng(5);
  std::vector<uint8_t> column(12, 100);
  column[5] = 180;
  const Frame420 source = ColumnFrame(16, column, column, rng);
  struct Case {
    Siting siting;
    int32_t first, last;  // the marked lines
  };
  for (const Case& c : {Case{Siting::Centre, 9, 12}, Case{Siting::Top, 9, 11}}) {
    for (Layout layout : kAllLayouts) {
      FrameRig rig(16, 24, kRigConfigs[1]);
      rig.UseSiting(c.siting);
      rig.LoadSource(source);
      const Frame422 test = rig.Run(Mode::Test, layout, 30, velvane::kAnyInstructionSet);
      const Frame422 automatic =
          rig.Run(Mode::Automatic, layout, 30, velvane::kAnyInstructionSet);
      const Frame422 interlaced =
          rig.Run(Mode::Interlaced, layout, 30, velvane::kAnyInstructionSet);
      const Frame422 progressive =
          rig.Run(Mode::Progressive, layout, 30, velvane::kAnyInstructionSet);
      for (int32_t d = 4; d < 20; ++d) {
        SCOPED_TRACE(std::string(SitingName(c.siting)) + ", " + LayoutName(layout) + ", line " +
                     std::to_string(d));
        const bool marked = d >= c.first && d <= c.last;
        const int marker = layout == Layout::Planar ? 239 : 128;
        EXPECT_EQ(ChromaAt(test, 1, d, 3), marked ? marker : ChromaAt(progressive, 1, d, 3));
        EXPECT_EQ(ChromaAt(automatic, 1, d, 3),
                  ChromaAt(marked ? interlaced : progressive, 1, d, 3));
        if (layout != Layout::Planar && marked) {
          const uint8_t* pair = test.row(0, d) + 12;
          EXPECT_EQ(pair[layout == Layout::YUY2 ? 0 : 1], 180) << "marker luma";
        }
      }
    }
  }
}

// Sizes of the sweep: every height from 8 to 17 (no comb group, one, and
// tails) with narrow widths on both sides of the vector steps, then wider
// lines of several passes, chunks and Adaptive blocks.
struct SweepSize {
  int32_t width, height;
};
std::vector<SweepSize> SweepSizes() {
  std::vector<SweepSize> sizes;
  for (int32_t h = 8; h <= 17; ++h)
    for (int32_t w : {4, 5, 7, 8, 9, 16, 17, 31, 33, 40}) sizes.push_back({w, h});
  for (int32_t w : {97, 130, 515})
    for (int32_t h : {8, 13, 20, 26}) sizes.push_back({w, h});
  return sizes;
}

constexpr uint8_t kThresholds[] = {0, 255, 1, 4, 2, 9, 30, 128};

// Every mode, layout and filter at the top siting through the converter, on
// the scalar path, SSE2, AVX2 and the best vector path of this processor (each as
// far as the processor has it), against tests/reference.cpp and
// tests/sharp_reference.cpp; two rig configurations a size.
TEST(TopSitingSweep, EveryModeLayoutAndFilterMatchesTheReferences) {
  std::mt19937 rng(20270103);
  int failures = 0, runs = 0, sizeIndex = 0;
  for (const SweepSize size : SweepSizes()) {
    const int32_t w = size.width, h = size.height;
    for (int c = 0; c < 2; ++c) {
      const RigConfig& config = kRigConfigs[c == 0 ? sizeIndex % 3 : 3 + (sizeIndex + 1) % 3];
      FrameRig rig(w, h, config, static_cast<uint32_t>(rng()));
      rig.UseSiting(Siting::Top);
      const int kind = (sizeIndex + c) % 3;
      const Frame420 source = kind == 0   ? RandomFrame(w, h, rng)
                              : kind == 1 ? CombedFrame(w, h, rng)
                                          : MotionPatchFrame(w, h, 8 + sizeIndex % 40, rng);
      rig.LoadSource(source);
      for (bool sharp : {false, true}) {
        rig.UseFilter(sharp ? velvane::Filter::Sharp : velvane::Filter::Bilinear);
        for (Layout layout : kAllLayouts) {
          for (Mode mode : kAllModes) {
            const uint8_t threshold =
                kThresholds[(sizeIndex + c + static_cast<int>(layout)) % std::size(kThresholds)];
            const Frame422 expected =
                sharp ? SharpReference(source, mode, layout, threshold, Siting::Top)
                      : Reference(source, mode, layout, threshold, Siting::Top);
            for (int32_t path : {LimitTo(InstructionSet::Scalar), LimitTo(InstructionSet::Sse2),
                                 LimitTo(InstructionSet::Avx2), velvane::kAnyInstructionSet}) {
              SCOPED_TRACE(SizeName(w, h) + (sharp ? ", sharp " : ", bilinear ") +
                           ModeName(mode) + ", " + LayoutName(layout) + ", threshold " +
                           std::to_string(threshold) + ", " + Describe(config) + ", path " +
                           std::to_string(path));
              const ::testing::AssertionResult same =
                  FramesEqual(expected, rig.Run(mode, layout, threshold, path));
              ++runs;
              EXPECT_TRUE(same);
              if (!same && ++failures >= 20) FAIL() << "stopping after 20 mismatching frames";
            }
          }
        }
      }
      EXPECT_TRUE(rig.SourceIntact()) << SizeName(w, h) << ", " << Describe(config);
    }
    ++sizeIndex;
  }
  std::printf("[ NOTE     ] %d top-sited frames compared with the references\n", runs);
}

// The bilinear kernels are rows of the six-tap engine's weight table: the
// engine run with kBilinearCentre gives the bytes of the plug-in's
// Progressive and Interlaced routines, and with kBilinearTop those of the
// top-sited ones (which take the bilinear frame schedule), whole frames, the
// 8-line minimum and odd sizes among them.
using velvane::FlagLines;
template <velvane::Layout O, velvane::SharpRecipeFn Recipe>
void EnginePacked(VELVANE_PACKED_PARAMETERS) {
  velvane::ConvertSharpScheduledPacked<velvane::PlainSharpRows, O, Recipe>(
      VELVANE_PACKED_ARGUMENTS);
}
template <velvane::SharpRecipeFn Recipe>
void EnginePlanar(VELVANE_PLANAR_PARAMETERS) {
  velvane::ConvertSharpScheduledPlanar<velvane::PlainSharpRows, Recipe>(
      VELVANE_PLANAR_ARGUMENTS);
}

TEST(WeightTable, TheSixTapEngineWithTheBilinearKernelsGivesTheBilinearBytes) {
  using velvane::InterlacedRecipeFor;
  using velvane::kBilinearCentre;
  using velvane::kBilinearTop;
  using velvane::ProgressiveRecipeFor;
  using L = velvane::Layout;
  struct Case {
    const char* what;
    Layout layout;
    velvane::RoutineEntry routine, engine;
  };
  auto packed = [](velvane::PackedRoutine r) { return velvane::RoutineEntry{r, nullptr, "r"}; };
  auto planar = [](velvane::PlanarRoutine r) { return velvane::RoutineEntry{nullptr, r, "r"}; };
  const Case cases[] = {
      {"centre Progressive", Layout::YUY2, packed(velvane::ConvertProgressiveYUY2),
       packed(EnginePacked<L::YUY2, ProgressiveRecipeFor<kBilinearCentre>>)},
      {"centre Progressive", Layout::UYVY, packed(velvane::ConvertProgressiveUYVY),
       packed(EnginePacked<L::UYVY, ProgressiveRecipeFor<kBilinearCentre>>)},
      {"centre Progressive", Layout::Planar, planar(velvane::ConvertProgressivePlanar),
       planar(EnginePlanar<ProgressiveRecipeFor<kBilinearCentre>>)},
      {"centre Interlaced", Layout::YUY2, packed(velvane::ConvertInterlacedYUY2),
       packed(EnginePacked<L::YUY2, InterlacedRecipeFor<kBilinearCentre>>)},
      {"centre Interlaced", Layout::UYVY, packed(velvane::ConvertInterlacedUYVY),
       packed(EnginePacked<L::UYVY, InterlacedRecipeFor<kBilinearCentre>>)},
      {"centre Interlaced", Layout::Planar, planar(velvane::ConvertInterlacedPlanar),
       planar(EnginePlanar<InterlacedRecipeFor<kBilinearCentre>>)},
      {"top Progressive", Layout::YUY2, packed(velvane::ConvertTopProgressiveYUY2),
       packed(EnginePacked<L::YUY2, ProgressiveRecipeFor<kBilinearTop>>)},
      {"top Progressive", Layout::Planar, planar(velvane::ConvertTopProgressivePlanar),
       planar(EnginePlanar<ProgressiveRecipeFor<kBilinearTop>>)},
      {"top Interlaced", Layout::UYVY, packed(velvane::ConvertTopInterlacedUYVY),
       packed(EnginePacked<L::UYVY, InterlacedRecipeFor<kBilinearTop>>)},
      {"top Interlaced", Layout::Planar, planar(velvane::ConvertTopInterlacedPlanar),
       planar(EnginePlanar<InterlacedRecipeFor<kBilinearTop>>)},
  };
  std::mt19937 rng(3);
  const int32_t sizes[][2] = {{8, 8}, {9, 8}, {7, 9}, {33, 10}, {64, 13}, {130, 21}, {515, 32}};
  for (const auto& size : sizes) {
    const int32_t w = size[0], h = size[1];
    TwinRig rig(w, h, kRigConfigs[(w + h) % 6], 9, 0);
    rig.LoadSource(RandomFrame(w, h, rng));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + LayoutName(c.layout) + ", " + SizeName(w, h));
      auto run = [&](const velvane::RoutineEntry& e, const char* what) {
        return rig.Run(c.layout, what, [&](const TwinCall& call) { CallEntry(e, call, 0); });
      };
      EXPECT_TRUE(FramesEqual(run(c.routine, "the bilinear routine"),
                              run(c.engine, "the six-tap engine")));
    }
  }
}

}  // namespace
}  // namespace velvane_test
