// SPDX-License-Identifier: MIT
// Known answers for each mode, and the comb detector at its boundaries.
//
// Every frame goes through ConvertFrame on guarded planes in all rig
// configurations, and through the reference, so the known answers pin both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernels/scalar_routines.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"

namespace velvane_test {
namespace {

using Column = std::vector<int>;

// A frame whose chroma columns are given line by line (one Column per chroma
// column); luma row d is 10 + d, 20 + d, 30 + d, ... so every luma byte is
// traceable.
Frame420 ColumnFrame(int32_t width, int32_t height, const std::vector<Column>& u,
                     const std::vector<Column>& v) {
  Frame420 frame(width, height);
  for (int32_t line = 0; line < height; ++line) {
    for (int32_t x = 0; x < width; ++x) {
      // The largest frames built here are 4 wide and 16 high, so luma peaks at 40 + 15 = 55 and
      // the cast to a byte loses nothing.
      frame.Y(line, x) = static_cast<uint8_t>(10 * (x + 1) + line);
    }
  }
  for (int32_t x = 0; x < frame.chromaWidth(); ++x) {
    for (int32_t k = 0; k < frame.chromaLines(); ++k) {
      // `u` and `v` need one Column per chroma column and one value per chroma line, half the luma
      // height. The checked `at` throws on a short list instead of reading past it, while surplus
      // values would go unnoticed.
      frame.U(k, x) = static_cast<uint8_t>(u.at(x).at(k));
      frame.V(k, x) = static_cast<uint8_t>(v.at(x).at(k));
    }
  }
  return frame;
}

// Kept as int, not bytes, so that -1 can stand for "no sample" and failure messages print numbers
// instead of characters.
struct Chroma {
  int u, v;
};

// Hides the layout from the tests, so one expected column serves all three. Packed rows hold two
// luma samples and one U and V pair in four bytes: chroma column 1 of a YUY2 row is at bytes 5 and
// 7, and at bytes 4 and 6 in UYVY. In Planar, U and V come from planes 1 and 2.
Chroma ChromaAt(const Frame422& frame, int32_t line, int32_t x) {
  switch (frame.layout) {
    case Layout::YUY2: return {frame.row(0, line)[4 * x + 1], frame.row(0, line)[4 * x + 3]};
    case Layout::UYVY: return {frame.row(0, line)[4 * x], frame.row(0, line)[4 * x + 2]};
    case Layout::Planar: return {frame.row(1, line)[x], frame.row(2, line)[x]};
  }
  // Reached only with a layout outside the three cases. No byte equals -1, so a comparison with a
  // real sample fails.
  return {-1, -1};
}

// Output chroma of column x, line by line.
void ExpectColumn(const Frame422& frame, int32_t x, const Column& u, const Column& v) {
  // The frame's height sets the number of lines compared, so `u` and `v` must each hold at least
  // one value per output line, not per chroma line.
  for (int32_t line = 0; line < frame.height; ++line) {
    const Chroma c = ChromaAt(frame, line, x);
    EXPECT_EQ(c.u, u.at(line)) << "U, line " << line << ", column " << x;
    EXPECT_EQ(c.v, v.at(line)) << "V, line " << line << ", column " << x;
  }
}

// Runs one mode in every layout and rig configuration, checks the converter
// against the reference, and hands each output to `check`.
template <typename Check>
void RunEverywhere(const Frame420& source, Mode mode, uint8_t threshold, Check check) {
  // The source is loaded once per rig and shared by the three layouts, so each conversion after
  // the first also relies on the earlier ones having left it alone.
  for (const RigConfig& config : kRigConfigs) {
    FrameRig rig(source.width, source.height, config);
    rig.LoadSource(source);
    for (Layout layout : kAllLayouts) {
      SCOPED_TRACE(std::string(ModeName(mode)) + ", " + LayoutName(layout) + ", " +
                   Describe(config));
      const Frame422 out = rig.Run(mode, layout, threshold);
      EXPECT_TRUE(FramesEqual(Reference(source, mode, layout, threshold), out))
          << "converter against the reference";
      check(out);
      // The same known answers are applied to the reference's own frame. Without this second call,
      // an error shared by converter and reference would be told apart from a wrong expectation
      // only by hand.
      check(Reference(source, mode, layout, threshold));
    }
    // Checked after all layouts have run, so a failure here names the rig's whole series of
    // conversions, not one layout.
    EXPECT_TRUE(rig.SourceIntact());
  }
}

TEST(ProgressiveMode, WorkedExampleHeight8) {
  const Frame420 source = ColumnFrame(4, 8, {{20, 61, 99, 140}, {99, 99, 99, 99}},
                                      {{235, 194, 156, 115}, {0, 0, 0, 0}});
  RunEverywhere(source, Mode::Progressive, 4, [](const Frame422& out) {
    ExpectColumn(out, 0, {20, 30, 51, 71, 90, 109, 130, 140},
                 {235, 225, 204, 185, 166, 146, 125, 115});
    ExpectColumn(out, 1, Column(8, 99), Column(8, 0));
  });
}

TEST(ProgressiveMode, Height10EndsWithABlendAndACopy) {
  // Line 8 is Mix31(c4, c3) = (600 + 140 + 2) >> 2, line 9 a copy of c4.
  const Frame420 source = ColumnFrame(4, 10, {{20, 61, 99, 140, 200}, {0, 255, 0, 255, 0}},
                                      {{255, 255, 255, 255, 255}, {1, 2, 3, 4, 5}});
  RunEverywhere(source, Mode::Progressive, 4, [](const Frame422& out) {
    ExpectColumn(out, 0, {20, 30, 51, 71, 90, 109, 130, 155, 185, 200}, Column(10, 255));
    ExpectColumn(out, 1, {0, 64, 191, 191, 64, 64, 191, 191, 64, 0},
                 {1, 1, 2, 2, 3, 3, 4, 4, 5, 5});
  });
}

TEST(InterlacedMode, WorkedExampleHeight8) {
  const Frame420 source = ColumnFrame(4, 8, {{20, 61, 99, 140}, {7, 7, 7, 7}},
                                      {{140, 99, 61, 20}, {255, 255, 255, 255}});
  RunEverywhere(source, Mode::Interlaced, 4, [](const Frame422& out) {
    ExpectColumn(out, 0, {20, 61, 50, 71, 89, 110, 99, 140},
                 // Mix35(61, 140), Mix71(99, 20), Mix71(61, 140), Mix35(99, 20)
                 {140, 99, 110, 89, 71, 50, 61, 20});
    ExpectColumn(out, 1, Column(8, 7), Column(8, 255));
  });
}

TEST(InterlacedMode, Height12MiddleGroup) {
  // Lines 4 to 7: Mix71(c2, c0), Mix35(c1, c3), Mix35(c4, c2), Mix71(c3, c5).
  const Frame420 source = ColumnFrame(4, 12, {{20, 61, 99, 140, 180, 230}, Column(6, 0)},
                                      {Column(6, 128), Column(6, 255)});
  RunEverywhere(source, Mode::Interlaced, 4, [](const Frame422& out) {
    ExpectColumn(out, 0, {20, 61, 50, 71, 89, 110, 129, 151, 170, 196, 180, 230},
                 Column(12, 128));
    ExpectColumn(out, 1, Column(12, 0), Column(12, 255));
  });
}

TEST(InterlacedMode, FieldsNeverMix) {
  // Even chroma lines (top field) 255, odd ones (bottom field) 0.
  Column alternating;
  // With the fields at opposite ends of the range, even one eighth of the wrong field would move a
  // sample off 0 or 255. Blending within a field leaves it exact, as (3 * 255 + 5 * 255 + 4) >> 3
  // is 255.
  for (int k = 0; k < 8; ++k) alternating.push_back(k % 2 ? 0 : 255);
  Column expected;
  for (int line = 0; line < 16; ++line) expected.push_back(line % 2 ? 0 : 255);
  const Frame420 source =
      ColumnFrame(4, 16, {alternating, alternating}, {alternating, alternating});
  RunEverywhere(source, Mode::Interlaced, 4, [&](const Frame422& out) {
    ExpectColumn(out, 0, expected, expected);
    ExpectColumn(out, 1, expected, expected);
  });
}

TEST(AllModes, ConstantChromaStaysConstant) {
  // The ends of the range expose rounding that overflows or drifts: (3 * 255 + 255 + 2) >> 2 must
  // come back as 255, not wrap or lose one.
  for (int value : {0, 1, 128, 254, 255}) {
    for (Mode mode : kAllModes) {
      SCOPED_TRACE("chroma " + std::to_string(value));
      const Frame420 source = ColumnFrame(4, 16, {Column(8, value), Column(8, value)},
                                          {Column(8, 255 - value), Column(8, value)});
      // Threshold 0 is the most sensitive setting, yet flat chroma has no strict extremum, so comb
      // detection must flag nothing and no marker may appear in the output.
      RunEverywhere(source, mode, 0, [&](const Frame422& out) {
        ExpectColumn(out, 0, Column(16, value), Column(16, 255 - value));
        ExpectColumn(out, 1, Column(16, value), Column(16, value));
      });
    }
  }
}

// The two-column frame of height 12: column 0 fires at chroma line 1 in U
// only; column 1 fires at lines 1 to 4 in V only (differences of exactly 4).
Frame420 AutomaticExampleFrame() {
  return ColumnFrame(4, 12, {{100, 60, 102, 104, 106, 108}, {80, 83, 80, 83, 80, 83}},
                     {Column(6, 128), {120, 124, 120, 124, 120, 124}});
}

const Column kExampleColumn0U = {100, 60, 101, 66, 102, 103, 104, 105, 106, 107, 106, 108};
// U differs by just 3 from line to line and would not fire at threshold 4. The flag raised by V
// covers both components, so U keeps its alternating fields too instead of being blended.
const Column kExampleColumn1U = {80, 83, 80, 83, 80, 83, 80, 83, 80, 83, 80, 83};
const Column kExampleColumn1V = {120, 124, 120, 124, 120, 124, 120, 124, 120, 124, 120, 124};

TEST(AutomaticMode, WorkedExampleHeight12) {
  RunEverywhere(AutomaticExampleFrame(), Mode::Automatic, 4, [](const Frame422& out) {
    ExpectColumn(out, 0, kExampleColumn0U, Column(12, 128));
    ExpectColumn(out, 1, kExampleColumn1U, kExampleColumn1V);
    // The column checks look at chroma alone. Comparing one whole row also pins the luma bytes and
    // the byte order of each packed layout.
    const std::vector<uint8_t> line4(out.row(0, 4), out.row(0, 4) + out.bytesPerRow(0));
    switch (out.layout) {
      case Layout::YUY2:
        EXPECT_EQ(line4, (std::vector<uint8_t>{14, 102, 24, 128, 34, 80, 44, 120}));
        break;
      case Layout::UYVY:
        EXPECT_EQ(line4, (std::vector<uint8_t>{102, 14, 128, 24, 80, 34, 120, 44}));
        break;
      case Layout::Planar:
        EXPECT_EQ(line4, (std::vector<uint8_t>{14, 24, 34, 44}));
        break;
    }
  });
  // The list holds two entries per chroma line, so f(k, x) is at 2 * k + x. The first and last
  // chroma lines stay 0, having no neighbour on one side.
  const std::vector<uint8_t> flags = ReferenceCombFlags(AutomaticExampleFrame(), 4);
  // f(k, x) for k = 0 .. 5, columns 0 and 1.
  EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0}));
}

TEST(TestMode, WorkedExampleHeight12) {
  const Frame420 source = AutomaticExampleFrame();
  struct MiddleLine {
    std::vector<uint8_t> yuy2, uyvy, planarY, planarU, planarV;
  };
  const MiddleLine lines[4] = {
      {{180, 128, 180, 128, 180, 128, 180, 128}, {128, 180, 128, 180, 128, 180, 128, 180},
       {14, 24, 34, 44}, {239, 239}, {239, 239}},
      {{15, 103, 25, 128, 180, 128, 180, 128}, {103, 15, 128, 25, 128, 180, 128, 180},
       {15, 25, 35, 45}, {103, 239}, {128, 239}},
      {{16, 104, 26, 128, 180, 128, 180, 128}, {104, 16, 128, 26, 128, 180, 128, 180},
       {16, 26, 36, 46}, {104, 239}, {128, 239}},
      {{17, 105, 27, 128, 180, 128, 180, 128}, {105, 17, 128, 27, 128, 180, 128, 180},
       {17, 27, 37, 47}, {105, 239}, {128, 239}},
  };
  for (const RigConfig& config : kRigConfigs) {
    FrameRig rig(4, 12, config);
    rig.LoadSource(source);
    for (Layout layout : kAllLayouts) {
      SCOPED_TRACE(std::string(LayoutName(layout)) + ", " + Describe(config));
      const Frame422 test = rig.Run(Mode::Test, layout, 4);
      // Same rig, source and threshold as the Test run, so outside the middle lines the two
      // outputs must agree byte for byte.
      const Frame422 automatic = rig.Run(Mode::Automatic, layout, 4);
      EXPECT_TRUE(FramesEqual(Reference(source, Mode::Test, layout, 4), test));
      for (int32_t line = 0; line < 12; ++line) {
        for (int32_t p = 0; p < test.planeCount(); ++p) {
          const std::vector<uint8_t> row(test.row(p, line),
                                         test.row(p, line) + test.bytesPerRow(p));
          if (line < 4 || line >= 8) {
            const std::vector<uint8_t> same(automatic.row(p, line),
                                            automatic.row(p, line) + automatic.bytesPerRow(p));
            EXPECT_EQ(row, same) << "line " << line << " plane " << p << " as in Automatic";
            continue;
          }
          const MiddleLine& m = lines[line - 4];
          // Packed frames have a single plane, so the U and V entries are consulted for Planar
          // only.
          const std::vector<uint8_t>* expected[3] = {
              layout == Layout::YUY2 ? &m.yuy2 : layout == Layout::UYVY ? &m.uyvy : &m.planarY,
              &m.planarU, &m.planarV};
          EXPECT_EQ(row, *expected[p]) << "line " << line << " plane " << p;
        }
      }
    }
  }
}

TEST(CombTest, Boundaries) {
  struct Case {
    uint8_t p, m, n, t;
    bool fires;
  };
  // The middle sample must lie strictly above or strictly below both neighbours, and each
  // difference must reach the threshold. So {80, 84, 81, 4} fails because 84 - 81 is 3, and {80,
  // 84, 88, 4} fails because 84 lies between its neighbours.
  const Case cases[] = {
      {80, 84, 80, 4, true},    // differences equal to the threshold count
      {80, 83, 80, 4, false},   // one below
      {84, 80, 84, 4, true},    // a minimum as well as a maximum
      {80, 84, 81, 4, false},   // only one side far enough
      {81, 84, 80, 4, false},
      {80, 84, 88, 4, false},   // far on both sides but no extremum
      {88, 84, 80, 4, false},
      {100, 60, 102, 4, true},
      {60, 102, 104, 4, false},
      {80, 81, 80, 0, true},    // threshold 0: every strict extremum
      {81, 80, 81, 0, true},
      {80, 81, 81, 0, false},   // 81 beside 81 is no strict extremum
      {81, 81, 80, 0, false},
      {80, 80, 80, 0, false},
      {10, 20, 30, 0, false},
      {0, 255, 0, 255, true},   // threshold 255: only the two full swings
      {255, 0, 255, 255, true},
      {1, 255, 0, 255, false},
      {0, 255, 1, 255, false},
      {0, 254, 0, 255, false},
      {255, 1, 255, 255, false},
      {255, 255, 255, 255, false},
      {0, 0, 0, 255, false},
      {0, 128, 0, 128, true},
      {0, 127, 0, 128, false},
      {255, 127, 255, 128, true},
      {255, 128, 255, 128, false},
      {0, 1, 0, 1, true},
      {5, 5, 5, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("CombTest(" + std::to_string(c.p) + ", " + std::to_string(c.m) + ", " +
                 std::to_string(c.n) + ", " + std::to_string(c.t) + ")");
    EXPECT_EQ(velvane::CombTest(c.p, c.m, c.n, c.t), c.fires);
    EXPECT_EQ(ReferenceCombTest(c.p, c.m, c.n, c.t), c.fires);
  }
}

TEST(CombTest, EqualsTheThreeConditionsForEveryTriple) {
  // Every (p, m, n) at the edge thresholds; the others on a lattice.
  int mismatches = 0;
  for (int t : {0, 1, 2, 4, 17, 128, 254, 255}) {
    // Only m is thinned; p and n still take every value. A step of 3 starts at 0 and lands on 255,
    // so both extremes of m are covered at every threshold.
    const int step = (t == 0 || t == 255 || t == 4) ? 1 : 3;
    // The count carries over from one threshold to the next. Once five mismatches are found, no
    // further p is tried, so a broken kernel does not flood the log with millions of failures.
    for (int p = 0; p < 256 && mismatches < 5; ++p) {
      for (int m = 0; m < 256; m += step) {
        for (int n = 0; n < 256; ++n) {
          const bool expected = ReferenceCombTest(p, m, n, t);
          // The arguments are ints here because a uint8_t loop counter would wrap before reaching
          // 256. Each value fits a byte, so the casts change nothing.
          if (velvane::CombTest(static_cast<uint8_t>(p), static_cast<uint8_t>(m),
                                static_cast<uint8_t>(n), static_cast<uint8_t>(t)) == expected)
            continue;
          if (++mismatches <= 5) {
            ADD_FAILURE() << "CombTest(" << p << ", " << m << ", " << n << ", " << t
                          << ") should be " << expected;
          }
        }
      }
    }
  }
}

// Single columns through whole frames of height 16 (chroma lines 0 to 7,
// comb flags f(1) to f(6), middle lines 4 to 11). Column 0 carries the case;
// column 1 is flat and must never be flagged.
TEST(CombDetection, WhichChromaLinesFire) {
  struct Case {
    const char* name;
    Column u, v;
    uint8_t threshold;
    std::vector<uint8_t> flags;  // f(1) .. f(6) of column 0
  };
  const Case cases[] = {
      {"threshold 0, alternating by 1", {80, 81, 80, 81, 80, 81, 80, 81}, Column(8, 128), 0,
       {1, 1, 1, 1, 1, 1}},
      {"threshold 0, 81 beside 81", {80, 81, 81, 80, 80, 81, 81, 80}, Column(8, 128), 0,
       {0, 0, 0, 0, 0, 0}},
      {"threshold 4, differences of 4 then 3", {80, 84, 80, 84, 80, 83, 80, 83}, Column(8, 128),
       4, {1, 1, 1, 0, 0, 0}},
      {"threshold 255, full swings only", {0, 255, 0, 255, 0, 254, 0, 128}, Column(8, 128), 255,
       {1, 1, 1, 0, 0, 0}},
      {"U flat, V alternating by the threshold", Column(8, 90),
       {120, 124, 120, 124, 120, 124, 120, 124}, 4, {1, 1, 1, 1, 1, 1}},
      {"U rising, V alternating", {10, 40, 70, 100, 130, 160, 190, 220},
       {200, 100, 200, 100, 200, 100, 200, 100}, 50, {1, 1, 1, 1, 1, 1}},
      {"one V peak", {10, 20, 30, 40, 50, 60, 70, 80}, {50, 50, 50, 90, 50, 50, 50, 50}, 40,
       {0, 0, 1, 0, 0, 0}},
      {"U and V peaks at different lines", {50, 90, 50, 50, 50, 50, 50, 50},
       {50, 50, 50, 50, 50, 10, 50, 50}, 40, {1, 0, 0, 0, 1, 0}},
      {"steady fall", {220, 190, 160, 130, 100, 70, 40, 10}, {9, 8, 7, 6, 5, 4, 3, 2}, 0,
       {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Frame420 source = ColumnFrame(4, 16, {c.u, Column(8, 77)}, {c.v, Column(8, 177)});
    std::vector<uint8_t> expectedFlags(16, 0);
    for (int k = 1; k <= 6; ++k) expectedFlags[2 * k] = c.flags[k - 1];
    // Fatal, because the markings below are derived from these flags: if they are wrong, the later
    // comparisons would mean nothing.
    ASSERT_EQ(ReferenceCombFlags(source, c.threshold), expectedFlags) << "reference flags";

    // Middle line d reads f(k) and f(k + 1), k = (d - 1) / 2; the flagged
    // samples take the interlaced value in Automatic mode and a marker in
    // Test mode, both in U and in V.
    std::vector<bool> marked(16, false);
    for (int d = 4; d < 12; ++d) {
      const int k = (d - 1) / 2;
      marked[d] = expectedFlags[2 * k] || expectedFlags[2 * (k + 1)];
    }
    FrameRig rig(4, 16, kRigConfigs[1]);
    rig.LoadSource(source);
    // The two plain modes supply the only values Automatic may choose between, so the choice is
    // tested apart from the blend arithmetic, which has its own tests above.
    const Frame422 interlaced = rig.Run(Mode::Interlaced, Layout::Planar, c.threshold);
    const Frame422 progressive = rig.Run(Mode::Progressive, Layout::Planar, c.threshold);
    const Frame422 automatic = rig.Run(Mode::Automatic, Layout::Planar, c.threshold);
    const Frame422 test = rig.Run(Mode::Test, Layout::Planar, c.threshold);
    for (int32_t line = 0; line < 16; ++line) {
      SCOPED_TRACE("line " + std::to_string(line));
      const bool middle = line >= 4 && line < 12;
      const Chroma a = ChromaAt(automatic, line, 0);
      const Chroma t = ChromaAt(test, line, 0);
      const Chroma i = ChromaAt(interlaced, line, 0);
      const Chroma p = ChromaAt(progressive, line, 0);
      // The progressive value is right only on an unmarked middle line; the top and bottom four
      // lines are interlaced even when nothing fires.
      const Chroma& expected = (middle && !marked[line]) ? p : i;
      EXPECT_EQ(a.u, expected.u) << "Automatic U";
      EXPECT_EQ(a.v, expected.v) << "Automatic V";
      if (middle && marked[line]) {
        EXPECT_EQ(t.u, 239) << "Test U";
        EXPECT_EQ(t.v, 239) << "Test V";
      } else {
        EXPECT_EQ(t.u, a.u) << "Test U";
        EXPECT_EQ(t.v, a.v) << "Test V";
      }
      // Column 1 shares every row with the combed column, so a flag or marker that spilled
      // sideways would change its 77 or 177.
      const Chroma flat = ChromaAt(test, line, 1);
      EXPECT_EQ(flat.u, 77) << "column 1";
      EXPECT_EQ(flat.v, 177) << "column 1";
    }
  }
}

}  // namespace
}  // namespace velvane_test
