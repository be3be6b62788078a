// SPDX-License-Identifier: MIT
// The decision from how far the fields stand apart on AVX-512 F, BW and VL:
// the row steps of field_shift_steps.h on 512-bit vectors of 32 columns,
// three to a block, bytes widened to words as they are loaded (on this
// width that beats splitting them into even and odd columns: a vector of 64
// byte columns would straddle the blocks of 96). The lanes of a block are
// folded to 256 bits and summed across as on AVX2; a lane then holds the 12
// products of an AVX2 lane. Pictures narrower than 32 columns take the AVX2
// routine, words above 12 bits the scalar one.
#include "kernels/x86/field_shift_x86.h"

#include "kernels/x86/field_shift_outline.h"
#include "kernels/x86/field_shift_steps.h"

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's unmasked AVX-512 intrinsics hand an undefined vector to their
// masked builtins, which -Wmaybe-uninitialized reports at each inlined use.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace velvane {
namespace {
namespace field_shift {

struct Avx512Ops {
  using V = __m512i;
  using M = __mmask32;
  static constexpr int32_t kBytes = 64;
  static V Load(const void* p) { return _mm512_loadu_si512(p); }
  static V LoadWidened(const uint8_t* p) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  static V Zero() { return _mm512_setzero_si512(); }
  static V Set16(int16_t v) { return _mm512_set1_epi16(v); }
  static V And(V a, V b) { return _mm512_and_si512(a, b); }
  static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
  static V Abs16(V a) { return _mm512_abs_epi16(a); }
  static V Min16u(V a, V b) { return _mm512_min_epu16(a, b); }
  static V High8(V a) { return _mm512_srli_epi16(a, 8); }
  template <int n>
  static V Shl16(V a) {
    return _mm512_slli_epi16(a, n);
  }
  static M Gt16(V a, V b) { return _mm512_cmpgt_epi16_mask(a, b); }
  static V Select(M m, V a) { return _mm512_maskz_mov_epi16(m, a); }
  static V Madd(V a, V b) { return _mm512_madd_epi16(a, b); }
  static V Add32(V a, V b) { return _mm512_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm512_sub_epi32(a, b); }
  template <int n>
  static V Shl32(V a) {
    return _mm512_slli_epi32(a, n);
  }
  // v one 128-bit lane up or down, zeros shifted in.
  static V LanesUp(V v) { return _mm512_alignr_epi32(v, _mm512_setzero_si512(), 12); }
  static V LanesDown(V v) { return _mm512_alignr_epi32(_mm512_setzero_si512(), v, 4); }
  // As Avx2Ops: one byte (word) up, the first repeated; one down, the last repeated.
  static V FirstRepeated8(V v) {
    const V up = _mm512_alignr_epi8(v, LanesUp(v), 15);
    return _mm512_mask_mov_epi8(up, __mmask64{1}, v);
  }
  static V LastRepeated8(V v) {
    const V down = _mm512_alignr_epi8(LanesDown(v), v, 1);
    return _mm512_mask_mov_epi8(down, __mmask64{1} << 63, v);
  }
  static V FirstRepeated16(V v) {
    const V up = _mm512_alignr_epi8(v, LanesUp(v), 14);
    return _mm512_mask_mov_epi16(up, __mmask32{1}, v);
  }
  static V LastRepeated16(V v) {
    const V down = _mm512_alignr_epi8(LanesDown(v), v, 2);
    return _mm512_mask_mov_epi16(down, __mmask32{1} << 31, v);
  }
  // 16-bit lanes j with step * j + start >= 0 (-64 <= start <= 0).
  static M LanesFrom(int32_t step, int32_t start) {
    alignas(64) static const int16_t kIndex[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                   11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                   22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    const V index = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_load_si512(kIndex), Set16(static_cast<int16_t>(step))),
                                     Set16(static_cast<int16_t>(start)));
    return _mm512_cmpgt_epi16_mask(index, Set16(-1));
  }
};

// The lanes of a block folded to 256 bits.
inline Accumulators<Avx2Ops> Folded(const Accumulators<Avx512Ops>& z) {
  auto fold = [](__m512i v) { return _mm256_add_epi32(_mm512_castsi512_si256(v), _mm512_extracti64x4_epi64(v, 1)); };
  Accumulators<Avx2Ops> y;
  y.e0 = fold(z.e0);
  y.ep = fold(z.ep);
  y.em = fold(z.em);
  y.vn = fold(z.vn);
  y.vd = fold(z.vd);
  y.ownFit = fold(z.ownFit);
  y.gs = fold(z.gs);
  y.ga = fold(z.ga);
  y.squares = fold(z.squares);
  y.rg = fold(z.rg);
  return y;
}

inline void AddAccumulators(const Accumulators<Avx512Ops>& acc, int64_t* cell) { AddAccumulators(Folded(acc), cell); }
inline void AddAccumulatorsNarrow(const Accumulators<Avx512Ops>& acc, int64_t* cell) {
  AddAccumulatorsNarrow(Folded(acc), cell);
}

}  // namespace field_shift
}  // namespace

using field_shift::Avx512Ops;
using field_shift::AvxPair;

void DecideFieldShift_AVX512(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                             FieldShiftSums* scratch, uint8_t* decisions) {
  if (width < Avx512Ops::kBytes / 2) {
    DecideFieldShift_AVX2(luma, pitch, width, height, sharp, scratch, decisions);
    return;
  }
  field_shift::DecideByPairs(luma, pitch, width, height, sharp, scratch, decisions,
                             [&](const uint8_t* const* top, const uint8_t* const* bottom, int64_t* cells) {
                               AvxPair<Avx512Ops, 32, true>(top, bottom, width, cells, Avx512Ops::Zero());
                             });
}

void DecideFieldShiftWords_AVX512(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height,
                                  int32_t depth, bool sharp, FieldShiftSums* scratch, uint8_t* decisions) {
  if (width < Avx512Ops::kBytes / 2 || depth > 12) {
    DecideFieldShiftWords_AVX2(luma, pitch, width, height, depth, sharp, scratch, decisions);
    return;
  }
  const __m512i maximum = _mm512_set1_epi16(static_cast<int16_t>((1 << depth) - 1));
  field_shift::DecideByPairs(luma, pitch, width, height, sharp, scratch, decisions,
                             [&](const uint16_t* const* top, const uint16_t* const* bottom, int64_t* cells) {
                               if (depth <= 10)
                                 AvxPair<Avx512Ops, 32, true>(top, bottom, width, cells, maximum);
                               else
                                 AvxPair<Avx512Ops, 32, false>(top, bottom, width, cells, maximum);
                             });
}

}  // namespace velvane
