// SPDX-License-Identifier: MIT
// The middle lines of Automatic and Test mode, SSE2, for the SSE2 kernel set
// (kernels/x86/sse2_kernels.h). A middle line takes 16 columns per pass, then
// one pass of 8; the scalar column loop of kernels/line_tails.h does the
// rest, which also computes the flags of its columns.
//
// The comb test in the byte domain: with saturating differences,
//
//   prominence(p, m, n) = (m -. max(p, n)) | (min(p, n) -. m)
//
// is how far m stands out of both neighbours when it is a strict maximum (the
// first term) or minimum (the second), and 0 otherwise (x -. y is x - y, or 0
// when y > x). CombTest(p, m, n, t) holds exactly when the prominence is at
// least t and at least 1, and U or V combs when the larger of their two
// prominences is.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

#include "kernels/comb_schedule.h"
#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/x86/blend_sse2.h"

namespace velvane::sse2 {
namespace {

// The steps of a pass, inlined into the pass loops whatever the size of the
// frame function that the loops are inlined into: a call per pass that
// returns its vectors through memory costs a Test frame a fifth of its time.
#ifndef VELVANE_COMB_STEP
#define VELVANE_COMB_STEP inline __attribute__((always_inline))
#endif

// Loads and stores of a pass of 16 or 8 columns.
template <int N>
struct Columns;
template <>
struct Columns<16> {
  static __m128i Load(const uint8_t* p) { return Load16(p); }
  static void Store(uint8_t* p, __m128i v) { Store16(p, v); }
};
template <>
struct Columns<8> {
  static __m128i Load(const uint8_t* p) { return Load8(p); }
  static void Store(uint8_t* p, __m128i v) { Store8(p, v); }
};

inline __m128i Prominence(__m128i p, __m128i m, __m128i n) {
  return _mm_or_si128(_mm_subs_epu8(m, _mm_max_epu8(p, n)), _mm_subs_epu8(_mm_min_epu8(p, n), m));
}

// 1 where the larger prominence of U and V is at least `least`, max(t, 1) in
// every byte; 0 elsewhere, as CombFlag stores them.
inline __m128i CombFlagsOf(__m128i prominenceU, __m128i prominenceV, __m128i least) {
  const __m128i larger = _mm_max_epu8(prominenceU, prominenceV);
  const __m128i fires = _mm_cmpeq_epi8(_mm_max_epu8(larger, least), larger);
  return _mm_and_si128(fires, _mm_set1_epi8(1));
}

// The comb flags of N columns from x.
template <int N>
inline __m128i CombFlags(const CombLines& l, int32_t x, __m128i least) {
  using C = Columns<N>;
  return CombFlagsOf(Prominence(C::Load(l.u[0] + x), C::Load(l.u[1] + x), C::Load(l.u[2] + x)),
                     Prominence(C::Load(l.v[0] + x), C::Load(l.v[1] + x), C::Load(l.v[2] + x)),
                     least);
}

inline __m128i LeastProminence(uint8_t threshold) {
  return _mm_set1_epi8(static_cast<char>(threshold > 0 ? threshold : 1));
}

// Where mask is all ones a, elsewhere b.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// One plane's samples of a middle line: Mix31(near, far) where `unflagged`,
// the line's interlaced formula elsewhere.
//
// A Mix71 line weighs the same nearer line most in both formulas, so the two
// share the outer averages and differ only in the innermost operand:
//   Mix31(a, b) = up(a, ~up(~a, ~b)),  Mix71(a, c) = up(a, ~up(~a, up(~a, ~c))).
// A Mix35 line shares the farther line, whose complement serves both.
template <Blend B>
inline __m128i ChooseBlend(__m128i unflagged, __m128i near, __m128i far, __m128i other) {
  const __m128i nearComplement = Complement(near);
  const __m128i farComplement = Complement(far);
  if (B == Blend::Mix71) {
    const __m128i inner =
        Select(unflagged, farComplement, Up(nearComplement, Complement(other)));
    return Up(near, Complement(Up(nearComplement, inner)));
  }
  const __m128i progressive = Up(near, Complement(Up(nearComplement, farComplement)));
  const __m128i otherComplement = Complement(other);
  const __m128i interlaced =
      Up(far, Complement(Up(otherComplement, Up(otherComplement, farComplement))));
  return Select(unflagged, progressive, interlaced);
}

// N samples of U and V of a middle line, and where they are not flagged. In
// Test mode the flagged ones still hold the progressive value, for the caller
// to paint over.
struct MiddleSamples {
  __m128i u, v, unflagged;
};

template <int N, CombMode F, Blend B, bool kComputes>
VELVANE_COMB_STEP MiddleSamples MiddleColumns(const MiddleRows& r, int32_t x, __m128i least) {
  using C = Columns<N>;
  const __m128i nearU = C::Load(r.nearU + x), farU = C::Load(r.farU + x);
  const __m128i nearV = C::Load(r.nearV + x), farV = C::Load(r.farV + x);
  // A line that computes a flag stores it into its flagB line and reads it
  // from the register; its comb lines k - 1 and k are its near and far ones.
  __m128i flagB;
  if (kComputes) {
    const __m128i u = Prominence(nearU, farU, C::Load(r.nextU + x));
    const __m128i v = Prominence(nearV, farV, C::Load(r.nextV + x));
    flagB = CombFlagsOf(u, v, least);
    C::Store(r.computed + x, flagB);
  } else {
    flagB = C::Load(r.flagB + x);
  }
  const __m128i flags = _mm_or_si128(C::Load(r.flagA + x), flagB);
  const __m128i unflagged = _mm_cmpeq_epi8(flags, _mm_setzero_si128());
  if (F == CombMode::Test)
    return {Mix31Formula::Bytes(nearU, farU), Mix31Formula::Bytes(nearV, farV), unflagged};
  return {ChooseBlend<B>(unflagged, nearU, farU, C::Load(r.otherU + x)),
          ChooseBlend<B>(unflagged, nearV, farV, C::Load(r.otherV + x)), unflagged};
}

// 8 pairs from 16 luma bytes and 8 interleaved chroma pairs, with the marker
// over the pairs that `keep` (one byte per luma and per chroma sample) does
// not keep.
template <Layout O, CombMode F>
inline void StoreMiddlePairs(uint8_t* dst, __m128i luma, __m128i uv, __m128i keep) {
  if (F == CombMode::Test) {
    luma = Select(keep, luma, _mm_set1_epi8(static_cast<char>(kMarkerLuma)));
    uv = Select(keep, uv, _mm_set1_epi8(static_cast<char>(kMarkerNeutralChroma)));
  }
  StorePairs<O>(dst, luma, uv);
}

template <Layout O, CombMode F, int N>
inline void PackMiddleColumns(const MiddleSamples& s, const uint8_t* luma, uint8_t* dst) {
  // Interleaving the mask with itself gives one byte per sample of the pairs.
  StoreMiddlePairs<O, F>(dst, Load16(luma), _mm_unpacklo_epi8(s.u, s.v),
                         _mm_unpacklo_epi8(s.unflagged, s.unflagged));
  if (N == 16)
    StoreMiddlePairs<O, F>(dst + 32, Load16(luma + 16), _mm_unpackhi_epi8(s.u, s.v),
                           _mm_unpackhi_epi8(s.unflagged, s.unflagged));
}

// Whole passes cover the pairs with two luma samples of their own; the tail
// takes the rest, with the odd last pair. Returns the pairs written.
template <Layout O, CombMode F, Blend B, bool kComputes>
int32_t PackMiddleLine(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma,
                       uint8_t* dst, int32_t width, uint8_t threshold) {
  const MiddleRows r = MiddleRowsOf<B>(m, c);
  const __m128i least = LeastProminence(threshold);
  const int32_t pairs = width >> 1;
  int32_t x = 0;
  for (; x + 16 <= pairs; x += 16)
    PackMiddleColumns<O, F, 16>(MiddleColumns<16, F, B, kComputes>(r, x, least), luma + 2 * x,
                                dst + 4 * x);
  if (x + 8 <= pairs) {
    PackMiddleColumns<O, F, 8>(MiddleColumns<8, F, B, kComputes>(r, x, least), luma + 2 * x,
                               dst + 4 * x);
    x += 8;
  }
  return x;
}

template <CombMode F, int N>
VELVANE_COMB_STEP void StoreMiddleChroma(const MiddleSamples& s, uint8_t* dstU, uint8_t* dstV) {
  __m128i u = s.u, v = s.v;
  if (F == CombMode::Test) {
    const __m128i marker = _mm_set1_epi8(static_cast<char>(kMarkerPlanarChroma));
    u = Select(s.unflagged, u, marker);
    v = Select(s.unflagged, v, marker);
  }
  Columns<N>::Store(dstU, u);
  Columns<N>::Store(dstV, v);
}

template <CombMode F, Blend B, bool kComputes>
int32_t ChromaMiddleLine(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU, uint8_t* dstV,
                      int32_t count, uint8_t threshold) {
  const MiddleRows r = MiddleRowsOf<B>(m, c);
  const __m128i least = LeastProminence(threshold);
  int32_t x = 0;
  for (; x + 16 <= count; x += 16)
    StoreMiddleChroma<F, 16>(MiddleColumns<16, F, B, kComputes>(r, x, least), dstU + x,
                             dstV + x);
  if (x + 8 <= count) {
    StoreMiddleChroma<F, 8>(MiddleColumns<8, F, B, kComputes>(r, x, least), dstU + x, dstV + x);
    x += 8;
  }
  return x;
}

// N samples of a middle line at the top siting (TopMiddleRows): the average
// of the frame rows where unflagged, else of the field rows.
template <int N, CombMode F, bool kComputes>
VELVANE_COMB_STEP MiddleSamples TopMiddleColumns(const TopMiddleRows& r, int32_t x, __m128i least) {
  using C = Columns<N>;
  const __m128i u0 = C::Load(r.frameU[0] + x), u1 = C::Load(r.frameU[1] + x);
  const __m128i v0 = C::Load(r.frameV[0] + x), v1 = C::Load(r.frameV[1] + x);
  __m128i flagB;
  if (kComputes) {  // comb lines k and k + 1 are the frame rows
    flagB = CombFlagsOf(Prominence(u0, u1, C::Load(r.comb.u[2] + x)),
                        Prominence(v0, v1, C::Load(r.comb.v[2] + x)), least);
    C::Store(r.computed + x, flagB);
  } else {
    flagB = C::Load(r.flagB + x);
  }
  const __m128i flags = _mm_or_si128(C::Load(r.flagA + x), flagB);
  const __m128i unflagged = _mm_cmpeq_epi8(flags, _mm_setzero_si128());
  auto average = [x](const uint8_t* const rows[2]) {
    return _mm_avg_epu8(C::Load(rows[0] + x), C::Load(rows[1] + x));
  };
  const __m128i u = _mm_avg_epu8(u0, u1), v = _mm_avg_epu8(v0, v1);
  if (F == CombMode::Test) return {u, v, unflagged};
  return {Select(unflagged, u, average(r.fieldU)), Select(unflagged, v, average(r.fieldV)),
          unflagged};
}

template <Layout O, CombMode F, bool kComputes>
int32_t PackTopMiddleLine(const TopMiddleRows& r, const uint8_t* luma, uint8_t* dst,
                          int32_t width, uint8_t threshold) {
  const __m128i least = LeastProminence(threshold);
  const int32_t pairs = width >> 1;
  int32_t x = 0;
  for (; x + 16 <= pairs; x += 16)
    PackMiddleColumns<O, F, 16>(TopMiddleColumns<16, F, kComputes>(r, x, least), luma + 2 * x,
                                dst + 4 * x);
  if (x + 8 <= pairs) {
    PackMiddleColumns<O, F, 8>(TopMiddleColumns<8, F, kComputes>(r, x, least), luma + 2 * x,
                               dst + 4 * x);
    x += 8;
  }
  return x;
}

template <CombMode F, bool kComputes>
int32_t ChromaTopMiddleLine(const TopMiddleRows& r, uint8_t* dstU, uint8_t* dstV, int32_t count,
                            uint8_t threshold) {
  const __m128i least = LeastProminence(threshold);
  int32_t x = 0;
  for (; x + 16 <= count; x += 16)
    StoreMiddleChroma<F, 16>(TopMiddleColumns<16, F, kComputes>(r, x, least), dstU + x, dstV + x);
  if (x + 8 <= count) {
    StoreMiddleChroma<F, 8>(TopMiddleColumns<8, F, kComputes>(r, x, least), dstU + x, dstV + x);
    x += 8;
  }
  return x;
}

// The flags of chroma line k for whole passes of `count` columns, into one
// flag line; returns the columns done.
inline int32_t StoreCombFlags(const CombLines& l, uint8_t* flags, int32_t count, uint8_t threshold) {
  const __m128i least = LeastProminence(threshold);
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) Store16(flags + x, CombFlags<16>(l, x, least));
  if (x + 8 <= count) {
    Store8(flags + x, CombFlags<8>(l, x, least));
    x += 8;
  }
  return x;
}

}  // namespace
}  // namespace velvane::sse2
