// SPDX-License-Identifier: MIT
// The frame schedules of the sharp filter, written once and built per
// instruction set with that set's row kernels.
//
// A file of one instruction set includes this header and instantiates the
// schedules with its row-kernel policy R:
//
//   R::Sharp(rows, kernel, dst, count)       count samples of one sharp line
//   R::SharpPair(rows, k1, k2, dst1, dst2, count)
//                                            two lines of the same six rows
//   R::Pack<O>(luma, u, v, dst, pairs)       whole packed pairs
//   R::PackSharpPair<O>(u, v, k1, k2, luma1, luma2, dst1, dst2, pairs)
//                                            two packed lines of the same six
//                                            rows at once, from pair 0; returns
//                                            the pairs written (0 if none)
//   R::PackSharpChoice<O>(frameU, frameV, fieldU, fieldV, kf, ki, flagA,
//                         flagB, luma, dst, pairs)
//                                            a packed middle line of Automatic,
//                                            from pair 0; returns the pairs
//                                            written (0 if none)
//   R::SharpChoice(frame, field, kf, ki, flagA, flagB, dstU, dstV, count)
//                                            the same for a planar line, U
//                                            and V
//   R::PackSharpBlocks<O>(frameU, frameV, fieldU, fieldV, kf, ki, choices,
//                         luma, dst, pairs)
//                                            a packed line of Adaptive, from
//                                            pair 0; returns the pairs
//                                            written (0 if none)
//   R::CombFlags(lines, threshold, flags, count)   Automatic's comb flags
//   R::Select(flagA, flagB, frame, field, dst, count)
//                                            field where a flag is set
//
// The vector policies finish a span that no whole vector covers with the
// plain loops below, so each instruction set gives the same bytes.
// Everything here has internal linkage, so that code compiled with vector
// flags never stands in for the plain code of another file.
//
// Packed lines are made a chunk of chroma columns at a time: the U and V
// values go to small buffers on the stack (they stay in the first-level
// cache), then the pack kernel interleaves them with luma.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "kernels/adaptive_blocks.h"
#include "kernels/comb_schedule.h"
#include "kernels/flag_lines.h"
#include "kernels/layout.h"
#include "kernels/line_schedule.h"
#include "kernels/routine_table.h"
#include "kernels/row_address.h"
#include "kernels/row_primitives.h"
#include "kernels/sharp_filter.h"

namespace velvane {
namespace {

constexpr int32_t kSharpChunk = 256;  // chroma columns per pass of a packed line

// The six source rows of a sharp line, from column `column` on.
struct SharpRows {
  const uint8_t* row[kSharpTaps];
};

inline SharpRows SharpRowsOf(const SharpRecipe& r, const uint8_t* first, int32_t pitch,
                             int32_t column) {
  SharpRows s;
  for (int32_t i = 0; i < kSharpTaps; ++i)
    s.row[i] = first + static_cast<intptr_t>(r.line[i]) * pitch + column;
  return s;
}

inline SharpRows Advance(const SharpRows& s, int32_t columns) {
  SharpRows a;
  for (int32_t i = 0; i < kSharpTaps; ++i) a.row[i] = s.row[i] + columns;
  return a;
}

inline void SharpSpan(const SharpRows& s, const SharpKernel& k, uint8_t* dst, int32_t begin,
                      int32_t end) {
  for (int32_t x = begin; x < end; ++x) {
    const int32_t sum = k.weight[0] * s.row[0][x] + k.weight[1] * s.row[1][x] +
                        k.weight[2] * s.row[2][x] + k.weight[3] * s.row[3][x] +
                        k.weight[4] * s.row[4][x] + k.weight[5] * s.row[5][x] + 32;
    const int32_t value = sum < 0 ? 0 : sum >> 6;
    dst[x] = static_cast<uint8_t>(value > 255 ? 255 : value);
  }
}

template <Layout O>
inline void PackSpan(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                     int32_t begin, int32_t end) {
  for (int32_t x = begin; x < end; ++x) {
    uint8_t* pair = dst + 4 * x;
    if (O == Layout::YUY2) {
      pair[0] = luma[2 * x], pair[1] = u[x], pair[2] = luma[2 * x + 1], pair[3] = v[x];
    } else {
      pair[0] = u[x], pair[1] = luma[2 * x], pair[2] = v[x], pair[3] = luma[2 * x + 1];
    }
  }
}

inline void CombFlagSpan(const CombLines& l, uint8_t t, uint8_t* flags, int32_t begin,
                         int32_t end) {
  for (int32_t x = begin; x < end; ++x)
    flags[x] = static_cast<uint8_t>(CombTest(l.u[0][x], l.u[1][x], l.u[2][x], t)) |
               static_cast<uint8_t>(CombTest(l.v[0][x], l.v[1][x], l.v[2][x], t));
}

inline void SelectSpan(const uint8_t* flagA, const uint8_t* flagB, const uint8_t* frame,
                       const uint8_t* field, uint8_t* dst, int32_t begin, int32_t end) {
  for (int32_t x = begin; x < end; ++x) dst[x] = (flagA[x] | flagB[x]) ? field[x] : frame[x];
}

// Automatic's choice per sample: the field value where either flag is set,
// else the frame value.
inline void SharpChoiceSpan(const SharpRows& frame, const SharpRows& field, const SharpKernel& kf,
                            const SharpKernel& ki, const uint8_t* flagA, const uint8_t* flagB,
                            uint8_t* dst, int32_t begin, int32_t end) {
  for (int32_t x = begin; x < end; ++x) {
    const SharpRows& s = (flagA[x] | flagB[x]) ? field : frame;
    const SharpKernel& k = (flagA[x] | flagB[x]) ? ki : kf;
    dst[x] = SharpSample(k, s.row[0][x], s.row[1][x], s.row[2][x], s.row[3][x], s.row[4][x],
                         s.row[5][x]);
  }
}

// The plain row kernels. The SSE2 set derives from them for the fused
// pack-and-filter steps, which it has none of.
struct PlainSharpRows {
  static void Sharp(const SharpRows& s, const SharpKernel& k, uint8_t* dst, int32_t count) {
    SharpSpan(s, k, dst, 0, count);
  }
  static void SharpPair(const SharpRows& s, const SharpKernel& k1, const SharpKernel& k2,
                        uint8_t* dst1, uint8_t* dst2, int32_t count) {
    SharpSpan(s, k1, dst1, 0, count);
    SharpSpan(s, k2, dst2, 0, count);
  }
  template <Layout O>
  static void Pack(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                   int32_t pairs) {
    PackSpan<O>(luma, u, v, dst, 0, pairs);
  }
  template <Layout O>
  static int32_t PackSharpPair(const SharpRows&, const SharpRows&, const SharpKernel&,
                               const SharpKernel&, const uint8_t*, const uint8_t*, uint8_t*,
                               uint8_t*, int32_t) {
    return 0;  // the chunked path does it all
  }
  template <Layout O>
  static int32_t PackSharpChoice(const SharpRows&, const SharpRows&, const SharpRows&,
                                 const SharpRows&, const SharpKernel&, const SharpKernel&,
                                 const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                 int32_t) {
    return 0;  // the chunked path does it all
  }
  static void SharpChoice(const SharpRows (&frame)[2], const SharpRows (&field)[2],
                          const SharpKernel& kf, const SharpKernel& ki, const uint8_t* flagA,
                          const uint8_t* flagB, uint8_t* dstU, uint8_t* dstV, int32_t count) {
    SharpChoiceSpan(frame[0], field[0], kf, ki, flagA, flagB, dstU, 0, count);
    SharpChoiceSpan(frame[1], field[1], kf, ki, flagA, flagB, dstV, 0, count);
  }
  template <Layout O>
  static int32_t PackSharpBlocks(const SharpRows&, const SharpRows&, const SharpRows&,
                                 const SharpRows&, const SharpKernel&, const SharpKernel&,
                                 const uint8_t*, const uint8_t*, uint8_t*, int32_t) {
    return 0;  // the chunked path does it all
  }
  static void CombFlags(const CombLines& l, uint8_t t, uint8_t* flags, int32_t count) {
    CombFlagSpan(l, t, flags, 0, count);
  }
  static void Select(const uint8_t* flagA, const uint8_t* flagB, const uint8_t* frame,
                     const uint8_t* field, uint8_t* dst, int32_t count) {
    SelectSpan(flagA, flagB, frame, field, dst, 0, count);
  }
};

// Packs pairs x .. x + n - 1 of a packed line from the chunk's chroma u[0 ..
// n - 1], v[0 .. n - 1]. For an odd width the last pair repeats the row's
// last luma sample.
template <class R, Layout O>
void PackChunk(const uint8_t* luma, uint8_t* dst, int32_t width, int32_t x, int32_t n,
               const uint8_t* u, const uint8_t* v) {
  const int32_t wholePairs = width >> 1;
  const int32_t whole = wholePairs - x < n ? wholePairs - x : n;
  if (whole > 0) R::template Pack<O>(luma + 2 * x, u, v, dst + 4 * x, whole);
  if (whole < n) {  // the odd last pair
    const uint8_t y = luma[width - 1];
    uint8_t* pair = dst + 4 * (x + whole);
    if (O == Layout::YUY2) {
      pair[0] = y, pair[1] = u[whole], pair[2] = y, pair[3] = v[whole];
    } else {
      pair[0] = u[whole], pair[1] = y, pair[2] = v[whole], pair[3] = y;
    }
  }
}

// Writes pairs beginPair .. endPair - 1 of a packed line whose chroma
// `fill(u, v, firstPair, count)` computes a chunk at a time.
template <class R, Layout O, class FillFn>
void PackSharpLine(const uint8_t* luma, uint8_t* dst, int32_t width, int32_t beginPair,
                   int32_t endPair, FillFn fill) {
  uint8_t u[kSharpChunk], v[kSharpChunk];
  for (int32_t x = beginPair; x < endPair; x += kSharpChunk) {
    const int32_t n = endPair - x < kSharpChunk ? endPair - x : kSharpChunk;
    fill(u, v, x, n);
    PackChunk<R, O>(luma, dst, width, x, n, u, v);
  }
}

// A packed line made entirely by one sharp recipe.
template <class R, Layout O>
void PackSharpRecipeLine(const SharpRecipe& r, const ChromaSource& c, const uint8_t* luma,
                         uint8_t* dst, int32_t width, int32_t beginPair, int32_t endPair) {
  const SharpRows su = SharpRowsOf(r, c.u, c.pitchU, 0);
  const SharpRows sv = SharpRowsOf(r, c.v, c.pitchV, 0);
  PackSharpLine<R, O>(luma, dst, width, beginPair, endPair,
                      [&](uint8_t* u, uint8_t* v, int32_t x, int32_t n) {
                        R::Sharp(Advance(su, x), *r.kernel, u, n);
                        R::Sharp(Advance(sv, x), *r.kernel, v, n);
                      });
}

inline bool SameRows(const SharpRecipe& a, const SharpRecipe& b) {
  for (int32_t i = 0; i < kSharpTaps; ++i)
    if (a.line[i] != b.line[i]) return false;
  return true;
}

// Runs the lines of a frame, two at a time where two lines weigh the same
// six source rows (lines 2k + 1 and 2k + 2 of a frame, or of a field, which
// are frame lines 2 or 4 apart), so that those rows are read once:
// single(d, recipe) or pair(d1, r1, d2, r2).
template <class RecipeFn, class SingleFn, class PairFn>
void ForEachLineOrPair(RecipeFn recipe, int32_t height, SingleFn single, PairFn pair) {
  const int32_t chromaLines = (height + 1) >> 1;
  uint32_t written = 0;  // bit i: line d + i is written already
  for (int32_t d = 0; d < height; ++d, written >>= 1) {
    if (written & 1) continue;
    const SharpRecipe r = recipe(d, chromaLines);
    bool paired = false;
    for (int32_t step = 1; step <= 2 && !paired; ++step) {
      if (d + step >= height || ((written >> step) & 1)) continue;
      const SharpRecipe partner = recipe(d + step, chromaLines);
      if (!SameRows(r, partner)) continue;
      pair(d, r, d + step, partner);
      written |= 1u << step;
      paired = true;
    }
    if (!paired) single(d, r);
  }
}

// Two packed lines of the same rows, pairs 0 .. (width + 1) / 2 - 1: the
// whole pairs that the row kernels pack in registers, then the rest a chunk
// of both lines at a time.
template <class R, Layout O>
void PackSharpPairLines(const SharpRecipe& r1, const SharpRecipe& r2, const ChromaSource& c,
                        const uint8_t* luma1, const uint8_t* luma2, uint8_t* dst1, uint8_t* dst2,
                        int32_t width) {
  const SharpRows su = SharpRowsOf(r1, c.u, c.pitchU, 0);
  const SharpRows sv = SharpRowsOf(r1, c.v, c.pitchV, 0);
  const int32_t pairs = (width + 1) >> 1;
  const int32_t done = R::template PackSharpPair<O>(su, sv, *r1.kernel, *r2.kernel, luma1, luma2,
                                                    dst1, dst2, width >> 1);
  uint8_t u1[kSharpChunk], v1[kSharpChunk], u2[kSharpChunk], v2[kSharpChunk];
  for (int32_t x = done; x < pairs; x += kSharpChunk) {
    const int32_t n = pairs - x < kSharpChunk ? pairs - x : kSharpChunk;
    R::SharpPair(Advance(su, x), *r1.kernel, *r2.kernel, u1, u2, n);
    R::SharpPair(Advance(sv, x), *r1.kernel, *r2.kernel, v1, v2, n);
    PackChunk<R, O>(luma1, dst1, width, x, n, u1, v1);
    PackChunk<R, O>(luma2, dst2, width, x, n, u2, v2);
  }
}

// Progressive and Interlaced, packed: every line by its recipe.
template <class R, Layout O, class RecipeFn>
void ConvertSharpPacked(RecipeFn recipe, const uint8_t* srcY, const uint8_t* srcU,
                        const uint8_t* srcV, uint8_t* dst, int32_t width, int32_t height,
                        int32_t srcPitchY, int32_t srcPitchU, int32_t srcPitchV,
                        int32_t dstPitch) {
  const ChromaSource c{srcU, srcV, srcPitchU, srcPitchV};
  const int32_t pairs = (width + 1) >> 1;
  ForEachLineOrPair(
      recipe, height,
      [&](int32_t d, const SharpRecipe& r) {
        PackSharpRecipeLine<R, O>(r, c, RowAt(srcY, srcPitchY, d), RowAt(dst, dstPitch, d),
                                  width, 0, pairs);
      },
      [&](int32_t d1, const SharpRecipe& r1, int32_t d2, const SharpRecipe& r2) {
        PackSharpPairLines<R, O>(r1, r2, c, RowAt(srcY, srcPitchY, d1),
                                 RowAt(srcY, srcPitchY, d2), RowAt(dst, dstPitch, d1),
                                 RowAt(dst, dstPitch, d2), width);
      });
}

// A set whose row kernels copy the luma plane their own way (R::CopyLuma,
// with CopyLumaPlane's arguments) does so; the others use CopyLumaPlane.
template <class R, class = void>
struct CopiesLuma : std::false_type {};
template <class R>
struct CopiesLuma<R, std::void_t<decltype(&R::CopyLuma)>> : std::true_type {};

// The same, planar: the luma plane, then U before V on each line or pair.
template <class R, class RecipeFn>
void ConvertSharpPlanar(RecipeFn recipe, const uint8_t* srcY, const uint8_t* srcU,
                        const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                        int32_t width, int32_t chromaWidthU, int32_t chromaWidthV,
                        int32_t height, int32_t srcModuloY, int32_t srcPitchU,
                        int32_t srcPitchV, int32_t dstModuloY, int32_t dstPitchU,
                        int32_t dstPitchV) {
  if constexpr (CopiesLuma<R>::value)
    R::CopyLuma(srcY, dstY, width, height, srcModuloY, dstModuloY);
  else
    CopyLumaPlane(srcY, dstY, width, height, srcModuloY, dstModuloY);
  ForEachLineOrPair(
      recipe, height,
      [&](int32_t d, const SharpRecipe& r) {
        R::Sharp(SharpRowsOf(r, srcU, srcPitchU, 0), *r.kernel, RowAt(dstU, dstPitchU, d),
                 chromaWidthU);
        R::Sharp(SharpRowsOf(r, srcV, srcPitchV, 0), *r.kernel, RowAt(dstV, dstPitchV, d),
                 chromaWidthV);
      },
      [&](int32_t d1, const SharpRecipe& r1, int32_t d2, const SharpRecipe& r2) {
        R::SharpPair(SharpRowsOf(r1, srcU, srcPitchU, 0), *r1.kernel, *r2.kernel,
                     RowAt(dstU, dstPitchU, d1), RowAt(dstU, dstPitchU, d2), chromaWidthU);
        R::SharpPair(SharpRowsOf(r1, srcV, srcPitchV, 0), *r1.kernel, *r2.kernel,
                     RowAt(dstV, dstPitchV, d1), RowAt(dstV, dstPitchV, d2), chromaWidthV);
      });
}

// Automatic with the sharp filter: the comb schedule of kernels/comb_schedule.h
// (the same flags, the same lines detected), where a flagged sample takes the
// sharp field value and every other middle sample the sharp frame value; the
// lines outside the middle groups take the sharp field value. V holds the
// kernels: any filter at any siting (the bilinear top cells run here too).
// A middle line consults the flags of the chroma lines that its frame value
// weighs (FirstConsultedFlags in kernels/comb_schedule.h).
//
// Test (F) writes the frame value where no flag is set and the markers of
// kernels/comb_schedule.h where one is.
template <const VerticalKernels& V>
inline MiddleLine ConsultedFlags(MiddleLine m) {
  m.flagA = FirstConsultedFlags(m, V.lead == 0);
  return m;
}

template <class R, const VerticalKernels& V = kSharpCentre>
struct SharpCombBase {
  ChromaSource chroma;
  int32_t chromaWidth;
  int32_t chromaLines;
  uint8_t threshold;

  void FlagLine(int32_t k, uint8_t* flags) const {
    R::CombFlags(CombLinesAround(chroma, k), threshold, flags, chromaWidth);
  }

  // What middle line m weighs: its frame (f) and field (i) recipes and their
  // rows, U then V.
  struct MiddleInputs {
    SharpRecipe f, i;
    SharpRows frame[2], field[2];
  };
  // Stores the flag line that m computes, if it does, and gives its inputs.
  template <bool kComputes>
  MiddleInputs BeginMiddle(const MiddleLine& m) const {
    if (kComputes) R::CombFlags(m.comb, threshold, m.computed, chromaWidth);
    const SharpRecipe f = ProgressiveRecipeOf(V, m.line, chromaLines);
    const SharpRecipe i = InterlacedRecipeOf(V, m.line, chromaLines);
    const ChromaSource& c = chroma;
    return {f,
            i,
            {SharpRowsOf(f, c.u, c.pitchU, 0), SharpRowsOf(f, c.v, c.pitchV, 0)},
            {SharpRowsOf(i, c.u, c.pitchU, 0), SharpRowsOf(i, c.v, c.pitchV, 0)}};
  }

  // The chosen values of columns x .. x + n - 1 of middle line m, U and V.
  void MiddleValues(const MiddleLine& m, const SharpRows (&frame)[2], const SharpRows (&field)[2],
                    const SharpRecipe& f, const SharpRecipe& i, uint8_t* u, uint8_t* v,
                    int32_t x, int32_t n) const {
    uint8_t a[kSharpChunk], b[kSharpChunk];
    uint8_t* out[2] = {u, v};
    for (int32_t p = 0; p < 2; ++p) {
      R::Sharp(Advance(frame[p], x), *f.kernel, a, n);
      R::Sharp(Advance(field[p], x), *i.kernel, b, n);
      R::Select(m.flagA + x, m.flagB + x, a, b, out[p], n);
    }
  }
};

template <class R, Layout O, const VerticalKernels& V = kSharpCentre,
          CombMode F = CombMode::Automatic>
struct SharpPackedCombWriter : SharpCombBase<R, V> {
  const uint8_t* srcY;
  int32_t srcPitchY;
  uint8_t* dst;
  int32_t dstPitch;
  int32_t width;

  void InterlacedLine(int32_t d) {
    PackSharpRecipeLine<R, O>(InterlacedRecipeOf(V, d, this->chromaLines), this->chroma,
                              RowAt(srcY, srcPitchY, d), RowAt(dst, dstPitch, d), width, 0,
                              this->chromaWidth);
  }
  template <Blend, bool kComputes>
  void Middle(const MiddleLine& given) {
    const MiddleLine m = ConsultedFlags<V>(given);
    const auto in = this->template BeginMiddle<kComputes>(m);
    const uint8_t* luma = RowAt(srcY, srcPitchY, m.line);
    uint8_t* out = RowAt(dst, dstPitch, m.line);
    if (F == CombMode::Test) {
      PackSharpRecipeLine<R, O>(in.f, this->chroma, luma, out, width, 0, this->chromaWidth);
      // Then the marker over the flagged pairs, selected without a branch;
      // eight pairs without a flag are passed over at once.
      const uint8_t y = kMarkerLuma, c = kMarkerNeutralChroma;
      const uint8_t markerBytes[4] = {O == Layout::YUY2 ? y : c, O == Layout::YUY2 ? c : y,
                                      O == Layout::YUY2 ? y : c, O == Layout::YUY2 ? c : y};
      uint32_t marker;
      std::memcpy(&marker, markerBytes, 4);
      auto paint = [&](int32_t begin, int32_t end) {
        for (int32_t x = begin; x < end; ++x) {
          const uint32_t flagged = 0u - static_cast<uint32_t>((m.flagA[x] | m.flagB[x]) != 0);
          uint32_t pair;
          std::memcpy(&pair, out + 4 * x, 4);
          pair = (pair & ~flagged) | (marker & flagged);
          std::memcpy(out + 4 * x, &pair, 4);
        }
      };
      int32_t x = 0;
      for (; x + 8 <= this->chromaWidth; x += 8) {
        uint64_t a, b;
        std::memcpy(&a, m.flagA + x, 8);
        std::memcpy(&b, m.flagB + x, 8);
        if ((a | b) != 0) paint(x, x + 8);
      }
      paint(x, this->chromaWidth);
      return;
    }
    const int32_t done = R::template PackSharpChoice<O>(
        in.frame[0], in.frame[1], in.field[0], in.field[1], *in.f.kernel, *in.i.kernel, m.flagA,
        m.flagB, luma, out, width >> 1);
    PackSharpLine<R, O>(luma, out, width, done, this->chromaWidth,
                        [&](uint8_t* u, uint8_t* v, int32_t x, int32_t n) {
                          this->MiddleValues(m, in.frame, in.field, in.f, in.i, u, v, x, n);
                        });
  }
};

// A chunk of Test's planar marker, for the kernels' Select.
struct MarkerChunk {
  uint8_t sample[kSharpChunk];
  constexpr MarkerChunk() : sample() {
    for (uint8_t& s : sample) s = kMarkerPlanarChroma;
  }
};

template <class R, const VerticalKernels& V = kSharpCentre, CombMode F = CombMode::Automatic>
struct SharpPlanarCombWriter : SharpCombBase<R, V> {
  uint8_t* dstU;
  uint8_t* dstV;
  int32_t dstPitchU;
  int32_t dstPitchV;

  void InterlacedLine(int32_t d) {
    const SharpRecipe r = InterlacedRecipeOf(V, d, this->chromaLines);
    const ChromaSource& c = this->chroma;
    R::Sharp(SharpRowsOf(r, c.u, c.pitchU, 0), *r.kernel, RowAt(dstU, dstPitchU, d),
             this->chromaWidth);
    R::Sharp(SharpRowsOf(r, c.v, c.pitchV, 0), *r.kernel, RowAt(dstV, dstPitchV, d),
             this->chromaWidth);
  }
  template <Blend, bool kComputes>
  void Middle(const MiddleLine& given) {
    const MiddleLine m = ConsultedFlags<V>(given);
    const auto in = this->template BeginMiddle<kComputes>(m);
    if (F == CombMode::Test) {
      // The frame values, then the marker selected over them a chunk at a
      // time by the set's own Select.
      static constexpr MarkerChunk kMarkers{};
      uint8_t* rows[2] = {RowAt(dstU, dstPitchU, m.line), RowAt(dstV, dstPitchV, m.line)};
      for (int32_t p = 0; p < 2; ++p) {
        R::Sharp(in.frame[p], *in.f.kernel, rows[p], this->chromaWidth);
        for (int32_t x = 0; x < this->chromaWidth; x += kSharpChunk) {
          const int32_t n = this->chromaWidth - x < kSharpChunk ? this->chromaWidth - x : kSharpChunk;
          R::Select(m.flagA + x, m.flagB + x, rows[p] + x, kMarkers.sample, rows[p] + x, n);
        }
      }
      return;
    }
    R::SharpChoice(in.frame, in.field, *in.f.kernel, *in.i.kernel, m.flagA, m.flagB,
                   RowAt(dstU, dstPitchU, m.line), RowAt(dstV, dstPitchV, m.line),
                   this->chromaWidth);
  }
};

template <class R, Layout O, const VerticalKernels& V = kSharpCentre,
          CombMode F = CombMode::Automatic>
void ConvertSharpAutomaticPacked(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                 uint32_t threshold, FlagLines flags) {
  SharpPackedCombWriter<R, O, V, F> w;
  w.chroma = {srcU, srcV, srcPitchU, srcPitchV};
  w.chromaWidth = (width + 1) >> 1;
  w.chromaLines = (height + 1) >> 1;
  w.threshold = static_cast<uint8_t>(threshold);
  w.srcY = srcY;
  w.srcPitchY = srcPitchY;
  w.dst = dst;
  w.dstPitch = dstPitch;
  w.width = width;
  RunCombSchedule(w, flags, height);
}

template <class R, const VerticalKernels& V = kSharpCentre, CombMode F = CombMode::Automatic>
void ConvertSharpAutomaticPlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                 int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                 int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold,
                                 FlagLines flags) {
  CopyLumaPlane(srcY, dstY, width, height, srcModuloY, dstModuloY);
  SharpPlanarCombWriter<R, V, F> w;
  w.chroma = {srcU, srcV, srcPitchU, srcPitchV};
  w.chromaWidth = chromaWidth;
  w.chromaLines = (height + 1) >> 1;
  w.threshold = static_cast<uint8_t>(threshold);
  w.dstU = dstU;
  w.dstV = dstV;
  w.dstPitchU = dstPitchU;
  w.dstPitchV = dstPitchV;
  RunCombSchedule(w, flags, height);
}

// Adaptive with the sharp filter: each block of each pair takes the sharp
// frame or the sharp field value that the frame's decisions name
// (kernels/adaptive_blocks.h), made for each run of blocks with one choice.
constexpr int32_t kAdaptiveChunk = 4 * kAdaptiveBlock;  // chroma columns per pass
static_assert(kAdaptiveChunk <= kSharpChunk, "a chunk fits the pack buffers");

// The chosen values of columns x .. x + n - 1 (a whole number of blocks, but
// for the last) of one plane's line into out, a run of blocks with one choice
// at a time.
template <class R>
void AdaptiveValues(const SharpRows& frameRows, const SharpRows& fieldRows,
                    const SharpRecipe& frame, const SharpRecipe& field, const uint8_t* choices,
                    int32_t x, int32_t n, uint8_t* out) {
  const int32_t firstBlock = x / kAdaptiveBlock;
  const int32_t blocks = (n + kAdaptiveBlock - 1) / kAdaptiveBlock;
  for (int32_t b = 0; b < blocks;) {
    const bool choice = choices[firstBlock + b] != 0;
    int32_t e = b + 1;
    while (e < blocks && (choices[firstBlock + e] != 0) == choice) ++e;
    const int32_t begin = b * kAdaptiveBlock;
    const int32_t end = e * kAdaptiveBlock < n ? e * kAdaptiveBlock : n;
    R::Sharp(Advance(choice ? fieldRows : frameRows, x + begin), *(choice ? field : frame).kernel,
             out + begin, end - begin);
    b = e;
  }
}

// Runs the frame; `writeLine(d, frame, field, choices)` writes line d from
// its pair's choices. The choices do not depend on the siting: V gives only
// the values.
template <const VerticalKernels& V, class WriteLineFn>
void RunSharpAdaptive(int32_t height, int32_t chromaWidth, FlagLines flags,
                      WriteLineFn writeLine) {
  const int32_t blocks = AdaptiveBlocks(chromaWidth), chromaLines = (height + 1) >> 1;
  for (int32_t d = 0; d < height; ++d)
    writeLine(d, ProgressiveRecipeOf(V, d, chromaLines), InterlacedRecipeOf(V, d, chromaLines),
              PairDecisions(flags, d / 2, blocks));
}

template <class R, Layout O, const VerticalKernels& V = kSharpCentre>
void ConvertSharpAdaptivePacked(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                FlagLines flags) {
  const int32_t cw = (width + 1) >> 1;
  RunSharpAdaptive<V>(height, cw, flags, [&](int32_t d, const SharpRecipe& frame,
                                    const SharpRecipe& field, const uint8_t* choices) {
    const SharpRows fu = SharpRowsOf(frame, srcU, srcPitchU, 0);
    const SharpRows fv = SharpRowsOf(frame, srcV, srcPitchV, 0);
    const SharpRows iu = SharpRowsOf(field, srcU, srcPitchU, 0);
    const SharpRows iv = SharpRowsOf(field, srcV, srcPitchV, 0);
    uint8_t u[kAdaptiveChunk], v[kAdaptiveChunk];
    const uint8_t* luma = RowAt(srcY, srcPitchY, d);
    uint8_t* out = RowAt(dst, dstPitch, d);
    const int32_t done = R::template PackSharpBlocks<O>(fu, fv, iu, iv, *frame.kernel,
                                                        *field.kernel, choices, luma, out,
                                                        width >> 1);
    if (done > 0) {  // at most the odd last pair is left
      const int32_t n = cw - done;
      for (int32_t i = 0; i < n; ++i) {
        const int32_t x = done + i;
        const bool chooseField = choices[x / kAdaptiveBlock] != 0;
        const SharpKernel& k = chooseField ? *field.kernel : *frame.kernel;
        const SharpRows& su = chooseField ? iu : fu;
        const SharpRows& sv = chooseField ? iv : fv;
        u[i] = SharpSample(k, su.row[0][x], su.row[1][x], su.row[2][x], su.row[3][x],
                           su.row[4][x], su.row[5][x]);
        v[i] = SharpSample(k, sv.row[0][x], sv.row[1][x], sv.row[2][x], sv.row[3][x],
                           sv.row[4][x], sv.row[5][x]);
      }
      PackChunk<R, O>(luma, out, width, done, n, u, v);
      return;
    }
    for (int32_t x = 0; x < cw; x += kAdaptiveChunk) {
      const int32_t n = cw - x < kAdaptiveChunk ? cw - x : kAdaptiveChunk;
      AdaptiveValues<R>(fu, iu, frame, field, choices, x, n, u);
      AdaptiveValues<R>(fv, iv, frame, field, choices, x, n, v);
      PackChunk<R, O>(luma, out, width, x, n, u, v);
    }
  });
}

template <class R, const VerticalKernels& V = kSharpCentre>
void ConvertSharpAdaptivePlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                int32_t dstPitchU, int32_t dstPitchV, FlagLines flags) {
  CopyLumaPlane(srcY, dstY, width, height, srcModuloY, dstModuloY);
  RunSharpAdaptive<V>(height, chromaWidth, flags, [&](int32_t d, const SharpRecipe& frame,
                                    const SharpRecipe& field, const uint8_t* choices) {
    const SharpRows fu = SharpRowsOf(frame, srcU, srcPitchU, 0);
    const SharpRows fv = SharpRowsOf(frame, srcV, srcPitchV, 0);
    const SharpRows iu = SharpRowsOf(field, srcU, srcPitchU, 0);
    const SharpRows iv = SharpRowsOf(field, srcV, srcPitchV, 0);
    uint8_t* rowU = RowAt(dstU, dstPitchU, d);
    uint8_t* rowV = RowAt(dstV, dstPitchV, d);
    AdaptiveValues<R>(fu, iu, frame, field, choices, 0, chromaWidth, rowU);
    AdaptiveValues<R>(fv, iv, frame, field, choices, 0, chromaWidth, rowV);
  });
}

// The sharp frame routines of one row-kernel set R, with the tables'
// argument lists. Each set's file defines its routines by these under their
// full names (ConvertSharpProgressiveYUY2_SSE2, ...), as
// kernels/sharp_converters.h declares them.
using SharpRecipeFn = SharpRecipe (*)(int32_t line, int32_t chromaLines);

template <class R, Layout O, SharpRecipeFn Recipe>
void ConvertSharpScheduledPacked(VELVANE_PACKED_PARAMETERS) {
  (void)threshold, (void)flagLines;  // not used in this mode
  ConvertSharpPacked<R, O>(Recipe, srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU,
                           srcPitchV, dstPitch);
}

template <class R, SharpRecipeFn Recipe>
void ConvertSharpScheduledPlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)flagLines;  // not used in this mode
  ConvertSharpPlanar<R>(Recipe, srcY, srcU, srcV, dstY, dstU, dstV, width, chromaWidthU,
                        chromaWidthV, height, srcModuloY, srcPitchU, srcPitchV, dstModuloY,
                        dstPitchU, dstPitchV);
}

// V and Test: see SharpCombBase.
template <class R, Layout O, const VerticalKernels& V = kSharpCentre>
void ConvertSharpAutomaticPackedFrame(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPacked<R, O, V>(srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU,
                                    srcPitchV, dstPitch, threshold, flagLines);
}

template <class R, const VerticalKernels& V = kSharpCentre>
void ConvertSharpAutomaticPlanarFrame(VELVANE_PLANAR_PARAMETERS) {
  (void)chromaWidthV;  // not used in this mode
  ConvertSharpAutomaticPlanar<R, V>(srcY, srcU, srcV, dstY, dstU, dstV, width, chromaWidthU, height,
                                 srcModuloY, srcPitchU, srcPitchV, dstModuloY, dstPitchU,
                                 dstPitchV, threshold, flagLines);
}

template <class R, Layout O, const VerticalKernels& V>
void ConvertSharpTestPackedFrame(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPacked<R, O, V, CombMode::Test>(srcY, srcU, srcV, dst, width, height,
                                                       srcPitchY, srcPitchU, srcPitchV, dstPitch,
                                                       threshold, flagLines);
}

template <class R, const VerticalKernels& V>
void ConvertSharpTestPlanarFrame(VELVANE_PLANAR_PARAMETERS) {
  (void)chromaWidthV;  // not used in this mode
  ConvertSharpAutomaticPlanar<R, V, CombMode::Test>(srcY, srcU, srcV, dstY, dstU, dstV, width,
                                                    chromaWidthU, height, srcModuloY, srcPitchU,
                                                    srcPitchV, dstModuloY, dstPitchU, dstPitchV,
                                                    threshold, flagLines);
}

template <class R, Layout O, const VerticalKernels& V = kSharpCentre>
void ConvertSharpAdaptivePackedFrame(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;  // not used in this mode
  ConvertSharpAdaptivePacked<R, O, V>(srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU,
                                   srcPitchV, dstPitch, flagLines);
}

template <class R, const VerticalKernels& V = kSharpCentre>
void ConvertSharpAdaptivePlanarFrame(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)chromaWidthV;  // not used in this mode
  ConvertSharpAdaptivePlanar<R, V>(srcY, srcU, srcV, dstY, dstU, dstV, width, chromaWidthU, height,
                                srcModuloY, srcPitchU, srcPitchV, dstModuloY, dstPitchU,
                                dstPitchV, flagLines);
}

}  // namespace
}  // namespace velvane
