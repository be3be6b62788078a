// SPDX-License-Identifier: MIT
#include "kernels/motion_chroma.h"

#include <algorithm>

#include "kernels/sharp_filter.h"

namespace velvane {
namespace {

constexpr int32_t kDecisionPixels = 96;  // the Adaptive decision's block width

static_assert(WeightSum(kMotionKernels[0]) == 64 && WeightSum(kMotionKernels[1]) == 64 &&
                  WeightSum(kMotionKernels[2]) == 64 && WeightSum(kMotionKernels[3]) == 64,
              "motion kernels add up to 64");

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

struct CubicTable {
  CubicTaps phase[16];
};
constexpr CubicTable MakeCubicTable() {
  CubicTable t{};
  for (int32_t i = 0; i < 16; ++i) t.phase[i] = MotionCubicAt(i);
  return t;
}
constexpr CubicTable kCubic = MakeCubicTable();
static_assert(kCubic.phase[8].w[0] == -512 && kCubic.phase[8].w[1] == 4608, "half-way cubic");

// One field's chroma lines of a frame's plane: field line r is frame chroma
// line 2r + parity.
struct FieldLines {
  const uint8_t* plane;
  int32_t pitch;
  int32_t parity;
  int32_t lines;
  int32_t width;
};

// The field's chroma at line row16 / 16 and column col16 / 16 (positions
// past the edges take the edge), weighed by cubics across and down: the sum
// in 2^26ths.
int64_t Sample(const FieldLines& f, int32_t row16, int32_t col16) {
  const CubicTaps& down = kCubic.phase[row16 & 15];
  const CubicTaps& across = kCubic.phase[col16 & 15];
  const int32_t r0 = row16 >> 4, c0 = col16 >> 4;
  int32_t column[4];
  for (int32_t a = 0; a < 4; ++a) column[a] = Clamp(c0 - 1 + a, 0, f.width - 1);
  int64_t sum = 0;
  for (int32_t b = 0; b < 4; ++b) {
    if (down.w[b] == 0) continue;
    const uint8_t* row = f.plane + static_cast<ptrdiff_t>(2 * Clamp(r0 - 1 + b, 0, f.lines - 1) + f.parity) * f.pitch;
    int64_t h = 0;
    for (int32_t a = 0; a < 4; ++a) h += across.w[a] * row[column[a]];
    sum += down.w[b] * h;
  }
  return sum;
}

uint8_t Rounded(int64_t sum, int32_t shift) {
  const int64_t v = (sum + (int64_t{1} << (shift - 1))) >> shift;
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

uint8_t SharpAt(const SharpRecipe& r, const uint8_t* plane, int32_t pitch, int32_t c) {
  auto at = [&](int32_t i) { return plane[static_cast<ptrdiff_t>(r.line[i]) * pitch + c]; };
  return SharpSample(*r.kernel, at(0), at(1), at(2), at(3), at(4), at(5));
}

// One field's output lines of one chroma plane.
void RebuildField(const uint8_t* plane, int32_t planePitch, const uint8_t* beforePlane, int32_t beforePitch,
                  const uint8_t* afterPlane, int32_t afterPitch, int32_t width, int32_t height, int32_t parity,
                  const uint8_t* decisions, MotionWorkspace* ws, uint8_t* out, int32_t pitch) {
  const int32_t chromaWidth = (width + 1) / 2, chromaLines = height / 2;
  const int32_t across = MotionBlocksAcross(width);
  const int32_t decisionBlocks = (width + kDecisionPixels - 1) / kDecisionPixels;
  const int32_t other = 1 - parity;
  const MotionEstimate beforeEstimate = parity == 0 ? kTopBefore : kBottomBefore;
  const MotionEstimate afterEstimate = parity == 0 ? kTopAfter : kBottomAfter;
  const FieldLines own = {plane, planePitch, parity, chromaLines / 2, chromaWidth};
  const FieldLines before = {beforePlane, beforePitch, other, chromaLines / 2, chromaWidth};
  const FieldLines after = {afterPlane, afterPitch, other, chromaLines / 2, chromaWidth};
  auto block = [&](int32_t fieldLine, int32_t c) {
    return (fieldLine / kMotionBlockLines) * across + (2 * c) / kMotionBlockPixels;
  };
  // A neighbour is usable in a block where the motion explains the block's
  // luma and takes the other field's line to within kMotionLanding quarter
  // lines of the place between our lines: nearer our own it adds nothing.
  auto usable = [&](MotionEstimate e, int32_t b) {
    if (!ws->present[e] || ws->fits[e][b] == 0) return false;
    const int32_t y = ws->vectors[e][b].y, landing = y - 16 * ((y + 8) >> 4);
    return landing >= -kMotionLanding && landing <= kMotionLanding;
  };
  // The same frame's other field, which progressive blocks take alone.
  const MotionEstimate sameFrame = parity == 0 ? afterEstimate : beforeEstimate;

  // The frame's chroma lines as this field completes them, twice: from both
  // neighbours and from the same frame's field alone. Our own lines, and
  // between them the other parity's lines moved by the vectors.
  uint8_t* both = ws->lines.data();
  uint8_t* alone = both + static_cast<size_t>(chromaLines) * chromaWidth;
  for (int32_t j = 0; j < chromaLines; ++j) {
    uint8_t* line = both + static_cast<size_t>(j) * chromaWidth;
    uint8_t* lineAlone = alone + static_cast<size_t>(j) * chromaWidth;
    if ((j & 1) == parity) {
      std::copy(plane + static_cast<ptrdiff_t>(j) * planePitch,
                plane + static_cast<ptrdiff_t>(j) * planePitch + chromaWidth, line);
      std::copy(line, line + chromaWidth, lineAlone);
      continue;
    }
    // Line j sits where the other fields' line k sits, and half-way between
    // our own lines (j - parity -/+ 1) / 2: 8 (j - parity) in sixteenths of
    // our lines. The other field's line nearest to where the motion takes
    // line j's place, r = k + round(v.y / 16), lands e = v.y - 16 (r - k)
    // quarter lines (sixteenths of our lines) above it, so our own lines'
    // slope between the two places makes up the difference.
    const int32_t k = (j - other) / 2, place = 8 * (j - parity);
    for (int32_t c = 0; c < chromaWidth; ++c) {
      const int32_t b = block(j, c);
      const int64_t between = Sample(own, place, 16 * c);
      auto moved = [&](const FieldLines& field, const MotionVector& v) {
        const int32_t r = (v.y + 8) >> 4, e = v.y - 16 * r;
        return Sample(field, 16 * (k + r), 16 * c + 2 * v.x) + between - Sample(own, place - e, 16 * c);
      };
      int64_t fromBefore = 0, fromAfter = 0;
      // A chroma line was subsampled from the luma lines around it, so the
      // blocks above and below must fit as well where it lies at a block's
      // edge: an object over the edge bleeds into it.
      const int32_t above = block(std::max(j - 1, 0), c), below = block(std::min(j + 1, chromaLines - 1), c);
      const bool useBefore =
          usable(beforeEstimate, b) && usable(beforeEstimate, above) && usable(beforeEstimate, below);
      const bool useAfter = usable(afterEstimate, b) && usable(afterEstimate, above) && usable(afterEstimate, below);
      if (useBefore) fromBefore = moved(before, ws->vectors[beforeEstimate][b]);
      if (useAfter) fromAfter = moved(after, ws->vectors[afterEstimate][b]);
      if (useBefore && useAfter)
        line[c] = Rounded(fromBefore + fromAfter, 27);
      else if (useBefore || useAfter)
        line[c] = Rounded(fromBefore + fromAfter, 26);
      else
        line[c] = Rounded(between, 26);
      const bool useSame = parity == 0 ? useAfter : useBefore;
      // Unmoved, the same frame's line is the frame's own: the sharp
      // Progressive value's.
      lineAlone[c] = useSame ? Rounded(parity == 0 ? fromAfter : fromBefore, 26)
                             : plane[static_cast<ptrdiff_t>(j) * planePitch + c];
    }
  }

  for (int32_t t = 0; t < chromaLines; ++t) {
    const int32_t d = 2 * t + parity;
    const SharpRecipe frameRecipe = ProgressiveRecipeOf(kSharpCentre, d, chromaLines);
    const SharpRecipe fieldRecipe = InterlacedRecipeOf(kSharpCentre, d, chromaLines);
    SharpRecipe completedRecipe = frameRecipe;
    completedRecipe.kernel = &kMotionKernels[d & 3];
    uint8_t* row = out + static_cast<ptrdiff_t>(d) * pitch;
    for (int32_t c = 0; c < chromaWidth; ++c) {
      const uint8_t interlaced = decisions[static_cast<size_t>(t) * decisionBlocks + (2 * c) / kDecisionPixels];
      const int32_t b = block(t, c);
      if (interlaced == 0)
        row[c] = usable(sameFrame, b) ? SharpAt(frameRecipe, alone, chromaWidth, c)
                                      : SharpAt(frameRecipe, plane, planePitch, c);
      else if (usable(beforeEstimate, b) || usable(afterEstimate, b))
        row[c] = SharpAt(completedRecipe, both, chromaWidth, c);
      else
        row[c] = SharpAt(fieldRecipe, plane, planePitch, c);
    }
  }
}

}  // namespace

void MotionWorkspace::Reserve(int32_t w, int32_t h) {
  width = w;
  height = h;
  const size_t field = static_cast<size_t>(w) * (h / 2);
  before.assign(field, 0);
  top.assign(field, 0);
  bottom.assign(field, 0);
  after.assign(field, 0);
  const size_t blocks = static_cast<size_t>(MotionBlocksAcross(w)) * MotionBlocksDown(h);
  for (int32_t e = 0; e < 4; ++e) {
    vectors[e].assign(blocks, MotionVector());
    fits[e].assign(blocks, 0);
    present[e] = false;
  }
  work.assign(blocks, MotionVector());
  hint.assign(blocks, MotionVector());
  lines.assign(2 * static_cast<size_t>((w + 1) / 2) * (h / 2), 0);
}

void EstimateFrameMotion(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                         int32_t width, int32_t height, MotionWorkspace* ws) {
  const MotionPrefilter prefilter = ws->routines.prefilter ? ws->routines.prefilter : &PrefilterField;
  const MotionSearch search = ws->routines.estimate ? ws->routines.estimate : &EstimateMotion;
  prefilter(frame.luma, frame.lumaPitch, width, height, 0, ws->top.data());
  prefilter(frame.luma, frame.lumaPitch, width, height, 1, ws->bottom.data());
  auto estimate = [&](MotionEstimate e, const uint16_t* from, const uint16_t* to, int32_t parity,
                      const MotionVector* hint) {
    search(from, to, width, height, parity, hint, ws->work.data(), ws->vectors[e].data(), ws->fits[e].data());
    ws->present[e] = true;
  };
  // Motion taken as steady: the earlier estimate, reversed, is a candidate.
  auto reversed = [&](MotionEstimate e) {
    for (size_t b = 0; b < ws->hint.size(); ++b) ws->hint[b] = {-ws->vectors[e][b].x, -ws->vectors[e][b].y};
    return ws->hint.data();
  };
  estimate(kTopAfter, ws->top.data(), ws->bottom.data(), 0, nullptr);
  estimate(kBottomBefore, ws->bottom.data(), ws->top.data(), 1, reversed(kTopAfter));
  ws->present[kTopBefore] = ws->present[kBottomAfter] = false;
  if (before) {
    prefilter(before->luma, before->lumaPitch, width, height, 1, ws->before.data());
    estimate(kTopBefore, ws->top.data(), ws->before.data(), 0, reversed(kTopAfter));
  }
  if (after) {
    prefilter(after->luma, after->lumaPitch, width, height, 0, ws->after.data());
    estimate(kBottomAfter, ws->bottom.data(), ws->after.data(), 1, reversed(kBottomBefore));
  }
}

void RebuildMotionChroma(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                         int32_t width, int32_t height, const uint8_t* decisions, MotionWorkspace* ws,
                         uint8_t* u, uint8_t* v, int32_t pitch) {
  const MotionRebuild rebuild = ws->routines.rebuild ? ws->routines.rebuild : &RebuildMotionChromaPlain;
  rebuild(before, frame, after, width, height, decisions, ws, u, v, pitch);
}

void RebuildMotionChromaPlain(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                              int32_t width, int32_t height, const uint8_t* decisions, MotionWorkspace* ws,
                              uint8_t* u, uint8_t* v, int32_t pitch) {
  ForEachMotionField(before, frame, after, u, v,
                     [&](const uint8_t* plane, int32_t planePitch, const uint8_t* beforePlane,
                         int32_t beforePitch, const uint8_t* afterPlane, int32_t afterPitch, int32_t parity,
                         uint8_t* out) {
                       RebuildField(plane, planePitch, beforePlane, beforePitch, afterPlane, afterPitch,
                                    width, height, parity, decisions, ws, out, pitch);
                     });
}

}  // namespace velvane
