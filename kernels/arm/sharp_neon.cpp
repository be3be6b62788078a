// SPDX-License-Identifier: MIT
// The sharp filter's frame routines on NEON: the schedules of
// kernels/sharp_schedule.h with 16-sample row kernels.
//
// Each row's 16 samples widen to two vectors of 16-bit lanes, which every
// kernel weighing that row shares; a kernel's six weights sit in the lanes
// of one register, and each tap is one multiply-accumulate by a lane (mla),
// so two kernels' weights take two registers and the sums of both lines of
// a pair stay in registers. The 16-bit lanes wrap modulo 2^16, and the
// final sum is the scalar one exactly, since no kernel's positive or
// negative weights add up to more than 127 (asserted below). sqrshrun then
// gives (sum + 32) >> 6, shifted arithmetically with the rounding added at
// full width, saturated to 0 .. 255: the scalar formula's rounding and
// clamp (a negative sum + 32 gives 0 either way).
//
// Spans that no whole vector covers go through the plain loops; a line of
// 16 or more takes a last vector that may overlap the one before (the
// values are the same).
#include <arm_neon.h>

#include "kernels/arm/neon_kernels.h"
#include "kernels/arm/neon_routines.h"
#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"

namespace velvane {

namespace {

constexpr int32_t kLanes = 16;

// Whether every sum of a kernel lies within 16 bits:
// |sum| <= 127 * 255 < 2^15.
constexpr bool FitsSixteenBits(const SharpKernel& k) {
  int32_t positive = 0, negative = 0;
  for (int32_t i = 0; i < kSharpTaps; ++i) {
    if (k.weight[i] > 0)
      positive += k.weight[i];
    else
      negative -= k.weight[i];
  }
  return positive <= 127 && negative <= 127;
}
constexpr bool FitsSixteenBits(const VerticalKernels& v) {
  return FitsSixteenBits(v.frame[0]) && FitsSixteenBits(v.frame[1]) &&
         FitsSixteenBits(v.field[0][0]) && FitsSixteenBits(v.field[0][1]) &&
         FitsSixteenBits(v.field[1][0]) && FitsSixteenBits(v.field[1][1]);
}
static_assert(FitsSixteenBits(kSharpCentre) && FitsSixteenBits(kSharpTop) &&
                  FitsSixteenBits(kBilinearCentre) && FitsSixteenBits(kBilinearTop),
              "every sum of a kernel fits a 16-bit lane");

// A kernel's weights in lanes 0 .. 5.
inline int16x8_t NeonKernelOf(const SharpKernel& k) {
  const int16_t w[8] = {k.weight[0], k.weight[1], k.weight[2], k.weight[3],
                        k.weight[4], k.weight[5], 0,           0};
  return vld1q_s16(w);
}

// The six rows' samples at columns x .. x + 15, widened: columns x .. x + 7
// in lo, x + 8 .. x + 15 in hi.
struct Taps {
  int16x8_t lo[kSharpTaps], hi[kSharpTaps];
};

inline Taps TapsAt(const SharpRows& s, int32_t x) {
  Taps t;
  for (int32_t i = 0; i < kSharpTaps; ++i) {
    const uint8x16_t r = vld1q_u8(s.row[i] + x);
    t.lo[i] = vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(r)));
    t.hi[i] = vreinterpretq_s16_u16(vmovl_high_u8(r));
  }
  return t;
}

// The lane index of mla must be a constant: the six taps written out.
inline int16x8_t SumOf(const int16x8_t (&x)[kSharpTaps], int16x8_t w) {
  int16x8_t sum = vmulq_laneq_s16(x[0], w, 0);
  sum = vmlaq_laneq_s16(sum, x[1], w, 1);
  sum = vmlaq_laneq_s16(sum, x[2], w, 2);
  sum = vmlaq_laneq_s16(sum, x[3], w, 3);
  sum = vmlaq_laneq_s16(sum, x[4], w, 4);
  return vmlaq_laneq_s16(sum, x[5], w, 5);
}

// The empty asm makes w a new value at each use, so that the compiler
// multiplies by its lanes instead of broadcasting each lane to a register
// of its own before the loop (twelve registers for two kernels, which then
// spill).
inline uint8x16_t SharpOf(const Taps& t, int16x8_t w) {
  asm volatile("" : "+w"(w));
  return vqrshrun_high_n_s16(vqrshrun_n_s16(SumOf(t.lo, w), 6), SumOf(t.hi, w), 6);
}

// Calls step(x) for columns x .. x + 15 of a span of `count`, the last
// vector ending at the span's end; returns the columns covered (0 where the
// span is shorter than a vector). One call of step, so that it is inlined.
template <class StepFn>
inline int32_t ForEachVector(int32_t count, StepFn step) {
  if (count < kLanes) return 0;
  for (int32_t x = 0, last = count - kLanes;; x += kLanes) {
    if (x > last) x = last;
    step(x);
    if (x == last) return count;
  }
}

// 16 pairs: 32 luma bytes with 16 values of U and of V into 64 packed
// bytes, as the bilinear rows store them: the luma split into even and odd
// samples (ld2), then one interleaving store of four registers (st4).
template <Layout O>
inline void StorePairs(const uint8_t* luma, uint8x16_t u, uint8x16_t v, uint8_t* dst) {
  neon::StorePackedPairs<O>(dst, vld2q_u8(luma), u, v);
}

// Lanes that take the frame value (no flag set), with whether all or none
// of them do, so that the other value need not be computed.
struct Choice {
  uint8x16_t keep;
  bool allFrame, allField;
};

inline Choice ChoiceAt(const uint8_t* flagA, const uint8_t* flagB, int32_t x) {
  const uint8x16_t flagged = vorrq_u8(vld1q_u8(flagA + x), vld1q_u8(flagB + x));
  return {vceqzq_u8(flagged), vmaxvq_u8(flagged) == 0, vminvq_u8(flagged) != 0};
}

inline uint8x16_t Chosen(const Choice& c, const SharpRows& frame, const SharpRows& field,
                         int16x8_t kf, int16x8_t ki, int32_t x) {
  if (c.allFrame) return SharpOf(TapsAt(frame, x), kf);
  if (c.allField) return SharpOf(TapsAt(field, x), ki);
  return vbslq_u8(c.keep, SharpOf(TapsAt(frame, x), kf), SharpOf(TapsAt(field, x), ki));
}

// The kernels copy the row addresses they read into locals (r, ru, ...):
// a byte store may alias the caller's record, and the compiler would read
// the addresses again after every store.
struct NeonSharpRows : PlainSharpRows {
  static void Sharp(const SharpRows& s, const SharpKernel& k, uint8_t* dst, int32_t count) {
    const int16x8_t n = NeonKernelOf(k);
    const SharpRows r = s;
    const int32_t done = ForEachVector(
        count, [&](int32_t x) { vst1q_u8(dst + x, SharpOf(TapsAt(r, x), n)); });
    SharpSpan(s, k, dst, done, count);
  }

  static void SharpPair(const SharpRows& s, const SharpKernel& k1, const SharpKernel& k2,
                        uint8_t* dst1, uint8_t* dst2, int32_t count) {
    const int16x8_t n1 = NeonKernelOf(k1), n2 = NeonKernelOf(k2);
    const SharpRows r = s;
    const int32_t done = ForEachVector(count, [&](int32_t x) {
      const Taps t = TapsAt(r, x);
      vst1q_u8(dst1 + x, SharpOf(t, n1));
      vst1q_u8(dst2 + x, SharpOf(t, n2));
    });
    SharpSpan(s, k1, dst1, done, count);
    SharpSpan(s, k2, dst2, done, count);
  }

  template <Layout O>
  static void Pack(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                   int32_t pairs) {
    const int32_t done = ForEachVector(pairs, [&](int32_t x) {
      StorePairs<O>(luma + 2 * x, vld1q_u8(u + x), vld1q_u8(v + x), dst + 4 * x);
    });
    PackSpan<O>(luma, u, v, dst, done, pairs);
  }

  // The sharp values go straight from the registers into both packed lines.
  template <Layout O>
  static int32_t PackSharpPair(const SharpRows& su, const SharpRows& sv, const SharpKernel& k1,
                               const SharpKernel& k2, const uint8_t* luma1, const uint8_t* luma2,
                               uint8_t* dst1, uint8_t* dst2, int32_t pairs) {
    const int16x8_t n1 = NeonKernelOf(k1), n2 = NeonKernelOf(k2);
    const SharpRows ru = su, rv = sv;
    return ForEachVector(pairs, [&](int32_t x) {
      // One plane's widened rows at a time, so that the sums stay in registers.
      const Taps tu = TapsAt(ru, x);
      const uint8x16_t u1 = SharpOf(tu, n1), u2 = SharpOf(tu, n2);
      const Taps tv = TapsAt(rv, x);
      const uint8x16_t v1 = SharpOf(tv, n1), v2 = SharpOf(tv, n2);
      StorePairs<O>(luma1 + 2 * x, u1, v1, dst1 + 4 * x);
      StorePairs<O>(luma2 + 2 * x, u2, v2, dst2 + 4 * x);
    });
  }

  template <Layout O>
  static int32_t PackSharpChoice(const SharpRows& frameU, const SharpRows& frameV,
                                 const SharpRows& fieldU, const SharpRows& fieldV,
                                 const SharpKernel& kf, const SharpKernel& ki,
                                 const uint8_t* flagA, const uint8_t* flagB, const uint8_t* luma,
                                 uint8_t* dst, int32_t pairs) {
    const int16x8_t nf = NeonKernelOf(kf), ni = NeonKernelOf(ki);
    const SharpRows fu = frameU, fv = frameV, iu = fieldU, iv = fieldV;
    return ForEachVector(pairs, [&](int32_t x) {
      const Choice c = ChoiceAt(flagA, flagB, x);
      StorePairs<O>(luma + 2 * x, Chosen(c, fu, iu, nf, ni, x), Chosen(c, fv, iv, nf, ni, x),
                    dst + 4 * x);
    });
  }

  // Adaptive's choice for columns x .. x + 15, which span one block or two:
  // the lanes before the second block's first column take the first
  // block's (a nonzero decision takes the field value).
  static Choice BlockChoiceAt(const uint8_t* choices, int32_t x) {
    const int32_t first = x / kAdaptiveBlock, second = (x + kLanes - 1) / kAdaptiveBlock;
    const bool field = choices[first] != 0;
    if (second == first || (choices[second] != 0) == field)
      return {vdupq_n_u8(field ? 0 : 0xFF), !field, field};
    static constexpr uint8_t kLane[kLanes] = {0, 1, 2,  3,  4,  5,  6,  7,
                                              8, 9, 10, 11, 12, 13, 14, 15};
    const uint8x16_t before = vcltq_u8(
        vld1q_u8(kLane), vdupq_n_u8(static_cast<uint8_t>(second * kAdaptiveBlock - x)));
    return {field ? vmvnq_u8(before) : before, false, false};
  }

  // The sharp values of the blocks' choices go straight from the registers
  // into the packed line.
  template <Layout O>
  static int32_t PackSharpBlocks(const SharpRows& frameU, const SharpRows& frameV,
                                 const SharpRows& fieldU, const SharpRows& fieldV,
                                 const SharpKernel& kf, const SharpKernel& ki,
                                 const uint8_t* choices, const uint8_t* luma, uint8_t* dst,
                                 int32_t pairs) {
    const int16x8_t nf = NeonKernelOf(kf), ni = NeonKernelOf(ki);
    const SharpRows fu = frameU, fv = frameV, iu = fieldU, iv = fieldV;
    return ForEachVector(pairs, [&](int32_t x) {
      const Choice c = BlockChoiceAt(choices, x);
      StorePairs<O>(luma + 2 * x, Chosen(c, fu, iu, nf, ni, x), Chosen(c, fv, iv, nf, ni, x),
                    dst + 4 * x);
    });
  }

  static void SharpChoice(const SharpRows (&frame)[2], const SharpRows (&field)[2],
                          const SharpKernel& kf, const SharpKernel& ki, const uint8_t* flagA,
                          const uint8_t* flagB, uint8_t* dstU, uint8_t* dstV, int32_t count) {
    const int16x8_t nf = NeonKernelOf(kf), ni = NeonKernelOf(ki);
    const SharpRows fu = frame[0], fv = frame[1], iu = field[0], iv = field[1];
    const int32_t done = ForEachVector(count, [&](int32_t x) {
      const Choice c = ChoiceAt(flagA, flagB, x);
      vst1q_u8(dstU + x, Chosen(c, fu, iu, nf, ni, x));
      vst1q_u8(dstV + x, Chosen(c, fv, iv, nf, ni, x));
    });
    SharpChoiceSpan(frame[0], field[0], kf, ki, flagA, flagB, dstU, done, count);
    SharpChoiceSpan(frame[1], field[1], kf, ki, flagA, flagB, dstV, done, count);
  }

  // Sets a byte where m stands out from p and n in the same direction by at
  // least max(t, 1): the plain loop's comb test in saturating bytes (a
  // difference that saturates to 0 is no step that way).
  static uint8x16_t CombMask(uint8x16_t p, uint8x16_t m, uint8x16_t n, uint8x16_t t) {
    const uint8x16_t above = vminq_u8(vqsubq_u8(p, m), vqsubq_u8(n, m));
    const uint8x16_t below = vminq_u8(vqsubq_u8(m, p), vqsubq_u8(m, n));
    return vorrq_u8(vcgeq_u8(above, t), vcgeq_u8(below, t));
  }

  static void CombFlags(const CombLines& l, uint8_t t, uint8_t* flags, int32_t count) {
    const uint8x16_t tv = vdupq_n_u8(t > 0 ? t : 1);
    const CombLines r = l;
    const int32_t done = ForEachVector(count, [&](int32_t x) {
      const uint8x16_t u =
          CombMask(vld1q_u8(r.u[0] + x), vld1q_u8(r.u[1] + x), vld1q_u8(r.u[2] + x), tv);
      const uint8x16_t v =
          CombMask(vld1q_u8(r.v[0] + x), vld1q_u8(r.v[1] + x), vld1q_u8(r.v[2] + x), tv);
      vst1q_u8(flags + x, vorrq_u8(u, v));
    });
    CombFlagSpan(l, t, flags, done, count);
  }

  static void Select(const uint8_t* flagA, const uint8_t* flagB, const uint8_t* frame,
                     const uint8_t* field, uint8_t* dst, int32_t count) {
    const int32_t done = ForEachVector(count, [&](int32_t x) {
      const uint8x16_t keep = vceqzq_u8(vorrq_u8(vld1q_u8(flagA + x), vld1q_u8(flagB + x)));
      vst1q_u8(dst + x, vbslq_u8(keep, vld1q_u8(frame + x), vld1q_u8(field + x)));
    });
    SelectSpan(flagA, flagB, frame, field, dst, done, count);
  }
};

}  // namespace

void ConvertSharpProgressiveYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<NeonSharpRows, Layout::YUY2, SharpProgressiveRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressiveUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<NeonSharpRows, Layout::UYVY, SharpProgressiveRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpProgressivePlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<NeonSharpRows, SharpProgressiveRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpInterlacedYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<NeonSharpRows, Layout::YUY2, SharpInterlacedRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<NeonSharpRows, Layout::UYVY, SharpInterlacedRecipe>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpInterlacedPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<NeonSharpRows, SharpInterlacedRecipe>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpAutomaticYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<NeonSharpRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<NeonSharpRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<NeonSharpRows>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpAdaptiveYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<NeonSharpRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAdaptiveUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<NeonSharpRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAdaptivePlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAdaptivePlanarFrame<NeonSharpRows>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the sharp top kernels on the same schedules.
void ConvertSharpTopProgressiveYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<NeonSharpRows, Layout::YUY2, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressiveUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<NeonSharpRows, Layout::UYVY, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopProgressivePlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<NeonSharpRows, ProgressiveRecipeFor<kSharpTop>>(
      VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopInterlacedYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<NeonSharpRows, Layout::YUY2, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpScheduledPacked<NeonSharpRows, Layout::UYVY, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopInterlacedPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpScheduledPlanar<NeonSharpRows, InterlacedRecipeFor<kSharpTop>>(
      VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopAutomaticYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<NeonSharpRows, Layout::YUY2, kSharpTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<NeonSharpRows, Layout::UYVY, kSharpTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<NeonSharpRows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertSharpTopAdaptiveYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<NeonSharpRows, Layout::YUY2, kSharpTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAdaptiveUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAdaptivePackedFrame<NeonSharpRows, Layout::UYVY, kSharpTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAdaptivePlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAdaptivePlanarFrame<NeonSharpRows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}

// The bilinear top cells of Automatic and Test: the same schedules with the
// bilinear top kernels, whose 64ths give the bilinear bytes exactly.
void ConvertTopAutomaticYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<NeonSharpRows, Layout::YUY2, kBilinearTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopAutomaticUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<NeonSharpRows, Layout::UYVY, kBilinearTop>(
      VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopAutomaticPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<NeonSharpRows, kBilinearTop>(VELVANE_PLANAR_ARGUMENTS);
}
void ConvertTopTestYUY2_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpTestPackedFrame<NeonSharpRows, Layout::YUY2, kBilinearTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopTestUYVY_NEON(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpTestPackedFrame<NeonSharpRows, Layout::UYVY, kBilinearTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertTopTestPlanar_NEON(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpTestPlanarFrame<NeonSharpRows, kBilinearTop>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
