// SPDX-License-Identifier: MIT
// The scalar kernel set of kernels/frame_schedule.h and kernels/comb_frame.h:
// no row kernel of its own, so the scalar pair loops of kernels/line_tails.h
// write every blended and every middle line from its first column; copied
// packed lines go through the pack primitives.
#pragma once

#include <cstdint>

#include "kernels/comb_schedule.h"
#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/row_primitives.h"

namespace velvane::scalar {
namespace {

struct Kernels {
  template <Layout O>
  static int32_t PackCopy(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                          int32_t width) {
    const int32_t pairs = width >> 1;
    if (pairs > 0) (O == Layout::YUY2 ? PackRowYUY2 : PackRowUYVY)(luma, u, v, dst, pairs);
    return pairs;
  }
  template <Layout O>
  static int32_t PackBlend(Blend, const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*,
                           const uint8_t*, uint8_t*, int32_t) {
    return 0;
  }
  static int32_t ChromaBlend(Blend, const uint8_t*, const uint8_t*, uint8_t*, int32_t) {
    return 0;
  }
  static void CopyLuma(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                       int32_t srcModulo, int32_t dstModulo) {
    CopyLumaPlane(src, dst, width, height, srcModulo, dstModulo);
  }
  template <Layout O, CombMode F, Blend B, bool kComputes>
  static int32_t PackMiddle(const MiddleLine&, const ChromaSource&, const uint8_t*, uint8_t*,
                            int32_t, uint8_t) {
    return 0;
  }
  template <CombMode F, Blend B, bool kComputes>
  static int32_t ChromaMiddle(const MiddleLine&, const ChromaSource&, uint8_t*, uint8_t*, int32_t,
                              uint8_t) {
    return 0;
  }
  template <Layout O, CombMode F, bool kComputes>
  static int32_t PackTopMiddle(const TopMiddleRows&, const uint8_t*, uint8_t*, int32_t, uint8_t) {
    return 0;
  }
  template <CombMode F, bool kComputes>
  static int32_t ChromaTopMiddle(const TopMiddleRows&, uint8_t*, uint8_t*, int32_t, uint8_t) {
    return 0;
  }
  static int32_t CombFlags(const CombLines&, uint8_t*, int32_t, uint8_t) { return 0; }
};

}  // namespace
}  // namespace velvane::scalar
