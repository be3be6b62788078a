// SPDX-License-Identifier: MIT
// The frame schedules of Progressive and Interlaced mode, and the lines that
// Automatic, Test and Adaptive make as those modes do, written once for every
// instruction set and every byte layout.
//
// Every destination line follows the recipe of its mode
// (kernels/line_schedule.h) and goes to a sink, which owns the output
// layout: PackedSink<K, O> makes a line's chroma into small buffers on the
// stack (they stay in the first-level cache), a chunk of columns at a time,
// and packs each chunk with its luma; PlanarSink<K> makes it straight into
// the destination rows. A line goes to the row kernels of a kernel set K for
// as much of it as they cover from its start, and the scalar tails of
// kernels/line_tails.h finish it with the same loops for every set, so every
// set writes every byte of every size, and the same bytes.
//
// A kernel set is a struct with static members:
//   template <Layout O> int32_t PackCopy(luma, u, v, dst, width)
//       the pack step: whole pairs of luma with the chroma rows u and v
//   int32_t ChromaBlend(Blend, a, b, dst, count)  (returns the samples written)
//   void CopyLuma(src, dst, width, height, srcModulo, dstModulo)
// and may have a fused pack-and-filter step, which a packed blended line then
// takes instead of the chroma buffers and the pack step:
//   template <Layout O> int32_t PackBlend(Blend, luma, ua, ub, va, vb, dst, width)
// (the packed steps return the pairs written from the start of the line). A
// set whose stores may stream around the caches names, as `Cached`, its twin
// that does not stream: the chunk buffers are filled by that twin.
//
// The guard against inline code built with vector flags standing in for a
// plain copy: each instruction set declares its kernel set in a namespace of
// its own (velvane::scalar, velvane::sse2, ...), and everything here is a
// template on it, or has internal linkage, so every instantiation is that
// set's own symbol.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "kernels/comb_schedule.h"
#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/line_tails.h"
#include "kernels/routine_table.h"
#include "kernels/row_address.h"

namespace velvane {
namespace {

constexpr int32_t kPackChunk = 256;  // chroma columns per pass of a packed line

// The set that fills the chunk buffers: K::Cached where K has one, else K.
template <class K, class = void>
struct ChunkSetOf {
  using type = K;
};
template <class K>
struct ChunkSetOf<K, std::void_t<typename K::Cached>> {
  using type = typename K::Cached;
};
template <class K>
using ChunkSet = typename ChunkSetOf<K>::type;

// Whether K has the fused PackBlend<O>.
template <class K, Layout O, class = void>
struct HasPackBlend : std::false_type {};
template <class K, Layout O>
struct HasPackBlend<K, O,
                    std::void_t<decltype(K::template PackBlend<O>(
                        Blend::Mix31, std::declval<const uint8_t*>(),
                        std::declval<const uint8_t*>(), std::declval<const uint8_t*>(),
                        std::declval<const uint8_t*>(), std::declval<const uint8_t*>(),
                        std::declval<uint8_t*>(), int32_t{0}))>> : std::true_type {};

}  // namespace

// Packs pairs 0 .. (width + 1) / 2 - 1 of luma with the chroma rows u and v:
// the set's pack step, then the pair loop (the odd last pair repeats the last
// luma sample).
template <class K, Layout O>
inline void PackLine(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* out,
                     int32_t width) {
  const int32_t done = K::template PackCopy<O>(luma, u, v, out, width);
  if (done < (width + 1) >> 1) PackLineTail(O, Blend::Copy, luma, u, u, v, v, out, done, width);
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

// Packs one line whose chroma `fill(u, v, x, n)` makes columns x .. x + n - 1
// of into the buffers u[0 .. n - 1], v[0 .. n - 1], a chunk at a time. With
// kMark, the pairs whose flag is set in flagA or flagB take Test mode's
// packed marker: the chunk's luma is copied to a buffer of its own and both
// are painted before the pack step stores anything, so no stored byte is
// read back (the stores may stream).
template <class K, Layout O, bool kMark = false, class FillFn>
inline void PackChunkedLine(const uint8_t* luma, uint8_t* out, int32_t width, FillFn fill,
                            const uint8_t* flagA = nullptr, const uint8_t* flagB = nullptr) {
  alignas(64) uint8_t u[kPackChunk];
  alignas(64) uint8_t v[kPackChunk];
  alignas(64) uint8_t y[kMark ? 2 * kPackChunk : 1];
  const int32_t pairs = (width + 1) >> 1;
  for (int32_t x = 0; x < pairs; x += kPackChunk) {
    const int32_t n = pairs - x < kPackChunk ? pairs - x : kPackChunk;
    fill(u, v, x, n);
    const int32_t lumaLeft = width - 2 * x;
    const int32_t lumaCount = lumaLeft < 2 * n ? lumaLeft : 2 * n;
    const uint8_t* lumaChunk = luma + 2 * x;
    if constexpr (kMark) {
      std::memcpy(y, lumaChunk, static_cast<size_t>(lumaCount));
      if (lumaCount & 1) y[lumaCount] = y[lumaCount - 1];  // the odd last pair's
      for (int32_t i = 0; i < n; ++i) {
        const uint8_t mark = static_cast<uint8_t>(0 - ((flagA[x + i] | flagB[x + i]) != 0));
        y[2 * i] = static_cast<uint8_t>((y[2 * i] & ~mark) | (kMarkerLuma & mark));
        y[2 * i + 1] = static_cast<uint8_t>((y[2 * i + 1] & ~mark) | (kMarkerLuma & mark));
        u[i] = static_cast<uint8_t>((u[i] & ~mark) | (kMarkerNeutralChroma & mark));
        v[i] = static_cast<uint8_t>((v[i] & ~mark) | (kMarkerNeutralChroma & mark));
      }
      lumaChunk = y;
    }
    PackLine<K, O>(lumaChunk, u, v, out + 4 * x, lumaCount);
  }
}

// One packed line by its recipe. A copied line packs the source rows as they
// are; a blended one takes the set's fused PackBlend where it has one, else
// blends into the chunk buffers and packs them.
template <class K, Layout O>
inline void ScheduledPackedLine(LineRecipe r, const uint8_t* luma, const ChromaSource& c,
                                uint8_t* out, int32_t width) {
  const uint8_t* ua = RowAt(c.u, c.pitchU, r.a);
  const uint8_t* va = RowAt(c.v, c.pitchV, r.a);
  if (r.blend == Blend::Copy) {
    PackLine<K, O>(luma, ua, va, out, width);
    return;
  }
  const uint8_t* ub = RowAt(c.u, c.pitchU, r.b);
  const uint8_t* vb = RowAt(c.v, c.pitchV, r.b);
  if constexpr (HasPackBlend<K, O>::value) {
    const int32_t done = K::template PackBlend<O>(r.blend, luma, ua, ub, va, vb, out, width);
    if (done < (width + 1) >> 1) PackLineTail(O, r.blend, luma, ua, ub, va, vb, out, done, width);
  } else {
    using C = ChunkSet<K>;  // as PackedSink<K, O>::FillSet
    PackChunkedLine<K, O>(
        luma, out, width,
        [&](uint8_t* u, uint8_t* v, int32_t x, int32_t n) {
          int32_t done = C::ChromaBlend(r.blend, ua + x, ub + x, u, n);
          if (done < n) ChromaRowTail(r.blend, ua + x, ub + x, u, done, n);
          done = C::ChromaBlend(r.blend, va + x, vb + x, v, n);
          if (done < n) ChromaRowTail(r.blend, va + x, vb + x, v, done, n);
        });
  }
}

// The sinks: where the lines of a frame go. Each has
//   Begin()                    what the frame needs before its lines
//   ChromaWidth()              the chroma columns of a line
//   Line(d, recipe, chroma)    line d by its recipe
// A packed sink also has
//   Chroma<kMark>(d, fill, flagA, flagB)
//       line d whose chroma fill(u, v, x, n) makes, columns x .. x + n - 1,
//       into the chunk buffers u and v with the kernel set FillSet; with
//       kMark, the pairs whose flag is set in flagA or flagB take Test
//       mode's packed marker
// and a planar sink its destination rows U(d) and V(d), which the middle
// lines of Automatic and Test fill straight.
template <class K, Layout O>
struct PackedSink {
  static constexpr bool kPacked = true;
  static constexpr Layout kLayout = O;
  using FillSet = ChunkSet<K>;  // the set that fills the chunk buffers

  const uint8_t* srcY;
  int32_t srcPitchY;
  uint8_t* dst;
  int32_t dstPitch;
  int32_t width;

  void Begin() const {}
  int32_t ChromaWidth() const { return (width + 1) >> 1; }
  const uint8_t* Luma(int32_t d) const { return RowAt(srcY, srcPitchY, d); }
  uint8_t* Out(int32_t d) const { return RowAt(dst, dstPitch, d); }

  void Line(int32_t d, LineRecipe r, const ChromaSource& c) const {
    ScheduledPackedLine<K, O>(r, Luma(d), c, Out(d), width);
  }

  template <bool kMark, class FillFn>
  void Chroma(int32_t d, FillFn fill, const uint8_t* flagA, const uint8_t* flagB) const {
    PackChunkedLine<K, O, kMark>(Luma(d), Out(d), width, fill, flagA, flagB);
  }
};

template <class K>
struct PlanarSink {
  static constexpr bool kPacked = false;
  static constexpr Layout kLayout = Layout::Planar;

  const uint8_t* srcY;
  uint8_t* dstY;
  uint8_t* dstU;
  uint8_t* dstV;
  int32_t width;
  int32_t chromaWidthU;
  int32_t chromaWidthV;
  int32_t height;
  int32_t srcModuloY;
  int32_t dstModuloY;
  int32_t dstPitchU;
  int32_t dstPitchV;

  void Begin() const { K::CopyLuma(srcY, dstY, width, height, srcModuloY, dstModuloY); }
  int32_t ChromaWidth() const { return chromaWidthU; }
  uint8_t* U(int32_t d) const { return RowAt(dstU, dstPitchU, d); }
  uint8_t* V(int32_t d) const { return RowAt(dstV, dstPitchV, d); }

  void Line(int32_t d, LineRecipe r, const ChromaSource& c) const {
    ScheduledChromaRow<K>(r, c.u, c.pitchU, RowAt(dstU, dstPitchU, d), chromaWidthU);
    ScheduledChromaRow<K>(r, c.v, c.pitchV, RowAt(dstV, dstPitchV, d), chromaWidthV);
  }

};

template <class K, Layout O>
PackedSink<K, O> PackedSinkOf(VELVANE_PACKED_PARAMETERS) {
  (void)srcU, (void)srcV, (void)height, (void)srcPitchU, (void)srcPitchV, (void)threshold,
      (void)flagLines;
  return {srcY, srcPitchY, dst, dstPitch, width};
}

template <class K>
PlanarSink<K> PlanarSinkOf(VELVANE_PLANAR_PARAMETERS) {
  (void)srcU, (void)srcV, (void)srcPitchU, (void)srcPitchV, (void)threshold, (void)flagLines;
  return {srcY,   dstY,       dstU,       dstV,      width,     chromaWidthU,
          chromaWidthV, height, srcModuloY, dstModuloY, dstPitchU, dstPitchV};
}

using RecipeFn = LineRecipe (*)(int32_t line, int32_t chromaLines);

// A whole frame whose lines follow `Recipe`, into any sink.
template <RecipeFn Recipe, class Sink>
void RunScheduledFrame(const Sink& sink, const ChromaSource& chroma, int32_t height) {
  sink.Begin();
  const int32_t chromaLines = (height + 1) >> 1;
  for (int32_t d = 0; d < height; ++d) sink.Line(d, Recipe(d, chromaLines), chroma);
}

template <class K, Layout O, RecipeFn Recipe>
void ConvertScheduledPacked(VELVANE_PACKED_PARAMETERS) {
  RunScheduledFrame<Recipe>(PackedSinkOf<K, O>(VELVANE_PACKED_ARGUMENTS),
                            ChromaSource{srcU, srcV, srcPitchU, srcPitchV}, height);
}

// The same, planar: the luma plane first, then U before V on each line.
template <class K, RecipeFn Recipe>
void ConvertScheduledPlanar(VELVANE_PLANAR_PARAMETERS) {
  RunScheduledFrame<Recipe>(PlanarSinkOf<K>(VELVANE_PLANAR_ARGUMENTS),
                            ChromaSource{srcU, srcV, srcPitchU, srcPitchV}, height);
}

}  // namespace velvane
