// SPDX-License-Identifier: MIT
// The NEON field-shift decision (kernels/arm/field_shift_neon.h) against
// the scalar routine (kernels/adaptive_decision.h): the same decision bytes
// for pictures of every kind the sums tell apart, at sizes around the steps
// and blocks (odd ones, a last block narrower than a step, 1080p), bytes and
// words at 10, 12 and 16 bits (words above the maximum included), both
// pitch signs, luma, scratch and decisions each against a guard page, the
// scratch given as garbage and exactly FieldShiftScratchSize entries long.
//
// The NEON routine keeps the scalar routine's scratch layout, whose first
// entries are the sums of each pair and block; those are compared as well,
// which catches a wrong term that none of these pictures' decisions shows.
//
// Built everywhere; it runs only in aarch64 builds with the NEON set and
// says so elsewhere. Under emulation every case here costs: the table stays
// short, and 1080p comes once for bytes and once for words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "kernels/adaptive_decision.h"
#include "kernels/arm/field_shift_neon.h"
#include "tests/guarded_planes.h"

namespace velvane_test {
namespace {

using ByteRoutine = decltype(&velvane::DecideFieldShift);
using WordRoutine = decltype(&velvane::DecideFieldShiftWords);
static_assert(std::is_same_v<decltype(&velvane::DecideFieldShift_NEON), ByteRoutine> &&
                  std::is_same_v<decltype(&velvane::DecideFieldShiftWords_NEON), WordRoutine>,
              "the NEON routines take the scalar routines' arguments");
#if defined(__aarch64__) && VELVANE_EXPECT_NEON
constexpr ByteRoutine kNeonBytes = velvane::DecideFieldShift_NEON;
constexpr WordRoutine kNeonWords = velvane::DecideFieldShiftWords_NEON;
constexpr bool kNeonBuilt = true;
#else
constexpr ByteRoutine kNeonBytes = nullptr;
constexpr WordRoutine kNeonWords = nullptr;
constexpr bool kNeonBuilt = false;
#endif

enum class Content { Random, Comb, Pan, PanSweep, EdgePan, Steps, Flat, Extremes, AboveMaximum };

const char* Name(Content c) {
  switch (c) {
    case Content::Random:
      return "random";
    case Content::Comb:
      return "comb";
    case Content::Pan:
      return "pan";
    case Content::PanSweep:
      return "pans of every speed";
    case Content::EdgePan:
      return "a pan at the line's ends only";
    case Content::Steps:
      return "steps";
    case Content::Flat:
      return "flat";
    case Content::Extremes:
      return "0 and maximum";
    default:
      return "words above the maximum";
  }
}

struct Picture {
  int32_t width, height, depth;
  std::vector<uint16_t> y;  // words as given, above the depth's maximum too
};

// A smooth texture whose bottom field lies dx(x, n) pixels right and dy
// lines down of where the top field has it.
template <typename Shift>
void Texture(Picture* p, int64_t maximum, Shift shift) {
  const double pi = std::acos(-1.0);
  for (int32_t n = 0; n < p->height; ++n)
    for (int32_t x = 0; x < p->width; ++x) {
      double dx = 0, dy = 0;
      if (n % 2) shift(x, n, &dx, &dy);
      const double sx = x - dx, sy = n - dy;
      const double v = 0.5 + 0.3 * std::sin(2 * pi * sx / 11.0) * std::cos(2 * pi * sy / 23.0) +
                       0.15 * std::sin(2 * pi * sy / 7.0 + 0.7);
      p->y[static_cast<size_t>(n) * p->width + x] = static_cast<uint16_t>(std::lround(v * maximum));
    }
}

Picture Make(Content content, int32_t width, int32_t height, int32_t depth, std::mt19937& rng) {
  Picture p{width, height, depth, std::vector<uint16_t>(static_cast<size_t>(width) * height)};
  const int64_t maximum = (int64_t{1} << depth) - 1;
  auto at = [&](int32_t n, int32_t x) -> uint16_t& { return p.y[static_cast<size_t>(n) * width + x]; };
  std::uniform_int_distribution<int64_t> any(0, maximum);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  switch (content) {
    case Content::Random:
      for (auto& v : p.y) v = static_cast<uint16_t>(any(rng));
      break;
    case Content::Comb: {  // the fields a level or a full swing apart, with a little noise
      const int64_t top = any(rng), bottom = rng() % 2 ? std::min(top + 1, maximum) : any(rng);
      for (int32_t n = 0; n < height; ++n)
        for (int32_t x = 0; x < width; ++x)
          at(n, x) =
              static_cast<uint16_t>(std::clamp<int64_t>((n % 2 ? bottom : top) + rng() % 3 - 1, 0, maximum));
      break;
    }
    case Content::Pan: {
      const double dx = 2.4 * unit(rng) - 1.2, dy = 2.4 * unit(rng) - 1.2;
      Texture(&p, maximum, [&](int32_t, int32_t, double* x, double* y) { *x = dx, *y = dy; });
      break;
    }
    case Content::PanSweep:  // the shift changes from block to block and pair to pair
      Texture(&p, maximum, [](int32_t x, int32_t n, double* dx, double* dy) {
        *dx = 0.07 * ((x / 96) % 23) - 0.77;
        *dy = 0.09 * (((n / 2) / 3) % 19) - 0.81 + 0.01 * (x / 96);
      });
      break;
    case Content::EdgePan: {  // flat but for the first and last 20 columns: the clamped columns weigh most
      const double dx = 2.4 * unit(rng) - 1.2, dy = 1.2 * unit(rng) - 0.6;
      Texture(&p, maximum, [&](int32_t, int32_t, double* x, double* y) { *x = dx, *y = dy; });
      const uint16_t level = static_cast<uint16_t>(maximum / 2);
      for (int32_t n = 0; n < height; ++n)
        for (int32_t x = 20; x < width - 20; ++x) at(n, x) = level;
      break;
    }
    case Content::Steps: {  // edges across and down, on the pairs and between them
      const int32_t across = 1 + static_cast<int32_t>(rng() % 13), down = 1 + static_cast<int32_t>(rng() % 5);
      const int64_t a = any(rng), b = any(rng);
      for (int32_t n = 0; n < height; ++n)
        for (int32_t x = 0; x < width; ++x)
          at(n, x) = static_cast<uint16_t>(((x / across) + (n / down)) % 2 ? a : b);
      break;
    }
    case Content::Flat:
      std::fill(p.y.begin(), p.y.end(), static_cast<uint16_t>(rng() % 3 == 0 ? maximum : any(rng)));
      break;
    case Content::Extremes:  // the largest terms: 0 and the maximum by line, column and both
      for (int32_t n = 0; n < height; ++n)
        for (int32_t x = 0; x < width; ++x) {
          const int32_t pattern = (x / 40) % 3;
          const bool high = pattern == 0 ? n % 2 : pattern == 1 ? (n + x) % 2 : x % 2;
          at(n, x) = static_cast<uint16_t>(high ? maximum : 0);
        }
      break;
    case Content::AboveMaximum:  // the clamp: at 16 bits the largest words
      for (int32_t n = 0; n < height; ++n)
        for (int32_t x = 0; x < width; ++x)
          at(n, x) = static_cast<uint16_t>(n % 2 ? 65535 - rng() % 3 : rng() % 65536);
      break;
  }
  return p;
}

struct Run {
  std::vector<uint8_t> decisions;
  std::vector<velvane::FieldShiftSums> pairSums;  // the first entries of the scratch
  ::testing::AssertionResult sentinels = ::testing::AssertionSuccess();
};

// One routine's decisions: the luma from a guarded plane laid out with
// `pitchSign`, the scratch full of garbage and exactly as long as the scalar
// routine's, scratch and decisions right against a guard page on the side
// `placement` names.
Run Decide(const Picture& p, bool sharp, bool neon, int pitchSign, Placement placement) {
  const int32_t sampleBytes = p.depth == 8 ? 1 : 2;
  GuardedPlane luma(p.height, p.width * sampleBytes, placement, pitchSign);
  std::vector<uint8_t> bytes(p.y.size() * sampleBytes);
  if (p.depth == 8)
    std::transform(p.y.begin(), p.y.end(), bytes.begin(), [](uint16_t v) { return static_cast<uint8_t>(v); });
  else
    std::memcpy(bytes.data(), p.y.data(), bytes.size());
  luma.Write(bytes);
  const size_t entries = velvane::FieldShiftScratchSize(p.width, p.height);
  GuardedPlane scratch(1, static_cast<int32_t>(entries * sizeof(velvane::FieldShiftSums)), placement, 1);
  std::mt19937 garbage(static_cast<uint32_t>(entries));
  scratch.FillRandom(garbage);
  const int32_t count = (p.height + 1) / 2 * velvane::FieldShiftBlocks(p.width);
  GuardedPlane decisions(1, count, placement, 1);
  decisions.Fill(0xEE);
  auto* sums = reinterpret_cast<velvane::FieldShiftSums*>(scratch.base());
  SetCrashContext(std::string(neon ? "NEON" : "scalar") + " field-shift decision, " +
                  std::to_string(p.width) + "x" + std::to_string(p.height) + ", " + std::to_string(p.depth) +
                  " bits, pitch sign " + std::to_string(pitchSign) + ", " + PlacementName(placement));
  if (p.depth == 8) {
    (neon ? kNeonBytes : velvane::DecideFieldShift)(luma.base(), luma.pitch(), p.width, p.height, sharp, sums,
                                                    decisions.base());
  } else {
    const auto* words = reinterpret_cast<const uint16_t*>(luma.base());
    (neon ? kNeonWords : velvane::DecideFieldShiftWords)(words, luma.pitch(), p.width, p.height, p.depth,
                                                         sharp, sums, decisions.base());
  }
  Run run{decisions.Read(), std::vector<velvane::FieldShiftSums>(sums, sums + count)};
  if (!luma.SentinelsIntact())
    run.sentinels = luma.SentinelsIntact() << " (luma)";
  else if (!scratch.SentinelsIntact())
    run.sentinels = scratch.SentinelsIntact() << " (scratch)";
  else if (!decisions.SentinelsIntact())
    run.sentinels = decisions.SentinelsIntact() << " (decisions)";
  return run;
}

std::string Show(const std::vector<uint8_t>& d) {
  std::string s;
  for (uint8_t v : d) s += v == 0 ? 'P' : v == 1 ? 'I' : '?';
  return s;
}

// The first pair and block whose sums differ, and how.
::testing::AssertionResult SameSums(const std::vector<velvane::FieldShiftSums>& got,
                                    const std::vector<velvane::FieldShiftSums>& want, int32_t blocks) {
  for (size_t i = 0; i < want.size(); ++i) {
    const velvane::FieldShiftSums &a = got[i], &b = want[i];
    const int64_t g[] = {a.e0, a.ep, a.em, a.vn, a.vd, a.lf, a.li, a.gs, a.ga, a.pa, a.pb};
    const int64_t w[] = {b.e0, b.ep, b.em, b.vn, b.vd, b.lf, b.li, b.gs, b.ga, b.pa, b.pb};
    const char* names[] = {"e0", "ep", "em", "vn", "vd", "lf", "li", "gs", "ga", "pa", "pb"};
    for (int k = 0; k < 11; ++k)
      if (g[k] != w[k])
        return ::testing::AssertionFailure() << "pair " << i / blocks << ", block " << i % blocks << ": "
                                             << names[k] << " " << g[k] << ", the scalar routine's " << w[k];
  }
  return ::testing::AssertionSuccess();
}

struct Tally {
  int interlaced = 0, progressive = 0;
};

// The NEON decisions of `p` against the scalar ones, with each filter, both
// pitch signs and (unless `onePlacement`) both guard placements.
void Compare(const Picture& p, const std::string& what, bool onePlacement, Tally* tally) {
  for (bool sharp : {false, true}) {
    const Run want = Decide(p, sharp, false, 1, Placement::GuardAfter);
    ASSERT_TRUE(want.sentinels) << what;
    for (uint8_t v : want.decisions) (v ? tally->interlaced : tally->progressive) += 1;
    for (int pitchSign : {1, -1})
      for (Placement placement : {Placement::GuardAfter, Placement::GuardBefore}) {
        if (onePlacement && (placement == Placement::GuardAfter) != (pitchSign > 0)) continue;
        const Run got = Decide(p, sharp, true, pitchSign, placement);
        const std::string where = what + ", " + (sharp ? "sharp" : "bilinear") + ", pitch sign " +
                                  std::to_string(pitchSign) + ", " + PlacementName(placement);
        EXPECT_TRUE(got.sentinels) << where;
        EXPECT_EQ(Show(got.decisions), Show(want.decisions)) << where;
        EXPECT_TRUE(SameSums(got.pairSums, want.pairSums, velvane::FieldShiftBlocks(p.width))) << where;
      }
  }
}

// Around the steps of 16 bytes and 8 words, the blocks of 96 columns and
// the least size: a line of one step, of one step and a column, a last
// block narrower than a step or than one column past it.
struct Size {
  int32_t width, height;
};
constexpr Size kSizes[] = {{4, 8},    {5, 9},    {15, 8},  {16, 10}, {17, 11}, {31, 12},
                           {32, 13},  {33, 9},   {95, 14}, {96, 16}, {97, 17}, {113, 35},
                           {191, 36}, {193, 40}, {208, 9}, {290, 41}};
constexpr Content kContents[] = {Content::Random,  Content::Comb,  Content::Pan,  Content::PanSweep,
                                 Content::EdgePan, Content::Steps, Content::Flat, Content::Extremes};

void SkipWithoutNeon() {
  if (!kNeonBuilt)
    GTEST_SKIP()
        << "the NEON field-shift decision is not in this build (it exists in aarch64 builds with the "
           "NEON set)";
}

std::string Described(const Picture& p, Content c) {
  return std::string(Name(c)) + ", " + std::to_string(p.width) + "x" + std::to_string(p.height) + ", " +
         std::to_string(p.depth) + " bits";
}

TEST(FieldShiftNeon, BytesDecideAsTheScalarRoutine) {
  SkipWithoutNeon();
  if (IsSkipped()) return;
  std::mt19937 rng(3232);
  Tally tally;
  for (const Size& s : kSizes)
    for (Content c : kContents) {
      const Picture p = Make(c, s.width, s.height, 8, rng);
      Compare(p, Described(p, c), false, &tally);
    }
  const Picture hd = Make(Content::PanSweep, 1920, 1080, 8, rng);
  Compare(hd, Described(hd, Content::PanSweep), true, &tally);
  // Both choices come up often, so a routine stuck on one fails.
  EXPECT_GT(tally.interlaced, 2000);
  EXPECT_GT(tally.progressive, 2000);
}

// Words clamped to the depth's maximum, up to 16 bits, where the squares
// and products leave 32 bits.
TEST(FieldShiftNeon, WordsDecideAsTheScalarRoutine) {
  SkipWithoutNeon();
  if (IsSkipped()) return;
  std::mt19937 rng(1216);
  Tally tally;
  for (int32_t depth : {10, 12, 16})
    for (const Size& s : kSizes)
      for (Content c : kContents) {
        const Picture p = Make(c, s.width, s.height, depth, rng);
        Compare(p, Described(p, c), false, &tally);
      }
  for (int32_t depth : {10, 16})
    for (const Size& s : {Size{97, 17}, Size{290, 41}}) {
      const Picture p = Make(Content::AboveMaximum, s.width, s.height, depth, rng);
      Compare(p, Described(p, Content::AboveMaximum), false, &tally);
    }
  const Picture hd = Make(Content::PanSweep, 1920, 1080, 16, rng);
  Compare(hd, Described(hd, Content::PanSweep), true, &tally);
  EXPECT_GT(tally.interlaced, 2000);
  EXPECT_GT(tally.progressive, 2000);
}

}  // namespace
}  // namespace velvane_test
