// SPDX-License-Identifier: MIT
// Adaptive mode: whole frames against the reference at widths of many
// decision blocks, and what the decision does with combed, progressive and
// mixed pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/frame_rig.h"
#include "tests/guarded_planes.h"
#include "tests/reference.h"
#include "tests/reference_rules.h"
#include "tests/sharp_reference.h"
#include "tests/twin_rig.h"
#include "tests/word_reference.h"
#include "tests/word_rig.h"

namespace velvane_test {
namespace {

constexpr int32_t kBlock = 48;  // chroma columns per decision

int32_t Blocks(const Frame420& frame) { return (frame.chromaWidth() + kBlock - 1) / kBlock; }

// The frame sweep covers widths up to 40 (one decision block); these reach
// several blocks, partial last blocks and odd widths.
TEST(AdaptiveMode, WideFramesMatchTheReference) {
  std::mt19937 rng(1313);
  int interlacedBlocks = 0, progressiveBlocks = 0, index = 0;
  for (int32_t w : {41, 95, 96, 97, 150, 191, 192, 193, 250, 289, 383, 430}) {
    for (int32_t h : {8, 9, 14, 24, 31}) {
      const RigConfig& config = kRigConfigs[index++ % 6];
      FrameRig rig(w, h, config, static_cast<uint32_t>(rng()));
      const int32_t stretch = 8 + static_cast<int32_t>(rng() % 90);
      const Frame420 source = index % 4 == 0 ? CombedFrame(w, h, rng)
                                             : MotionPatchFrame(w, h, stretch, rng);
      rig.LoadSource(source);
      for (uint8_t choice : ReferenceAdaptiveChoices(source)) {
        ++(choice ? interlacedBlocks : progressiveBlocks);
      }
      for (Layout layout : kAllLayouts) {
        SCOPED_TRACE(SizeName(w, h) + ", " + LayoutName(layout) + ", " + Describe(config));
        EXPECT_TRUE(FramesEqual(Reference(source, Mode::Adaptive, layout, 0),
                                rig.Run(Mode::Adaptive, layout, 0)));
      }
      EXPECT_TRUE(rig.SourceIntact());
    }
  }
  // Both choices must be exercised, each many times.
  EXPECT_GT(interlacedBlocks, 150) << progressiveBlocks;
  EXPECT_GT(progressiveBlocks, 150) << interlacedBlocks;
}

// Every line of a block takes exactly one of the two fixed modes' values.
void ExpectBlocksFollowChoices(const Frame420& source, const Frame422& adaptive,
                               const Frame422& progressive, const Frame422& interlaced) {
  const std::vector<uint8_t> choices = ReferenceAdaptiveChoices(source);
  const int32_t cw = source.chromaWidth();
  for (int32_t line = 0; line < source.height; ++line) {
    for (int32_t x = 0; x < cw; ++x) {
      const bool takesInterlaced = choices[(line / 2) * Blocks(source) + x / kBlock] != 0;
      const Frame422& expected = takesInterlaced ? interlaced : progressive;
      for (int32_t p = 1; p < 3; ++p) {
        ASSERT_EQ(adaptive.row(p, line)[x], expected.row(p, line)[x])
            << "plane " << p << ", line " << line << ", column " << x;
      }
    }
  }
}

struct Picture {
  const char* name;
  bool combed;  // the fields show different pictures
  bool expectInterlaced;
};

// Whole pictures of one kind take one mode throughout.
TEST(AdaptiveMode, StillPicturesStayProgressiveAndCombedOnesInterlaced) {
  std::mt19937 rng(7);
  const int32_t w = 150, h = 40;
  auto make = [&](bool combed) {
    Frame420 frame(w, h);
    for (int32_t line = 0; line < h; ++line) {
      for (int32_t x = 0; x < w; ++x) {
        const bool moved = combed && line % 2 == 1;
        frame.Y(line, x) = static_cast<uint8_t>(60 + (x * 3 + line * 2) % 90 + (moved ? 70 : 0));
      }
    }
    for (int32_t c = 0; c < frame.chromaLines(); ++c) {
      for (int32_t x = 0; x < frame.chromaWidth(); ++x) {
        const bool moved = combed && c % 2 == 1;
        // Smooth in the frame, and far apart between the fields when moving.
        frame.U(c, x) = static_cast<uint8_t>(70 + 3 * c + (x % 7) + (moved ? 90 : 0));
        frame.V(c, x) = static_cast<uint8_t>(190 - 2 * c - (x % 5) - (moved ? 80 : 0));
      }
    }
    return frame;
  };
  for (const Picture& picture :
       {Picture{"still", false, false}, Picture{"combed", true, true}}) {
    const Frame420 source = make(picture.combed);
    for (uint8_t choice : ReferenceAdaptiveChoices(source)) {
      EXPECT_EQ(choice != 0, picture.expectInterlaced) << picture.name;
    }
    FrameRig rig(w, h, kRigConfigs[1]);
    rig.LoadSource(source);
    const Mode fixed = picture.expectInterlaced ? Mode::Interlaced : Mode::Progressive;
    for (Layout layout : kAllLayouts) {
      SCOPED_TRACE(std::string(picture.name) + ", " + LayoutName(layout));
      EXPECT_TRUE(FramesEqual(Reference(source, fixed, layout, 0),
                              rig.Run(Mode::Adaptive, layout, 0)));
    }
  }
}

// A still picture with a moving window: inside the window the interlaced
// values, on the still part far from it the progressive ones, and every
// block one or the other.
TEST(AdaptiveMode, MovingWindowOverAStillPicture) {
  const int32_t w = 480, h = 48, cw = 240;
  Frame420 frame(w, h);
  auto inWindow = [](int32_t chromaX) { return chromaX >= 96 && chromaX < 144; };  // block 2
  for (int32_t line = 0; line < h; ++line) {
    for (int32_t x = 0; x < w; ++x) {
      const bool moved = inWindow(x / 2) && line % 2 == 1;
      frame.Y(line, x) =
          static_cast<uint8_t>(100 + 40 * ((x / 11 + line / 9) % 2) + (moved ? 60 : 0));
    }
  }
  for (int32_t c = 0; c < frame.chromaLines(); ++c) {
    for (int32_t x = 0; x < cw; ++x) {
      const bool moved = inWindow(x) && c % 2 == 1;
      frame.U(c, x) = static_cast<uint8_t>(90 + 4 * c + (moved ? 70 : 0));
      frame.V(c, x) = static_cast<uint8_t>(160 - 3 * c - (moved ? 60 : 0));
    }
  }
  const std::vector<uint8_t> choices = ReferenceAdaptiveChoices(frame);
  const int32_t blocks = Blocks(frame);
  for (int32_t m = 0; m < frame.chromaLines(); ++m) {
    EXPECT_EQ(choices[m * blocks + 2], 1) << "pair " << m;
    for (int32_t b : {0, 1, 3, 4}) EXPECT_EQ(choices[m * blocks + b], 0) << "pair " << m << " block " << b;
  }
  FrameRig rig(w, h, kRigConfigs[5]);
  rig.LoadSource(frame);
  const Frame422 adaptive = rig.Run(Mode::Adaptive, Layout::Planar, 0);
  EXPECT_TRUE(FramesEqual(Reference(frame, Mode::Adaptive, Layout::Planar, 0), adaptive));
  ExpectBlocksFollowChoices(frame, adaptive, rig.Run(Mode::Progressive, Layout::Planar, 0),
                            rig.Run(Mode::Interlaced, Layout::Planar, 0));
}

// The decision reads luma alone: chroma that combs strongly over a still
// luma picture stays progressive, and flat chroma over combing luma takes
// the interlaced values, with either filter.
TEST(AdaptiveMode, LumaAloneDecides) {
  const int32_t w = 200, h = 40;
  struct Case {
    const char* name;
    bool lumaCombed, chromaCombed;
  };
  const Case cases[] = {
      {"combing chroma over still luma", false, true},
      {"flat chroma over combing luma", true, false},
  };
  for (const Case& c : cases) {
    Frame420 frame(w, h);
    for (int32_t line = 0; line < h; ++line)
      for (int32_t x = 0; x < w; ++x)
        frame.Y(line, x) = static_cast<uint8_t>(60 + (x * 3 + line * 2) % 90 +
                                                (c.lumaCombed && line % 2 == 1 ? 70 : 0));
    for (int32_t k = 0; k < frame.chromaLines(); ++k)
      for (int32_t x = 0; x < frame.chromaWidth(); ++x) {
        frame.U(k, x) = static_cast<uint8_t>(c.chromaCombed && k % 2 == 1 ? 200 : 70 + x % 9);
        frame.V(k, x) = static_cast<uint8_t>(c.chromaCombed && k % 2 == 1 ? 30 : 150 - x % 7);
      }
    const Mode fixed = c.lumaCombed ? Mode::Interlaced : Mode::Progressive;
    for (velvane::Filter filter : {velvane::Filter::Bilinear, velvane::Filter::Sharp}) {
      const bool sharp = filter == velvane::Filter::Sharp;
      for (uint8_t choice : ReferenceAdaptiveChoices(frame, sharp))
        EXPECT_EQ(choice != 0, c.lumaCombed) << c.name;
      FrameRig rig(w, h, kRigConfigs[3]);
      rig.UseFilter(filter);
      rig.LoadSource(frame);
      for (Layout layout : kAllLayouts) {
        SCOPED_TRACE(std::string(c.name) + ", " + LayoutName(layout) + (sharp ? ", sharp" : ""));
        EXPECT_TRUE(FramesEqual(sharp ? SharpReference(frame, fixed, layout, 0)
                                      : Reference(frame, fixed, layout, 0),
                                rig.Run(Mode::Adaptive, layout, 0)));
      }
    }
  }
}

}  // namespace
}  // namespace velvane_test
