// SPDX-License-Identifier: MIT
// The SSE2 word kernel set and routines (their table: sse2_table.cpp).
//
// Every depth up to 16 bits is blended in 16-bit lanes, as the byte paths
// blend bytes (kernels/x86/blend_sse2.h): pavgw rounds halves up,
// up(x, y) = (x + y + 1) >> 1, exact for any two words; the average rounded
// down is its mirror image, down(x, y) = ~up(~x, ~y); and nested averages are
// exact quarters and eighths:
//
//   Mix31(a, b) = up(a, down(a, b))
//   Mix71(a, b) = up(a, down(a, down(a, b)))
//   Mix35(a, b) = up(b, down(a, down(a, b)))
//
// Every operand is clamped first (min(x, m) = x - sat(x - m): SSE2 has no
// unsigned word minimum). Each step function covers whole steps of 8
// samples; kernels/words/word_kernel_set.h finishes the row.
#include <emmintrin.h>

#include "kernels/words/word_adaptive.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_kernel_set.h"
#include "kernels/words/word_rows.h"
#include "kernels/x86/word_sse2_routines.h"

namespace velvane {

namespace sse2 {
namespace {

// The load takes any alignment, since rows are entered at arbitrary sample offsets. It reads 16
// bytes, so p must have eight words left; the x + 8 <= count tests in the loops below ensure that.
inline __m128i LoadWords(const uint16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void StoreWords(uint16_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// The saturating difference is 0 while x is within m, so x passes unchanged, and otherwise it is
// the excess. With m = 1023, x = 1030 gives 1030 - 7 = 1023 and x = 900 gives 900 - 0.
inline __m128i Min(__m128i x, __m128i m) { return _mm_sub_epi16(x, _mm_subs_epu16(x, m)); }
inline __m128i LoadClamped(const uint16_t* p, __m128i m) { return Min(LoadWords(p), m); }

// The sum inside pavgw is wider than 16 bits, so 65535 with 65535 gives 65535 rather than
// wrapping.
inline __m128i Up(__m128i x, __m128i y) { return _mm_avg_epu16(x, y); }
inline __m128i Complement(__m128i x) { return _mm_xor_si128(x, _mm_set1_epi16(-1)); }

// B is a compile-time constant, so each instance keeps one path. With a = 10 and b = 13 the half
// rounded down is 11 and the quarter rounded down is 10. Mix31 then gives up(10, 11) = 11, as (30
// + 13 + 2) >> 2 does; Mix71 gives up(10, 10) = 10, as (70 + 13 + 4) >> 3 does; and Mix35 gives
// up(13, 10) = 12, as (30 + 65 + 4) >> 3 does.
template <Blend B>
inline __m128i MixWords(__m128i a, __m128i b) {
  const __m128i na = Complement(a);
  // The half stays complemented because the next step down needs it in that form: up(~a, ~down(a,
  // b)) is already the complement of the quarter. Only Mix31 has to turn it back here.
  const __m128i halfDown = Up(na, Complement(b));  // ~down(a, b)
  if (B == Blend::Mix31) return Up(a, Complement(halfDown));
  const __m128i quarterDown = Complement(Up(na, halfDown));  // down(a, down(a, b))
  return B == Blend::Mix71 ? Up(a, quarterDown) : Up(b, quarterDown);
}

// Returns how many samples were written, a multiple of 8, and the caller goes on from there: a
// count of 21 returns 16, and a count below 8 returns 0 with dst untouched. a counts as the
// heavier row for Mix31 and Mix71, b for Mix35, so swapping them changes the result.
template <Blend B>
int32_t BlendSteps(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                   __m128i m) {
  int32_t x = 0;
  // Both rows are loaded before the store, so dst may be the same row as a or b.
  for (; x + 8 <= count; x += 8)
    StoreWords(dst + x, MixWords<B>(LoadClamped(a + x, m), LoadClamped(b + x, m)));
  return x;
}

// The top siting's half-way line: one average, exact on clamped words.
int32_t AverageSteps(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                     __m128i m) {
  int32_t x = 0;
  for (; x + 8 <= count; x += 8)
    StoreWords(dst + x, Up(LoadClamped(a + x, m), LoadClamped(b + x, m)));
  return x;
}

// Copies with the upper limit applied. As each step loads before it stores, src and dst may be the
// same row.
int32_t ClampSteps(const uint16_t* src, uint16_t* dst, int32_t count, __m128i m) {
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) StoreWords(dst + x, LoadClamped(src + x, m));
  return x;
}

// All ones where min(a, b) >= t, t at least 1.
inline __m128i BothAtLeast(__m128i a, __m128i b, __m128i t) {
  // The saturating t - a is 0 exactly when a has reached t, so the OR is 0 only when both have.
  // With t = 4, a = 6 and b = 3 it is 0 | 1, which is not zero, and the lane is cleared. A t of 0
  // would set every lane.
  return _mm_cmpeq_epi16(_mm_or_si128(_mm_subs_epu16(t, a), _mm_subs_epu16(t, b)),
                         _mm_setzero_si128());
}

// All ones where p, m, n comb: m stands out from both by at least the
// threshold (at least 1, as a strict extremum asks), in the same direction.
inline __m128i Combs(__m128i p, __m128i c, __m128i n, __m128i t) {
  // c is the middle row. A saturating difference is 0 when its sign is the wrong one, and 0 never
  // reaches t. With p = 500, c = 480, n = 495 and t = 10 the differences 20 and 15 both pass, so
  // the lane is set. With n = 470 the rows form a slope: one difference is 0 in either direction,
  // and nothing is set.
  const __m128i above = BothAtLeast(_mm_subs_epu16(p, c), _mm_subs_epu16(n, c), t);
  const __m128i below = BothAtLeast(_mm_subs_epu16(c, p), _mm_subs_epu16(c, n), t);
  return _mm_or_si128(above, below);
}

// Index 1 is the row under test, with its neighbours at 0 and 2. One plane combing is enough to
// flag the sample for both. Clamping comes first so that the test sees the same values as the
// blends do, not excess above the maximum.
inline __m128i CombFlagWords(const WordCombRows& r, int32_t x, __m128i m, __m128i t) {
  const __m128i u = Combs(LoadClamped(r.u[0] + x, m), LoadClamped(r.u[1] + x, m),
                          LoadClamped(r.u[2] + x, m), t);
  const __m128i v = Combs(LoadClamped(r.v[0] + x, m), LoadClamped(r.v[1] + x, m),
                          LoadClamped(r.v[2] + x, m), t);
  return _mm_or_si128(u, v);
}

// Eight flag bytes 0 or 1 from eight lane masks.
inline void StoreFlags(uint8_t* flags, __m128i mask) {
  // The mask must be cut down to 1 before packing. packus reads signed words, so an all-ones lane
  // would count as -1 and saturate to 0, losing the flag. Only the low 8 bytes are stored, so
  // flags needs room for just the eight samples of this step.
  const __m128i ones = _mm_and_si128(mask, _mm_set1_epi16(1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(flags), _mm_packus_epi16(ones, ones));
}

// A threshold of 0 or less is raised to 1, the least that BothAtLeast can work with; otherwise
// flat areas, where all differences are 0, would be flagged as combed.
inline __m128i ThresholdLanes(const WordDepth& d) {
  return _mm_set1_epi16(static_cast<short>(d.threshold > 0 ? d.threshold : 1));
}

// Builds one output line of both chroma planes. Every step computes the plain and the interlaced
// candidate for all eight samples and then chooses per lane from the flags, so there is no branch
// on the picture content. B sets the weights of the interlaced candidate only; the plain one is
// Mix31 throughout.
template <Blend B>
int32_t MiddleSteps(bool marker, const WordMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                    int32_t count, const WordDepth& depth) {
  const __m128i m = _mm_set1_epi16(static_cast<short>(depth.maximum));
  const __m128i t = ThresholdLanes(depth);
  const __m128i markerLanes = _mm_set1_epi16(static_cast<short>(WordMarker(depth)));
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    // Fresh flags are stored before flagA and flagB are read, so if either of those points to the
    // computed row, this step sees the new values. Moving the store below the loads would break
    // that. A null computed means the flags are taken as they stand.
    if (r.computed != nullptr) StoreFlags(r.computed + x, CombFlagWords(r.comb, x, m, t));
    const __m128i flags = _mm_or_si128(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.flagA + x)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.flagB + x)));
    // Flag bytes are widened to words to match the sample lanes. plain is all ones where both
    // flags are 0; any nonzero byte in either row selects the other candidate.
    const __m128i plain = _mm_cmpeq_epi16(_mm_unpacklo_epi8(flags, _mm_setzero_si128()),
                                          _mm_setzero_si128());
    const __m128i pu = MixWords<Blend::Mix31>(LoadClamped(r.nearU + x, m), LoadClamped(r.farU + x, m));
    const __m128i pv = MixWords<Blend::Mix31>(LoadClamped(r.nearV + x, m), LoadClamped(r.farV + x, m));
    __m128i iu = markerLanes, iv = markerLanes;
    // With marker set, the a and b rows are not read at all, and flagged samples get the marker
    // value in both planes.
    if (!marker) {
      iu = MixWords<B>(LoadClamped(r.aU + x, m), LoadClamped(r.bU + x, m));
      iv = MixWords<B>(LoadClamped(r.aV + x, m), LoadClamped(r.bV + x, m));
    }
    // SSE2 has no blend instruction, so the choice is made with masks. It is exact because each
    // lane of plain is either all ones or all zeros.
    StoreWords(dstU + x, _mm_or_si128(_mm_and_si128(plain, pu), _mm_andnot_si128(plain, iu)));
    StoreWords(dstV + x, _mm_or_si128(_mm_and_si128(plain, pv), _mm_andnot_si128(plain, iv)));
  }
  return x;
}

// A middle line at the top siting (bilinear): each value the average of
// two rows (a row twice for a copy), the frame value where no flag is set.
int32_t TopMiddleSteps(bool marker, const WordTopMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                       int32_t count, const WordDepth& depth) {
  const __m128i m = _mm_set1_epi16(static_cast<short>(depth.maximum));
  const __m128i t = ThresholdLanes(depth);
  const __m128i markerLanes = _mm_set1_epi16(static_cast<short>(WordMarker(depth)));
  // Naming one row twice gives a clamped copy, since (x + x + 1) >> 1 is x. That lets one code
  // path serve both averaged and copied lines.
  auto average = [m](const uint16_t* const rows[2], int32_t x) {
    return Up(LoadClamped(rows[0] + x, m), LoadClamped(rows[1] + x, m));
  };
  auto choose = [](__m128i plain, __m128i frame, __m128i field) {
    return _mm_or_si128(_mm_and_si128(plain, frame), _mm_andnot_si128(plain, field));
  };
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    // As in MiddleSteps, the flags are stored before they are read back through flagA and flagB,
    // and the order has to stay so.
    if (r.computed != nullptr) StoreFlags(r.computed + x, CombFlagWords(r.comb, x, m, t));
    const __m128i flags = _mm_or_si128(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.flagA + x)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.flagB + x)));
    const __m128i plain = _mm_cmpeq_epi16(_mm_unpacklo_epi8(flags, _mm_setzero_si128()),
                                          _mm_setzero_si128());
    // The field rows are read only without the marker. The frame rows are read in either case,
    // because unflagged samples still need them.
    const __m128i iu = marker ? markerLanes : average(r.fieldU, x);
    const __m128i iv = marker ? markerLanes : average(r.fieldV, x);
    StoreWords(dstU + x, choose(plain, average(r.frameU, x), iu));
    StoreWords(dstV + x, choose(plain, average(r.frameV, x), iv));
  }
  return x;
}

// V210 groups of six pixels, four little-endian words each:
//   Cb0 | Y0 << 10 | Cr0 << 20,  Y1 | Cb1 << 10 | Y2 << 20,
//   Cr1 | Y3 << 10 | Cb2 << 20,  Y4 | Cr2 << 10 | Y5 << 20.
// The first two fields of each word come as a pair of lanes that pmaddwd
// joins (a + 1024 b: both fields below 1024, so the signed multiply is
// exact), the third as a word of its own shifted up by 20. A group reads 8
// luma and 4 chroma samples, so the steps stop where those would pass the
// row, and the scalar groups finish it.
int32_t PackV210Steps(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                      int32_t width, uint16_t maximum) {
  // Rounded up, so an odd width still counts its last chroma sample: a width of 7 has 4.
  const int32_t cw = (width + 1) >> 1;
  const __m128i m = _mm_set1_epi16(static_cast<short>(maximum));
  // Lane 0 comes first in these masks. A set lane takes luma, and the cleared lanes of pairLuma
  // take chroma; the two third masks leave the odd lanes zero, so that each third field is a clean
  // 32-bit value.
  const __m128i pairLuma = _mm_setr_epi16(0, -1, -1, 0, 0, -1, -1, 0);
  const __m128i thirdLuma = _mm_setr_epi16(0, 0, -1, 0, 0, 0, -1, 0);
  const __m128i thirdChroma = _mm_setr_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i weights = _mm_setr_epi16(1, 1024, 1, 1024, 1, 1024, 1, 1024);
  int32_t g = 0;
  // A step consumes six luma samples but loads eight, so the limit is tighter than the six pixels
  // it packs. At width 1280 the last g is 212 (1272 + 8 = 1280), which makes 213 groups or 1278
  // pixels and leaves two for the scalar code.
  for (; 6 * g + 8 <= width && 3 * g + 4 <= cw; ++g) {
    const __m128i luma = LoadClamped(y + 6 * g, m);
    // Unlike luma, chroma goes in without a clamp, so u and v must already be within the maximum.
    // A value of 1024 or more would run into the neighbouring field.
    const __m128i uv = _mm_unpacklo_epi16(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + 3 * g)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + 3 * g)));  // U0 V0 U1 V1 U2 V2 ..
    // Shifting by whole lanes lines luma up with its target places: lanes 1 and 2 come from up1
    // and lanes 5 and 6 from up2, giving Y0, Y1, Y3 and Y4 under the pairLuma mask.
    const __m128i up1 = _mm_slli_si128(luma, 2);  // 0 Y0 Y1 Y2 Y3 Y4 Y5 Y6
    const __m128i up2 = _mm_slli_si128(luma, 4);  // 0 0 Y0 Y1 Y2 Y3 Y4 Y5
    // Pairs: U0 Y0, Y1 U1, V1 Y3, Y4 V2.
    const __m128i pairY = _mm_unpacklo_epi64(up1, _mm_unpackhi_epi64(up2, up2));
    // The dword shuffle gives U0 V0 U1 V1, U1 V1 U2 V2. The word shuffles then make U0 U0 U0 U1,
    // V1 V1 V1 V2, which puts U0, U1, V1 and V2 in lanes 0, 3, 4 and 7, the ones luma leaves free.
    const __m128i pairC = _mm_shufflehi_epi16(
        _mm_shufflelo_epi16(_mm_shuffle_epi32(uv, _MM_SHUFFLE(2, 1, 1, 0)), _MM_SHUFFLE(2, 0, 0, 0)),
        _MM_SHUFFLE(3, 1, 1, 1));
    const __m128i pairs = _mm_or_si128(_mm_and_si128(pairY, pairLuma), _mm_andnot_si128(pairLuma, pairC));
    // Thirds: V0, Y2, U2, Y5, each alone in its word.
    const __m128i thirdY = _mm_unpacklo_epi64(luma, _mm_unpackhi_epi64(up1, up1));
    // Lane 0 becomes V0 and lane 4 stays U2; the mask drops the copies in the other lanes.
    const __m128i thirdC =
        _mm_shufflelo_epi16(_mm_shuffle_epi32(uv, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(1, 1, 1, 1));
    const __m128i thirds =
        _mm_or_si128(_mm_and_si128(thirdY, thirdLuma), _mm_and_si128(thirdC, thirdChroma));
    // The fields do not overlap, so OR joins them. For U0 = 512, Y0 = 64 and V0 = 512 the first
    // word is 512 + 65536 + (512 << 20) = 0x20010200. With fields below 1024 the top two bits stay
    // 0.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * g),
                     _mm_or_si128(_mm_madd_epi16(pairs, weights), _mm_slli_epi32(thirds, 20)));
  }
  // The result counts groups, not samples: g groups cover 6 * g pixels and 16 * g bytes of dst.
  return g;
}

// The sharp filter on words: the six rows in pairs of lanes, (r0, r1),
// (r2, r3), (r4, r5), each pair weighed by pmaddwd into 32-bit sums, then
// rounded, shifted and clamped to 0 .. maximum. pmaddwd takes signed words,
// so 16-bit samples (kOffset) are taken less 32768: the weights add up to 64,
// so the sum falls by exactly 64 * 32768 and the shifted value by 32768,
// which signed saturation then clamps at the ends of the unsigned range.
inline __m128i SharpHalf(const __m128i r[kSharpTaps], const __m128i w[3], bool high) {
  // Interleaving puts the two samples of one column side by side in a 32-bit lane, where pmaddwd
  // adds their products. One call covers four columns, so a full step needs the low and the high
  // half.
  auto pair = [high](__m128i a, __m128i b) {
    return high ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b);
  };
  __m128i sum = _mm_add_epi32(_mm_madd_epi16(pair(r[0], r[1]), w[0]),
                              _mm_madd_epi16(pair(r[2], r[3]), w[1]));
  sum = _mm_add_epi32(sum, _mm_madd_epi16(pair(r[4], r[5]), w[2]));
  // Adding 32 before the shift by 6 rounds to nearest, as the weights total 64. The shift must be
  // arithmetic: negative weights can make the sum negative, and it has to stay so for the later
  // clamp to bring it to 0.
  return _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32)), 6);
}

template <bool kOffset>
int32_t SharpSteps(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                   int32_t count, uint16_t maximum) {
  const __m128i m = _mm_set1_epi16(static_cast<short>(maximum));
  const __m128i offset = _mm_set1_epi16(static_cast<short>(0x8000));
  __m128i w[3];
  for (int i = 0; i < 3; ++i) {
    // Each 32-bit lane holds two weights, the even row's in the low half to match the interleaving
    // in SharpHalf. The low weight goes through uint16_t so that a negative one does not borrow
    // from its neighbour: -3 and 20 give 0x0014FFFD, whereas plain addition would leave 19 in the
    // high half.
    const int32_t lo = static_cast<uint16_t>(static_cast<int16_t>(kernel.weight[2 * i]));
    const int32_t hi = static_cast<int32_t>(kernel.weight[2 * i + 1]) * 65536;
    w[i] = _mm_set1_epi32(hi + lo);
  }
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    __m128i r[kSharpTaps];
    for (int i = 0; i < kSharpTaps; ++i) {
      r[i] = LoadClamped(rows.row[i] + x, m);
      // Flipping the top bit of an unsigned word equals subtracting 32768 in signed terms: 0
      // becomes -32768 and 65535 becomes 32767.
      if (kOffset) r[i] = _mm_xor_si128(r[i], offset);
    }
    // The halves must be packed low first. Packing then undoes the interleaving order, and the
    // eight results return to their own columns.
    __m128i v = _mm_packs_epi32(SharpHalf(r, w, false), SharpHalf(r, w, true));
    if (kOffset) {
      // The flip is undone before the clamp, because Min compares unsigned words. Saturation has
      // already held the value within 0 .. 65535, so only a smaller maximum still cuts anything.
      v = Min(_mm_xor_si128(v, offset), m);
    } else {
      // maximum is below 32768, so the signed clamps are exact.
      v = _mm_min_epi16(_mm_max_epi16(v, _mm_setzero_si128()), m);
    }
    StoreWords(dst + x, v);
  }
  return x;
}

// dst is input as well as output: it holds the unflagged result beforehand, and samples flagged in
// either row are replaced from field. Nothing is clamped here, so both rows must already be in
// range.
int32_t SelectSteps(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                    uint16_t* dst, int32_t count) {
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m128i flags =
        _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(flagA + x)),
                     _mm_loadl_epi64(reinterpret_cast<const __m128i*>(flagB + x)));
    const __m128i plain =
        _mm_cmpeq_epi16(_mm_unpacklo_epi8(flags, _mm_setzero_si128()), _mm_setzero_si128());
    StoreWords(dst + x, _mm_or_si128(_mm_and_si128(plain, LoadWords(dst + x)),
                                     _mm_andnot_si128(plain, LoadWords(field + x))));
  }
  return x;
}

// The set of static steps that WordKernelSet takes as its template argument. Each function handles
// what fits in whole vectors and returns how far it got; a return of 0 for a short row is normal.
// Signatures and return units have to match what the set expects: samples here, groups for
// PackV210, chroma pairs for PackP210Chroma.
struct WordSteps {
  template <velvane::Blend B>
  static int32_t Mix(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                     uint16_t maximum) {
    return BlendSteps<B>(a, b, dst, count, _mm_set1_epi16(static_cast<short>(maximum)));
  }
  static int32_t Average(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                         uint16_t maximum) {
    return AverageSteps(a, b, dst, count, _mm_set1_epi16(static_cast<short>(maximum)));
  }
  static int32_t Clamp(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
    return ClampSteps(src, dst, count, _mm_set1_epi16(static_cast<short>(maximum)));
  }
  // Uses the same flag test and threshold as the middle steps, so flags made here ahead of time
  // agree with those a middle line computes on its way.
  static int32_t CombFlags(const WordCombRows& rows, uint8_t* flags, int32_t count,
                           const WordDepth& depth) {
    const __m128i m = _mm_set1_epi16(static_cast<short>(depth.maximum));
    const __m128i t = ThresholdLanes(depth);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) StoreFlags(flags + x, CombFlagWords(rows, x, m, t));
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
    // From 0x8000 up, the maximum no longer fits a signed word: 65535 would read as -1, and the
    // signed minimum in the direct path would return it for all lanes. Those depths take the
    // offset path, and the rest avoid its extra flips.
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
    // Samples move to the top of the word, by 6 bits at depth 10: 940 becomes 60160. Clamping must
    // come before the shift, which drops high bits: an unclamped 1030 would wrap to 384 instead of
    // ending at 1023 << 6 = 65472.
    const __m128i m = _mm_set1_epi16(static_cast<short>(depth.maximum));
    // The depth is known only at run time, so the shift count is passed in a register. At 16 bits
    // it is 0 and the samples stay as they are.
    const __m128i shift = _mm_cvtsi32_si128(16 - depth.bits);
    int32_t x = 0;
    for (; x + 8 <= width; x += 8)
      StoreWords(dstY + x, _mm_sll_epi16(LoadClamped(y + x, m), shift));
    return x;
  }
  // Counts in chroma pairs: eight of each plane make sixteen words, U first, hence the two stores
  // at 2 * p. There is no clamp, so u and v must be within the depth's maximum already, or the
  // shift would lose their high bits.
  static int32_t PackP210Chroma(const uint16_t* u, const uint16_t* v, uint16_t* dstUV, int32_t cw,
                                const WordDepth& depth) {
    const __m128i shift = _mm_cvtsi32_si128(16 - depth.bits);
    int32_t p = 0;
    for (; p + 8 <= cw; p += 8) {
      const __m128i uu = _mm_sll_epi16(LoadWords(u + p), shift);
      const __m128i vv = _mm_sll_epi16(LoadWords(v + p), shift);
      StoreWords(dstUV + 2 * p, _mm_unpacklo_epi16(uu, vv));
      StoreWords(dstUV + 2 * p + 8, _mm_unpackhi_epi16(uu, vv));
    }
    return p;
  }
};

using WordKernels = WordKernelSet<WordSteps>;

}  // namespace
}  // namespace sse2

namespace {
using Kernels = sse2::WordKernels;
}  // namespace

// The routines from here on are thin instances: each fixes the SSE2 kernels, a layout and a recipe
// or flags at compile time, and passes its arguments straight on. Row order and scheduling belong
// to the shared templates, so a change there reaches these routines together.
void ConvertProgressivePlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertProgressiveP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertProgressiveV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
// The per-sample choice runs through ConvertCombWords, which takes no recipe. Its last argument is
// all that separates these routines from the Test ones below.
void ConvertAutomaticPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
// Uses the template's default siting and filter arguments; the sharp and top variants further down
// spell them out.
void ConvertAdaptivePlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
// The sharp routines use a scheduler template of their own, with recipes made for it; the bilinear
// recipes above go with ConvertScheduledWords.
void ConvertSharpProgressivePlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpProgressiveRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpInterlacedRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
// The same template as the plain adaptive routines, with true as the third argument and the siting
// left at its default.
void ConvertSharpAdaptivePlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}

// Bilinear at the top siting also goes through the sharp scheduler, despite the name: the
// kBilinearTop recipe selects the behaviour. A change to ConvertSharpScheduledWords therefore
// affects these routines too.
void ConvertTopProgressivePlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopProgressiveP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopProgressiveV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
// Top-sited bilinear has its own comb template, while the sharp top routines below share
// ConvertSharpCombWords with the default siting.
void ConvertTopAutomaticPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
// The third argument is true here as well, although the filter is bilinear; kBilinearTop is what
// sets these apart from the kSharpTop instances at the end.
void ConvertTopAdaptivePlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptiveP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptiveV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
// Differs from the earlier sharp automatic routines only in naming kSharpTop instead of relying on
// the template's default.
void ConvertSharpTopAutomaticPlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptivePlanar16_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptiveP210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptiveV210_SSE2(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}

}  // namespace velvane
