// SPDX-License-Identifier: MIT
// The vector routines of Automatic and Test mode, every entry of every
// vector table that can run here, against their scalar twins and the
// reference. Every test calls the vector routines themselves, so none of
// them can compare scalar code with scalar code; each runs once per vector
// set, and where a set's table cannot run (by the compiler's own processor
// check) its tests skip and say why.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kernels/comb_schedule.h"
#include "kernels/flag_lines.h"
#include "tests/frame_rig.h"
#include "tests/guarded_planes.h"
#include "tests/reference.h"
#include "tests/twin_rig.h"


namespace velvane_test {
namespace {

// The vector paths read each source row of a middle line once, relying on
// which rows the operands of a line share; the schedule pins that here.
TEST(CombSchedule, MiddleLinesShareTheRowsTheVectorPathsReuse) {
  const int32_t pitch = 1000;
  const std::vector<uint8_t> rows(32 * pitch);
  const velvane::ChromaSource c{rows.data(), rows.data() + 16 * pitch, pitch, pitch};
  uint8_t lines[3][1];
  for (int32_t g = 1; g <= 3; ++g) {
    for (int32_t r = 0; r < 4; ++r) {
      SCOPED_TRACE("group " + std::to_string(g) + ", line " + std::to_string(r));
      const velvane::MiddleLine m =
          velvane::DescribeMiddleLine(c, g, r, lines[0], lines[1], lines[2]);
      if (m.interlaced == velvane::Blend::Mix71)
        EXPECT_EQ(m.interlacedA, m.progressiveNear);
      else
        EXPECT_EQ(m.interlacedB, m.progressiveFar);
      if (m.computed == nullptr) continue;
      EXPECT_EQ(m.computed, m.flagB);
      EXPECT_EQ(m.comb.u[0], c.u + m.progressiveNear * pitch);
      EXPECT_EQ(m.comb.u[1], c.u + m.progressiveFar * pitch);
      EXPECT_EQ(m.comb.v[0], c.v + m.progressiveNear * pitch);
      EXPECT_EQ(m.comb.v[1], c.v + m.progressiveFar * pitch);
    }
  }
}

using Driver = VectorEntry;

// The Automatic and Test entries of one vector set.
class CombVectorDrivers : public VectorEntryTest {
 protected:
  CombVectorDrivers() : VectorEntryTest({Mode::Automatic, Mode::Test}) {}
};
VELVANE_PER_VECTOR_SET(CombVectorDrivers);

// The flag lines sit next to their guard pages, with no extra ones.
constexpr int32_t kFlagGuardPages = 0;

// One driver, or its scalar twin, on the rig's planes and flag lines.
Frame422 RunDriver(TwinRig& rig, const Driver& driver, bool vector, uint8_t threshold) {
  const std::string what = std::string(vector ? driver.name : "its scalar twin") +
                           ", threshold " + std::to_string(threshold);
  return rig.Run(driver.layout, what, [&](const TwinCall& c) {
    CallEntry(vector ? *driver.vector : *driver.scalar, c, threshold);
  });
}

constexpr uint8_t kThresholds[] = {0, 1, 4, 255};

// Every width from 4 to 80 (packed lines with 0 to 15 pairs past the last
// whole pass, planar ones with 0 to 15 samples, one or two passes of 16 and
// the pass of 8) with every height from 8 to 24 (none, one and several
// middle groups, and tail lines). Each size runs all four thresholds on one
// of four kinds of content, with the guard after the rows or before them and
// pitch signs rotating through positive, negative and mixed.
TEST_P(CombVectorDrivers, EqualTheirScalarTwinsForEverySize) {
  const std::vector<Driver>& drivers = entries();
  std::mt19937 rng(20241101);
  int failures = 0, runs = 0, sizeIndex = 0;
  for (int32_t h = 8; h <= 24; ++h) {
    for (int32_t w = 4; w <= 80; ++w, ++sizeIndex) {
      const RigConfig& config = kRigConfigs[sizeIndex % 6];
      TwinRig rig(w, h, config, static_cast<uint32_t>(rng()), kFlagGuardPages);
      const int content = sizeIndex / 6 % 4;
      for (uint8_t threshold : kThresholds) {
        const Frame420 source = content == 0   ? RandomFrame(w, h, rng)
                                : content == 1 ? CombedFrame(w, h, rng)
                                : content == 2 ? PatchedCombFrame(w, h, rng)
                                               : ThresholdEdgeFrame(w, h, threshold, rng);
        rig.LoadSource(source);
        for (const Driver& driver : drivers) {
          SCOPED_TRACE(std::string(driver.name) + ", " + SizeName(w, h) + ", threshold " +
                       std::to_string(threshold) + ", content " + std::to_string(content) +
                       ", " + Describe(config));
          const Frame422 expected = RunDriver(rig, driver, false, threshold);
          const ::testing::AssertionResult same =
              FramesEqual(expected, RunDriver(rig, driver, true, threshold));
          ++runs;
          EXPECT_TRUE(same);
          if (!same && ++failures >= 20) FAIL() << "stopping after 20 mismatching frames";
        }
        EXPECT_TRUE(rig.SourceIntact()) << SizeName(w, h) << ", " << Describe(config);
      }
    }
  }
  std::printf("[ NOTE     ] %d vector frames compared with their scalar twins\n", runs);
}

// Wider frames against the independent reference: several whole passes per
// line and a tail, with thresholds between the edges.
TEST_P(CombVectorDrivers, WideFramesEqualTheReference) {
  const std::vector<Driver>& drivers = entries();
  std::mt19937 rng(29);
  const int32_t sizes[][2] = {{202, 28}, {127, 33}, {720, 16}};
  for (const auto& size : sizes) {
    const int32_t w = size[0], h = size[1];
    TwinRig rig(w, h, kRigConfigs[(w + h) % 6], 5, kFlagGuardPages);
    for (uint8_t threshold : {uint8_t{2}, uint8_t{9}, uint8_t{30}}) {
      const Frame420 source = threshold == 9 ? CombedFrame(w, h, rng)
                                             : PatchedCombFrame(w, h, rng);
      rig.LoadSource(source);
      for (const Driver& driver : drivers) {
        SCOPED_TRACE(std::string(driver.name) + ", " + SizeName(w, h) + ", threshold " +
                     std::to_string(threshold));
        EXPECT_TRUE(FramesEqual(Reference(source, driver.mode, driver.layout, threshold),
                                RunDriver(rig, driver, true, threshold)));
      }
      EXPECT_TRUE(rig.SourceIntact());
    }
  }
}

// Widths from 81 to 200 (lines of 40 to 100 columns: every split into
// passes of 32, 16 and 8 columns and a scalar tail), on heights with one and
// with several middle groups, each with all four thresholds.
TEST_P(CombVectorDrivers, EqualTheirScalarTwinsOnWiderLines) {
  const std::vector<Driver>& drivers = entries();
  std::mt19937 rng(20261222);
  int failures = 0, sizeIndex = 0;
  for (int32_t h : {12, 21}) {
    for (int32_t w = 81; w <= 200; ++w, ++sizeIndex) {
      const RigConfig& config = kRigConfigs[sizeIndex % 6];
      TwinRig rig(w, h, config, static_cast<uint32_t>(rng()), kFlagGuardPages);
      for (uint8_t threshold : kThresholds) {
        const int content = (sizeIndex + threshold) % 3;
        rig.LoadSource(content == 0   ? CombedFrame(w, h, rng)
                       : content == 1 ? PatchedCombFrame(w, h, rng)
                                      : ThresholdEdgeFrame(w, h, threshold, rng));
        for (const Driver& driver : drivers) {
          SCOPED_TRACE(std::string(driver.name) + ", " + SizeName(w, h) + ", threshold " +
                       std::to_string(threshold) + ", " + Describe(config));
          const ::testing::AssertionResult same = FramesEqual(
              RunDriver(rig, driver, false, threshold), RunDriver(rig, driver, true, threshold));
          EXPECT_TRUE(same);
          if (!same && ++failures >= 20) FAIL() << "stopping after 20 mismatching frames";
        }
      }
      EXPECT_TRUE(rig.SourceIntact()) << SizeName(w, h) << ", " << Describe(config);
    }
  }
}

// Frames of more than 6 MB out, which the AVX2 routines stream when every
// destination row starts on 32 bytes and store through the cache otherwise:
// both against the scalar twin, on padded planes. The odd size leaves every
// line a tail and the frame tail lines.
TEST_P(CombVectorDrivers, LargeFramesEqualTheScalarTwinsAlignedOrNot) {
  std::mt19937 rng(43);
  const Frame420 source = PatchedCombFrame(1802, 1799, rng);
  for (int32_t offset : {0, 16}) {
    for (const Driver& driver : entries()) {
      SCOPED_TRACE(driver.name + (offset ? ", rows off the 32-byte grid" : ", aligned rows"));
      const std::vector<uint8_t> expected =
          RunOnPaddedPlanes(*driver.scalar, driver.layout, source, offset, 4);
      const std::vector<uint8_t> got =
          RunOnPaddedPlanes(*driver.vector, driver.layout, source, offset, 4);
      EXPECT_TRUE(SameBytes(expected, got));
    }
  }
}

}  // namespace
}  // namespace velvane_test
