// SPDX-License-Identifier: MIT
// Adaptive mode on words: per pair of lines and block of 48 chroma columns,
// the Progressive or the Interlaced value that the frame's decisions name
// (kernels/adaptive_decision.h, taken on the words before the routine runs;
// they are the last part of the scratch, WordScratchParts::decisions).
#pragma once

#include <cstdint>

#include "kernels/line_schedule.h"
#include "kernels/words/word_frame.h"
#include "kernels/words/word_rows.h"

namespace velvane {
namespace {

constexpr int32_t kWordAdaptiveBlock = 48;

// kSharp: each run of blocks takes the frame or field value of the kernels
// V instead (the sharp filter at either siting, the bilinear filter at the
// top siting); the block choices are the same.
template <class K, Layout L, bool kSharp = false, const VerticalKernels& V = kSharpCentre>
void ConvertAdaptiveWords(VELVANE_WORD_PARAMETERS) {
  WordFrame<K, L> f(VELVANE_WORD_ARGUMENTS);
  const int32_t cw = f.chromaWidth, ch = f.chromaLines;
  const int32_t blocks = (cw + kWordAdaptiveBlock - 1) / kWordAdaptiveBlock;
  const uint16_t M = depth.maximum;
  auto blockEnd = [&](int32_t b) {
    const int32_t end = (b + 1) * kWordAdaptiveBlock;
    return end < cw ? end : cw;
  };
  for (int32_t m = 0; m < ch; ++m) {
    const uint8_t* choices = f.parts.decisions + static_cast<intptr_t>(m) * blocks;
    for (int32_t d = 2 * m; d < 2 * m + 2 && d < height; ++d) {
      const LineRecipe progressive = ProgressiveRecipe(d, ch);
      const LineRecipe interlaced = InterlacedRecipe(d, ch);
      const SharpRecipe frameRecipe = ProgressiveRecipeOf(V, d, ch);
      const SharpRecipe fieldRecipe = InterlacedRecipeOf(V, d, ch);
      uint16_t* u = f.sink.U(d);
      uint16_t* v = f.sink.V(d);
      for (int32_t first = 0; first < blocks;) {
        int32_t end = first + 1;
        while (end < blocks && (choices[end] != 0) == (choices[first] != 0)) ++end;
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
