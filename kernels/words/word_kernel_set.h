// SPDX-License-Identifier: MIT
// A word kernel set (the K of kernels/words/word_frame.h) from the steps of
// one instruction set: each step function covers whole vectors from the
// start of a row and returns how far it got; the scalar loops of
// kernels/words/word_rows.h finish the row from there (called only where
// samples are left: they are out of line), so every set writes every
// sample, and the same samples. The kernel set also picks the blend a step
// is built for. The scalar set is NoWordSteps: it covers nothing.
//
// The steps S provides, each returning the samples (groups, for V210) done:
//   Mix<B>(a, b, dst, count, maximum)                   B: Mix31, Mix35, Mix71
//   Average(a, b, dst, count, maximum)                  (a + b + 1) >> 1
//   Clamp(src, dst, count, maximum)
//   CombFlags(const WordCombRows&, flags, count, depth)
//   Middle<B>(bool marker, const WordMiddleRows&, dstU, dstV, count, depth)
//                                                       B: rows.interlaced
//   TopMiddle(bool marker, const WordTopMiddleRows&, dstU, dstV, count, depth)
//   Sharp(const WordSharpRows&, const SharpKernel&, dst, count, maximum)
//   Select(flagA, flagB, field, dst, count)
//   PackV210(y, u, v, dst, width, maximum)              groups of 6 pixels
//   PackP210Luma(y, dstY, width, depth)
//   PackP210Chroma(u, v, dstUV, cw, depth)              U V pairs
#pragma once

#include <cstdint>

#include "kernels/words/word_rows.h"

namespace velvane {
namespace {

template <class S>
struct WordKernelSet {
  static void Blend(velvane::Blend blend, const uint16_t* a, const uint16_t* b, uint16_t* dst,
                    int32_t count, uint16_t maximum) {
    const int32_t done = BlendSteps(blend, a, b, dst, count, maximum);
    if (done < count) BlendWordsTail(blend, a, b, dst, done, count, maximum);
  }
  static void Average(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t count,
                      uint16_t maximum) {
    const int32_t done = S::Average(a, b, dst, count, maximum);
    if (done < count) AverageWordsTail(a, b, dst, done, count, maximum);
  }
  static void Clamp(const uint16_t* src, uint16_t* dst, int32_t count, uint16_t maximum) {
    const int32_t done = S::Clamp(src, dst, count, maximum);
    if (done < count) ClampWordsTail(src, dst, done, count, maximum);
  }
  static void CombFlags(const WordCombRows& rows, uint8_t* flags, int32_t count,
                        const WordDepth& depth) {
    const int32_t done = S::CombFlags(rows, flags, count, depth);
    if (done < count) CombFlagsWordsTail(rows, flags, done, count, depth);
  }
  static void Middle(bool marker, const WordMiddleRows& rows, uint16_t* dstU, uint16_t* dstV,
                     int32_t count, const WordDepth& depth) {
    const int32_t done =
        rows.interlaced == velvane::Blend::Mix35
            ? S::template Middle<velvane::Blend::Mix35>(marker, rows, dstU, dstV, count, depth)
            : S::template Middle<velvane::Blend::Mix71>(marker, rows, dstU, dstV, count, depth);
    if (done < count) MiddleWordsTail(marker, rows, dstU, dstV, done, count, depth);
  }
  static void TopMiddle(bool marker, const WordTopMiddleRows& rows, uint16_t* dstU,
                        uint16_t* dstV, int32_t count, const WordDepth& depth) {
    const int32_t done = S::TopMiddle(marker, rows, dstU, dstV, count, depth);
    if (done < count) TopMiddleWordsTail(marker, rows, dstU, dstV, done, count, depth);
  }
  static void Sharp(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                    int32_t count, uint16_t maximum) {
    const int32_t done = S::Sharp(rows, kernel, dst, count, maximum);
    if (done < count) SharpWordsTail(rows, kernel, dst, done, count, maximum);
  }
  static void Select(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                     uint16_t* dst, int32_t count) {
    const int32_t done = S::Select(flagA, flagB, field, dst, count);
    if (done < count) SelectWordsTail(flagA, flagB, field, dst, done, count);
  }
  static void PackV210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                       int32_t width, uint16_t maximum) {
    const int32_t steps = S::PackV210(y, u, v, dst, width, maximum);
    int32_t groups = steps;
    if (6 * (steps + 1) <= width)
      groups += PackV210Groups(y + 6 * steps, u + 3 * steps, v + 3 * steps, dst + 16 * steps,
                               width - 6 * steps, maximum);
    PackV210Tail(y, u, v, dst, groups, width, maximum);
  }
  static void PackP210(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint16_t* dstY,
                       uint16_t* dstUV, int32_t width, const WordDepth& depth) {
    const int32_t luma = S::PackP210Luma(y, dstY, width, depth);
    if (luma < width) PackP210LumaTail(y, dstY, luma, width, depth);
    const int32_t cw = (width + 1) >> 1;
    const int32_t pairs = S::PackP210Chroma(u, v, dstUV, cw, depth);
    if (pairs < cw) PackP210ChromaTail(u, v, dstUV, pairs, cw, depth);
  }

 private:
  // Copy is b unread.
  static int32_t BlendSteps(velvane::Blend blend, const uint16_t* a, const uint16_t* b,
                            uint16_t* dst, int32_t count, uint16_t maximum) {
    switch (blend) {
      case velvane::Blend::Copy: return S::Clamp(a, dst, count, maximum);
      case velvane::Blend::Mix31:
        return S::template Mix<velvane::Blend::Mix31>(a, b, dst, count, maximum);
      case velvane::Blend::Mix35:
        return S::template Mix<velvane::Blend::Mix35>(a, b, dst, count, maximum);
      case velvane::Blend::Mix71:
        return S::template Mix<velvane::Blend::Mix71>(a, b, dst, count, maximum);
      default: break;  // a blend without steps of its own: the plain loop does it all
    }
    return 0;
  }
};

// The steps of the scalar set: none, so the plain loops do every row.
struct NoWordSteps {
  template <velvane::Blend>
  static int32_t Mix(const uint16_t*, const uint16_t*, uint16_t*, int32_t, uint16_t) {
    return 0;
  }
  static int32_t Average(const uint16_t*, const uint16_t*, uint16_t*, int32_t, uint16_t) {
    return 0;
  }
  static int32_t Clamp(const uint16_t*, uint16_t*, int32_t, uint16_t) { return 0; }
  static int32_t CombFlags(const WordCombRows&, uint8_t*, int32_t, const WordDepth&) { return 0; }
  template <velvane::Blend>
  static int32_t Middle(bool, const WordMiddleRows&, uint16_t*, uint16_t*, int32_t,
                        const WordDepth&) {
    return 0;
  }
  static int32_t TopMiddle(bool, const WordTopMiddleRows&, uint16_t*, uint16_t*, int32_t,
                           const WordDepth&) {
    return 0;
  }
  static int32_t Sharp(const WordSharpRows&, const SharpKernel&, uint16_t*, int32_t, uint16_t) {
    return 0;
  }
  static int32_t Select(const uint8_t*, const uint8_t*, const uint16_t*, uint16_t*, int32_t) {
    return 0;
  }
  static int32_t PackV210(const uint16_t*, const uint16_t*, const uint16_t*, uint8_t*, int32_t,
                          uint16_t) {
    return 0;
  }
  static int32_t PackP210Luma(const uint16_t*, uint16_t*, int32_t, const WordDepth&) { return 0; }
  static int32_t PackP210Chroma(const uint16_t*, const uint16_t*, uint16_t*, int32_t,
                                const WordDepth&) {
    return 0;
  }
};

}  // namespace
}  // namespace velvane
