// SPDX-License-Identifier: MIT
// The NEON kernel set of kernels/frame_schedule.h, and the blends and row
// loops the NEON routine files share. A blended packed line takes the row
// kernel of its blend for its whole steps of 8 pairs, a planar chroma row
// for its whole steps of 8 samples (the kernels run them two at a time in
// 128-bit registers); copied lines and the luma plane go through the plain
// primitives.
#pragma once

#include <arm_neon.h>

#include <cstdint>

#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/row_primitives.h"
#include "kernels/arm/neon_routines.h"

namespace velvane::neon {
namespace {

// The blends with the halving adds, both exact for any two bytes: urhadd
// gives up(x, y) = (x + y + 1) >> 1 and uhadd down(x, y) = (x + y) >> 1, and
// nested averages are exact quarters and eighths: Mix31(a, b) =
// up(a, down(a, b)), Mix71(a, b) = up(a, down(a, down(a, b))), Mix35(a, b) =
// up(b, down(a, down(a, b))). Each on 16 samples, and on 8 for a last step.
struct Mix31Formula {  // (3a + b + 2) >> 2
  static uint8x16_t Mix(uint8x16_t a, uint8x16_t b) { return vrhaddq_u8(a, vhaddq_u8(a, b)); }
  static uint8x8_t Mix(uint8x8_t a, uint8x8_t b) { return vrhadd_u8(a, vhadd_u8(a, b)); }
};
struct Mix35Formula {  // (3a + 5b + 4) >> 3
  static uint8x16_t Mix(uint8x16_t a, uint8x16_t b) {
    return vrhaddq_u8(b, vhaddq_u8(a, vhaddq_u8(a, b)));
  }
  static uint8x8_t Mix(uint8x8_t a, uint8x8_t b) { return vrhadd_u8(b, vhadd_u8(a, vhadd_u8(a, b))); }
};
struct Mix71Formula {  // (7a + b + 4) >> 3
  static uint8x16_t Mix(uint8x16_t a, uint8x16_t b) {
    return vrhaddq_u8(a, vhaddq_u8(a, vhaddq_u8(a, b)));
  }
  static uint8x8_t Mix(uint8x8_t a, uint8x8_t b) { return vrhadd_u8(a, vhadd_u8(a, vhadd_u8(a, b))); }
};
struct Mix11Formula {  // (a + b + 1) >> 1, the top siting's half-way blend
  static uint8x16_t Mix(uint8x16_t a, uint8x16_t b) { return vrhaddq_u8(a, b); }
  static uint8x8_t Mix(uint8x8_t a, uint8x8_t b) { return vrhadd_u8(a, b); }
};

// 16 pairs a step, and one step of 8 where the count of 8-pair steps is odd:
// the luma split into even and odd samples (ld2), then one interleaving
// store of four registers (st4): Y0 U Y1 V for YUY2, U Y0 V Y1 for UYVY.
template <Layout O>
inline void StorePackedPairs(uint8_t* dst, uint8x16x2_t y, uint8x16_t u, uint8x16_t v) {
  vst4q_u8(dst, O == Layout::YUY2 ? uint8x16x4_t{{y.val[0], u, y.val[1], v}}
                                  : uint8x16x4_t{{u, y.val[0], v, y.val[1]}});
}
template <Layout O>
inline void StorePackedPairs(uint8_t* dst, uint8x8x2_t y, uint8x8_t u, uint8x8_t v) {
  vst4_u8(dst, O == Layout::YUY2 ? uint8x8x4_t{{y.val[0], u, y.val[1], v}}
                                 : uint8x8x4_t{{u, y.val[0], v, y.val[1]}});
}

template <Layout O, typename F>
void PackRowBlend(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub, const uint8_t* va,
                  const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  for (uint32_t s = steps >> 1; s > 0;
       --s, luma += 32, ua += 16, ub += 16, va += 16, vb += 16, dst += 64)
    StorePackedPairs<O>(dst, vld2q_u8(luma), F::Mix(vld1q_u8(ua), vld1q_u8(ub)),
                        F::Mix(vld1q_u8(va), vld1q_u8(vb)));
  if (steps & 1)
    StorePackedPairs<O>(dst, vld2_u8(luma), F::Mix(vld1_u8(ua), vld1_u8(ub)),
                        F::Mix(vld1_u8(va), vld1_u8(vb)));
}

// 16 samples a step, and one step of 8 where the count of 8-sample steps is
// odd.
template <typename F>
void ChromaRowBlend(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps) {
  for (uint32_t s = steps >> 1; s > 0; --s, a += 16, b += 16, dst += 16)
    vst1q_u8(dst, F::Mix(vld1q_u8(a), vld1q_u8(b)));
  if (steps & 1) vst1_u8(dst, F::Mix(vld1_u8(a), vld1_u8(b)));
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
