// SPDX-License-Identifier: MIT
// The Adaptive decision from how far the fields stand apart (the rule of
// docs/adaptive.md): a plain model of the rule, written from the
// doc, small pictures that pin each of its tests on either side of its
// threshold, with each filter and at 8 to 16 bits, and the scalar routine
// (kernels/adaptive_decision.h) against the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/routine_choice.h"
#include "kernels/adaptive_decision.h"
#include "tests/vector_tables.h"

namespace velvane_test {
namespace {

enum class Filter { kBilinear, kSharp };

const char* Name(Filter f) { return f == Filter::kBilinear ? "bilinear" : "sharp"; }

// Luma alone: the decision reads nothing else.
struct Picture {
  int32_t width = 0, height = 0, depth = 8;
  std::vector<int64_t> y;  // words as given, even above the depth's maximum

  int64_t& At(int32_t n, int32_t x) { return y[static_cast<size_t>(n) * width + x]; }
  // The rule's view: a line number outside the picture mirrored into it, a
  // column clamped, a word clamped to the depth's maximum.
  int64_t Y(int32_t n, int32_t x) const {
    if (n < 0) n = -n;
    if (n >= height) n = 2 * (height - 1) - n;
    x = std::clamp(x, 0, width - 1);
    return std::min<int64_t>(y[static_cast<size_t>(n) * width + x], (int64_t{1} << depth) - 1);
  }
  int32_t pairs() const { return (height + 1) / 2; }
  int32_t blocks() const { return ((width + 1) / 2 + 47) / 48; }
};

Picture Blank(int32_t w, int32_t h, int32_t depth = 8) {
  Picture p;
  p.width = w;
  p.height = h;
  p.depth = depth;
  p.y.assign(static_cast<size_t>(w) * h, 0);
  return p;
}

// ---- The model -------------------------------------------------------------

struct Sums {
  int64_t e0 = 0, ep = 0, em = 0, vn = 0, vd = 0, lf = 0, li = 0, gs = 0, ga = 0, pa = 0, pb = 0;
};  // lf, li: the doc's A0 and A2

// One sample's terms, as the doc writes them.
void AddSample(const Picture& p, int32_t n, int32_t x, Sums* s) {
  const int64_t sign = (n % 2 == 1) ? 1 : -1;
  const int64_t c = p.Y(n, x), up = p.Y(n - 1, x), down = p.Y(n + 1, x);
  const int64_t r0 = 2 * c - up - down;
  const int64_t rp = 2 * c - p.Y(n - 1, x - static_cast<int32_t>(sign)) -
                     p.Y(n + 1, x - static_cast<int32_t>(sign));
  const int64_t rm = 2 * c - p.Y(n - 1, x + static_cast<int32_t>(sign)) -
                     p.Y(n + 1, x + static_cast<int32_t>(sign));
  const int64_t g = sign * (up - down);
  const int64_t c2 = 2 * c - p.Y(n - 2, x) - p.Y(n + 2, x);
  const int64_t f = p.Y(n - 2, x) - p.Y(n + 2, x);
  s->e0 += r0 * r0;
  s->ep += rp * rp;
  s->em += rm * rm;
  if (4 * std::abs(r0) < 3 * std::abs(g)) {
    s->vn += r0 * g;
    s->vd += g * g;
  }
  s->lf += std::abs(r0);
  s->li += std::abs(c2);
  if (2 * std::abs(c2) < std::abs(f)) s->gs += g * g;
  s->ga += g * g;
  if (n % 2 == 1) {
    s->pa += (c - up) * (c - up);
    s->pb += (c - down) * (c - down);
  }
}

// The sums over pairs m - reach .. m + reach and blocks b - across .. b +
// across that exist.
Sums Region(const Picture& p, int32_t m, int32_t b, int32_t reach, int32_t across) {
  Sums s;
  for (int32_t mm = std::max(m - reach, 0); mm <= std::min(m + reach, p.pairs() - 1); ++mm)
    for (int32_t bb = std::max(b - across, 0); bb <= std::min(b + across, p.blocks() - 1); ++bb)
      for (int32_t n = 2 * mm; n <= std::min(2 * mm + 1, p.height - 1); ++n)
        for (int32_t x = 96 * bb; x < std::min(96 * bb + 96, p.width); ++x) AddSample(p, n, x, &s);
  return s;
}

// Each pair and block's choice (pair-major): 1 interlaced, 0 progressive.
std::vector<uint8_t> ModelDecisions(const Picture& p, Filter filter) {
  const int64_t t = filter == Filter::kBilinear ? 6 : 3, u = filter == Filter::kBilinear ? 5 : 4;
  std::vector<uint8_t> out;
  for (int32_t m = 0; m < p.pairs(); ++m)
    for (int32_t b = 0; b < p.blocks(); ++b) {
      const Sums w = Region(p, m, b, 16, 2), nr = Region(p, m, b, 2, 0);
      const int64_t wideCurve = std::max<int64_t>(w.em + w.ep - 2 * w.e0, 0);
      const bool apart = w.li < w.lf || 4 * std::abs(w.em - w.ep) > t * wideCurve ||
                         8 * std::abs(w.vn) > u * w.vd;
      const int64_t nearCurve = nr.em + nr.ep - 2 * nr.e0;
      const bool oneInstant = nr.li >= nr.lf && nearCurve > 0 &&
                              4 * std::abs(nr.em - nr.ep) <= 2 * nearCurve &&
                              8 * std::abs(nr.vn) <= 2 * nr.vd;
      const bool wholeLine = filter == Filter::kSharp && (8 * w.pa < w.pb || 8 * w.pb < w.pa) &&
                             8 * w.gs > w.ga;
      out.push_back((apart && !oneInstant) || wholeLine ? 1 : 0);
    }
  return out;
}

// ---- Pictures ------------------------------------------------------------

// Even lines (top field) one value, odd lines (bottom field) another.
Picture Alternating(int32_t w, int32_t h, int64_t top, int64_t bottom) {
  Picture p = Blank(w, h);
  for (int32_t n = 0; n < h; ++n)
    for (int32_t x = 0; x < w; ++x) p.At(n, x) = (n % 2 == 0) ? top : bottom;
  return p;
}

// A ramp across, 32 levels a pixel, in 4 x 11: the top field carries a
// pattern of +-`pattern` from line to line of its own (so that its field
// misfit outweighs its frame misfit: no combing), the bottom field the plain
// ramp lowered by `offset`. On a ramp an offset is a shift: the bottom field
// stands offset / 32 pixel to the right, and the parabola of the across test
// bottoms out there exactly (the pattern cancels over the 6 top lines, and
// the clamped edge columns count half in both of its sums). 24 is 6/8 pixel,
// 12 is 3/8.
Picture AcrossRamp(int64_t offset, int64_t pattern) {
  Picture p = Blank(4, 11);
  for (int32_t n = 0; n < 11; ++n)
    for (int32_t x = 0; x < 4; ++x)
      p.At(n, x) = n % 2 == 0 ? 96 + 32 * x + (n % 4 == 0 ? pattern : -pattern) : 96 + 32 * x - offset;
  return p;
}

// A ramp down, 16 levels a line, in 4 x 14, plus +-8 by pairs of lines (a
// pattern that fits a whole line's shift and so counts in the fit down as
// one line, and whose field misfit keeps the picture from combing); the
// bottom field lowered by `offset`. The fit down reads, exactly,
// (16 offset + 64) / (256 + 64) = (offset + 4) / 20 line: 6 is 4/8, the
// sharp distance, a tie; 8 and 9 lie either side of 5/8, the bilinear one.
// (Lines 0 and 13 have equal neighbours and stay out of the fit; the pattern
// cancels over the six bottom and six top lines in it.)
Picture DownRamp(int64_t offset) {
  Picture p = Blank(4, 14);
  for (int32_t n = 0; n < 14; ++n)
    for (int32_t x = 0; x < 4; ++x)
      p.At(n, x) = 20 + 16 * n + ((n / 2) % 2 == 0 ? 8 : -8) - (n % 2 ? offset : 0);
  return p;
}

// A smooth texture, the bottom field sampled `dx` pixels to the left and
// `dy` lines above where it lies (the picture moved that far right and down
// in the field period); `period` lines of the vertical wave.
Picture Texture(int32_t w, int32_t h, double dx, double dy, double period = 7.0) {
  Picture p = Blank(w, h);
  const double pi = std::acos(-1.0);
  for (int32_t n = 0; n < h; ++n)
    for (int32_t x = 0; x < w; ++x) {
      const double sx = x - (n % 2 ? dx : 0.0), sy = n - (n % 2 ? dy : 0.0);
      p.At(n, x) = std::lround(128.0 + 40.0 * std::sin(2 * pi * sx / 11.0) * std::cos(2 * pi * sy / 23.0) +
                               30.0 * std::sin(2 * pi * sy / period + 0.7));
    }
  return p;
}

// The same picture's words at another depth: every sample shifted left.
Picture AtDepth(Picture p, int32_t depth) {
  for (auto& v : p.y) v <<= depth - 8;
  p.depth = depth;
  return p;
}

std::string Show(const std::vector<uint8_t>& d) {
  std::string s;
  for (uint8_t v : d) s += v ? 'I' : 'P';
  return s;
}

std::vector<uint8_t> All(const Picture& p, uint8_t v) {
  return std::vector<uint8_t>(static_cast<size_t>(p.pairs()) * p.blocks(), v);
}

// Bars 4 lines tall whose edges fall between pairs: each bottom line repeats
// the line above, as in a field one line down, but no sample lies on a slope
// of its own field.
Picture PairBars(int32_t w, int32_t h) {
  Picture p = Blank(w, h);
  for (int32_t n = 0; n < h; ++n)
    for (int32_t x = 0; x < w; ++x) p.At(n, x) = (n / 4) % 2 ? 200 : 50;
  return p;
}

struct Case {
  const char* what;
  Picture picture;
  bool bilinear, sharp;  // interlaced everywhere, else progressive everywhere
};

// The ramps sit on and next to the distances exactly; the textures,
// whose fit down reads about 0.85 of their shift, sit clear of the down
// distances (5/8 and 4/8 line) on either side.
std::vector<Case> Cases() {
  return {
      {"flat", Alternating(64, 16, 80, 80), false, false},
      {"fields one level apart comb", Alternating(64, 16, 80, 81), true, true},
      {"ramp, bottom field 12/32 pixel across: below the sharp distance", AcrossRamp(12, 16), false, false},
      {"ramp, 13/32 pixel: past the sharp distance", AcrossRamp(13, 16), false, true},
      {"ramp, 24/32 pixel: the bilinear distance, a tie", AcrossRamp(24, 32), false, true},
      {"ramp, 25/32 pixel: past the bilinear distance", AcrossRamp(25, 32), true, true},
      {"ramp, 24/32 pixel the other way", AcrossRamp(-24, 32), false, true},
      {"ramp, 25/32 pixel the other way", AcrossRamp(-25, 32), true, true},
      {"ramp down, bottom field 10/20 line lower: the sharp distance, a tie", DownRamp(6), false, false},
      {"ramp down, 11/20 line: past the sharp distance", DownRamp(7), false, true},
      {"ramp down, 12/20 line: below the bilinear distance", DownRamp(8), false, true},
      {"ramp down, 13/20 line: past the bilinear distance", DownRamp(9), true, true},
      {"texture, still", Texture(96, 24, 0, 0), false, false},
      {"texture, 0.3 pixel across", Texture(96, 24, 0.3, 0), false, false},
      {"texture, 0.5 pixel across", Texture(96, 24, 0.5, 0), false, true},
      {"texture, 0.9 pixel across", Texture(96, 24, 0.9, 0), true, true},
      {"texture, 0.4 line down", Texture(96, 24, 0, 0.4), false, false},
      {"texture, 0.7 line down", Texture(96, 24, 0, 0.7), false, true},
      {"texture, 0.8 line down", Texture(96, 24, 0, 0.8), true, true},
      {"texture, one line down: only the whole-line test sees it", Texture(96, 24, 0, 1.0), false, true},
      {"bars on the pairs: no whole-line shift", PairBars(96, 24), false, false},
  };
}

TEST(AdaptiveDecisionModel, EachTestOnEitherSideOfItsDistance) {
  for (const Case& c : Cases())
    for (Filter f : {Filter::kBilinear, Filter::kSharp}) {
      const bool interlaced = f == Filter::kBilinear ? c.bilinear : c.sharp;
      EXPECT_EQ(Show(ModelDecisions(c.picture, f)), Show(All(c.picture, interlaced ? 1 : 0)))
          << c.what << ", " << Name(f);
    }
}

// Words take the decisions of the same picture at 8 bits: the rule has no
// floor, so one word of combing counts at 16 bits as one level does at 8;
// a word above the depth's maximum counts as the maximum.
TEST(AdaptiveDecisionModel, WordsDecideAsTheSamePictureAtEightBits) {
  for (int32_t depth : {10, 12, 16}) {
    for (const Case& c : Cases())
      for (Filter f : {Filter::kBilinear, Filter::kSharp})
        EXPECT_EQ(Show(ModelDecisions(AtDepth(c.picture, depth), f)), Show(ModelDecisions(c.picture, f)))
            << c.what << ", " << Name(f) << ", " << depth << " bits";
    const int64_t max = (int64_t{1} << depth) - 1;
    Picture oneWord = Alternating(64, 16, max - 1, max);
    oneWord.depth = depth;
    Picture clamped = Alternating(64, 16, max, max + 1000);
    clamped.depth = depth;
    Picture clampedApart = Alternating(64, 16, max - 1, max + 1000);
    clampedApart.depth = depth;
    for (Filter f : {Filter::kBilinear, Filter::kSharp}) {
      EXPECT_EQ(Show(ModelDecisions(oneWord, f)), Show(All(oneWord, 1))) << depth << " bits, " << Name(f);
      EXPECT_EQ(Show(ModelDecisions(clamped, f)), Show(All(clamped, 0))) << depth << " bits, " << Name(f);
      EXPECT_EQ(Show(ModelDecisions(clampedApart, f)), Show(All(clampedApart, 1))) << depth << " bits, " << Name(f);
    }
  }
}

// A texture moving 1.5 pixels across in its top 40 lines over a still one:
// the wide region of the still pairs next to the motion says apart, and
// their near region, one instant, keeps them progressive (with the sharp
// filter, whose distance is the shorter); further from the edge of the
// motion each part takes its own value.
TEST(AdaptiveDecisionModel, NearRegionOfOneInstantKeepsTheFrameValue) {
  Picture p = Texture(96, 80, 1.5, 0);
  const Picture still = Texture(96, 80, 0, 0);
  for (int32_t n = 40; n < 80; ++n)
    for (int32_t x = 0; x < 96; ++x) p.At(n, x) = still.y[static_cast<size_t>(n) * 96 + x];
  for (Filter f : {Filter::kBilinear, Filter::kSharp}) {
    const std::vector<uint8_t> d = ModelDecisions(p, f);
    ASSERT_EQ(d.size(), 40u);
    for (int32_t m = 0; m <= 17; ++m) EXPECT_EQ(d[m], 1) << "moving pair " << m << ", " << Name(f);
    for (int32_t m = 22; m < 40; ++m) EXPECT_EQ(d[m], 0) << "still pair " << m << ", " << Name(f);
  }
  const Sums wide = Region(p, 22, 0, 16, 2);
  EXPECT_GT(4 * std::abs(wide.em - wide.ep), 3 * (wide.em + wide.ep - 2 * wide.e0))
      << "pair 22's wide region alone says apart with the sharp filter";
}

// Blocks decide apart: a texture moving a pixel across in its first three
// blocks, still in the six after them. Block 0's wide region (blocks 0 .. 2)
// holds motion alone; from block 5 on, it holds none.
TEST(AdaptiveDecisionModel, BlocksBeyondTheWideRegionDecideAlone) {
  const int32_t w = 96 * 9, h = 24;
  Picture p = Texture(w, h, 0, 0);
  const Picture moving = Texture(w, h, 1.0, 0);
  for (int32_t n = 0; n < h; ++n)
    for (int32_t x = 0; x < 3 * 96; ++x) p.At(n, x) = moving.y[static_cast<size_t>(n) * w + x];
  ASSERT_EQ(p.blocks(), 9);
  for (Filter f : {Filter::kBilinear, Filter::kSharp}) {
    const std::vector<uint8_t> d = ModelDecisions(p, f);
    for (int32_t m = 0; m < p.pairs(); ++m) {
      EXPECT_EQ(d[static_cast<size_t>(m) * p.blocks()], 1) << "pair " << m << ", " << Name(f);
      for (int32_t b = 5; b < p.blocks(); ++b)
        EXPECT_EQ(d[static_cast<size_t>(m) * p.blocks() + b], 0) << "pair " << m << " block " << b << ", " << Name(f);
    }
  }
}

// The routine's decisions, its luma laid out with `pitchSign` (-1: bottom
// line first in memory) and a pitch wider than the line.
std::vector<uint8_t> RoutineDecisions(
    const Picture& p, Filter f, int pitchSign,
    velvane::FieldShiftDeciders deciders = {&velvane::DecideFieldShift,
                                            &velvane::DecideFieldShiftWords}) {
  const int32_t stride = p.width + 5;
  std::vector<velvane::FieldShiftSums> scratch(velvane::FieldShiftScratchSize(p.width, p.height));
  std::vector<uint8_t> d(static_cast<size_t>(p.pairs()) * velvane::FieldShiftBlocks(p.width), 0xEE);
  const bool sharp = f == Filter::kSharp;
  const int32_t first = pitchSign > 0 ? 0 : p.height - 1;
  if (p.depth == 8) {
    std::vector<uint8_t> plane(static_cast<size_t>(stride) * p.height, 0xA5);
    for (int32_t n = 0; n < p.height; ++n)
      for (int32_t x = 0; x < p.width; ++x)
        plane[static_cast<size_t>(pitchSign > 0 ? n : p.height - 1 - n) * stride + x] =
            static_cast<uint8_t>(p.y[static_cast<size_t>(n) * p.width + x]);
    deciders.bytes(plane.data() + static_cast<size_t>(first) * stride, pitchSign * stride, p.width,
                   p.height, sharp, scratch.data(), d.data());
  } else {
    std::vector<uint16_t> plane(static_cast<size_t>(stride) * p.height, 0xA5A5);
    for (int32_t n = 0; n < p.height; ++n)
      for (int32_t x = 0; x < p.width; ++x)
        plane[static_cast<size_t>(pitchSign > 0 ? n : p.height - 1 - n) * stride + x] =
            static_cast<uint16_t>(p.y[static_cast<size_t>(n) * p.width + x]);
    deciders.words(plane.data() + static_cast<size_t>(first) * stride, pitchSign * stride * 2,
                   p.width, p.height, p.depth, sharp, scratch.data(), d.data());
  }
  return d;
}

// Pictures of every kind the rule tells apart: textures moving by random
// amounts, in random parts, with noise, at random sizes (odd ones, several
// blocks, narrow last blocks) and depths, words above the maximum included.
Picture RandomPicture(std::mt19937& rng, int32_t forcedDepth = 0) {
  std::uniform_int_distribution<int32_t> width(4, 420), height(8, 90), depthPick(0, 3);
  const int32_t depths[] = {8, 10, 12, 16};
  const int32_t w = width(rng), h = height(rng), depth = forcedDepth ? forcedDepth : depths[depthPick(rng)];
  std::uniform_real_distribution<double> shift(-1.2, 1.2), unit(0.0, 1.0);
  Picture p = Texture(w, h, shift(rng), shift(rng), 4.0 + 8.0 * unit(rng));
  const Picture other = Texture(w, h, shift(rng), shift(rng), 4.0 + 8.0 * unit(rng));
  const int32_t x0 = static_cast<int32_t>(unit(rng) * w), y0 = static_cast<int32_t>(unit(rng) * h);
  const int noise = static_cast<int>(unit(rng) * 6);
  for (int32_t n = 0; n < h; ++n)
    for (int32_t x = 0; x < w; ++x) {
      int64_t& v = p.At(n, x);
      if (x >= x0 && n >= y0) v = other.y[static_cast<size_t>(n) * w + x];
      v = std::clamp<int64_t>(v + (noise ? static_cast<int64_t>(rng() % (2 * noise + 1)) - noise : 0), 0, 255);
    }
  p = AtDepth(p, depth);
  if (depth > 8 && depth < 16 && unit(rng) < 0.5) {  // some words above the maximum
    for (int k = 0; k < w; ++k) p.y[rng() % p.y.size()] = (int64_t{1} << depth) + static_cast<int64_t>(rng() % 900);
  }
  return p;
}

TEST(AdaptiveDecisionRoutine, MatchesTheModel) {
  std::mt19937 rng(3030);
  std::vector<Picture> pictures;
  for (const Case& c : Cases()) pictures.push_back(c.picture);
  for (int k = 0; k < 24; ++k) pictures.push_back(RandomPicture(rng));
  // The largest words, combing at full swing, and alternating extremes.
  Picture extreme = Alternating(200, 40, 0, 65535);
  extreme.depth = 16;
  pictures.push_back(extreme);
  int interlaced = 0, progressive = 0;
  for (size_t i = 0; i < pictures.size(); ++i)
    for (Filter f : {Filter::kBilinear, Filter::kSharp}) {
      const std::vector<uint8_t> want = ModelDecisions(pictures[i], f);
      for (int pitchSign : {1, -1})
        EXPECT_EQ(Show(RoutineDecisions(pictures[i], f, pitchSign)), Show(want))
            << "picture " << i << " (" << pictures[i].width << "x" << pictures[i].height << ", "
            << pictures[i].depth << " bits), " << Name(f) << ", pitch sign " << pitchSign;
      for (uint8_t v : want) (v ? interlaced : progressive) += 1;
    }
  // The pictures reach both choices, so that a routine deciding one way
  // everywhere fails.
  EXPECT_GT(interlaced, 100);
  EXPECT_GT(progressive, 100);
}

// The decider that the converters of each instruction set call gives the
// model's decisions; a set that takes the plain decider says so.
TEST(AdaptiveDecisionRoutine, EveryInstructionSetsDeciderMatchesTheModel) {
  std::mt19937 rng(5150);
  std::vector<Picture> pictures;
  for (const Case& c : Cases()) pictures.push_back(c.picture);
  for (int k = 0; k < 12; ++k) pictures.push_back(RandomPicture(rng));
  for (velvane::InstructionSet set : RunnableSets()) {
    const velvane::FieldShiftDeciders deciders = velvane::FieldShiftDecidersFor(set);
    if (deciders.bytes == &velvane::DecideFieldShift &&
        deciders.words == &velvane::DecideFieldShiftWords) {
      if (set != velvane::InstructionSet::Scalar)
        std::printf("[ NOTE     ] %s: the plain deciders, tested above\n",
                    velvane::InstructionSetName(set));
      continue;
    }
    for (size_t i = 0; i < pictures.size(); ++i)
      for (Filter f : {Filter::kBilinear, Filter::kSharp})
        for (int pitchSign : {1, -1})
          EXPECT_EQ(Show(RoutineDecisions(pictures[i], f, pitchSign, deciders)),
                    Show(ModelDecisions(pictures[i], f)))
              << velvane::InstructionSetName(set) << ", picture " << i << " ("
              << pictures[i].width << "x" << pictures[i].height << ", " << pictures[i].depth
              << " bits), " << Name(f) << ", pitch sign " << pitchSign;
  }
}

// The same holds on pictures of every kind, not only the pinned ones.
TEST(AdaptiveDecisionModel, RandomPicturesDecideAlikeAtEveryDepth) {
  std::mt19937 rng(4242);
  for (int k = 0; k < 8; ++k) {
    const Picture p = RandomPicture(rng, 8);
    for (Filter f : {Filter::kBilinear, Filter::kSharp}) {
      const std::string want = Show(ModelDecisions(p, f));
      for (int32_t depth : {10, 12, 16})
        EXPECT_EQ(Show(ModelDecisions(AtDepth(p, depth), f)), want)
            << "picture " << k << " (" << p.width << "x" << p.height << "), " << Name(f) << ", " << depth << " bits";
    }
  }
}

}  // namespace
}  // namespace velvane_test
