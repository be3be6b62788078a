// SPDX-License-Identifier: MIT
// Row kernels of the AVX2 paths, shared by the files compiled with -mavx2.
// Internal linkage, like every kernel set: an inline function compiled here
// must never be merged with a copy built for other processors.
//
// The blends are the byte-domain identities of the SSE2 paths
// (kernels/x86/blend_sse2.h) on 32-byte vectors: vpavgb rounds halves up,
// its mirror image through the complement rounds them down, and nested
// averages are exact quarters and eighths. Lines narrower than a whole
// vector take one 16-byte pass and one 8-byte pass of the same identities;
// the scalar tails of kernels/line_tails.h finish them.
//
// With kStream the 32-byte stores of whole vectors bypass the caches
// (vmovntdq) and need a destination aligned to 32 bytes; the caller checks
// that (or passes the row past its head) and fences the frame's stores at
// its end.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/layout.h"

namespace velvane::avx2 {
namespace {

inline __m256i Load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m128i Load8(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
template <bool kStream>
inline void Store32(uint8_t* p, __m256i v) {
  if (kStream)
    _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
  else
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline void Store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

inline __m256i Up(__m256i x, __m256i y) { return _mm256_avg_epu8(x, y); }
inline __m256i Complement(__m256i x) { return _mm256_xor_si256(x, _mm256_set1_epi8(-1)); }
inline __m128i Up(__m128i x, __m128i y) { return _mm_avg_epu8(x, y); }
inline __m128i Complement(__m128i x) { return _mm_xor_si128(x, _mm_set1_epi8(-1)); }

//   Mix31(a, b) = up(a, down(a, b))
//   Mix71(a, b) = up(a, down(a, down(a, b)))
//   Mix35(a, b) = up(b, down(a, down(a, b)))
// with down(x, y) = ~up(~x, ~y); the inner levels stay complemented.
struct Mix31Formula {
  template <class V>
  static V Bytes(V a, V b) {
    return Up(a, Complement(Up(Complement(a), Complement(b))));
  }
};
struct Mix35Formula {
  template <class V>
  static V Bytes(V a, V b) {
    const V na = Complement(a);
    return Up(b, Complement(Up(na, Up(na, Complement(b)))));
  }
};
struct Mix71Formula {
  template <class V>
  static V Bytes(V a, V b) {
    const V na = Complement(a);
    return Up(a, Complement(Up(na, Up(na, Complement(b)))));
  }
};

// A copied line through the same pack: its chroma is line a's.
struct CopyFormula {
  template <class V>
  static V Bytes(V a, V) {
    return a;
  }
};

// The top siting's half-way blend, (a + b + 1) >> 1: vpavgb itself.
struct Mix11Formula {
  template <class V>
  static V Bytes(V a, V b) {
    return Up(a, b);
  }
};

// 32 luma bytes and 16 chroma pairs (interleaved U, V, in order) into 64
// packed bytes. The in-lane unpacks give pairs 0-3 and 8-11 in one
// register, 4-7 and 12-15 in the other; the lane swap puts them in order.
template <Layout O, bool kStream>
inline void StorePairs(uint8_t* dst, __m256i luma, __m256i uv) {
  __m256i lo, hi;
  if (O == Layout::YUY2) {
    lo = _mm256_unpacklo_epi8(luma, uv);
    hi = _mm256_unpackhi_epi8(luma, uv);
  } else {
    lo = _mm256_unpacklo_epi8(uv, luma);
    hi = _mm256_unpackhi_epi8(uv, luma);
  }
  Store32<kStream>(dst, _mm256_permute2x128_si256(lo, hi, 0x20));
  Store32<kStream>(dst + 32, _mm256_permute2x128_si256(lo, hi, 0x31));
}

template <Layout O>
inline void StorePairs16(uint8_t* dst, __m128i luma, __m128i uv) {
  if (O == Layout::YUY2) {
    Store16(dst, _mm_unpacklo_epi8(luma, uv));
    Store16(dst + 16, _mm_unpackhi_epi8(luma, uv));
  } else {
    Store16(dst, _mm_unpacklo_epi8(uv, luma));
    Store16(dst + 16, _mm_unpackhi_epi8(uv, luma));
  }
}

// 32 samples of each chroma line, 64 luma bytes, 128 bytes out. Swapping
// the middle quarters of U and V first makes the in-lane unpacks give the
// pairs in order: 0-15 in one register, 16-31 in the other.
template <Layout O, class F, bool kStream>
inline void Pack64Pixels(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                         const uint8_t* va, const uint8_t* vb, uint8_t* dst) {
  const __m256i u = _mm256_permute4x64_epi64(F::Bytes(Load32(ua), Load32(ub)), 0xD8);
  const __m256i v = _mm256_permute4x64_epi64(F::Bytes(Load32(va), Load32(vb)), 0xD8);
  StorePairs<O, kStream>(dst, Load32(luma), _mm256_unpacklo_epi8(u, v));
  StorePairs<O, kStream>(dst + 64, Load32(luma + 32), _mm256_unpackhi_epi8(u, v));
}

// Blends whole passes from the start of a packed line of `pairs` pairs with
// two luma samples of their own; returns the pairs written (a multiple of 8).
template <Layout O, class F, bool kStream>
inline int32_t PackRowBlend(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                            const uint8_t* va, const uint8_t* vb, uint8_t* dst, int32_t pairs) {
  int32_t x = 0;
  for (; x + 32 <= pairs; x += 32)
    Pack64Pixels<O, F, kStream>(luma + 2 * x, ua + x, ub + x, va + x, vb + x, dst + 4 * x);
  if (x + 16 <= pairs) {
    const __m128i u = F::Bytes(Load16(ua + x), Load16(ub + x));
    const __m128i v = F::Bytes(Load16(va + x), Load16(vb + x));
    StorePairs16<O>(dst + 4 * x, Load16(luma + 2 * x), _mm_unpacklo_epi8(u, v));
    StorePairs16<O>(dst + 4 * x + 32, Load16(luma + 2 * x + 16), _mm_unpackhi_epi8(u, v));
    x += 16;
  }
  if (x + 8 <= pairs) {
    const __m128i u = F::Bytes(Load8(ua + x), Load8(ub + x));
    const __m128i v = F::Bytes(Load8(va + x), Load8(vb + x));
    StorePairs16<O>(dst + 4 * x, Load16(luma + 2 * x), _mm_unpacklo_epi8(u, v));
    x += 8;
  }
  return x;
}

// Blends whole passes from the start of a chroma row; returns the samples
// written (a multiple of 8).
template <class F, bool kStream>
inline int32_t ChromaRowBlend(const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t count) {
  int32_t x = 0;
  for (; x + 32 <= count; x += 32) Store32<kStream>(dst + x, F::Bytes(Load32(a + x), Load32(b + x)));
  if (x + 16 <= count) {
    Store16(dst + x, F::Bytes(Load16(a + x), Load16(b + x)));
    x += 16;
  }
  if (x + 8 <= count) {
    Store8(dst + x, F::Bytes(Load8(a + x), Load8(b + x)));
    x += 8;
  }
  return x;
}

// A plane copy whose whole cache lines go around the caches; the bytes of
// a row before its first line and past its last whole one go through the
// caches.
inline void StreamCopyRows(const uint8_t* src, uint8_t* dst, int32_t bytes, int32_t rows,
                           intptr_t srcStep, intptr_t dstStep) {
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* s = src + r * srcStep;
    uint8_t* d = dst + r * dstStep;
    int32_t x = static_cast<int32_t>((0 - reinterpret_cast<uintptr_t>(d)) & 63);
    if (x > bytes) x = bytes;
    for (int32_t i = 0; i < x; ++i) d[i] = s[i];
    for (; x + 128 <= bytes; x += 128) {
      const __m256i a = Load32(s + x), b = Load32(s + x + 32);
      const __m256i c = Load32(s + x + 64), e = Load32(s + x + 96);
      Store32<true>(d + x, a);
      Store32<true>(d + x + 32, b);
      Store32<true>(d + x + 64, c);
      Store32<true>(d + x + 96, e);
    }
    for (; x + 64 <= bytes; x += 64) {
      const __m256i a = Load32(s + x), b = Load32(s + x + 32);
      Store32<true>(d + x, a);
      Store32<true>(d + x + 32, b);
    }
    for (; x < bytes; ++x) d[x] = s[x];
  }
}

}  // namespace
}  // namespace velvane::avx2
