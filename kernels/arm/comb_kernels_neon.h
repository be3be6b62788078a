// SPDX-License-Identifier: MIT
// The middle lines of Automatic and Test mode, NEON, and the kernel set of
// kernels/comb_frame.h: the NEON set of kernels/arm/neon_kernels.h with the
// three comb kernels. A middle line takes 16 columns per pass,
// then one pass of 8; the scalar column loop of kernels/line_tails.h does
// the rest, which also computes the flags of its columns.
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
//
// The rows come from the line's own description (its comb lines, its two
// interlaced lines), so no pass leans on which of them coincide.
#pragma once

#include <arm_neon.h>

#include <cstdint>

#include "kernels/arm/neon_kernels.h"
#include "kernels/comb_schedule.h"
#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/row_address.h"

namespace velvane::neon {
namespace {

// Loads and stores of a pass of 16 or 8 columns; a pass of 8 leaves the
// upper half of the register 0 and stores only the lower.
template <int N>
inline uint8x16_t LoadColumns(const uint8_t* p) {
  if constexpr (N == 16)
    return vld1q_u8(p);
  else
    return vcombine_u8(vld1_u8(p), vdup_n_u8(0));
}
template <int N>
inline void StoreColumns(uint8_t* p, uint8x16_t v) {
  if constexpr (N == 16)
    vst1q_u8(p, v);
  else
    vst1_u8(p, vget_low_u8(v));
}

// The blends of kernels/arm/neon_kernels.h (halving adds) on 16 columns.
template <Blend B>
inline uint8x16_t MixColumns(uint8x16_t a, uint8x16_t b) {
  if constexpr (B == Blend::Mix31)
    return Mix31Formula::Mix(a, b);
  else if constexpr (B == Blend::Mix71)
    return Mix71Formula::Mix(a, b);
  else
    return Mix35Formula::Mix(a, b);
}

inline uint8x16_t Prominence(uint8x16_t p, uint8x16_t m, uint8x16_t n) {
  return vorrq_u8(vqsubq_u8(m, vmaxq_u8(p, n)), vqsubq_u8(vminq_u8(p, n), m));
}

inline uint8x16_t LeastProminence(uint8_t threshold) {
  return vdupq_n_u8(threshold > 0 ? threshold : 1);
}

// The comb flags (0 or 1) of N columns from x.
template <int N>
inline uint8x16_t CombFlagColumns(const CombLines& l, int32_t x, uint8x16_t least) {
  const uint8x16_t u = Prominence(LoadColumns<N>(l.u[0] + x), LoadColumns<N>(l.u[1] + x),
                                  LoadColumns<N>(l.u[2] + x));
  const uint8x16_t v = Prominence(LoadColumns<N>(l.v[0] + x), LoadColumns<N>(l.v[1] + x),
                                  LoadColumns<N>(l.v[2] + x));
  return vandq_u8(vcgeq_u8(vmaxq_u8(u, v), least), vdupq_n_u8(1));
}

// The rows one middle line reads.
struct NeonMiddleRows {
  const uint8_t *nearU, *farU, *aU, *bU;
  const uint8_t *nearV, *farV, *aV, *bV;
  const uint8_t* flagA;
  const uint8_t* flagB;
  uint8_t* computed;
  CombLines comb;
};

inline NeonMiddleRows NeonMiddleRowsOf(const MiddleLine& m, const ChromaSource& c) {
  return {RowAt(c.u, c.pitchU, m.progressiveNear),
          RowAt(c.u, c.pitchU, m.progressiveFar),
          RowAt(c.u, c.pitchU, m.interlacedA),
          RowAt(c.u, c.pitchU, m.interlacedB),
          RowAt(c.v, c.pitchV, m.progressiveNear),
          RowAt(c.v, c.pitchV, m.progressiveFar),
          RowAt(c.v, c.pitchV, m.interlacedA),
          RowAt(c.v, c.pitchV, m.interlacedB),
          m.flagA,
          m.flagB,
          m.computed,
          m.comb};
}

// N samples of U and V of a middle line, and where they are not flagged. In
// Test mode the flagged ones still hold the progressive value, for the caller
// to paint over.
struct MiddleSamples {
  uint8x16_t u, v, unflagged;
};

template <int N, CombMode F, Blend B, bool kComputes>
inline MiddleSamples MiddleColumns(const NeonMiddleRows& r, int32_t x, uint8x16_t least) {
  // A line that computes a flag stores it before it reads its flags.
  if (kComputes) StoreColumns<N>(r.computed + x, CombFlagColumns<N>(r.comb, x, least));
  const uint8x16_t flags = vorrq_u8(LoadColumns<N>(r.flagA + x), LoadColumns<N>(r.flagB + x));
  const uint8x16_t unflagged = vceqzq_u8(flags);
  const uint8x16_t pu =
      MixColumns<Blend::Mix31>(LoadColumns<N>(r.nearU + x), LoadColumns<N>(r.farU + x));
  const uint8x16_t pv =
      MixColumns<Blend::Mix31>(LoadColumns<N>(r.nearV + x), LoadColumns<N>(r.farV + x));
  if (F == CombMode::Test) return {pu, pv, unflagged};
  const uint8x16_t iu = MixColumns<B>(LoadColumns<N>(r.aU + x), LoadColumns<N>(r.bU + x));
  const uint8x16_t iv = MixColumns<B>(LoadColumns<N>(r.aV + x), LoadColumns<N>(r.bV + x));
  return {vbslq_u8(unflagged, pu, iu), vbslq_u8(unflagged, pv, iv), unflagged};
}

// N pairs from 2N luma bytes and N values of U and of V in one interleaving
// store (StorePackedPairs); in Test mode a flagged pair takes the marker in
// both luma bytes and in U and V.
template <Layout O, CombMode F, int N>
inline void PackMiddleColumns(const MiddleSamples& s, const uint8_t* luma, uint8_t* dst) {
  if constexpr (N == 16) {
    uint8x16x2_t y = vld2q_u8(luma);
    uint8x16_t u = s.u, v = s.v;
    if (F == CombMode::Test) {
      const uint8x16_t markerLuma = vdupq_n_u8(kMarkerLuma);
      const uint8x16_t markerChroma = vdupq_n_u8(kMarkerNeutralChroma);
      y.val[0] = vbslq_u8(s.unflagged, y.val[0], markerLuma);
      y.val[1] = vbslq_u8(s.unflagged, y.val[1], markerLuma);
      u = vbslq_u8(s.unflagged, u, markerChroma);
      v = vbslq_u8(s.unflagged, v, markerChroma);
    }
    StorePackedPairs<O>(dst, y, u, v);
  } else {
    uint8x8x2_t y = vld2_u8(luma);
    uint8x8_t u = vget_low_u8(s.u), v = vget_low_u8(s.v);
    if (F == CombMode::Test) {
      const uint8x8_t keep = vget_low_u8(s.unflagged);
      const uint8x8_t markerLuma = vdup_n_u8(kMarkerLuma);
      const uint8x8_t markerChroma = vdup_n_u8(kMarkerNeutralChroma);
      y.val[0] = vbsl_u8(keep, y.val[0], markerLuma);
      y.val[1] = vbsl_u8(keep, y.val[1], markerLuma);
      u = vbsl_u8(keep, u, markerChroma);
      v = vbsl_u8(keep, v, markerChroma);
    }
    StorePackedPairs<O>(dst, y, u, v);
  }
}

// Whole passes cover the pairs with two luma samples of their own; the tail
// takes the rest, with the odd last pair. Returns the pairs written.
template <Layout O, CombMode F, Blend B, bool kComputes>
int32_t PackMiddleLine(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma,
                       uint8_t* dst, int32_t width, uint8_t threshold) {
  const NeonMiddleRows r = NeonMiddleRowsOf(m, c);
  const uint8x16_t least = LeastProminence(threshold);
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
inline void StoreMiddleChroma(const MiddleSamples& s, uint8_t* dstU, uint8_t* dstV) {
  uint8x16_t u = s.u, v = s.v;
  if (F == CombMode::Test) {
    const uint8x16_t marker = vdupq_n_u8(kMarkerPlanarChroma);
    u = vbslq_u8(s.unflagged, u, marker);
    v = vbslq_u8(s.unflagged, v, marker);
  }
  StoreColumns<N>(dstU, u);
  StoreColumns<N>(dstV, v);
}

template <CombMode F, Blend B, bool kComputes>
int32_t ChromaMiddleLine(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU, uint8_t* dstV,
                         int32_t count, uint8_t threshold) {
  const NeonMiddleRows r = NeonMiddleRowsOf(m, c);
  const uint8x16_t least = LeastProminence(threshold);
  int32_t x = 0;
  for (; x + 16 <= count; x += 16)
    StoreMiddleChroma<F, 16>(MiddleColumns<16, F, B, kComputes>(r, x, least), dstU + x, dstV + x);
  if (x + 8 <= count) {
    StoreMiddleChroma<F, 8>(MiddleColumns<8, F, B, kComputes>(r, x, least), dstU + x, dstV + x);
    x += 8;
  }
  return x;
}

// The flags of chroma line k for whole passes of `count` columns, into one
// flag line; returns the columns done.
inline int32_t StoreCombFlags(const CombLines& l, uint8_t* flags, int32_t count,
                              uint8_t threshold) {
  const uint8x16_t least = LeastProminence(threshold);
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) StoreColumns<16>(flags + x, CombFlagColumns<16>(l, x, least));
  if (x + 8 <= count) {
    StoreColumns<8>(flags + x, CombFlagColumns<8>(l, x, least));
    x += 8;
  }
  return x;
}

struct CombKernels : Kernels {
  template <Layout O, CombMode F, Blend B, bool kComputes>
  static int32_t PackMiddle(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma,
                            uint8_t* dst, int32_t width, uint8_t threshold) {
    return PackMiddleLine<O, F, B, kComputes>(m, c, luma, dst, width, threshold);
  }

  template <CombMode F, Blend B, bool kComputes>
  static int32_t ChromaMiddle(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU,
                              uint8_t* dstV, int32_t count, uint8_t threshold) {
    return ChromaMiddleLine<F, B, kComputes>(m, c, dstU, dstV, count, threshold);
  }

  static int32_t CombFlags(const CombLines& l, uint8_t* flags, int32_t count, uint8_t threshold) {
    return StoreCombFlags(l, flags, count, threshold);
  }
};

}  // namespace
}  // namespace velvane::neon
