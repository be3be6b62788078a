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

#include "kernels/adaptive_evidence.h"
#include "tests/frame_rig.h"
#include "tests/guarded_planes.h"
#include "tests/reference.h"
#include "tests/reference_rules.h"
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
  EXPECT_GT(interlacedBlocks, 200) << progressiveBlocks;
  EXPECT_GT(progressiveBlocks, 200) << interlacedBlocks;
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

// Luma joins the decision only when it points to combing: luma combing tips
// chroma that alone would stay progressive, while a sharp horizontal luma
// edge, which fits its frame neighbours better than its field neighbours,
// does not outvote chroma combing.
TEST(AdaptiveMode, LumaOnlyAddsEvidenceOfCombing) {
  const int32_t w = 64, h = 16;
  struct Case {
    const char* name;
    int fieldStep;    // added to the bottom field's chroma lines
    bool lumaCombed;  // else a sharp horizontal edge at line 8
    bool expectInterlaced;
  };
  // Chroma curves (2k^2), so alone it fits its frame neighbours better than
  // its field neighbours unless the fields stand apart by much more.
  const Case cases[] = {
      {"weak chroma comb, combed luma", 3, true, true},
      {"weak chroma comb, luma edge", 3, false, false},
      {"strong chroma comb, luma edge", 40, false, true},
  };
  for (const Case& c : cases) {
    Frame420 frame(w, h);
    for (int32_t line = 0; line < h; ++line) {
      for (int32_t x = 0; x < w; ++x) {
        frame.Y(line, x) = static_cast<uint8_t>(c.lumaCombed ? (line % 2 ? 150 : 90)
                                                             : (line < 8 ? 60 : 200));
      }
    }
    for (int32_t k = 0; k < frame.chromaLines(); ++k) {
      for (int32_t x = 0; x < frame.chromaWidth(); ++x) {
        frame.U(k, x) = static_cast<uint8_t>(60 + 2 * k * k + (k % 2 ? c.fieldStep : 0));
        frame.V(k, x) = 128;
      }
    }
    // The middle pair, away from the edges of the picture.
    const std::vector<uint8_t> choices = ReferenceAdaptiveChoices(frame);
    EXPECT_EQ(choices[3 * Blocks(frame)] != 0, c.expectInterlaced) << c.name;
    FrameRig rig(w, h, kRigConfigs[3]);
    rig.LoadSource(frame);
    for (Layout layout : kAllLayouts) {
      SCOPED_TRACE(std::string(c.name) + ", " + LayoutName(layout));
      EXPECT_TRUE(FramesEqual(Reference(frame, Mode::Adaptive, layout, 0),
                              rig.Run(Mode::Adaptive, layout, 0)));
    }
  }
}

// Misfits that sit exactly on the decision's boundary with the floor F = 16,
// where both sides of the comparison are equal (progressive), and their
// neighbours one step inside. The two cases lean opposite ways: a floor of
// 15 tips the first to interlaced, a floor of 17 the second, so either move
// of the constant fails here.
TEST(AdaptiveDecision, FloorOf16SitsOnTheBoundary) {
  struct Case {
    uint32_t chromaFrame, chromaField, lumaFrame, lumaField;
    bool interlaced;
  };
  const Case cases[] = {
      // (48 + 16) (0 + 16) = (16 + 16) (16 + 16) = 1024
      {16, 48, 16, 0, false},
      {16, 47, 16, 0, true},
      {17, 48, 16, 0, true},
      // (1 + 16) (16 + 16) = (0 + 16) (18 + 16) = 544
      {0, 1, 18, 16, false},
      {0, 0, 18, 16, true},
      {0, 1, 19, 16, true},
      // Luma's field misfit counts only where it is the smaller one.
      {16, 48, 16, 40, false},
      // (16 + 16) (16 + 16) < (32 + 16) (16 + 16); with the larger field
      // misfit in place of the smaller, (16 + 16) (48 + 16) is not.
      {32, 16, 16, 48, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("chroma frame " + std::to_string(c.chromaFrame) + " field " +
                 std::to_string(c.chromaField) + ", luma frame " + std::to_string(c.lumaFrame) +
                 " field " + std::to_string(c.lumaField));
    velvane::Misfits chroma, luma;
    chroma.frame = c.chromaFrame;
    chroma.field = c.chromaField;
    luma.frame = c.lumaFrame;
    luma.field = c.lumaField;
    EXPECT_EQ(velvane::ChoosesInterlaced(chroma, luma), c.interlaced);
  }
}

// The same boundary on words, where the floor is F = 16 << (bits - 8): at
// 10, 12 and 16 bits, frames whose misfits for one pair sit on the boundary
// or one step inside it, through the scalar word routines and those of every
// vector word table that runs here. Each boundary case leans one way: a floor
// of F - 1 tips the first family to interlaced, one of F + 1 the second.
// Each case gives the misfit sums of chroma lines m - 1 .. m + 1 and of luma
// line 2m, for pair m = 3 of a 16 x 16 frame (one block), as a multiple of F
// and a step: {3, -1} is 3F - 1.
struct InF {
  double timesF;
  int64_t plus;
  int64_t At(int64_t F) const { return static_cast<int64_t>(timesF * F) + plus; }
};
struct WordFloorCase {
  const char* name;
  InF chromaFrame, chromaField, lumaFrame, lumaField;
  bool interlaced;
};
const WordFloorCase kWordFloorCases[] = {
    // (3F + F) (0 + F) = (F + F) (F + F); a floor of F - 1 tips it.
    {"first family on the boundary", {1, 0}, {3, 0}, {1, 0}, {0, 0}, false},
    {"first family, chroma field - 1", {1, 0}, {3, -1}, {1, 0}, {0, 0}, true},
    {"first family, chroma frame + 1", {1, 1}, {3, 0}, {1, 0}, {0, 0}, true},
    {"first family, luma frame + 1", {1, 0}, {3, 0}, {1, 1}, {0, 0}, true},
    // (3F + F) (2F + F) = (F + F) (5F + F); a floor of F + 1 tips it.
    {"second family on the boundary", {1, 0}, {3, 0}, {5, 0}, {2, 0}, false},
    {"second family, chroma field - 1", {1, 0}, {3, -1}, {5, 0}, {2, 0}, true},
    {"second family, luma frame + 1", {1, 0}, {3, 0}, {5, 1}, {2, 0}, true},
    // Luma's field misfit counts only where it is the smaller one: with the
    // larger field misfit in its place the first would be progressive.
    {"luma field above luma frame", {2, 0}, {1, 0}, {1, 0}, {3, 0}, true},
    {"luma field above luma frame, on the boundary", {1, 0}, {3, 0}, {1, 0}, {2.5, 0}, false},
};

constexpr int32_t kFloorPair = 3;

// A flat frame at mid-range with spikes, each in a column of its own, that
// give the pair's misfit sums. With every line of a column flat but one,
// raised by d (even): its own line misfits by d in both sums, the lines one
// away by d / 2 in the frame misfit and those two away by d / 2 in the field
// misfit. So, for chroma lines 2, 3, 4 (pair 3): a spike on line 3 adds
// (2d, d), one on line 5 (d / 2, d / 2), one on line 6 (0, d / 2); for luma
// line 6: a spike on line 6 adds (d, d), on line 5 (d / 2, 0), on line 4
// (0, d / 2).
WordFrame420 FloorFrame(const WordFloorCase& c, int bits) {
  const int64_t F = int64_t{16} << (bits - 8);
  const int64_t cf = c.chromaFrame.At(F), cd = c.chromaField.At(F);
  const int64_t lf = c.lumaFrame.At(F), ld = c.lumaField.At(F);
  WordFrame420 frame(16, 16);
  const auto mid = static_cast<uint16_t>(1 << (bits - 1));
  for (auto* plane : {&frame.y, &frame.u, &frame.v}) std::fill(plane->begin(), plane->end(), mid);
  auto spike = [&](std::vector<uint16_t>& plane, int32_t width, int32_t line, int32_t column,
                   int64_t d) {
    plane[line * width + column] = static_cast<uint16_t>(mid + d);
  };
  const int32_t cw = frame.chromaWidth();
  if (cf <= cd) {
    spike(frame.u, cw, 5, 0, 2 * cf);
    spike(frame.u, cw, 6, 1, 2 * (cd - cf));
  } else {  // cf <= 2 cd: (2d, d) from line 3 and the rest from line 5
    spike(frame.u, cw, 3, 0, cf - cd);
    spike(frame.u, cw, 5, 1, 2 * (2 * cd - cf));
  }
  const int64_t both = std::min(lf, ld);
  spike(frame.y, 16, 2 * kFloorPair, 0, both);
  if (lf > ld) spike(frame.y, 16, 2 * kFloorPair - 1, 1, 2 * (lf - both));
  if (ld > lf) spike(frame.y, 16, 2 * kFloorPair - 2, 1, 2 * (ld - both));
  return frame;
}

// Misfit sums of pair 3, by the reference's own rules.
struct PairMisfits {
  int64_t chromaFrame = 0, chromaField = 0, lumaFrame = 0, lumaField = 0;
};
PairMisfits FloorPairMisfits(const WordFrame420& f, int bits) {
  const int maximum = (1 << bits) - 1;
  const PlaneView<uint16_t> y{f.y, f.width, f.height, maximum};
  const PlaneView<uint16_t> u{f.u, f.chromaWidth(), f.chromaLines(), maximum};
  const PlaneView<uint16_t> v{f.v, f.chromaWidth(), f.chromaLines(), maximum};
  PairMisfits m;
  for (int32_t x = 0; x < f.chromaWidth(); ++x) {
    for (int32_t k = kFloorPair - 1; k <= kFloorPair + 1; ++k) {
      m.chromaFrame += u.Misfit(k, x, 1) + v.Misfit(k, x, 1);
      m.chromaField += u.Misfit(k, x, 2) + v.Misfit(k, x, 2);
    }
  }
  for (int32_t x = 0; x < f.width; ++x) {
    m.lumaFrame += y.Misfit(2 * kFloorPair, x, 1);
    m.lumaField += y.Misfit(2 * kFloorPair, x, 2);
  }
  return m;
}

TEST(AdaptiveDecision, WordFloorSitsOnTheBoundaryAtEveryDepth) {
  std::vector<std::pair<const char*, const velvane::WordRoutineTable*>> tables = {
      {"scalar", &velvane::ScalarWordRoutines()}};
  for (const WordTableInfo& t : RunnableWordTables()) tables.push_back({t.name, t.table});
  for (int bits : {10, 12, 16}) {
    const int64_t F = int64_t{16} << (bits - 8);
    for (const WordFloorCase& c : kWordFloorCases) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(bits) + " bits");
      const WordFrame420 frame = FloorFrame(c, bits);
      // The fixture: the sums the case names, and a choice that shows.
      const PairMisfits m = FloorPairMisfits(frame, bits);
      ASSERT_EQ(m.chromaFrame, c.chromaFrame.At(F));
      ASSERT_EQ(m.chromaField, c.chromaField.At(F));
      ASSERT_EQ(m.lumaFrame, c.lumaFrame.At(F));
      ASSERT_EQ(m.lumaField, c.lumaField.At(F));
      const WordPlanar422 progressive = WordReference(frame, Mode::Progressive, bits, 0);
      const WordPlanar422 interlaced = WordReference(frame, Mode::Interlaced, bits, 0);
      const size_t pairBegin = static_cast<size_t>(2 * kFloorPair * frame.chromaWidth());
      const size_t pairEnd = pairBegin + static_cast<size_t>(2 * frame.chromaWidth());
      ASSERT_FALSE(std::equal(progressive.u.begin() + pairBegin, progressive.u.begin() + pairEnd,
                              interlaced.u.begin() + pairBegin))
          << "the pair's lines do not show the choice";
      const WordPlanar422 adaptive = WordReference(frame, Mode::Adaptive, bits, 0);
      const WordPlanar422& chosen = c.interlaced ? interlaced : progressive;
      ASSERT_TRUE(std::equal(chosen.u.begin() + pairBegin, chosen.u.begin() + pairEnd,
                             adaptive.u.begin() + pairBegin))
          << "the reference chose " << (c.interlaced ? "progressive" : "interlaced");

      WordRig rig(frame.width, frame.height, kRigConfigs[bits % 6], static_cast<uint32_t>(bits));
      rig.LoadSource(frame);
      for (velvane::Filter filter :
           {velvane::Filter::Bilinear, velvane::Filter::Sharp}) {
        const bool sharp = filter == velvane::Filter::Sharp;
        const WordPlanar422 expected = WordReference(frame, Mode::Adaptive, bits, 0, sharp);
        for (WordShape shape : kAllWordShapes) {
          if (bits != 10 && shape != WordShape::Planar16) continue;
          for (const auto& table : tables) {
            const velvane::WordRoutineEntry& entry =
                table.second->At(filter, velvane::Mode::Adaptive,
                                 velvane::WordLayoutAt(static_cast<int>(shape)));
            if (!entry.present()) continue;
            SCOPED_TRACE(std::string(table.first) + " " + entry.name);
            EXPECT_TRUE(WordImagesEqual(WordImageOf(expected, shape, bits),
                                        rig.Run(entry, shape, bits, 0, entry.name)));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace velvane_test
