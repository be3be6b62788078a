// SPDX-License-Identifier: MIT
// Packing 32 pairs without reordering the chroma samples first, for the
// AVX2 paths that pick their chroma per sample (Automatic, Test, Adaptive).
// The in-lane unpacks of 32 U and 32 V samples give pairs 0-7 and 16-23 in
// one register, 8-15 and 24-31 in the other; the luma is loaded in 16-byte
// halves to match, and the packed halves are put in order as they are
// stored.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/layout.h"
#include "kernels/x86/blend_avx2.h"

namespace velvane::avx2 {
namespace {

// Two 16-byte loads as one vector, `low` in the low half.
inline __m256i LoadHalves(const uint8_t* low, const uint8_t* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(Load16(low)), Load16(high), 1);
}

// 32 pairs from luma and chroma pairs in split order: lumaA and uvA hold
// pairs 0-7 (low half) and 16-23 (high half), lumaB and uvB pairs 8-15 and
// 24-31.
template <Layout O, bool kStream>
inline void StoreSplitPairs(uint8_t* dst, __m256i lumaA, __m256i uvA, __m256i lumaB,
                            __m256i uvB) {
  const bool yuy2 = O == Layout::YUY2;
  const __m256i a0 = yuy2 ? _mm256_unpacklo_epi8(lumaA, uvA) : _mm256_unpacklo_epi8(uvA, lumaA);
  const __m256i a1 = yuy2 ? _mm256_unpackhi_epi8(lumaA, uvA) : _mm256_unpackhi_epi8(uvA, lumaA);
  const __m256i b0 = yuy2 ? _mm256_unpacklo_epi8(lumaB, uvB) : _mm256_unpacklo_epi8(uvB, lumaB);
  const __m256i b1 = yuy2 ? _mm256_unpackhi_epi8(lumaB, uvB) : _mm256_unpackhi_epi8(uvB, lumaB);
  Store32<kStream>(dst, _mm256_permute2x128_si256(a0, a1, 0x20));
  Store32<kStream>(dst + 32, _mm256_permute2x128_si256(b0, b1, 0x20));
  Store32<kStream>(dst + 64, _mm256_permute2x128_si256(a0, a1, 0x31));
  Store32<kStream>(dst + 96, _mm256_permute2x128_si256(b0, b1, 0x31));
}

}  // namespace
}  // namespace velvane::avx2
