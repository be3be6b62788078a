// SPDX-License-Identifier: MIT
// The vector routines of Automatic and Test mode, every entry of every
// vector table that can run here, against the reference (the comparison with
// the scalar twins is tests/routine_harness.cpp), and the row sharing of the
// comb schedule that the vector paths rely on. Each runs once per vector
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
  CombVectorDrivers()
      : VectorEntryTest({Mode::Automatic, Mode::Test}, velvane::Filter::Bilinear,
                        {Siting::Centre, Siting::Top}) {}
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
        EXPECT_TRUE(
            FramesEqual(Reference(source, driver.mode, driver.layout, threshold, driver.siting),
                        RunDriver(rig, driver, true, threshold)));
      }
      EXPECT_TRUE(rig.SourceIntact());
    }
  }
}

}  // namespace
}  // namespace velvane_test
