// The SSE2 routines of Automatic and Test mode against their scalar twins and
// the reference. Every test calls the vector routines themselves, so none of
// them can compare scalar code with scalar code; on a processor without
// SSE2, or in a build without the vector paths, they skip and say why.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/cpu_features.h"
#include "kernels/comb_schedule.h"
#include "kernels/flag_lines.h"
#include "kernels/scalar_converter.h"
#include "kernels/weight_tables.h"
#include "tests/frame_rig.h"
#include "tests/guarded_planes.h"
#include "tests/reference.h"

#if defined(VELVANE_SSE2_PATHS)
#include "kernels/x86/sse2_converters.h"
#endif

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

#if !defined(VELVANE_SSE2_PATHS)

TEST(CombSse2Paths, NotInThisBuild) {
  GTEST_SKIP() << "this build has no SSE2 routines (VELVANE_ENABLE_SSE2 is off or the target "
                  "is not x86): ConvertFrame runs the scalar twins";
}

#else

#define SKIP_WITHOUT_SSE2()                                                            \
  if (!velvane::DetectCpuFeatures().sse2)                                              \
  GTEST_SKIP() << "this processor has no SSE2: the vector routines cannot run here"

using velvane::FlagLines;
using velvane::ScalarConverter;

using PackedVector = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t,
                              int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, FlagLines);
using PackedScalar = void (ScalarConverter::*)(const uint8_t*, const uint8_t*, const uint8_t*,
                                               uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                               int32_t, int32_t, uint32_t) const;
using PlanarVector = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*,
                              uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t, int32_t, int32_t, uint32_t, FlagLines);
using PlanarScalar = void (ScalarConverter::*)(const uint8_t*, const uint8_t*, const uint8_t*,
                                               uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t,
                                               int32_t, int32_t, int32_t, int32_t, int32_t,
                                               int32_t, int32_t, uint32_t) const;

// A vector driver and its scalar twin; one pair of the two is set.
struct Driver {
  const char* name;
  Mode mode;
  Layout layout;
  PackedVector packedVector;
  PackedScalar packedScalar;
  PlanarVector planarVector;
  PlanarScalar planarScalar;
};

const Driver kDrivers[] = {
    {"ConvertAutomaticYUY2_SSE2", Mode::Automatic, Layout::YUY2,
     velvane::ConvertAutomaticYUY2_SSE2, &ScalarConverter::ConvertAutomaticYUY2, nullptr,
     nullptr},
    {"ConvertAutomaticUYVY_SSE2", Mode::Automatic, Layout::UYVY,
     velvane::ConvertAutomaticUYVY_SSE2, &ScalarConverter::ConvertAutomaticUYVY, nullptr,
     nullptr},
    {"ConvertAutomaticPlanar_SSE2", Mode::Automatic, Layout::Planar, nullptr, nullptr,
     velvane::ConvertAutomaticPlanar_SSE2, &ScalarConverter::ConvertAutomaticPlanar},
    {"ConvertTestYUY2_SSE2", Mode::Test, Layout::YUY2, velvane::ConvertTestYUY2_SSE2,
     &ScalarConverter::ConvertTestYUY2, nullptr, nullptr},
    {"ConvertTestUYVY_SSE2", Mode::Test, Layout::UYVY, velvane::ConvertTestUYVY_SSE2,
     &ScalarConverter::ConvertTestUYVY, nullptr, nullptr},
    {"ConvertTestPlanar_SSE2", Mode::Test, Layout::Planar, nullptr, nullptr,
     velvane::ConvertTestPlanar_SSE2, &ScalarConverter::ConvertTestPlanar},
};

std::string SizeName(int32_t w, int32_t h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

// Source, destination and flag lines of one size on guard pages, each plane
// with a pitch of its own, for calling drivers directly. The flag lines are
// exactly (width + 1) / 2 bytes long. Each run first fills the destination
// and the flag lines with fresh garbage, so a byte left unwritten, or a flag
// read before it is written, shows as a mismatch; then it checks every
// sentinel.
class CombRig {
 public:
  CombRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed)
      : width_(width), height_(height), config_(config), rng_(seed) {
    tables_.Fill();
    const int32_t cw = ChromaWidthOf(width), ch = ChromaLinesOf(height);
    const Placement at = config.placement;
    source_[0] = std::make_unique<GuardedPlane>(height, width, at, config.sourceSign[0], 0);
    source_[1] = std::make_unique<GuardedPlane>(ch, cw, at, config.sourceSign[1], 1);
    source_[2] = std::make_unique<GuardedPlane>(ch, cw, at, config.sourceSign[2], 2);
    packed_ = std::make_unique<GuardedPlane>(height, 4 * cw, at, config.destinationSign[0], 3);
    planar_[0] = std::make_unique<GuardedPlane>(height, width, at, config.destinationSign[0], 3);
    planar_[1] = std::make_unique<GuardedPlane>(height, cw, at, config.destinationSign[1], 4);
    planar_[2] = std::make_unique<GuardedPlane>(height, cw, at, config.destinationSign[2], 5);
    flags_ = std::make_unique<GuardedPlane>(3, cw, at, 1);
  }

  void LoadSource(const Frame420& source) {
    loaded_ = source;
    source_[0]->Write(source.y);
    source_[1]->Write(source.u);
    source_[2]->Write(source.v);
  }

  Frame422 Run(const Driver& driver, bool vector, uint8_t threshold) {
    SetCrashContext(std::string(vector ? driver.name : "its scalar twin") + " at " +
                    SizeName(width_, height_) + ", threshold " + std::to_string(threshold) +
                    ", " + Describe(config_));
    Frame422 out(driver.layout, width_, height_);
    const uint8_t* y = source_[0]->base();
    const uint8_t* u = source_[1]->base();
    const uint8_t* v = source_[2]->base();
    const int32_t py = source_[0]->pitch(), pu = source_[1]->pitch(), pv = source_[2]->pitch();
    flags_->FillRandom(rng_);
    const FlagLines flags{{flags_->row(0), flags_->row(1), flags_->row(2)}};
    const ScalarConverter scalar(tables_, flags);
    if (driver.layout == Layout::Planar) {
      for (auto& plane : planar_) plane->FillRandom(rng_);
      const int32_t cw = ChromaWidthOf(width_);
      uint8_t* dy = planar_[0]->base();
      uint8_t* du = planar_[1]->base();
      uint8_t* dv = planar_[2]->base();
      const int32_t srcModulo = py - width_, dstModulo = planar_[0]->pitch() - width_;
      const int32_t dpu = planar_[1]->pitch(), dpv = planar_[2]->pitch();
      if (vector)
        driver.planarVector(y, u, v, dy, du, dv, width_, cw, height_, srcModulo, pu, pv,
                            dstModulo, dpu, dpv, threshold, flags);
      else
        (scalar.*driver.planarScalar)(y, u, v, dy, du, dv, width_, cw, height_, srcModulo, pu,
                                      pv, dstModulo, dpu, dpv, threshold);
      for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(planar_[p]->SentinelsIntact()) << "destination plane " << p;
        out.planes[p] = planar_[p]->Read();
      }
    } else {
      packed_->FillRandom(rng_);
      uint8_t* d = packed_->base();
      if (vector)
        driver.packedVector(y, u, v, d, width_, height_, py, pu, pv, packed_->pitch(), threshold,
                            flags);
      else
        (scalar.*driver.packedScalar)(y, u, v, d, width_, height_, py, pu, pv, packed_->pitch(),
                                      threshold);
      EXPECT_TRUE(packed_->SentinelsIntact()) << "packed destination";
      out.planes[0] = packed_->Read();
    }
    EXPECT_TRUE(flags_->SentinelsIntact()) << "flag lines";
    SetCrashContext("(between runs)");
    return out;
  }

  ::testing::AssertionResult SourceIntact() const {
    const std::vector<uint8_t>* expected[3] = {&loaded_.y, &loaded_.u, &loaded_.v};
    for (int p = 0; p < 3; ++p) {
      ::testing::AssertionResult sentinels = source_[p]->SentinelsIntact();
      if (!sentinels) return sentinels << " (source plane " << p << ")";
      if (source_[p]->Read() != *expected[p])
        return ::testing::AssertionFailure() << "source plane " << p << " was written";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  int32_t width_, height_;
  RigConfig config_;
  std::mt19937 rng_;
  velvane::WeightTables tables_;
  std::unique_ptr<GuardedPlane> source_[3];
  std::unique_ptr<GuardedPlane> packed_;
  std::unique_ptr<GuardedPlane> planar_[3];
  std::unique_ptr<GuardedPlane> flags_;
  Frame420 loaded_;
};

uint8_t Clamp(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Smooth chroma with a few rectangles where the two fields carry different
// colours, so that the detector fires in patches: whole vectors of flagged
// and of unflagged samples, and vectors that mix both at a patch's edge.
Frame420 PatchedCombFrame(int32_t width, int32_t height, std::mt19937& rng) {
  Frame420 frame = RandomFrame(width, height, rng);
  const int32_t cw = frame.chromaWidth(), ch = frame.chromaLines();
  for (std::vector<uint8_t>* plane : {&frame.u, &frame.v}) {
    const int base = static_cast<int>(rng() % 256), slope = static_cast<int>(rng() % 5) - 2;
    for (int32_t k = 0; k < ch; ++k)
      for (int32_t x = 0; x < cw; ++x)
        (*plane)[k * cw + x] = Clamp(base + slope * (x + k) + static_cast<int>(rng() % 3) - 1);
    for (int patches = 1 + static_cast<int>(rng() % 3); patches > 0; --patches) {
      const int32_t x0 = static_cast<int32_t>(rng() % cw), k0 = static_cast<int32_t>(rng() % ch);
      const int32_t x1 = x0 + 1 + static_cast<int32_t>(rng() % cw);
      const int32_t k1 = k0 + 2 + static_cast<int32_t>(rng() % ch);
      const int amplitude = static_cast<int>(rng() % 40);
      for (int32_t k = k0; k < std::min(k1, ch); ++k)
        for (int32_t x = x0; x < std::min(x1, cw); ++x)
          (*plane)[k * cw + x] = Clamp((*plane)[k * cw + x] + (k % 2 ? amplitude : -amplitude));
    }
  }
  return frame;
}

// Chroma lines that step by 0, t - 1, t or t + 1 up or down from anchors at
// and near the ends of the range, where saturating differences and the
// equality of a difference with the threshold decide.
Frame420 ThresholdEdgeFrame(int32_t width, int32_t height, uint8_t threshold, std::mt19937& rng) {
  Frame420 frame = RandomFrame(width, height, rng);
  const int anchors[] = {0, 1, 2, 128, 253, 254, 255};
  const int t = threshold;
  const int steps[] = {0, t - 1, t, t + 1};
  for (std::vector<uint8_t>* plane : {&frame.u, &frame.v}) {
    for (uint8_t& sample : *plane) {
      const int step = steps[rng() % 4] * (rng() % 2 ? 1 : -1);
      sample = Clamp(anchors[rng() % std::size(anchors)] + step);
    }
  }
  return frame;
}

constexpr uint8_t kThresholds[] = {0, 1, 4, 255};

// Every width from 4 to 80 (packed lines with 0 to 15 pairs past the last
// whole pass, planar ones with 0 to 15 samples, one or two passes of 16 and
// the pass of 8) with every height from 8 to 24 (none, one and several
// middle groups, and tail lines). Each size runs all four thresholds on one
// of four kinds of content, with the guard after the rows or before them and
// pitch signs rotating through positive, negative and mixed.
TEST(CombSse2Drivers, EqualTheirScalarTwinsForEverySize) {
  SKIP_WITHOUT_SSE2();
  std::mt19937 rng(20241101);
  int failures = 0, runs = 0, sizeIndex = 0;
  for (int32_t h = 8; h <= 24; ++h) {
    for (int32_t w = 4; w <= 80; ++w, ++sizeIndex) {
      const RigConfig& config = kRigConfigs[sizeIndex % 6];
      CombRig rig(w, h, config, static_cast<uint32_t>(rng()));
      const int content = sizeIndex / 6 % 4;
      for (uint8_t threshold : kThresholds) {
        const Frame420 source = content == 0   ? RandomFrame(w, h, rng)
                                : content == 1 ? CombedFrame(w, h, rng)
                                : content == 2 ? PatchedCombFrame(w, h, rng)
                                               : ThresholdEdgeFrame(w, h, threshold, rng);
        rig.LoadSource(source);
        for (const Driver& driver : kDrivers) {
          SCOPED_TRACE(std::string(driver.name) + ", " + SizeName(w, h) + ", threshold " +
                       std::to_string(threshold) + ", content " + std::to_string(content) +
                       ", " + Describe(config));
          const Frame422 expected = rig.Run(driver, false, threshold);
          const ::testing::AssertionResult same =
              FramesEqual(expected, rig.Run(driver, true, threshold));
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
TEST(CombSse2Drivers, WideFramesEqualTheReference) {
  SKIP_WITHOUT_SSE2();
  std::mt19937 rng(29);
  const int32_t sizes[][2] = {{202, 28}, {127, 33}, {720, 16}};
  for (const auto& size : sizes) {
    const int32_t w = size[0], h = size[1];
    CombRig rig(w, h, kRigConfigs[(w + h) % 6], 5);
    for (uint8_t threshold : {uint8_t{2}, uint8_t{9}, uint8_t{30}}) {
      const Frame420 source = threshold == 9 ? CombedFrame(w, h, rng)
                                             : PatchedCombFrame(w, h, rng);
      rig.LoadSource(source);
      for (const Driver& driver : kDrivers) {
        SCOPED_TRACE(std::string(driver.name) + ", " + SizeName(w, h) + ", threshold " +
                     std::to_string(threshold));
        EXPECT_TRUE(FramesEqual(Reference(source, driver.mode, driver.layout, threshold),
                                rig.Run(driver, true, threshold)));
      }
      EXPECT_TRUE(rig.SourceIntact());
    }
  }
}

#endif  // VELVANE_SSE2_PATHS

}  // namespace
}  // namespace velvane_test
