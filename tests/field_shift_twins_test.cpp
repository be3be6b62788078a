// SPDX-License-Identifier: MIT
// The vector decisions from how far the fields stand apart
// (kernels/x86/field_shift_x86.h) against the scalar routine
// (kernels/adaptive_decision.h): the same decision bytes over widths 4 to
// 300 and frames of 1080 and 2160 lines, heights around the pair ring (64
// pairs), both pitch signs and guard sides, on random and structured luma
// (combs, fields shifted across and down, steps, flat, 0 and the maximum in
// the patterns that make the sums largest, words above the maximum), bytes
// and words at 9 to 16 bits. The luma, the scratch and the decisions lie
// next to guard pages, the scratch full of garbage, the decisions too. One
// test per set, skipped with the reason where the set cannot run here or has
// no decision routines of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kernels/adaptive_decision.h"
#include "tests/guarded_planes.h"
#include "tests/vector_tables.h"
#if VELVANE_EXPECT_AVX2 || VELVANE_EXPECT_AVX512
#include "kernels/x86/field_shift_x86.h"
#endif

namespace velvane_test {
namespace {

using ByteDecision = void (*)(const uint8_t*, int32_t, int32_t, int32_t, bool, velvane::FieldShiftSums*,
                              uint8_t*);
using WordDecision = void (*)(const uint16_t*, int32_t, int32_t, int32_t, int32_t, bool,
                              velvane::FieldShiftSums*, uint8_t*);

struct DecisionRoutines {
  const char* name = nullptr;
  ByteDecision bytes = nullptr;
  WordDecision words = nullptr;
};

DecisionRoutines RoutinesOf(velvane::InstructionSet set) {
#if VELVANE_EXPECT_AVX2
  if (set == velvane::InstructionSet::Avx2)
    return {"DecideFieldShift_AVX2", velvane::DecideFieldShift_AVX2, velvane::DecideFieldShiftWords_AVX2};
#endif
#if VELVANE_EXPECT_AVX512
  // The VBMI set decides as AVX-512 F, BW and VL do.
  if (set == velvane::InstructionSet::Avx512 || set == velvane::InstructionSet::Avx512Vbmi)
    return {"DecideFieldShift_AVX512", velvane::DecideFieldShift_AVX512, velvane::DecideFieldShiftWords_AVX512};
#endif
  (void)set;
  return {};
}

enum class Content { Random, Still, Comb, Across, Down, Steps, LineDown, Flat, Extremes, Checker, AboveMaximum, Count };
const char* const kContentNames[] = {"random", "still", "comb",     "fields across", "fields down",    "steps", "a line down",
                                     "flat",   "extremes", "checker",       "above maximum"};

// A smooth texture of bands and ripples, 0 .. maximum.
double Texture(double x, double n, double maximum, uint32_t seed) {
  const double p = (seed % 97) * 0.1;
  const double v = 0.5 + 0.25 * std::sin(0.37 * x + 0.11 * n + p) + 0.15 * std::sin(0.05 * x * (1 + seed % 3)) +
                   0.1 * std::cos(0.23 * n - 0.07 * x);
  return std::clamp(v, 0.0, 1.0) * maximum;
}

// Luma samples of a width x height picture, row after row.
std::vector<uint16_t> MakeLuma(Content content, int32_t width, int32_t height, int32_t maximum,
                               std::mt19937& rng) {
  std::vector<uint16_t> y(static_cast<size_t>(width) * height);
  std::uniform_int_distribution<int32_t> sample(0, maximum), noise(-3, 3), any(0, 65535);
  const uint32_t seed = rng();
  const int32_t shift = 1 + static_cast<int32_t>(seed % 3);
  for (int32_t n = 0; n < height; ++n)
    for (int32_t x = 0; x < width; ++x) {
      const bool bottom = (n & 1) != 0;
      double v = 0;
      switch (content) {
        case Content::Random: v = sample(rng); break;
        case Content::Still: v = Texture(x, n, maximum, seed); break;
        case Content::Comb: v = (bottom ? 0.8 : 0.2) * maximum + noise(rng); break;
        case Content::Across: v = Texture(x + (bottom ? shift : 0), n, maximum, seed); break;
        case Content::Down: v = Texture(x, n + (bottom ? 2.0 * shift : 0), maximum, seed); break;
        case Content::Steps:
          v = ((x / (7 + seed % 23)) + (n / (3 + seed % 5))) % 2 ? maximum : maximum / 4;
          break;
        // The bottom field 0.40 to 0.60 line down or up on waves down the
        // picture: each side of 8 pa < pb, where the fit down stays below
        // its distances.
        case Content::LineDown: {
          const double sy = n - (bottom ? (seed % 2 ? 1 : -1) * (0.4 + 0.025 * (seed / 2 % 9)) : 0.0), pi = std::acos(-1.0);
          // Mixed with bars 4 lines tall on the pairs, which repeat the line
          // above with no slope of their own field: each side of 8 gs > ga.
          const double bars = (n / 4) % 2 ? 200.0 : 50.0, share = 0.2 * (seed / 18 % 5);
          v = ((128.0 + 40.0 * std::sin(2 * pi * x / 11.0) * std::cos(2 * pi * sy / 23.0) +
                30.0 * std::sin(2 * pi * sy / 7.0 + 0.7)) * (1 - share) + bars * share) * maximum / 255.0;
          break;
        }
        case Content::Flat: v = seed % (maximum + 1); break;
        // Whole lines of 0 and the maximum: r0 = +-2 maximum everywhere.
        case Content::Extremes: v = ((n / (1 + seed % 2)) % 2) ? maximum : 0; break;
        case Content::Checker: v = ((x + n) % 2) ? maximum : 0; break;
        case Content::AboveMaximum: v = (x + n) % 3 ? any(rng) : maximum; break;
        case Content::Count: break;
      }
      y[static_cast<size_t>(n) * width + x] =
          static_cast<uint16_t>(std::clamp<double>(std::lround(v), 0, content == Content::AboveMaximum ? 65535 : maximum));
    }
  return y;
}

struct Size {
  int32_t width, height;
};

class FieldShiftTwins : public PerVectorSet {
 protected:
  void SetUp() override {
    PerVectorSet::SetUp();
    if (IsSkipped()) return;
    routines_ = RoutinesOf(set());
    if (routines_.bytes == nullptr)
      GTEST_SKIP() << velvane::InstructionSetName(set())
                   << " has no decision routines of its own: it takes the scalar ones";
    // The converters of the set call these.
    const velvane::FieldShiftDeciders chosen = velvane::FieldShiftDecidersFor(set());
    EXPECT_EQ(chosen.bytes, routines_.bytes) << chosen.name;
    EXPECT_EQ(chosen.words, routines_.words);
  }

  // Decides one picture with the set's routine and the scalar one; false
  // once too many pictures differed.
  bool Compare(const std::vector<uint16_t>& y, int32_t width, int32_t height, int32_t depth, bool sharp,
               int pitchSign, Placement placement, const std::string& what) {
    const int32_t sampleBytes = depth == 8 ? 1 : 2;
    const int32_t pairs = (height + 1) / 2, blocks = velvane::FieldShiftBlocks(width);
    const size_t cells = static_cast<size_t>(pairs) * blocks;
    GuardedPlane luma(height, width * sampleBytes, placement, pitchSign);
    std::vector<uint8_t> bytes(y.size() * sampleBytes);
    for (size_t i = 0; i < y.size(); ++i) {
      if (sampleBytes == 1)
        bytes[i] = static_cast<uint8_t>(y[i]);
      else
        std::memcpy(&bytes[2 * i], &y[i], 2);
    }
    luma.Write(bytes);
    const size_t scratchBytes = velvane::FieldShiftScratchSize(width, height) * sizeof(velvane::FieldShiftSums);
    std::vector<uint8_t> expected(cells);
    std::vector<velvane::FieldShiftSums> plainScratch(velvane::FieldShiftScratchSize(width, height));
    if (sampleBytes == 1)
      velvane::DecideFieldShift(luma.base(), luma.pitch(), width, height, sharp, plainScratch.data(),
                                expected.data());
    else
      velvane::DecideFieldShiftWords(reinterpret_cast<const uint16_t*>(luma.base()), luma.pitch(), width, height,
                                     depth, sharp, plainScratch.data(), expected.data());
    // The scratch and the decisions end at a guard page, full of garbage.
    GuardedPlane scratch(1, static_cast<int32_t>(scratchBytes), Placement::GuardAfter, 1);
    GuardedPlane decisions(1, static_cast<int32_t>(cells), Placement::GuardAfter, 1);
    scratch.FillRandom(rng_);
    decisions.Fill(0xCD);
    SetCrashContext(std::string(routines_.name) + ", " + what);
    auto* sums = reinterpret_cast<velvane::FieldShiftSums*>(scratch.base());
    if (sampleBytes == 1)
      routines_.bytes(luma.base(), luma.pitch(), width, height, sharp, sums, decisions.base());
    else
      routines_.words(reinterpret_cast<const uint16_t*>(luma.base()), luma.pitch(), width, height, depth, sharp,
                      sums, decisions.base());
    ++pictures_;
    EXPECT_TRUE(luma.SentinelsIntact()) << what;
    const std::vector<uint8_t> got = decisions.Read();
    size_t differing = 0, first = cells;
    for (size_t i = 0; i < cells; ++i)
      if (got[i] != expected[i]) {
        ++differing;
        first = std::min(first, i);
      }
    interlaced_ += static_cast<size_t>(std::count(expected.begin(), expected.end(), 1));
    decided_ += cells;
    if (differing == 0) return true;
    ADD_FAILURE() << routines_.name << ", " << what << ": " << differing << " of " << cells
                  << " decisions differ, the first at pair " << first / blocks << ", block " << first % blocks
                  << " (" << int(got[first]) << " instead of " << int(expected[first]) << ")";
    return ++failures_ < 10;
  }

  bool Run(Content content, Size size, int32_t depth, bool sharp, int variant) {
    const int32_t maximum = (1 << depth) - 1;
    const std::vector<uint16_t> y = MakeLuma(content, size.width, size.height, maximum, rng_);
    const int pitchSign = variant % 2 ? -1 : 1;
    const Placement placement = (variant / 2) % 2 ? Placement::GuardBefore : Placement::GuardAfter;
    const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                             kContentNames[static_cast<int>(content)] + ", " + std::to_string(depth) + " bits, " +
                             (sharp ? "sharp" : "bilinear") + ", pitch " + (pitchSign < 0 ? "negative" : "positive") +
                             ", guard " + PlacementName(placement);
    return Compare(y, size.width, size.height, depth, sharp, pitchSign, placement, what);
  }

  DecisionRoutines routines_;
  std::mt19937 rng_{20270103};
  int pictures_ = 0, failures_ = 0;
  size_t interlaced_ = 0, decided_ = 0;
};

constexpr int32_t kDepths[] = {8, 10, 12, 16, 9, 13};
constexpr int32_t kHeights[] = {8, 9, 10, 11, 13, 16, 21, 37, 67, 68, 70, 75, 128, 129, 131, 160};

// Every width from 4 to 300 (every split into whole vectors and a last
// partial one, odd widths, one to four blocks), heights from 8 to 160 (odd
// ones, fewer and more pairs than the ring holds), each content in turn,
// bytes and words, both filters, both pitch signs and guard sides; then
// lines ending with a whole vector or just past one; then frames of 1080
// and 2160 lines; then every content at every depth on a picture of several
// blocks; then, with the sharp filter, fields near half a line apart.
TEST_P(FieldShiftTwins, DecideAsTheScalarRoutine) {
  int index = 0;
  for (int32_t w = 4; w <= 300; ++w, ++index) {
    const Size size{w, kHeights[index % std::size(kHeights)]};
    const auto content = static_cast<Content>(index % static_cast<int>(Content::Count));
    const int32_t depth = kDepths[(index / 3) % std::size(kDepths)];
    if (!Run(content, size, depth, index % 2 == 0, index)) return;
  }
  // Lines that end with a whole vector of 64, 32 or 16 columns, or just
  // past one, as bytes and as words.
  for (const int32_t w : {32, 33, 63, 64, 65, 95, 96, 97, 127, 128, 159, 160, 161, 191, 192, 193, 256, 257})
    for (const int32_t depth : {8, 10})
      for (const Content content : {Content::Random, Content::Across, Content::Flat})
        if (++index; !Run(content, Size{w, 12}, depth, index % 2 == 0, index)) return;
  for (const Size size : {Size{1920, 1080}, Size{1918, 1081}, Size{3840, 2160}})
    for (const int32_t depth : {8, 10}) {
      ++index;
      if (!Run(index % 2 ? Content::Across : Content::Random, size, depth, index % 3 == 0, index)) return;
    }
  for (int c = 0; c < static_cast<int>(Content::Count); ++c)
    for (const int32_t depth : kDepths)
      for (const bool sharp : {false, true})
        if (!Run(static_cast<Content>(c), Size{333, 77}, depth, sharp, index++)) return;
  // The whole-line test, which only the sharp filter reads, over many fields
  // near half a line apart, at the depths of each kind of lane sum.
  for (const int32_t depth : {8, 10, 12})
    for (int r = 0; r < 12; ++r)
      if (++index; !Run(Content::LineDown, Size{200, 40}, depth, true, index)) return;
  std::printf("[ NOTE     ] %s: %d pictures decided as by DecideFieldShift, %zu of %zu blocks interlaced\n",
              routines_.name, pictures_, interlaced_, decided_);
}

VELVANE_PER_VECTOR_SET(FieldShiftTwins);

}  // namespace
}  // namespace velvane_test
