// SPDX-License-Identifier: MIT
// The word routines at 8 to 16 bits: the word reference against the byte
// reference, every scalar word routine against the word reference on guard
// pages with both pitch signs, the word tables' names, and the word
// converter's checks (every vector word routine against its scalar twin:
// tests/routine_harness.cpp).

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/word_converter.h"
#include "kernels/words/word_table.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/sharp_reference.h"
#include "tests/vector_tables.h"
#include "tests/word_reference.h"
#include "tests/word_rig.h"

namespace velvane_test {
namespace {

using velvane::InstructionSet;
using velvane::LimitTo;

using velvane::Filter;
constexpr Filter kFilters[] = {Filter::Bilinear, Filter::Sharp};

const velvane::WordRoutineEntry& Cell(const velvane::WordRoutineTable& t, Filter filter,
                                      Mode mode, WordShape shape) {
  return t.At(filter, static_cast<velvane::Mode>(mode),
              velvane::WordLayoutAt(static_cast<int>(shape)));
}
const velvane::WordRoutineEntry& Cell(const velvane::WordRoutineTable& t, Mode mode,
                                      WordShape shape) {
  return Cell(t, Filter::Bilinear, mode, shape);
}

// "ConvertSharpProgressiveV210" and the like; Test is the same routine with
// either filter.
std::string CellName(Filter filter, Mode mode, WordShape shape) {
  const bool sharp = filter == Filter::Sharp && mode != Mode::Test;
  return std::string("Convert") + (sharp ? "Sharp" : "") + ModeName(mode) + WordShapeName(shape);
}

// The shapes a depth converts to: P210 and V210 hold 10 bits.
std::vector<WordShape> ShapesAt(int bits) {
  if (bits == 10) return {WordShape::Planar16, WordShape::P210, WordShape::V210};
  return {WordShape::Planar16};
}

Frame420 Content(int index, int32_t w, int32_t h, std::mt19937& rng) {
  return index % 2 == 0 ? CombedFrame(w, h, rng) : RandomFrame(w, h, rng);
}

// With 8-bit samples in words, the word rules are the byte rules: planar
// output equals the byte reference in every mode, with either filter.
TEST(WordReference, AtEightBitsIsTheByteReference) {
  std::mt19937 rng(1908);
  const int32_t sizes[][2] = {{4, 8}, {13, 14}, {37, 22}, {100, 28}, {130, 17}, {202, 40}};
  int index = 0;
  for (const auto& size : sizes) {
    for (uint8_t threshold : {0, 4, 12}) {
      const Frame420 bytes = Content(index++, size[0], size[1], rng);
      const WordFrame420 words = WordFrameFrom(bytes, 8, false, rng);
      for (Mode mode : kAllModes) {
        SCOPED_TRACE(std::string(ModeName(mode)) + " " + SizeName(size[0], size[1]) +
                     " threshold " + std::to_string(threshold));
        const Frame422 expected = Reference(bytes, mode, Layout::Planar, threshold);
        const WordPlanar422 got = WordReference(words, mode, 8, threshold);
        std::vector<uint8_t> y(got.y.begin(), got.y.end()), u(got.u.begin(), got.u.end()),
            v(got.v.begin(), got.v.end());
        EXPECT_EQ(y, expected.planes[0]);
        EXPECT_EQ(u, expected.planes[1]);
        EXPECT_EQ(v, expected.planes[2]);
        const Frame422 sharp = SharpReference(bytes, mode, Layout::Planar, threshold);
        const WordPlanar422 gotSharp = WordReference(words, mode, 8, threshold, true);
        EXPECT_EQ(std::vector<uint8_t>(gotSharp.u.begin(), gotSharp.u.end()), sharp.planes[1])
            << "sharp";
        EXPECT_EQ(std::vector<uint8_t>(gotSharp.v.begin(), gotSharp.v.end()), sharp.planes[2])
            << "sharp";
      }
    }
  }
}

// Known answers at 10 bits: the blends of 1000 over 0, and the clamp.
TEST(WordReference, KnownAnswersAtTenBits) {
  WordFrame420 f(4, 8);
  for (int32_t k = 0; k < 4; ++k)
    for (int32_t x = 0; x < 2; ++x) f.u[k * 2 + x] = f.v[k * 2 + x] = k % 2 ? 0 : 1000;
  f.u[0] = 2000;  // above 1023: taken as 1023
  const WordPlanar422 p = WordReference(f, Mode::Progressive, 10, 4);
  // Line 1: 3/4 of c0 and 1/4 of c1; line 2: 3/4 of c1 and 1/4 of c0.
  EXPECT_EQ(p.u[0], 1023);
  EXPECT_EQ(p.u[1 * 2 + 0], (3 * 1023 + 0 + 2) >> 2);
  EXPECT_EQ(p.u[1 * 2 + 1], 750);
  EXPECT_EQ(p.u[2 * 2 + 1], 250);
  const WordPlanar422 i = WordReference(f, Mode::Interlaced, 10, 4);
  // Top field line 1 (frame line 2): 5/8 of c0 and 3/8 of c2.
  EXPECT_EQ(i.u[2 * 2 + 1], 1000);
  // Bottom field line 1 (frame line 3): 7/8 of c1 and 1/8 of c3, both 0.
  EXPECT_EQ(i.v[3 * 2 + 1], 0);
}

// Every scalar word routine against the reference at every depth, every
// width from 4 to 80 and height from 8 to 24; each size with one depth and
// threshold in turn, content that combs or not, with and without samples
// above the maximum, the guard after and before the rows, and pitch signs
// positive, negative and mixed in turn.
TEST(WordRoutines, ScalarEqualsTheReference) {
  const int depths[] = {8, 10, 9, 12, 10, 14, 16};
  const uint32_t thresholds[] = {4, 0, 9, 255, 1};
  const velvane::WordRoutineTable& scalar = velvane::ScalarWordRoutines();
  std::mt19937 rng(20261222);
  int failures = 0, runs = 0, index = 0;
  for (int32_t h = 8; h <= 24; ++h) {
    for (int32_t w = 4; w <= 80; ++w, ++index) {
      const int bits = depths[index % 7];
      const uint32_t threshold = thresholds[index % 5];
      const RigConfig& config = kRigConfigs[index % 6];
      WordRig rig(w, h, config, static_cast<uint32_t>(rng()));
      const WordFrame420 source = WordFrameFrom(Content(index, w, h, rng), bits, index % 3 == 0, rng);
      rig.LoadSource(source);
      for (Filter filter : kFilters) {
      for (Mode mode : kAllModes) {
        const WordPlanar422 reference = WordReference(source, mode, bits, static_cast<uint8_t>(threshold),
                                                      filter == Filter::Sharp);
        for (WordShape shape : ShapesAt(bits)) {
          const velvane::WordRoutineEntry& e = Cell(scalar, filter, mode, shape);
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
  std::printf("[ NOTE     ] %d scalar word frames compared with the reference\n", runs);
}

TEST(WordTables, ScalarTableIsCompleteAndNamedAsTheRoutines) {
  const velvane::WordRoutineTable& scalar = velvane::ScalarWordRoutines();
  for (Filter filter : kFilters) {
    for (Mode mode : kAllModes) {
      for (WordShape shape : kAllWordShapes) {
        const velvane::WordRoutineEntry& e = Cell(scalar, filter, mode, shape);
        ASSERT_TRUE(e.present());
        EXPECT_EQ(std::string(e.name), CellName(filter, mode, shape));
      }
    }
  }
  for (const WordTableInfo& t : BuiltWordTables()) {
    for (Filter filter : kFilters) {
      for (Mode mode : kAllModes) {
        for (WordShape shape : kAllWordShapes) {
          const velvane::WordRoutineEntry& e = Cell(*t.table, filter, mode, shape);
          if (!e.present()) continue;
          EXPECT_NE(e.routine, Cell(scalar, filter, mode, shape).routine);
          EXPECT_EQ(std::string(e.name), CellName(filter, mode, shape) + "_" + t.name);
        }
      }
    }
  }
}

// A word converter on each path runs the entry of the best word table that
// the path, the build and the compiler's processor check allow, cell by
// cell; a cell that table leaves empty falls to the tables below it.
TEST(WordConverter, RunsTheEntryItsPathCallsFor) {
  struct PathCase {
    int32_t path;
    velvane::InstructionSet limit;
  };
  const PathCase paths[] = {{velvane::kAnyInstructionSet, velvane::InstructionSet::Neon},
                            {LimitTo(InstructionSet::Scalar), velvane::InstructionSet::Scalar},
                            {LimitTo(InstructionSet::Sse2), velvane::InstructionSet::Sse2},
                            {LimitTo(InstructionSet::Avx2), velvane::InstructionSet::Avx2},
                            {LimitTo(InstructionSet::Avx512), velvane::InstructionSet::Avx512Vbmi},
                            {LimitTo(InstructionSet::Neon), velvane::InstructionSet::Neon}};
  const std::vector<WordTableInfo> tables = ProcessorWordTables();
  for (const PathCase& p : paths) {
    // The best set the path allows that has a word table.
    velvane::InstructionSet expectedSet = velvane::InstructionSet::Scalar;
    for (const WordTableInfo& t : tables)
      if (t.set <= p.limit) expectedSet = t.set;
    for (Mode mode : kAllModes) {
      for (WordShape shape : kAllWordShapes) {
        const int32_t output =
            velvane::LayoutNumber(velvane::WordLayoutAt(static_cast<int>(shape)));
        velvane::WordConverter converter({64, 16, 10, output, static_cast<int32_t>(mode), 4, p.path});
        ASSERT_EQ(converter.status(), velvane::ConverterStatus::Ok);
        EXPECT_EQ(converter.instructionSet(), expectedSet);
        const velvane::WordRoutineEntry* expected = &Cell(velvane::ScalarWordRoutines(), mode, shape);
        for (const WordTableInfo& t : tables)
          if (t.set <= expectedSet && Cell(*t.table, mode, shape).present())
            expected = &Cell(*t.table, mode, shape);
        EXPECT_EQ(converter.routine().routine, expected->routine);
        EXPECT_STREQ(converter.routine().name, expected->name);
      }
    }
  }
}

// The converter refuses what no routine can convert, and converts the rest
// with the entry of its path.
TEST(WordConverter, ChecksItsSetupAndFrames) {
  using velvane::ConverterStatus;
  struct Case {
    velvane::WordConverterSetup setup;
    ConverterStatus status;
  };
  // The word layouts as the C interface numbers them.
  const int32_t kPlanar = velvane::LayoutNumber(velvane::Layout::Planar16);
  const int32_t kP210 = velvane::LayoutNumber(velvane::Layout::P210);
  const int32_t kV210 = velvane::LayoutNumber(velvane::Layout::V210);
  const Case cases[] = {
      {{64, 16, 10, kPlanar, 0, 4, 0}, ConverterStatus::Ok},
      {{64, 16, 16, kPlanar, 4, 4, 0}, ConverterStatus::Ok},
      {{64, 16, 10, kV210, 2, 4, 1}, ConverterStatus::Ok},
      {{64, 16, 8, kPlanar, 0, 4, 0}, ConverterStatus::BadDepth},
      {{64, 16, 17, kPlanar, 0, 4, 0}, ConverterStatus::BadDepth},
      {{64, 16, 12, kP210, 0, 4, 0}, ConverterStatus::BadDepth},
      {{64, 16, 10, 1, 0, 4, 0}, ConverterStatus::UnknownLayout},
      {{64, 16, 10, 5, 0, 4, 0}, ConverterStatus::UnknownLayout},
      {{3, 16, 10, kPlanar, 0, 4, 0}, ConverterStatus::TooSmall},
      {{64, 16, 10, kPlanar, 5, 4, 0}, ConverterStatus::UnknownMode},
      {{64, 16, 10, kPlanar, 0, 256, 0}, ConverterStatus::BadThreshold},
      {{64, 16, 10, kPlanar, 0, 4, 6}, ConverterStatus::UnknownInstructionSet},
      {{64, 16, 10, kV210, 2, 4, 0, velvane::FilterNumber(velvane::Filter::Sharp)},
       ConverterStatus::Ok},
      {{64, 16, 10, kPlanar, 0, 4, 0, 2}, ConverterStatus::UnknownFilter},
  };
  for (const Case& c : cases) {
    velvane::WordConverter converter(c.setup);
    EXPECT_EQ(converter.status(), c.status) << c.setup.width << " " << c.setup.bits << " "
                                            << c.setup.layout << " " << c.setup.convertMode;
  }

  const int32_t w = 34, h = 12, cw = 17;
  std::mt19937 rng(7);
  const WordFrame420 source = WordFrameFrom(CombedFrame(w, h, rng), 12, true, rng);
  for (int32_t path : {LimitTo(InstructionSet::Scalar), velvane::kAnyInstructionSet}) {
    velvane::WordConverter converter(
        {w, h, 12, velvane::LayoutNumber(velvane::Layout::Planar16), 2, 3, path});
    ASSERT_EQ(converter.status(), ConverterStatus::Ok);
    std::vector<uint16_t> y(w * h), u(cw * h), v(cw * h);
    velvane::WordFramePlanes planes{{source.y.data(), source.u.data(), source.v.data()},
                                    {2 * w, 2 * cw, 2 * cw},
                                    {reinterpret_cast<uint8_t*>(y.data()),
                                     reinterpret_cast<uint8_t*>(u.data()),
                                     reinterpret_cast<uint8_t*>(v.data())},
                                    {2 * w, 2 * cw, 2 * cw}};
    velvane::WordFramePlanes odd = planes;
    odd.sourcePitches[1] = 2 * cw + 1;
    EXPECT_EQ(converter.Convert(odd), ConverterStatus::BadPitch);
    velvane::WordFramePlanes overlapping = planes;
    overlapping.destinationPitches[0] = 2 * w - 2;
    EXPECT_EQ(converter.Convert(overlapping), ConverterStatus::BadPitch);
    velvane::WordFramePlanes oddDestination = planes;
    oddDestination.destinationPitches[2] = 2 * cw + 1;
    EXPECT_EQ(converter.Convert(oddDestination), ConverterStatus::BadPitch);
    oddDestination = planes;
    oddDestination.destination[1] += 1;
    EXPECT_EQ(converter.Convert(oddDestination), ConverterStatus::BadPitch);
    for (int p = 0; p < 3; ++p) {
      velvane::WordFramePlanes oddSource = planes;
      oddSource.source[p] = reinterpret_cast<const uint16_t*>(
          reinterpret_cast<const uint8_t*>(planes.source[p]) + 1);
      EXPECT_EQ(converter.Convert(oddSource), ConverterStatus::BadPitch) << "source plane " << p;
    }
    velvane::WordFramePlanes missing = planes;
    missing.destination[2] = nullptr;
    EXPECT_EQ(converter.Convert(missing), ConverterStatus::NullPlane);
    ASSERT_EQ(converter.Convert(planes), ConverterStatus::Ok);
    const WordPlanar422 expected = WordReference(source, Mode::Automatic, 12, 3);
    EXPECT_EQ(y, expected.y);
    EXPECT_EQ(u, expected.u);
    EXPECT_EQ(v, expected.v);
    // The threshold scales with the depth: 3 << 4 at 12 bits.
    ASSERT_EQ(converter.SetMode(3), ConverterStatus::Ok);
    ASSERT_EQ(converter.SetThreshold(9), ConverterStatus::Ok);
    ASSERT_EQ(converter.Convert(planes), ConverterStatus::Ok);
    EXPECT_EQ(u, WordReference(source, Mode::Test, 12, 9).u);
    const std::string name = converter.routine().name;
    EXPECT_EQ(name.rfind("ConvertTestPlanar16", 0), 0u) << name;
    // The sharp filter, from the next frame on.
    ASSERT_EQ(converter.SetFilter(velvane::FilterNumber(velvane::Filter::Sharp)), ConverterStatus::Ok);
    EXPECT_EQ(converter.SetFilter(2), ConverterStatus::UnknownFilter);
    ASSERT_EQ(converter.SetMode(4), ConverterStatus::Ok);
    ASSERT_EQ(converter.Convert(planes), ConverterStatus::Ok);
    EXPECT_EQ(u, WordReference(source, Mode::Adaptive, 12, 9, true).u);
    EXPECT_EQ(v, WordReference(source, Mode::Adaptive, 12, 9, true).v);
    EXPECT_EQ(std::string(converter.routine().name).rfind("ConvertSharpAdaptivePlanar16", 0), 0u);
  }
}

}  // namespace
}  // namespace velvane_test
