// SPDX-License-Identifier: MIT
// The frame schedules of Progressive and Interlaced mode, and the lines that
// Automatic, Test and Adaptive make as those modes do, written once for every
// instruction set.
//
// Every destination line follows the recipe of its mode
// (kernels/line_schedule.h). A line goes to the row kernels of a kernel set
// K for as much of it as they cover from its start, and the scalar tails of
// kernels/line_tails.h finish it with the same pair loops for every set, so
// every set writes every byte of every size, and the same bytes.
//
// A kernel set is a struct with static members:
//   template <Layout O> int32_t PackCopy(luma, u, v, dst, width)
//   template <Layout O> int32_t PackBlend(Blend, luma, ua, ub, va, vb, dst, width)
//       (return the pairs written from the start of the line)
//   int32_t ChromaBlend(Blend, a, b, dst, count)  (returns the samples written)
//   void CopyLuma(src, dst, width, height, srcModulo, dstModulo)
//
// The guard against inline code built with vector flags standing in for a
// plain copy: each instruction set declares its kernel set in a namespace of
// its own (velvane::scalar, velvane::sse2, ...), and everything here is a
// template on it, so every instantiation is that set's own symbol. Nothing
// here calls an inline function that is not.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/line_tails.h"
#include "kernels/routine_table.h"
#include "kernels/row_address.h"

namespace velvane {

// One packed line by its recipe.
template <class K, Layout O>
inline void ScheduledPackedLine(LineRecipe r, const uint8_t* luma, const ChromaSource& c,
                                uint8_t* out, int32_t width) {
  const uint8_t* ua = RowAt(c.u, c.pitchU, r.a);
  const uint8_t* va = RowAt(c.v, c.pitchV, r.a);
  if (r.blend == Blend::Copy) {
    const int32_t done = K::template PackCopy<O>(luma, ua, va, out, width);
    if (done < (width + 1) >> 1) PackLineTail(O, Blend::Copy, luma, ua, ua, va, va, out, done, width);
    return;
  }
  const uint8_t* ub = RowAt(c.u, c.pitchU, r.b);
  const uint8_t* vb = RowAt(c.v, c.pitchV, r.b);
  const int32_t done = K::template PackBlend<O>(r.blend, luma, ua, ub, va, vb, out, width);
  if (done < (width + 1) >> 1) PackLineTail(O, r.blend, luma, ua, ub, va, vb, out, done, width);
}

// One planar chroma row of `count` samples by its recipe.
template <class K>
inline void ScheduledChromaRow(LineRecipe r, const uint8_t* first, int32_t pitch, uint8_t* dst,
                               int32_t count) {
  const uint8_t* a = RowAt(first, pitch, r.a);
  if (r.blend == Blend::Copy) {
    std::memcpy(dst, a, static_cast<size_t>(count));
    return;
  }
  const uint8_t* b = RowAt(first, pitch, r.b);
  const int32_t done = K::ChromaBlend(r.blend, a, b, dst, count);
  if (done < count) ChromaRowTail(r.blend, a, b, dst, done, count);
}

using RecipeFn = LineRecipe (*)(int32_t line, int32_t chromaLines);

// A whole packed frame whose lines follow `Recipe`.
template <class K, Layout O, RecipeFn Recipe>
void ConvertScheduledPacked(VELVANE_PACKED_PARAMETERS) {
  (void)threshold, (void)flagLines;
  const ChromaSource chroma{srcU, srcV, srcPitchU, srcPitchV};
  const int32_t chromaLines = (height + 1) >> 1;
  for (int32_t d = 0; d < height; ++d)
    ScheduledPackedLine<K, O>(Recipe(d, chromaLines), RowAt(srcY, srcPitchY, d), chroma,
                              RowAt(dst, dstPitch, d), width);
}

// The same, planar: the luma plane first, then U before V on each line.
template <class K, RecipeFn Recipe>
void ConvertScheduledPlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)flagLines;
  K::CopyLuma(srcY, dstY, width, height, srcModuloY, dstModuloY);
  const int32_t chromaLines = (height + 1) >> 1;
  for (int32_t d = 0; d < height; ++d) {
    const LineRecipe r = Recipe(d, chromaLines);
    ScheduledChromaRow<K>(r, srcU, srcPitchU, RowAt(dstU, dstPitchU, d), chromaWidthU);
    ScheduledChromaRow<K>(r, srcV, srcPitchV, RowAt(dstV, dstPitchV, d), chromaWidthV);
  }
}

}  // namespace velvane
