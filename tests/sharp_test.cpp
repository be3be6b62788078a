// SPDX-License-Identifier: MIT
// The sharp filter: known answers, whole frames of every mode and layout
// through the converter against the plain reference of
// tests/sharp_reference.cpp, and the Sharp cells of the routine tables (the
// vector routines against their scalar twins: tests/routine_harness.cpp).

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <cstring>

#include "core/converter.h"
#include "kernels/routine_table.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/sharp_reference.h"
#include "tests/twin_rig.h"

namespace velvane_test {
namespace {

using velvane::InstructionSet;
using velvane::LimitTo;

// The scalar path, or the best vector path of this processor.
int32_t PathOf(bool vector) {
  return vector ? velvane::kAnyInstructionSet : LimitTo(InstructionSet::Scalar);
}

// Worked by hand from the weights of 1/4 (4 -14 62 16 -6 2) and 3/4
// (2 -6 16 62 -14 4): a step of 64 in U and of 255 in V between chroma lines
// 2 and 3, lines past the edge repeating the edge line. Line 7 of V would be
// 295 and line 4 of both -40 and -160 before the clamp.
TEST(SharpFilter, ProgressiveKnownAnswers) {
  std::mt19937 rng(7);
  const std::vector<uint8_t> u = {0, 0, 0, 64, 64, 64, 64, 64};
  const std::vector<uint8_t> v = {0, 0, 0, 255, 255, 255, 255, 255};
  struct Expected {
    int32_t line;
    int u, v;
  };
  const Expected expected[] = {{0, 0, 0},   {3, 0, 0},     {4, 0, 0},   {5, 12, 48},
                               {6, 52, 207}, {7, 74, 255}, {15, 64, 255}};
  for (int32_t width : {4, 7, 130}) {
    const Frame420 source = ColumnFrame(width, u, v, rng);
    for (Layout layout : kAllLayouts) {
      for (bool vector : {false, true}) {
        FrameRig rig(width, source.height, kRigConfigs[0]);
        rig.UseFilter(velvane::Filter::Sharp);
        rig.LoadSource(source);
        const Frame422 out = rig.Run(Mode::Progressive, layout, 4, PathOf(vector));
        for (const Expected& e : expected) {
          for (int32_t x = 0; x < source.chromaWidth(); x += source.chromaWidth() - 1) {
            EXPECT_EQ(ChromaAt(out, 1, e.line, x), e.u)
                << "U, line " << e.line << ", column " << x << ", " << LayoutName(layout)
                << ", width " << width << (vector ? ", vector" : "");
            EXPECT_EQ(ChromaAt(out, 2, e.line, x), e.v)
                << "V, line " << e.line << ", column " << x << ", " << LayoutName(layout)
                << ", width " << width << (vector ? ", vector" : "");
          }
        }
      }
    }
  }
}

// Fields of different colour never mix in Interlaced mode, whatever the
// kernel weighs: each field's lines are flat, so each line keeps its field's
// value. Progressive mixes them.
TEST(SharpFilter, InterlacedKeepsTheFieldsApart) {
  std::mt19937 rng(8);
  std::vector<uint8_t> u, v;
  for (int k = 0; k < 10; ++k) {
    u.push_back(k % 2 == 0 ? 30 : 220);
    v.push_back(k % 2 == 0 ? 240 : 16);
  }
  const Frame420 source = ColumnFrame(40, u, v, rng);
  for (Layout layout : kAllLayouts) {
    for (bool vector : {false, true}) {
      FrameRig rig(40, source.height, kRigConfigs[1]);
      rig.UseFilter(velvane::Filter::Sharp);
      rig.LoadSource(source);
      const Frame422 interlaced = rig.Run(Mode::Interlaced, layout, 4, PathOf(vector));
      const Frame422 progressive = rig.Run(Mode::Progressive, layout, 4, PathOf(vector));
      for (int32_t d = 0; d < source.height; ++d) {
        EXPECT_EQ(ChromaAt(interlaced, 1, d, 5), d % 2 == 0 ? 30 : 220) << "line " << d;
        EXPECT_EQ(ChromaAt(interlaced, 2, d, 5), d % 2 == 0 ? 240 : 16) << "line " << d;
      }
      EXPECT_NE(ChromaAt(progressive, 1, 5, 5), 30);
      EXPECT_NE(ChromaAt(progressive, 1, 5, 5), 220);
    }
  }
}

constexpr uint8_t kThresholds[] = {0, 255, 1, 4, 2, 9, 30, 128};

struct SweepSize {
  int32_t width, height;
};

// Every width from 4 to 40 with every height from 8 to 24, then wide frames
// whose packed lines cross the 256-pair chunks and whose Adaptive lines hold
// several blocks.
std::vector<SweepSize> SweepSizes() {
  std::vector<SweepSize> sizes;
  for (int32_t h = 8; h <= 24; ++h)
    for (int32_t w = 4; w <= 40; ++w) sizes.push_back({w, h});
  for (int32_t w : {97, 130, 515, 1030})
    for (int32_t h : {8, 13, 20}) sizes.push_back({w, h});
  return sizes;
}

// Each size runs in two rig configurations, rotating through both guard
// placements and positive, negative and mixed pitches, on the scalar path,
// SSE2 and the best vector path of this processor (each as far as the
// processor has it).
TEST(SharpFrameSweep, EveryModeAndLayoutMatchesTheReference) {
  std::mt19937 rng(20261222);
  int failures = 0, runs = 0, sizeIndex = 0;
  for (const SweepSize size : SweepSizes()) {
    const int32_t w = size.width, h = size.height;
    const RigConfig* configs[2] = {&kRigConfigs[sizeIndex % 3],
                                   &kRigConfigs[3 + (sizeIndex + 1) % 3]};
    for (int c = 0; c < 2; ++c) {
      const RigConfig& config = *configs[c];
      FrameRig rig(w, h, config, static_cast<uint32_t>(rng()));
      rig.UseFilter(velvane::Filter::Sharp);
      const Frame420 source =
          (sizeIndex + c) % 3 == 0 ? RandomFrame(w, h, rng) : CombedFrame(w, h, rng);
      rig.LoadSource(source);
      for (Layout layout : kAllLayouts) {
        for (Mode mode : kAllModes) {
          const uint8_t threshold =
              kThresholds[(sizeIndex + c + static_cast<int>(layout)) % std::size(kThresholds)];
          const Frame422 expected = SharpReference(source, mode, layout, threshold);
          for (int32_t path : {LimitTo(InstructionSet::Scalar), LimitTo(InstructionSet::Sse2),
                               velvane::kAnyInstructionSet}) {
            SCOPED_TRACE(SizeName(w, h) + ", " + ModeName(mode) + ", " + LayoutName(layout) +
                         ", threshold " + std::to_string(threshold) + ", " + Describe(config) +
                         ", path " + std::to_string(path));
            const ::testing::AssertionResult same =
                FramesEqual(expected, rig.Run(mode, layout, threshold, path));
            ++runs;
            EXPECT_TRUE(same);
            if (!same && ++failures >= 20) FAIL() << "stopping after 20 mismatching frames";
          }
        }
      }
      EXPECT_TRUE(rig.SourceIntact()) << SizeName(w, h) << ", " << Describe(config);
    }
    ++sizeIndex;
  }
  std::printf("[ NOTE     ] %d sharp frames compared with the reference\n", runs);
}

// A bilinear converter and a sharp one differ only where the filter matters:
// Test mode is the same frame.
TEST(SharpFilter, TestModeShowsTheSameMarks) {
  std::mt19937 rng(9);
  const Frame420 source = CombedFrame(64, 32, rng);
  for (Layout layout : kAllLayouts) {
    FrameRig rig(64, 32, kRigConfigs[2]);
    rig.LoadSource(source);
    const Frame422 bilinear = rig.Run(Mode::Test, layout, 4, velvane::kAnyInstructionSet);
    rig.UseFilter(velvane::Filter::Sharp);
    EXPECT_TRUE(FramesEqual(bilinear, rig.Run(Mode::Test, layout, 4, velvane::kAnyInstructionSet)))
        << LayoutName(layout);
    EXPECT_FALSE(
        FramesEqual(bilinear, rig.Run(Mode::Progressive, layout, 4, velvane::kAnyInstructionSet)));
  }
}

// ---------------------------------------------------------------------------
// The Sharp cells of the routine tables.

using velvane::RoutineEntry;
using velvane::Filter;

const RoutineEntry& SharpCell(const velvane::RoutineTable& t, Mode mode, Layout layout) {
  return t.At(Filter::Sharp, static_cast<velvane::Mode>(mode),
              static_cast<velvane::Layout>(layout));
}

// The scalar table has every Sharp cell, named as its routine; Test's cells
// are the bilinear Test routines.
TEST(SharpTables, ScalarCellsAreCompleteAndNamed) {
  for (Mode mode : kAllModes) {
    for (Layout layout : kAllLayouts) {
      const std::string cell = std::string(ModeName(mode)) +
                               (layout == Layout::Planar ? "Planar" : LayoutName(layout));
      SCOPED_TRACE(cell);
      const RoutineEntry& e = SharpCell(velvane::ScalarRoutines(), mode, layout);
      EXPECT_EQ(e.planar != nullptr, layout == Layout::Planar);
      EXPECT_EQ(e.packed != nullptr, layout != Layout::Planar);
      ASSERT_NE(e.name, nullptr);
      EXPECT_EQ(std::string(e.name), mode == Mode::Test ? "Convert" + cell : "ConvertSharp" + cell);
    }
  }
}

// A vector Sharp cell holds its own set's routine, never the scalar one: in
// every table the build has, whether or not this processor runs it.
TEST(SharpTables, VectorCellsAreTheirSetsOwnRoutines) {
  int cells = 0;
  for (velvane::InstructionSet set : {velvane::InstructionSet::Sse2, velvane::InstructionSet::Avx2}) {
    for (const VectorEntry& entry : VectorEntriesOf(
             set, {Mode::Progressive, Mode::Interlaced, Mode::Automatic, Mode::Adaptive},
             Filter::Sharp, {Siting::Centre, Siting::Top})) {
      SCOPED_TRACE(entry.name);
      EXPECT_NE(entry.name.find("ConvertSharp"), std::string::npos);
      EXPECT_EQ(entry.name.substr(entry.name.size() - std::strlen(entry.set->name)),
                entry.set->name);
      EXPECT_TRUE(entry.vector->packed != entry.scalar->packed ||
                  entry.vector->planar != entry.scalar->planar);
      ++cells;
    }
  }
  if (cells == 0) GTEST_SKIP() << "this build has no vector Sharp cells: " << NotRunnableText();
}

// The Sharp entries of one vector set, for the streaming stores of large frames
// (the routine harness compares every cell on smaller ones).
class SharpTwins : public VectorEntryTest {
 protected:
  SharpTwins()
      : VectorEntryTest({Mode::Progressive, Mode::Interlaced, Mode::Automatic, Mode::Adaptive},
                        Filter::Sharp, {Siting::Centre, Siting::Top}) {}
};
VELVANE_PER_VECTOR_SET(SharpTwins);

// Frames of 8.4 MB out, which the Progressive and Interlaced routines of
// AVX-512 stream when every destination row starts on 64 bytes and store
// through the cache otherwise (rows 16 bytes off): against the scalar twin,
// on padded planes. An odd size leaves every line a tail.
TEST_P(SharpTwins, LargeFramesEqualTheScalarTwinsAlignedOrNot) {
  std::mt19937 rng(43);
  const Frame420 source = RandomFrame(2050, 2049, rng);
  int compared = 0;
  for (int32_t offset : {0, 16}) {
    for (const VectorEntry& entry : entries()) {
      if (entry.mode != Mode::Progressive && entry.mode != Mode::Interlaced) continue;
      SCOPED_TRACE(entry.name + (offset ? ", rows off the 64-byte grid" : ", aligned rows"));
      EXPECT_TRUE(SameBytes(RunOnPaddedPlanes(*entry.scalar, entry.layout, source, offset, 0),
                            RunOnPaddedPlanes(*entry.vector, entry.layout, source, offset, 0)));
      ++compared;
    }
  }
  EXPECT_GT(compared, 0) << "no Progressive or Interlaced entry";
}

}  // namespace
}  // namespace velvane_test
