// SPDX-License-Identifier: MIT
// The SSE2 kernel set of kernels/frame_schedule.h and kernels/comb_frame.h,
// for the files compiled with -msse2. A blended packed line takes the row
// kernel of its blend for its whole steps of 4 pixels, a planar chroma row
// for its whole steps of 8 samples; copied lines and the luma plane go
// through the plain primitives.
#pragma once

#include <cstdint>

#include "kernels/comb_schedule.h"
#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/row_primitives.h"
#include "kernels/x86/comb_kernels_sse2.h"
#include "kernels/x86/sse2_routines.h"

namespace velvane::sse2 {
namespace {

struct Kernels {
  template <Layout O>
  static int32_t PackCopy(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                          int32_t width) {
    const int32_t pairs = width >> 1;
    if (pairs > 0) (O == Layout::YUY2 ? PackRowYUY2 : PackRowUYVY)(luma, u, v, dst, pairs);
    return pairs;
  }

  // Fused, kept: measured one thread, YUY2, median of 3, the generic path
  // (blended chroma buffers, then the pack step) takes 1.55 (Progressive),
  // 1.57 (Interlaced), 1.24 and 1.28 (top-sited) times as long at
  // 1920x1080; at 3840x2160 1.07 Progressive, but 0.89 Interlaced and 0.72,
  // 0.79 top-sited, where this loses.
  template <Layout O>
  static int32_t PackBlend(Blend blend, const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, int32_t width) {
    const uint32_t steps = static_cast<uint32_t>(width >> 2);
    if (steps == 0) return 0;
    const bool yuy2 = O == Layout::YUY2;
    switch (blend) {
      case Blend::Mix31:
        (yuy2 ? PackRowYUY2Mix31_SSE2 : PackRowUYVYMix31_SSE2)(luma, ua, ub, va, vb, dst, steps);
        break;
      case Blend::Mix35:
        (yuy2 ? PackRowYUY2Mix35_SSE2 : PackRowUYVYMix35_SSE2)(luma, ua, ub, va, vb, dst, steps);
        break;
      case Blend::Mix11:
        (yuy2 ? PackRowYUY2Mix11_SSE2 : PackRowUYVYMix11_SSE2)(luma, ua, ub, va, vb, dst, steps);
        break;
      default:
        (yuy2 ? PackRowYUY2Mix71_SSE2 : PackRowUYVYMix71_SSE2)(luma, ua, ub, va, vb, dst, steps);
        break;
    }
    return 2 * static_cast<int32_t>(steps);
  }

  static int32_t ChromaBlend(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* dst,
                             int32_t count) {
    const uint32_t steps = static_cast<uint32_t>(count >> 3);
    if (steps == 0) return 0;
    switch (blend) {
      case Blend::Mix31:
        ChromaRowMix31_SSE2(a, b, dst, steps);
        break;
      case Blend::Mix35:
        ChromaRowMix35_SSE2(a, b, dst, steps);
        break;
      case Blend::Mix11:
        ChromaRowMix11_SSE2(a, b, dst, steps);
        break;
      default:
        ChromaRowMix71_SSE2(a, b, dst, steps);
        break;
    }
    return 8 * static_cast<int32_t>(steps);
  }

  static void CopyLuma(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                       int32_t srcModulo, int32_t dstModulo) {
    CopyLumaPlane(src, dst, width, height, srcModulo, dstModulo);
  }

  // Fused, kept: the generic path takes 1.30 (Automatic) and 1.96 (Test)
  // times as long at 1920x1080, 1.11 and 1.47 at 3840x2160.
  template <Layout O, CombMode F, Blend B, bool kComputes>
  static int32_t PackMiddle(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma,
                            uint8_t* dst, int32_t width, uint8_t threshold) {
    return PackMiddleLine<O, F, B, kComputes>(m, c, luma, dst, width, threshold);
  }

  template <CombMode F, Blend B, bool kComputes>
  static int32_t ChromaMiddle(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU,
                              uint8_t* dstV, int32_t count, uint8_t threshold) {
    return ChromaMiddleLine<F, B, kComputes>(m, c, dstU, dstV, count, threshold);
  }

  // Fused, kept: the generic path takes 1.27 (Automatic) and 2.07 (Test)
  // times as long at 1920x1080; at 3840x2160 0.88 Automatic, 1.48 Test.
  template <Layout O, CombMode F, bool kComputes>
  static int32_t PackTopMiddle(const TopMiddleRows& r, const uint8_t* luma, uint8_t* dst,
                               int32_t width, uint8_t threshold) {
    return PackTopMiddleLine<O, F, kComputes>(r, luma, dst, width, threshold);
  }

  template <CombMode F, bool kComputes>
  static int32_t ChromaTopMiddle(const TopMiddleRows& r, uint8_t* dstU, uint8_t* dstV,
                                 int32_t count, uint8_t threshold) {
    return ChromaTopMiddleLine<F, kComputes>(r, dstU, dstV, count, threshold);
  }

  static int32_t CombFlags(const CombLines& l, uint8_t* flags, int32_t count, uint8_t threshold) {
    return StoreCombFlags(l, flags, count, threshold);
  }
};

}  // namespace
}  // namespace velvane::sse2
