// SPDX-License-Identifier: MIT
// The sharp filter's frame routines on AVX2: the schedules of
// kernels/sharp_schedule.h with 32-byte row kernels. The 6-tap sums come from
// pmaddubsw on lines interleaved in pairs (weights as signed bytes; no pair's
// sum reaches the 16-bit limit), then the scalar rounding by vpmulhrsw and
// the clamp by the saturating pack. Bytes that no whole vector covers go
// through the plain loops. Progressive and Interlaced frames above the
// streaming size stream their destination stores whatever the rows'
// alignment, as the bilinear routines do (see WriteBlocks).
//
// The row kernels and frame wrappers, with internal linkage: the centre-
// and top-sited routines are compiled apart, and Progressive and Interlaced
// (sharp_scheduled_avx2.cpp, sharp_top_scheduled_avx2.cpp) apart from
// Automatic and Adaptive (sharp_avx2.cpp, sharp_top_avx2.cpp), so that each
// file's routines are inlined as if alone.
#pragma once

#include <immintrin.h>

#include <cstring>

#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"
#include "kernels/x86/avx2_routines.h"
#include "kernels/x86/avx2_kernels.h"

namespace velvane {

namespace {

// The steps of a block, inlined into each of the loops that WriteBlocks runs
// (GCC would otherwise call them with the weights in memory).
#define VELVANE_SHARP_STEP inline __attribute__((always_inline))

inline __m256i Load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store32(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// A destination store: with kStream around the caches where it starts on 32
// bytes (every whole vector of an aligned row but an overlapping last one),
// else through them.
template <bool kStream>
inline void StoreOut(uint8_t* p, __m256i v) {
  if (kStream && (reinterpret_cast<uintptr_t>(p) & 31) == 0)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
  else
    Store32(p, v);
}

// Copies n bytes (below 128) by pieces of 16, 8, 4, 2 and 1.
inline void CopyPieces(uint8_t* dst, const uint8_t* src, int32_t n) {
  int32_t i = 0;
  for (; i + 16 <= n; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
  for (int32_t piece = 8; piece > 0; piece >>= 1) {
    if (i + piece > n) continue;
    std::memcpy(dst + i, src + i, static_cast<size_t>(piece));
    i += piece;
  }
}

// How far each row of b lies from its row of a, where that is one distance
// (U and V planes of one pitch), else 0. Then b's rows are read at that
// distance from a's: six row addresses fewer to keep in registers, which
// the fused steps of two planes run short of.
inline intptr_t RowsApart(const SharpRows& a, const SharpRows& b) {
  auto at = [](const uint8_t* p) { return reinterpret_cast<intptr_t>(p); };
  const intptr_t apart = at(b.row[0]) - at(a.row[0]);
  for (int32_t i = 1; i < kSharpTaps; ++i)
    if (at(b.row[i]) - at(a.row[i]) != apart) return 0;
  return apart;
}

// Writes units 0 .. count - 1 (count of 32 or more; a unit is kUnit bytes)
// of kLines rows, by blocks of 32 units: block(x, put) computes units x ..
// x + 31 and hands each 32-byte vector to put(line, byte in the block, v).
//
// Without kStream every store goes through the caches, the last block
// overlapping the one before where the row is no whole number of blocks
// (the values are the same). With kStream (the rows' heads all equal) the
// blocks that cover whole cache lines from the first line boundary on
// stream; the head before it and the tail after the last streamed line go
// through the caches, the part that no whole block covers by pieces of a
// block computed into a buffer. So no line is written both ways: a line
// half streamed and half cached is read back from memory and costs more
// than caching it all.
template <int32_t kUnit, int32_t kLines, bool kStream, class Block>
VELVANE_SHARP_STEP void WriteBlocks(uint8_t* const (&rows)[kLines], int32_t count, Block&& block) {
  auto cached = [&](int32_t x) {
    block(x, [&](int32_t line, int32_t at, __m256i v) { Store32(rows[line] + kUnit * x + at, v); });
  };
  // Units begin .. end - 1 through the caches.
  auto cachedSpan = [&](int32_t begin, int32_t end) {
    int32_t x = begin;
    for (; x + 32 <= end; x += 32) cached(x);
    if (x == end) return;
    const int32_t from = x < count - 32 ? x : count - 32;
    alignas(32) uint8_t buffer[kLines][32 * kUnit];
    block(from, [&](int32_t line, int32_t at, __m256i v) {
      _mm256_store_si256(reinterpret_cast<__m256i*>(buffer[line] + at), v);
    });
    for (int32_t line = 0; line < kLines; ++line)
      CopyPieces(rows[line] + kUnit * x, buffer[line] + kUnit * (x - from), kUnit * (end - x));
  };
  // Whole lines and whole blocks: a step of 64 bytes and 32 units.
  constexpr int32_t kStep = kUnit == 1 ? 64 : 32;
  const int32_t head = kStream ? avx2::RowHead(rows[0]) / kUnit : 0;
  if (!kStream || count - head < kStep) {
    for (int32_t x = 0;; x += 32) {
      if (x + 32 >= count) return cached(count - 32);
      cached(x);
    }
  }
  const int32_t end = head + (count - head) / kStep * kStep;
  cachedSpan(0, head);
  for (int32_t x = head; x < end; x += 32) {
    block(x, [&](int32_t line, int32_t at, __m256i v) {
      _mm256_stream_si256(reinterpret_cast<__m256i*>(rows[line] + kUnit * x + at), v);
    });
  }
  cachedSpan(end, count);
}

// The scalar rounding (s + 32) >> 6 of two vectors of 16-bit sums, then the
// clamp to 0 .. 255 by the saturating pack. vpmulhrsw by 512 computes
// ((s * 512 >> 14) + 1) >> 1 = ((s >> 5) + 1) >> 1. With q = s >> 5 and
// r = s - 32q in 0 .. 31, (s + 32) >> 6 = (32(q + 1) + r) >> 6 = (q + 1) >> 1:
// 32(q + 1) is a multiple of 64 or 32 past one, and adding r stays below the
// next multiple. So the two are equal for every 16-bit s (a test checks all
// 65536), and the sums need no rounding constant.
inline __m256i RoundAndPack(__m256i lo, __m256i hi) {
  const __m256i scale = _mm256_set1_epi16(512);
  return _mm256_packus_epi16(_mm256_mulhrs_epi16(lo, scale), _mm256_mulhrs_epi16(hi, scale));
}

// Which destination stores stream: none, the planar chroma lines (with the
// luma plane), or the packed lines. The chunk buffers of packed lines stay
// cached. kHeads: the rows need not start on 32 bytes; they stream by
// WriteBlocks. Rows that do start on 32 bytes keep the plain loops, which
// measured faster.
enum class Streams { None, Planar, Packed };

template <Streams kStreams, bool kHeads = false>
struct Avx2SharpRowsOf {
  static constexpr bool kPlanar = kStreams == Streams::Planar;
  static constexpr bool kPacked = kStreams == Streams::Packed;

  // The start of a sum of 16-bit products, and its rounding and pack; with
  // kShift the sums start at 32 and are shifted right by 6 instead. Adaptive's
  // packed lines round so: there vpmulhrsw measured slower than the shift
  // (5.9 against 5.6 times a memcpy at 1080p), likely because those fused
  // steps already keep the multipliers busy with pmaddubsw; the other steps
  // gain by it.
  template <bool kShift = false>
  static __m256i Start() {
    return kShift ? _mm256_set1_epi16(32) : _mm256_setzero_si256();
  }
  template <bool kShift = false>
  static __m256i Round(__m256i lo, __m256i hi) {
    if (kShift) return _mm256_packus_epi16(_mm256_srai_epi16(lo, 6), _mm256_srai_epi16(hi, 6));
    return RoundAndPack(lo, hi);
  }

  static void Sharp(const SharpRows& s, const SharpKernel& k, uint8_t* dst, int32_t count) {
    __m256i w[3];
    for (int32_t p = 0; p < 3; ++p) w[p] = PairWeights(k, p);
    // Not SharpOne, which GCC then no longer inlines into Automatic's steps.
    auto sharp = [&](int32_t x) {
      __m256i lo = Start(), hi = lo;
      for (int32_t p = 0; p < 3; ++p) {
        const __m256i a = Load32(s.row[2 * p] + x), b = Load32(s.row[2 * p + 1] + x);
        lo = _mm256_add_epi16(lo, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), w[p]));
        hi = _mm256_add_epi16(hi, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), w[p]));
      }
      return Round(lo, hi);
    };
    if (kHeads && count >= 32) {
      uint8_t* const rows[1] = {dst};
      return WriteBlocks<1, 1, kPlanar>(rows, count,
                                        [&](int32_t x, auto&& put) { put(0, 0, sharp(x)); });
    }
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 32; !last; x += 32) {
      if (x + 32 >= count) x = count - 32, last = true;
      StoreOut<kPlanar>(dst + x, sharp(x));
    }
    SharpSpan(s, k, dst, x, count);
  }

  static __m256i PairWeights(const SharpKernel& k, int32_t p) {
    return _mm256_set1_epi16(static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<uint8_t>(k.weight[2 * p])) |
        static_cast<uint16_t>(static_cast<uint8_t>(k.weight[2 * p + 1]) << 8)));
  }

  static void SharpPair(const SharpRows& s, const SharpKernel& k1, const SharpKernel& k2,
                        uint8_t* dst1, uint8_t* dst2, int32_t count) {
    __m256i w1[3], w2[3];
    for (int32_t p = 0; p < 3; ++p) {
      w1[p] = PairWeights(k1, p);
      w2[p] = PairWeights(k2, p);
    }
    if (kHeads && count >= 32) {
      uint8_t* const rows[2] = {dst1, dst2};
      return WriteBlocks<1, 2, kPlanar>(rows, count, [&](int32_t x, auto&& put) {
        __m256i out1, out2;
        SharpTwo(s, x, w1, w2, out1, out2);
        put(0, 0, out1);
        put(1, 0, out2);
      });
    }
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 32; !last; x += 32) {
      if (x + 32 >= count) x = count - 32, last = true;
      __m256i out1, out2;
      SharpTwo(s, x, w1, w2, out1, out2);
      StoreOut<kPlanar>(dst1 + x, out1);
      StoreOut<kPlanar>(dst2 + x, out2);
    }
    SharpSpan(s, k1, dst1, x, count);
    SharpSpan(s, k2, dst2, x, count);
  }

  // Columns x .. x + 31 of the two lines of one plane that weigh the same
  // six rows, in order.
  VELVANE_SHARP_STEP static void SharpTwo(const SharpRows& s, intptr_t x,
                                          const __m256i (&w1)[3], const __m256i (&w2)[3],
                                          __m256i& out1, __m256i& out2) {
    __m256i lo1 = Start(), hi1 = lo1, lo2 = lo1, hi2 = lo1;
    for (int32_t p = 0; p < 3; ++p) {
      const __m256i a = Load32(s.row[2 * p] + x), b = Load32(s.row[2 * p + 1] + x);
      const __m256i lo = _mm256_unpacklo_epi8(a, b), hi = _mm256_unpackhi_epi8(a, b);
      lo1 = _mm256_add_epi16(lo1, _mm256_maddubs_epi16(lo, w1[p]));
      hi1 = _mm256_add_epi16(hi1, _mm256_maddubs_epi16(hi, w1[p]));
      lo2 = _mm256_add_epi16(lo2, _mm256_maddubs_epi16(lo, w2[p]));
      hi2 = _mm256_add_epi16(hi2, _mm256_maddubs_epi16(hi, w2[p]));
    }
    out1 = Round(lo1, hi1);
    out2 = Round(lo2, hi2);
  }

  // 32 values of U and of V (in order) and 64 luma bytes into 128 packed
  // bytes of `line`, handed to put(line, at, v) 32 bytes at a time (bytes
  // at .. at + 31). The in-lane unpacks of U and V give the chroma of pairs
  // 0-7 | 16-23 and 8-15 | 24-31; luma is loaded by halves into the lanes
  // that match (bytes 0-15 | 32-47, 16-31 | 48-63), so that only the last
  // lane swaps cross lanes.
  template <Layout O, class Put>
  VELVANE_SHARP_STEP static void PutPacked(const uint8_t* luma, __m256i u, __m256i v,
                                           int32_t line, Put&& put) {
    const __m256i lo = _mm256_unpacklo_epi8(u, v), hi = _mm256_unpackhi_epi8(u, v);
    auto halves = [luma](int32_t a, int32_t b) {
      return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(luma + b),
                                 reinterpret_cast<const __m128i*>(luma + a));
    };
    for (int32_t h = 0; h < 2; ++h) {
      const __m256i y = halves(16 * h, 16 * h + 32), uv = h == 0 ? lo : hi;
      const __m256i a = O == Layout::YUY2 ? _mm256_unpacklo_epi8(y, uv)
                                          : _mm256_unpacklo_epi8(uv, y);
      const __m256i b = O == Layout::YUY2 ? _mm256_unpackhi_epi8(y, uv)
                                          : _mm256_unpackhi_epi8(uv, y);
      put(line, 32 * h, _mm256_permute2x128_si256(a, b, 0x20));
      put(line, 32 * h + 64, _mm256_permute2x128_si256(a, b, 0x31));
    }
  }

  // The same into dst through the caches, for the Automatic and Adaptive
  // lines.
  template <Layout O>
  static void StorePairs(uint8_t* dst, __m256i luma, __m256i uv) {
    const __m256i lo = O == Layout::YUY2 ? _mm256_unpacklo_epi8(luma, uv)
                                              : _mm256_unpacklo_epi8(uv, luma);
    const __m256i hi = O == Layout::YUY2 ? _mm256_unpackhi_epi8(luma, uv)
                                              : _mm256_unpackhi_epi8(uv, luma);
    Store32(dst, _mm256_permute2x128_si256(lo, hi, 0x20));
    Store32(dst + 32, _mm256_permute2x128_si256(lo, hi, 0x31));
  }
  template <Layout O>
  static void StorePacked(const uint8_t* luma, __m256i u, __m256i v, uint8_t* dst) {
    u = _mm256_permute4x64_epi64(u, 0xD8);
    v = _mm256_permute4x64_epi64(v, 0xD8);
    StorePairs<O>(dst, Load32(luma), _mm256_unpacklo_epi8(u, v));
    StorePairs<O>(dst + 64, Load32(luma + 32), _mm256_unpackhi_epi8(u, v));
  }

  // The sharp values go straight from the registers into the packed lines,
  // without a trip through the chunk buffers.
  template <Layout O>
  static int32_t PackSharpPair(const SharpRows& su, const SharpRows& sv, const SharpKernel& k1,
                               const SharpKernel& k2, const uint8_t* luma1, const uint8_t* luma2,
                               uint8_t* dst1, uint8_t* dst2, int32_t pairs) {
    if (pairs < 32) return 0;
    __m256i w1[3], w2[3];
    for (int32_t p = 0; p < 3; ++p) {
      w1[p] = PairWeights(k1, p);
      w2[p] = PairWeights(k2, p);
    }
    auto store = [](uint8_t* row) {
      return [row](int32_t, int32_t at, __m256i v) { StoreOut<kPacked>(row + at, v); };
    };
    auto pass = [&](const SharpRows& u, const SharpRows& v, intptr_t vx) {
      if (kHeads) {
        uint8_t* const rows[2] = {dst1, dst2};
        return WriteBlocks<4, 2, kPacked>(rows, pairs, [&](int32_t x, auto&& put) {
          __m256i u1, u2, v1, v2;
          SharpTwo(u, x, w1, w2, u1, u2);
          SharpTwo(v, vx + x, w1, w2, v1, v2);
          PutPacked<O>(luma1 + 2 * x, u1, v1, 0, put);
          PutPacked<O>(luma2 + 2 * x, u2, v2, 1, put);
        });
      }
      int32_t x = 0;
      // The last whole vector may overlap the one before: the values are the same.
      for (bool last = false; !last; x += 32) {
        if (x + 32 >= pairs) x = pairs - 32, last = true;
        __m256i u1, u2, v1, v2;
        SharpTwo(u, x, w1, w2, u1, u2);
        SharpTwo(v, vx + x, w1, w2, v1, v2);
        PutPacked<O>(luma1 + 2 * x, u1, v1, 0, store(dst1 + 4 * x));
        PutPacked<O>(luma2 + 2 * x, u2, v2, 0, store(dst2 + 4 * x));
      }
    };
    const intptr_t apart = RowsApart(su, sv);
    if (apart != 0)
      pass(su, su, apart);
    else
      pass(su, sv, 0);
    return pairs;
  }

  static void Weights(const SharpKernel& k, __m256i (&w)[3]) {
    for (int32_t p = 0; p < 3; ++p) w[p] = PairWeights(k, p);
  }

  // Columns x .. x + 31 of one sharp line, in order.
  template <bool kShift = false>
  static __m256i SharpOne(const SharpRows& s, int32_t x, const __m256i (&w)[3]) {
    __m256i lo = Start<kShift>(), hi = lo;
    for (int32_t p = 0; p < 3; ++p) {
      const __m256i a = Load32(s.row[2 * p] + x), b = Load32(s.row[2 * p + 1] + x);
      lo = _mm256_add_epi16(lo, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), w[p]));
      hi = _mm256_add_epi16(hi, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), w[p]));
    }
    return Round<kShift>(lo, hi);
  }

  // Automatic's choice for columns x .. x + 31: where no lane is flagged only
  // the frame value is computed, where every lane is only the field value.
  struct Choice {
    __m256i keep;  // lanes that take the frame value
    int32_t frameLanes;
  };
  static Choice ChoiceAt(const uint8_t* flagA, const uint8_t* flagB, int32_t x) {
    const __m256i keep = _mm256_cmpeq_epi8(
        _mm256_or_si256(Load32(flagA + x), Load32(flagB + x)), _mm256_setzero_si256());
    return {keep, _mm256_movemask_epi8(keep)};
  }
  template <bool kShift = false>
  static __m256i Chosen(const Choice& c, const SharpRows& frame, const SharpRows& field,
                        const __m256i (&wf)[3], const __m256i (&wi)[3], int32_t x) {
    if (c.frameLanes == -1) return SharpOne<kShift>(frame, x, wf);
    if (c.frameLanes == 0) return SharpOne<kShift>(field, x, wi);
    return _mm256_blendv_epi8(SharpOne<kShift>(field, x, wi), SharpOne<kShift>(frame, x, wf),
                              c.keep);
  }

  template <Layout O>
  static int32_t PackSharpChoice(const SharpRows& frameU, const SharpRows& frameV,
                                 const SharpRows& fieldU, const SharpRows& fieldV,
                                 const SharpKernel& kf, const SharpKernel& ki,
                                 const uint8_t* flagA, const uint8_t* flagB, const uint8_t* luma,
                                 uint8_t* dst, int32_t pairs) {
    if (pairs < 32) return 0;
    __m256i wf[3], wi[3];
    Weights(kf, wf);
    Weights(ki, wi);
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = false; !last; x += 32) {
      if (x + 32 >= pairs) x = pairs - 32, last = true;
      const Choice c = ChoiceAt(flagA, flagB, x);
      const __m256i u = Chosen(c, frameU, fieldU, wf, wi, x);
      const __m256i v = Chosen(c, frameV, fieldV, wf, wi, x);
      PutPacked<O>(luma + 2 * x, u, v, 0, [out = dst + 4 * x](int32_t, int32_t at, __m256i b) {
        Store32(out + at, b);
      });
    }
    return pairs;
  }

  // Adaptive's choice for columns x .. x + 31, which span one block or two:
  // the lanes before the second block's first column take the first block's.
  static Choice BlockChoiceAt(const uint8_t* choices, int32_t x) {
    const int32_t first = x / kAdaptiveBlock, second = (x + 31) / kAdaptiveBlock;
    const __m256i all = _mm256_set1_epi8(-1);
    __m256i keep = choices[first] ? _mm256_setzero_si256() : all;
    if (second != first && (choices[second] != 0) != (choices[first] != 0)) {
      const __m256i lane = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                            29, 30, 31);
      const __m256i before = _mm256_cmpgt_epi8(
          _mm256_set1_epi8(static_cast<char>(second * kAdaptiveBlock - x)), lane);
      keep = _mm256_xor_si256(keep, _mm256_andnot_si256(before, all));
    }
    return {keep, _mm256_movemask_epi8(keep)};
  }

  template <Layout O>
  static int32_t PackSharpBlocks(const SharpRows& frameU, const SharpRows& frameV,
                                 const SharpRows& fieldU, const SharpRows& fieldV,
                                 const SharpKernel& kf, const SharpKernel& ki,
                                 const uint8_t* choices, const uint8_t* luma, uint8_t* dst,
                                 int32_t pairs) {
    if (pairs < 32) return 0;
    __m256i wf[3], wi[3];
    Weights(kf, wf);
    Weights(ki, wi);
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = false; !last; x += 32) {
      if (x + 32 >= pairs) x = pairs - 32, last = true;
      const Choice c = BlockChoiceAt(choices, x);
      const __m256i u = Chosen<true>(c, frameU, fieldU, wf, wi, x);
      const __m256i v = Chosen<true>(c, frameV, fieldV, wf, wi, x);
      StorePacked<O>(luma + 2 * x, u, v, dst + 4 * x);
    }
    return pairs;
  }

  static void SharpChoice(const SharpRows (&frame)[2], const SharpRows (&field)[2],
                          const SharpKernel& kf, const SharpKernel& ki, const uint8_t* flagA,
                          const uint8_t* flagB, uint8_t* dstU, uint8_t* dstV, int32_t count) {
    __m256i wf[3], wi[3];
    Weights(kf, wf);
    Weights(ki, wi);
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 32; !last; x += 32) {
      if (x + 32 >= count) x = count - 32, last = true;
      const Choice c = ChoiceAt(flagA, flagB, x);
      Store32(dstU + x, Chosen(c, frame[0], field[0], wf, wi, x));
      Store32(dstV + x, Chosen(c, frame[1], field[1], wf, wi, x));
    }
    SharpChoiceSpan(frame[0], field[0], kf, ki, flagA, flagB, dstU, x, count);
    SharpChoiceSpan(frame[1], field[1], kf, ki, flagA, flagB, dstV, x, count);
  }

  // 32 pairs: U and V interleave within lanes (pairs 0-7 | 16-23 and
  // 8-15 | 24-31); luma's halves are regrouped to match, and each lane of the
  // result is stored where its pairs go.
  template <Layout O>
  static void Pack(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                   int32_t pairs) {
    if (kPacked && kHeads && pairs >= 32) {
      uint8_t* const rows[1] = {dst};
      return WriteBlocks<4, 1, true>(rows, pairs, [&](int32_t x, auto&& put) {
        PutPacked<O>(luma + 2 * x, Load32(u + x), Load32(v + x), 0, put);
      });
    }
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = pairs < 32; !last; x += 32) {
      if (x + 32 >= pairs) x = pairs - 32, last = true;
      if (kPacked) {  // whole 32-byte stores, which can stream
        PutPacked<O>(luma + 2 * x, Load32(u + x), Load32(v + x), 0,
                     [out = dst + 4 * x](int32_t, int32_t at, __m256i bytes) {
                       StoreOut<true>(out + at, bytes);
                     });
        continue;
      }
      const __m256i cu = Load32(u + x), cv = Load32(v + x);
      const __m256i uv[2] = {_mm256_unpacklo_epi8(cu, cv), _mm256_unpackhi_epi8(cu, cv)};
      const __m256i y0 = Load32(luma + 2 * x), y1 = Load32(luma + 2 * x + 32);
      const __m256i y[2] = {_mm256_permute2x128_si256(y0, y1, 0x20),
                            _mm256_permute2x128_si256(y0, y1, 0x31)};
      for (int32_t h = 0; h < 2; ++h) {
        // Lane 0 holds pairs 8h .. 8h + 7, lane 1 pairs 16 + 8h .. 16 + 8h + 7.
        const __m256i a = O == Layout::YUY2 ? _mm256_unpacklo_epi8(y[h], uv[h])
                                                 : _mm256_unpacklo_epi8(uv[h], y[h]);
        const __m256i b = O == Layout::YUY2 ? _mm256_unpackhi_epi8(y[h], uv[h])
                                                 : _mm256_unpackhi_epi8(uv[h], y[h]);
        uint8_t* out = dst + 4 * (x + 8 * h);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(a));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm256_castsi256_si128(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 64), _mm256_extracti128_si256(a, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 80), _mm256_extracti128_si256(b, 1));
      }
    }
    PackSpan<O>(luma, u, v, dst, x, pairs);
  }

  // The comb test in saturating bytes (see kernels/x86/sharp_sse2.cpp).
  static __m256i CombMask(__m256i p, __m256i m, __m256i n, __m256i t) {
    const __m256i above = _mm256_min_epu8(_mm256_subs_epu8(p, m), _mm256_subs_epu8(n, m));
    const __m256i below = _mm256_min_epu8(_mm256_subs_epu8(m, p), _mm256_subs_epu8(m, n));
    return _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(above, t), above),
                           _mm256_cmpeq_epi8(_mm256_max_epu8(below, t), below));
  }

  static void CombFlags(const CombLines& l, uint8_t t, uint8_t* flags, int32_t count) {
    const __m256i tv = _mm256_set1_epi8(static_cast<char>(t > 0 ? t : 1));
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 32; !last; x += 32) {
      if (x + 32 >= count) x = count - 32, last = true;
      const __m256i u = CombMask(Load32(l.u[0] + x), Load32(l.u[1] + x), Load32(l.u[2] + x), tv);
      const __m256i v = CombMask(Load32(l.v[0] + x), Load32(l.v[1] + x), Load32(l.v[2] + x), tv);
      Store32(flags + x, _mm256_or_si256(u, v));
    }
    CombFlagSpan(l, t, flags, x, count);
  }

  static void Select(const uint8_t* flagA, const uint8_t* flagB, const uint8_t* frame,
                     const uint8_t* field, uint8_t* dst, int32_t count) {
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 32; !last; x += 32) {
      if (x + 32 >= count) x = count - 32, last = true;
      const __m256i keep = _mm256_cmpeq_epi8(_mm256_or_si256(Load32(flagA + x), Load32(flagB + x)),
                                             _mm256_setzero_si256());
      Store32(dst + x, _mm256_blendv_epi8(Load32(field + x), Load32(frame + x), keep));
    }
    SelectSpan(flagA, flagB, frame, field, dst, x, count);
  }

  // A streaming planar frame streams its luma rows too.
  static void CopyLuma(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                       int32_t srcModulo, int32_t dstModulo) {
    avx2::Kernels<kPlanar>::CopyLuma(src, dst, width, height, srcModulo, dstModulo);
  }
};

// Whether a frame of the sharp routines streams: at least
// avx2::kStreamingBytes, rows on `granule` bytes (the pairs of packed rows,
// any byte for planar ones) wherever they start, and pitches of whole cache
// lines, so that the rows of a plane share one head (see WriteBlocks).
inline bool SharpStreamsFrame(int64_t bytes, const uint8_t* const* rows, const int32_t* pitches,
                              int planes, uint32_t granule) {
  for (int p = 0; p < planes; ++p)
    if (static_cast<uint32_t>(pitches[p]) & 63) return false;
  return avx2::StreamsFrameWithHeads(bytes, rows, pitches, planes, granule);
}

// Frames of rows on 32 bytes (avx2::StreamsFrame) stream by the plain loops,
// the other frames that SharpStreamsFrame accepts by WriteBlocks, as the
// bilinear routines do.
template <Layout O, SharpRecipeFn Recipe>
void ConvertSharpPackedFrame(VELVANE_PACKED_PARAMETERS) {
  const int64_t bytes = int64_t{4} * ((width + 1) >> 1) * height;
  const uint8_t* const rows[1] = {dst};
  const int32_t pitches[1] = {dstPitch};
  if (avx2::StreamsFrame(bytes, rows, pitches, 1)) {
    ConvertSharpScheduledPacked<Avx2SharpRowsOf<Streams::Packed>, O, Recipe>(
        VELVANE_PACKED_ARGUMENTS);
    avx2::EndStreaming();
  } else if (SharpStreamsFrame(bytes, rows, pitches, 1, 4)) {
    ConvertSharpScheduledPacked<Avx2SharpRowsOf<Streams::Packed, true>, O, Recipe>(
        VELVANE_PACKED_ARGUMENTS);
    avx2::EndStreaming();
  } else {
    ConvertSharpScheduledPacked<Avx2SharpRowsOf<Streams::None>, O, Recipe>(
        VELVANE_PACKED_ARGUMENTS);
  }
}

template <SharpRecipeFn Recipe>
void ConvertSharpPlanarFrame(VELVANE_PLANAR_PARAMETERS) {
  const int64_t bytes = (int64_t{width} + chromaWidthU + chromaWidthV) * height;
  const uint8_t* const rows[3] = {dstY, dstU, dstV};
  const int32_t pitches[3] = {width + dstModuloY, dstPitchU, dstPitchV};
  if (avx2::StreamsFrame(bytes, rows, pitches, 3)) {
    ConvertSharpScheduledPlanar<Avx2SharpRowsOf<Streams::Planar>, Recipe>(
        VELVANE_PLANAR_ARGUMENTS);
    avx2::EndStreaming();
  } else if (SharpStreamsFrame(bytes, rows, pitches, 3, 1)) {
    ConvertSharpScheduledPlanar<Avx2SharpRowsOf<Streams::Planar, true>, Recipe>(
        VELVANE_PLANAR_ARGUMENTS);
    avx2::EndStreaming();
  } else {
    ConvertSharpScheduledPlanar<Avx2SharpRowsOf<Streams::None>, Recipe>(VELVANE_PLANAR_ARGUMENTS);
  }
}

using Avx2SharpRows = Avx2SharpRowsOf<Streams::None>;

}  // namespace

}  // namespace velvane
