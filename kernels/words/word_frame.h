// SPDX-License-Identifier: MIT
// The word frames of every mode and layout, written once for every
// instruction set over a word kernel set K, a struct of static whole-row
// functions (kernels/words/word_kernel_set.h makes one from a set's steps):
//
//   Blend(Blend, a, b, dst, count, maximum)          b unread for Copy
//   Average(a, b, dst, count, maximum)               (a + b + 1) >> 1
//   Clamp(src, dst, count, maximum)
//   CombFlags(const WordCombRows&, flags, count, depth)
//   Middle(bool marker, const WordMiddleRows&, dstU, dstV, count, depth)
//   TopMiddle(bool marker, const WordTopMiddleRows&, dstU, dstV, count, depth)
//   PackV210(y, u, v, dst, width, maximum)
//   PackP210(y, u, v, dstY, dstUV, width, depth)
//   Sharp(const WordSharpRows&, const SharpKernel&, dst, count, maximum)
//   Select(flagA, flagB, field, dst, count)   field where a flag is set
//
// The line schedules are those of the byte routines: the recipes of
// kernels/line_schedule.h, the comb schedule and flag ring of
// kernels/comb_schedule.h, and Adaptive's decisions of the frame
// (kernels/words/word_adaptive.h); at the top siting, and
// for the sharp filter, the kernels of kernels/sharp_filter.h as data, by
// the recipes there. Each destination line's chroma is made into the
// destination rows (Planar16) or into two scratch rows that the layout's
// packer then writes with the line's luma.
//
// Everything here is a template on K, and each set's K lives in a namespace
// of its own, so every instantiation is that set's own code.
#pragma once

#include <cstdint>

#include "kernels/comb_schedule.h"
#include "kernels/line_schedule.h"
#include "kernels/words/word_rows.h"
#include "kernels/words/word_table.h"

namespace velvane {

// Where the chroma of destination line d goes, and what finishes the line.
template <class K, Layout L>
struct WordSink {
  const uint16_t* srcY;
  int32_t srcPitchY;
  uint8_t* dst[3];
  int32_t dstPitch[3];
  int32_t width;
  WordDepth depth;
  uint16_t* rowU;
  uint16_t* rowV;

  uint16_t* U(int32_t d) const {
    if (L == Layout::Planar16) return reinterpret_cast<uint16_t*>(dst[1] + intptr_t(d) * dstPitch[1]);
    return rowU;
  }
  uint16_t* V(int32_t d) const {
    if (L == Layout::Planar16) return reinterpret_cast<uint16_t*>(dst[2] + intptr_t(d) * dstPitch[2]);
    return rowV;
  }
  void Finish(int32_t d) const {
    const uint16_t* y = WordRow(srcY, srcPitchY, d);
    uint8_t* out0 = dst[0] + intptr_t(d) * dstPitch[0];
    if (L == Layout::Planar16) {
      K::Clamp(y, reinterpret_cast<uint16_t*>(out0), width, depth.maximum);
    } else if (L == Layout::P210) {
      K::PackP210(y, rowU, rowV, reinterpret_cast<uint16_t*>(out0),
                  reinterpret_cast<uint16_t*>(dst[1] + intptr_t(d) * dstPitch[1]), width, depth);
    } else {
      K::PackV210(y, rowU, rowV, out0, width, depth.maximum);
    }
  }
};

template <class K>
inline void WordChromaLine(LineRecipe r, const WordChroma& c, uint16_t* u, uint16_t* v,
                           int32_t count, uint16_t maximum) {
  const int32_t b = r.blend == Blend::Copy ? r.a : r.b;
  K::Blend(r.blend, WordRow(c.u, c.pitchU, r.a), WordRow(c.u, c.pitchU, b), u, count, maximum);
  K::Blend(r.blend, WordRow(c.v, c.pitchV, r.a), WordRow(c.v, c.pitchV, b), v, count, maximum);
}

// Internal linkage, as the kernel sets have: a copy compiled with vector
// flags never stands in for the plain one.
namespace {
constexpr bool SameWeights(const SharpKernel& a, const SharpKernel& b) {
  for (int32_t i = 0; i < kSharpTaps; ++i)
    if (a.weight[i] != b.weight[i]) return false;
  return true;
}
}  // namespace

// A line by its kernel. The bilinear top kernels, which copy one line or
// average two, run as that copy or average (the same words the six taps
// give), so that those lines cost what the centre blends cost.
template <class K>
inline void WordSharpRow(const SharpRecipe& r, const uint16_t* plane, int32_t pitch,
                         int32_t column, uint16_t* dst, int32_t count, uint16_t maximum) {
  if (SameWeights(*r.kernel, kBilinearCosited)) {
    K::Clamp(WordRow(plane, pitch, r.line[2]) + column, dst, count, maximum);
    return;
  }
  if (SameWeights(*r.kernel, kBilinearHalfway)) {
    K::Average(WordRow(plane, pitch, r.line[2]) + column, WordRow(plane, pitch, r.line[3]) + column,
               dst, count, maximum);
    return;
  }
  WordSharpRows rows;
  for (int32_t i = 0; i < kSharpTaps; ++i) rows.row[i] = WordRow(plane, pitch, r.line[i]) + column;
  K::Sharp(rows, *r.kernel, dst, count, maximum);
}

template <class K, Layout L>
struct WordFrame {
  WordChroma chroma;
  WordSink<K, L> sink;
  int32_t chromaWidth;
  int32_t chromaLines;
  WordScratchParts parts;

  explicit WordFrame(VELVANE_WORD_PARAMETERS)
      : chroma{srcU, srcV, srcPitchU, srcPitchV},
        chromaWidth((width + 1) >> 1),
        chromaLines((height + 1) >> 1),
        parts(CarveWordScratch(scratch, width)) {
    sink = WordSink<K, L>{srcY,  srcPitchY, {dst0, dst1, dst2}, {dstPitch0, dstPitch1, dstPitch2},
                          width, depth,     parts.rowU,         parts.rowV};
  }

  void Line(int32_t d, LineRecipe r) {
    WordChromaLine<K>(r, chroma, sink.U(d), sink.V(d), chromaWidth, sink.depth.maximum);
    sink.Finish(d);
  }
  void SharpChroma(const SharpRecipe& r, uint16_t* u, uint16_t* v) {
    WordSharpRow<K>(r, chroma.u, chroma.pitchU, 0, u, chromaWidth, sink.depth.maximum);
    WordSharpRow<K>(r, chroma.v, chroma.pitchV, 0, v, chromaWidth, sink.depth.maximum);
  }
  void SharpLine(int32_t d, const SharpRecipe& r) {
    SharpChroma(r, sink.U(d), sink.V(d));
    sink.Finish(d);
  }
  // Stores the comb flags around chroma line k (kernels/comb_schedule.h).
  void FlagLine(int32_t k, uint8_t* flags) {
    K::CombFlags(WordCombRowsOf(CombLinesAround(BytesOf(chroma), k)), flags, chromaWidth,
                 sink.depth);
  }
};

using WordSharpRecipeFn = SharpRecipe (*)(int32_t line, int32_t chromaLines);

// Progressive and Interlaced by the kernels of a filter and siting: the
// sharp filter at either siting, the bilinear filter at the top siting.
template <class K, Layout L, WordSharpRecipeFn Recipe>
void ConvertSharpScheduledWords(VELVANE_WORD_PARAMETERS) {
  WordFrame<K, L> f(VELVANE_WORD_ARGUMENTS);
  for (int32_t d = 0; d < height; ++d) f.SharpLine(d, Recipe(d, f.chromaLines));
}

// Automatic by the kernels V (the sharp filter at either siting): the comb
// schedule and flags of the bilinear frames; a flagged middle sample takes
// V's field value, every other middle sample V's frame value, and the lines
// outside the middle groups V's field value.
template <class K, Layout L, const VerticalKernels& V>
struct WordSharpCombWriter {
  WordFrame<K, L>& f;
  ChromaSource chroma;

  void InterlacedLine(int32_t d) { f.SharpLine(d, InterlacedRecipeOf(V, d, f.chromaLines)); }

  void FlagLine(int32_t k, uint8_t* flags) { f.FlagLine(k, flags); }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    if (m.computed != nullptr)
      K::CombFlags(WordCombRowsOf(m.comb), m.computed, f.chromaWidth, f.sink.depth);
    const uint8_t* flagA = FirstConsultedFlags(m, V.lead == 0);
    uint16_t* u = f.sink.U(m.line);
    uint16_t* v = f.sink.V(m.line);
    f.SharpChroma(ProgressiveRecipeOf(V, m.line, f.chromaLines), u, v);
    f.SharpChroma(InterlacedRecipeOf(V, m.line, f.chromaLines), f.parts.fieldU, f.parts.fieldV);
    K::Select(flagA, m.flagB, f.parts.fieldU, u, f.chromaWidth);
    K::Select(flagA, m.flagB, f.parts.fieldV, v, f.chromaWidth);
    f.sink.Finish(m.line);
  }
};

template <class K, Layout L, const VerticalKernels& V = kSharpCentre>
void ConvertSharpCombWords(VELVANE_WORD_PARAMETERS) {
  WordFrame<K, L> f(VELVANE_WORD_ARGUMENTS);
  WordSharpCombWriter<K, L, V> w{f, BytesOf(f.chroma)};
  RunCombSchedule(w, f.parts.flags, height);
}

// Automatic (kMarker false) and Test (kMarker true) at the top siting with
// the bilinear filter, each middle line in one pass (TopMiddle): every
// value is a copy or the average of two lines.
template <class K, Layout L, bool kMarker>
struct WordTopCombWriter {
  WordFrame<K, L>& f;
  ChromaSource chroma;

  void InterlacedLine(int32_t d) {
    f.SharpLine(d, InterlacedRecipeOf(kBilinearTop, d, f.chromaLines));
  }

  void FlagLine(int32_t k, uint8_t* flags) { f.FlagLine(k, flags); }

  // The two lines a bilinear top recipe averages: its kernel's own line
  // twice where it copies.
  void Pair(const SharpRecipe& r, const uint16_t* u[2], const uint16_t* v[2]) const {
    const int32_t a = r.line[2];
    const int32_t b = SameWeights(*r.kernel, kBilinearHalfway) ? r.line[3] : a;
    u[0] = WordRow(f.chroma.u, f.chroma.pitchU, a);
    u[1] = WordRow(f.chroma.u, f.chroma.pitchU, b);
    v[0] = WordRow(f.chroma.v, f.chroma.pitchV, a);
    v[1] = WordRow(f.chroma.v, f.chroma.pitchV, b);
  }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    WordTopMiddleRows r;
    Pair(ProgressiveRecipeOf(kBilinearTop, m.line, f.chromaLines), r.frameU, r.frameV);
    Pair(InterlacedRecipeOf(kBilinearTop, m.line, f.chromaLines), r.fieldU, r.fieldV);
    r.flagA = FirstConsultedFlags(m, true);
    r.flagB = m.flagB;
    r.computed = m.computed;
    r.comb = m.computed != nullptr ? WordCombRowsOf(m.comb) : WordCombRows{};
    K::TopMiddle(kMarker, r, f.sink.U(m.line), f.sink.V(m.line), f.chromaWidth, f.sink.depth);
    f.sink.Finish(m.line);
  }
};

template <class K, Layout L, bool kMarker>
void ConvertTopCombWords(VELVANE_WORD_PARAMETERS) {
  WordFrame<K, L> f(VELVANE_WORD_ARGUMENTS);
  WordTopCombWriter<K, L, kMarker> w{f, BytesOf(f.chroma)};
  RunCombSchedule(w, f.parts.flags, height);
}

using WordRecipeFn = LineRecipe (*)(int32_t line, int32_t chromaLines);

// Progressive and Interlaced: every line by its recipe.
template <class K, Layout L, WordRecipeFn Recipe>
void ConvertScheduledWords(VELVANE_WORD_PARAMETERS) {
  WordFrame<K, L> f(VELVANE_WORD_ARGUMENTS);
  for (int32_t d = 0; d < height; ++d) f.Line(d, Recipe(d, f.chromaLines));
}

// Automatic (marker false) and Test (marker true), as a writer of
// RunCombSchedule.
template <class K, Layout L, bool kMarker>
struct WordCombWriter {
  WordFrame<K, L>& f;
  ChromaSource chroma;  // the same planes, byte-addressed, for the schedule

  void InterlacedLine(int32_t d) { f.Line(d, InterlacedRecipe(d, f.chromaLines)); }

  void FlagLine(int32_t k, uint8_t* flags) { f.FlagLine(k, flags); }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    K::Middle(kMarker, WordMiddleRowsOf(m, f.chroma), f.sink.U(m.line), f.sink.V(m.line),
              f.chromaWidth, f.sink.depth);
    f.sink.Finish(m.line);
  }
};

template <class K, Layout L, bool kMarker>
void ConvertCombWords(VELVANE_WORD_PARAMETERS) {
  WordFrame<K, L> f(VELVANE_WORD_ARGUMENTS);
  WordCombWriter<K, L, kMarker> w{f, BytesOf(f.chroma)};
  RunCombSchedule(w, f.parts.flags, height);
}

}  // namespace velvane
