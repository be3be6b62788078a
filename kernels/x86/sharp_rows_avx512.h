// SPDX-License-Identifier: MIT
// The sharp filter's Progressive, Interlaced and Automatic row steps on
// AVX-512 (F, BW): the schedules of kernels/sharp_schedule.h with 64-byte
// row kernels, for the files that build frame routines from them
// (sharp_avx512.cpp, and sharp_vbmi_avx512.cpp, which packs with VBMI). As on
// AVX2 the 6-tap sums come from vpmaddubsw on source lines interleaved in
// pairs; the rounding (s + 32) >> 6 is vpmulhrsw by 512, which equals it for
// every 16-bit s, so the sums need no rounding constant. The saturating pack
// clamps to 0 .. 255 as the scalar code does.
//
// The last columns of a line, fewer than a whole vector, go through the same
// code with masked loads and stores: a masked-out byte is neither read nor
// written, so nothing outside the rows is touched.
//
// Frames of at least avx2::kStreamingBytes stream their whole-vector
// destination stores around the caches (vmovntdq), as the bilinear routines
// do, wherever their rows start (see kHeads); the chunk buffers of packed
// lines stay cached.
//
// Everything here has internal linkage, so each including file keeps its own
// copy, compiled with its own flags.
#pragma once

#include <immintrin.h>

#include <cstring>

#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"
#include "kernels/x86/avx2_kernels.h"

namespace velvane {

namespace {

constexpr int32_t kVector = 64;

// Bytes 0 .. n - 1 of a vector (all of them from 64 on, none below 1).
inline __mmask64 FirstBytes(int32_t n) {
  if (n >= 64) return ~__mmask64{0};
  return n <= 0 ? __mmask64{0} : (__mmask64{1} << n) - 1;
}

// kTail: a partial vector, masked by `m`; otherwise whole and unmasked.
template <bool kTail>
inline __m512i Load64(const uint8_t* p, __mmask64 m) {
  if (kTail) return _mm512_maskz_loadu_epi8(m, p);
  return _mm512_loadu_si512(p);
}
// kStream (whole vectors only): around the caches, to a 64-byte boundary.
template <bool kTail, bool kStream = false>
inline void Store64(uint8_t* p, __m512i v, __mmask64 m) {
  if (kTail)
    _mm512_mask_storeu_epi8(p, m, v);
  else if (kStream)
    _mm512_stream_si512(reinterpret_cast<__m512i*>(p), v);
  else
    _mm512_storeu_si512(p, v);
}

struct Weights64 {
  __m512i pair[3];  // the weights of rows 2p and 2p + 1 as signed byte pairs

  explicit Weights64(const SharpKernel& k) {
    for (int32_t p = 0; p < 3; ++p)
      pair[p] = _mm512_set1_epi16(static_cast<int16_t>(
          static_cast<uint16_t>(static_cast<uint8_t>(k.weight[2 * p])) |
          static_cast<uint16_t>(static_cast<uint8_t>(k.weight[2 * p + 1]) << 8)));
  }
};

inline __m512i RoundAndPack(__m512i lo, __m512i hi) {
  const __m512i scale = _mm512_set1_epi16(512);
  return _mm512_packus_epi16(_mm512_mulhrs_epi16(lo, scale), _mm512_mulhrs_epi16(hi, scale));
}

// Columns x .. x + 63 of the two lines that weigh the same six rows (the
// unpacks and the pack both work within 128-bit lanes, so the bytes come out
// in order).
template <bool kTail>
inline void SharpTwo(const SharpRows& s, int32_t x, __mmask64 m, const Weights64& w1,
                     const Weights64& w2, __m512i& out1, __m512i& out2) {
  __m512i lo1 = _mm512_setzero_si512(), hi1 = lo1, lo2 = lo1, hi2 = lo1;
  for (int32_t p = 0; p < 3; ++p) {
    const __m512i a = Load64<kTail>(s.row[2 * p] + x, m);
    const __m512i b = Load64<kTail>(s.row[2 * p + 1] + x, m);
    const __m512i lo = _mm512_unpacklo_epi8(a, b), hi = _mm512_unpackhi_epi8(a, b);
    lo1 = _mm512_add_epi16(lo1, _mm512_maddubs_epi16(lo, w1.pair[p]));
    hi1 = _mm512_add_epi16(hi1, _mm512_maddubs_epi16(hi, w1.pair[p]));
    lo2 = _mm512_add_epi16(lo2, _mm512_maddubs_epi16(lo, w2.pair[p]));
    hi2 = _mm512_add_epi16(hi2, _mm512_maddubs_epi16(hi, w2.pair[p]));
  }
  out1 = RoundAndPack(lo1, hi1);
  out2 = RoundAndPack(lo2, hi2);
}

template <bool kTail>
inline __m512i SharpOne(const SharpRows& s, int32_t x, __mmask64 m, const Weights64& w) {
  __m512i lo = _mm512_setzero_si512(), hi = lo;
  for (int32_t p = 0; p < 3; ++p) {
    const __m512i a = Load64<kTail>(s.row[2 * p] + x, m);
    const __m512i b = Load64<kTail>(s.row[2 * p + 1] + x, m);
    lo = _mm512_add_epi16(lo, _mm512_maddubs_epi16(_mm512_unpacklo_epi8(a, b), w.pair[p]));
    hi = _mm512_add_epi16(hi, _mm512_maddubs_epi16(_mm512_unpackhi_epi8(a, b), w.pair[p]));
  }
  return RoundAndPack(lo, hi);
}

// 64 values of U and of V (in order) and 128 luma bytes into 256 packed
// bytes, with F and BW alone. The in-lane unpacks give, per 128-bit lane k,
// the pairs of columns 16k .. 16k + 7 and 16k + 8 .. 16k + 15; vpermt2q puts
// such quarters in order: twelve shuffles.
struct QuarterPacking {
  template <Layout O, bool kTail, bool kStream>
  static void Store(const uint8_t* luma, __m512i u, __m512i v, uint8_t* dst, int32_t pairs) {
    const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i second = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    const __m512i uvLo = _mm512_unpacklo_epi8(u, v), uvHi = _mm512_unpackhi_epi8(u, v);
    const __m512i uv[2] = {_mm512_permutex2var_epi64(uvLo, first, uvHi),
                           _mm512_permutex2var_epi64(uvLo, second, uvHi)};
    for (int32_t h = 0; h < 2; ++h) {
      const __m512i y = Load64<kTail>(luma + 64 * h, FirstBytes(2 * pairs - 64 * h));
      const __m512i a = O == Layout::YUY2 ? _mm512_unpacklo_epi8(y, uv[h])
                                          : _mm512_unpacklo_epi8(uv[h], y);
      const __m512i b = O == Layout::YUY2 ? _mm512_unpackhi_epi8(y, uv[h])
                                          : _mm512_unpackhi_epi8(uv[h], y);
      uint8_t* out = dst + 128 * h;
      Store64<kTail, kStream>(out, _mm512_permutex2var_epi64(a, first, b),
                              FirstBytes(4 * pairs - 128 * h));
      Store64<kTail, kStream>(out + 64, _mm512_permutex2var_epi64(a, second, b),
                              FirstBytes(4 * pairs - 128 * h - 64));
    }
  }
};

// Which destination stores stream: none, the planar chroma lines (with the
// luma plane), or the packed lines.
enum class Streams { None, Planar, Packed };

constexpr __mmask64 kAllBytes = ~__mmask64{0};

// Automatic's choice for columns x .. x + 63 (the lanes of m): the lanes
// where neither flag is set take the frame value.
template <bool kTail>
inline __mmask64 FrameLanes(const uint8_t* flagA, const uint8_t* flagB, int32_t x, __mmask64 m) {
  const __m512i f = _mm512_or_si512(Load64<kTail>(flagA + x, m), Load64<kTail>(flagB + x, m));
  return _mm512_mask_testn_epi8_mask(m, f, f);
}

// The chosen values of those columns: where every lane of m takes one value,
// only that one is computed.
template <bool kTail>
inline __m512i Chosen(__mmask64 frameLanes, __mmask64 m, const SharpRows& frame,
                      const SharpRows& field, const Weights64& wf, const Weights64& wi,
                      int32_t x) {
  if (frameLanes == m) return SharpOne<kTail>(frame, x, m, wf);
  if (frameLanes == 0) return SharpOne<kTail>(field, x, m, wi);
  return _mm512_mask_blend_epi8(frameLanes, SharpOne<kTail>(field, x, m, wi),
                                SharpOne<kTail>(frame, x, m, wf));
}

// The lanes where m stands out from p and n in the same direction by at
// least t (t of 1 or more): the comb test of the plain loop, in saturating
// bytes.
inline __mmask64 CombLanes(__m512i p, __m512i m, __m512i n, __m512i t) {
  const __m512i above = _mm512_min_epu8(_mm512_subs_epu8(p, m), _mm512_subs_epu8(n, m));
  const __m512i below = _mm512_min_epu8(_mm512_subs_epu8(m, p), _mm512_subs_epu8(m, n));
  return _mm512_cmpge_epu8_mask(above, t) | _mm512_cmpge_epu8_mask(below, t);
}

template <bool kTail>
inline __mmask64 CombLanesAt(const uint8_t* const (&line)[3], int32_t x, __mmask64 m,
                             __m512i t) {
  return CombLanes(Load64<kTail>(line[0] + x, m), Load64<kTail>(line[1] + x, m),
                   Load64<kTail>(line[2] + x, m), t);
}

// The steps of Progressive, Interlaced and Automatic; the rest stays plain
// and is never instantiated here.
// Packing: how sharp values and luma become packed bytes (a struct with a
// static Store, as QuarterPacking).
// kHeads: the rows need not start on 64 bytes. Each row then first writes
// the units before its first cache line (its head) through the caches, so
// that its whole vectors start on lines and stream; the tail after them is
// masked and cached as always. No line is written both ways. The head goes
// through a buffer and a copy of its exact bytes: a masked store from the
// row's start would reach into the first streamed line, which measured as
// slow as writing that line both ways.
template <Streams kStreams, typename Packing = QuarterPacking, bool kHeads = false>
struct Avx512SharpRows : PlainSharpRows {
  static constexpr bool kPlanar = kStreams == Streams::Planar;
  static constexpr bool kPacked = kStreams == Streams::Packed;

  // The units (of kUnit bytes) of a row's head; none where the row is
  // shorter than it, or without kHeads.
  template <int32_t kUnit>
  static int32_t Head(const uint8_t* dst, int32_t count) {
    if (!kHeads) return 0;
    const int32_t head = avx2::RowHead(dst) / kUnit;
    return head < count ? head : 0;
  }
  // The first `bytes` bytes of v (fewer than 64) into dst.
  static void StoreHead(uint8_t* dst, __m512i v, int32_t bytes) {
    alignas(64) uint8_t buffer[64];
    _mm512_store_si512(buffer, v);
    std::memcpy(dst, buffer, static_cast<size_t>(bytes));
  }
  // The first `pairs` pairs (fewer than 16) of a packed block into dst.
  template <Layout O>
  static void StorePackedHead(const uint8_t* luma, __m512i u, __m512i v, uint8_t* dst,
                              int32_t pairs) {
    alignas(64) uint8_t buffer[256];  // the block's size: its masked-out stores stay inside
    StorePacked<O, true, false>(luma, u, v, buffer, pairs);
    std::memcpy(dst, buffer, static_cast<size_t>(4 * pairs));
  }

  template <Layout O, bool kTail, bool kStream>
  static void StorePacked(const uint8_t* luma, __m512i u, __m512i v, uint8_t* dst, int32_t pairs) {
    Packing::template Store<O, kTail, kStream>(luma, u, v, dst, pairs);
  }

  static void Sharp(const SharpRows& s, const SharpKernel& k, uint8_t* dst, int32_t count) {
    const Weights64 w(k);
    int32_t x = Head<1>(dst, count);
    if (x > 0) StoreHead(dst, SharpOne<true>(s, 0, FirstBytes(x), w), x);
    for (; x + kVector <= count; x += kVector)
      Store64<false, kPlanar>(dst + x, SharpOne<false>(s, x, 0, w), 0);
    if (x < count) {
      const __mmask64 m = FirstBytes(count - x);
      Store64<true>(dst + x, SharpOne<true>(s, x, m, w), m);
    }
  }

  static void SharpPair(const SharpRows& s, const SharpKernel& k1, const SharpKernel& k2,
                        uint8_t* dst1, uint8_t* dst2, int32_t count) {
    const Weights64 w1(k1), w2(k2);
    int32_t x = Head<1>(dst1, count);  // dst2's head is the same
    __m512i out1, out2;
    if (x > 0) {
      SharpTwo<true>(s, 0, FirstBytes(x), w1, w2, out1, out2);
      StoreHead(dst1, out1, x);
      StoreHead(dst2, out2, x);
    }
    for (; x + kVector <= count; x += kVector) {
      SharpTwo<false>(s, x, 0, w1, w2, out1, out2);
      Store64<false, kPlanar>(dst1 + x, out1, 0);
      Store64<false, kPlanar>(dst2 + x, out2, 0);
    }
    if (x < count) {
      const __mmask64 m = FirstBytes(count - x);
      SharpTwo<true>(s, x, m, w1, w2, out1, out2);
      Store64<true>(dst1 + x, out1, m);
      Store64<true>(dst2 + x, out2, m);
    }
  }

  template <Layout O>
  static void Pack(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                   int32_t pairs) {
    int32_t x = kPacked ? Head<4>(dst, pairs) : 0;
    if (x > 0) {
      const __mmask64 m = FirstBytes(x);
      StorePackedHead<O>(luma, Load64<true>(u, m), Load64<true>(v, m), dst, x);
    }
    for (; x + kVector <= pairs; x += kVector)
      StorePacked<O, false, kPacked>(luma + 2 * x, Load64<false>(u + x, 0),
                                     Load64<false>(v + x, 0), dst + 4 * x, kVector);
    if (x < pairs) {
      const __mmask64 m = FirstBytes(pairs - x);
      StorePacked<O, true, false>(luma + 2 * x, Load64<true>(u + x, m), Load64<true>(v + x, m),
                                  dst + 4 * x, pairs - x);
    }
  }

  // The sharp values go straight from the registers into the packed lines;
  // `pairs` whole pairs, all of them written.
  template <Layout O>
  static int32_t PackSharpPair(const SharpRows& su, const SharpRows& sv, const SharpKernel& k1,
                               const SharpKernel& k2, const uint8_t* luma1, const uint8_t* luma2,
                               uint8_t* dst1, uint8_t* dst2, int32_t pairs) {
    const Weights64 w1(k1), w2(k2);
    int32_t x = kPacked ? Head<4>(dst1, pairs) : 0;  // dst2's head is the same
    __m512i u1, u2, v1, v2;
    if (x > 0) {
      const __mmask64 m = FirstBytes(x);
      SharpTwo<true>(su, 0, m, w1, w2, u1, u2);
      SharpTwo<true>(sv, 0, m, w1, w2, v1, v2);
      StorePackedHead<O>(luma1, u1, v1, dst1, x);
      StorePackedHead<O>(luma2, u2, v2, dst2, x);
    }
    for (; x + kVector <= pairs; x += kVector) {
      SharpTwo<false>(su, x, 0, w1, w2, u1, u2);
      SharpTwo<false>(sv, x, 0, w1, w2, v1, v2);
      StorePacked<O, false, kPacked>(luma1 + 2 * x, u1, v1, dst1 + 4 * x, kVector);
      StorePacked<O, false, kPacked>(luma2 + 2 * x, u2, v2, dst2 + 4 * x, kVector);
    }
    if (x < pairs) {
      const __mmask64 m = FirstBytes(pairs - x);
      SharpTwo<true>(su, x, m, w1, w2, u1, u2);
      SharpTwo<true>(sv, x, m, w1, w2, v1, v2);
      StorePacked<O, true, false>(luma1 + 2 * x, u1, v1, dst1 + 4 * x, pairs - x);
      StorePacked<O, true, false>(luma2 + 2 * x, u2, v2, dst2 + 4 * x, pairs - x);
    }
    return pairs;
  }

  // A packed middle line of Automatic: `pairs` whole pairs, all of them
  // written.
  template <Layout O>
  static int32_t PackSharpChoice(const SharpRows& frameU, const SharpRows& frameV,
                                 const SharpRows& fieldU, const SharpRows& fieldV,
                                 const SharpKernel& kf, const SharpKernel& ki,
                                 const uint8_t* flagA, const uint8_t* flagB, const uint8_t* luma,
                                 uint8_t* dst, int32_t pairs) {
    const Weights64 wf(kf), wi(ki);
    int32_t x = 0;
    for (; x + kVector <= pairs; x += kVector) {
      const __mmask64 keep = FrameLanes<false>(flagA, flagB, x, kAllBytes);
      StorePacked<O, false, kPacked>(
          luma + 2 * x, Chosen<false>(keep, kAllBytes, frameU, fieldU, wf, wi, x),
          Chosen<false>(keep, kAllBytes, frameV, fieldV, wf, wi, x), dst + 4 * x, kVector);
    }
    if (x < pairs) {
      const __mmask64 m = FirstBytes(pairs - x);
      const __mmask64 keep = FrameLanes<true>(flagA, flagB, x, m);
      StorePacked<O, true, false>(luma + 2 * x, Chosen<true>(keep, m, frameU, fieldU, wf, wi, x),
                                  Chosen<true>(keep, m, frameV, fieldV, wf, wi, x), dst + 4 * x,
                                  pairs - x);
    }
    return pairs;
  }

  // The same, planar: U and V of a middle line.
  static void SharpChoice(const SharpRows (&frame)[2], const SharpRows (&field)[2],
                          const SharpKernel& kf, const SharpKernel& ki, const uint8_t* flagA,
                          const uint8_t* flagB, uint8_t* dstU, uint8_t* dstV, int32_t count) {
    const Weights64 wf(kf), wi(ki);
    int32_t x = 0;
    for (; x + kVector <= count; x += kVector) {
      const __mmask64 keep = FrameLanes<false>(flagA, flagB, x, kAllBytes);
      Store64<false, kPlanar>(dstU + x,
                              Chosen<false>(keep, kAllBytes, frame[0], field[0], wf, wi, x), 0);
      Store64<false, kPlanar>(dstV + x,
                              Chosen<false>(keep, kAllBytes, frame[1], field[1], wf, wi, x), 0);
    }
    if (x < count) {
      const __mmask64 m = FirstBytes(count - x);
      const __mmask64 keep = FrameLanes<true>(flagA, flagB, x, m);
      Store64<true>(dstU + x, Chosen<true>(keep, m, frame[0], field[0], wf, wi, x), m);
      Store64<true>(dstV + x, Chosen<true>(keep, m, frame[1], field[1], wf, wi, x), m);
    }
  }

  // Automatic's comb flags: 0xFF where U or V combs, else 0.
  static void CombFlags(const CombLines& l, uint8_t t, uint8_t* flags, int32_t count) {
    const __m512i tv = _mm512_set1_epi8(static_cast<char>(t > 0 ? t : 1));
    int32_t x = 0;
    for (; x + kVector <= count; x += kVector)
      Store64<false>(flags + x,
                     _mm512_movm_epi8(CombLanesAt<false>(l.u, x, kAllBytes, tv) |
                                      CombLanesAt<false>(l.v, x, kAllBytes, tv)),
                     0);
    if (x < count) {
      const __mmask64 m = FirstBytes(count - x);
      Store64<true>(flags + x,
                    _mm512_movm_epi8(CombLanesAt<true>(l.u, x, m, tv) |
                                     CombLanesAt<true>(l.v, x, m, tv)),
                    m);
    }
  }

  // Field where a flag is set, else frame.
  static void Select(const uint8_t* flagA, const uint8_t* flagB, const uint8_t* frame,
                     const uint8_t* field, uint8_t* dst, int32_t count) {
    int32_t x = 0;
    for (; x + kVector <= count; x += kVector)
      Store64<false>(dst + x,
                     _mm512_mask_blend_epi8(FrameLanes<false>(flagA, flagB, x, kAllBytes),
                                            Load64<false>(field + x, 0),
                                            Load64<false>(frame + x, 0)),
                     0);
    if (x < count) {
      const __mmask64 m = FirstBytes(count - x);
      Store64<true>(dst + x,
                    _mm512_mask_blend_epi8(FrameLanes<true>(flagA, flagB, x, m),
                                           Load64<true>(field + x, m), Load64<true>(frame + x, m)),
                    m);
    }
  }

  // A streaming planar frame streams its luma rows too.
  static void CopyLuma(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                       int32_t srcModulo, int32_t dstModulo) {
    if (!kPlanar) return CopyLumaPlane(src, dst, width, height, srcModulo, dstModulo);
    const intptr_t srcStep = intptr_t{width} + srcModulo, dstStep = intptr_t{width} + dstModulo;
    for (int32_t r = 0; r < height; ++r, src += srcStep, dst += dstStep) {
      int32_t x = Head<1>(dst, width);
      std::memcpy(dst, src, static_cast<size_t>(x));
      for (; x + kVector <= width; x += kVector)
        Store64<false, true>(dst + x, Load64<false>(src + x, 0), 0);
      std::memcpy(dst + x, src + x, static_cast<size_t>(width - x));
    }
  }
};


// Whether a frame streams with row heads: at least avx2::kStreamingBytes,
// rows on `granule` bytes (the pairs of packed rows, any byte for planar
// ones) and pitches of whole cache lines, so that the rows of a plane share
// one head.
inline bool StreamsWithHeads(int64_t bytes, const uint8_t* const* rows, const int32_t* pitches,
                             int planes, uint32_t granule) {
  for (int p = 0; p < planes; ++p)
    if (static_cast<uint32_t>(pitches[p]) & 63) return false;
  return avx2::StreamsFrameWithHeads(bytes, rows, pitches, planes, granule);
}

// A packed Progressive or Interlaced frame, streamed where it pays.
template <typename Packing, Layout O, SharpRecipeFn Recipe>
void ConvertSharpPackedFrame(VELVANE_PACKED_PARAMETERS) {
  const int64_t bytes = int64_t{4} * ((width + 1) >> 1) * height;
  const uint8_t* const rows[1] = {dst};
  const int32_t pitches[1] = {dstPitch};
  if (avx2::StreamsFrame(bytes, rows, pitches, 1, 64)) {
    ConvertSharpScheduledPacked<Avx512SharpRows<Streams::Packed, Packing>, O, Recipe>(
        VELVANE_PACKED_ARGUMENTS);
    avx2::EndStreaming();
  } else if (StreamsWithHeads(bytes, rows, pitches, 1, 4)) {
    ConvertSharpScheduledPacked<Avx512SharpRows<Streams::Packed, Packing, true>, O, Recipe>(
        VELVANE_PACKED_ARGUMENTS);
    avx2::EndStreaming();
  } else {
    ConvertSharpScheduledPacked<Avx512SharpRows<Streams::None, Packing>, O, Recipe>(
        VELVANE_PACKED_ARGUMENTS);
  }
}

template <SharpRecipeFn Recipe>
void ConvertSharpPlanarFrame(VELVANE_PLANAR_PARAMETERS) {
  const int64_t bytes = (int64_t{width} + chromaWidthU + chromaWidthV) * height;
  const uint8_t* const rows[3] = {dstY, dstU, dstV};
  const int32_t pitches[3] = {width + dstModuloY, dstPitchU, dstPitchV};
  if (avx2::StreamsFrame(bytes, rows, pitches, 3, 64)) {
    ConvertSharpScheduledPlanar<Avx512SharpRows<Streams::Planar>, Recipe>(
        VELVANE_PLANAR_ARGUMENTS);
    avx2::EndStreaming();
  } else if (StreamsWithHeads(bytes, rows, pitches, 3, 1)) {
    ConvertSharpScheduledPlanar<Avx512SharpRows<Streams::Planar, QuarterPacking, true>, Recipe>(
        VELVANE_PLANAR_ARGUMENTS);
    avx2::EndStreaming();
  } else {
    ConvertSharpScheduledPlanar<Avx512SharpRows<Streams::None>, Recipe>(VELVANE_PLANAR_ARGUMENTS);
  }
}

}  // namespace

}  // namespace velvane
