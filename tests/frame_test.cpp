// SPDX-License-Identifier: MIT
// Whole random frames through the converter against the reference, on the
// scalar path and a vector path at every size, and the relations between the
// modes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/frame_rig.h"
#include "tests/reference.h"

namespace velvane_test {
namespace {

using velvane::InstructionSet;
using velvane::LimitTo;

// VELVANE_LIGHT_SWEEP=1 (for slow sanitizer builds) keeps every width and
// every height but runs each size in two rig configurations instead of all
// six, rotating through them. It says so on stdout.
bool LightSweep() {
  const char* value = std::getenv("VELVANE_LIGHT_SWEEP");
  return value != nullptr && std::strcmp(value, "0") != 0 && value[0] != '\0';
}

constexpr int32_t kMinWidth = 4, kMaxWidth = 40;
constexpr int32_t kMinHeight = 8, kMaxHeight = 24;

// Thresholds the comb modes cycle through; 0 and 255 are the edges.
constexpr uint8_t kThresholds[] = {0, 255, 1, 4, 2, 9, 30, 128};

// SSE2, AVX2 and the automatic path in turn (each runs the best set it
// allows here).
int32_t VectorLimitOf(int sizeIndex) {
  const int32_t paths[] = {LimitTo(InstructionSet::Sse2), LimitTo(InstructionSet::Avx2),
                           velvane::kAnyInstructionSet};
  return paths[sizeIndex % 3];
}

TEST(FrameSweep, EveryModeAndLayoutMatchesTheReference) {
  const bool light = LightSweep();
  if (light) {
    std::printf("[ NOTE     ] VELVANE_LIGHT_SWEEP is set: 2 of %zu rig configurations per size\n",
                std::size(kRigConfigs));
  }
  std::mt19937 rng(20240611);
  int failures = 0;
  int runs = 0;
  int sizeIndex = 0;
  for (int32_t h = kMinHeight; h <= kMaxHeight; ++h) {
    for (int32_t w = kMinWidth; w <= kMaxWidth; ++w, ++sizeIndex) {
      for (size_t c = 0; c < std::size(kRigConfigs); ++c) {
        if (light && c != static_cast<size_t>(sizeIndex % 6) &&
            c != static_cast<size_t>((sizeIndex + 3) % 6))
          continue;
        const RigConfig& config = kRigConfigs[c];
        FrameRig rig(w, h, config, static_cast<uint32_t>(rng()));
        // Alternate plain noise with comb-prone content.
        const Frame420 source = (sizeIndex + c) % 3 == 0 ? RandomFrame(w, h, rng)
                                                          : CombedFrame(w, h, rng);
        rig.LoadSource(source);
        for (Layout layout : kAllLayouts) {
          for (Mode mode : kAllModes) {
            const bool comb = mode == Mode::Automatic || mode == Mode::Test;
            // Comb modes run twice: a threshold from the cycle and a random one.
            const uint8_t thresholds[2] = {
                kThresholds[(sizeIndex + c + static_cast<size_t>(layout)) % std::size(kThresholds)],
                static_cast<uint8_t>(rng())};
            for (int pass = 0; pass < (comb ? 2 : 1); ++pass) {
              const uint8_t threshold = thresholds[pass];
              const Frame422 expected = Reference(source, mode, layout, threshold);
              // The scalar path at every size, and one vector path in turn.
              for (int32_t path : {LimitTo(InstructionSet::Scalar), VectorLimitOf(sizeIndex)}) {
                SCOPED_TRACE(SizeName(w, h) + ", " + ModeName(mode) + ", " + LayoutName(layout) +
                             ", threshold " + std::to_string(threshold) + ", path " +
                             std::to_string(path) + ", " + Describe(config));
                const Frame422 out = rig.Run(mode, layout, threshold, path);
                ++runs;
                const ::testing::AssertionResult same = FramesEqual(expected, out);
                EXPECT_TRUE(same);
                if (!same && ++failures >= 20) {
                  FAIL() << "stopping after 20 mismatching frames";
                }
              }
            }
          }
        }
        EXPECT_TRUE(rig.SourceIntact()) << SizeName(w, h) << ", " << Describe(config);
      }
    }
  }
  std::printf("[ NOTE     ] %d frames compared\n", runs);
}

// One whole line of every plane of two frames.
::testing::AssertionResult LinesEqual(const Frame422& a, const Frame422& b, int32_t line) {
  for (int32_t p = 0; p < a.planeCount(); ++p) {
    if (std::memcmp(a.row(p, line), b.row(p, line), static_cast<size_t>(a.bytesPerRow(p))) != 0) {
      return ::testing::AssertionFailure() << "line " << line << " differs in plane " << p;
    }
  }
  return ::testing::AssertionSuccess();
}

// Heights 8 to 11 have no detecting group: Automatic and Test are Interlaced
// whatever the threshold.
TEST(ModeRelations, WithoutMiddleGroupAutomaticAndTestAreInterlaced) {
  std::mt19937 rng(31);
  int index = 0;
  for (int32_t h = 8; h <= 11; ++h) {
    for (int32_t w = kMinWidth; w <= kMaxWidth; ++w, ++index) {
      FrameRig rig(w, h, kRigConfigs[index % 6]);
      rig.LoadSource(CombedFrame(w, h, rng));
      for (Layout layout : kAllLayouts) {
        for (uint8_t threshold : {0, 1, 4, 255}) {
          SCOPED_TRACE(SizeName(w, h) + ", " + LayoutName(layout) + ", threshold " +
                       std::to_string(threshold));
          const Frame422 interlaced = rig.Run(Mode::Interlaced, layout, threshold);
          EXPECT_TRUE(FramesEqual(interlaced, rig.Run(Mode::Automatic, layout, threshold)));
          EXPECT_TRUE(FramesEqual(interlaced, rig.Run(Mode::Test, layout, threshold)));
        }
      }
    }
  }
}

// With a threshold above every difference in the frame nothing fires: the
// middle lines are Progressive, the others Interlaced, and Test is Automatic.
TEST(ModeRelations, ThresholdAboveEveryDifferenceGivesProgressiveMiddleLines) {
  struct Content {
    const char* name;
    int low, high;
    uint8_t threshold;
  };
  const Content contents[] = {
      {"chroma 1..254, threshold 255", 1, 254, 255},
      {"chroma 100..103, threshold 4", 100, 103, 4},
      {"chroma 0..0, threshold 1", 0, 0, 1},
  };
  std::mt19937 rng(37);
  int index = 0;
  for (const Content& content : contents) {
    for (int32_t h = 12; h <= kMaxHeight; ++h) {
      for (int32_t w = kMinWidth; w <= kMaxWidth; w += 3, ++index) {
        FrameRig rig(w, h, kRigConfigs[index % 6]);
        rig.LoadSource(BoundedFrame(w, h, content.low, content.high, rng));
        for (Layout layout : kAllLayouts) {
          SCOPED_TRACE(std::string(content.name) + ", " + SizeName(w, h) + ", " +
                       LayoutName(layout));
          const Frame422 progressive = rig.Run(Mode::Progressive, layout, content.threshold);
          const Frame422 interlaced = rig.Run(Mode::Interlaced, layout, content.threshold);
          const Frame422 automatic = rig.Run(Mode::Automatic, layout, content.threshold);
          const Frame422 test = rig.Run(Mode::Test, layout, content.threshold);
          for (int32_t line = 0; line < h; ++line) {
            EXPECT_TRUE(LinesEqual(IsMiddleLine(h, line) ? progressive : interlaced, automatic,
                                   line));
          }
          EXPECT_TRUE(FramesEqual(automatic, test));
        }
      }
    }
  }
}

struct Sample {
  int y0, u, y1, v;  // y0 and y1 are the pair's luma in packed layouts, else 0
};

Sample SampleAt(const Frame422& frame, int32_t line, int32_t x) {
  if (frame.layout == Layout::Planar) return {0, frame.row(1, line)[x], 0, frame.row(2, line)[x]};
  const uint8_t* pair = frame.row(0, line) + 4 * x;
  if (frame.layout == Layout::YUY2) return {pair[0], pair[1], pair[2], pair[3]};
  return {pair[1], pair[0], pair[3], pair[2]};
}

bool SameSample(const Sample& a, const Sample& b) {
  return a.y0 == b.y0 && a.u == b.u && a.y1 == b.y1 && a.v == b.v;
}

bool IsMarker(const Frame422& frame, const Sample& s) {
  if (frame.layout == Layout::Planar) return s.u == 239 && s.v == 239;
  return s.y0 == 180 && s.u == 128 && s.y1 == 180 && s.v == 128;
}

// Comb-prone content that can never look like a marker unmarked: luma
// avoids 180 and chroma stays below 239 (every blend stays within its
// inputs).
Frame420 MarkerFreeFrame(int32_t w, int32_t h, std::mt19937& rng) {
  Frame420 frame = CombedFrame(w, h, rng);
  for (uint8_t& s : frame.y) s = s == 180 ? 181 : s;
  for (uint8_t& s : frame.u) s = s > 238 ? 238 : s;
  for (uint8_t& s : frame.v) s = s > 238 ? 238 : s;
  return frame;
}

// The samples Test mode marks are exactly those Automatic mode makes with
// the interlaced formula; every other sample is the same in both, and
// Progressive in the middle lines.
TEST(ModeRelations, TestMarksExactlyTheInterlacedSamplesOfAutomatic) {
  std::mt19937 rng(41);
  long marked = 0, unmarked = 0;
  int index = 0;
  for (int32_t h = 12; h <= kMaxHeight; ++h) {
    for (int32_t w = kMinWidth; w <= kMaxWidth; ++w, ++index) {
      const uint8_t threshold = kThresholds[index % std::size(kThresholds)];
      FrameRig rig(w, h, kRigConfigs[index % 6]);
      const Frame420 source = MarkerFreeFrame(w, h, rng);
      rig.LoadSource(source);
      const std::vector<uint8_t> expectedMarks = ReferenceMarks(source, threshold);
      for (Layout layout : kAllLayouts) {
        SCOPED_TRACE(SizeName(w, h) + ", " + LayoutName(layout) + ", threshold " +
                     std::to_string(threshold));
        const Frame422 progressive = rig.Run(Mode::Progressive, layout, threshold);
        const Frame422 interlaced = rig.Run(Mode::Interlaced, layout, threshold);
        const Frame422 automatic = rig.Run(Mode::Automatic, layout, threshold);
        const Frame422 test = rig.Run(Mode::Test, layout, threshold);
        int errors = 0;
        for (int32_t line = 0; line < h && errors < 5; ++line) {
          for (int32_t x = 0; x < source.chromaWidth() && errors < 5; ++x) {
            const Sample t = SampleAt(test, line, x);
            const Sample a = SampleAt(automatic, line, x);
            const bool isMarked = IsMarker(test, t);
            const std::string where =
                "line " + std::to_string(line) + ", column " + std::to_string(x);
            if (isMarked != (expectedMarks[line * source.chromaWidth() + x] != 0)) {
              ADD_FAILURE() << where << (isMarked ? " marked" : " not marked")
                            << ", the comb flags say otherwise";
              ++errors;
            }
            if (isMarked) {
              ++marked;
              if (!IsMiddleLine(h, line)) {
                ADD_FAILURE() << where << ": marker outside the middle lines";
                ++errors;
              }
              if (!SameSample(a, SampleAt(interlaced, line, x))) {
                ADD_FAILURE() << where << ": marked, but Automatic is not the interlaced value";
                ++errors;
              }
            } else {
              ++unmarked;
              const Frame422& expected = IsMiddleLine(h, line) ? progressive : interlaced;
              if (!SameSample(t, a) || !SameSample(a, SampleAt(expected, line, x))) {
                ADD_FAILURE() << where << ": unmarked, but Test, Automatic and "
                              << (IsMiddleLine(h, line) ? "Progressive" : "Interlaced")
                              << " differ";
                ++errors;
              }
            }
          }
        }
        // Luma: packed pairs that are not marked, and the whole planar luma
        // plane, are the same in both modes.
        if (layout == Layout::Planar) {
          EXPECT_EQ(test.planes[0], automatic.planes[0]) << "planar luma under markers";
        }
      }
    }
  }
  // The relation must not hold vacuously.
  EXPECT_GT(marked, 1000);
  EXPECT_GT(unmarked, 1000);
}

// Flag lines are scratch space: whatever they hold before the call, the
// output is the same.
TEST(ModeRelations, FlagLineContentsBeforeTheCallChangeNothing) {
  std::mt19937 rng(43);
  const FlagFill fills[] = {FlagFill::Zeros, FlagFill::Ones, FlagFill::AllBitsSet,
                            FlagFill::Random};
  int index = 0;
  for (int32_t h : {12, 13, 16, 19, 24}) {
    for (int32_t w : {4, 5, 9, 16, 33, 40}) {
      FrameRig rig(w, h, kRigConfigs[index++ % 6]);
      rig.LoadSource(CombedFrame(w, h, rng));
      for (Layout layout : kAllLayouts) {
        for (Mode mode : {Mode::Automatic, Mode::Test, Mode::Adaptive}) {
          for (uint8_t threshold : {0, 3, 255}) {
            SCOPED_TRACE(SizeName(w, h) + ", " + ModeName(mode) + ", " + LayoutName(layout) +
                         ", threshold " + std::to_string(threshold));
            const int32_t scalar = LimitTo(InstructionSet::Scalar);
            const Frame422 first = rig.Run(mode, layout, threshold, scalar, fills[0]);
            for (FlagFill fill : fills) {
              EXPECT_TRUE(FramesEqual(first, rig.Run(mode, layout, threshold, scalar, fill)))
                  << "flag fill " << static_cast<int>(fill);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace velvane_test
