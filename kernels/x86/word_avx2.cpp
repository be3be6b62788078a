// SPDX-License-Identifier: MIT
// The AVX2 word kernel set and routines (their table: avx2_table.cpp).
//
// The blends of word_sse2.cpp on 16 words a vector: vpavgw rounds halves up,
// up(x, y) = (x + y + 1) >> 1; down(x, y) = ~up(~x, ~y); nested averages
// give the exact quarters and eighths:
//
//   Mix31(a, b) = up(a, down(a, b))
//   Mix71(a, b) = up(a, down(a, down(a, b)))
//   Mix35(a, b) = up(b, down(a, down(a, b)))
//
// Every operand is clamped first with vpminuw. Each step function covers
// whole steps of 16 samples; kernels/words/word_kernel_set.h finishes the row.
#include <immintrin.h>

#include "kernels/words/word_adaptive.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_kernel_set.h"
#include "kernels/words/word_rows.h"
#include "kernels/x86/word_avx2_routines.h"

namespace velvane {

namespace avx2 {
namespace {

// Blends, comb-checks, filters and packs rows of 16-bit samples, sixteen at a time, and builds
// whole-frame converters from those row steps. WordSteps gathers the step functions, WordKernelSet
// wraps them, and each exported Convert function passes that set to a frame template together with
// a layout and a schedule. A step function works from the start of a row, stops before a step that
// would pass its end, and returns how far it got, so that the rest can be finished from there. No
// state is kept between calls. Loads and stores accept any alignment.
inline __m256i LoadWords(const uint16_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
// Writes a full 32 bytes, so callers must have sixteen words of room left; the loop conditions
// below ensure it.
inline void StoreWords(uint16_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
// The minimum is unsigned, so a sample of 32768 or more counts as large and not as negative. With
// a maximum of 1023, a stray 1500 becomes 1023. Clamping at the load keeps out-of-range input from
// reaching the blends and comparisons.
inline __m256i LoadClamped(const uint16_t* p, __m256i m) { return _mm256_min_epu16(LoadWords(p), m); }

// The hardware average keeps the carry bit, so 65535 with 65535 gives 65535 and not an overflow. A
// half goes up: 3 and 4 give 4.
inline __m256i Up(__m256i x, __m256i y) { return _mm256_avg_epu16(x, y); }
// Flipping all bits turns x into 65535 - x, which reverses the direction of rounding. For 3 and 4,
// averaging 65532 and 65531 gives 65532, and flipping that back gives 3.
inline __m256i Complement(__m256i x) { return _mm256_xor_si256(x, _mm256_set1_epi16(-1)); }

// Computes the weighted blend without widening to 32 bits, and still rounds as one division would.
// With a = 10 and b = 13: Mix31 averages 10 and 11 to 11, as (30 + 13 + 2) >> 2; Mix71 gives 10,
// as (70 + 13 + 4) >> 3; Mix35 gives 12, as (30 + 65 + 4) >> 3. The inner averages must round down
// and only the last one up, or the errors would add up.
template <Blend B>
inline __m256i MixWords(__m256i a, __m256i b) {
  const __m256i na = Complement(a);
  // Kept in complemented form because the next average needs it that way, which saves two flips
  // for the eighths.
  const __m256i halfDown = Up(na, Complement(b));  // ~down(a, b)
  if (B == Blend::Mix31) return Up(a, Complement(halfDown));
  const __m256i quarterDown = Complement(Up(na, halfDown));  // down(a, down(a, b))
  // The two eighth blends share all but the last operand: averaging with a makes a the heavy line,
  // averaging with b makes b the heavy one. A blend other than Mix31 and Mix71 is computed as
  // Mix35.
  return B == Blend::Mix71 ? Up(a, quarterDown) : Up(b, quarterDown);
}

// Returns the index of the first sample not yet written. A count of 40 runs two steps and returns
// 32, leaving 8; a count below 16 writes nothing and returns 0.
template <Blend B>
int32_t BlendSteps(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                   __m256i m) {
  int32_t x = 0;
  for (; x + 16 <= count; x += 16)
    StoreWords(dst + x, MixWords<B>(LoadClamped(a + x, m), LoadClamped(b + x, m)));
  return x;
}

// The top siting's half-way line: one average, exact on clamped words.
int32_t AverageSteps(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                     __m256i m) {
  int32_t x = 0;
  for (; x + 16 <= count; x += 16)
    StoreWords(dst + x, Up(LoadClamped(a + x, m), LoadClamped(b + x, m)));
  return x;
}

// Copies a line that needs no blend, but still limits it, so copied and blended lines obey the
// same maximum.
int32_t ClampSteps(const uint16_t* src, uint16_t* dst, int32_t count, __m256i m) {
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) StoreWords(dst + x, LoadClamped(src + x, m));
  return x;
}

// All ones where min(a, b) >= t, t at least 1.
inline __m256i BothAtLeast(__m256i a, __m256i b, __m256i t) {
  // There is no unsigned "at least" comparison for words in AVX2, so a saturating subtraction
  // stands in: t - a is zero exactly when a reaches t. The OR is zero only if both do. With t = 4,
  // a = 5 and b = 3 the terms are 0 and 1, so the lane stays clear.
  return _mm256_cmpeq_epi16(_mm256_or_si256(_mm256_subs_epu16(t, a), _mm256_subs_epu16(t, b)),
                            _mm256_setzero_si256());
}

// All ones where p, m, n comb: m stands out from both by at least the
// threshold (at least 1, as a strict extremum asks), in the same direction.
inline __m256i Combs(__m256i p, __m256i c, __m256i n, __m256i t) {
  // The neighbours p and n both lie above c. Saturation turns a difference of the wrong sign into
  // 0, which fails a threshold of at least 1, so a plain slope is not flagged. For p = 100, c =
  // 90, n = 98 and t = 8 the differences 10 and 8 pass; with n = 97 the second is 7 and the lane
  // is clear.
  const __m256i above = BothAtLeast(_mm256_subs_epu16(p, c), _mm256_subs_epu16(n, c), t);
  const __m256i below = BothAtLeast(_mm256_subs_epu16(c, p), _mm256_subs_epu16(c, n), t);
  return _mm256_or_si256(above, below);
}

// U and V share one flag: a comb in either plane marks the chroma position for both, so the two
// are later taken from the same source. In each plane, row 1 is the line under test and rows 0 and
// 2 are its neighbours.
inline __m256i CombFlagWords(const WordCombRows& r, int32_t x, __m256i m, __m256i t) {
  const __m256i u = Combs(LoadClamped(r.u[0] + x, m), LoadClamped(r.u[1] + x, m),
                          LoadClamped(r.u[2] + x, m), t);
  const __m256i v = Combs(LoadClamped(r.v[0] + x, m), LoadClamped(r.v[1] + x, m),
                          LoadClamped(r.v[2] + x, m), t);
  return _mm256_or_si256(u, v);
}

// Sixteen flag bytes 0 or 1 from sixteen lane masks. The pack works within
// each 128-bit half, so the low quadword of each half holds eight flags.
inline void StoreFlags(uint8_t* flags, __m256i mask) {
  // Must come before the pack, which reads words as signed and saturates to 0 .. 255: an all-ones
  // mask is -1 and would turn into 0, losing every flag.
  const __m256i ones = _mm256_and_si256(mask, _mm256_set1_epi16(1));
  // After the pack, quadwords 0 and 2 hold flags 0-7 and 8-15, while 1 and 3 repeat them. The
  // permute brings 0 and 2 together in the low half.
  const __m256i packed =
      _mm256_permute4x64_epi64(_mm256_packus_epi16(ones, ones), _MM_SHUFFLE(2, 0, 2, 0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(flags), _mm256_castsi256_si128(packed));
}

// All ones in the lanes where neither flag byte is set.
inline __m256i PlainLanes(const uint8_t* flagA, const uint8_t* flagB) {
  const __m128i flags = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(flagA)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(flagB)));
  // The flag bytes are widened before the comparison so that each mask covers a whole word, as the
  // sample blends need. Any nonzero byte counts as set.
  return _mm256_cmpeq_epi16(_mm256_cvtepu8_epi16(flags), _mm256_setzero_si256());
}

// Raises a threshold of 0 or less to 1. With 0, BothAtLeast would hold in every lane and flat
// areas would count as combed.
inline __m256i ThresholdLanes(const WordDepth& d) {
  return _mm256_set1_epi16(static_cast<short>(d.threshold > 0 ? d.threshold : 1));
}

// Produces one middle chroma line for both planes. Each position gets the Mix31 blend of the near
// and far rows if neither flag row marks it, and otherwise blend B of the a and b rows, or the
// marker value. Both candidates are computed for all lanes and chosen by mask, so there is no
// branch per sample.
template <Blend B>
int32_t MiddleSteps(bool marker, const WordMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                    int32_t count, const WordDepth& depth) {
  // The cast only keeps the 16 bits: a maximum of 65535 becomes -1, which the unsigned minimum
  // reads as 65535 again.
  const __m256i m = _mm256_set1_epi16(static_cast<short>(depth.maximum));
  const __m256i t = ThresholdLanes(depth);
  const __m256i markerLanes = _mm256_set1_epi16(static_cast<short>(WordMarker(depth)));
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    // A null `computed` means both flag rows are already complete. Otherwise this step's flags are
    // written first, because the same bytes may be read back through flagA or flagB on the next
    // line; swapping the two would then use stale flags.
    if (r.computed != nullptr) StoreFlags(r.computed + x, CombFlagWords(r.comb, x, m, t));
    const __m256i plain = PlainLanes(r.flagA + x, r.flagB + x);
    const __m256i pu =
        MixWords<Blend::Mix31>(LoadClamped(r.nearU + x, m), LoadClamped(r.farU + x, m));
    const __m256i pv =
        MixWords<Blend::Mix31>(LoadClamped(r.nearV + x, m), LoadClamped(r.farV + x, m));
    __m256i iu = markerLanes, iv = markerLanes;
    // With the marker on, the a and b rows are not read at all; flagged lanes show the constant
    // instead.
    if (!marker) {
      iu = MixWords<B>(LoadClamped(r.aU + x, m), LoadClamped(r.bU + x, m));
      iv = MixWords<B>(LoadClamped(r.aV + x, m), LoadClamped(r.bV + x, m));
    }
    // The blend selects per byte by the top bit of the mask. Since a lane of `plain` is all ones
    // or all zeros, both bytes of a word come from the same source.
    StoreWords(dstU + x, _mm256_blendv_epi8(iu, pu, plain));
    StoreWords(dstV + x, _mm256_blendv_epi8(iv, pv, plain));
  }
  return x;
}

// A middle line at the top siting (bilinear): each value the average of
// two rows (a row twice for a copy), the frame value where no flag is set.
int32_t TopMiddleSteps(bool marker, const WordTopMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                       int32_t count, const WordDepth& depth) {
  const __m256i m = _mm256_set1_epi16(static_cast<short>(depth.maximum));
  const __m256i t = ThresholdLanes(depth);
  const __m256i markerLanes = _mm256_set1_epi16(static_cast<short>(WordMarker(depth)));
  // Passing one row twice gives that row back, clamped, since the average of x and x is x. Copies
  // and half-way blends can thus share this path.
  auto average = [m](const uint16_t* const rows[2], int32_t x) {
    return Up(LoadClamped(rows[0] + x, m), LoadClamped(rows[1] + x, m));
  };
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    // As in MiddleSteps, fresh flags must be stored before PlainLanes reads the flag rows.
    if (r.computed != nullptr) StoreFlags(r.computed + x, CombFlagWords(r.comb, x, m, t));
    const __m256i plain = PlainLanes(r.flagA + x, r.flagB + x);
    const __m256i iu = marker ? markerLanes : average(r.fieldU, x);
    const __m256i iv = marker ? markerLanes : average(r.fieldV, x);
    StoreWords(dstU + x, _mm256_blendv_epi8(iu, average(r.frameU, x), plain));
    StoreWords(dstV + x, _mm256_blendv_epi8(iv, average(r.frameV, x), plain));
  }
  return x;
}

// The sharp filter on words, as word_sse2.cpp weighs it: the six rows in
// pairs of lanes weighed by vpmaddwd into 32-bit sums, 16-bit samples
// (kOffset) taken less 32768. The unpacks and the final pack all work within
// 128-bit halves, so the words come back in order.
inline __m256i SharpHalf(const __m256i r[kSharpTaps], const __m256i w[3], bool high) {
  // Interleaving puts the samples of two rows side by side, as the multiply-add needs. The low
  // unpack covers columns 0-3 and 8-11, the high one 4-7 and 12-15, so two calls make up a full
  // step.
  auto pair = [high](__m256i a, __m256i b) {
    return high ? _mm256_unpackhi_epi16(a, b) : _mm256_unpacklo_epi16(a, b);
  };
  __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(pair(r[0], r[1]), w[0]),
                                 _mm256_madd_epi16(pair(r[2], r[3]), w[1]));
  sum = _mm256_add_epi32(sum, _mm256_madd_epi16(pair(r[4], r[5]), w[2]));
  // Divides by 64 with rounding: a sum of 95 gives 1 and a sum of 96 gives 2. The shift is
  // arithmetic because negative weights can make the sum negative; such results are clamped by the
  // caller.
  return _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(32)), 6);
}

// kOffset is for maxima of 32768 and above, whose samples do not fit the signed words of the
// multiply-add. Taking 32768 off every sample lowers the result by 32768 times the weight total
// over 64, so adding it back is exact only if the six weights total 64.
template <bool kOffset>
int32_t SharpSteps(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                   int32_t count, uint16_t maximum) {
  const __m256i m = _mm256_set1_epi16(static_cast<short>(maximum));
  const __m256i offset = _mm256_set1_epi16(static_cast<short>(0x8000));
  __m256i w[3];
  for (int i = 0; i < 3; ++i) {
    // Packs two weights into each 32-bit lane, the even row's in the low word. Going through
    // uint16_t keeps a negative low weight from borrowing from the high one: -3 and 10 give 65533
    // + 655360, which is 0x000AFFFD.
    const int32_t lo = static_cast<uint16_t>(static_cast<int16_t>(kernel.weight[2 * i]));
    const int32_t hi = static_cast<int32_t>(kernel.weight[2 * i + 1]) * 65536;
    w[i] = _mm256_set1_epi32(hi + lo);
  }
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    __m256i r[kSharpTaps];
    for (int i = 0; i < kSharpTaps; ++i) {
      r[i] = LoadClamped(rows.row[i] + x, m);
      // Flipping the top bit equals subtracting 32768 in signed terms: 40000 becomes 7232, where
      // the multiply-add would otherwise read it as -25536.
      if (kOffset) r[i] = _mm256_xor_si256(r[i], offset);
    }
    // The pack saturates to signed 16 bits, so an overshoot sticks at the end of the range instead
    // of wrapping.
    __m256i v = _mm256_packs_epi32(SharpHalf(r, w, false), SharpHalf(r, w, true));
    if (kOffset) {
      // Undoing the offset maps the saturated ends to 0 and 65535. Undershoot is therefore already
      // at 0, and only the upper limit remains to be applied.
      v = _mm256_min_epu16(_mm256_xor_si256(v, offset), m);
    } else {
      // maximum is below 32768, so the signed clamps are exact.
      v = _mm256_min_epi16(_mm256_max_epi16(v, _mm256_setzero_si256()), m);
    }
    StoreWords(dst + x, v);
  }
  return x;
}

// V210, two groups of six pixels a step: each 128-bit half makes one group
// as word_sse2.cpp does (every shuffle here works within a half), from luma
// samples 6 .. 13 and chroma pairs 3 .. 6 of the step in the high half. A
// step reads 14 luma and 7 chroma samples, so the steps stop where those
// would pass the row, and the scalar groups finish it.
inline __m256i Halves(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}
// Reads just 8 bytes, which keeps the chroma reads of a V210 step down to the seven samples its
// loop condition allows for.
inline __m128i Load4Words(const uint16_t* p) {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

// Returns groups of six pixels, not samples. Luma is clamped here but chroma is not, so chroma
// must arrive within the maximum: a word too wide for its ten bits would run into the next field.
int32_t PackV210Steps(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                      int32_t width, uint16_t maximum) {
  const int32_t cw = (width + 1) >> 1;
  const __m256i m = _mm256_set1_epi16(static_cast<short>(maximum));
  const __m256i pairLuma =
      _mm256_setr_epi16(0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0, 0, -1, -1, 0);
  const __m256i thirdLuma = _mm256_setr_epi16(0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0);
  const __m256i thirdChroma =
      _mm256_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  // Multiplying by 1 and 1024 and adding puts the first word of a pair in bits 0-9 and the second
  // in bits 10-19, in one instruction.
  const __m256i weights = _mm256_set1_epi32(1 + 1024 * 65536);
  int32_t s = 0;
  // For a width of 26 there are 13 chroma samples, so s = 0 and s = 1 both fit and four groups are
  // made. For a width of 24 the second step would need sample 26, so only two groups are made here
  // although four are complete.
  for (; 12 * s + 14 <= width && 6 * s + 7 <= cw; ++s) {
    const uint16_t* yy = y + 12 * s;
    const uint16_t* uu = u + 6 * s;
    const uint16_t* vv = v + 6 * s;
    // The halves load samples 0-7 and 6-13. Each group uses its first six; the two extra are
    // loaded but do not reach the output.
    const __m256i luma = _mm256_min_epu16(
        Halves(_mm_loadu_si128(reinterpret_cast<const __m128i*>(yy)),
               _mm_loadu_si128(reinterpret_cast<const __m128i*>(yy + 6))),
        m);
    // Each half now holds U0 V0 U1 V1 U2 V2 U3 V3 of its own group, and the shuffles below pick
    // from that order.
    const __m256i uv = _mm256_unpacklo_epi16(Halves(Load4Words(uu), Load4Words(uu + 3)),
                                             Halves(Load4Words(vv), Load4Words(vv + 3)));
    const __m256i up1 = _mm256_slli_si256(luma, 2);  // 0 Y0 Y1 Y2 Y3 Y4 Y5 Y6
    const __m256i up2 = _mm256_slli_si256(luma, 4);  // 0 0 Y0 Y1 Y2 Y3 Y4 Y5
    // Pairs: U0 Y0, Y1 U1, V1 Y3, Y4 V2.
    const __m256i pairY = _mm256_unpacklo_epi64(up1, _mm256_unpackhi_epi64(up2, up2));
    const __m256i pairC = _mm256_shufflehi_epi16(
        _mm256_shufflelo_epi16(_mm256_shuffle_epi32(uv, _MM_SHUFFLE(2, 1, 1, 0)),
                               _MM_SHUFFLE(2, 0, 0, 0)),
        _MM_SHUFFLE(3, 1, 1, 1));
    const __m256i pairs = _mm256_blendv_epi8(pairC, pairY, pairLuma);
    // Thirds: V0, Y2, U2, Y5, each alone in its word.
    const __m256i thirdY = _mm256_unpacklo_epi64(luma, _mm256_unpackhi_epi64(up1, up1));
    const __m256i thirdC = _mm256_shufflelo_epi16(_mm256_shuffle_epi32(uv, _MM_SHUFFLE(2, 2, 0, 0)),
                                                  _MM_SHUFFLE(1, 1, 1, 1));
    const __m256i thirds = _mm256_or_si256(_mm256_and_si256(thirdY, thirdLuma),
                                           _mm256_and_si256(thirdC, thirdChroma));
    // The third sample goes to bits 20-29. For U0 = 512, Y0 = 64 and V0 = 512 the first 32-bit
    // word is 512 + 64 * 1024 + 512 * 1048576, or 0x20010200. One step writes 32 bytes, 16 for
    // each group.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32 * s),
                        _mm256_or_si256(_mm256_madd_epi16(pairs, weights),
                                        _mm256_slli_epi32(thirds, 20)));
  }
  return 2 * s;
}

// Works in place: dst must already hold the frame result, which stays where neither flag is set,
// and flagged positions are overwritten from `field`. Neither row is clamped here, so both must be
// within range beforehand.
int32_t SelectSteps(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                    uint16_t* dst, int32_t count) {
  int32_t x = 0;
  for (; x + 16 <= count; x += 16)
    StoreWords(dst + x, _mm256_blendv_epi8(LoadWords(field + x), LoadWords(dst + x),
                                           PlainLanes(flagA + x, flagB + x)));
  return x;
}

// The interface WordKernelSet is instantiated with. It has only static functions and no data, and
// mostly turns plain limits and depths into vectors before calling the step functions above. Each
// returns the amount done, in samples unless noted.
struct WordSteps {
  template <velvane::Blend B>
  static int32_t Mix(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                     uint16_t maximum) {
    return BlendSteps<B>(a, b, dst, count, _mm256_set1_epi16(static_cast<short>(maximum)));
  }
  static int32_t Average(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                         uint16_t maximum) {
    return AverageSteps(a, b, dst, count, _mm256_set1_epi16(static_cast<short>(maximum)));
  }
  static int32_t Clamp(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
    return ClampSteps(src, dst, count, _mm256_set1_epi16(static_cast<short>(maximum)));
  }
  // Writes flags without blending anything, for rows whose flags are needed on their own. It uses
  // the same test and threshold as the middle-line steps, so flags from either path agree.
  static int32_t CombFlags(const WordCombRows& rows, uint8_t* flags, int32_t count,
                           const WordDepth& depth) {
    const __m256i m = _mm256_set1_epi16(static_cast<short>(depth.maximum));
    const __m256i t = ThresholdLanes(depth);
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) StoreFlags(flags + x, CombFlagWords(rows, x, m, t));
    return x;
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
    // Chooses the arithmetic by range: a maximum of 1023 fits signed words and skips the offset,
    // while 65535 needs it.
    return maximum < 0x8000 ? SharpSteps<false>(rows, kernel, dst, count, maximum)
                            : SharpSteps<true>(rows, kernel, dst, count, maximum);
  }
  static int32_t Select(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                        uint16_t* dst, int32_t count) {
    return SelectSteps(flagA, flagB, field, dst, count);
  }
  static int32_t PackV210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                          int32_t width, uint16_t maximum) {
    return PackV210Steps(y, u, v, dst, width, maximum);
  }
  static int32_t PackP210Luma(const uint16_t* y, uint16_t* dstY, int32_t width,
                              const WordDepth& depth) {
    const __m256i m = _mm256_set1_epi16(static_cast<short>(depth.maximum));
    // Moves the sample to the top of its word: 10-bit samples shift by 6, so 940 becomes 60160,
    // and 16-bit samples shift by 0. The count sits in a vector register because the depth is
    // known only at run time.
    const __m128i shift = _mm_cvtsi32_si128(16 - depth.bits);
    int32_t x = 0;
    for (; x + 16 <= width; x += 16)
      StoreWords(dstY + x, _mm256_sll_epi16(LoadClamped(y + x, m), shift));
    return x;
  }
  // Counts in U and V pairs, so dstUV receives two words for each one returned. The samples are
  // not clamped: at 10 bits a value of 1024 would be shifted out and become 0, so chroma must
  // already be in range.
  static int32_t PackP210Chroma(const uint16_t* u, const uint16_t* v, uint16_t* dstUV, int32_t cw,
                                const WordDepth& depth) {
    const __m128i shift = _mm_cvtsi32_si128(16 - depth.bits);
    int32_t p = 0;
    for (; p + 16 <= cw; p += 16) {
      const __m256i uu = _mm256_sll_epi16(LoadWords(u + p), shift);
      const __m256i vv = _mm256_sll_epi16(LoadWords(v + p), shift);
      // The unpacks interleave within each 128-bit half: pairs 0-3 and 8-11
      // in `low`, 4-7 and 12-15 in `high`.
      const __m256i low = _mm256_unpacklo_epi16(uu, vv);
      const __m256i high = _mm256_unpackhi_epi16(uu, vv);
      // Joins the two low halves into pairs 0-7, and the next line the two high halves into pairs
      // 8-15. Storing `low` and `high` directly would put pairs 8-11 ahead of 4-7.
      StoreWords(dstUV + 2 * p, _mm256_permute2x128_si256(low, high, 0x20));
      StoreWords(dstUV + 2 * p + 16, _mm256_permute2x128_si256(low, high, 0x31));
    }
    return p;
  }
};

using WordKernels = WordKernelSet<WordSteps>;

}  // namespace
}  // namespace avx2

namespace {
using Kernels = avx2::WordKernels;
}  // namespace

// The exported routines differ only in their template arguments. The layout selects the output
// form and the recipe the schedule of lines, while the row work comes from the same AVX2 kernel
// set.
void ConvertProgressivePlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertProgressiveP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertProgressiveV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
// The final `false` is the one difference from the Test routines below, which pass `true` to the
// same template, so a change to the comb schedule reaches both modes.
void ConvertAutomaticPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptivePlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
// The sharp routines for fixed schedules use their own frame template and recipes, because a line
// here is weighed from six rows and not blended from two.
void ConvertSharpProgressivePlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpProgressiveRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpInterlacedRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptivePlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}

// Bilinear top siting goes through the template of the sharp routines although its filter is not
// sharp; the kBilinearTop recipe decides the filter.
void ConvertTopProgressivePlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopProgressiveP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopProgressiveV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
// Top siting has its own comb template, and again only the last argument separates Automatic from
// Test.
void ConvertTopAutomaticPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
// Uses the same `true` as the sharp Adaptive routines, with kBilinearTop as the extra argument
// that tells the two apart.
void ConvertTopAdaptivePlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptiveP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptiveV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
// The same template as the sharp Automatic routines above, which leave this last argument at its
// default; kSharpTop moves it to the top siting.
void ConvertSharpTopAutomaticPlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptivePlanar16_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptiveP210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptiveV210_AVX2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}

}  // namespace velvane
