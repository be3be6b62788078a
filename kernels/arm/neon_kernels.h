// SPDX-License-Identifier: MIT
// The NEON kernel set of kernels/frame_schedule.h, and the blends and row
// loops the NEON routine files share. A blended packed line takes the row
// kernel of its blend for its whole steps of 8 pairs, a planar chroma row
// for its whole steps of 8 samples; copied lines and the luma plane go
// through the plain primitives.
#pragma once

#include <arm_neon.h>

#include <cstdint>

#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/row_primitives.h"
#include "kernels/arm/neon_routines.h"

namespace velvane::neon {
namespace {

// The blends on 8 samples, widened to 16 bits (at most 8 * 255) and
// narrowed by a rounding shift, which adds half the divisor first.
struct Mix31Formula {  // (3a + b + 2) >> 2
  static uint8x8_t Mix(uint8x8_t a, uint8x8_t b) {
    return vrshrn_n_u16(vmlal_u8(vmovl_u8(b), a, vdup_n_u8(3)), 2);
  }
};
struct Mix35Formula {  // (3a + 5b + 4) >> 3
  static uint8x8_t Mix(uint8x8_t a, uint8x8_t b) {
    return vrshrn_n_u16(vmlal_u8(vmull_u8(a, vdup_n_u8(3)), b, vdup_n_u8(5)), 3);
  }
};
struct Mix71Formula {  // (7a + b + 4) >> 3
  static uint8x8_t Mix(uint8x8_t a, uint8x8_t b) {
    return vrshrn_n_u16(vmlal_u8(vmovl_u8(b), a, vdup_n_u8(7)), 3);
  }
};

struct Mix11Formula {  // (a + b + 1) >> 1, the top siting's half-way blend
  static uint8x8_t Mix(uint8x8_t a, uint8x8_t b) { return vrhadd_u8(a, b); }
};

// 8 pairs a step: the blended U and V zipped into U0 V0 U1 V1 ..., then
// interleaved byte by byte with 16 luma bytes, chroma second (YUY2) or
// first (UYVY).
template <Layout O, typename F>
void PackRowBlend(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub, const uint8_t* va,
                  const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  for (uint32_t s = 0; s < steps; ++s, luma += 16, ua += 8, ub += 8, va += 8, vb += 8,
                dst += 32) {
    const uint8x8_t u = F::Mix(vld1_u8(ua), vld1_u8(ub));
    const uint8x8_t v = F::Mix(vld1_u8(va), vld1_u8(vb));
    const uint8x16_t uv = vcombine_u8(vzip1_u8(u, v), vzip2_u8(u, v));
    const uint8x16_t y = vld1q_u8(luma);
    uint8x16x2_t out;
    out.val[0] = O == Layout::YUY2 ? y : uv;
    out.val[1] = O == Layout::YUY2 ? uv : y;
    vst2q_u8(dst, out);
  }
}

template <typename F>
void ChromaRowBlend(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps) {
  for (uint32_t s = 0; s < steps; ++s, a += 8, b += 8, dst += 8)
    vst1_u8(dst, F::Mix(vld1_u8(a), vld1_u8(b)));
}

struct Kernels {
  template <Layout O>
  static int32_t PackCopy(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                          int32_t width) {
    const int32_t pairs = width >> 1;
    if (pairs > 0) (O == Layout::YUY2 ? PackRowYUY2 : PackRowUYVY)(luma, u, v, dst, pairs);
    return pairs;
  }

  template <Layout O>
  static int32_t PackBlend(Blend blend, const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, int32_t width) {
    // Whole steps of 8 pairs, with both luma bytes of each pair in the row.
    const uint32_t steps = static_cast<uint32_t>(width >> 4);
    if (steps == 0) return 0;
    const bool yuy2 = O == Layout::YUY2;
    switch (blend) {
      case Blend::Mix31:
        (yuy2 ? PackRowYUY2Mix31_NEON : PackRowUYVYMix31_NEON)(luma, ua, ub, va, vb, dst, steps);
        break;
      case Blend::Mix35:
        (yuy2 ? PackRowYUY2Mix35_NEON : PackRowUYVYMix35_NEON)(luma, ua, ub, va, vb, dst, steps);
        break;
      case Blend::Mix11:
        (yuy2 ? PackRowYUY2Mix11_NEON : PackRowUYVYMix11_NEON)(luma, ua, ub, va, vb, dst, steps);
        break;
      default:
        (yuy2 ? PackRowYUY2Mix71_NEON : PackRowUYVYMix71_NEON)(luma, ua, ub, va, vb, dst, steps);
        break;
    }
    return 8 * static_cast<int32_t>(steps);
  }

  static int32_t ChromaBlend(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* dst,
                             int32_t count) {
    const uint32_t steps = static_cast<uint32_t>(count >> 3);
    if (steps == 0) return 0;
    switch (blend) {
      case Blend::Mix31:
        ChromaRowMix31_NEON(a, b, dst, steps);
        break;
      case Blend::Mix35:
        ChromaRowMix35_NEON(a, b, dst, steps);
        break;
      case Blend::Mix11:
        ChromaRowMix11_NEON(a, b, dst, steps);
        break;
      default:
        ChromaRowMix71_NEON(a, b, dst, steps);
        break;
    }
    return 8 * static_cast<int32_t>(steps);
  }

  static void CopyLuma(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                       int32_t srcModulo, int32_t dstModulo) {
    CopyLumaPlane(src, dst, width, height, srcModulo, dstModulo);
  }
};

}  // namespace
}  // namespace velvane::neon
