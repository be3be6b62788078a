// SPDX-License-Identifier: MIT
// The AVX-512 (F, BW) word steps of the sharp filter's Progressive and
// Interlaced routines (their table: avx512_table.cpp): the sharp sums, the
// luma clamp and the P210 and V210 packs of word_avx2.cpp on 32 words a
// vector. The steps that those routines do not call stay plain, so every
// other word cell runs the AVX2 routine.
#include <immintrin.h>

#include "kernels/words/word_frame.h"
#include "kernels/words/word_kernel_set.h"
#include "kernels/words/word_rows.h"
#include "kernels/x86/word_avx512_routines.h"

#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's unmasked AVX-512 intrinsics hand an undefined vector to their
// masked builtins, which -Wmaybe-uninitialized reports at each inlined use.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace velvane {

namespace avx512 {
namespace {

inline __m512i LoadWords(const uint16_t* p) { return _mm512_loadu_si512(p); }
inline void StoreWords(uint16_t* p, __m512i v) { _mm512_storeu_si512(p, v); }
inline __m512i LoadClamped(const uint16_t* p, __m512i m) {
  return _mm512_min_epu16(LoadWords(p), m);
}

// The six rows in pairs of lanes weighed by vpmaddwd into 32-bit sums, as on
// AVX2; 16-bit samples (kOffset) are taken less 32768. The unpacks and the
// final pack work within 128-bit lanes, so the words come back in order.
inline __m512i SharpHalf(const __m512i (&r)[kSharpTaps], const __m512i (&w)[3], bool high) {
  auto pair = [high](__m512i a, __m512i b) {
    return high ? _mm512_unpackhi_epi16(a, b) : _mm512_unpacklo_epi16(a, b);
  };
  __m512i sum = _mm512_add_epi32(_mm512_madd_epi16(pair(r[0], r[1]), w[0]),
                                 _mm512_madd_epi16(pair(r[2], r[3]), w[1]));
  sum = _mm512_add_epi32(sum, _mm512_madd_epi16(pair(r[4], r[5]), w[2]));
  return _mm512_srai_epi32(_mm512_add_epi32(sum, _mm512_set1_epi32(32)), 6);
}

template <bool kOffset>
int32_t SharpSteps(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                   int32_t count, uint16_t maximum) {
  const __m512i m = _mm512_set1_epi16(static_cast<short>(maximum));
  const __m512i offset = _mm512_set1_epi16(static_cast<short>(0x8000));
  __m512i w[3];
  for (int i = 0; i < 3; ++i) {
    const int32_t lo = static_cast<uint16_t>(static_cast<int16_t>(kernel.weight[2 * i]));
    const int32_t hi = static_cast<int32_t>(kernel.weight[2 * i + 1]) * 65536;
    w[i] = _mm512_set1_epi32(hi + lo);
  }
  int32_t x = 0;
  for (; x + 32 <= count; x += 32) {
    __m512i r[kSharpTaps];
    for (int i = 0; i < kSharpTaps; ++i) {
      r[i] = LoadClamped(rows.row[i] + x, m);
      if (kOffset) r[i] = _mm512_xor_si512(r[i], offset);
    }
    __m512i v = _mm512_packs_epi32(SharpHalf(r, w, false), SharpHalf(r, w, true));
    if (kOffset) {
      v = _mm512_min_epu16(_mm512_xor_si512(v, offset), m);
    } else {
      // maximum is below 32768, so the signed clamps are exact.
      v = _mm512_min_epi16(_mm512_max_epi16(v, _mm512_setzero_si512()), m);
    }
    StoreWords(dst + x, v);
  }
  return x;
}

// V210, four groups of six pixels a step: each 128-bit lane k makes one
// group as word_avx2.cpp's halves do, from luma samples 6k .. 6k + 7 and
// chroma pairs 3k .. 3k + 2 of the step, gathered by word permutes from
// masked loads. A step reads 26 luma and 12 chroma samples, so the steps stop
// where those would pass the row, and the scalar groups finish it.
int32_t PackV210Steps(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                      int32_t width, uint16_t maximum) {
  const int32_t cw = (width + 1) >> 1;
  const __m512i m = _mm512_set1_epi16(static_cast<short>(maximum));
  const __m512i lumaOrder =
      _mm512_set_epi16(25, 24, 23, 22, 21, 20, 19, 18, 19, 18, 17, 16, 15, 14, 13, 12, 13, 12,
                       11, 10, 9, 8, 7, 6, 7, 6, 5, 4, 3, 2, 1, 0);
  // U from the first source, V (32 + i) from the second: U3k V3k U3k+1 ...
  // (the fourth pair of each lane goes unused).
  const __m512i chromaOrder =
      _mm512_set_epi16(44, 12, 43, 11, 42, 10, 41, 9, 41, 9, 40, 8, 39, 7, 38, 6, 38, 6, 37, 5,
                       36, 4, 35, 3, 35, 3, 34, 2, 33, 1, 32, 0);
  const __mmask32 pairLuma = 0x66666666;  // words 1, 2 of every four
  const __mmask32 thirdLumaWords = 0x44444444;    // word 2 of every four
  const __mmask32 thirdChromaWords = 0x11111111;  // word 0 of every four
  const __m512i weights = _mm512_set1_epi32(1 + 1024 * 65536);
  int32_t s = 0;
  for (; 24 * s + 26 <= width && 12 * s + 12 <= cw; ++s) {
    const uint16_t* yy = y + 24 * s;
    const uint16_t* uu = u + 12 * s;
    const uint16_t* vv = v + 12 * s;
    const __m512i luma = _mm512_min_epu16(
        _mm512_permutexvar_epi16(lumaOrder, _mm512_maskz_loadu_epi16(0x3FFFFFF, yy)), m);
    const __m512i uv = _mm512_permutex2var_epi16(_mm512_maskz_loadu_epi16(0xFFF, uu),
                                                 chromaOrder,
                                                 _mm512_maskz_loadu_epi16(0xFFF, vv));
    const __m512i up1 = _mm512_bslli_epi128(luma, 2);  // 0 Y0 Y1 Y2 Y3 Y4 Y5 Y6
    const __m512i up2 = _mm512_bslli_epi128(luma, 4);  // 0 0 Y0 Y1 Y2 Y3 Y4 Y5
    // Pairs: U0 Y0, Y1 U1, V1 Y3, Y4 V2.
    const __m512i pairY = _mm512_unpacklo_epi64(up1, _mm512_unpackhi_epi64(up2, up2));
    const __m512i pairC = _mm512_shufflehi_epi16(
        _mm512_shufflelo_epi16(_mm512_shuffle_epi32(uv, _MM_PERM_CBBA), _MM_SHUFFLE(2, 0, 0, 0)),
        _MM_SHUFFLE(3, 1, 1, 1));
    const __m512i pairs = _mm512_mask_blend_epi16(pairLuma, pairC, pairY);
    // Thirds: V0, Y2, U2, Y5, each alone in its word.
    const __m512i thirdY = _mm512_unpacklo_epi64(luma, _mm512_unpackhi_epi64(up1, up1));
    const __m512i thirdC =
        _mm512_shufflelo_epi16(_mm512_shuffle_epi32(uv, _MM_PERM_CCAA), _MM_SHUFFLE(1, 1, 1, 1));
    const __m512i thirds = _mm512_mask_blend_epi16(
        thirdLumaWords, _mm512_maskz_mov_epi16(thirdChromaWords, thirdC), thirdY);
    _mm512_storeu_si512(dst + 64 * s, _mm512_or_si512(_mm512_madd_epi16(pairs, weights),
                                                      _mm512_slli_epi32(thirds, 20)));
  }
  return 4 * s;
}

struct WordSteps : NoWordSteps {
  static int32_t Clamp(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
    const __m512i m = _mm512_set1_epi16(static_cast<short>(maximum));
    int32_t x = 0;
    for (; x + 32 <= count; x += 32) StoreWords(dst + x, LoadClamped(src + x, m));
    return x;
  }
  static int32_t Sharp(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                       int32_t count, uint16_t maximum) {
    return maximum < 0x8000 ? SharpSteps<false>(rows, kernel, dst, count, maximum)
                            : SharpSteps<true>(rows, kernel, dst, count, maximum);
  }
  static int32_t PackV210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                          int32_t width, uint16_t maximum) {
    return PackV210Steps(y, u, v, dst, width, maximum);
  }
  static int32_t PackP210Luma(const uint16_t* y, uint16_t* dstY, int32_t width,
                              const WordDepth& depth) {
    const __m512i m = _mm512_set1_epi16(static_cast<short>(depth.maximum));
    const __m128i shift = _mm_cvtsi32_si128(16 - depth.bits);
    int32_t x = 0;
    for (; x + 32 <= width; x += 32)
      StoreWords(dstY + x, _mm512_sll_epi16(LoadClamped(y + x, m), shift));
    return x;
  }
  static int32_t PackP210Chroma(const uint16_t* u, const uint16_t* v, uint16_t* dstUV, int32_t cw,
                                const WordDepth& depth) {
    const __m128i shift = _mm_cvtsi32_si128(16 - depth.bits);
    // The unpacks interleave within 128-bit lanes: lane k of `low` holds
    // pairs 8k .. 8k + 3, of `high` 8k + 4 .. 8k + 7; vpermt2q puts such
    // quarters in order.
    const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i second = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    int32_t p = 0;
    for (; p + 32 <= cw; p += 32) {
      const __m512i uu = _mm512_sll_epi16(LoadWords(u + p), shift);
      const __m512i vv = _mm512_sll_epi16(LoadWords(v + p), shift);
      const __m512i low = _mm512_unpacklo_epi16(uu, vv);
      const __m512i high = _mm512_unpackhi_epi16(uu, vv);
      StoreWords(dstUV + 2 * p, _mm512_permutex2var_epi64(low, first, high));
      StoreWords(dstUV + 2 * p + 32, _mm512_permutex2var_epi64(low, second, high));
    }
    return p;
  }
};

using WordKernels = WordKernelSet<WordSteps>;

}  // namespace
}  // namespace avx512

namespace {
using Kernels = avx512::WordKernels;
}  // namespace

void ConvertSharpProgressivePlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpProgressiveRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpInterlacedRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}

// Top siting: the sharp top kernels.
void ConvertSharpTopProgressivePlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}

}  // namespace velvane
