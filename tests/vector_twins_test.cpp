// SPDX-License-Identifier: MIT
// The vector frame routines of Progressive and Interlaced mode, every entry
// of every vector table that can run here, against the worked examples and
// flat frames; and the SSE2 row kernels against the blend formulas (the
// comparison with the scalar twins is tests/routine_harness.cpp). Every test
// calls the vector routines themselves; each runs once per vector set, and
// where a set's table cannot run (by the compiler's own processor check) its
// tests skip and say why.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/frame_rig.h"
#include "tests/guarded_planes.h"
#include "tests/reference.h"
#include "tests/twin_rig.h"

#include "tests/vector_tables.h"

#if VELVANE_EXPECT_SSE2
#include "kernels/x86/sse2_routines.h"
#endif

namespace velvane_test {
namespace {

// ---------------------------------------------------------------------------
// Drivers

using Driver = VectorEntry;

// The Progressive and Interlaced entries of one vector set.
class VectorDrivers : public VectorEntryTest {
 protected:
  VectorDrivers() : VectorEntryTest({Mode::Progressive, Mode::Interlaced}) {}
};
VELVANE_PER_VECTOR_SET(VectorDrivers);

// One vector routine, or its scalar twin, on the rig's planes.
Frame422 RunDriver(TwinRig& rig, const Driver& driver, bool vector) {
  return rig.Run(driver.layout, vector ? driver.name : "its scalar twin", [&](const TwinCall& c) {
    CallEntry(vector ? *driver.vector : *driver.scalar, c, 0);
  });
}

// Checks that line d of every chroma column holds u[d] and v[d], and luma is
// the source's.
::testing::AssertionResult HoldsColumns(const Frame422& out, const Frame420& source,
                                        const std::vector<uint8_t>& u,
                                        const std::vector<uint8_t>& v) {
  const int32_t cw = source.chromaWidth();
  for (int32_t d = 0; d < out.height; ++d) {
    for (int32_t x = 0; x < cw; ++x) {
      int gotU, gotV, y0, y1;
      if (out.layout == Layout::Planar) {
        gotU = out.row(1, d)[x];
        gotV = out.row(2, d)[x];
        y0 = y1 = -1;
      } else {
        const uint8_t* pair = out.row(0, d) + 4 * x;
        const bool yuy2 = out.layout == Layout::YUY2;
        gotU = yuy2 ? pair[1] : pair[0];
        gotV = yuy2 ? pair[3] : pair[2];
        y0 = yuy2 ? pair[0] : pair[1];
        y1 = yuy2 ? pair[2] : pair[3];
      }
      if (gotU != u[d] || gotV != v[d]) {
        return ::testing::AssertionFailure() << "line " << d << " column " << x << ": U " << gotU
                                             << " V " << gotV << ", expected U " << int{u[d]}
                                             << " V " << int{v[d]};
      }
      if (out.layout != Layout::Planar) {
        const int32_t last = source.width - 1;
        const int32_t x0 = 2 * x, x1 = 2 * x + 1 > last ? last : 2 * x + 1;
        const uint8_t* luma = source.y.data() + d * source.width;
        if (y0 != luma[x0] || y1 != luma[x1])
          return ::testing::AssertionFailure() << "line " << d << " pair " << x << ": luma";
      }
    }
    if (out.layout == Layout::Planar &&
        std::memcmp(out.row(0, d), source.y.data() + d * source.width,
                    static_cast<size_t>(source.width)) != 0)
      return ::testing::AssertionFailure() << "luma line " << d << " differs from the source";
  }
  return ::testing::AssertionSuccess();
}

// The worked examples of both modes, at widths where the kernels do all of a
// blended line (4 and 16), and where whole vectors, single steps and the
// scalar tail share it (50).
TEST_P(VectorDrivers, WorkedExamples) {
  const std::vector<Driver>& drivers = entries();
  struct Example {
    Mode mode;
    std::vector<uint8_t> u, v, expectedU, expectedV;
  };
  const Example examples[] = {
      {Mode::Progressive,
       {20, 61, 99, 140},
       {235, 194, 156, 115},
       {20, 30, 51, 71, 90, 109, 130, 140},
       {235, 225, 204, 185, 166, 146, 125, 115}},
      {Mode::Interlaced,
       {20, 61, 99, 140},
       {20, 61, 99, 140},
       {20, 61, 50, 71, 89, 110, 99, 140},
       {20, 61, 50, 71, 89, 110, 99, 140}},
  };
  std::mt19937 rng(7);
  for (const Example& e : examples) {
    for (int32_t w : {4, 16, 50}) {
      const Frame420 source = ColumnFrame(w, e.u, e.v, rng);
      for (const RigConfig& config : {kRigConfigs[0], kRigConfigs[4]}) {
        TwinRig rig(w, 8, config, 1);
        rig.LoadSource(source);
        for (const Driver& driver : drivers) {
          if (driver.mode != e.mode) continue;
          SCOPED_TRACE(std::string(driver.name) + ", width " + std::to_string(w) + ", " +
                       Describe(config));
          EXPECT_TRUE(
              HoldsColumns(RunDriver(rig, driver, true), source, e.expectedU, e.expectedV));
        }
      }
    }
  }
}

// Frames of all 0 and all 255 come out as all 0 and all 255: no saturation
// or rounding shows, in any form of the kernels or in the tails.
TEST_P(VectorDrivers, FlatExtremeFramesStayFlat) {
  const std::vector<Driver>& drivers = entries();
  for (uint8_t value : {uint8_t{0}, uint8_t{255}}) {
    for (const auto& size : {std::pair<int32_t, int32_t>{70, 12}, {37, 13}}) {
      Frame420 source(size.first, size.second);
      for (auto* plane : {&source.y, &source.u, &source.v})
        std::fill(plane->begin(), plane->end(), value);
      TwinRig rig(size.first, size.second, kRigConfigs[1], 3);
      rig.LoadSource(source);
      for (const Driver& driver : drivers) {
        SCOPED_TRACE(std::string(driver.name) + ", " + SizeName(size.first, size.second) +
                     ", every sample " + std::to_string(value));
        const Frame422 out = RunDriver(rig, driver, true);
        for (int32_t p = 0; p < out.planeCount(); ++p) {
          for (size_t i = 0; i < out.planes[p].size(); ++i) {
            if (out.planes[p][i] == value) continue;
            ADD_FAILURE() << "plane " << p << " byte " << i << " is " << int{out.planes[p][i]};
            break;
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// SSE2 row kernels

#if VELVANE_EXPECT_SSE2

#define SKIP_WITHOUT_SSE2()                                   \
  if (!ProcessorHas(velvane::InstructionSet::Sse2))            \
  GTEST_SKIP() << "this processor has no SSE2 (by the compiler's check)"

enum class Formula { Mix31, Mix35, Mix71 };

int Blend(Formula f, int a, int b) {
  switch (f) {
    case Formula::Mix31: return (3 * a + b + 2) >> 2;
    case Formula::Mix35: return (3 * a + 5 * b + 4) >> 3;
    case Formula::Mix71: return (7 * a + b + 4) >> 3;
  }
  return -1;
}

using PackedKernel = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*,
                              const uint8_t*, uint8_t*, uint32_t);
using ChromaKernel = void (*)(const uint8_t*, const uint8_t*, uint8_t*, uint32_t);

struct PackedKernelCase {
  const char* name;
  Formula formula;
  bool yuy2;
  PackedKernel kernel;
};
const PackedKernelCase kPackedKernels[] = {
    {"PackRowYUY2Mix31_SSE2", Formula::Mix31, true, velvane::PackRowYUY2Mix31_SSE2},
    {"PackRowUYVYMix31_SSE2", Formula::Mix31, false, velvane::PackRowUYVYMix31_SSE2},
    {"PackRowYUY2Mix35_SSE2", Formula::Mix35, true, velvane::PackRowYUY2Mix35_SSE2},
    {"PackRowUYVYMix35_SSE2", Formula::Mix35, false, velvane::PackRowUYVYMix35_SSE2},
    {"PackRowYUY2Mix71_SSE2", Formula::Mix71, true, velvane::PackRowYUY2Mix71_SSE2},
    {"PackRowUYVYMix71_SSE2", Formula::Mix71, false, velvane::PackRowUYVYMix71_SSE2},
};

struct ChromaKernelCase {
  const char* name;
  Formula formula;
  ChromaKernel kernel;
};
const ChromaKernelCase kChromaKernels[] = {
    {"ChromaRowMix31_SSE2", Formula::Mix31, velvane::ChromaRowMix31_SSE2},
    {"ChromaRowMix35_SSE2", Formula::Mix35, velvane::ChromaRowMix35_SSE2},
    {"ChromaRowMix71_SSE2", Formula::Mix71, velvane::ChromaRowMix71_SSE2},
};

// The packed bytes that `steps` steps must write.
std::vector<uint8_t> ExpectedPacked(const PackedKernelCase& k, const uint8_t* luma,
                                    const uint8_t* ua, const uint8_t* ub, const uint8_t* va,
                                    const uint8_t* vb, uint32_t steps) {
  std::vector<uint8_t> out;
  for (uint32_t x = 0; x < 2 * steps; ++x) {
    const auto u = static_cast<uint8_t>(Blend(k.formula, ua[x], ub[x]));
    const auto v = static_cast<uint8_t>(Blend(k.formula, va[x], vb[x]));
    const uint8_t y0 = luma[2 * x], y1 = luma[2 * x + 1];
    if (k.yuy2)
      out.insert(out.end(), {y0, u, y1, v});
    else
      out.insert(out.end(), {u, y0, v, y1});
  }
  return out;
}

// Step counts that run each form alone and in every combination: packed
// kernels take 8 steps per whole vector, then 4 in a half vector, then single
// steps; chroma kernels 2 steps per whole vector, then a single step. Each
// input and the output lie on guard pages of their own with the
// guard on either side, so a kernel that touches one byte beyond its steps
// faults or damages a sentinel.
constexpr uint32_t kStepCounts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 23};

TEST(Sse2RowKernels, PackedKernelsTouchExactlyTheirSteps) {
  SKIP_WITHOUT_SSE2();
  std::mt19937 rng(11);
  for (const PackedKernelCase& k : kPackedKernels) {
    for (Placement at : {Placement::GuardAfter, Placement::GuardBefore}) {
      for (uint32_t steps : kStepCounts) {
        SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(steps) + " steps, " +
                     PlacementName(at));
        const auto n = static_cast<int32_t>(steps);
        GuardedPlane luma(1, 4 * n, at, 1, 0);
        GuardedPlane chroma[4] = {{1, 2 * n, at, 1, 1},
                                  {1, 2 * n, at, 1, 2},
                                  {1, 2 * n, at, 1, 3},
                                  {1, 2 * n, at, 1, 4}};
        GuardedPlane dst(1, 8 * n, at, 1, 5);
        luma.FillRandom(rng);
        for (GuardedPlane& c : chroma) c.FillRandom(rng);
        dst.FillRandom(rng);
        const std::vector<uint8_t> expected = ExpectedPacked(
            k, luma.base(), chroma[0].base(), chroma[1].base(), chroma[2].base(),
            chroma[3].base(), steps);
        SetCrashContext(std::string(k.name) + " with " + std::to_string(steps) + " steps");
        k.kernel(luma.base(), chroma[0].base(), chroma[1].base(), chroma[2].base(),
                 chroma[3].base(), dst.base(), steps);
        SetCrashContext("(between runs)");
        EXPECT_EQ(dst.Read(), expected);
        EXPECT_TRUE(dst.SentinelsIntact());
        EXPECT_TRUE(luma.SentinelsIntact());
        for (const GuardedPlane& c : chroma) EXPECT_TRUE(c.SentinelsIntact());
      }
    }
  }
}

TEST(Sse2RowKernels, ChromaKernelsTouchExactlyTheirSteps) {
  SKIP_WITHOUT_SSE2();
  std::mt19937 rng(13);
  for (const ChromaKernelCase& k : kChromaKernels) {
    for (Placement at : {Placement::GuardAfter, Placement::GuardBefore}) {
      for (uint32_t steps : kStepCounts) {
        SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(steps) + " steps, " +
                     PlacementName(at));
        const auto n = static_cast<int32_t>(8 * steps);
        GuardedPlane a(1, n, at, 1, 0), b(1, n, at, 1, 1), dst(1, n, at, 1, 2);
        a.FillRandom(rng);
        b.FillRandom(rng);
        dst.FillRandom(rng);
        std::vector<uint8_t> expected(static_cast<size_t>(n));
        for (int32_t x = 0; x < n; ++x)
          expected[x] = static_cast<uint8_t>(Blend(k.formula, a.base()[x], b.base()[x]));
        SetCrashContext(std::string(k.name) + " with " + std::to_string(steps) + " steps");
        k.kernel(a.base(), b.base(), dst.base(), steps);
        SetCrashContext("(between runs)");
        EXPECT_EQ(dst.Read(), expected);
        EXPECT_TRUE(dst.SentinelsIntact());
        EXPECT_TRUE(a.SentinelsIntact());
        EXPECT_TRUE(b.SentinelsIntact());
      }
    }
  }
}

// All 65,536 operand pairs through each kernel, and 8 more, so that the
// lines end in the single-step form. The byte-domain blends are exact by
// construction; this shows it for every input.
TEST(Sse2RowKernels, EveryOperandPairGivesTheFormula) {
  SKIP_WITHOUT_SSE2();
  constexpr int32_t kPairs = 65536 + 8;
  std::vector<uint8_t> a(kPairs), b(kPairs);
  for (int32_t i = 0; i < kPairs; ++i) {
    // An odd multiplier walks every pair once (mod 65536), scattered over
    // the lanes of both forms.
    const uint32_t p = (static_cast<uint32_t>(i) * 40503u) & 0xFFFFu;
    a[i] = static_cast<uint8_t>(p >> 8);
    b[i] = static_cast<uint8_t>(p);
  }
  std::mt19937 rng(17);
  std::vector<uint8_t> luma(2 * kPairs);
  for (uint8_t& y : luma) y = static_cast<uint8_t>(rng());

  for (const ChromaKernelCase& k : kChromaKernels) {
    SCOPED_TRACE(k.name);
    std::vector<uint8_t> out(kPairs);
    k.kernel(a.data(), b.data(), out.data(), kPairs / 8);
    int mismatches = 0;
    for (int32_t i = 0; i < kPairs && mismatches < 5; ++i) {
      if (out[i] == Blend(k.formula, a[i], b[i])) continue;
      ++mismatches;
      ADD_FAILURE() << "(" << int{a[i]} << ", " << int{b[i]} << ") gave " << int{out[i]};
    }
  }
  for (const PackedKernelCase& k : kPackedKernels) {
    SCOPED_TRACE(k.name);
    // V blends the pairs the other way round.
    std::vector<uint8_t> out(4 * kPairs);
    k.kernel(luma.data(), a.data(), b.data(), b.data(), a.data(), out.data(), kPairs / 2);
    EXPECT_EQ(out, ExpectedPacked(k, luma.data(), a.data(), b.data(), b.data(), a.data(),
                                  kPairs / 2));
  }
}

#else

TEST(Sse2RowKernels, NeedAnSse2Build) {
  GTEST_SKIP() << "this build has no SSE2 routines: the SSE2 row kernels are not tested";
}

#endif  // VELVANE_EXPECT_SSE2

}  // namespace
}  // namespace velvane_test
