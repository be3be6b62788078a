// SPDX-License-Identifier: MIT
// The NEON word kernel set and routines (their table: neon_table.cpp).
//
// The blends work in 16-bit lanes with the halving adds, both exact for any
// two words: urhadd gives up(x, y) = (x + y + 1) >> 1 and uhadd
// down(x, y) = (x + y) >> 1, and nested averages are exact quarters and
// eighths:
//
//   Mix31(a, b) = up(a, down(a, b))
//   Mix71(a, b) = up(a, down(a, down(a, b)))
//   Mix35(a, b) = up(b, down(a, down(a, b)))
//
// Every operand is clamped first with umin. Each step function covers whole
// steps of 8 samples; kernels/words/word_kernel_set.h finishes the row.
#include <arm_neon.h>

#include "kernels/arm/word_neon_routines.h"
#include "kernels/words/word_adaptive.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_kernel_set.h"
#include "kernels/words/word_rows.h"

namespace velvane {

namespace neon {
namespace {

inline uint16x8_t LoadClamped(const uint16_t* p, uint16x8_t m) {
  return vminq_u16(vld1q_u16(p), m);
}

template <Blend B>
inline uint16x8_t MixWords(uint16x8_t a, uint16x8_t b) {
  const uint16x8_t half = vhaddq_u16(a, b);
  if (B == Blend::Mix31) return vrhaddq_u16(a, half);
  const uint16x8_t quarter = vhaddq_u16(a, half);
  return B == Blend::Mix71 ? vrhaddq_u16(a, quarter) : vrhaddq_u16(b, quarter);
}

// All ones where no flag of the two lines is set, one lane per column.
inline uint16x8_t PlainAt(const uint8_t* flagA, const uint8_t* flagB, int32_t x) {
  return vceqzq_u16(vmovl_u8(vorr_u8(vld1_u8(flagA + x), vld1_u8(flagB + x))));
}

// All ones where p, m, n comb: m stands out from both by at least t (at
// least 1, as a strict extremum asks), in the same direction. A difference
// that saturates to 0 is no step that way.
inline uint16x8_t Combs(uint16x8_t p, uint16x8_t c, uint16x8_t n, uint16x8_t t) {
  const uint16x8_t above = vminq_u16(vqsubq_u16(p, c), vqsubq_u16(n, c));
  const uint16x8_t below = vminq_u16(vqsubq_u16(c, p), vqsubq_u16(c, n));
  return vorrq_u16(vcgeq_u16(above, t), vcgeq_u16(below, t));
}

inline uint16x8_t CombFlagWords(const WordCombRows& r, int32_t x, uint16x8_t m, uint16x8_t t) {
  const uint16x8_t u =
      Combs(LoadClamped(r.u[0] + x, m), LoadClamped(r.u[1] + x, m), LoadClamped(r.u[2] + x, m), t);
  const uint16x8_t v =
      Combs(LoadClamped(r.v[0] + x, m), LoadClamped(r.v[1] + x, m), LoadClamped(r.v[2] + x, m), t);
  return vorrq_u16(u, v);
}

// Eight flag bytes 0 or 1 from eight lane masks.
inline void StoreFlags(uint8_t* flags, uint16x8_t mask) {
  vst1_u8(flags, vand_u8(vmovn_u16(mask), vdup_n_u8(1)));
}

inline uint16x8_t ThresholdLanes(const WordDepth& d) {
  return vdupq_n_u16(d.threshold > 0 ? d.threshold : 1);
}

template <Blend B>
int32_t MiddleSteps(bool marker, const WordMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                    int32_t count, const WordDepth& depth) {
  const uint16x8_t m = vdupq_n_u16(depth.maximum);
  const uint16x8_t t = ThresholdLanes(depth);
  const uint16x8_t markerLanes = vdupq_n_u16(WordMarker(depth));
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    if (r.computed != nullptr) StoreFlags(r.computed + x, CombFlagWords(r.comb, x, m, t));
    const uint16x8_t plain = PlainAt(r.flagA, r.flagB, x);
    const uint16x8_t pu =
        MixWords<Blend::Mix31>(LoadClamped(r.nearU + x, m), LoadClamped(r.farU + x, m));
    const uint16x8_t pv =
        MixWords<Blend::Mix31>(LoadClamped(r.nearV + x, m), LoadClamped(r.farV + x, m));
    uint16x8_t iu = markerLanes, iv = markerLanes;
    if (!marker) {
      iu = MixWords<B>(LoadClamped(r.aU + x, m), LoadClamped(r.bU + x, m));
      iv = MixWords<B>(LoadClamped(r.aV + x, m), LoadClamped(r.bV + x, m));
    }
    vst1q_u16(dstU + x, vbslq_u16(plain, pu, iu));
    vst1q_u16(dstV + x, vbslq_u16(plain, pv, iv));
  }
  return x;
}

// A middle line at the top siting (bilinear): each value the average of
// two rows (a row twice for a copy), the frame value where no flag is set.
int32_t TopMiddleSteps(bool marker, const WordTopMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                       int32_t count, const WordDepth& depth) {
  const uint16x8_t m = vdupq_n_u16(depth.maximum);
  const uint16x8_t t = ThresholdLanes(depth);
  const uint16x8_t markerLanes = vdupq_n_u16(WordMarker(depth));
  auto average = [m](const uint16_t* const rows[2], int32_t x) {
    return vrhaddq_u16(LoadClamped(rows[0] + x, m), LoadClamped(rows[1] + x, m));
  };
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    if (r.computed != nullptr) StoreFlags(r.computed + x, CombFlagWords(r.comb, x, m, t));
    const uint16x8_t plain = PlainAt(r.flagA, r.flagB, x);
    const uint16x8_t iu = marker ? markerLanes : average(r.fieldU, x);
    const uint16x8_t iv = marker ? markerLanes : average(r.fieldV, x);
    vst1q_u16(dstU + x, vbslq_u16(plain, average(r.frameU, x), iu));
    vst1q_u16(dstV + x, vbslq_u16(plain, average(r.frameV, x), iv));
  }
  return x;
}

// The sharp filter on words: each row taken less 32768, so that it fits a
// signed lane, and weighed by smlal into 32-bit sums. The sum then falls by
// 32768 times the weights' total; the accumulator starts at
// 32768 * (total - 64), so that it falls by exactly 64 * 32768, and the
// shifted value by 32768. sqrshrn rounds ((sum + 32) >> 6, at full width)
// and saturates that to -32768 .. 32767, which is the scalar clamp to
// 0 .. 65535 less 32768; the top bit flipped back, umin clamps to maximum.
// Every sum lies within 6 * 128 * 32768 < 2^31.
// One tap: row I's 8 samples, less 32768, weighed by lane I of w into both
// halves' sums (the lane of smlal must be a constant).
template <int I>
inline void SharpTap(const WordSharpRows& r, int32_t x, uint16x8_t m, int16x8_t w, int32x4_t& lo,
                     int32x4_t& hi) {
  const int16x8_t s =
      vreinterpretq_s16_u16(veorq_u16(LoadClamped(r.row[I] + x, m), vdupq_n_u16(0x8000)));
  lo = vmlal_laneq_s16(lo, vget_low_s16(s), w, I);
  hi = vmlal_high_laneq_s16(hi, s, w, I);
}

// The weights are read once into a register: a store through dst may alias
// the kernel's bytes, and the compiler would read them again after each.
int32_t SharpSteps(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                   int32_t count, uint16_t maximum) {
  const uint16x8_t m = vdupq_n_u16(maximum);
  const uint16x8_t offset = vdupq_n_u16(0x8000);
  const int16_t weights[8] = {kernel.weight[0], kernel.weight[1], kernel.weight[2],
                              kernel.weight[3], kernel.weight[4], kernel.weight[5],
                              0,                0};
  const int16x8_t w = vld1q_s16(weights);
  const int32x4_t start = vdupq_n_s32(32768 * (WeightSum(kernel) - 64));
  const WordSharpRows r = rows;
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    int32x4_t lo = start, hi = start;
    SharpTap<0>(r, x, m, w, lo, hi);
    SharpTap<1>(r, x, m, w, lo, hi);
    SharpTap<2>(r, x, m, w, lo, hi);
    SharpTap<3>(r, x, m, w, lo, hi);
    SharpTap<4>(r, x, m, w, lo, hi);
    SharpTap<5>(r, x, m, w, lo, hi);
    const int16x8_t shifted = vcombine_s16(vqrshrn_n_s32(lo, 6), vqrshrn_n_s32(hi, 6));
    vst1q_u16(dst + x, vminq_u16(veorq_u16(vreinterpretq_u16_s16(shifted), offset), m));
  }
  return x;
}

// V210 groups of six pixels, four little-endian words each:
//   Cb0 | Y0 << 10 | Cr0 << 20,  Y1 | Cb1 << 10 | Y2 << 20,
//   Cr1 | Y3 << 10 | Cb2 << 20,  Y4 | Cr2 << 10 | Y5 << 20.
// One table lookup over 8 luma and 4 + 4 chroma samples places the first,
// second and third field of each word in the low half of a 32-bit lane
// (index 255 gives a zero byte); two shifts and ors join them. A group reads
// 8 luma and 4 chroma samples, so the steps stop where those would pass the
// row, and the scalar groups finish it.
int32_t PackV210Steps(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                      int32_t width, uint16_t maximum) {
  const int32_t cw = (width + 1) >> 1;
  const uint16x8_t m = vdupq_n_u16(maximum);
  // Bytes 0 .. 15: Y0 .. Y7; 16 .. 23: U0 .. U3; 24 .. 31: V0 .. V3.
  constexpr uint8_t kFirst[16] = {16, 17, 255, 255, 2, 3, 255, 255,
                                  26, 27, 255, 255, 8, 9, 255, 255};
  constexpr uint8_t kSecond[16] = {0, 1, 255, 255, 18, 19, 255, 255,
                                   6, 7, 255, 255, 28, 29, 255, 255};
  constexpr uint8_t kThird[16] = {24, 25, 255, 255, 4,  5,  255, 255,
                                  20, 21, 255, 255, 10, 11, 255, 255};
  const uint8x16_t first = vld1q_u8(kFirst), second = vld1q_u8(kSecond), third = vld1q_u8(kThird);
  int32_t g = 0;
  for (; 6 * g + 8 <= width && 3 * g + 4 <= cw; ++g) {
    const uint8x16x2_t samples = {
        {vreinterpretq_u8_u16(LoadClamped(y + 6 * g, m)),
         vreinterpretq_u8_u16(vcombine_u16(vld1_u16(u + 3 * g), vld1_u16(v + 3 * g)))}};
    const uint32x4_t a = vreinterpretq_u32_u8(vqtbl2q_u8(samples, first));
    const uint32x4_t b = vreinterpretq_u32_u8(vqtbl2q_u8(samples, second));
    const uint32x4_t c = vreinterpretq_u32_u8(vqtbl2q_u8(samples, third));
    vst1q_u8(dst + 16 * g,
             vreinterpretq_u8_u32(vorrq_u32(a, vorrq_u32(vshlq_n_u32(b, 10), vshlq_n_u32(c, 20)))));
  }
  return g;
}

struct WordSteps {
  template <velvane::Blend B>
  static int32_t Mix(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                     uint16_t maximum) {
    const uint16x8_t m = vdupq_n_u16(maximum);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8)
      vst1q_u16(dst + x, MixWords<B>(LoadClamped(a + x, m), LoadClamped(b + x, m)));
    return x;
  }
  // The top siting's half-way line: one average, exact on clamped words.
  static int32_t Average(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                         uint16_t maximum) {
    const uint16x8_t m = vdupq_n_u16(maximum);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8)
      vst1q_u16(dst + x, vrhaddq_u16(LoadClamped(a + x, m), LoadClamped(b + x, m)));
    return x;
  }
  static int32_t Clamp(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
    const uint16x8_t m = vdupq_n_u16(maximum);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) vst1q_u16(dst + x, LoadClamped(src + x, m));
    return x;
  }
  static int32_t CombFlags(const WordCombRows& rows, uint8_t* flags, int32_t count,
                           const WordDepth& depth) {
    const uint16x8_t m = vdupq_n_u16(depth.maximum);
    const uint16x8_t t = ThresholdLanes(depth);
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
    return SharpSteps(rows, kernel, dst, count, maximum);
  }
  static int32_t Select(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                        uint16_t* dst, int32_t count) {
    int32_t x = 0;
    for (; x + 8 <= count; x += 8)
      vst1q_u16(dst + x,
                vbslq_u16(PlainAt(flagA, flagB, x), vld1q_u16(dst + x), vld1q_u16(field + x)));
    return x;
  }
  static int32_t PackV210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                          int32_t width, uint16_t maximum) {
    return PackV210Steps(y, u, v, dst, width, maximum);
  }
  static int32_t PackP210Luma(const uint16_t* y, uint16_t* dstY, int32_t width,
                              const WordDepth& depth) {
    const uint16x8_t m = vdupq_n_u16(depth.maximum);
    const int16x8_t shift = vdupq_n_s16(static_cast<int16_t>(16 - depth.bits));
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) vst1q_u16(dstY + x, vshlq_u16(LoadClamped(y + x, m), shift));
    return x;
  }
  // Chroma comes clamped.
  static int32_t PackP210Chroma(const uint16_t* u, const uint16_t* v, uint16_t* dstUV, int32_t cw,
                                const WordDepth& depth) {
    const int16x8_t shift = vdupq_n_s16(static_cast<int16_t>(16 - depth.bits));
    int32_t p = 0;
    for (; p + 8 <= cw; p += 8) {
      const uint16x8x2_t uv = {
          {vshlq_u16(vld1q_u16(u + p), shift), vshlq_u16(vld1q_u16(v + p), shift)}};
      vst2q_u16(dstUV + 2 * p, uv);
    }
    return p;
  }
};

using WordKernels = WordKernelSet<WordSteps>;

}  // namespace
}  // namespace neon

namespace {
using Kernels = neon::WordKernels;
}  // namespace

void ConvertProgressivePlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertProgressiveP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertProgressiveV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, ProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::Planar16, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::P210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertInterlacedV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertScheduledWords<Kernels, Layout::V210, InterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAutomaticV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTestV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptivePlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertAdaptiveV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressivePlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpProgressiveRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpProgressiveV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpProgressiveRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, SharpInterlacedRecipe>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpInterlacedV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, SharpInterlacedRecipe>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAutomaticV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptivePlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpAdaptiveV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}

void ConvertTopProgressivePlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopProgressiveP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopProgressiveV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopInterlacedV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kBilinearTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAutomaticV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, false>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::Planar16, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::P210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopTestV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertTopCombWords<Kernels, Layout::V210, true>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptivePlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptiveP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertTopAdaptiveV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true, kBilinearTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopProgressiveV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::Planar16, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::P210, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopInterlacedV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpScheduledWords<Kernels, Layout::V210, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticPlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::Planar16, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::P210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAutomaticV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertSharpCombWords<Kernels, Layout::V210, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptivePlanar16_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::Planar16, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptiveP210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::P210, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}
void ConvertSharpTopAdaptiveV210_NEON(VELVANE_WORD_PARAMETERS) {
  ConvertAdaptiveWords<Kernels, Layout::V210, true, kSharpTop>(VELVANE_WORD_ARGUMENTS);
}

}  // namespace velvane
