// SPDX-License-Identifier: MIT
// Adaptive mode on words: the decision of kernels/adaptive_evidence.h, per
// pair of lines and block of 48 chroma columns, with the misfits measured
// on the clamped words and the floor scaled to the depth, F = 16 << (bits -
// 8), so that flat blocks stay progressive at every depth:
//
//   interlaced when (chroma field + F) * (min(luma field, luma frame) + F)
//                     < (chroma frame + F) * (luma frame + F)
//
// Sums stay within 32 bits (3 lines x 2 planes x 48 x 65535 for chroma) and
// their products within 64.
#pragma once

#include <cstdint>

#include "kernels/line_schedule.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_rows.h"

namespace velvane {
namespace {

constexpr int32_t kWordAdaptiveBlock = 48;

inline int32_t MirrorWordLine(int32_t n, int32_t lines) {
  if (n < 0) return -n;
  if (n >= lines) return 2 * (lines - 1) - n;
  return n;
}

struct WordMisfits {
  uint32_t frame = 0;
  uint32_t field = 0;
};

// Misfits of columns [begin, end) of line n of a plane of `lines` lines.
inline WordMisfits WordRowMisfits(const uint16_t* plane, int32_t pitch, int32_t n, int32_t lines,
                                  int32_t begin, int32_t end, uint16_t maximum) {
  const uint16_t* r[5];
  for (int32_t i = 0; i < 5; ++i) r[i] = WordRow(plane, pitch, MirrorWordLine(n - 2 + i, lines));
  WordMisfits m;
  for (int32_t x = begin; x < end; ++x) {
    const int32_t p = ClampWord(r[2][x], maximum);
    const int32_t frame = (ClampWord(r[1][x], maximum) + ClampWord(r[3][x], maximum) + 1) >> 1;
    const int32_t field = (ClampWord(r[0][x], maximum) + ClampWord(r[4][x], maximum) + 1) >> 1;
    m.frame += static_cast<uint32_t>(p > frame ? p - frame : frame - p);
    m.field += static_cast<uint32_t>(p > field ? p - field : field - p);
  }
  return m;
}

// kSharp: each run of blocks takes the frame or field value of the kernels
// V instead (the sharp filter at either siting, the bilinear filter at the
// top siting); the block choices are the same.
template <class K, Layout L, bool kSharp = false, const VerticalKernels& V = kSharpCentre>
void ConvertAdaptiveWords(VELVANE_WORD_PARAMETERS) {
  WordFrame<K, L> f(VELVANE_WORD_ARGUMENTS);
  const int32_t cw = f.chromaWidth, ch = f.chromaLines;
  const int32_t blocks = (cw + kWordAdaptiveBlock - 1) / kWordAdaptiveBlock;
  const uint16_t M = depth.maximum;
  const uint64_t floor = uint64_t{16} << (depth.bits - 8);
  uint32_t* slots = f.parts.misfits;  // slot k % 3: frame, field per block
  uint8_t* choices = f.parts.choices;
  auto blockEnd = [&](int32_t b) {
    const int32_t end = (b + 1) * kWordAdaptiveBlock;
    return end < cw ? end : cw;
  };
  auto chromaLine = [&](int32_t k) {
    uint32_t* slot = slots + 2 * blocks * (k % 3);
    for (int32_t b = 0; b < blocks; ++b) {
      const int32_t begin = b * kWordAdaptiveBlock, end = blockEnd(b);
      const WordMisfits u = WordRowMisfits(srcU, srcPitchU, k, ch, begin, end, M);
      const WordMisfits v = WordRowMisfits(srcV, srcPitchV, k, ch, begin, end, M);
      slot[2 * b] = u.frame + v.frame;
      slot[2 * b + 1] = u.field + v.field;
    }
  };
  chromaLine(0);
  for (int32_t m = 0; m < ch; ++m) {
    if (m + 1 < ch) chromaLine(m + 1);
    for (int32_t b = 0; b < blocks; ++b) {
      uint64_t chromaFrame = 0, chromaField = 0;
      for (int32_t k = m - 1; k <= m + 1; ++k) {
        if (k < 0 || k >= ch) continue;
        const uint32_t* slot = slots + 2 * blocks * (k % 3);
        chromaFrame += slot[2 * b];
        chromaField += slot[2 * b + 1];
      }
      const int32_t lumaBegin = 2 * b * kWordAdaptiveBlock;
      const int32_t lumaEnd = lumaBegin + 2 * kWordAdaptiveBlock < width
                                  ? lumaBegin + 2 * kWordAdaptiveBlock
                                  : width;
      const WordMisfits luma =
          WordRowMisfits(srcY, srcPitchY, 2 * m, height, lumaBegin, lumaEnd, M);
      const uint64_t lumaField = luma.field < luma.frame ? luma.field : luma.frame;
      choices[b] = (chromaField + floor) * (lumaField + floor) <
                           (chromaFrame + floor) * (uint64_t{luma.frame} + floor)
                       ? 1
                       : 0;
    }
    for (int32_t d = 2 * m; d < 2 * m + 2 && d < height; ++d) {
      const LineRecipe progressive = ProgressiveRecipe(d, ch);
      const LineRecipe interlaced = InterlacedRecipe(d, ch);
      const SharpRecipe frameRecipe = ProgressiveRecipeOf(V, d, ch);
      const SharpRecipe fieldRecipe = InterlacedRecipeOf(V, d, ch);
      uint16_t* u = f.sink.U(d);
      uint16_t* v = f.sink.V(d);
      for (int32_t first = 0; first < blocks;) {
        int32_t end = first + 1;
        while (end < blocks && choices[end] == choices[first]) ++end;
        const int32_t begin = first * kWordAdaptiveBlock;
        const int32_t count = blockEnd(end - 1) - begin;
        if (kSharp) {
          const SharpRecipe& r = choices[first] ? fieldRecipe : frameRecipe;
          WordSharpRow<K>(r, srcU, srcPitchU, begin, u + begin, count, M);
          WordSharpRow<K>(r, srcV, srcPitchV, begin, v + begin, count, M);
        } else {
          const LineRecipe r = choices[first] ? interlaced : progressive;
          const int32_t b = r.blend == Blend::Copy ? r.a : r.b;
          K::Blend(r.blend, WordRow(srcU, srcPitchU, r.a) + begin,
                   WordRow(srcU, srcPitchU, b) + begin, u + begin, count, M);
          K::Blend(r.blend, WordRow(srcV, srcPitchV, r.a) + begin,
                   WordRow(srcV, srcPitchV, b) + begin, v + begin, count, M);
        }
        first = end;
      }
      f.sink.Finish(d);
    }
  }
}

}  // namespace
}  // namespace velvane
