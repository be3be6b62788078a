// SPDX-License-Identifier: MIT
// The field-shift decision on NEON. The sums of each luma line (the terms of
// kernels/adaptive_decision.h) take 16 bytes or 8 words a step; the region
// sums and the tests, a few operations per pair and block, are the plain
// routine's (DecideFromFieldShiftSums).
//
// A step's columns x .. x + 15 (bytes) need the other field's lines at
// x - 1 .. x + 16. At the line's first and last columns the clamped
// neighbour is the edge sample itself, which a byte extract puts in place,
// so every whole step of a block runs in vector registers and no load
// leaves the line; only the columns of a last block that fill no whole step
// go through the scalar terms.
//
// Lanes and their bounds (checked below):
//   bytes: the terms in 16-bit lanes (|2c - a - b| <= 510), squares and
//          products multiplied-accumulated into 32-bit lanes and |r0|,
//          |c2| added in 16-bit lanes, both over one line of one block,
//          then added into the 64-bit sums;
//   words: the terms in 32-bit lanes (|2c - a - b| < 2^18), squares and
//          products into 64-bit lanes, |r0| and |c2| into 32-bit lanes
//          over one line of one block.
#include "kernels/arm/field_shift_neon.h"

#include <arm_neon.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace velvane {
namespace {

constexpr int32_t kBlockPixels = 96;  // luma columns of a block of 48 chroma columns

constexpr int32_t kByteStep = 16, kWordStep = 8;
// Each lane of a byte step's accumulators takes, per step, two values of a
// sum of |term| (one per 8-column half) and four products (the low and high
// lanes of both halves are multiplied into the same 32-bit lane).
constexpr int64_t kByteSteps = kBlockPixels / kByteStep;
static_assert(kBlockPixels % kByteStep == 0 && kBlockPixels % kWordStep == 0, "a block holds whole steps");
static_assert(4 * 510 <= INT16_MAX && 3 * 255 <= INT16_MAX, "the byte comparisons fit 16-bit lanes");
static_assert(kByteSteps * 2 * 510 <= INT16_MAX, "a line of a block's |r0| and |c2| fit 16-bit lanes");
static_assert(kByteSteps * 4 * 510 * 510 <= INT32_MAX, "a line of a block's squares fit 32-bit lanes");
constexpr int64_t kWordSteps = kBlockPixels / kWordStep, kWordTerm = 2 * 65535;
static_assert(4 * kWordTerm <= INT32_MAX, "the word comparisons fit 32-bit lanes");
static_assert(kWordSteps * 2 * kWordTerm <= INT32_MAX, "a line of a block's |r0| and |c2| fit 32-bit lanes");

int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

int32_t Mirror(int32_t n, int32_t lines) {
  if (n < 0) return -n;
  if (n >= lines) return 2 * (lines - 1) - n;
  return n;
}

// Lines n - 2 .. n + 2 of line n, mirrored into the picture.
template <typename Sample>
struct LineRows {
  const Sample* up2;
  const Sample* up;
  const Sample* c;
  const Sample* down;
  const Sample* down2;
};

template <typename Sample>
LineRows<Sample> RowsOf(const Sample* luma, int32_t pitch, int32_t height, int32_t n) {
  auto row = [&](int32_t k) {
    return reinterpret_cast<const Sample*>(reinterpret_cast<const uint8_t*>(luma) +
                                           static_cast<ptrdiff_t>(Mirror(k, height)) * pitch);
  };
  return {row(n - 2), row(n - 1), row(n), row(n + 1), row(n + 2)};
}

// Columns x0 .. x1 - 1 of one line, one at a time: the terms as the scalar
// routine adds them.
template <typename Sample>
void AddColumns(const LineRows<Sample>& r, int32_t width, int64_t maximum, bool bottom, int32_t x0,
                int32_t x1, FieldShiftSums* s) {
  auto at = [&](const Sample* row, int32_t x) { return std::min<int64_t>(row[x], maximum); };
  const int64_t sign = bottom ? 1 : -1;
  for (int32_t x = x0; x < x1; ++x) {
    const int32_t left = std::max(x - 1, 0), right = std::min(x + 1, width - 1);
    const int32_t pColumn = bottom ? left : right, mColumn = bottom ? right : left;
    const int64_t c = at(r.c, x), up = at(r.up, x), down = at(r.down, x);
    const int64_t up2 = at(r.up2, x), down2 = at(r.down2, x);
    const int64_t r0 = 2 * c - up - down;
    const int64_t rp = 2 * c - at(r.up, pColumn) - at(r.down, pColumn);
    const int64_t rm = 2 * c - at(r.up, mColumn) - at(r.down, mColumn);
    const int64_t g = sign * (up - down);
    s->e0 += r0 * r0;
    s->ep += rp * rp;
    s->em += rm * rm;
    if (4 * Abs(r0) < 3 * Abs(g)) {
      s->vn += r0 * g;
      s->vd += g * g;
    }
    const int64_t c2 = 2 * c - up2 - down2;
    s->lf += Abs(r0);
    s->li += Abs(c2);
    if (2 * Abs(c2) < Abs(up2 - down2)) s->gs += g * g;
    s->ga += g * g;
    if (bottom) {
      s->pa += (c - up) * (c - up);
      s->pb += (c - down) * (c - down);
    }
  }
}

// ---- Bytes -------------------------------------------------------------

// A step's rows: 16 columns of each line, and of the other field's lines one
// column to the left and to the right, the edge sample repeated past the
// line's ends.
struct ByteColumns {
  uint8x16_t c, up, down, up2, down2, upLeft, downLeft, upRight, downRight;
};

inline uint8x16_t LeftOf(const uint8_t* row, int32_t x) {
  return x > 0 ? vld1q_u8(row + x - 1) : vextq_u8(vdupq_n_u8(row[0]), vld1q_u8(row), 15);
}
inline uint8x16_t RightOf(const uint8_t* row, int32_t x, int32_t width) {
  return x + kByteStep < width ? vld1q_u8(row + x + 1)
                               : vextq_u8(vld1q_u8(row + x), vdupq_n_u8(row[width - 1]), 1);
}

// The sums of one line of one block: r0 g with its sign as for a bottom line
// (g = a - b); left and right: the residues with the other field's lines one
// column to the left and to the right.
struct ByteSums {
  int32x4_t e0 = vdupq_n_s32(0), left = vdupq_n_s32(0), right = vdupq_n_s32(0);
  int32x4_t vn = vdupq_n_s32(0), vd = vdupq_n_s32(0), gs = vdupq_n_s32(0), ga = vdupq_n_s32(0);
  int32x4_t pa = vdupq_n_s32(0), pb = vdupq_n_s32(0);
  int16x8_t lf = vdupq_n_s16(0), li = vdupq_n_s16(0);
};

inline int16x8_t Signed(uint16x8_t v) { return vreinterpretq_s16_u16(v); }

inline int32x4_t AddSquares(int32x4_t sum, int16x8_t v) {
  return vmlal_high_s16(vmlal_s16(sum, vget_low_s16(v), vget_low_s16(v)), v, v);
}
inline int32x4_t AddProducts(int32x4_t sum, int16x8_t a, int16x8_t b) {
  return vmlal_high_s16(vmlal_s16(sum, vget_low_s16(a), vget_low_s16(b)), a, b);
}

// 8 columns. The differences of bytes, taken modulo 2^16, are the 16-bit
// values they are, since every term lies within +-510 (4 |r0| within 2040).
template <bool kBottom>
inline void AddByteHalf(uint8x8_t c, uint8x8_t up, uint8x8_t down, uint8x8_t up2, uint8x8_t down2,
                        uint8x8_t upLeft, uint8x8_t downLeft, uint8x8_t upRight, uint8x8_t downRight,
                        ByteSums* s) {
  const uint16x8_t twice = vshll_n_u8(c, 1);
  const int16x8_t r0 = Signed(vsubq_u16(twice, vaddl_u8(up, down)));
  const int16x8_t left = Signed(vsubq_u16(twice, vaddl_u8(upLeft, downLeft)));
  const int16x8_t right = Signed(vsubq_u16(twice, vaddl_u8(upRight, downRight)));
  const int16x8_t c2 = Signed(vsubq_u16(twice, vaddl_u8(up2, down2)));
  const int16x8_t g = Signed(vsubl_u8(up, down));
  const int16x8_t f = Signed(vsubl_u8(up2, down2));
  const int16x8_t r0Size = vabsq_s16(r0), c2Size = vabsq_s16(c2);
  // The samples of the fit down (4 |r0| < 3 |g|) and those on a slope of
  // their own field (2 |c2| < |f|), g kept there and 0 elsewhere.
  const int16x8_t gDown =
      vandq_s16(g, Signed(vcltq_s16(vshlq_n_s16(r0Size, 2), vmulq_n_s16(vabsq_s16(g), 3))));
  const int16x8_t gSlope = vandq_s16(g, Signed(vcltq_s16(vshlq_n_s16(c2Size, 1), vabsq_s16(f))));
  s->e0 = AddSquares(s->e0, r0);
  s->left = AddSquares(s->left, left);
  s->right = AddSquares(s->right, right);
  s->vn = AddProducts(s->vn, r0, gDown);
  s->vd = AddSquares(s->vd, gDown);
  s->gs = AddSquares(s->gs, gSlope);
  s->ga = AddSquares(s->ga, g);
  s->lf = vaddq_s16(s->lf, r0Size);
  s->li = vaddq_s16(s->li, c2Size);
  if (kBottom) {
    s->pa = AddSquares(s->pa, Signed(vsubl_u8(c, up)));
    s->pb = AddSquares(s->pb, Signed(vsubl_u8(c, down)));
  }
}

template <bool kBottom>
inline void AddByteStep(const LineRows<uint8_t>& r, int32_t x, int32_t width, ByteSums* s) {
  const ByteColumns k{vld1q_u8(r.c + x),   vld1q_u8(r.up + x),      vld1q_u8(r.down + x),
                      vld1q_u8(r.up2 + x), vld1q_u8(r.down2 + x),   LeftOf(r.up, x),
                      LeftOf(r.down, x),   RightOf(r.up, x, width), RightOf(r.down, x, width)};
  AddByteHalf<kBottom>(vget_low_u8(k.c), vget_low_u8(k.up), vget_low_u8(k.down), vget_low_u8(k.up2),
                       vget_low_u8(k.down2), vget_low_u8(k.upLeft), vget_low_u8(k.downLeft),
                       vget_low_u8(k.upRight), vget_low_u8(k.downRight), s);
  AddByteHalf<kBottom>(vget_high_u8(k.c), vget_high_u8(k.up), vget_high_u8(k.down), vget_high_u8(k.up2),
                       vget_high_u8(k.down2), vget_high_u8(k.upLeft), vget_high_u8(k.downLeft),
                       vget_high_u8(k.upRight), vget_high_u8(k.downRight), s);
}

// The sums of a line's steps, into its block's sums: rP takes the other
// field's columns on the -s side (left on a bottom line), rM the +s side;
// g = s (a - b).
template <bool kBottom>
void AddByteSums(const ByteSums& v, FieldShiftSums* s) {
  const int64_t vn = vaddlvq_s32(v.vn);
  s->e0 += vaddlvq_s32(v.e0);
  s->ep += vaddlvq_s32(kBottom ? v.left : v.right);
  s->em += vaddlvq_s32(kBottom ? v.right : v.left);
  s->vn += kBottom ? vn : -vn;
  s->vd += vaddlvq_s32(v.vd);
  s->lf += vaddlvq_s16(v.lf);
  s->li += vaddlvq_s16(v.li);
  s->gs += vaddlvq_s32(v.gs);
  s->ga += vaddlvq_s32(v.ga);
  if (kBottom) {
    s->pa += vaddlvq_s32(v.pa);
    s->pb += vaddlvq_s32(v.pb);
  }
}

template <bool kBottom>
void AddByteLine(const LineRows<uint8_t>& r, int32_t width, FieldShiftSums* pairSums) {
  for (int32_t start = 0, b = 0; start < width; start += kBlockPixels, ++b) {
    const int32_t end = std::min(start + kBlockPixels, width);
    ByteSums v;
    int32_t x = start;
    for (; x + kByteStep <= end; x += kByteStep) AddByteStep<kBottom>(r, x, width, &v);
    AddByteSums<kBottom>(v, &pairSums[b]);
    AddColumns(r, width, 255, kBottom, x, end, &pairSums[b]);
  }
}

// ---- Words ---------------------------------------------------------------

inline uint16x8_t LeftOf(const uint16_t* row, int32_t x) {
  return x > 0 ? vld1q_u16(row + x - 1) : vextq_u16(vdupq_n_u16(row[0]), vld1q_u16(row), 7);
}
inline uint16x8_t RightOf(const uint16_t* row, int32_t x, int32_t width) {
  return x + kWordStep < width ? vld1q_u16(row + x + 1)
                               : vextq_u16(vld1q_u16(row + x), vdupq_n_u16(row[width - 1]), 1);
}

struct WordSums {
  int64x2_t e0 = vdupq_n_s64(0), left = vdupq_n_s64(0), right = vdupq_n_s64(0);
  int64x2_t vn = vdupq_n_s64(0), vd = vdupq_n_s64(0), gs = vdupq_n_s64(0), ga = vdupq_n_s64(0);
  int64x2_t pa = vdupq_n_s64(0), pb = vdupq_n_s64(0);
  int32x4_t lf = vdupq_n_s32(0), li = vdupq_n_s32(0);
};

inline int32x4_t Signed(uint32x4_t v) { return vreinterpretq_s32_u32(v); }

inline int64x2_t AddSquares(int64x2_t sum, int32x4_t v) {
  return vmlal_high_s32(vmlal_s32(sum, vget_low_s32(v), vget_low_s32(v)), v, v);
}
inline int64x2_t AddProducts(int64x2_t sum, int32x4_t a, int32x4_t b) {
  return vmlal_high_s32(vmlal_s32(sum, vget_low_s32(a), vget_low_s32(b)), a, b);
}

// 4 columns of clamped words; every term lies within +-2^18.
template <bool kBottom>
inline void AddWordQuarter(uint16x4_t c, uint16x4_t up, uint16x4_t down, uint16x4_t up2, uint16x4_t down2,
                           uint16x4_t upLeft, uint16x4_t downLeft, uint16x4_t upRight, uint16x4_t downRight,
                           WordSums* s) {
  const uint32x4_t twice = vshll_n_u16(c, 1);
  const int32x4_t r0 = Signed(vsubq_u32(twice, vaddl_u16(up, down)));
  const int32x4_t left = Signed(vsubq_u32(twice, vaddl_u16(upLeft, downLeft)));
  const int32x4_t right = Signed(vsubq_u32(twice, vaddl_u16(upRight, downRight)));
  const int32x4_t c2 = Signed(vsubq_u32(twice, vaddl_u16(up2, down2)));
  const int32x4_t g = Signed(vsubl_u16(up, down));
  const int32x4_t f = Signed(vsubl_u16(up2, down2));
  const int32x4_t r0Size = vabsq_s32(r0), c2Size = vabsq_s32(c2);
  const int32x4_t gDown =
      vandq_s32(g, Signed(vcltq_s32(vshlq_n_s32(r0Size, 2), vmulq_n_s32(vabsq_s32(g), 3))));
  const int32x4_t gSlope = vandq_s32(g, Signed(vcltq_s32(vshlq_n_s32(c2Size, 1), vabsq_s32(f))));
  s->e0 = AddSquares(s->e0, r0);
  s->left = AddSquares(s->left, left);
  s->right = AddSquares(s->right, right);
  s->vn = AddProducts(s->vn, r0, gDown);
  s->vd = AddSquares(s->vd, gDown);
  s->gs = AddSquares(s->gs, gSlope);
  s->ga = AddSquares(s->ga, g);
  s->lf = vaddq_s32(s->lf, r0Size);
  s->li = vaddq_s32(s->li, c2Size);
  if (kBottom) {
    s->pa = AddSquares(s->pa, Signed(vsubl_u16(c, up)));
    s->pb = AddSquares(s->pb, Signed(vsubl_u16(c, down)));
  }
}

template <bool kBottom>
inline void AddWordStep(const LineRows<uint16_t>& r, int32_t x, int32_t width, uint16x8_t maximum,
                        WordSums* s) {
  auto clamp = [&](uint16x8_t v) { return vminq_u16(v, maximum); };
  const uint16x8_t c = clamp(vld1q_u16(r.c + x)), up = clamp(vld1q_u16(r.up + x));
  const uint16x8_t down = clamp(vld1q_u16(r.down + x)), up2 = clamp(vld1q_u16(r.up2 + x));
  const uint16x8_t down2 = clamp(vld1q_u16(r.down2 + x));
  const uint16x8_t upLeft = clamp(LeftOf(r.up, x)), downLeft = clamp(LeftOf(r.down, x));
  const uint16x8_t upRight = clamp(RightOf(r.up, x, width)), downRight = clamp(RightOf(r.down, x, width));
  AddWordQuarter<kBottom>(vget_low_u16(c), vget_low_u16(up), vget_low_u16(down), vget_low_u16(up2),
                          vget_low_u16(down2), vget_low_u16(upLeft), vget_low_u16(downLeft),
                          vget_low_u16(upRight), vget_low_u16(downRight), s);
  AddWordQuarter<kBottom>(vget_high_u16(c), vget_high_u16(up), vget_high_u16(down), vget_high_u16(up2),
                          vget_high_u16(down2), vget_high_u16(upLeft), vget_high_u16(downLeft),
                          vget_high_u16(upRight), vget_high_u16(downRight), s);
}

template <bool kBottom>
void AddWordSums(const WordSums& v, FieldShiftSums* s) {
  const int64_t vn = vaddvq_s64(v.vn);
  s->e0 += vaddvq_s64(v.e0);
  s->ep += vaddvq_s64(kBottom ? v.left : v.right);
  s->em += vaddvq_s64(kBottom ? v.right : v.left);
  s->vn += kBottom ? vn : -vn;
  s->vd += vaddvq_s64(v.vd);
  s->lf += vaddlvq_s32(v.lf);
  s->li += vaddlvq_s32(v.li);
  s->gs += vaddvq_s64(v.gs);
  s->ga += vaddvq_s64(v.ga);
  if (kBottom) {
    s->pa += vaddvq_s64(v.pa);
    s->pb += vaddvq_s64(v.pb);
  }
}

template <bool kBottom>
void AddWordLine(const LineRows<uint16_t>& r, int32_t width, int64_t maximum, FieldShiftSums* pairSums) {
  const uint16x8_t most = vdupq_n_u16(static_cast<uint16_t>(maximum));
  for (int32_t start = 0, b = 0; start < width; start += kBlockPixels, ++b) {
    const int32_t end = std::min(start + kBlockPixels, width);
    WordSums v;
    int32_t x = start;
    for (; x + kWordStep <= end; x += kWordStep) AddWordStep<kBottom>(r, x, width, most, &v);
    AddWordSums<kBottom>(v, &pairSums[b]);
    AddColumns(r, width, maximum, kBottom, x, end, &pairSums[b]);
  }
}

void ClearPairSums(int32_t width, int32_t height, FieldShiftSums* scratch) {
  const size_t cells =
      static_cast<size_t>((height + 1) / 2) * static_cast<size_t>(FieldShiftBlocks(width));
  std::fill(scratch, scratch + cells, FieldShiftSums());
}

}  // namespace

void DecideFieldShift_NEON(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                           FieldShiftSums* scratch, uint8_t* decisions) {
  const int32_t blocks = FieldShiftBlocks(width);
  ClearPairSums(width, height, scratch);
  for (int32_t n = 0; n < height; ++n) {
    const LineRows<uint8_t> r = RowsOf(luma, pitch, height, n);
    FieldShiftSums* pairSums = scratch + static_cast<size_t>(n / 2) * blocks;
    if (n & 1)
      AddByteLine<true>(r, width, pairSums);
    else
      AddByteLine<false>(r, width, pairSums);
  }
  DecideFromFieldShiftSums(width, height, sharp, scratch, decisions);
}

void DecideFieldShiftWords_NEON(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height,
                                int32_t depth, bool sharp, FieldShiftSums* scratch, uint8_t* decisions) {
  const int32_t blocks = FieldShiftBlocks(width);
  const int64_t maximum = (int64_t{1} << depth) - 1;
  ClearPairSums(width, height, scratch);
  for (int32_t n = 0; n < height; ++n) {
    const LineRows<uint16_t> r = RowsOf(luma, pitch, height, n);
    FieldShiftSums* pairSums = scratch + static_cast<size_t>(n / 2) * blocks;
    if (n & 1)
      AddWordLine<true>(r, width, maximum, pairSums);
    else
      AddWordLine<false>(r, width, maximum, pairSums);
  }
  DecideFromFieldShiftSums(width, height, sharp, scratch, decisions);
}

}  // namespace velvane
