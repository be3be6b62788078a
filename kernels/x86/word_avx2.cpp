// The AVX2 word kernel set and routines (their table: word_avx2_table.cpp).
//
// The blends of word_sse2.cpp on 16 words a vector: vpavgw rounds halves up,
// up(x, y) = (x + y + 1) >> 1; down(x, y) = ~up(~x, ~y); nested averages
// give the exact quarters and eighths:
//
//   Mix31(a, b) = up(a, down(a, b))
//   Mix71(a, b) = up(a, down(a, down(a, b)))
//   Mix35(a, b) = up(b, down(a, down(a, b)))
//
// Every operand is clamped first with vpminuw. Each row kernel covers whole
// steps of 16 samples and finishes the row with the scalar loops of
// kernels/words/word_rows.h.
#include <immintrin.h>

#include "kernels/words/word_frame.h"
#include "kernels/words/word_routines.h"
#include "kernels/words/word_rows.h"
#include "kernels/x86/word_avx2_routines.h"

namespace velvane {

namespace avx2 {
namespace {

inline __m256i LoadWords(const uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void StoreWords(uint16_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
inline __m256i LoadClamped(const uint16_t* p, __m256i m) { return _mm256_min_epu16(LoadWords(p), m); }

inline __m256i Up(__m256i x, __m256i y) { return _mm256_avg_epu16(x, y); }
inline __m256i Complement(__m256i x) { return _mm256_xor_si256(x, _mm256_set1_epi16(-1)); }

template <Blend B>
inline __m256i MixWords(__m256i a, __m256i b) {
  const __m256i na = Complement(a);
  const __m256i halfDown = Up(na, Complement(b));  // ~down(a, b)
  if (B == Blend::Mix31) return Up(a, Complement(halfDown));
  const __m256i quarterDown = Complement(Up(na, halfDown));  // down(a, down(a, b))
  return B == Blend::Mix71 ? Up(a, quarterDown) : Up(b, quarterDown);
}

template <Blend B>
int32_t BlendSteps(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                   __m256i m) {
  int32_t x = 0;
  for (; x + 16 <= count; x += 16)
    StoreWords(dst + x, MixWords<B>(LoadClamped(a + x, m), LoadClamped(b + x, m)));
  return x;
}

int32_t ClampSteps(const uint16_t* src, uint16_t* dst, int32_t count, __m256i m) {
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) StoreWords(dst + x, LoadClamped(src + x, m));
  return x;
}

// The kernels that Progressive and Interlaced use; the other modes run the
// SSE2 routines of their cells.
struct WordKernels {
  static void Blend(velvane::Blend blend, const uint16_t* a, const uint16_t* b, uint16_t* dst,
                    int32_t count, uint16_t maximum) {
    int32_t done = 0;
    const __m256i m = _mm256_set1_epi16(static_cast<short>(maximum));
    switch (blend) {
      case velvane::Blend::Copy: done = ClampSteps(a, dst, count, m); break;
      case velvane::Blend::Mix31: done = BlendSteps<velvane::Blend::Mix31>(a, b, dst, count, m); break;
      case velvane::Blend::Mix35: done = BlendSteps<velvane::Blend::Mix35>(a, b, dst, count, m); break;
      case velvane::Blend::Mix71: done = BlendSteps<velvane::Blend::Mix71>(a, b, dst, count, m); break;
    }
    if (done < count) BlendWordsTail(blend, a, b, dst, done, count, maximum);
  }
  static void Clamp(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
    const int32_t done =
        ClampSteps(src, dst, count, _mm256_set1_epi16(static_cast<short>(maximum)));
    if (done < count) ClampWordsTail(src, dst, done, count, maximum);
  }
  static void PackV210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                       int32_t width, uint16_t maximum) {
    const int32_t groups = PackV210Groups(y, u, v, dst, width, maximum);
    PackV210Tail(y, u, v, dst, groups, width, maximum);
  }
  static void PackP210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint16_t* dstY,
                       uint16_t* dstUV, int32_t width, const WordDepth& depth) {
    const __m256i m = _mm256_set1_epi16(static_cast<short>(depth.maximum));
    const __m128i shift = _mm_cvtsi32_si128(16 - depth.bits);
    int32_t x = 0;
    for (; x + 16 <= width; x += 16)
      StoreWords(dstY + x, _mm256_sll_epi16(LoadClamped(y + x, m), shift));
    if (x < width) PackP210LumaTail(y, dstY, x, width, depth);
    const int32_t cw = (width + 1) >> 1;
    int32_t p = 0;
    for (; p + 16 <= cw; p += 16) {
      const __m256i uu = _mm256_sll_epi16(LoadWords(u + p), shift);
      const __m256i vv = _mm256_sll_epi16(LoadWords(v + p), shift);
      // The unpacks interleave within each 128-bit half: pairs 0-3 and 8-11
      // in `low`, 4-7 and 12-15 in `high`.
      const __m256i low = _mm256_unpacklo_epi16(uu, vv);
      const __m256i high = _mm256_unpackhi_epi16(uu, vv);
      StoreWords(dstUV + 2 * p, _mm256_permute2x128_si256(low, high, 0x20));
      StoreWords(dstUV + 2 * p + 16, _mm256_permute2x128_si256(low, high, 0x31));
    }
    if (p < cw) PackP210ChromaTail(u, v, dstUV, p, cw, depth);
  }
};

}  // namespace
}  // namespace avx2

#define VELVANE_DEFINE_WORD_ROUTINE(mode, layout)                                         \
  void Convert##mode##layout##_AVX2(VELVANE_WORD_PARAMETERS) {                             \
    VELVANE_WORD_FRAME_##mode(avx2::WordKernels, WordLayout::layout)(VELVANE_WORD_ARGUMENTS); \
  }
VELVANE_AVX2_WORD_CELLS(VELVANE_DEFINE_WORD_ROUTINE)
#undef VELVANE_DEFINE_WORD_ROUTINE

}  // namespace velvane
