// SPDX-License-Identifier: MIT
// The sharp filter's frame routines on SSE2: the schedules of
// kernels/sharp_schedule.h with 16-byte row kernels. The 6-tap sums run in
// 16-bit lanes (pmullw), which hold every partial sum of the kernels; the
// arithmetic shift and the saturating pack give the scalar rounding and
// clamp. Bytes that no whole vector covers go through the plain loops.
//
// The row kernels, with internal linkage: the centre-sited routines
// (sharp_sse2.cpp) and the top-sited ones (sharp_top_sse2.cpp) are compiled
// apart, so that each file's routines are inlined as if alone.
#pragma once

#include <emmintrin.h>

#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"
#include "kernels/x86/sse2_routines.h"

namespace velvane {

namespace {

inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The fused pack-and-filter steps (PackSharpPair, PackSharpChoice,
// PackSharpBlocks) are the plain set's: none, so the chunked path packs.
struct Sse2SharpRows : PlainSharpRows {
  static void Sharp(const SharpRows& s, const SharpKernel& k, uint8_t* dst, int32_t count) {
    __m128i w[kSharpTaps];
    for (int32_t i = 0; i < kSharpTaps; ++i) w[i] = _mm_set1_epi16(k.weight[i]);
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(32);
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 16; !last; x += 16) {
      if (x + 16 >= count) x = count - 16, last = true;
      __m128i lo = half, hi = half;
      for (int32_t i = 0; i < kSharpTaps; ++i) {
        const __m128i v = Load16(s.row[i] + x);
        lo = _mm_add_epi16(lo, _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), w[i]));
        hi = _mm_add_epi16(hi, _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), w[i]));
      }
      Store16(dst + x, _mm_packus_epi16(_mm_srai_epi16(lo, 6), _mm_srai_epi16(hi, 6)));
    }
    SharpSpan(s, k, dst, x, count);
  }

  static void SharpPair(const SharpRows& s, const SharpKernel& k1, const SharpKernel& k2,
                        uint8_t* dst1, uint8_t* dst2, int32_t count) {
    __m128i w1[kSharpTaps], w2[kSharpTaps];
    for (int32_t i = 0; i < kSharpTaps; ++i) {
      w1[i] = _mm_set1_epi16(k1.weight[i]);
      w2[i] = _mm_set1_epi16(k2.weight[i]);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(32);
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 16; !last; x += 16) {
      if (x + 16 >= count) x = count - 16, last = true;
      __m128i lo1 = half, hi1 = half, lo2 = half, hi2 = half;
      for (int32_t i = 0; i < kSharpTaps; ++i) {
        const __m128i v = Load16(s.row[i] + x);
        const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        lo1 = _mm_add_epi16(lo1, _mm_mullo_epi16(lo, w1[i]));
        hi1 = _mm_add_epi16(hi1, _mm_mullo_epi16(hi, w1[i]));
        lo2 = _mm_add_epi16(lo2, _mm_mullo_epi16(lo, w2[i]));
        hi2 = _mm_add_epi16(hi2, _mm_mullo_epi16(hi, w2[i]));
      }
      Store16(dst1 + x, _mm_packus_epi16(_mm_srai_epi16(lo1, 6), _mm_srai_epi16(hi1, 6)));
      Store16(dst2 + x, _mm_packus_epi16(_mm_srai_epi16(lo2, 6), _mm_srai_epi16(hi2, 6)));
    }
    SharpSpan(s, k1, dst1, x, count);
    SharpSpan(s, k2, dst2, x, count);
  }

  template <Layout O>
  static void Pack(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                   int32_t pairs) {
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = pairs < 16; !last; x += 16) {
      if (x + 16 >= pairs) x = pairs - 16, last = true;
      const __m128i cu = Load16(u + x), cv = Load16(v + x);
      const __m128i uv[2] = {_mm_unpacklo_epi8(cu, cv), _mm_unpackhi_epi8(cu, cv)};
      for (int32_t h = 0; h < 2; ++h) {
        const __m128i y = Load16(luma + 2 * x + 16 * h);
        uint8_t* out = dst + 4 * x + 32 * h;
        if (O == Layout::YUY2) {
          Store16(out, _mm_unpacklo_epi8(y, uv[h]));
          Store16(out + 16, _mm_unpackhi_epi8(y, uv[h]));
        } else {
          Store16(out, _mm_unpacklo_epi8(uv[h], y));
          Store16(out + 16, _mm_unpackhi_epi8(uv[h], y));
        }
      }
    }
    PackSpan<O>(luma, u, v, dst, x, pairs);
  }

  // Both values of a chunk at a time, then the choice.
  static void SharpChoice(const SharpRows (&frame)[2], const SharpRows (&field)[2],
                          const SharpKernel& kf, const SharpKernel& ki, const uint8_t* flagA,
                          const uint8_t* flagB, uint8_t* dstU, uint8_t* dstV, int32_t count) {
    uint8_t a[kSharpChunk], b[kSharpChunk];
    uint8_t* dst[2] = {dstU, dstV};
    for (int32_t p = 0; p < 2; ++p) {
      for (int32_t x = 0; x < count; x += kSharpChunk) {
        const int32_t n = count - x < kSharpChunk ? count - x : kSharpChunk;
        Sharp(Advance(frame[p], x), kf, a, n);
        Sharp(Advance(field[p], x), ki, b, n);
        Select(flagA + x, flagB + x, a, b, dst[p] + x, n);
      }
    }
  }

  // Sets a byte where m stands out from p and n in the same direction by at
  // least max(t, 1): the comb test of the plain loop, in saturating bytes.
  static __m128i CombMask(__m128i p, __m128i m, __m128i n, __m128i t) {
    const __m128i above = _mm_min_epu8(_mm_subs_epu8(p, m), _mm_subs_epu8(n, m));
    const __m128i below = _mm_min_epu8(_mm_subs_epu8(m, p), _mm_subs_epu8(m, n));
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(above, t), above),
                        _mm_cmpeq_epi8(_mm_max_epu8(below, t), below));
  }

  static void CombFlags(const CombLines& l, uint8_t t, uint8_t* flags, int32_t count) {
    const __m128i tv = _mm_set1_epi8(static_cast<char>(t > 0 ? t : 1));
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 16; !last; x += 16) {
      if (x + 16 >= count) x = count - 16, last = true;
      const __m128i u = CombMask(Load16(l.u[0] + x), Load16(l.u[1] + x), Load16(l.u[2] + x), tv);
      const __m128i v = CombMask(Load16(l.v[0] + x), Load16(l.v[1] + x), Load16(l.v[2] + x), tv);
      Store16(flags + x, _mm_or_si128(u, v));
    }
    CombFlagSpan(l, t, flags, x, count);
  }

  static void Select(const uint8_t* flagA, const uint8_t* flagB, const uint8_t* frame,
                     const uint8_t* field, uint8_t* dst, int32_t count) {
    int32_t x = 0;
    // The last whole vector may overlap the one before: the values are the same.
    for (bool last = count < 16; !last; x += 16) {
      if (x + 16 >= count) x = count - 16, last = true;
      const __m128i keep =
          _mm_cmpeq_epi8(_mm_or_si128(Load16(flagA + x), Load16(flagB + x)), _mm_setzero_si128());
      Store16(dst + x, _mm_or_si128(_mm_and_si128(keep, Load16(frame + x)),
                                    _mm_andnot_si128(keep, Load16(field + x))));
    }
    SelectSpan(flagA, flagB, frame, field, dst, x, count);
  }
};

}  // namespace

}  // namespace velvane
