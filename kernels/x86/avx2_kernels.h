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
#include "kernels/line_tails.h"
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

// Whether a frame streams with row heads: large enough and every row on a
// multiple of `granule` bytes (4 for the pairs of packed rows, 1 for planar
// ones). Each row streams only the whole cache lines it covers; the bytes
// before the first (RowHead) and after the last go through the caches. A
// line is never written both ways, which costs far more than caching it: a
// destination off the grid keeps the aligned frame's speed.
inline bool StreamsFrameWithHeads(int64_t destinationBytes, const uint8_t* const* rows,
                                  const int32_t* pitches, int planes, uint32_t granule) {
  if (destinationBytes < kStreamingBytes) return false;
  for (int p = 0; p < planes; ++p) {
    if ((reinterpret_cast<uintptr_t>(rows[p]) | static_cast<uint32_t>(pitches[p])) &
        (granule - 1))
      return false;
  }
  return true;
}

// The bytes from `dst` to the next cache line.
inline int32_t RowHead(const uint8_t* dst) {
  return static_cast<int32_t>((0 - reinterpret_cast<uintptr_t>(dst)) & 63);
}

// After a streaming frame: its stores are globally visible before the
// routine returns, like ordinary ones.
inline void EndStreaming() { _mm_sfence(); }

template <bool kStream>
struct Kernels {
  // The twin that fills the chunk buffers of a packed line: stores into a
  // buffer that is read back at once must not stream.
  using Cached = Kernels<false>;

  // Whole passes of a packed line. Streaming, a row off the 64-byte grid
  // (on 4 bytes, see StreamsFrameWithHeads) first writes its head of at most
  // 15 pairs through the caches, by passes of 8 and the pair loop; the
  // streamed passes of 128 bytes then start and end on lines, and the
  // rest of the row is cached.
  template <Layout O, class F>
  static int32_t PackPasses(Blend blend, const uint8_t* luma, const uint8_t* ua,
                            const uint8_t* ub, const uint8_t* va, const uint8_t* vb, uint8_t* dst,
                            int32_t pairs) {
    const int32_t head = kStream ? RowHead(dst) >> 2 : 0;
    if (head == 0) return PackRowBlend<O, F, kStream>(luma, ua, ub, va, vb, dst, pairs);
    if (pairs < head + 32) return PackRowBlend<O, F, false>(luma, ua, ub, va, vb, dst, pairs);
    const int32_t passes = PackRowBlend<O, F, false>(luma, ua, ub, va, vb, dst, head & ~7);
    if (passes < head) PackLineTail(O, blend, luma, ua, ub, va, vb, dst, passes, 2 * head);
    return head + PackRowBlend<O, F, true>(luma + 2 * head, ua + head, ub + head, va + head,
                                           vb + head, dst + 4 * head, pairs - head);
  }

  // Whole passes of a chroma row: streaming, its whole lines stream (the
  // head of a row off the grid through the caches, as above), the rest is
  // cached.
  template <class F>
  static int32_t ChromaPasses(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* dst,
                              int32_t count) {
    if (!kStream) return ChromaRowBlend<F, false>(a, b, dst, count);
    const int32_t head = RowHead(dst);
    if (count < head + 64) return ChromaRowBlend<F, false>(a, b, dst, count);
    const int32_t passes = ChromaRowBlend<F, false>(a, b, dst, head & ~7);
    if (passes < head) ChromaRowTail(blend, a, b, dst, passes, head);
    const int32_t lines = (count - head) & ~63;
    ChromaRowBlend<F, true>(a + head, b + head, dst + head, lines);
    const int32_t x = head + lines;
    return x + ChromaRowBlend<F, false>(a + x, b + x, dst + x, count - x);
  }

  // A copied line takes the blends' pack (half the lines of the top
  // siting copy); the pairs past its whole passes go through the pack
  // primitive.
  template <Layout O>
  static int32_t PackCopy(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                          int32_t width) {
    const int32_t pairs = width >> 1;
    const int32_t done = PackPasses<O, CopyFormula>(Blend::Copy, luma, u, u, v, v, dst, pairs);
    if (pairs > done)
      (O == Layout::YUY2 ? PackRowYUY2 : PackRowUYVY)(luma + 2 * done, u + done, v + done,
                                                      dst + 4 * done, pairs - done);
    return pairs;
  }

  // Fused, kept: measured one thread, YUY2, median of 3, the generic path
  // (blended chroma buffers, then the pack step) takes 1.41 (Progressive),
  // 1.30 (Interlaced), 1.24 and 1.18 (top-sited) times as long at
  // 1920x1080, and the same time (0.99 to 1.00) at 3840x2160, which streams.
  template <Layout O>
  static int32_t PackBlend(Blend blend, const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, int32_t width) {
    const int32_t pairs = width >> 1;
    switch (blend) {
      case Blend::Mix31:
        return PackPasses<O, Mix31Formula>(blend, luma, ua, ub, va, vb, dst, pairs);
      case Blend::Mix35:
        return PackPasses<O, Mix35Formula>(blend, luma, ua, ub, va, vb, dst, pairs);
      case Blend::Mix11:
        return PackPasses<O, Mix11Formula>(blend, luma, ua, ub, va, vb, dst, pairs);
      default:
        return PackPasses<O, Mix71Formula>(blend, luma, ua, ub, va, vb, dst, pairs);
    }
  }

  static int32_t ChromaBlend(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* dst,
                             int32_t count) {
    switch (blend) {
      case Blend::Mix31:
        return ChromaPasses<Mix31Formula>(blend, a, b, dst, count);
      case Blend::Mix35:
        return ChromaPasses<Mix35Formula>(blend, a, b, dst, count);
      case Blend::Mix11:
        return ChromaPasses<Mix11Formula>(blend, a, b, dst, count);
      default:
        return ChromaPasses<Mix71Formula>(blend, a, b, dst, count);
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
