// SPDX-License-Identifier: MIT
// The row steps of the vector decisions: the sums of one line over a vector
// of columns, for any vector width through an Ops class (Avx2Ops here,
// Avx512Ops in field_shift_avx512.cpp), and the loop that sums a pair's two
// lines block by block. Needs AVX2 (and for Avx512Ops F and BW) in the
// including file.
//
// Every term is a 16-bit lane: at 8 bits and for words up to 12 bits,
// 2 c <= 8190, 4 |r0| <= 32760, 3 |g| <= 12285 and 2 |c2| <= 16380 fit
// int16. vpmaddwd sums two products per 32-bit lane, and a lane of a pair's
// block sums at most 24 products (two lines of 96 columns over 8 lanes), so
// with r^2 <= 8190^2 the largest lane stays below 24 * 8190^2 = 1.61e9 <
// 2^31. The lanes are widened to 64 bits before they are summed across and
// combined, except where a pair's whole block fits 32 bits (bytes, words up
// to 10 bits: AddAccumulatorsNarrow).
//
// On AVX2, bytes are split into even and odd columns (the low and high byte
// of each 16-bit lane), so that the left neighbour of an odd column and the right
// neighbour of an even one are the other half of the same load, and no
// widening shuffle is needed; on AVX-512 they are widened as they load. The
// order of columns within a block does not matter to its sums.
//
// At the picture's edges a neighbour column is the edge column itself: the
// first vector of a line shifts its own load up by one sample for the left
// neighbours, a vector that ends the line shifts it down for the right ones.
// The columns of a line beyond the whole vectors are summed by one more
// vector that ends the line, its columns already summed masked out. Nothing
// outside a line's samples is read.
//
// Everything here has internal linkage: each including file keeps its own
// copy, compiled with its own flags.
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "kernels/x86/field_shift_outline.h"

// The steps and the line loop stay inlined into the pair loop, so that the
// accumulators stay in registers.
#if defined(__GNUC__)
#define VELVANE_FIELD_SHIFT_INLINE inline __attribute__((always_inline))
#else
#define VELVANE_FIELD_SHIFT_INLINE inline
#endif

namespace velvane {
namespace {
namespace field_shift {

enum : int { kLeftEdge = 1, kRightEdge = 2 };

struct Avx2Ops {
  using V = __m256i;
  using M = __m256i;
  static constexpr int32_t kBytes = 32;
  static V Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  static V LoadWidened(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static V Zero() { return _mm256_setzero_si256(); }
  static V Set16(int16_t v) { return _mm256_set1_epi16(v); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Abs16(V a) { return _mm256_abs_epi16(a); }
  static V Min16u(V a, V b) { return _mm256_min_epu16(a, b); }
  static V High8(V a) { return _mm256_srli_epi16(a, 8); }
  template <int n>
  static V Shl16(V a) {
    return _mm256_slli_epi16(a, n);
  }
  static M Gt16(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
  static V Select(M m, V a) { return _mm256_and_si256(m, a); }
  static V Madd(V a, V b) { return _mm256_madd_epi16(a, b); }
  static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
  template <int n>
  static V Shl32(V a) {
    return _mm256_slli_epi32(a, n);
  }
  // v one byte (word) up, the first byte (word) repeated; one down, the last repeated.
  static V FirstRepeated8(V v) {
    const V up = _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15);
    return _mm256_or_si256(up, _mm256_and_si256(v, _mm256_setr_epi64x(0xFF, 0, 0, 0)));
  }
  static V LastRepeated8(V v) {
    const V down = _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, 1);
    return _mm256_or_si256(down, _mm256_and_si256(v, _mm256_setr_epi64x(0, 0, 0, static_cast<int64_t>(0xFF00000000000000ull))));
  }
  static V FirstRepeated16(V v) {
    const V up = _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 14);
    return _mm256_or_si256(up, _mm256_and_si256(v, _mm256_setr_epi64x(0xFFFF, 0, 0, 0)));
  }
  static V LastRepeated16(V v) {
    const V down = _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, 2);
    return _mm256_or_si256(down, _mm256_and_si256(v, _mm256_setr_epi64x(0, 0, 0, static_cast<int64_t>(0xFFFF000000000000ull))));
  }
  // 16-bit lanes j with step * j + start >= 0 (-64 <= start <= 0).
  static M LanesFrom(int32_t step, int32_t start) {
    const V index = _mm256_add_epi16(
        _mm256_mullo_epi16(_mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                           _mm256_set1_epi16(static_cast<int16_t>(step))),
        _mm256_set1_epi16(static_cast<int16_t>(start)));
    return _mm256_cmpgt_epi16(index, _mm256_set1_epi16(-1));
  }
};

// A pair's sums, lane by lane; the reduction makes the cell's fields of them.
template <class O>
struct Accumulators {
  typename O::V e0, ep, em, vn, vd, ownFit, gs, ga;
  typename O::V squares, rg;  // e0 + ga and r0 g of the bottom line
  void Clear() { e0 = ep = em = vn = vd = ownFit = gs = ga = squares = rg = O::Zero(); }
};

// Adds the terms of one vector of columns: c the line, a and b the lines
// above and below, s0, sl, sr the sums a + b at the column, its left and its
// right neighbour, u2 and d2 the lines two above and below.
template <class O, bool kBottom, bool kMasked>
VELVANE_FIELD_SHIFT_INLINE void AddTerms(typename O::V c, typename O::V a, typename O::V b, typename O::V s0, typename O::V sl,
                     typename O::V sr, typename O::V u2, typename O::V d2, typename O::M mask,
                     Accumulators<O>& acc) {
  using V = typename O::V;
  const V cc = O::Add16(c, c);
  V r0 = O::Sub16(cc, s0), rl = O::Sub16(cc, sl), rr = O::Sub16(cc, sr);
  V g = kBottom ? O::Sub16(a, b) : O::Sub16(b, a);
  V c2 = O::Sub16(O::Sub16(cc, u2), d2);
  if (kMasked) {
    r0 = O::Select(mask, r0);
    rl = O::Select(mask, rl);
    rr = O::Select(mask, rr);
    g = O::Select(mask, g);
    c2 = O::Select(mask, c2);
  }
  // rP is taken to the -s side: left on a bottom line, right on a top line.
  const V e0 = O::Madd(r0, r0);
  acc.e0 = O::Add32(acc.e0, e0);
  acc.ep = O::Add32(acc.ep, kBottom ? O::Madd(rl, rl) : O::Madd(rr, rr));
  acc.em = O::Add32(acc.em, kBottom ? O::Madd(rr, rr) : O::Madd(rl, rl));
  const V ar0 = O::Abs16(r0), ag = O::Abs16(g);
  // 4 |r0| < 3 |g|: the slope fit's samples.
  const V gv = O::Select(O::Gt16(O::Add16(ag, O::Add16(ag, ag)), O::template Shl16<2>(ar0)), g);
  acc.vn = O::Add32(acc.vn, O::Madd(r0, gv));
  acc.vd = O::Add32(acc.vd, O::Madd(g, gv));
  const V ac2 = O::Abs16(c2);
  acc.ownFit = O::Add32(acc.ownFit, O::Madd(O::Sub16(ac2, ar0), O::Set16(1)));
  // 2 |c2| < |Y(n-2) - Y(n+2)|: a slope of the line's own field.
  const V gs = O::Select(O::Gt16(O::Abs16(O::Sub16(u2, d2)), O::Add16(ac2, ac2)), g);
  const V ga = O::Madd(g, g);
  acc.gs = O::Add32(acc.gs, O::Madd(g, gs));
  acc.ga = O::Add32(acc.ga, ga);
  if (kBottom) {
    acc.squares = O::Add32(acc.squares, O::Add32(e0, ga));
    acc.rg = O::Add32(acc.rg, O::Madd(r0, g));
  }
}

// One vector of byte columns x .. x + O::kBytes - 1 of a line.
template <class O, bool kBottom, int kEdges, bool kMasked>
VELVANE_FIELD_SHIFT_INLINE void StepBytes(const uint8_t* const* rows, int32_t x, typename O::M maskEven, typename O::M maskOdd,
                      Accumulators<O>& acc) {
  using V = typename O::V;
  const V lowBytes = O::Set16(0x00FF);
  const V c = O::Load(rows[2] + x), a = O::Load(rows[1] + x), b = O::Load(rows[3] + x);
  const V u2 = O::Load(rows[0] + x), d2 = O::Load(rows[4] + x);
  // Loads one column to the left (their even columns used) and to the right (odd columns).
  const V al = (kEdges & kLeftEdge) ? O::FirstRepeated8(a) : O::Load(rows[1] + x - 1);
  const V bl = (kEdges & kLeftEdge) ? O::FirstRepeated8(b) : O::Load(rows[3] + x - 1);
  const V ar = (kEdges & kRightEdge) ? O::LastRepeated8(a) : O::Load(rows[1] + x + 1);
  const V br = (kEdges & kRightEdge) ? O::LastRepeated8(b) : O::Load(rows[3] + x + 1);
  const V aE = O::And(a, lowBytes), aO = O::High8(a), bE = O::And(b, lowBytes), bO = O::High8(b);
  const V s0E = O::Add16(aE, bE), s0O = O::Add16(aO, bO);
  const V slE = O::Add16(O::And(al, lowBytes), O::And(bl, lowBytes));
  const V srO = O::Add16(O::High8(ar), O::High8(br));
  AddTerms<O, kBottom, kMasked>(O::And(c, lowBytes), aE, bE, s0E, slE, s0O, O::And(u2, lowBytes),
                                O::And(d2, lowBytes), maskEven, acc);
  AddTerms<O, kBottom, kMasked>(O::High8(c), aO, bO, s0O, s0E, srO, O::High8(u2), O::High8(d2), maskOdd, acc);
}

// One vector of word columns x .. x + O::kBytes / 2 - 1, each word clamped
// to `maximum`; or, with Sample = uint8_t, of as many byte columns, widened.
template <class O, bool kBottom, int kEdges, bool kMasked, typename Sample>
VELVANE_FIELD_SHIFT_INLINE void StepWords(const Sample* const* rows, int32_t x, typename O::V maximum, typename O::M mask,
                      Accumulators<O>& acc) {
  using V = typename O::V;
  auto load = [&](const Sample* p) {
    if constexpr (sizeof(Sample) == 1)
      return O::LoadWidened(p);
    else
      return O::Min16u(O::Load(p), maximum);
  };
  const V c = load(rows[2] + x), a = load(rows[1] + x), b = load(rows[3] + x);
  const V u2 = load(rows[0] + x), d2 = load(rows[4] + x);
  const V al = (kEdges & kLeftEdge) ? O::FirstRepeated16(a) : load(rows[1] + x - 1);
  const V bl = (kEdges & kLeftEdge) ? O::FirstRepeated16(b) : load(rows[3] + x - 1);
  const V ar = (kEdges & kRightEdge) ? O::LastRepeated16(a) : load(rows[1] + x + 1);
  const V br = (kEdges & kRightEdge) ? O::LastRepeated16(b) : load(rows[3] + x + 1);
  AddTerms<O, kBottom, kMasked>(c, a, b, O::Add16(a, b), O::Add16(al, bl), O::Add16(ar, br), u2, d2, mask, acc);
}

// One whole vector at x, with the edge shifts the line needs there.
template <class O, bool kBottom, typename Sample, typename Step>
VELVANE_FIELD_SHIFT_INLINE void WholeStep(int32_t x, int32_t columns, int32_t width, Step step) {
  if (x == 0) {
    if (x + columns == width)
      step(std::integral_constant<int, kLeftEdge | kRightEdge>());
    else
      step(std::integral_constant<int, kLeftEdge>());
  } else if (x + columns == width) {
    step(std::integral_constant<int, kRightEdge>());
  } else {
    step(std::integral_constant<int, 0>());
  }
}

inline int64_t Total(__m256i a) {
  const __m256i s = _mm256_add_epi64(_mm256_cvtepi32_epi64(_mm256_castsi256_si128(a)),
                                     _mm256_cvtepi32_epi64(_mm256_extracti128_si256(a, 1)));
  const __m128i t = _mm_add_epi64(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
  int64_t total;  // through memory: a 32-bit build has no 64-bit register to move it to
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&total), _mm_add_epi64(t, _mm_unpackhi_epi64(t, t)));
  return total;
}

inline void AddAccumulators(const Accumulators<Avx2Ops>& acc, int64_t* cell) {
  const int64_t e0 = Total(acc.e0), ep = Total(acc.ep), em = Total(acc.em);
  cell[kAcross] += em - ep;
  cell[kCurve] += em + ep - 2 * e0;
  cell[kSlope] += Total(acc.vn);
  cell[kSlopeSquares] += Total(acc.vd);
  cell[kOwnFit] += Total(acc.ownFit);
  cell[kOwnSlopes] += 8 * Total(acc.gs) - Total(acc.ga);
  cell[kBottomSquares] += Total(acc.squares);
  cell[kBottomSlope] += Total(acc.rg);
}

// The same where the fields of a pair's block fit 32 bits: bytes, and words
// up to 10 bits, whose largest, |em + ep - 2 e0| <= 2 e and 8 gs, stay below
// 2 * 192 * 2046^2 = 1.608e9 and 8 * 192 * 1023^2 = 1.608e9 (and so does
// any part of them). The fields are made lane by lane and summed across by
// vphaddd.
inline void AddAccumulatorsNarrow(const Accumulators<Avx2Ops>& acc, int64_t* cell) {
  const __m256i across = _mm256_sub_epi32(acc.em, acc.ep);
  const __m256i curve = _mm256_sub_epi32(_mm256_add_epi32(acc.em, acc.ep), _mm256_add_epi32(acc.e0, acc.e0));
  const __m256i ownSlopes = _mm256_sub_epi32(_mm256_slli_epi32(acc.gs, 3), acc.ga);
  const __m256i u0 = _mm256_hadd_epi32(_mm256_hadd_epi32(across, curve), _mm256_hadd_epi32(acc.vn, acc.vd));
  const __m256i u1 = _mm256_hadd_epi32(_mm256_hadd_epi32(acc.ownFit, ownSlopes), _mm256_hadd_epi32(acc.squares, acc.rg));
  const __m256i sums = _mm256_add_epi32(_mm256_permute2x128_si256(u0, u1, 0x20), _mm256_permute2x128_si256(u0, u1, 0x31));
  __m256i* to = reinterpret_cast<__m256i*>(cell);
  _mm256_storeu_si256(to, _mm256_add_epi64(_mm256_loadu_si256(to), _mm256_cvtepi32_epi64(_mm256_castsi256_si128(sums))));
  _mm256_storeu_si256(to + 1, _mm256_add_epi64(_mm256_loadu_si256(to + 1),
                                               _mm256_cvtepi32_epi64(_mm256_extracti128_si256(sums, 1))));
}

// One line's vectors of kColumns columns within the block from `first`:
// whole vectors up to `whole`, then the one that ends the line.
template <class O, bool kBottom, int32_t kColumns, typename Sample>
VELVANE_FIELD_SHIFT_INLINE void AddLineSteps(const Sample* const* rows, int32_t width, int32_t first, int32_t whole,
                         typename O::V maximum, Accumulators<O>& acc) {
  // Bytes split into even and odd columns, or widened to a word a column.
  constexpr bool kSplit = sizeof(Sample) == 1 && kColumns == O::kBytes;
  const int32_t end = std::min(first + kBlockPixels, whole);
  for (int32_t x = first; x < end; x += kColumns) {
    WholeStep<O, kBottom, Sample>(x, kColumns, width, [&](auto edges) {
      if constexpr (kSplit)
        StepBytes<O, kBottom, decltype(edges)::value, false>(rows, x, typename O::M(), typename O::M(), acc);
      else
        StepWords<O, kBottom, decltype(edges)::value, false>(rows, x, maximum, typename O::M(), acc);
    });
  }
  // The columns past the whole vectors, in the vector that ends the line.
  if (whole < width && whole >= first && whole < first + kBlockPixels) {
    const int32_t x = width - kColumns;
    if constexpr (kSplit)
      StepBytes<O, kBottom, kRightEdge, true>(rows, x, O::LanesFrom(2, x - whole), O::LanesFrom(2, x + 1 - whole),
                                              acc);
    else
      StepWords<O, kBottom, kRightEdge, true>(rows, x, maximum, O::LanesFrom(1, x - whole), acc);
  }
}

// A pair's sums, block by block, in vectors of kColumns columns; the blocks
// are whole vectors wide.
template <class O, int32_t kColumns, bool kNarrow, typename Sample>
inline void AvxPair(const Sample* const* top, const Sample* const* bottom, int32_t width, int64_t* cells,
                    typename O::V maximum) {
  static_assert(kBlockPixels % kColumns == 0, "blocks of whole vectors");
  const int32_t whole = width / kColumns * kColumns;
  const int32_t blocks = FieldShiftBlocks(width);
  Accumulators<O> acc;
  for (int32_t b = 0; b < blocks; ++b) {
    acc.Clear();
    const int32_t first = b * kBlockPixels;
    AddLineSteps<O, false, kColumns>(top, width, first, whole, maximum, acc);
    if (bottom != nullptr) AddLineSteps<O, true, kColumns>(bottom, width, first, whole, maximum, acc);
    if constexpr (kNarrow)
      AddAccumulatorsNarrow(acc, cells + b * kFields);
    else
      AddAccumulators(acc, cells + b * kFields);
  }
}

}  // namespace field_shift
}  // namespace
}  // namespace velvane
