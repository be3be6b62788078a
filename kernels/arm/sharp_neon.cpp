// SPDX-License-Identifier: MIT
// The sharp filter's frame routines on NEON: the schedules of
// kernels/sharp_schedule.h with 16-sample row kernels.
//
// NEON multiplies signed bytes by signed bytes into 16-bit lanes
// (smlal), but the samples are unsigned. Flipping a sample's top bit gives
// the signed byte a - 128, and
//
//   sum w_i a_i  =  sum w_i (a_i - 128)  +  128 sum w_i,
//
// so each lane starts at 128 sum w_i + 32 (the rounding) and adds the six
// signed products. The running sum wraps modulo 2^16 like any 16-bit add,
// and the final one is the scalar sum + 32 exactly, since no kernel's
// positive or negative weights add up to more than 127 (asserted below).
// sqshrun then shifts it right by 6 arithmetically and saturates it to
// 0 .. 255: the scalar formula's rounding and clamp, with no second rounding
// of its own.
//
// Spans that no whole vector covers go through the plain loops; a line of
// 16 or more takes a last vector that may overlap the one before (the
// values are the same).
#include <arm_neon.h>

#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"

namespace velvane {

namespace {

constexpr int32_t kLanes = 16;

// Whether every sum of a kernel, plus the rounding, lies within 16 bits:
// |sum| <= 127 * 255 + 32 < 2^15.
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

// A kernel as NEON operands: each weight in every lane, and the start of
// every lane's sum.
struct NeonKernel {
  int8x16_t weight[kSharpTaps];
  int16x8_t start;
};

inline NeonKernel NeonKernelOf(const SharpKernel& k) {
  NeonKernel n;
  for (int32_t i = 0; i < kSharpTaps; ++i) n.weight[i] = vdupq_n_s8(k.weight[i]);
  n.start = vdupq_n_s16(static_cast<int16_t>(128 * WeightSum(k) + 32));
  return n;
}

// The six rows' samples at columns x .. x + 15, as signed bytes a - 128.
struct Taps {
  int8x16_t row[kSharpTaps];
};

inline Taps TapsAt(const SharpRows& s, int32_t x) {
  Taps t;
  const uint8x16_t flip = vdupq_n_u8(0x80);
  for (int32_t i = 0; i < kSharpTaps; ++i)
    t.row[i] = vreinterpretq_s8_u8(veorq_u8(vld1q_u8(s.row[i] + x), flip));
  return t;
}

inline uint8x16_t SharpOf(const Taps& t, const NeonKernel& k) {
  int16x8_t lo = k.start, hi = k.start;
  for (int32_t i = 0; i < kSharpTaps; ++i) {
    lo = vmlal_s8(lo, vget_low_s8(t.row[i]), vget_low_s8(k.weight[i]));
    hi = vmlal_high_s8(hi, t.row[i], k.weight[i]);
  }
  return vqshrun_high_n_s16(vqshrun_n_s16(lo, 6), hi, 6);
}

// Calls step(x) for columns x .. x + 15 of a span of `count`, the last
// vector ending at the span's end; returns the columns covered (0 where the
// span is shorter than a vector).
template <class StepFn>
inline int32_t ForEachVector(int32_t count, StepFn step) {
  if (count < kLanes) return 0;
  for (int32_t x = 0; x + kLanes < count; x += kLanes) step(x);
  step(count - kLanes);
  return count;
}

// 16 pairs: 32 luma bytes (deinterleaved into first and second of each
// pair) with 16 values of U and of V into 64 packed bytes.
template <Layout O>
inline void StorePairs(const uint8_t* luma, uint8x16_t u, uint8x16_t v, uint8_t* dst) {
  const uint8x16x2_t y = vld2q_u8(luma);
  uint8x16x4_t out;
  if (O == Layout::YUY2) {
    out.val[0] = y.val[0], out.val[1] = u, out.val[2] = y.val[1], out.val[3] = v;
  } else {
    out.val[0] = u, out.val[1] = y.val[0], out.val[2] = v, out.val[3] = y.val[1];
  }
  vst4q_u8(dst, out);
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
                         const NeonKernel& kf, const NeonKernel& ki, int32_t x) {
  if (c.allFrame) return SharpOf(TapsAt(frame, x), kf);
  if (c.allField) return SharpOf(TapsAt(field, x), ki);
  return vbslq_u8(c.keep, SharpOf(TapsAt(frame, x), kf), SharpOf(TapsAt(field, x), ki));
}

// Adaptive's fused step is the plain set's (none): the chunked path does it.
struct NeonSharpRows : PlainSharpRows {
  static void Sharp(const SharpRows& s, const SharpKernel& k, uint8_t* dst, int32_t count) {
    const NeonKernel n = NeonKernelOf(k);
    const int32_t done = ForEachVector(
        count, [&](int32_t x) { vst1q_u8(dst + x, SharpOf(TapsAt(s, x), n)); });
    SharpSpan(s, k, dst, done, count);
  }

  static void SharpPair(const SharpRows& s, const SharpKernel& k1, const SharpKernel& k2,
                        uint8_t* dst1, uint8_t* dst2, int32_t count) {
    const NeonKernel n1 = NeonKernelOf(k1), n2 = NeonKernelOf(k2);
    const int32_t done = ForEachVector(count, [&](int32_t x) {
      const Taps t = TapsAt(s, x);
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
    const NeonKernel n1 = NeonKernelOf(k1), n2 = NeonKernelOf(k2);
    return ForEachVector(pairs, [&](int32_t x) {
      const Taps tu = TapsAt(su, x), tv = TapsAt(sv, x);
      StorePairs<O>(luma1 + 2 * x, SharpOf(tu, n1), SharpOf(tv, n1), dst1 + 4 * x);
      StorePairs<O>(luma2 + 2 * x, SharpOf(tu, n2), SharpOf(tv, n2), dst2 + 4 * x);
    });
  }

  template <Layout O>
  static int32_t PackSharpChoice(const SharpRows& frameU, const SharpRows& frameV,
                                 const SharpRows& fieldU, const SharpRows& fieldV,
                                 const SharpKernel& kf, const SharpKernel& ki,
                                 const uint8_t* flagA, const uint8_t* flagB, const uint8_t* luma,
                                 uint8_t* dst, int32_t pairs) {
    const NeonKernel nf = NeonKernelOf(kf), ni = NeonKernelOf(ki);
    return ForEachVector(pairs, [&](int32_t x) {
      const Choice c = ChoiceAt(flagA, flagB, x);
      StorePairs<O>(luma + 2 * x, Chosen(c, frameU, fieldU, nf, ni, x),
                    Chosen(c, frameV, fieldV, nf, ni, x), dst + 4 * x);
    });
  }

  static void SharpChoice(const SharpRows (&frame)[2], const SharpRows (&field)[2],
                          const SharpKernel& kf, const SharpKernel& ki, const uint8_t* flagA,
                          const uint8_t* flagB, uint8_t* dstU, uint8_t* dstV, int32_t count) {
    const NeonKernel nf = NeonKernelOf(kf), ni = NeonKernelOf(ki);
    const int32_t done = ForEachVector(count, [&](int32_t x) {
      const Choice c = ChoiceAt(flagA, flagB, x);
      vst1q_u8(dstU + x, Chosen(c, frame[0], field[0], nf, ni, x));
      vst1q_u8(dstV + x, Chosen(c, frame[1], field[1], nf, ni, x));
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
    const int32_t done = ForEachVector(count, [&](int32_t x) {
      const uint8x16_t u =
          CombMask(vld1q_u8(l.u[0] + x), vld1q_u8(l.u[1] + x), vld1q_u8(l.u[2] + x), tv);
      const uint8x16_t v =
          CombMask(vld1q_u8(l.v[0] + x), vld1q_u8(l.v[1] + x), vld1q_u8(l.v[2] + x), tv);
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

}  // namespace velvane
