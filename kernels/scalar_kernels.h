// SPDX-License-Identifier: MIT
// The scalar kernel set of kernels/frame_schedule.h and kernels/comb_frame.h:
// no row kernel of its own, so the scalar loops of kernels/line_tails.h
// write every blended row and every middle line from its first column; the
// pack step is the pack primitives.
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
  // Fused: a blended packed line is the pair loop of kernels/line_tails.h
  // from its first pair, not blended chroma buffers and the pack step.
  // Measured one thread, YUY2, median of 3 (the generic path's time over
  // this one's): at 1920x1080 1.12 Progressive, 1.12 Interlaced, 1.03 and
  // 1.16 top-sited; at 3840x2160 1.07 Progressive but 0.79 Interlaced and
  // 0.50, 0.59 top-sited. Kept for the plug-in's frames (centre siting, HD).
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
  // No fused middle lines: the column loops into the chunk buffers and the
  // pack step beat the packed column loop (measured as above: Automatic
  // 0.88 at 1920x1080 and 0.87 at 3840x2160, Test 0.97 and 0.98; top-sited
  // Automatic 0.91 and 0.91, Test 1.06 and 1.10).
  template <CombMode F, Blend B, bool kComputes>
  static int32_t ChromaMiddle(const MiddleLine&, const ChromaSource&, uint8_t*, uint8_t*, int32_t,
                              uint8_t) {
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
