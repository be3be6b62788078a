// SPDX-License-Identifier: MIT
#include "kernels/adaptive_decision.h"

#include <algorithm>

namespace velvane {
namespace {

constexpr int32_t kBlockPixels = 96;  // luma columns of a block of 48 chroma columns
constexpr int32_t kWidePairs = 16, kWideBlocks = 2, kNearPairs = 2;

// Distances that count, in eighths of a pixel across and of a line down.
constexpr int64_t kBilinearAcross = 6, kBilinearDown = 5, kSharpAcross = 3, kSharpDown = 4;

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

void Add(FieldShiftSums* to, const FieldShiftSums& s) {
  to->e0 += s.e0;
  to->ep += s.ep;
  to->em += s.em;
  to->vn += s.vn;
  to->vd += s.vd;
  to->lf += s.lf;
  to->li += s.li;
  to->gs += s.gs;
  to->ga += s.ga;
  to->pa += s.pa;
  to->pb += s.pb;
}

FieldShiftSums Difference(const FieldShiftSums& a, const FieldShiftSums& b) {
  FieldShiftSums d;
  d.e0 = a.e0 - b.e0;
  d.ep = a.ep - b.ep;
  d.em = a.em - b.em;
  d.vn = a.vn - b.vn;
  d.vd = a.vd - b.vd;
  d.lf = a.lf - b.lf;
  d.li = a.li - b.li;
  d.gs = a.gs - b.gs;
  d.ga = a.ga - b.ga;
  d.pa = a.pa - b.pa;
  d.pb = a.pb - b.pb;
  return d;
}

int32_t Mirror(int32_t n, int32_t lines) {
  if (n < 0) return -n;
  if (n >= lines) return 2 * (lines - 1) - n;
  return n;
}

template <typename Sample>
const Sample* Row(const Sample* luma, int32_t pitch, int32_t n) {
  return reinterpret_cast<const Sample*>(reinterpret_cast<const uint8_t*>(luma) +
                                         static_cast<ptrdiff_t>(n) * pitch);
}

// Adds line n's samples to the sums of its pair, block by block.
template <typename Sample>
void AddLine(const Sample* luma, int32_t pitch, int32_t width, int32_t height, int64_t maximum, int32_t n,
             FieldShiftSums* pairSums) {
  const Sample* row[5];
  for (int32_t k = 0; k < 5; ++k) row[k] = Row(luma, pitch, Mirror(n - 2 + k, height));
  auto at = [&](int32_t k, int32_t x) { return std::min<int64_t>(row[k][x], maximum); };
  const bool bottom = (n & 1) != 0;
  const int32_t sign = bottom ? 1 : -1;
  for (int32_t x = 0; x < width; ++x) {
    FieldShiftSums& s = pairSums[x / kBlockPixels];
    const int32_t left = std::max(x - 1, 0), right = std::min(x + 1, width - 1);
    // Columns of the other field's lines for rP (the -s side) and rM (+s).
    const int32_t pColumn = bottom ? left : right, mColumn = bottom ? right : left;
    const int64_t c = at(2, x), up = at(1, x), down = at(3, x), up2 = at(0, x), down2 = at(4, x);
    const int64_t r0 = 2 * c - up - down;
    const int64_t rp = 2 * c - at(1, pColumn) - at(3, pColumn);
    const int64_t rm = 2 * c - at(1, mColumn) - at(3, mColumn);
    const int64_t g = sign * (up - down);
    s.e0 += r0 * r0;
    s.ep += rp * rp;
    s.em += rm * rm;
    if (4 * Abs(r0) < 3 * Abs(g)) {
      s.vn += r0 * g;
      s.vd += g * g;
    }
    const int64_t c2 = 2 * c - up2 - down2;
    s.lf += Abs(r0);
    s.li += Abs(c2);
    if (2 * Abs(c2) < Abs(up2 - down2)) s.gs += g * g;
    s.ga += g * g;
    if (bottom) {
      s.pa += (c - up) * (c - up);
      s.pb += (c - down) * (c - down);
    }
  }
}

template <typename Sample>
void Decide(const Sample* luma, int32_t pitch, int32_t width, int32_t height, int64_t maximum, bool sharp,
            FieldShiftSums* scratch, uint8_t* decisions) {
  const int32_t pairs = (height + 1) / 2, blocks = FieldShiftBlocks(width);
  const size_t cells = static_cast<size_t>(pairs) * blocks;
  // scratch: the sums of each pair and block; then, per block, running sums
  // over pairs of the block alone (near) and of its blocks b - 2 .. b + 2
  // (wide), pairs + 1 rows each, row 0 empty.
  FieldShiftSums* pairSums = scratch;
  FieldShiftSums* nearRun = scratch + cells;
  FieldShiftSums* wideRun = nearRun + cells + blocks;
  std::fill(scratch, scratch + FieldShiftScratchSize(width, height), FieldShiftSums());
  for (int32_t n = 0; n < height; ++n)
    AddLine(luma, pitch, width, height, maximum, n, pairSums + static_cast<size_t>(n / 2) * blocks);
  for (int32_t m = 0; m < pairs; ++m)
    for (int32_t b = 0; b < blocks; ++b) {
      FieldShiftSums near = nearRun[static_cast<size_t>(m) * blocks + b];
      Add(&near, pairSums[static_cast<size_t>(m) * blocks + b]);
      nearRun[static_cast<size_t>(m + 1) * blocks + b] = near;
      FieldShiftSums wide = wideRun[static_cast<size_t>(m) * blocks + b];
      for (int32_t bb = std::max(b - kWideBlocks, 0); bb <= std::min(b + kWideBlocks, blocks - 1); ++bb)
        Add(&wide, pairSums[static_cast<size_t>(m) * blocks + bb]);
      wideRun[static_cast<size_t>(m + 1) * blocks + b] = wide;
    }
  const int64_t across = sharp ? kSharpAcross : kBilinearAcross, down = sharp ? kSharpDown : kBilinearDown;
  for (int32_t m = 0; m < pairs; ++m) {
    const int32_t wideFirst = std::max(m - kWidePairs, 0), wideEnd = std::min(m + kWidePairs, pairs - 1) + 1;
    const int32_t nearFirst = std::max(m - kNearPairs, 0), nearEnd = std::min(m + kNearPairs, pairs - 1) + 1;
    for (int32_t b = 0; b < blocks; ++b) {
      const FieldShiftSums w = Difference(wideRun[static_cast<size_t>(wideEnd) * blocks + b],
                                          wideRun[static_cast<size_t>(wideFirst) * blocks + b]);
      const FieldShiftSums nr = Difference(nearRun[static_cast<size_t>(nearEnd) * blocks + b],
                                           nearRun[static_cast<size_t>(nearFirst) * blocks + b]);
      const int64_t wideCurve = std::max<int64_t>(w.em + w.ep - 2 * w.e0, 0);
      const bool apart = w.li < w.lf || 4 * Abs(w.em - w.ep) > across * wideCurve || 8 * Abs(w.vn) > down * w.vd;
      const int64_t nearCurve = nr.em + nr.ep - 2 * nr.e0;
      const bool oneInstant = nr.li >= nr.lf && nearCurve > 0 && 4 * Abs(nr.em - nr.ep) <= 2 * nearCurve &&
                              8 * Abs(nr.vn) <= 2 * nr.vd;
      // A field a whole line down or up: each bottom line repeats one of its
      // neighbours, on a picture with slopes of its own fields.
      const bool wholeLine = sharp && (8 * w.pa < w.pb || 8 * w.pb < w.pa) && 8 * w.gs > w.ga;
      decisions[static_cast<size_t>(m) * blocks + b] = (apart && !oneInstant) || wholeLine ? 1 : 0;
    }
  }
}

}  // namespace

int32_t FieldShiftBlocks(int32_t width) { return (width + kBlockPixels - 1) / kBlockPixels; }

size_t FieldShiftScratchSize(int32_t width, int32_t height) {
  const size_t pairs = static_cast<size_t>((height + 1) / 2), blocks = static_cast<size_t>(FieldShiftBlocks(width));
  return pairs * blocks + 2 * (pairs + 1) * blocks;
}

void DecideFieldShift(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                      FieldShiftSums* scratch, uint8_t* decisions) {
  Decide(luma, pitch, width, height, 255, sharp, scratch, decisions);
}

void DecideFieldShiftWords(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height, int32_t depth,
                           bool sharp, FieldShiftSums* scratch, uint8_t* decisions) {
  Decide(luma, pitch, width, height, (int64_t{1} << depth) - 1, sharp, scratch, decisions);
}

}  // namespace velvane
