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

// Adds line n's samples to the sums of its pair, block by block. Each
// block's sums stay in locals while its columns run: the rows are read
// through byte-sized pointers, which would otherwise make the compiler store
// and reload every sum after every sample.
// Per-sample arithmetic: 32 bits hold every term of bytes (|r0| <= 1020,
// a square below 2^20, a block's line of 96 squares below 2^27); words take
// 64.
template <typename Sample>
struct SampleMath {
  using Term = int64_t;
};
template <>
struct SampleMath<uint8_t> {
  using Term = int32_t;
};

// The sums of one line's columns [begin, end) of one block. `at(k, x)`
// gives the clamped sample of row n - 2 + k (k = 0 .. 4) at column x, with
// x - 1 and x + 1 inside the line; pShift is -s and mShift +s.
template <typename Term, class At>
void AddColumns(At at, int32_t begin, int32_t end, Term sign, int32_t pShift, int32_t mShift,
                Term* sums) {
  auto abs = [](Term v) { return v < 0 ? -v : v; };
  // Three passes over the columns, each with few sums, so that the sums stay
  // in registers (and the compiler may vectorise the passes).
  Term e0 = 0, ep = 0, em = 0, lf = 0, li = 0;
  for (int32_t x = begin; x < end; ++x) {
    const Term c2x = 2 * at(2, x);
    const Term r0 = c2x - at(1, x) - at(3, x);
    const Term rp = c2x - at(1, x + pShift) - at(3, x + pShift);
    const Term rm = c2x - at(1, x + mShift) - at(3, x + mShift);
    e0 += r0 * r0;
    ep += rp * rp;
    em += rm * rm;
    lf += abs(r0);
    li += abs(c2x - at(0, x) - at(4, x));
  }
  Term vn = 0, vd = 0, gs = 0, ga = 0;
  for (int32_t x = begin; x < end; ++x) {
    const Term up = at(1, x), down = at(3, x), c = at(2, x);
    const Term r0 = 2 * c - up - down;
    const Term g = sign * (up - down);
    const Term gg = g * g;
    const Term c2 = 2 * c - at(0, x) - at(4, x);
    const Term fits = 4 * abs(r0) < 3 * abs(g) ? 1 : 0;
    vn += fits * r0 * g;
    vd += fits * gg;
    gs += (2 * abs(c2) < abs(at(0, x) - at(4, x)) ? 1 : 0) * gg;
    ga += gg;
  }
  Term pa = 0, pb = 0;
  if (sign > 0) {
    for (int32_t x = begin; x < end; ++x) {
      const Term c = at(2, x), above = c - at(1, x), below = c - at(3, x);
      pa += above * above;
      pb += below * below;
    }
  }
  const Term all[11] = {e0, ep, em, vn, vd, lf, li, gs, ga, pa, pb};
  for (int32_t i = 0; i < 11; ++i) sums[i] += all[i];
}

template <typename Sample>
void AddLine(const Sample* luma, int32_t pitch, int32_t width, int32_t height, int64_t maximum, int32_t n,
             FieldShiftSums* pairSums) {
  using Term = typename SampleMath<Sample>::Term;
  const Sample* row[5];
  for (int32_t k = 0; k < 5; ++k) row[k] = Row(luma, pitch, Mirror(n - 2 + k, height));
  const Term top = static_cast<Term>(maximum);
  const bool bottom = (n & 1) != 0;
  const Term sign = bottom ? 1 : -1;
  const int32_t pShift = bottom ? -1 : 1, mShift = -pShift;
  // Inside the line, columns x - 1 and x + 1 exist; the first and the last
  // column take their clamped neighbours.
  const Sample* const rows[5] = {row[0], row[1], row[2], row[3], row[4]};
  auto inside = [&rows, top](int32_t k, int32_t x) {
    const Term v = rows[k][x];
    if (sizeof(Sample) == 1) return v;  // a byte never exceeds 255
    return v < top ? v : top;
  };
  auto edge = [&](int32_t k, int32_t x) {
    x = x < 0 ? 0 : x >= width ? width - 1 : x;
    const Term v = row[k][x];
    return v < top ? v : top;
  };
  for (int32_t begin = 0, b = 0; begin < width; begin += kBlockPixels, ++b) {
    const int32_t end = std::min(begin + kBlockPixels, width);
    Term sums[11] = {};
    const int32_t first = begin > 0 ? begin : 1, last = end < width ? end : width - 1;
    if (begin == 0) AddColumns<Term>(edge, 0, 1, sign, pShift, mShift, sums);
    if (first < last) AddColumns<Term>(inside, first, last, sign, pShift, mShift, sums);
    if (end == width && width > 1) AddColumns<Term>(edge, width - 1, width, sign, pShift, mShift, sums);
    FieldShiftSums& s = pairSums[b];
    s.e0 += sums[0];
    s.ep += sums[1];
    s.em += sums[2];
    s.vn += sums[3];
    s.vd += sums[4];
    s.lf += sums[5];
    s.li += sums[6];
    s.gs += sums[7];
    s.ga += sums[8];
    s.pa += sums[9];
    s.pb += sums[10];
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
  // The pair sums add up: they start at zero.
  std::fill(pairSums, pairSums + cells, FieldShiftSums());
  for (int32_t n = 0; n < height; ++n)
    AddLine(luma, pitch, width, height, maximum, n, pairSums + static_cast<size_t>(n / 2) * blocks);
  DecideFromFieldShiftSums(width, height, sharp, scratch, decisions);
}

}  // namespace

void DecideFromFieldShiftSums(int32_t width, int32_t height, bool sharp, FieldShiftSums* scratch,
                              uint8_t* decisions) {
  const int32_t pairs = (height + 1) / 2, blocks = FieldShiftBlocks(width);
  const size_t cells = static_cast<size_t>(pairs) * blocks;
  const FieldShiftSums* pairSums = scratch;
  FieldShiftSums* nearRun = scratch + cells;
  FieldShiftSums* wideRun = nearRun + cells + blocks;
  // Every entry is written before it is read but the empty row 0 of the
  // running sums.
  std::fill(nearRun, nearRun + blocks, FieldShiftSums());
  std::fill(wideRun, wideRun + blocks, FieldShiftSums());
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
