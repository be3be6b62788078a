// SPDX-License-Identifier: MIT
// Row kernels of the SSE2 paths, shared by the files compiled with -msse2.
// Internal linkage, like every kernel set: an inline function compiled here
// must never be merged with a copy built for other processors.
//
// Each kernel has two forms, and every byte of both equals the formula:
//
// - Whole vectors, while at least 16 chroma samples of the line remain (a
//   packed line also takes one half-vector pass for 8 more): the blend runs
//   in the byte domain on 16-byte loads. pavgb rounds halves up,
//   up(x, y) = (x + y + 1) >> 1, and the average rounded down is its mirror
//   image, down(x, y) = ~up(~x, ~y) (the complement is an xor with all ones).
//   Since floor((x + floor(y / m)) / n) = floor((m x + y) / (m n)), nested
//   averages are exact quarters and eighths: rounded down at the inner
//   levels, the outer pavgb adds the half of the formula.
//
//     Mix31(a, b) = (3a + b + 2) >> 2  = up(a, down(a, b))
//     Mix71(a, b) = (7a + b + 4) >> 3  = up(a, down(a, down(a, b)))
//     Mix35(a, b) = (3a + 5b + 4) >> 3 = up(b, down(a, down(a, b)))
//
//   The inner levels stay complemented: ~down(a, down(a, b)) is
//   up(~a, up(~a, ~b)), so an eighth costs three averages and three xors.
//
// - Single steps for the rest: the step's bytes, widened to 16-bit lanes in
//   output order, weighted, rounded and shifted, packed back with unsigned
//   saturation (no lane exceeds 2044, so nothing saturates). A step reads
//   only its own samples.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "kernels/layout.h"

namespace velvane::sse2 {
namespace {

inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store16(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline __m128i Load8(const uint8_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline void Store8(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

inline __m128i Up(__m128i x, __m128i y) { return _mm_avg_epu8(x, y); }
inline __m128i Complement(__m128i x) { return _mm_xor_si128(x, _mm_set1_epi8(-1)); }

// down(a, b), complemented.
inline __m128i HalfDownComplemented(__m128i a, __m128i b) {
  return Up(Complement(a), Complement(b));
}
// down(a, down(a, b)), that is floor((3a + b) / 4), complemented.
inline __m128i QuarterDownComplemented(__m128i a, __m128i b) {
  const __m128i na = Complement(a);
  return Up(na, Up(na, Complement(b)));
}

// (weightA * a + weightB * b + round) >> shift, in both forms.
struct Mix31Formula {
  static constexpr int kWeightA = 3, kWeightB = 1, kRound = 2, kShift = 2;
  static __m128i Bytes(__m128i a, __m128i b) {
    return Up(a, Complement(HalfDownComplemented(a, b)));
  }
};
struct Mix35Formula {
  static constexpr int kWeightA = 3, kWeightB = 5, kRound = 4, kShift = 3;
  static __m128i Bytes(__m128i a, __m128i b) {
    return Up(b, Complement(QuarterDownComplemented(a, b)));
  }
};
struct Mix71Formula {
  static constexpr int kWeightA = 7, kWeightB = 1, kRound = 4, kShift = 3;
  static __m128i Bytes(__m128i a, __m128i b) {
    return Up(a, Complement(QuarterDownComplemented(a, b)));
  }
};

// The top siting's half-way blend: pavgb is the formula.
struct Mix11Formula {
  static constexpr int kWeightA = 1, kWeightB = 1, kRound = 1, kShift = 1;
  static __m128i Bytes(__m128i a, __m128i b) { return Up(a, b); }
};

// The constants of the 16-bit form, built once per kernel call.
struct LaneConstants {
  __m128i weightA, weightB, round;
};

// Blends 16-bit lanes; lanes where every operand and constant is 0 stay 0.
template <class F>
inline __m128i BlendLanes(__m128i a, __m128i b, const LaneConstants& k) {
  a = _mm_mullo_epi16(a, k.weightA);
  if (F::kWeightB != 1) b = _mm_mullo_epi16(b, k.weightB);
  return _mm_srai_epi16(_mm_adds_epi16(_mm_adds_epi16(a, k.round), b), F::kShift);
}

// Lane layout of one packed step, which is also the order of its 8 bytes:
// YUY2 Y0 U0 Y1 V0 Y2 U1 Y3 V1, UYVY U0 Y0 V0 Y1 U1 Y2 V1 Y3.
template <Layout O>
constexpr int kFirstLumaLane = O == Layout::YUY2 ? 0 : 1;
template <Layout O>
constexpr int kFirstChromaLane = 1 - kFirstLumaLane<O>;

template <Layout O>
inline __m128i InChromaLanes(int16_t value) {
  return O == Layout::YUY2 ? _mm_set_epi16(value, 0, value, 0, value, 0, value, 0)
                                : _mm_set_epi16(0, value, 0, value, 0, value, 0, value);
}

template <Layout O, class F>
inline LaneConstants PackedLaneConstants() {
  return {InChromaLanes<O>(F::kWeightA), InChromaLanes<O>(F::kWeightB),
          InChromaLanes<O>(F::kRound)};
}

// U and V samples x and x + 1 of two lines into the chroma lanes.
template <Layout O>
inline __m128i GatherChroma(const uint8_t* u, const uint8_t* v) {
  constexpr int c = kFirstChromaLane<O>;
  __m128i lanes = _mm_setzero_si128();
  lanes = _mm_insert_epi16(lanes, u[0], c);
  lanes = _mm_insert_epi16(lanes, v[0], c + 2);
  lanes = _mm_insert_epi16(lanes, u[1], c + 4);
  lanes = _mm_insert_epi16(lanes, v[1], c + 6);
  return lanes;
}

template <Layout O, class F>
inline void PackStep(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                     const uint8_t* va, const uint8_t* vb, uint8_t* dst,
                     const LaneConstants& k) {
  constexpr int y = kFirstLumaLane<O>;
  __m128i lanes = _mm_setzero_si128();
  lanes = _mm_insert_epi16(lanes, luma[0], y);
  lanes = _mm_insert_epi16(lanes, luma[1], y + 2);
  lanes = _mm_insert_epi16(lanes, luma[2], y + 4);
  lanes = _mm_insert_epi16(lanes, luma[3], y + 6);
  const __m128i chroma = BlendLanes<F>(GatherChroma<O>(ua, va), GatherChroma<O>(ub, vb), k);
  lanes = _mm_adds_epi16(lanes, chroma);
  Store8(dst, _mm_packus_epi16(lanes, lanes));
}

// 16 luma bytes and 8 chroma pairs (interleaved U, V) into 32 packed bytes.
template <Layout O>
inline void StorePairs(uint8_t* dst, __m128i luma, __m128i uv) {
  if (O == Layout::YUY2) {
    Store16(dst, _mm_unpacklo_epi8(luma, uv));
    Store16(dst + 16, _mm_unpackhi_epi8(luma, uv));
  } else {
    Store16(dst, _mm_unpacklo_epi8(uv, luma));
    Store16(dst + 16, _mm_unpackhi_epi8(uv, luma));
  }
}

// Eight steps: 32 luma bytes, 16 samples of each chroma line, 64 bytes out.
template <Layout O, class F>
inline void PackEightSteps(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst) {
  const __m128i u = F::Bytes(Load16(ua), Load16(ub));
  const __m128i v = F::Bytes(Load16(va), Load16(vb));
  StorePairs<O>(dst, Load16(luma), _mm_unpacklo_epi8(u, v));
  StorePairs<O>(dst + 32, Load16(luma + 16), _mm_unpackhi_epi8(u, v));
}

// Four steps: 16 luma bytes, 8 samples of each chroma line, 32 bytes out.
template <Layout O, class F>
inline void PackFourSteps(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                          const uint8_t* va, const uint8_t* vb, uint8_t* dst) {
  const __m128i u = F::Bytes(Load8(ua), Load8(ub));
  const __m128i v = F::Bytes(Load8(va), Load8(vb));
  StorePairs<O>(dst, Load16(luma), _mm_unpacklo_epi8(u, v));
}

template <Layout O, class F>
inline void PackRowBlend(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                         const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  for (; steps >= 8; steps -= 8) {
    PackEightSteps<O, F>(luma, ua, ub, va, vb, dst);
    luma += 32, ua += 16, ub += 16, va += 16, vb += 16, dst += 64;
  }
  if (steps >= 4) {
    PackFourSteps<O, F>(luma, ua, ub, va, vb, dst);
    luma += 16, ua += 8, ub += 8, va += 8, vb += 8, dst += 32;
    steps -= 4;
  }
  if (steps == 0) return;
  const LaneConstants k = PackedLaneConstants<O, F>();
  for (; steps > 0; --steps) {
    PackStep<O, F>(luma, ua, ub, va, vb, dst, k);
    luma += 4, ua += 2, ub += 2, va += 2, vb += 2, dst += 8;
  }
}

template <class F>
inline void ChromaRowBlend(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps) {
  for (; steps >= 2; steps -= 2) {
    Store16(dst, F::Bytes(Load16(a), Load16(b)));
    a += 16, b += 16, dst += 16;
  }
  if (steps == 0) return;
  const LaneConstants k = {_mm_set1_epi16(F::kWeightA), _mm_set1_epi16(F::kWeightB),
                           _mm_set1_epi16(F::kRound)};
  const __m128i zero = _mm_setzero_si128();
  const __m128i lanes = BlendLanes<F>(_mm_unpacklo_epi8(Load8(a), zero),
                                      _mm_unpacklo_epi8(Load8(b), zero), k);
  Store8(dst, _mm_packus_epi16(lanes, lanes));
}

}  // namespace
}  // namespace velvane::sse2
