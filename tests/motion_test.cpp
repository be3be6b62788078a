// SPDX-License-Identifier: MIT
// The motion-compensated chroma (kernels/motion_estimate.h,
// kernels/motion_chroma.h) on scenes drawn from formulas: smooth textures
// panned at known speeds, an object moving over a still background, cuts,
// and streams of one and two frames. Each field is drawn at its own instant
// (top field first, one field period apart), its 4:2:0 chroma sampled where
// the field's chroma lines sit, and the 4:2:2 truth where every output line
// sits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kernels/motion_chroma.h"
#include "kernels/motion_estimate.h"
#include "kernels/sharp_filter.h"

namespace velvane_test {
namespace {

using velvane::MotionEstimate;
using velvane::MotionSource;
using velvane::MotionVector;
using velvane::MotionWorkspace;

constexpr double kPi = 3.14159265358979323846;

// A scene: luma and chroma (U; V is U mirrored around 128) at a place
// (pixels across, frame lines down) and an instant (field periods).
struct Scene {
  std::function<double(double x, double y, double t)> luma, chroma;
};

// A smooth texture of a few waves, panned (sx, sy) per field period, with
// `fine` of a wave of 5 lines, which a field's lines alias.
Scene Pan(double sx, double sy, int32_t seed = 0, double fine = 0) {
  const double shift = seed * 1.7;
  auto luma = [=](double x, double y, double t) {
    x -= sx * t;
    y -= sy * t;
    return 128 + 40 * std::sin(2 * kPi * (x / 37.0 + y / 53.0) + shift) +
           30 * std::sin(2 * kPi * (x / 23.0 - y / 31.0) + 1.1 + shift) +
           20 * std::cos(2 * kPi * (y / 19.0) + 0.4 * shift) + fine * std::sin(2 * kPi * (y / 5.0 + x / 41.0));
  };
  auto chroma = [=](double x, double y, double t) {
    x -= sx * t;
    y -= sy * t;
    return 128 + 50 * std::sin(2 * kPi * (y / 11.0) + 0.3 + shift) + 30 * std::cos(2 * kPi * (x / 29.0 + y / 41.0));
  };
  return {luma, chroma};
}

uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// A 4:2:0 frame with its 4:2:2 truth.
struct Frame {
  int32_t width = 0, height = 0, pitch = 0, chromaPitch = 0;
  std::vector<uint8_t> y, u, v;            // 4:2:0, pitches as given
  std::vector<uint8_t> trueU, trueV;       // 4:2:2, (width + 1) / 2 a line

  MotionSource Source() const {
    MotionSource s;
    s.luma = y.data();
    s.u = u.data();
    s.v = v.data();
    s.lumaPitch = pitch;
    s.chromaPitch = chromaPitch;
    return s;
  }
};

// Frame f of a stream: its top field at instant 2f, its bottom at 2f + 1.
// A scene per field lets a test cut between them.
Frame Draw(const Scene& topScene, const Scene& bottomScene, int32_t f, int32_t width, int32_t height,
           int32_t pad = 0) {
  Frame fr;
  fr.width = width;
  fr.height = height;
  fr.pitch = width + pad;
  const int32_t cw = (width + 1) / 2;
  fr.chromaPitch = cw + pad;
  fr.y.assign(static_cast<size_t>(fr.pitch) * height, 0);
  fr.u.assign(static_cast<size_t>(fr.chromaPitch) * (height / 2), 0);
  fr.v = fr.u;
  fr.trueU.assign(static_cast<size_t>(cw) * height, 0);
  fr.trueV = fr.trueU;
  auto scene = [&](int32_t line) -> const Scene& { return (line & 1) ? bottomScene : topScene; };
  auto instant = [&](int32_t line) { return 2.0 * f + (line & 1); };
  for (int32_t n = 0; n < height; ++n)
    for (int32_t x = 0; x < width; ++x) fr.y[static_cast<size_t>(n) * fr.pitch + x] = Byte(scene(n).luma(x, n, instant(n)));
  // Chroma line j of the frame belongs to the field of parity j & 1 and
  // sits at frame line 2j + 1/2; a subsampler lowpasses, here the mean over
  // the four frame lines (two field lines) around it.
  for (int32_t j = 0; j < height / 2; ++j)
    for (int32_t c = 0; c < cw; ++c) {
      double value = 0;
      for (int32_t s = 0; s < 16; ++s)
        value += scene(j).chroma(2 * c, 2 * j + 0.5 - 2 + (s + 0.5) / 4, instant(j)) / 16;
      fr.u[static_cast<size_t>(j) * fr.chromaPitch + c] = Byte(value);
      fr.v[static_cast<size_t>(j) * fr.chromaPitch + c] = Byte(256 - value);
    }
  for (int32_t d = 0; d < height; ++d)
    for (int32_t c = 0; c < cw; ++c) {
      const double value = scene(d).chroma(2 * c, d, instant(d));
      fr.trueU[static_cast<size_t>(d) * cw + c] = Byte(value);
      fr.trueV[static_cast<size_t>(d) * cw + c] = Byte(256 - value);
    }
  return fr;
}
Frame Draw(const Scene& scene, int32_t f, int32_t width, int32_t height, int32_t pad = 0) {
  return Draw(scene, scene, f, width, height, pad);
}

struct Output {
  std::vector<uint8_t> u, v;
};

// Converts frame `f` of `frames` with the given decisions (one byte per pair
// and block of 96 pixels; 1: interlaced).
Output Convert(const std::vector<Frame>& frames, size_t f, MotionWorkspace* ws, uint8_t decision = 1) {
  const Frame& fr = frames[f];
  const int32_t cw = (fr.width + 1) / 2;
  const MotionSource frame = fr.Source();
  MotionSource before, after;
  if (f > 0) before = frames[f - 1].Source();
  if (f + 1 < frames.size()) after = frames[f + 1].Source();
  const MotionSource* b = f > 0 ? &before : nullptr;
  const MotionSource* a = f + 1 < frames.size() ? &after : nullptr;
  ws->Reserve(fr.width, fr.height);
  velvane::EstimateFrameMotion(b, frame, a, fr.width, fr.height, ws);
  std::vector<uint8_t> decisions(static_cast<size_t>(fr.height / 2) * ((fr.width + 95) / 96), decision);
  Output out;
  out.u.assign(static_cast<size_t>(cw) * fr.height, 0);
  out.v = out.u;
  velvane::RebuildMotionChroma(b, frame, a, fr.width, fr.height, decisions.data(), ws, out.u.data(),
                               out.v.data(), cw);
  return out;
}

// The sharp filter's value of output line d, column c, of a plane.
uint8_t SharpValue(const Frame& fr, const std::vector<uint8_t>& plane, bool interlaced, int32_t d, int32_t c) {
  const velvane::SharpRecipe r = interlaced ? velvane::InterlacedRecipeOf(velvane::kSharpCentre, d, fr.height / 2)
                                            : velvane::ProgressiveRecipeOf(velvane::kSharpCentre, d, fr.height / 2);
  auto at = [&](int32_t i) { return plane[static_cast<size_t>(r.line[i]) * fr.chromaPitch + c]; };
  return velvane::SharpSample(*r.kernel, at(0), at(1), at(2), at(3), at(4), at(5));
}

// Squared error against the truth over the lines and columns at least
// `margin` from the edges.
double SquaredError(const Frame& fr, const Output& out, int32_t margin) {
  const int32_t cw = (fr.width + 1) / 2;
  double sum = 0;
  for (int32_t d = margin; d < fr.height - margin; ++d)
    for (int32_t c = margin / 2; c < cw - margin / 2; ++c) {
      const size_t i = static_cast<size_t>(d) * cw + c;
      sum += std::pow(out.u[i] - fr.trueU[i], 2) + std::pow(out.v[i] - fr.trueV[i], 2);
    }
  return sum;
}

Output SharpInterlaced(const Frame& fr) {
  const int32_t cw = (fr.width + 1) / 2;
  Output out;
  out.u.assign(static_cast<size_t>(cw) * fr.height, 0);
  out.v = out.u;
  for (int32_t d = 0; d < fr.height; ++d)
    for (int32_t c = 0; c < cw; ++c) {
      out.u[static_cast<size_t>(d) * cw + c] = SharpValue(fr, fr.u, true, d, c);
      out.v[static_cast<size_t>(d) * cw + c] = SharpValue(fr, fr.v, true, d, c);
    }
  return out;
}

constexpr int32_t kWidth = 160, kHeight = 96;

// ---- The estimate ----------------------------------------------------------

struct PanCase {
  double across, down;  // pixels, frame lines per field period
};

std::string Describe(const PanCase& p) {
  return "pan of " + std::to_string(p.across) + " px, " + std::to_string(p.down) + " lines per field period";
}

// Every block at least two blocks from the picture's edges gets the pan's
// vector within a quarter pixel and a quarter line, in all four estimates,
// and fits. The texture has detail that a field's lines alias, which only
// the prefilter keeps from pulling the estimates off.
TEST(MotionEstimate, PansGiveTheirVectorWithinAQuarter) {
  const PanCase cases[] = {{0, 0},   {0.25, 0}, {0.5, 0},    {1, 0},   {2, 0},    {0, 0.25}, {0, 0.5},
                           {0, 1},   {0, 2},    {0.25, 0.25}, {1, 1},   {-0.5, 1}, {2, -2},   {-1.75, 0.75}};
  for (const PanCase& p : cases) {
    SCOPED_TRACE(Describe(p));
    const Scene scene = Pan(p.across, p.down, 0, 12);
    std::vector<Frame> frames;
    for (int32_t f = 0; f < 3; ++f) frames.push_back(Draw(scene, f, kWidth, kHeight));
    MotionWorkspace ws;
    Convert(frames, 1, &ws);
    const int32_t across = velvane::MotionBlocksAcross(kWidth), down = velvane::MotionBlocksDown(kHeight);
    // The after estimates look one field period ahead, the before ones back.
    const struct {
      MotionEstimate estimate;
      int32_t sign;
      const char* name;
    } estimates[] = {{velvane::kTopBefore, -1, "top before"},
                     {velvane::kTopAfter, 1, "top after"},
                     {velvane::kBottomBefore, -1, "bottom before"},
                     {velvane::kBottomAfter, 1, "bottom after"}};
    for (const auto& e : estimates) {
      ASSERT_TRUE(ws.present[e.estimate]) << e.name;
      const double wantX = 4 * p.across * e.sign, wantY = 4 * p.down * e.sign;
      int32_t wrong = 0, misfits = 0;
      for (int32_t by = 2; by < down - 2; ++by)
        for (int32_t bx = 2; bx < across - 2; ++bx) {
          const MotionVector v = ws.vectors[e.estimate][by * across + bx];
          if (std::abs(v.x - wantX) > 1 || std::abs(v.y - wantY) > 1) {
            if (wrong++ == 0)
              ADD_FAILURE() << e.name << ": block " << bx << "," << by << " has (" << v.x << ", " << v.y
                            << ") quarters, the pan (" << wantX << ", " << wantY << ")";
          }
          misfits += ws.fits[e.estimate][by * across + bx] == 0;
        }
      EXPECT_EQ(wrong, 0) << e.name;
      EXPECT_EQ(misfits, 0) << e.name;
    }
  }
}

// ---- The chroma ------------------------------------------------------------

// Moved by the vectors, the other fields' chroma lines make every pan's
// chroma nearer the truth than the field alone does (by less where they land
// a line from the place between the field's lines, a pan of a line down),
// and progressive blocks of a still scene give the sharp Progressive bytes.
TEST(MotionChroma, PansComeNearerTheTruthThanTheFieldAlone) {
  const struct {
    PanCase pan;
    double most;  // squared error at most, as a share of sharp Interlaced's
  } cases[] = {{{0, 0}, 0.3}, {{0.25, 0}, 0.3}, {{1, 0}, 0.3}, {{0, 0.5}, 0.4}, {{0, 1}, 0.9}, {{1, 1}, 0.9}};
  for (const auto& [p, most] : cases) {
    SCOPED_TRACE(Describe(p));
    const Scene scene = Pan(p.across, p.down);
    std::vector<Frame> frames;
    for (int32_t f = 0; f < 3; ++f) frames.push_back(Draw(scene, f, kWidth, kHeight));
    MotionWorkspace ws;
    const Output motion = Convert(frames, 1, &ws);
    const double ours = SquaredError(frames[1], motion, 8);
    const double field = SquaredError(frames[1], SharpInterlaced(frames[1]), 8);
    EXPECT_LT(ours, most * field) << "motion " << ours << ", sharp Interlaced " << field;
  }
  const std::vector<Frame> still = {Draw(Pan(0, 0), 0, kWidth, kHeight), Draw(Pan(0, 0), 0, kWidth, kHeight),
                                    Draw(Pan(0, 0), 0, kWidth, kHeight)};
  MotionWorkspace ws;
  const Output out = Convert(still, 1, &ws, 0);
  const int32_t cw = (kWidth + 1) / 2;
  for (int32_t d = 0; d < kHeight; ++d)
    for (int32_t c = 0; c < cw; ++c)
      ASSERT_EQ(out.u[static_cast<size_t>(d) * cw + c], SharpValue(still[1], still[1].u, false, d, c))
          << "line " << d << ", column " << c;
}

// What the decisions and the fits choose, on a frame that nothing explains:
// its two fields, the field before and the field after are four scenes.
TEST(MotionChroma, UnexplainedBlocksTakeTheFieldValueAndProgressiveOnesTheFrameValue) {
  const Scene a = Pan(1, 0, 0), b = Pan(0, 1, 3), c = Pan(-1, 0.5, 6), d = Pan(0.5, -1, 9);
  const std::vector<Frame> frames = {Draw(c, c, 0, kWidth, kHeight), Draw(a, b, 1, kWidth, kHeight),
                                     Draw(d, d, 2, kWidth, kHeight)};
  const int32_t cw = (kWidth + 1) / 2;
  for (uint8_t decision : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(decision ? "interlaced blocks" : "progressive blocks");
    MotionWorkspace ws;
    const Output out = Convert(frames, 1, &ws, decision);
    for (int32_t e = 0; e < 4; ++e)
      for (uint8_t fit : ws.fits[e]) ASSERT_EQ(fit, 0) << "estimate " << e;
    int32_t differ = 0;
    for (int32_t line = 0; line < kHeight; ++line)
      for (int32_t col = 0; col < cw; ++col) {
        const size_t i = static_cast<size_t>(line) * cw + col;
        differ += out.u[i] != SharpValue(frames[1], frames[1].u, decision != 0, line, col);
        differ += out.v[i] != SharpValue(frames[1], frames[1].v, decision != 0, line, col);
      }
    EXPECT_EQ(differ, 0);
  }
}

// Progressive blocks of fields that stand still give the sharp Progressive
// bytes, also beside a block where the fields differ (a patch that only the
// bottom field shows): there the frame's own lines stand in for the moved ones.
TEST(MotionChroma, StillProgressiveBlocksKeepTheFrameValueBesideAMisfit) {
  const Scene still = Pan(0, 0, 4, 12);
  Scene patched = still;
  patched.luma = [still](double x, double y, double t) {
    return x >= 64 && x < 96 && y >= 32 && y < 48 ? 20.0 : still.luma(x, y, t);
  };
  patched.chroma = [still](double x, double y, double t) {
    return x >= 64 && x < 96 && y >= 32 && y < 48 ? 230.0 : still.chroma(x, y, t);
  };
  const std::vector<Frame> frames = {Draw(still, 0, kWidth, kHeight), Draw(still, patched, 0, kWidth, kHeight),
                                     Draw(still, 0, kWidth, kHeight)};
  MotionWorkspace ws;
  const Output out = Convert(frames, 1, &ws, 0);
  int32_t misfits = 0;
  for (uint8_t fit : ws.fits[velvane::kTopAfter]) misfits += fit == 0;
  EXPECT_GT(misfits, 0) << "the patch should leave blocks unexplained";
  const int32_t cw = (kWidth + 1) / 2;
  int32_t differ = 0;
  for (int32_t line = 0; line < kHeight; ++line)
    for (int32_t col = 0; col < cw; ++col)
      differ += out.u[static_cast<size_t>(line) * cw + col] != SharpValue(frames[1], frames[1].u, false, line, col);
  EXPECT_EQ(differ, 0);
}

// A field two lines below the other lands its chroma lines on the other's
// own: they add nothing, and the field keeps the sharp Interlaced value.
TEST(MotionChroma, AFieldTwoLinesDownAddsNothing) {
  const std::vector<Frame> frames = {Draw(Pan(0.5, 2, 0, 12), 0, kWidth, kHeight),
                                     Draw(Pan(0.5, 2, 0, 12), 1, kWidth, kHeight),
                                     Draw(Pan(0.5, 2, 0, 12), 2, kWidth, kHeight)};
  MotionWorkspace ws;
  const Output out = Convert(frames, 1, &ws);
  const int32_t cw = (kWidth + 1) / 2;
  int32_t differ = 0;
  // Blocks two from the edges, whose vectors are the pan's.
  for (int32_t line = 4 * velvane::kMotionBlockLines; line < kHeight - 4 * velvane::kMotionBlockLines; ++line)
    for (int32_t col = velvane::kMotionBlockPixels; col < cw - velvane::kMotionBlockPixels; ++col)
      differ += out.u[static_cast<size_t>(line) * cw + col] != SharpValue(frames[1], frames[1].u, true, line, col);
  EXPECT_EQ(differ, 0);
}

// A cut between frames: the field before the cut explains nothing, so the
// frame after the cut gives the bytes it gives as a stream's first frame.
TEST(MotionChroma, ACutLeavesTheFieldBeforeItOut) {
  const Scene before = Pan(-1, 0.5, 5), after = Pan(1, 0.25, 0);
  const std::vector<Frame> cut = {Draw(before, 0, kWidth, kHeight), Draw(after, 1, kWidth, kHeight),
                                  Draw(after, 2, kWidth, kHeight)};
  const std::vector<Frame> first = {cut[1], cut[2]};
  MotionWorkspace ws, firstWs;
  const Output atCut = Convert(cut, 1, &ws);
  const Output asFirst = Convert(first, 0, &firstWs);
  for (uint8_t fit : ws.fits[velvane::kTopBefore]) ASSERT_EQ(fit, 0);
  EXPECT_TRUE(atCut.u == asFirst.u && atCut.v == asFirst.v);
}

// An object moving over a still background, both with flat chroma of their
// own: wherever a block holds the object in one field and not in another,
// the moved chroma must not be taken, so away from the object's own edges
// every output sample keeps its colour.
TEST(MotionChroma, AnOcclusionLeavesNoTrail) {
  constexpr double kLeft = 8, kTop = 24, kSize = 40, kSpeed = 14;  // pixels per field period across
  auto inside = [=](double x, double y, double t) {
    const double left = kLeft + kSpeed * t;
    return x >= left && x < left + kSize && y >= kTop && y < kTop + kSize;
  };
  const Scene background = Pan(0, 0, 2), object = Pan(0, 0, 7);
  Scene scene;
  scene.luma = [=](double x, double y, double t) {
    return inside(x, y, t) ? 40 + 0.25 * object.luma(x - kSpeed * t, y, 0) : 150 + 0.5 * background.luma(x, y, 0);
  };
  scene.chroma = [=](double x, double y, double t) { return inside(x, y, t) ? 200.0 : 90.0; };
  std::vector<Frame> frames;
  for (int32_t f = 0; f < 3; ++f) frames.push_back(Draw(scene, f, kWidth, kHeight));
  MotionWorkspace ws;
  const Output out = Convert(frames, 1, &ws);
  const int32_t cw = (kWidth + 1) / 2;
  int32_t wrong = 0;
  for (int32_t d = 0; d < kHeight; ++d)
    for (int32_t c = 0; c < cw; ++c) {
      // Output line d shows instant 2 + (d & 1); the field kernels reach
      // three of the field's chroma lines (12 frame lines) from a line, the
      // cubics across two chroma columns (4 pixels) from a column.
      const double left = kLeft + kSpeed * (2 + (d & 1)), x = 2 * c;
      const bool nearEdge = (std::abs(x - left) < 8 || std::abs(x - left - kSize) < 8) ||
                            (x > left - 8 && x < left + kSize + 8 &&
                             (std::abs(d - kTop) < 14 || std::abs(d - kTop - kSize) < 14));
      if (nearEdge) continue;
      const size_t i = static_cast<size_t>(d) * cw + c;
      if (std::abs(out.u[i] - frames[1].trueU[i]) > 2) {
        if (wrong++ < 3)
          ADD_FAILURE() << "line " << d << ", column " << c << ": " << int{out.u[i]} << ", the truth "
                        << int{frames[1].trueU[i]};
      }
    }
  EXPECT_EQ(wrong, 0);
}

// Streams of one and two frames: each field uses the neighbours it has, and
// every frame still comes nearer the truth than the field alone. The bytes
// do not depend on the pitches.
TEST(MotionChroma, OneAndTwoFrameStreams) {
  const Scene scene = Pan(1, 0.5);
  for (size_t length : {size_t{1}, size_t{2}}) {
    std::vector<Frame> frames, padded;
    for (size_t f = 0; f < length; ++f) {
      frames.push_back(Draw(scene, static_cast<int32_t>(f), kWidth, kHeight));
      padded.push_back(Draw(scene, static_cast<int32_t>(f), kWidth, kHeight, 13));
    }
    for (size_t f = 0; f < length; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f) + " of " + std::to_string(length));
      MotionWorkspace ws;
      const Output out = Convert(frames, f, &ws);
      EXPECT_EQ(ws.present[velvane::kTopBefore], f > 0);
      EXPECT_EQ(ws.present[velvane::kBottomAfter], f + 1 < length);
      EXPECT_TRUE(ws.present[velvane::kTopAfter] && ws.present[velvane::kBottomBefore]);
      const double ours = SquaredError(frames[f], out, 8);
      const double field = SquaredError(frames[f], SharpInterlaced(frames[f]), 8);
      EXPECT_LT(ours, 0.5 * field) << "motion " << ours << ", sharp Interlaced " << field;
      MotionWorkspace paddedWs;
      const Output again = Convert(padded, f, &paddedWs);
      EXPECT_TRUE(again.u == out.u && again.v == out.v) << "other pitches, other bytes";
    }
  }
}

}  // namespace
}  // namespace velvane_test
