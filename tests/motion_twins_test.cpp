// SPDX-License-Identifier: MIT
// Each instruction set's own motion-compensated chroma routines (the `motion` member
// of its table, kernels/routine_listing.h) against the plain ones
// (kernels/motion_estimate.h): the same prefiltered fields, the same cost of
// every vector, and the same vectors, searched vectors and fits, over widths
// 2 to 161 and 720, heights 8 to 68 and 576, on random luma, pans across and
// down by whole and fractional pixels and lines, a cut, flat luma and fields
// of 0 against fields of 255 (the largest differences the sums take), with
// and without hints (hints outside the range among them). The luma lies
// next to guard pages (both pitch signs, both sides), and so does each
// prefiltered field. The rebuild on estimates drawn at random, planes
// guarded. Then whole frames at both ends of a stream: the four estimates
// and the rebuilt chroma of the plain path and the set's. One test
// per set, skipped with the reason where the set cannot run here or has no
// motion routines of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kernels/motion_chroma.h"
#include "kernels/motion_estimate.h"
#include "kernels/routine_listing.h"
#include "tests/guarded_planes.h"
#include "tests/vector_tables.h"

namespace velvane_test {
namespace {

using velvane::MotionRoutines;
using velvane::MotionVector;

const velvane::SetTables* TablesOfSet(velvane::InstructionSet set) {
  switch (set) {
    case velvane::InstructionSet::Scalar: return &velvane::ScalarTables();
    case velvane::InstructionSet::Sse2: return velvane::Sse2Tables();
    case velvane::InstructionSet::Avx2: return velvane::Avx2Tables();
    case velvane::InstructionSet::Avx512: return velvane::Avx512Tables();
    case velvane::InstructionSet::Avx512Vbmi: return velvane::Avx512VbmiTables();
    case velvane::InstructionSet::Neon: return velvane::NeonTables();
  }
  return nullptr;
}

enum class Content { Random, Across, Down, Diagonal, Cut, Flat, Apart };
const char* const kContentNames[] = {"random", "pan across", "pan down", "pan diagonal", "cut", "flat",
                                     "fields of 0 and 255"};

double Texture(double x, double n, uint32_t seed) {
  const double p = (seed % 89) * 0.1;
  return 128 + 50 * std::sin(0.31 * x + 0.17 * n + p) + 35 * std::sin(0.09 * x * (1 + seed % 3) - 0.05 * n) +
         25 * std::cos(0.21 * n - 0.13 * x + p);
}

// A frame's luma, width x height, row after row. `instant` moves the pans
// (pixels and lines per frame), so that frames of a stream follow each other;
// the bottom field stands half a frame later.
std::vector<uint8_t> MakeLuma(Content content, int32_t width, int32_t height, int32_t instant, uint32_t seed) {
  std::vector<uint8_t> y(static_cast<size_t>(width) * height);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int32_t> any(0, 255), noise(-2, 2);
  // Pans of 0.25 to 6.5 pixels (lines) per field period.
  const double speed = 0.25 * (1 + seed % 26);
  for (int32_t n = 0; n < height; ++n)
    for (int32_t x = 0; x < width; ++x) {
      const double t = 2 * instant + (n & 1);
      double v = 0;
      switch (content) {
        case Content::Random: v = any(rng); break;
        case Content::Across: v = Texture(x - speed * t, n, seed) + noise(rng); break;
        case Content::Down: v = Texture(x, n - speed * t, seed) + noise(rng); break;
        case Content::Diagonal: v = Texture(x - speed * t, n + 0.5 * speed * t, seed); break;
        case Content::Cut: v = (n & 1) ? Texture(x, n, seed + 7 * static_cast<uint32_t>(instant)) : any(rng); break;
        case Content::Flat: v = seed % 256; break;
        case Content::Apart: v = ((n & 1) == static_cast<int32_t>(seed & 1)) ? 255 : 0; break;
      }
      y[static_cast<size_t>(n) * width + x] = static_cast<uint8_t>(std::clamp<double>(std::lround(v), 0, 255));
    }
  return y;
}

struct Size {
  int32_t width, height;
};
constexpr Size kSizes[] = {{2, 8},   {3, 8},   {15, 12},  {16, 8},   {17, 20}, {31, 16},
                           {33, 36}, {47, 24}, {64, 68},  {100, 44}, {161, 52}, {720, 576}};

// A prefiltered field in a row of its own, next to a guard page.
struct GuardedField {
  GuardedField(int32_t width, int32_t height, Placement placement)
      : plane(1, 2 * width * (height / 2), placement, 1) {}
  uint16_t* data() const { return reinterpret_cast<uint16_t*>(plane.base()); }
  GuardedPlane plane;
};

class MotionTwins : public PerVectorSet {
 protected:
  void SetUp() override {
    PerVectorSet::SetUp();
    if (IsSkipped()) return;
    const velvane::SetTables* tables = TablesOfSet(set());
    if (tables != nullptr) routines_ = tables->motion;
    if (routines_.estimate == nullptr)
      GTEST_SKIP() << velvane::InstructionSetName(set())
                   << " has no motion routines of its own";
    ASSERT_NE(routines_.prefilter, nullptr);
    ASSERT_NE(routines_.cost, nullptr);
    // A twin test never compares the plain routines with themselves.
    ASSERT_NE(routines_.estimate, &velvane::EstimateMotion);
    ASSERT_NE(routines_.prefilter, &velvane::PrefilterField);
    ASSERT_NE(routines_.cost, &velvane::MotionCost);
    ASSERT_NE(routines_.rebuild, nullptr);
    ASSERT_NE(routines_.rebuild, &velvane::RebuildMotionChromaPlain);
  }

  // Compares the routines on the two fields of one frame's luma (and on
  // `from` against the other frame's field where `next` is given); false
  // after the first difference.
  bool Compare(const std::vector<uint8_t>& luma, const std::vector<uint8_t>& next, int32_t width,
               int32_t height, int pitchSign, Placement placement, std::mt19937& rng, const std::string& what) {
    SetCrashContext(what);
    const int32_t lines = height / 2;
    const size_t samples = static_cast<size_t>(width) * lines;
    GuardedPlane source(height, width, placement, pitchSign), later(height, width, placement, pitchSign);
    source.Write(luma);
    later.Write(next);
    // Each parity's field, both ways; the set's into a guarded field full
    // of garbage.
    std::vector<uint16_t> plain[2];
    GuardedField fields[2] = {{width, height, placement}, {width, height, placement}};
    for (int32_t parity = 0; parity < 2; ++parity) {
      plain[parity].assign(samples, 0);
      velvane::PrefilterField(source.base(), source.pitch(), width, height, parity, plain[parity].data());
      fields[parity].plane.FillRandom(rng);
      routines_.prefilter(source.base(), source.pitch(), width, height, parity, fields[parity].data());
      if (!std::equal(plain[parity].begin(), plain[parity].end(), fields[parity].data())) {
        const size_t at = static_cast<size_t>(
            std::mismatch(plain[parity].begin(), plain[parity].end(), fields[parity].data()).first -
            plain[parity].begin());
        ADD_FAILURE() << what << ": prefiltered field of parity " << parity << " differs at line "
                      << at / width << ", column " << at % width;
        return false;
      }
    }
    GuardedField afterField(width, height, placement);
    routines_.prefilter(later.base(), later.pitch(), width, height, 0, afterField.data());
    if (!source.SentinelsIntact()) {
      ADD_FAILURE() << what << ": luma written";
      return false;
    }
    const int32_t across = velvane::MotionBlocksAcross(width), down = velvane::MotionBlocksDown(height);
    const size_t blocks = static_cast<size_t>(across) * down;
    // The costs of vectors over the whole range and beyond it, every block.
    std::uniform_int_distribution<int32_t> vx(-130, 130), vy(-70, 70), small(-9, 9);
    for (int32_t parity = 0; parity < 2; ++parity)
      for (int32_t by = 0; by < down; ++by)
        for (int32_t bx = 0; bx < across; ++bx)
          for (int32_t k = 0; k < 6; ++k) {
            const MotionVector v = k == 0 ? MotionVector{} : k < 3 ? MotionVector{small(rng), small(rng)}
                                                                   : MotionVector{vx(rng), vy(rng)};
            const uint16_t* from = fields[parity].data();
            const uint16_t* to = fields[1 - parity].data();
            const uint64_t expected = velvane::MotionCost(from, to, width, height, parity, bx, by, v);
            const uint64_t got = routines_.cost(from, to, width, height, parity, bx, by, v);
            if (got != expected) {
              ADD_FAILURE() << what << ": cost of (" << v.x << ", " << v.y << ") for block (" << bx << ", " << by
                            << ") of parity " << parity << ": " << got << ", not " << expected;
              return false;
            }
          }
    // The searches: the frame's fields each way, without and with hints,
    // and the top field against the next frame's.
    std::vector<MotionVector> hints(blocks);
    for (MotionVector& h : hints) h = {vx(rng), vy(rng)};
    struct Search {
      const uint16_t* from;
      const uint16_t* to;
      int32_t parity;
      const MotionVector* hint;
    } searches[] = {{fields[0].data(), fields[1].data(), 0, nullptr},
                    {fields[1].data(), fields[0].data(), 1, hints.data()},
                    {fields[1].data(), afterField.data(), 1, hints.data()},
                    {fields[0].data(), afterField.data(), 0, nullptr}};
    for (const Search& s : searches) {
      std::vector<MotionVector> plainWork(blocks), plainVectors(blocks), work(blocks, {77, 77}),
          vectors(blocks, {55, 55});
      std::vector<uint8_t> plainFits(blocks), fits(blocks, 9);
      velvane::EstimateMotion(s.from, s.to, width, height, s.parity, s.hint, plainWork.data(), plainVectors.data(),
                              plainFits.data());
      routines_.estimate(s.from, s.to, width, height, s.parity, s.hint, work.data(), vectors.data(), fits.data());
      for (size_t b = 0; b < blocks; ++b)
        if (!(work[b] == plainWork[b]) || !(vectors[b] == plainVectors[b]) || fits[b] != plainFits[b]) {
          ADD_FAILURE() << what << ": search of parity " << s.parity << (s.hint ? " with hints" : "")
                        << ", block " << b % across << ", " << b / across << ": searched (" << work[b].x << ", "
                        << work[b].y << ") vector (" << vectors[b].x << ", " << vectors[b].y << ") fit "
                        << int{fits[b]} << ", not (" << plainWork[b].x << ", " << plainWork[b].y << ") ("
                        << plainVectors[b].x << ", " << plainVectors[b].y << ") " << int{plainFits[b]};
          return false;
        }
    }
    return true;
  }

  MotionRoutines routines_;
};

TEST_P(MotionTwins, FieldsCostsAndSearchesAreThePlainOnes) {
  std::mt19937 rng(33);
  int32_t compared = 0;
  for (const Size& size : kSizes)
    for (int32_t c = 0; c <= static_cast<int32_t>(Content::Apart); ++c) {
      const Content content = static_cast<Content>(c);
      // The large picture once per content, on one layout.
      const bool large = size.width >= 720;
      for (int32_t layout = 0; layout < (large ? 1 : 4); ++layout) {
        const int pitchSign = layout & 1 ? -1 : 1;
        const Placement placement = layout & 2 ? Placement::GuardBefore : Placement::GuardAfter;
        const uint32_t seed = rng();
        const std::string what = std::string(kContentNames[c]) + " " + std::to_string(size.width) + "x" +
                                 std::to_string(size.height) + " pitch " + (pitchSign < 0 ? "-" : "+") + ", " +
                                 PlacementName(placement) + ", seed " + std::to_string(seed);
        const std::vector<uint8_t> luma = MakeLuma(content, size.width, size.height, 0, seed);
        const std::vector<uint8_t> next = MakeLuma(content, size.width, size.height, 1, seed);
        if (!Compare(luma, next, size.width, size.height, pitchSign, placement, rng, what)) return;
        ++compared;
      }
    }
  EXPECT_GT(compared, 0);
}

// Whole frames as the stream's first, middle and last and as a one-frame
// stream: the set's routines in the workspace give the plain estimates and
// chroma.
TEST_P(MotionTwins, FramesAtBothEndsOfAStreamAreThePlainOnes) {
  struct Case {
    Content content;
    int32_t width, height;
  } cases[] = {{Content::Across, 97, 40}, {Content::Diagonal, 160, 64}, {Content::Cut, 35, 24}};
  for (const Case& c : cases) {
    const int32_t cw = (c.width + 1) / 2, ch = c.height / 2;
    std::vector<uint8_t> luma[3], chroma[3];
    for (int32_t f = 0; f < 3; ++f) {
      luma[f] = MakeLuma(c.content, c.width, c.height, f, 5 + f);
      chroma[f].resize(static_cast<size_t>(cw) * ch);
      for (size_t i = 0; i < chroma[f].size(); ++i) chroma[f][i] = static_cast<uint8_t>(luma[f][i * 3 % luma[f].size()]);
    }
    auto source = [&](int32_t f) {
      velvane::MotionSource s;
      s.luma = luma[f].data();
      s.u = chroma[f].data();
      s.v = chroma[(f + 1) % 3].data();
      s.lumaPitch = c.width;
      s.chromaPitch = cw;
      return s;
    };
    const velvane::MotionSource frames[3] = {source(0), source(1), source(2)};
    std::vector<uint8_t> decisions(static_cast<size_t>(ch) * ((c.width + 95) / 96));
    for (size_t i = 0; i < decisions.size(); ++i) decisions[i] = static_cast<uint8_t>((i * 7 / 3) & 1);
    // before, after: none, none (one frame); none, next (first); both
    // (middle); previous, none (last).
    const int32_t ends[4][2] = {{-1, -1}, {-1, 2}, {0, 2}, {0, -1}};
    for (const auto& end : ends) {
      const velvane::MotionSource* before = end[0] < 0 ? nullptr : &frames[end[0]];
      const velvane::MotionSource* after = end[1] < 0 ? nullptr : &frames[end[1]];
      velvane::MotionWorkspace plain, vector;
      plain.Reserve(c.width, c.height);
      vector.Reserve(c.width, c.height);
      vector.routines = routines_;
      std::vector<uint8_t> plainOut(2 * static_cast<size_t>(cw) * c.height), out(plainOut.size(), 1);
      velvane::EstimateFrameMotion(before, frames[1], after, c.width, c.height, &plain);
      velvane::RebuildMotionChroma(before, frames[1], after, c.width, c.height, decisions.data(), &plain,
                                   plainOut.data(), plainOut.data() + static_cast<size_t>(cw) * c.height, cw);
      velvane::EstimateFrameMotion(before, frames[1], after, c.width, c.height, &vector);
      velvane::RebuildMotionChroma(before, frames[1], after, c.width, c.height, decisions.data(), &vector,
                                   out.data(), out.data() + static_cast<size_t>(cw) * c.height, cw);
      const std::string what = std::string(kContentNames[static_cast<int32_t>(c.content)]) + " " +
                               std::to_string(c.width) + "x" + std::to_string(c.height) + (before ? "" : ", no before") +
                               (after ? "" : ", no after");
      for (int32_t e = 0; e < 4; ++e) {
        ASSERT_EQ(vector.present[e], plain.present[e]) << what << ", estimate " << e;
        if (!plain.present[e]) continue;
        EXPECT_TRUE(vector.vectors[e] == plain.vectors[e]) << what << ", vectors of estimate " << e;
        EXPECT_EQ(vector.fits[e], plain.fits[e]) << what << ", fits of estimate " << e;
      }
      EXPECT_EQ(out, plainOut) << what;
    }
  }
}

// The rebuild alone, on estimates drawn at random: vectors over the whole
// range (moved columns past both ends of the lines among them), fits and
// estimates present or not, so that every line takes each of its sources;
// random decisions and chroma. Widths 2 to 200 (chroma lines of 1 to 100
// columns, groups of 8 filled or not), the chroma planes and the output next
// to guard pages, both pitch signs.
TEST_P(MotionTwins, RebuildOnDrawnEstimatesIsThePlainOne) {
  std::mt19937 rng(2027);
  constexpr Size kRebuildSizes[] = {{2, 8}, {5, 12}, {14, 16}, {16, 8}, {17, 24}, {31, 20},
                                    {34, 40}, {63, 36}, {96, 16}, {130, 48}, {200, 28}};
  for (const Size& size : kRebuildSizes)
    for (int32_t layout = 0; layout < 4; ++layout) {
      const int32_t w = size.width, h = size.height, cw = (w + 1) / 2;
      const int pitchSign = layout & 1 ? -1 : 1;
      const Placement placement = layout & 2 ? Placement::GuardBefore : Placement::GuardAfter;
      const std::string what = std::to_string(w) + "x" + std::to_string(h) + " pitch " + (pitchSign < 0 ? "-" : "+") +
                               ", " + PlacementName(placement);
      SetCrashContext("rebuild " + what);
      std::vector<std::unique_ptr<GuardedPlane>> chroma;
      for (int32_t p = 0; p < 6; ++p) {
        chroma.push_back(std::make_unique<GuardedPlane>(h / 2, cw, placement, pitchSign));
        chroma.back()->FillRandom(rng);
      }
      velvane::MotionSource frames[3];
      for (int32_t f = 0; f < 3; ++f) {
        frames[f].u = chroma[2 * f]->base();
        frames[f].v = chroma[2 * f + 1]->base();
        frames[f].chromaPitch = chroma[2 * f]->pitch();
      }
      std::vector<uint8_t> decisions(static_cast<size_t>(h / 2) * ((w + 95) / 96));
      for (uint8_t& d : decisions) d = static_cast<uint8_t>(rng() % 3 != 0);
      velvane::MotionWorkspace plain;
      plain.Reserve(w, h);
      std::uniform_int_distribution<int32_t> vx(-96, 96), vy(-48, 48);
      for (int32_t e = 0; e < 4; ++e) {
        plain.present[e] = rng() % 5 != 0;
        for (MotionVector& v : plain.vectors[e]) v = rng() % 4 == 0 ? MotionVector{vx(rng), vy(rng)}
                                                                    : MotionVector{vx(rng) / 8, vy(rng) / 6};
        for (uint8_t& fit : plain.fits[e]) fit = static_cast<uint8_t>(rng() % 4 != 0);
      }
      // The first and last frames of a stream too.
      for (int32_t end = 0; end < 3; ++end) {
        const velvane::MotionSource* before = end == 1 ? nullptr : &frames[0];
        const velvane::MotionSource* after = end == 2 ? nullptr : &frames[2];
        velvane::MotionWorkspace vector = plain;
        vector.routines = routines_;
        GuardedPlane expected(2 * h, cw, placement, pitchSign), got(2 * h, cw, placement, pitchSign);
        expected.Fill(0);
        got.FillRandom(rng);
        velvane::RebuildMotionChroma(before, frames[1], after, w, h, decisions.data(), &plain, expected.base(),
                                     expected.row(h), expected.pitch());
        velvane::RebuildMotionChroma(before, frames[1], after, w, h, decisions.data(), &vector, got.base(),
                                     got.row(h), got.pitch());
        ASSERT_EQ(got.Read(), expected.Read()) << what << (before ? "" : ", no before") << (after ? "" : ", no after");
        ASSERT_TRUE(got.SentinelsIntact()) << what;
      }
      for (const auto& plane : chroma) ASSERT_TRUE(plane->SentinelsIntact()) << what << ": chroma written";
    }
}

// A block fits up to a mean misfit of exactly 3.5 levels: a top field of
// 103 on the left half and 104 on the right over a bottom field of 100
// costs 8192 * 3.5 a sample at every vector, one column more of 104 costs
// more. Both ways, plain and the set's.
TEST_P(MotionTwins, AFitEndsAtAMisfitOfThreeAndAHalfLevels) {
  constexpr int32_t w = 16, h = 16;
  for (const int32_t firstOf104 : {8, 7}) {
    std::vector<uint8_t> luma(static_cast<size_t>(w) * h);
    for (int32_t n = 0; n < h; ++n)
      for (int32_t x = 0; x < w; ++x)
        luma[static_cast<size_t>(n) * w + x] = static_cast<uint8_t>((n & 1) ? 100 : (x < firstOf104 ? 103 : 104));
    std::vector<uint16_t> top(w * h / 2), bottom(w * h / 2);
    routines_.prefilter(luma.data(), w, w, h, 0, top.data());
    routines_.prefilter(luma.data(), w, w, h, 1, bottom.data());
    const uint64_t limit = 14u * 8192u * (w * h / 2);
    EXPECT_EQ(4 * routines_.cost(top.data(), bottom.data(), w, h, 0, 0, 0, MotionVector{}) <= limit, firstOf104 == 8);
    MotionVector work[1], vectors[1];
    uint8_t plainFits[1] = {9}, fits[1] = {9};
    velvane::EstimateMotion(top.data(), bottom.data(), w, h, 0, nullptr, work, vectors, plainFits);
    routines_.estimate(top.data(), bottom.data(), w, h, 0, nullptr, work, vectors, fits);
    EXPECT_EQ(int{plainFits[0]}, firstOf104 == 8 ? 1 : 0) << "104 from column " << firstOf104;
    EXPECT_EQ(int{fits[0]}, int{plainFits[0]}) << "104 from column " << firstOf104;
  }
}

// The plain table lists the plain routines, and a workspace starts with
// them.
TEST(MotionRoutinesTest, PlainTableAndWorkspaceHoldThePlainRoutines) {
  const MotionRoutines& listed = velvane::ScalarTables().motion;
  EXPECT_EQ(listed.prefilter, &velvane::PrefilterField);
  EXPECT_EQ(listed.cost, &velvane::MotionCost);
  EXPECT_EQ(listed.estimate, &velvane::EstimateMotion);
  EXPECT_EQ(listed.rebuild, &velvane::RebuildMotionChromaPlain);
  const velvane::MotionWorkspace workspace;
  EXPECT_EQ(workspace.routines.estimate, &velvane::EstimateMotion);
  EXPECT_EQ(workspace.routines.prefilter, &velvane::PrefilterField);
  EXPECT_EQ(workspace.routines.rebuild, &velvane::RebuildMotionChromaPlain);
}

VELVANE_PER_VECTOR_SET(MotionTwins);

}  // namespace
}  // namespace velvane_test
