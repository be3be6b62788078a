// The sharp filter: known answers, whole frames of every mode and layout
// through the converter against the plain reference of
// tests/sharp_reference.cpp, and every vector routine against its scalar
// twin, called directly on guarded planes.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/convert_frame.h"
#include "core/converter.h"
#include "core/cpu_features.h"
#include "kernels/sharp_converters.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/sharp_reference.h"
#include "tests/twin_rig.h"

namespace velvane_test {
namespace {

// Chroma columns repeated across the width; luma random.
Frame420 ColumnFrame(int32_t width, const std::vector<uint8_t>& u, const std::vector<uint8_t>& v,
                     std::mt19937& rng) {
  Frame420 frame = RandomFrame(width, 2 * static_cast<int32_t>(u.size()), rng);
  for (int32_t k = 0; k < frame.chromaLines(); ++k) {
    for (int32_t x = 0; x < frame.chromaWidth(); ++x) {
      frame.U(k, x) = u[k];
      frame.V(k, x) = v[k];
    }
  }
  return frame;
}

int ChromaAt(const Frame422& out, int plane, int32_t line, int32_t x) {
  if (out.layout == Layout::Planar) return out.row(plane, line)[x];
  const uint8_t* pair = out.row(0, line) + 4 * x;
  const bool yuy2 = out.layout == Layout::YUY2;
  return plane == 1 ? pair[yuy2 ? 1 : 0] : pair[yuy2 ? 3 : 2];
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
        rig.UseFilter(velvane::FilterSharp);
        rig.LoadSource(source);
        const Frame422 out = rig.Run(Mode::Progressive, layout, 4, vector);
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
      rig.UseFilter(velvane::FilterSharp);
      rig.LoadSource(source);
      const Frame422 interlaced = rig.Run(Mode::Interlaced, layout, 4, vector);
      const Frame422 progressive = rig.Run(Mode::Progressive, layout, 4, vector);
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
// placements and positive, negative and mixed pitches, on the scalar path and
// on the best vector path of this processor.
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
      rig.UseFilter(velvane::FilterSharp);
      const Frame420 source =
          (sizeIndex + c) % 3 == 0 ? RandomFrame(w, h, rng) : CombedFrame(w, h, rng);
      rig.LoadSource(source);
      for (Layout layout : kAllLayouts) {
        for (Mode mode : kAllModes) {
          const uint8_t threshold =
              kThresholds[(sizeIndex + c + static_cast<int>(layout)) % std::size(kThresholds)];
          const Frame422 expected = SharpReference(source, mode, layout, threshold);
          for (bool vector : {false, true}) {
            SCOPED_TRACE(SizeName(w, h) + ", " + ModeName(mode) + ", " + LayoutName(layout) +
                         ", threshold " + std::to_string(threshold) + ", " + Describe(config) +
                         (vector ? ", vector path" : ", scalar path"));
            const ::testing::AssertionResult same =
                FramesEqual(expected, rig.Run(mode, layout, threshold, vector));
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
    const Frame422 bilinear = rig.Run(Mode::Test, layout, 4, true);
    rig.UseFilter(velvane::FilterSharp);
    EXPECT_TRUE(FramesEqual(bilinear, rig.Run(Mode::Test, layout, 4, true))) << LayoutName(layout);
    EXPECT_FALSE(FramesEqual(bilinear, rig.Run(Mode::Progressive, layout, 4, true)));
  }
}

// ---------------------------------------------------------------------------
// Vector twins, from a table: every routine of every instruction set against
// the scalar routine of the same mode and layout.

using Packed = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t, int32_t,
                        int32_t, int32_t, int32_t, int32_t);
using Planar = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*,
                        uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t, int32_t, int32_t);
using PackedComb = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t,
                            int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t,
                            velvane::FlagLines);
using PlanarComb = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*,
                            uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t, int32_t, int32_t, uint32_t, velvane::FlagLines);
using PackedAdaptive = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t,
                                int32_t, int32_t, int32_t, int32_t, int32_t, velvane::FlagLines);
using PlanarAdaptive = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                uint8_t*, uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t, int32_t, int32_t, int32_t, velvane::FlagLines);

// One routine of one instruction set; exactly one pointer is set.
struct Routine {
  Packed packed = nullptr;
  Planar planar = nullptr;
  PackedComb packedComb = nullptr;
  PlanarComb planarComb = nullptr;
  PackedAdaptive packedAdaptive = nullptr;
  PlanarAdaptive planarAdaptive = nullptr;
};

Routine Of(Packed f) { Routine r; r.packed = f; return r; }
Routine Of(Planar f) { Routine r; r.planar = f; return r; }
Routine Of(PackedComb f) { Routine r; r.packedComb = f; return r; }
Routine Of(PlanarComb f) { Routine r; r.planarComb = f; return r; }
Routine Of(PackedAdaptive f) { Routine r; r.packedAdaptive = f; return r; }
Routine Of(PlanarAdaptive f) { Routine r; r.planarAdaptive = f; return r; }

struct RoutineRow {
  const char* name;
  Layout layout;
  Routine scalar;
  Routine vector[2];  // SSE2, AVX2 (a routine with no pointer set where the build lacks it)
};

#if defined(VELVANE_SSE2_PATHS)
#define SHARP_SSE2(name) Of(velvane::name##_SSE2)
#else
#define SHARP_SSE2(name) Routine()
#endif
#if defined(VELVANE_AVX2_PATHS)
#define SHARP_AVX2(name) Of(velvane::name##_AVX2)
#else
#define SHARP_AVX2(name) Routine()
#endif
#define SHARP_ROW(name, layout) \
  {#name, layout, Of(velvane::name), {SHARP_SSE2(name), SHARP_AVX2(name)}}

const RoutineRow kRoutines[] = {
    SHARP_ROW(ConvertSharpProgressiveYUY2, Layout::YUY2),
    SHARP_ROW(ConvertSharpProgressiveUYVY, Layout::UYVY),
    SHARP_ROW(ConvertSharpProgressivePlanar, Layout::Planar),
    SHARP_ROW(ConvertSharpInterlacedYUY2, Layout::YUY2),
    SHARP_ROW(ConvertSharpInterlacedUYVY, Layout::UYVY),
    SHARP_ROW(ConvertSharpInterlacedPlanar, Layout::Planar),
    SHARP_ROW(ConvertSharpAutomaticYUY2, Layout::YUY2),
    SHARP_ROW(ConvertSharpAutomaticUYVY, Layout::UYVY),
    SHARP_ROW(ConvertSharpAutomaticPlanar, Layout::Planar),
    SHARP_ROW(ConvertSharpAdaptiveYUY2, Layout::YUY2),
    SHARP_ROW(ConvertSharpAdaptiveUYVY, Layout::UYVY),
    SHARP_ROW(ConvertSharpAdaptivePlanar, Layout::Planar),
};

bool HasAny(const Routine& r) {
  return r.packed || r.planar || r.packedComb || r.planarComb || r.packedAdaptive ||
         r.planarAdaptive;
}

void Call(const Routine& r, const TwinCall& c, uint8_t threshold) {
  if (r.packed) r.packed(c.y, c.u, c.v, c.d, c.width, c.height, c.py, c.pu, c.pv, c.dp);
  if (r.planar)
    r.planar(c.y, c.u, c.v, c.dy, c.du, c.dv, c.width, c.cw, c.cw, c.height, c.srcModulo, c.pu,
             c.pv, c.dstModulo, c.dpu, c.dpv);
  if (r.packedComb)
    r.packedComb(c.y, c.u, c.v, c.d, c.width, c.height, c.py, c.pu, c.pv, c.dp, threshold,
                 c.flags);
  if (r.planarComb)
    r.planarComb(c.y, c.u, c.v, c.dy, c.du, c.dv, c.width, c.cw, c.height, c.srcModulo, c.pu,
                 c.pv, c.dstModulo, c.dpu, c.dpv, threshold, c.flags);
  if (r.packedAdaptive)
    r.packedAdaptive(c.y, c.u, c.v, c.d, c.width, c.height, c.py, c.pu, c.pv, c.dp, c.flags);
  if (r.planarAdaptive)
    r.planarAdaptive(c.y, c.u, c.v, c.dy, c.du, c.dv, c.width, c.cw, c.height, c.srcModulo, c.pu,
                     c.pv, c.dstModulo, c.dpu, c.dpv, c.flags);
}

struct InstructionSet {
  const char* name;
  bool usable;
};

// Every width from 4 to 80 and some wide ones, with every height from 8 to
// 24 (wide ones fewer), in two rig configurations per size, the flag lines
// exactly (width + 1) / 2 bytes on guard pages.
TEST(SharpTwins, EqualTheirScalarTwinsForEverySize) {
  const velvane::CpuFeatures cpu = velvane::DetectCpuFeatures();
  const InstructionSet sets[2] = {
      {"SSE2", velvane::Sse2RoutinesBuilt() && cpu.sse2},
      {"AVX2", velvane::Avx2RoutinesBuilt() && cpu.avx2 && cpu.sse2}};
  int runs = 0, failures = 0, sizeIndex = 0;
  std::mt19937 rng(20261223);
  std::vector<SweepSize> sizes;
  for (int32_t h = 8; h <= 24; ++h)
    for (int32_t w = 4; w <= 80; ++w) sizes.push_back({w, h});
  for (int32_t w : {127, 128, 129, 515, 520, 1030})
    for (int32_t h : {8, 12, 17}) sizes.push_back({w, h});
  for (const SweepSize size : sizes) {
    const RigConfig* configs[2] = {&kRigConfigs[sizeIndex % 3],
                                   &kRigConfigs[3 + (sizeIndex + 1) % 3]};
    ++sizeIndex;
    for (const RigConfig* config : configs) {
      TwinRig rig(size.width, size.height, *config, static_cast<uint32_t>(rng()), 0);
      rig.LoadSource(sizeIndex % 2 ? RandomFrame(size.width, size.height, rng)
                                   : CombedFrame(size.width, size.height, rng));
      const uint8_t threshold = kThresholds[sizeIndex % std::size(kThresholds)];
      for (const RoutineRow& row : kRoutines) {
        const Frame422 expected = rig.Run(row.layout, std::string(row.name) + " (scalar)",
                                          [&](const TwinCall& c) { Call(row.scalar, c, threshold); });
        for (int s = 0; s < 2; ++s) {
          if (!sets[s].usable || !HasAny(row.vector[s])) continue;
          const std::string what = std::string(row.name) + "_" + sets[s].name;
          SCOPED_TRACE(what + ", " + SizeName(size.width, size.height) + ", threshold " +
                       std::to_string(threshold) + ", " + Describe(*config));
          const ::testing::AssertionResult same = FramesEqual(
              expected,
              rig.Run(row.layout, what, [&](const TwinCall& c) { Call(row.vector[s], c, threshold); }));
          ++runs;
          EXPECT_TRUE(same);
          if (!same && ++failures >= 20) FAIL() << "stopping after 20 mismatching frames";
        }
      }
      EXPECT_TRUE(rig.SourceIntact());
    }
  }
  for (const InstructionSet& set : sets) {
    if (!set.usable)
      std::printf("[ SKIPPED  ] %s: not in this build, or not on this processor\n", set.name);
  }
  if (runs == 0) GTEST_SKIP() << "no vector routine of the sharp filter can run here";
  std::printf("[ NOTE     ] %d vector frames compared with their scalar twins\n", runs);
}

}  // namespace
}  // namespace velvane_test
