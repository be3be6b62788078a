// SPDX-License-Identifier: MIT
// The middle lines of Automatic and Test mode, AVX2: the AVX2 kernel set of
// kernels/x86/avx2_kernels.h with the members that kernels/comb_frame.h
// adds. A middle line takes 32 columns per pass, then one pass of 16 and one
// of 8 on 16-byte vectors; the scalar column loop of kernels/line_tails.h
// does the rest, which also computes the flags of its columns.
//
// The comb test and the blends are those of the SSE2 twin
// (kernels/x86/comb_kernels_sse2.h), in the byte domain:
//
//   prominence(p, m, n) = (m -. max(p, n)) | (min(p, n) -. m)
//
// is how far m stands out of both neighbours, 0 unless it is a strict
// maximum or minimum; U or V combs where the larger of the two prominences
// is at least max(t, 1).
//
// With kStream the 32-column passes store the destination around the caches
// (the destination rows start on 32 bytes, see StreamsFrame); the flag lines
// always go through the caches, since the next lines read them.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/comb_frame.h"
#include "kernels/comb_schedule.h"
#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/x86/avx2_kernels.h"
#include "kernels/x86/blend_avx2.h"
#include "kernels/x86/split_pairs_avx2.h"

namespace velvane::avx2 {
namespace {

// The steps of a pass, inlined into the pass loops whatever the size of the
// frame function that the loops are inlined into: a call per pass that
// returns its vectors through memory costs a Test frame a fifth of its time.
#ifndef VELVANE_COMB_STEP
#define VELVANE_COMB_STEP inline __attribute__((always_inline))
#endif

// Loads and stores of a pass of 32, 16 or 8 columns, and the byte
// operations on its vector type.
template <int N>
struct Columns;
template <>
struct Columns<32> {
  using V = __m256i;
  static V Load(const uint8_t* p) { return Load32(p); }
  template <bool kStream>
  static void Store(uint8_t* p, V v) {
    Store32<kStream>(p, v);
  }
  static V Splat(uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }
  static V Zero() { return _mm256_setzero_si256(); }
  static V Min(V a, V b) { return _mm256_min_epu8(a, b); }
  static V Max(V a, V b) { return _mm256_max_epu8(a, b); }
  static V SubSat(V a, V b) { return _mm256_subs_epu8(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Equal(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
  // Where mask is all ones a, elsewhere b.
  static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
};
template <int N>
struct HalfColumns {
  using V = __m128i;
  static V Load(const uint8_t* p) { return N == 16 ? Load16(p) : Load8(p); }
  template <bool kStream>
  static void Store(uint8_t* p, V v) {
    if (N == 16)
      Store16(p, v);
    else
      Store8(p, v);
  }
  static V Splat(uint8_t b) { return _mm_set1_epi8(static_cast<char>(b)); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Min(V a, V b) { return _mm_min_epu8(a, b); }
  static V Max(V a, V b) { return _mm_max_epu8(a, b); }
  static V SubSat(V a, V b) { return _mm_subs_epu8(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Equal(V a, V b) { return _mm_cmpeq_epi8(a, b); }
  static V Select(V mask, V a, V b) { return _mm_blendv_epi8(b, a, mask); }
};
template <>
struct Columns<16> : HalfColumns<16> {};
template <>
struct Columns<8> : HalfColumns<8> {};

template <class C, class V>
inline V Prominence(V p, V m, V n) {
  return C::Or(C::SubSat(m, C::Max(p, n)), C::SubSat(C::Min(p, n), m));
}

// 1 where the larger prominence of U and V is at least `least`, max(t, 1) in
// every byte; 0 elsewhere, as CombFlag stores them.
template <class C, class V>
inline V CombFlagsOf(V prominenceU, V prominenceV, V least) {
  const V larger = C::Max(prominenceU, prominenceV);
  return C::And(C::Equal(C::Max(larger, least), larger), C::Splat(1));
}

inline uint8_t LeastProminence(uint8_t threshold) { return threshold > 0 ? threshold : 1; }

// One plane's samples of a middle line: Mix31(near, far) where `unflagged`,
// the line's interlaced formula elsewhere. A Mix71 line weighs the same
// nearer line most in both formulas, so the two share the outer averages and
// differ only in the innermost operand:
//   Mix31(a, b) = up(a, ~up(~a, ~b)),  Mix71(a, c) = up(a, ~up(~a, up(~a, ~c))).
// A Mix35 line shares the farther line, whose complement serves both.
template <class C, Blend B, class V>
inline V ChooseBlend(V unflagged, V near, V far, V other) {
  const V nearComplement = Complement(near);
  const V farComplement = Complement(far);
  if (B == Blend::Mix71) {
    const V inner = C::Select(unflagged, farComplement, Up(nearComplement, Complement(other)));
    return Up(near, Complement(Up(nearComplement, inner)));
  }
  const V progressive = Up(near, Complement(Up(nearComplement, farComplement)));
  const V otherComplement = Complement(other);
  const V interlaced = Up(far, Complement(Up(otherComplement, Up(otherComplement, farComplement))));
  return C::Select(unflagged, progressive, interlaced);
}

// N samples of U and V of a middle line, and where they are not flagged. In
// Test mode the flagged ones still hold the progressive value, for the caller
// to paint over.
template <int N>
struct MiddleSamples {
  typename Columns<N>::V u, v, unflagged;
};

template <int N, CombMode F, Blend B, bool kComputes>
VELVANE_COMB_STEP MiddleSamples<N> MiddleColumns(const MiddleRows& r, int32_t x,
                                                           uint8_t least) {
  using C = Columns<N>;
  using V = typename C::V;
  const V nearU = C::Load(r.nearU + x), farU = C::Load(r.farU + x);
  const V nearV = C::Load(r.nearV + x), farV = C::Load(r.farV + x);
  // A line that computes a flag stores it into its flagB line and reads it
  // from the register; its comb lines k - 1 and k are its near and far ones.
  V flagB;
  if (kComputes) {
    const V u = Prominence<C>(nearU, farU, C::Load(r.nextU + x));
    const V v = Prominence<C>(nearV, farV, C::Load(r.nextV + x));
    flagB = CombFlagsOf<C>(u, v, C::Splat(least));
    C::template Store<false>(r.computed + x, flagB);
  } else {
    flagB = C::Load(r.flagB + x);
  }
  const V unflagged = C::Equal(C::Or(C::Load(r.flagA + x), flagB), C::Zero());
  if (F == CombMode::Test)
    return {Mix31Formula::Bytes(nearU, farU), Mix31Formula::Bytes(nearV, farV), unflagged};
  return {ChooseBlend<C, B>(unflagged, nearU, farU, C::Load(r.otherU + x)),
          ChooseBlend<C, B>(unflagged, nearV, farV, C::Load(r.otherV + x)), unflagged};
}

// The marker over the bytes that `keep` does not keep.
template <CombMode F, class C, class V>
inline void PaintMarkers(V keep, V* luma, V* uv) {
  if (F == CombMode::Test) {
    *luma = C::Select(keep, *luma, C::Splat(kMarkerLuma));
    *uv = C::Select(keep, *uv, C::Splat(kMarkerNeutralChroma));
  }
}

// 32 pairs from 64 luma bytes, in the split order of
// kernels/x86/split_pairs_avx2.h; the markers follow the same order.
template <Layout O, CombMode F, bool kStream>
VELVANE_COMB_STEP void PackMiddle32(const MiddleSamples<32>& s, const uint8_t* luma, uint8_t* dst) {
  using C = Columns<32>;
  __m256i lumaA = LoadHalves(luma, luma + 32), lumaB = LoadHalves(luma + 16, luma + 48);
  __m256i uvA = _mm256_unpacklo_epi8(s.u, s.v), uvB = _mm256_unpackhi_epi8(s.u, s.v);
  PaintMarkers<F, C>(_mm256_unpacklo_epi8(s.unflagged, s.unflagged), &lumaA, &uvA);
  PaintMarkers<F, C>(_mm256_unpackhi_epi8(s.unflagged, s.unflagged), &lumaB, &uvB);
  StoreSplitPairs<O, kStream>(dst, lumaA, uvA, lumaB, uvB);
}

// 16 or 8 pairs on 16-byte vectors.
template <Layout O, CombMode F, int N>
VELVANE_COMB_STEP void PackMiddleHalf(const MiddleSamples<N>& s, const uint8_t* luma, uint8_t* dst) {
  using C = Columns<16>;
  __m128i lumaLo = Load16(luma);
  __m128i uvLo = _mm_unpacklo_epi8(s.u, s.v);
  PaintMarkers<F, C>(_mm_unpacklo_epi8(s.unflagged, s.unflagged), &lumaLo, &uvLo);
  StorePairs16<O>(dst, lumaLo, uvLo);
  if (N == 16) {
    __m128i lumaHi = Load16(luma + 16);
    __m128i uvHi = _mm_unpackhi_epi8(s.u, s.v);
    PaintMarkers<F, C>(_mm_unpackhi_epi8(s.unflagged, s.unflagged), &lumaHi, &uvHi);
    StorePairs16<O>(dst + 32, lumaHi, uvHi);
  }
}

// Whole passes cover the pairs with two luma samples of their own; the tail
// takes the rest, with the odd last pair. Returns the pairs written.
template <Layout O, CombMode F, Blend B, bool kComputes, bool kStream>
int32_t PackMiddleLine(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma,
                       uint8_t* dst, int32_t width, uint8_t threshold) {
  const MiddleRows r = MiddleRowsOf<B>(m, c);
  const uint8_t least = LeastProminence(threshold);
  const int32_t pairs = width >> 1;
  int32_t x = 0;
  for (; x + 32 <= pairs; x += 32)
    PackMiddle32<O, F, kStream>(MiddleColumns<32, F, B, kComputes>(r, x, least), luma + 2 * x,
                                dst + 4 * x);
  if (x + 16 <= pairs) {
    PackMiddleHalf<O, F, 16>(MiddleColumns<16, F, B, kComputes>(r, x, least), luma + 2 * x,
                             dst + 4 * x);
    x += 16;
  }
  if (x + 8 <= pairs) {
    PackMiddleHalf<O, F, 8>(MiddleColumns<8, F, B, kComputes>(r, x, least), luma + 2 * x,
                            dst + 4 * x);
    x += 8;
  }
  return x;
}

template <int N, CombMode F, bool kStream>
VELVANE_COMB_STEP void StoreMiddleChroma(const MiddleSamples<N>& s, uint8_t* dstU, uint8_t* dstV) {
  using C = Columns<N>;
  using V = typename C::V;
  V u = s.u, v = s.v;
  if (F == CombMode::Test) {
    const V marker = C::Splat(kMarkerPlanarChroma);
    u = C::Select(s.unflagged, u, marker);
    v = C::Select(s.unflagged, v, marker);
  }
  C::template Store<kStream>(dstU, u);
  C::template Store<kStream>(dstV, v);
}

template <CombMode F, Blend B, bool kComputes, bool kStream>
int32_t ChromaMiddleLine(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU,
                         uint8_t* dstV, int32_t count, uint8_t threshold) {
  const MiddleRows r = MiddleRowsOf<B>(m, c);
  const uint8_t least = LeastProminence(threshold);
  int32_t x = 0;
  for (; x + 32 <= count; x += 32)
    StoreMiddleChroma<32, F, kStream>(MiddleColumns<32, F, B, kComputes>(r, x, least), dstU + x,
                                      dstV + x);
  if (x + 16 <= count) {
    StoreMiddleChroma<16, F, false>(MiddleColumns<16, F, B, kComputes>(r, x, least), dstU + x,
                                    dstV + x);
    x += 16;
  }
  if (x + 8 <= count) {
    StoreMiddleChroma<8, F, false>(MiddleColumns<8, F, B, kComputes>(r, x, least), dstU + x,
                                   dstV + x);
    x += 8;
  }
  return x;
}

// The comb flags of N columns from x.
template <int N>
inline typename Columns<N>::V CombFlagsAt(const CombLines& l, int32_t x, uint8_t least) {
  using C = Columns<N>;
  return CombFlagsOf<C>(
      Prominence<C>(C::Load(l.u[0] + x), C::Load(l.u[1] + x), C::Load(l.u[2] + x)),
      Prominence<C>(C::Load(l.v[0] + x), C::Load(l.v[1] + x), C::Load(l.v[2] + x)),
      C::Splat(least));
}

// The flags of chroma line k for whole passes of `count` columns, into one
// flag line; returns the columns done.
inline int32_t StoreCombFlagLine(const CombLines& l, uint8_t* flags, int32_t count,
                                 uint8_t threshold) {
  const uint8_t least = LeastProminence(threshold);
  int32_t x = 0;
  for (; x + 32 <= count; x += 32) Columns<32>::Store<false>(flags + x, CombFlagsAt<32>(l, x, least));
  if (x + 16 <= count) {
    Store16(flags + x, CombFlagsAt<16>(l, x, least));
    x += 16;
  }
  if (x + 8 <= count) {
    Store8(flags + x, CombFlagsAt<8>(l, x, least));
    x += 8;
  }
  return x;
}

// N samples of a middle line at the top siting (TopMiddleRows): the average
// of the frame rows where unflagged, else of the field rows.
template <int N, CombMode F, bool kComputes>
VELVANE_COMB_STEP MiddleSamples<N> TopMiddleColumns(const TopMiddleRows& r, int32_t x, uint8_t least) {
  using C = Columns<N>;
  using V = typename C::V;
  const V u0 = C::Load(r.frameU[0] + x), u1 = C::Load(r.frameU[1] + x);
  const V v0 = C::Load(r.frameV[0] + x), v1 = C::Load(r.frameV[1] + x);
  V flagB;
  if (kComputes) {  // comb lines k and k + 1 are the frame rows
    flagB = CombFlagsOf<C>(Prominence<C>(u0, u1, C::Load(r.comb.u[2] + x)),
                           Prominence<C>(v0, v1, C::Load(r.comb.v[2] + x)), C::Splat(least));
    C::template Store<false>(r.computed + x, flagB);
  } else {
    flagB = C::Load(r.flagB + x);
  }
  const V unflagged = C::Equal(C::Or(C::Load(r.flagA + x), flagB), C::Zero());
  auto average = [x](const uint8_t* const rows[2]) {
    return Up(C::Load(rows[0] + x), C::Load(rows[1] + x));
  };
  const V u = Up(u0, u1), v = Up(v0, v1);
  if (F == CombMode::Test) return {u, v, unflagged};
  return {C::Select(unflagged, u, average(r.fieldU)), C::Select(unflagged, v, average(r.fieldV)),
          unflagged};
}

template <Layout O, CombMode F, bool kComputes, bool kStream>
int32_t PackTopMiddleLine(const TopMiddleRows& r, const uint8_t* luma, uint8_t* dst,
                          int32_t width, uint8_t threshold) {
  const uint8_t least = LeastProminence(threshold);
  const int32_t pairs = width >> 1;
  int32_t x = 0;
  for (; x + 32 <= pairs; x += 32)
    PackMiddle32<O, F, kStream>(TopMiddleColumns<32, F, kComputes>(r, x, least), luma + 2 * x,
                                dst + 4 * x);
  if (x + 16 <= pairs) {
    PackMiddleHalf<O, F, 16>(TopMiddleColumns<16, F, kComputes>(r, x, least), luma + 2 * x,
                             dst + 4 * x);
    x += 16;
  }
  if (x + 8 <= pairs) {
    PackMiddleHalf<O, F, 8>(TopMiddleColumns<8, F, kComputes>(r, x, least), luma + 2 * x,
                            dst + 4 * x);
    x += 8;
  }
  return x;
}

template <CombMode F, bool kComputes, bool kStream>
int32_t ChromaTopMiddleLine(const TopMiddleRows& r, uint8_t* dstU, uint8_t* dstV, int32_t count,
                            uint8_t threshold) {
  const uint8_t least = LeastProminence(threshold);
  int32_t x = 0;
  for (; x + 32 <= count; x += 32)
    StoreMiddleChroma<32, F, kStream>(TopMiddleColumns<32, F, kComputes>(r, x, least), dstU + x,
                                      dstV + x);
  if (x + 16 <= count) {
    StoreMiddleChroma<16, F, false>(TopMiddleColumns<16, F, kComputes>(r, x, least), dstU + x,
                                    dstV + x);
    x += 16;
  }
  if (x + 8 <= count) {
    StoreMiddleChroma<8, F, false>(TopMiddleColumns<8, F, kComputes>(r, x, least), dstU + x,
                                   dstV + x);
    x += 8;
  }
  return x;
}

// The kernel set of Automatic and Test mode: the lines made as in Interlaced
// mode by the AVX2 kernels, the middle lines and flags by the passes above.
template <bool kStream>
struct CombKernels : Kernels<kStream> {
  using Cached = CombKernels<false>;

  // Fused, kept: measured one thread, YUY2, median of 3, the generic path
  // takes 1.25 (Automatic) and 1.73 (Test) times as long at 1920x1080, 1.29
  // and 4.85 at 3840x2160.
  template <Layout O, CombMode F, Blend B, bool kComputes>
  static int32_t PackMiddle(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma,
                            uint8_t* dst, int32_t width, uint8_t threshold) {
    return PackMiddleLine<O, F, B, kComputes, kStream>(m, c, luma, dst, width, threshold);
  }

  template <CombMode F, Blend B, bool kComputes>
  static int32_t ChromaMiddle(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU,
                              uint8_t* dstV, int32_t count, uint8_t threshold) {
    return ChromaMiddleLine<F, B, kComputes, kStream>(m, c, dstU, dstV, count, threshold);
  }

  // Fused, kept: the generic path takes 1.26 (Automatic) and 2.20 (Test)
  // times as long at 1920x1080, 1.14 and 5.51 at 3840x2160.
  template <Layout O, CombMode F, bool kComputes>
  static int32_t PackTopMiddle(const TopMiddleRows& r, const uint8_t* luma, uint8_t* dst,
                               int32_t width, uint8_t threshold) {
    return PackTopMiddleLine<O, F, kComputes, kStream>(r, luma, dst, width, threshold);
  }

  template <CombMode F, bool kComputes>
  static int32_t ChromaTopMiddle(const TopMiddleRows& r, uint8_t* dstU, uint8_t* dstV,
                                 int32_t count, uint8_t threshold) {
    return ChromaTopMiddleLine<F, kComputes, kStream>(r, dstU, dstV, count, threshold);
  }

  static int32_t CombFlags(const CombLines& l, uint8_t* flags, int32_t count, uint8_t threshold) {
    return StoreCombFlagLine(l, flags, count, threshold);
  }
};

// The frames of Automatic and Test mode with the kernel set that the
// frame's size calls for, streaming or cached, as in Progressive and
// Interlaced mode. KS<kStream> is the kernel set (the tests also pass it with
// its fused steps hidden).
template <Layout O, CombMode F, bool kTop = false, template <bool> class KS = CombKernels>
void ConvertCombPackedFrame(VELVANE_PACKED_PARAMETERS) {
  const int64_t bytes = int64_t{4} * ((width + 1) >> 1) * height;
  uint8_t* const rows[1] = {dst};
  const int32_t pitches[1] = {dstPitch};
  if (StreamsFrame(bytes, rows, pitches, 1)) {
    ConvertCombPacked<KS<true>, O, F, kTop>(VELVANE_PACKED_ARGUMENTS);
    EndStreaming();
  } else {
    ConvertCombPacked<KS<false>, O, F, kTop>(VELVANE_PACKED_ARGUMENTS);
  }
}

template <CombMode F, bool kTop = false, template <bool> class KS = CombKernels>
void ConvertCombPlanarFrame(VELVANE_PLANAR_PARAMETERS) {
  const int64_t bytes = (int64_t{width} + chromaWidthU + chromaWidthV) * height;
  uint8_t* const rows[3] = {dstY, dstU, dstV};
  const int32_t pitches[3] = {width + dstModuloY, dstPitchU, dstPitchV};
  if (StreamsFrame(bytes, rows, pitches, 3)) {
    ConvertCombPlanar<KS<true>, F, kTop>(VELVANE_PLANAR_ARGUMENTS);
    EndStreaming();
  } else {
    ConvertCombPlanar<KS<false>, F, kTop>(VELVANE_PLANAR_ARGUMENTS);
  }
}

}  // namespace
}  // namespace velvane::avx2
