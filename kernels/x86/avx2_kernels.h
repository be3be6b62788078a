// SPDX-License-Identifier: MIT
// The AVX2 kernel sets of kernels/frame_schedule.h, for the files compiled
// with -mavx2: Kernels<false> stores through the caches, Kernels<true>
// streams its whole-vector stores around them (see StreamsFrame). Copied
// packed lines go through the plain pack primitive.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/row_primitives.h"
#include "kernels/x86/blend_avx2.h"

namespace velvane::avx2 {
namespace {

// Destinations of at least this many bytes leave the caches behind anyway:
// their stores stream, which saves reading every destination line into the
// cache before it is overwritten. Smaller ones stay in cache for whoever
// reads them next, where streaming costs a trip to memory. Measured with
// bench/convert_bench on a 16 MB last-level cache, streaming against cached
// stores: 1280x720 and 1920x1080 (1.8 and 4.1 MB out) lose 10-25%,
// 2560x1440 (7.4 MB) gains 25-30%, 3840x2160 (16.6 MB) halves the time.
constexpr int64_t kStreamingBytes = int64_t{6} << 20;

// Whether a frame streams: large enough, and every destination row starts
// on a boundary of the streaming stores' width (32 bytes here, 64 for
// AVX-512), as they need.
inline bool StreamsFrame(int64_t destinationBytes, const uint8_t* const* rows,
                         const int32_t* pitches, int planes, uint32_t alignment = 32) {
  if (destinationBytes < kStreamingBytes) return false;
  for (int p = 0; p < planes; ++p) {
    if ((reinterpret_cast<uintptr_t>(rows[p]) | static_cast<uint32_t>(pitches[p])) &
        (alignment - 1))
      return false;
  }
  return true;
}

// After a streaming frame: its stores are globally visible before the
// routine returns, like ordinary ones.
inline void EndStreaming() { _mm_sfence(); }

template <bool kStream>
struct Kernels {
  // A copied line takes the blends' pack (half the lines of the top
  // siting copy); the pairs past its whole passes go through the pack
  // primitive.
  template <Layout O>
  static int32_t PackCopy(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                          int32_t width) {
    const int32_t pairs = width >> 1;
    const int32_t done = PackRowBlend<O, CopyFormula, kStream>(luma, u, u, v, v, dst, pairs);
    if (pairs > done)
      (O == Layout::YUY2 ? PackRowYUY2 : PackRowUYVY)(luma + 2 * done, u + done, v + done,
                                                      dst + 4 * done, pairs - done);
    return pairs;
  }

  template <Layout O>
  static int32_t PackBlend(Blend blend, const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, int32_t width) {
    const int32_t pairs = width >> 1;
    switch (blend) {
      case Blend::Mix31:
        return PackRowBlend<O, Mix31Formula, kStream>(luma, ua, ub, va, vb, dst, pairs);
      case Blend::Mix35:
        return PackRowBlend<O, Mix35Formula, kStream>(luma, ua, ub, va, vb, dst, pairs);
      case Blend::Mix11:
        return PackRowBlend<O, Mix11Formula, kStream>(luma, ua, ub, va, vb, dst, pairs);
      default:
        return PackRowBlend<O, Mix71Formula, kStream>(luma, ua, ub, va, vb, dst, pairs);
    }
  }

  static int32_t ChromaBlend(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* dst,
                             int32_t count) {
    switch (blend) {
      case Blend::Mix31:
        return ChromaRowBlend<Mix31Formula, kStream>(a, b, dst, count);
      case Blend::Mix35:
        return ChromaRowBlend<Mix35Formula, kStream>(a, b, dst, count);
      case Blend::Mix11:
        return ChromaRowBlend<Mix11Formula, kStream>(a, b, dst, count);
      default:
        return ChromaRowBlend<Mix71Formula, kStream>(a, b, dst, count);
    }
  }

  static void CopyLuma(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                       int32_t srcModulo, int32_t dstModulo) {
    if (kStream)
      StreamCopyRows(src, dst, width, height, intptr_t{width} + srcModulo,
                     intptr_t{width} + dstModulo);
    else
      CopyLumaPlane(src, dst, width, height, srcModulo, dstModulo);
  }
};

}  // namespace
}  // namespace velvane::avx2
