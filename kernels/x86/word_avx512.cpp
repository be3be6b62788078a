// SPDX-License-Identifier: MIT
// The AVX-512 (F, BW) word kernel set (its table: avx512_table.cpp): the
// blends, comb flags, middle lines, sharp sums, luma clamp and the P210 and
// V210 packs of word_avx2.cpp on 32 words a vector, the choices between
// frame and field values by mask registers. Bilinear Progressive and
// Interlaced and every Adaptive cell run the AVX2 routines.
//
// Sharp Progressive and Interlaced frames of at least avx2::kStreamingBytes
// whose destination rows all start on 64 bytes stream their whole-vector
// destination stores around the caches, as the byte routines do: Planar16
// its luma and chroma rows, P210 and V210 their packs (the chroma scratch
// rows the packs read stay cached). Automatic and Test read back what a
// middle line stored, so they never stream.
#include <immintrin.h>

#include "kernels/words/word_frame.h"
#include "kernels/words/word_kernel_set.h"
#include "kernels/words/word_rows.h"
#include "kernels/x86/avx2_kernels.h"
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
// kStream: around the caches; `p` on 64 bytes.
template <bool kStream = false>
inline void StoreWords(void* p, __m512i v) {
  if (kStream)
    _mm512_stream_si512(reinterpret_cast<__m512i*>(p), v);
  else
    _mm512_storeu_si512(p, v);
}
inline __m512i LoadClamped(const uint16_t* p, __m512i m) {
  return _mm512_min_epu16(LoadWords(p), m);
}
inline __m512i Lanes(uint16_t value) { return _mm512_set1_epi16(static_cast<short>(value)); }

// The blends of word_avx2.cpp: vpavgw rounds halves up, up(x, y) =
// (x + y + 1) >> 1; down(x, y) = ~up(~x, ~y); nested averages give the
// exact quarters and eighths.
inline __m512i Up(__m512i x, __m512i y) { return _mm512_avg_epu16(x, y); }
inline __m512i Complement(__m512i x) { return _mm512_xor_si512(x, _mm512_set1_epi16(-1)); }

template <Blend B>
inline __m512i MixWords(__m512i a, __m512i b) {
  const __m512i na = Complement(a);
  const __m512i halfDown = Up(na, Complement(b));  // ~down(a, b)
  if (B == Blend::Mix31) return Up(a, Complement(halfDown));
  const __m512i quarterDown = Complement(Up(na, halfDown));  // down(a, down(a, b))
  return B == Blend::Mix71 ? Up(a, quarterDown) : Up(b, quarterDown);
}

// Lanes where p, c, n comb: c stands out from both by at least the threshold
// t (at least 1, as a strict extremum asks), in the same direction.
inline __mmask32 Combs(__m512i p, __m512i c, __m512i n, __m512i t) {
  const __m512i above = _mm512_min_epu16(_mm512_subs_epu16(p, c), _mm512_subs_epu16(n, c));
  const __m512i below = _mm512_min_epu16(_mm512_subs_epu16(c, p), _mm512_subs_epu16(c, n));
  return _mm512_cmpge_epu16_mask(_mm512_max_epu16(above, below), t);
}

inline __mmask32 CombLanes(const WordCombRows& r, int32_t x, __m512i m, __m512i t) {
  return Combs(LoadClamped(r.u[0] + x, m), LoadClamped(r.u[1] + x, m),
               LoadClamped(r.u[2] + x, m), t) |
         Combs(LoadClamped(r.v[0] + x, m), LoadClamped(r.v[1] + x, m),
               LoadClamped(r.v[2] + x, m), t);
}

// Thirty-two flag bytes, 1 in the lanes of `flagged`, else 0.
inline void StoreFlags(uint8_t* flags, __mmask32 flagged) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(flags),
                      _mm256_maskz_mov_epi8(flagged, _mm256_set1_epi8(1)));
}

// The lanes where either flag byte is set.
inline __mmask32 FlaggedLanes(const uint8_t* flagA, const uint8_t* flagB) {
  const __m256i flags =
      _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(flagA)),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(flagB)));
  return _mm256_test_epi8_mask(flags, flags);
}

inline __m512i ThresholdLanes(const WordDepth& d) {
  return Lanes(d.threshold > 0 ? d.threshold : 1);
}

template <Blend B, bool kStream>
int32_t BlendSteps(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                   uint16_t maximum) {
  const __m512i m = Lanes(maximum);
  int32_t x = 0;
  for (; x + 32 <= count; x += 32)
    StoreWords<kStream>(dst + x, MixWords<B>(LoadClamped(a + x, m), LoadClamped(b + x, m)));
  return x;
}

template <bool kStream>
int32_t AverageSteps(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                     uint16_t maximum) {
  const __m512i m = Lanes(maximum);
  int32_t x = 0;
  for (; x + 32 <= count; x += 32)
    StoreWords<kStream>(dst + x, Up(LoadClamped(a + x, m), LoadClamped(b + x, m)));
  return x;
}

template <bool kStream>
int32_t ClampSteps(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
  const __m512i m = Lanes(maximum);
  int32_t x = 0;
  for (; x + 32 <= count; x += 32) StoreWords<kStream>(dst + x, LoadClamped(src + x, m));
  return x;
}

int32_t CombFlagSteps(const WordCombRows& rows, uint8_t* flags, int32_t count,
                      const WordDepth& depth) {
  const __m512i m = Lanes(depth.maximum);
  const __m512i t = ThresholdLanes(depth);
  int32_t x = 0;
  for (; x + 32 <= count; x += 32) StoreFlags(flags + x, CombLanes(rows, x, m, t));
  return x;
}

// A middle line of Automatic or Test: the computed flags first (the flags
// read may be those), then the interlaced value (or the marker) where a
// flag is set, the progressive one elsewhere.
template <Blend B>
int32_t MiddleSteps(bool marker, const WordMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                    int32_t count, const WordDepth& depth) {
  const __m512i m = Lanes(depth.maximum);
  const __m512i t = ThresholdLanes(depth);
  const __m512i markerLanes = Lanes(WordMarker(depth));
  int32_t x = 0;
  for (; x + 32 <= count; x += 32) {
    if (r.computed != nullptr) StoreFlags(r.computed + x, CombLanes(r.comb, x, m, t));
    const __mmask32 flagged = FlaggedLanes(r.flagA + x, r.flagB + x);
    const __m512i pu =
        MixWords<Blend::Mix31>(LoadClamped(r.nearU + x, m), LoadClamped(r.farU + x, m));
    const __m512i pv =
        MixWords<Blend::Mix31>(LoadClamped(r.nearV + x, m), LoadClamped(r.farV + x, m));
    __m512i iu = markerLanes, iv = markerLanes;
    if (!marker) {
      iu = MixWords<B>(LoadClamped(r.aU + x, m), LoadClamped(r.bU + x, m));
      iv = MixWords<B>(LoadClamped(r.aV + x, m), LoadClamped(r.bV + x, m));
    }
    StoreWords(dstU + x, _mm512_mask_blend_epi16(flagged, pu, iu));
    StoreWords(dstV + x, _mm512_mask_blend_epi16(flagged, pv, iv));
  }
  return x;
}

// A middle line at the top siting (bilinear): each value the average of two
// rows (a row twice for a copy), the frame value where no flag is set.
int32_t TopMiddleSteps(bool marker, const WordTopMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                       int32_t count, const WordDepth& depth) {
  const __m512i m = Lanes(depth.maximum);
  const __m512i t = ThresholdLanes(depth);
  const __m512i markerLanes = Lanes(WordMarker(depth));
  auto average = [m](const uint16_t* const rows[2], int32_t x) {
    return Up(LoadClamped(rows[0] + x, m), LoadClamped(rows[1] + x, m));
  };
  int32_t x = 0;
  for (; x + 32 <= count; x += 32) {
    if (r.computed != nullptr) StoreFlags(r.computed + x, CombLanes(r.comb, x, m, t));
    const __mmask32 flagged = FlaggedLanes(r.flagA + x, r.flagB + x);
    const __m512i iu = marker ? markerLanes : average(r.fieldU, x);
    const __m512i iv = marker ? markerLanes : average(r.fieldV, x);
    StoreWords(dstU + x, _mm512_mask_blend_epi16(flagged, average(r.frameU, x), iu));
    StoreWords(dstV + x, _mm512_mask_blend_epi16(flagged, average(r.frameV, x), iv));
  }
  return x;
}

// The field value where a flag is set, by a masked store: the frame value
// already in dst is neither read nor rewritten.
int32_t SelectSteps(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                    uint16_t* dst, int32_t count) {
  int32_t x = 0;
  for (; x + 32 <= count; x += 32)
    _mm512_mask_storeu_epi16(dst + x, FlaggedLanes(flagA + x, flagB + x), LoadWords(field + x));
  return x;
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

template <bool kOffset, bool kStream>
int32_t SharpSteps(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                   int32_t count, uint16_t maximum) {
  const __m512i m = Lanes(maximum);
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
    __m512i v;
    if (kOffset) {
      v = _mm512_packs_epi32(SharpHalf(r, w, false), SharpHalf(r, w, true));
      v = _mm512_min_epu16(_mm512_xor_si512(v, offset), m);
    } else {
      // The unsigned saturating pack clamps below at 0.
      v = _mm512_min_epu16(_mm512_packus_epi32(SharpHalf(r, w, false), SharpHalf(r, w, true)), m);
    }
    StoreWords<kStream>(dst + x, v);
  }
  return x;
}

// V210, four groups of six pixels a step: each 128-bit lane k makes one
// group as word_avx2.cpp's halves do, from luma samples 6k .. 6k + 7 and
// chroma pairs 3k .. 3k + 2 of the step, gathered by word permutes from
// masked loads. A step reads 26 luma and 12 chroma samples, so the steps stop
// where those would pass the row, and the scalar groups finish it.
template <bool kStream>
int32_t PackV210Steps(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                      int32_t width, uint16_t maximum) {
  const int32_t cw = (width + 1) >> 1;
  const __m512i m = Lanes(maximum);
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
    // Whole vectors where the row holds them: a masked load costs more.
    const bool whole = 24 * s + 32 <= width && 12 * s + 32 <= cw;
    const __m512i luma = _mm512_min_epu16(
        _mm512_permutexvar_epi16(lumaOrder, whole ? LoadWords(yy)
                                                  : _mm512_maskz_loadu_epi16(0x3FFFFFF, yy)),
        m);
    const __m512i uv = _mm512_permutex2var_epi16(
        whole ? LoadWords(uu) : _mm512_maskz_loadu_epi16(0xFFF, uu), chromaOrder,
        whole ? LoadWords(vv) : _mm512_maskz_loadu_epi16(0xFFF, vv));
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
    StoreWords<kStream>(dst + 64 * s, _mm512_or_si512(_mm512_madd_epi16(pairs, weights),
                                                      _mm512_slli_epi32(thirds, 20)));
  }
  return 4 * s;
}

// kStreamRows: the rows that Mix, Average, Clamp and Sharp write are the
// frame's (Planar16), and stream; kStreamPacks: the P210 and V210 packs
// stream.
template <bool kStreamRows = false, bool kStreamPacks = false>
struct WordSteps {
  template <velvane::Blend B>
  static int32_t Mix(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                     uint16_t maximum) {
    return BlendSteps<B, kStreamRows>(a, b, dst, count, maximum);
  }
  static int32_t Average(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                         uint16_t maximum) {
    return AverageSteps<kStreamRows>(a, b, dst, count, maximum);
  }
  static int32_t Clamp(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
    return ClampSteps<kStreamRows>(src, dst, count, maximum);
  }
  static int32_t CombFlags(const WordCombRows& rows, uint8_t* flags, int32_t count,
                           const WordDepth& depth) {
    return CombFlagSteps(rows, flags, count, depth);
  }
  template <velvane::Blend B>
  static int32_t Middle(bool marker, const WordMiddleRows& rows, uint16_t* dstU, uint16_t* dstV,
                        int32_t count, const WordDepth& depth) {
    return MiddleSteps<B>(marker, rows, dstU, dstV, count, depth);
  }
  static int32_t TopMiddle(bool marker, const WordTopMiddleRows& rows, uint16_t* dstU,
                           uint16_t* dstV, int32_t count, const WordDepth& depth) {
    return TopMiddleSteps(marker, rows, dstU, dstV, count, depth);
  }
  static int32_t Sharp(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                       int32_t count, uint16_t maximum) {
    return maximum < 0x8000 ? SharpSteps<false, kStreamRows>(rows, kernel, dst, count, maximum)
                            : SharpSteps<true, kStreamRows>(rows, kernel, dst, count, maximum);
  }
  static int32_t Select(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                        uint16_t* dst, int32_t count) {
    return SelectSteps(flagA, flagB, field, dst, count);
  }
  static int32_t PackV210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                          int32_t width, uint16_t maximum) {
    return PackV210Steps<kStreamPacks>(y, u, v, dst, width, maximum);
  }
  static int32_t PackP210Luma(const uint16_t* y, uint16_t* dstY, int32_t width,
                              const WordDepth& depth) {
    const __m512i m = Lanes(depth.maximum);
    const __m128i shift = _mm_cvtsi32_si128(16 - depth.bits);
    int32_t x = 0;
    for (; x + 32 <= width; x += 32)
      StoreWords<kStreamPacks>(dstY + x, _mm512_sll_epi16(LoadClamped(y + x, m), shift));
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
      StoreWords<kStreamPacks>(dstUV + 2 * p, _mm512_permutex2var_epi64(low, first, high));
      StoreWords<kStreamPacks>(dstUV + 2 * p + 32, _mm512_permutex2var_epi64(low, second, high));
    }
    return p;
  }
};

using WordKernels = WordKernelSet<WordSteps<>>;

// A sharp Progressive or Interlaced frame (of either siting), streamed where
// it pays. The byte frames stream from avx2::kStreamingBytes out, where
// source and destination together move 7/4 of that; a word frame streams
// where it moves as many bytes, source included: a 1920x1080 V210 frame
// (6 MB in, 5.5 MB out) then streams as the planar ones (8.3 MB out) do.
template <Layout L, WordSharpRecipeFn Recipe>
void ConvertSharpWordFrame(VELVANE_WORD_PARAMETERS) {
  const int64_t cw = (int64_t{width} + 1) >> 1;
  const int64_t out =
      L == Layout::V210 ? V210RowBytes(width) : 2 * int64_t{width} + 4 * cw;  // every plane
  const int64_t in = 2 * int64_t{width} + 2 * cw;  // per row: luma, and chroma every other row
  const uint8_t* const rows[3] = {dst0, dst1, dst2};
  const int32_t pitches[3] = {dstPitch0, dstPitch1, dstPitch2};
  const int planes = L == Layout::Planar16 ? 3 : L == Layout::P210 ? 2 : 1;
  const int64_t moved = (in + out) * height;
  if (moved * 4 >= avx2::kStreamingBytes * 7 &&
      avx2::StreamsFrame(avx2::kStreamingBytes, rows, pitches, planes, 64)) {
    using Streaming = WordKernelSet<WordSteps<L == Layout::Planar16, L != Layout::Planar16>>;
    ConvertSharpScheduledWords<Streaming, L, Recipe>(VELVANE_WORD_ARGUMENTS);
    avx2::EndStreaming();
  } else {
    ConvertSharpScheduledWords<WordKernels, L, Recipe>(VELVANE_WORD_ARGUMENTS);
  }
}

}  // namespace
}  // namespace avx512

namespace {
using Kernels = avx512::WordKernels;
using avx512::ConvertSharpWordFrame;
}  // namespace

// Sharp Progressive and Interlaced, at the centre and the top siting.
void ConvertSharpProgressivePlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::Planar16, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::P210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::V210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::Planar16, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::P210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::V210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::Planar16, ProgressiveRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::P210, ProgressiveRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::V210, ProgressiveRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::Planar16, InterlacedRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::P210, InterlacedRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpWordFrame<Layout::V210, InterlacedRecipeFor<kSharpTop>>(VELVANE_WORD_ARGUMENTS);
}

// Automatic and Test: the bilinear comb frames, the sharp filter's
// Automatic (its Test is the bilinear one, as on AVX2), and the top
// siting's own of both filters.
void ConvertAutomaticPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticPlanar16_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticP210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticV210_AVX512(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}

}  // namespace velvane
