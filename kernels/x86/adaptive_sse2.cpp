// SPDX-License-Identifier: MIT
// Adaptive mode, SSE2: a line's blocks are written by the byte-domain blends
// of the other vector paths, each block taking the choice of the frame's
// decisions (kernels/adaptive_blocks.h). Bytes that no whole vector covers
// go through the scalar formulas, so the output is the scalar twin's byte
// for byte.
#include "kernels/adaptive_blocks.h"
#include "kernels/line_schedule.h"
#include "kernels/line_tails.h"
#include "kernels/row_primitives.h"
#include "kernels/x86/sse2_routines.h"
#include "kernels/x86/blend_sse2.h"

#include <cstring>

namespace velvane {

namespace {

using namespace sse2;

constexpr int32_t kChunk = 16;  // bytes per vector

// The source rows of one destination line's recipe. A copy line names no
// second line; its tails read line a twice.
struct RecipeRows {
  Blend blend;
  const uint8_t* ua;
  const uint8_t* ub;
  const uint8_t* va;
  const uint8_t* vb;
};

RecipeRows RowsOf(const AdaptiveSource& s, LineRecipe r) {
  const int32_t b = r.blend == Blend::Copy ? r.a : r.b;
  return {r.blend, RowAt(s.u, s.pitchU, r.a), RowAt(s.u, s.pitchU, b),
          RowAt(s.v, s.pitchV, r.a), RowAt(s.v, s.pitchV, b)};
}

// Hands each destination line to writeLine(line, progressive rows,
// interlaced rows, choices); kTop takes the top siting's recipes (the
// choices do not depend on the siting).
template <bool kTop, class WriteLineFn>
void RunVectorAdaptive(const AdaptiveSource& s, FlagLines flags, WriteLineFn writeLine) {
  const int32_t blocks = AdaptiveBlocks(s.chromaWidth);
  for (int32_t d = 0; d < s.height; ++d) {
    writeLine(d,
              RowsOf(s, kTop ? ProgressiveTopRecipe(d, s.chromaLines)
                             : ProgressiveRecipe(d, s.chromaLines)),
              RowsOf(s, kTop ? InterlacedTopRecipe(d, s.chromaLines)
                             : InterlacedRecipe(d, s.chromaLines)),
              PairDecisions(flags, d / 2, blocks));
  }
}

// 16 samples of a chroma row by a blend, in the byte domain.
template <Blend B>
inline __m128i Samples16(const uint8_t* a, const uint8_t* b) {
  if (B == Blend::Copy) return Load16(a);
  if (B == Blend::Mix31) return Mix31Formula::Bytes(Load16(a), Load16(b));
  if (B == Blend::Mix35) return Mix35Formula::Bytes(Load16(a), Load16(b));
  if (B == Blend::Mix11) return Mix11Formula::Bytes(Load16(a), Load16(b));
  return Mix71Formula::Bytes(Load16(a), Load16(b));
}

// A whole block of a packed line: 96 luma bytes, 48 samples of each chroma
// row, 192 bytes out.
template <Layout O, Blend B>
inline void PackBlock(const uint8_t* luma, const RecipeRows& r, int32_t x, uint8_t* out) {
  for (int32_t c = 0; c < kAdaptiveBlock; c += kChunk) {
    const __m128i u = Samples16<B>(r.ua + x + c, r.ub + x + c);
    const __m128i v = Samples16<B>(r.va + x + c, r.vb + x + c);
    StorePairs<O>(out + 4 * (x + c), Load16(luma + 2 * (x + c)), _mm_unpacklo_epi8(u, v));
    StorePairs<O>(out + 4 * (x + c) + 32, Load16(luma + 2 * (x + c) + 16),
                  _mm_unpackhi_epi8(u, v));
  }
}

// Pairs x .. of a packed line to its end: steps of two pairs while their
// four luma samples exist, then the scalar tail, the odd last pair included.
template <Layout O>
void PackToEnd(const uint8_t* luma, const RecipeRows& r, int32_t x, uint8_t* out,
               int32_t width) {
  const uint32_t steps = static_cast<uint32_t>((width - 2 * x) >> 2);
  if (steps > 0) {
    const uint8_t* y = luma + 2 * x;
    uint8_t* o = out + 4 * x;
    switch (r.blend) {
      case Blend::Copy:
        if (O == Layout::YUY2)
          PackRowYUY2(y, r.ua + x, r.va + x, o, static_cast<int32_t>(2 * steps));
        else
          PackRowUYVY(y, r.ua + x, r.va + x, o, static_cast<int32_t>(2 * steps));
        break;
      case Blend::Mix31:
        PackRowBlend<O, Mix31Formula>(y, r.ua + x, r.ub + x, r.va + x, r.vb + x, o, steps);
        break;
      case Blend::Mix35:
        PackRowBlend<O, Mix35Formula>(y, r.ua + x, r.ub + x, r.va + x, r.vb + x, o, steps);
        break;
      case Blend::Mix71:
        PackRowBlend<O, Mix71Formula>(y, r.ua + x, r.ub + x, r.va + x, r.vb + x, o, steps);
        break;
      case Blend::Mix11:
        PackRowBlend<O, Mix11Formula>(y, r.ua + x, r.ub + x, r.va + x, r.vb + x, o, steps);
        break;
    }
  }
  PackLineTail(O, r.blend, luma, r.ua, r.ub, r.va, r.vb, out, x + 2 * static_cast<int32_t>(steps),
               width);
}

// One packed line. The line's two blends are fixed, so a block costs one
// branch on its choice.
template <Layout O, Blend P, Blend I>
void PackLine(const uint8_t* luma, const RecipeRows& p, const RecipeRows& i,
              const uint8_t* choices, uint8_t* out, int32_t width) {
  const int32_t blocks = AdaptiveBlocks((width + 1) >> 1);
  const int32_t wholeBlocks = width / (2 * kAdaptiveBlock);  // all 96 luma samples exist
  for (int32_t b = 0; b < wholeBlocks; ++b) {
    if (choices[b])
      PackBlock<O, I>(luma, i, kAdaptiveBlock * b, out);
    else
      PackBlock<O, P>(luma, p, kAdaptiveBlock * b, out);
  }
  if (wholeBlocks < blocks) {
    PackToEnd<O>(luma, choices[wholeBlocks] ? i : p, kAdaptiveBlock * wholeBlocks, out, width);
  }
}

template <Layout O, Blend P>
void PackLineFor(Blend interlaced, const uint8_t* luma, const RecipeRows& p, const RecipeRows& i,
                 const uint8_t* choices, uint8_t* out, int32_t width) {
  switch (interlaced) {
    case Blend::Copy: PackLine<O, P, Blend::Copy>(luma, p, i, choices, out, width); break;
    case Blend::Mix35: PackLine<O, P, Blend::Mix35>(luma, p, i, choices, out, width); break;
    case Blend::Mix11: PackLine<O, P, Blend::Mix11>(luma, p, i, choices, out, width); break;
    // Interlaced lines blend Mix35 or Mix71 (Mix11 at the top siting), or copy.
    default: PackLine<O, P, Blend::Mix71>(luma, p, i, choices, out, width); break;
  }
}

template <Layout O, bool kTop>
void ConvertAdaptivePackedSse2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               FlagLines scratch) {
  const AdaptiveSource s{srcY,      srcU,  srcV,   srcPitchY,        srcPitchU,
                         srcPitchV, width, height, (width + 1) >> 1, (height + 1) >> 1};
  RunVectorAdaptive<kTop>(s, scratch, [&](int32_t d, const RecipeRows& p, const RecipeRows& i,
                                          const uint8_t* choices) {
    const uint8_t* luma = RowAt(srcY, srcPitchY, d);
    uint8_t* out = dst + static_cast<intptr_t>(d) * dstPitch;
    // Progressive lines blend Mix31 (Mix11 at the top siting), or copy.
    if (p.blend == Blend::Copy)
      PackLineFor<O, Blend::Copy>(i.blend, luma, p, i, choices, out, width);
    else if (p.blend == Blend::Mix11)
      PackLineFor<O, Blend::Mix11>(i.blend, luma, p, i, choices, out, width);
    else
      PackLineFor<O, Blend::Mix31>(i.blend, luma, p, i, choices, out, width);
  });
}

// Samples x .. of one chroma row to its end: steps of 8, then the scalar tail.
void ChromaToEnd(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t x,
                 int32_t chromaWidth) {
  const uint32_t steps = static_cast<uint32_t>((chromaWidth - x) >> 3);
  if (steps > 0) {
    switch (blend) {
      case Blend::Copy: std::memcpy(out + x, a + x, 8 * static_cast<size_t>(steps)); break;
      case Blend::Mix31: ChromaRowBlend<Mix31Formula>(a + x, b + x, out + x, steps); break;
      case Blend::Mix35: ChromaRowBlend<Mix35Formula>(a + x, b + x, out + x, steps); break;
      case Blend::Mix71: ChromaRowBlend<Mix71Formula>(a + x, b + x, out + x, steps); break;
      case Blend::Mix11: ChromaRowBlend<Mix11Formula>(a + x, b + x, out + x, steps); break;
    }
  }
  ChromaRowTail(blend, a, b, out, x + 8 * static_cast<int32_t>(steps), chromaWidth);
}

template <Blend B>
inline void ChromaBlock(const RecipeRows& r, int32_t x, uint8_t* u, uint8_t* v) {
  for (int32_t c = x; c < x + kAdaptiveBlock; c += kChunk) {
    Store16(u + c, Samples16<B>(r.ua + c, r.ub + c));
    Store16(v + c, Samples16<B>(r.va + c, r.vb + c));
  }
}

// One line of both planar chroma planes, U and V block by block, so that a
// block costs one branch on its choice.
template <Blend P, Blend I>
void ChromaLines(const RecipeRows& p, const RecipeRows& i, const uint8_t* choices, uint8_t* u,
                 uint8_t* v, int32_t chromaWidth) {
  const int32_t blocks = AdaptiveBlocks(chromaWidth);
  const int32_t wholeBlocks = chromaWidth / kAdaptiveBlock;
  for (int32_t b = 0; b < wholeBlocks; ++b) {
    if (choices[b])
      ChromaBlock<I>(i, kAdaptiveBlock * b, u, v);
    else
      ChromaBlock<P>(p, kAdaptiveBlock * b, u, v);
  }
  if (wholeBlocks < blocks) {
    const RecipeRows& r = choices[wholeBlocks] ? i : p;
    const int32_t x = kAdaptiveBlock * wholeBlocks;
    ChromaToEnd(r.blend, r.ua, r.ub, u, x, chromaWidth);
    ChromaToEnd(r.blend, r.va, r.vb, v, x, chromaWidth);
  }
}

template <Blend P>
void ChromaLinesFor(const RecipeRows& p, const RecipeRows& i, const uint8_t* choices,
                    uint8_t* u, uint8_t* v, int32_t chromaWidth) {
  switch (i.blend) {
    case Blend::Copy: ChromaLines<P, Blend::Copy>(p, i, choices, u, v, chromaWidth); break;
    case Blend::Mix35: ChromaLines<P, Blend::Mix35>(p, i, choices, u, v, chromaWidth); break;
    case Blend::Mix11: ChromaLines<P, Blend::Mix11>(p, i, choices, u, v, chromaWidth); break;
    default: ChromaLines<P, Blend::Mix71>(p, i, choices, u, v, chromaWidth); break;
  }
}

template <bool kTop>
void ConvertAdaptivePlanarSse2(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)chromaWidthV;
  const int32_t chromaWidth = chromaWidthU;
  const FlagLines scratch = flagLines;
  const AdaptiveSource s{srcY,      srcU,  srcV,   width + srcModuloY, srcPitchU,
                         srcPitchV, width, height, chromaWidth,        (height + 1) >> 1};
  const int32_t dstPitchY = width + dstModuloY;
  RunVectorAdaptive<kTop>(s, scratch, [&](int32_t d, const RecipeRows& p, const RecipeRows& i,
                                    const uint8_t* choices) {
    // Luma row by row while the decision has it in cache, rather than in a
    // pass of its own as the scalar twin does; the bytes are the same.
    std::memcpy(dstY + static_cast<intptr_t>(d) * dstPitchY, RowAt(srcY, s.pitchY, d),
                static_cast<size_t>(width));
    uint8_t* u = dstU + static_cast<intptr_t>(d) * dstPitchU;
    uint8_t* v = dstV + static_cast<intptr_t>(d) * dstPitchV;
    if (p.blend == Blend::Copy)
      ChromaLinesFor<Blend::Copy>(p, i, choices, u, v, chromaWidth);
    else if (p.blend == Blend::Mix11)
      ChromaLinesFor<Blend::Mix11>(p, i, choices, u, v, chromaWidth);
    else
      ChromaLinesFor<Blend::Mix31>(p, i, choices, u, v, chromaWidth);
  });
}


}  // namespace

void ConvertAdaptiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;
  ConvertAdaptivePackedSse2<Layout::YUY2, false>(srcY, srcU, srcV, dst, width, height, srcPitchY,
                                               srcPitchU, srcPitchV, dstPitch, flagLines);
}

void ConvertAdaptiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;
  ConvertAdaptivePackedSse2<Layout::UYVY, false>(srcY, srcU, srcV, dst, width, height, srcPitchY,
                                               srcPitchU, srcPitchV, dstPitch, flagLines);
}

void ConvertAdaptivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertAdaptivePlanarSse2<false>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the top recipes, the same choices.
void ConvertTopAdaptiveYUY2_SSE2(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;
  ConvertAdaptivePackedSse2<Layout::YUY2, true>(srcY, srcU, srcV, dst, width, height, srcPitchY,
                                                srcPitchU, srcPitchV, dstPitch, flagLines);
}

void ConvertTopAdaptiveUYVY_SSE2(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;
  ConvertAdaptivePackedSse2<Layout::UYVY, true>(srcY, srcU, srcV, dst, width, height, srcPitchY,
                                                srcPitchU, srcPitchV, dstPitch, flagLines);
}

void ConvertTopAdaptivePlanar_SSE2(VELVANE_PLANAR_PARAMETERS) {
  ConvertAdaptivePlanarSse2<true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
