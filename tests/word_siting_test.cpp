// SPDX-License-Identifier: MIT
// The word routines at the top siting (chroma line k on picture line 2k; per
// field, a field's chroma line j on the field's own line 2j): a plain
// reference of the rules, pinned by known answers; every scalar top cell
// against it over whole frames at 10, 12 and 16 bits; and every vector top
// cell against its scalar twin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/word_converter.h"
#include "kernels/routine_table.h"
#include "kernels/words/word_table.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/reference_rules.h"
#include "tests/word_reference.h"
#include "tests/word_rig.h"

namespace velvane_test {
namespace {

using velvane::Filter;
using velvane::Siting;
using Column = ChromaColumn<uint16_t>;

constexpr Filter kFilters[] = {Filter::Bilinear, Filter::Sharp};

// ---- The reference -------------------------------------------------------
//
//   frame                       each field (top: c(2j), bottom: c(2j + 1))
//   line 2k     Y  c(k)         field line 2j     Y  F(j)
//   line 2k + 1 Y               field line 2j + 1 Y
//   line 2k + 2 Y  c(k + 1)     field line 2j + 2 Y  F(j + 1)
//
// Bilinear: a line on a chroma line copies it, a line half-way between two
// takes (a + b + 1) >> 1, and where the lower one is missing (and on a
// field's lines below its last chroma line) the last one is copied. Sharp:
// six taps in 64ths on chroma lines k - 2 .. k + 3 of the frame or field,
// lines past an edge taken as the edge, clamped to the depth's range.

// Sharp weights of the frame's lines and the fields' lines: on a chroma
// line, half-way.
constexpr int kFrameCosited[6] = {2, -6, 72, -7, 4, -1};
constexpr int kFrameHalfway[6] = {3, -11, 39, 41, -11, 3};
constexpr int kFieldCosited[6] = {2, -6, 73, -8, 4, -1};
constexpr int kFieldHalfway[6] = {4, -13, 42, 39, -11, 3};

// The value of a line `place` half-lines below chroma line 0 of `lines`
// chroma lines F(0) .. F(lines - 1) of a frame, or of a field (`ofField`).
template <class F>
int TopValue(F field, int32_t lines, int32_t place, bool sharp, int maximum, bool ofField) {
  const int32_t k = place / 2;
  const bool halfway = place % 2 == 1;
  if (sharp) {
    int sum = 32;
    for (int i = 0; i < 6; ++i) {
      int32_t j = k - 2 + i;
      j = j < 0 ? 0 : j >= lines ? lines - 1 : j;
      const int* weights = ofField ? (halfway ? kFieldHalfway : kFieldCosited)
                                   : (halfway ? kFrameHalfway : kFrameCosited);
      sum += weights[i] * field(j);
    }
    const int value = sum < 0 ? 0 : sum >> 6;
    return value > maximum ? maximum : value;
  }
  if (k >= lines) return field(lines - 1);
  if (!halfway || k + 1 >= lines) return field(k);
  return (field(k) + field(k + 1) + 1) >> 1;
}

int FrameValue(const Column& c, int32_t line, bool sharp) {
  return TopValue([&](int32_t k) { return c(k); }, c.lines, line, sharp, c.maximum, false);
}

int FieldValue(const Column& c, int32_t line, bool sharp) {
  const int32_t first = line % 2;
  const int32_t lines = (c.lines - first + 1) / 2;
  return TopValue([&](int32_t j) { return c(first + 2 * j); }, lines, line / 2, sharp,
                  c.maximum, true);
}

// The whole planar destination at the top siting. Automatic and Test decide
// by the comb flags of the chroma lines that the bilinear frame value
// weighs: c(k) alone on line 2k, c(k) and c(k + 1) on line 2k + 1; Adaptive
// by its block choices; Test is the bilinear Test frame with either filter.
WordPlanar422 TopReference(const WordFrame420& source, Mode mode, int bits, uint8_t threshold,
                           bool sharp) {
  if (mode == Mode::Test) sharp = false;
  const int32_t w = source.width, h = source.height;
  const int32_t cw = source.chromaWidth(), ch = source.chromaLines();
  const int maximum = (1 << bits) - 1;
  const int t = threshold << (bits - 8);
  const int marker = 239 << (bits - 8);
  WordPlanar422 out;
  out.width = w;
  out.height = h;
  out.y.resize(source.y.size());
  out.u.resize(static_cast<size_t>(cw * h));
  out.v.resize(static_cast<size_t>(cw * h));
  for (size_t i = 0; i < out.y.size(); ++i)
    out.y[i] = static_cast<uint16_t>(source.y[i] < maximum ? source.y[i] : maximum);

  auto flagged = [&](int32_t k, int32_t x) {
    if (k < 1 || k + 1 >= ch) return false;
    const Column u{source.u, cw, ch, x, maximum}, v{source.v, cw, ch, x, maximum};
    return ReferenceCombTest(u(k - 1), u(k), u(k + 1), t) ||
           ReferenceCombTest(v(k - 1), v(k), v(k + 1), t);
  };
  const int32_t blocks = (cw + 47) / 48;
  const std::vector<uint8_t> choices =
      mode == Mode::Adaptive
          ? AdaptiveChoices(PlaneView<uint16_t>{source.y, w, h, maximum}, sharp)
          : std::vector<uint8_t>();

  for (int32_t line = 0; line < h; ++line) {
    for (int32_t x = 0; x < cw; ++x) {
      const Column u{source.u, cw, ch, x, maximum}, v{source.v, cw, ch, x, maximum};
      bool field = mode == Mode::Interlaced;
      bool marked = false;
      if (mode == Mode::Adaptive) field = choices[(line / 2) * blocks + x / 48] != 0;
      if (mode == Mode::Automatic || mode == Mode::Test) {
        const int32_t k = line / 2;
        marked = IsMiddleLine(h, line) && (flagged(k, x) || (line % 2 == 1 && flagged(k + 1, x)));
        field = marked || !IsMiddleLine(h, line);
      }
      int uValue = field ? FieldValue(u, line, sharp) : FrameValue(u, line, sharp);
      int vValue = field ? FieldValue(v, line, sharp) : FrameValue(v, line, sharp);
      if (mode == Mode::Test && marked) uValue = vValue = marker;
      out.u[line * cw + x] = static_cast<uint16_t>(uValue);
      out.v[line * cw + x] = static_cast<uint16_t>(vValue);
    }
  }
  return out;
}

// ---- Helpers -------------------------------------------------------------

const velvane::WordRoutineEntry& TopCell(const velvane::WordRoutineTable& t, Filter filter,
                                         Mode mode, WordShape shape) {
  return t.At(filter, static_cast<velvane::Mode>(mode),
              velvane::WordLayoutAt(static_cast<int>(shape)), Siting::Top);
}

// "ConvertSharpTopProgressiveV210" and the like; Test is the bilinear
// routine with either filter.
std::string TopCellName(Filter filter, Mode mode, WordShape shape) {
  const bool sharp = filter == Filter::Sharp && mode != Mode::Test;
  return std::string("Convert") + (sharp ? "Sharp" : "") + "Top" + ModeName(mode) +
         WordShapeName(shape);
}

// P210 and V210 hold 10 bits.
std::vector<WordShape> ShapesAt(int bits) {
  if (bits == 10) return {WordShape::Planar16, WordShape::P210, WordShape::V210};
  return {WordShape::Planar16};
}

// One column of a 10-bit frame of `lines` chroma lines (the other column
// and luma are 0).
WordFrame420 ColumnFrame(int32_t height, const std::vector<uint16_t>& column) {
  WordFrame420 f(4, height);
  for (size_t k = 0; k < column.size(); ++k) {
    f.u[2 * k] = column[k];
    f.v[2 * k] = column[k];
  }
  return f;
}

// ---- Tests ---------------------------------------------------------------

// Known answers at 10 bits pin the reference, on the column 1000, 0, 500,
// 2000 (taken as 1023) of a 4 x 8 frame.
TEST(WordTopReference, KnownAnswersAtTenBits) {
  const WordFrame420 f = ColumnFrame(8, {1000, 0, 500, 2000});
  struct Case {
    Mode mode;
    bool sharp;
    int32_t line;
    int value;
  };
  const Case cases[] = {
      // Progressive: copies on even lines, halves on odd, the last repeats.
      {Mode::Progressive, false, 0, 1000},
      {Mode::Progressive, false, 1, 500},
      {Mode::Progressive, false, 3, 250},
      {Mode::Progressive, false, 5, 762},
      {Mode::Progressive, false, 6, 1023},
      {Mode::Progressive, false, 7, 1023},
      // Interlaced: top field 1000, 500; bottom field 0, 1023.
      {Mode::Interlaced, false, 0, 1000},
      {Mode::Interlaced, false, 2, 750},
      {Mode::Interlaced, false, 4, 500},
      {Mode::Interlaced, false, 6, 500},
      {Mode::Interlaced, false, 1, 0},
      {Mode::Interlaced, false, 3, 512},
      {Mode::Interlaced, false, 5, 1023},
      {Mode::Interlaced, false, 7, 1023},
      // Sharp: (2 1000 - 6 0 + 72 500 - 7 1023 + 4 1023 - 1023 + 32) >> 6
      // on line 4; (3 1000 - 11 0 + 39 500 + 41 1023 - 11 1023 + 3 1023 +
      // 32) >> 6 on line 5; a negative sum is 0 (line 2). Per field, line 2
      // lies half-way between 1000 and 500: (4 1000 - 13 1000 + 42 1000 +
      // 39 500 - 11 500 + 3 500 + 32) >> 6 (the frame's weights give 742).
      {Mode::Progressive, true, 4, 530},
      {Mode::Progressive, true, 5, 879},
      {Mode::Progressive, true, 2, 0},
      {Mode::Interlaced, true, 2, 758},
  };
  for (const Case& c : cases) {
    const WordPlanar422 p = TopReference(f, c.mode, 10, 4, c.sharp);
    EXPECT_EQ(p.u[c.line * 2], c.value)
        << ModeName(c.mode) << (c.sharp ? " sharp" : "") << " line " << c.line;
  }
}

// Automatic and Test at the top siting: a line on chroma line k reads the
// flag of c(k) alone. One flagged chroma line, c(3) of a 16-line frame,
// marks lines 5, 6 and 7 (line 6 sits on it, 5 and 7 weigh it), and not
// lines 4 and 8, which the centre siting would mark; every scalar Test
// cell shows it.
TEST(WordTopRoutines, TestMarksTheLinesThatWeighAFlaggedChromaLine) {
  const WordFrame420 f = ColumnFrame(16, {100, 100, 100, 900, 100, 100, 100, 100});
  const int marker = 239 << 2;
  const std::vector<int32_t> marked = {5, 6, 7};
  const WordPlanar422 reference = TopReference(f, Mode::Test, 10, 4, false);
  for (int32_t line = 0; line < 16; ++line) {
    const bool expected = std::find(marked.begin(), marked.end(), line) != marked.end();
    EXPECT_EQ(reference.u[line * 2] == marker, expected) << "line " << line;
  }
  WordRig rig(4, 16, kRigConfigs[0], 29);
  rig.LoadSource(f);
  const velvane::WordRoutineTable& scalar = velvane::ScalarWordRoutines();
  for (Filter filter : kFilters) {
    for (WordShape shape : kAllWordShapes) {
      const velvane::WordRoutineEntry& e = TopCell(scalar, filter, Mode::Test, shape);
      ASSERT_TRUE(e.present());
      EXPECT_TRUE(WordImagesEqual(WordImageOf(reference, shape, 10),
                                  rig.Run(e, shape, 10, 4, e.name)))
          << e.name;
    }
  }
}

// Every scalar top cell against the reference: depths 10, 12 and 16 in
// turn (and 9 and 14), every height from 8 to 24 and widths from 4 to 40
// and past Adaptive's blocks, thresholds and content that combs or not, with
// and without samples above the maximum, guards and pitch signs in turn.
TEST(WordTopRoutines, ScalarEqualsTheReference) {
  const int depths[] = {10, 12, 16, 10, 9, 14};
  const uint32_t thresholds[] = {4, 0, 9, 255, 1};
  std::vector<int32_t> widths;
  for (int32_t w = 4; w <= 40; ++w) widths.push_back(w);
  for (int32_t w : {63, 97, 100, 130, 202}) widths.push_back(w);
  const velvane::WordRoutineTable& scalar = velvane::ScalarWordRoutines();
  std::mt19937 rng(20270103);
  int failures = 0, runs = 0, index = 0;
  for (int32_t h = 8; h <= 24; ++h) {
    for (int32_t w : widths) {
      if (w > 40 && h % 4 != 0) continue;
      ++index;
      const int bits = depths[index % 6];
      const uint32_t threshold = thresholds[index % 5];
      const RigConfig& config = kRigConfigs[index % 6];
      WordRig rig(w, h, config, static_cast<uint32_t>(rng()));
      const Frame420 bytes = index % 2 == 0 ? CombedFrame(w, h, rng) : RandomFrame(w, h, rng);
      const WordFrame420 source = WordFrameFrom(bytes, bits, index % 4 < 2, rng);
      rig.LoadSource(source);
      for (Filter filter : kFilters) {
        for (Mode mode : kAllModes) {
          const WordPlanar422 reference = TopReference(
              source, mode, bits, static_cast<uint8_t>(threshold), filter == Filter::Sharp);
          for (WordShape shape : ShapesAt(bits)) {
            const velvane::WordRoutineEntry& e = TopCell(scalar, filter, mode, shape);
            ASSERT_TRUE(e.present());
            SCOPED_TRACE(std::string(e.name) + ", " + SizeName(w, h) + ", " + std::to_string(bits) +
                         " bits, threshold " + std::to_string(threshold) + ", " + Describe(config));
            const ::testing::AssertionResult same = WordImagesEqual(
                WordImageOf(reference, shape, bits), rig.Run(e, shape, bits, threshold, e.name));
            ++runs;
            EXPECT_TRUE(same);
            if (!same && ++failures >= 20) FAIL() << "stopping after 20 mismatching frames";
          }
        }
      }
      EXPECT_TRUE(rig.SourceIntact());
    }
  }
  std::printf("[ NOTE     ] %d scalar top-sited word frames compared with the reference\n", runs);
}

// With 8-bit samples in words, the top word cells give the byte family's
// top values: Planar16 equals the scalar planar byte cell of the same mode,
// filter and siting, where this build has that cell.
TEST(WordTopRoutines, AtEightBitsEqualTheByteTopCells) {
  const velvane::RoutineTable& bytesTable = velvane::ScalarRoutines();
  const velvane::WordRoutineTable& words = velvane::ScalarWordRoutines();
  const int32_t sizes[][2] = {{4, 8}, {37, 22}, {100, 28}, {130, 17}};
  std::mt19937 rng(20270105);
  int compared = 0, missing = 0, index = 0;
  for (const auto& size : sizes) {
    for (uint8_t threshold : {0, 4, 12}) {
      const int32_t w = size[0], h = size[1], cw = ChromaWidthOf(w);
      const Frame420 bytes = index++ % 2 == 0 ? CombedFrame(w, h, rng) : RandomFrame(w, h, rng);
      WordRig rig(w, h, kRigConfigs[index % 6], static_cast<uint32_t>(rng()));
      rig.LoadSource(WordFrameFrom(bytes, 8, false, rng));
      std::vector<uint8_t> flagBytes(3 * (static_cast<size_t>(cw) + 64));
      velvane::FlagLines flags = {
          {flagBytes.data(), flagBytes.data() + cw + 64, flagBytes.data() + 2 * (cw + 64)}};
      for (Filter filter : kFilters) {
        // The word rig decides Adaptive frames from their luma, as the
        // converters do; the byte cell gets the same decisions.
        const std::vector<uint8_t> decisions =
            ReferenceAdaptiveChoices(bytes, filter == Filter::Sharp);
        flags.decisions = decisions.data();
        for (Mode mode : kAllModes) {
          const auto m = static_cast<velvane::Mode>(mode);
          const velvane::RoutineEntry& b = bytesTable.At(filter, m, velvane::Layout::Planar, Siting::Top);
          if (b.planar == nullptr) {
            ++missing;
            continue;
          }
          std::vector<uint8_t> y(static_cast<size_t>(w * h)), u(static_cast<size_t>(cw * h)),
              v(static_cast<size_t>(cw * h));
          b.planar(bytes.y.data(), bytes.u.data(), bytes.v.data(), y.data(), u.data(), v.data(), w,
                   cw, cw, h, 0, cw, cw, 0, cw, cw, threshold, flags);
          const velvane::WordRoutineEntry& e = TopCell(words, filter, mode, WordShape::Planar16);
          const WordImage got = rig.Run(e, WordShape::Planar16, 8, threshold, e.name);
          WordPlanar422 expected;
          expected.width = w;
          expected.height = h;
          expected.y.assign(y.begin(), y.end());
          expected.u.assign(u.begin(), u.end());
          expected.v.assign(v.begin(), v.end());
          EXPECT_TRUE(WordImagesEqual(WordImageOf(expected, WordShape::Planar16, 8), got))
              << e.name << " against " << b.name << ", " << SizeName(w, h) << ", threshold "
              << int{threshold};
          ++compared;
        }
      }
    }
  }
  if (compared == 0)
    GTEST_SKIP() << "this build has no top-sited planar byte cell: the word top cells are "
                    "checked against the word reference only";
  if (missing > 0)
    std::printf("[ NOTE     ] %d top-sited byte cells missing, their word cells unchecked here\n",
                missing);
}

// The scalar table holds every top cell under its name; a vector table has a
// top twin, named as its scalar cell with the set's suffix, for every
// centre cell it has.
TEST(WordTopTables, EveryCellNamedAndEveryCentreCellTwinned) {
  const velvane::WordRoutineTable& scalar = velvane::ScalarWordRoutines();
  for (Filter filter : kFilters)
    for (Mode mode : kAllModes)
      for (WordShape shape : kAllWordShapes) {
        const velvane::WordRoutineEntry& e = TopCell(scalar, filter, mode, shape);
        ASSERT_TRUE(e.present());
        EXPECT_EQ(std::string(e.name), TopCellName(filter, mode, shape));
      }
  for (const WordTableInfo& t : BuiltWordTables())
    for (Filter filter : kFilters)
      for (Mode mode : kAllModes)
        for (WordShape shape : kAllWordShapes) {
          const velvane::Layout layout = velvane::WordLayoutAt(static_cast<int>(shape));
          const auto m = static_cast<velvane::Mode>(mode);
          const velvane::WordRoutineEntry& top = t.table->At(filter, m, layout, Siting::Top);
          EXPECT_EQ(top.present(), t.table->At(filter, m, layout).present())
              << t.name << " " << TopCellName(filter, mode, shape);
          if (!top.present()) continue;
          EXPECT_NE(top.routine, TopCell(scalar, filter, mode, shape).routine);
          EXPECT_EQ(std::string(top.name), TopCellName(filter, mode, shape) + "_" + t.name);
        }
}

// Every vector top cell this processor runs equals its scalar twin, at sizes
// that leave vector tails and span two of Adaptive's blocks.
TEST(WordTopRoutines, VectorEqualsScalar) {
  const std::vector<WordTableInfo> tables = RunnableWordTables();
  if (tables.empty()) GTEST_SKIP() << "no vector word table runs on this processor in this build";
  const int32_t sizes[][2] = {{4, 8}, {37, 13}, {70, 16}, {130, 24}, {202, 20}};
  const int depths[] = {10, 12, 16};
  const velvane::WordRoutineTable& scalar = velvane::ScalarWordRoutines();
  std::mt19937 rng(20270104);
  int runs = 0, index = 0;
  for (const auto& size : sizes) {
    for (int bits : depths) {
      ++index;
      const int32_t w = size[0], h = size[1];
      const RigConfig& config = kRigConfigs[index % 6];
      WordRig rig(w, h, config, static_cast<uint32_t>(rng()));
      const Frame420 bytes = index % 2 == 0 ? CombedFrame(w, h, rng) : RandomFrame(w, h, rng);
      rig.LoadSource(WordFrameFrom(bytes, bits, index % 4 < 2, rng));
      for (const WordTableInfo& t : tables)
        for (Filter filter : kFilters)
          for (Mode mode : kAllModes)
            for (WordShape shape : ShapesAt(bits)) {
              const velvane::WordRoutineEntry& e = TopCell(*t.table, filter, mode, shape);
              if (!e.present()) continue;
              const velvane::WordRoutineEntry& s = TopCell(scalar, filter, mode, shape);
              SCOPED_TRACE(std::string(e.name) + ", " + SizeName(w, h) + ", " +
                           std::to_string(bits) + " bits, " + Describe(config));
              EXPECT_TRUE(WordImagesEqual(rig.Run(s, shape, bits, 4, s.name),
                                          rig.Run(e, shape, bits, 4, e.name)));
              ++runs;
            }
    }
  }
  std::printf("[ NOTE     ] %d vector top-sited word frames compared with scalar\n", runs);
}

// A word converter set to the top siting runs the top cell of its path.
TEST(WordTopConverter, RunsTheTopCellOfItsSiting) {
  for (Filter filter : kFilters)
    for (Mode mode : kAllModes) {
      velvane::WordConverterSetup setup{64, 16, 10};
      setup.convertMode = static_cast<int32_t>(mode);
      setup.filter = static_cast<int32_t>(filter);
      setup.instructionSetLimit = velvane::LimitTo(velvane::InstructionSet::Scalar);
      velvane::WordConverter converter(setup);
      ASSERT_EQ(converter.SetSiting(velvane::SitingNumber(velvane::Siting::Top)), velvane::ConverterStatus::Ok);
      EXPECT_EQ(std::string(converter.routine().name),
                TopCellName(filter, mode, WordShape::Planar16));
    }
}

}  // namespace
}  // namespace velvane_test
