// SPDX-License-Identifier: MIT
// The scalar row loops of the word routines, from a column on.
//
// A row kernel of an instruction set covers what it can from the start of a
// row; these finish it from where it stopped (the scalar kernel set stops at
// the start) with the plain formulas, so that every set writes every sample,
// and the same samples. They live in a file compiled without vector flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kernels/comb_schedule.h"
#include "kernels/line_schedule.h"
#include "kernels/sharp_filter.h"
#include "kernels/words/word_table.h"

namespace velvane {

// Source word chroma planes of one frame; pitches in bytes.
struct WordChroma {
  const uint16_t* u;
  const uint16_t* v;
  int32_t pitchU;
  int32_t pitchV;
};

// The inline helpers have internal linkage, as the kernel sets do: a copy
// compiled with vector flags never stands in for the plain one.
namespace {

template <class Word>
inline Word* WordRow(Word* first, int32_t pitch, int32_t row) {
  using Byte = typename std::conditional<std::is_const<Word>::value, const uint8_t, uint8_t>::type;
  return reinterpret_cast<Word*>(reinterpret_cast<Byte*>(first) + static_cast<intptr_t>(row) * pitch);
}

// The byte-addressed view of the same planes, which the shared schedules
// (kernels/comb_schedule.h) take: they only compute row addresses.
inline ChromaSource BytesOf(const WordChroma& c) {
  return {reinterpret_cast<const uint8_t*>(c.u), reinterpret_cast<const uint8_t*>(c.v), c.pitchU,
          c.pitchV};
}

}  // namespace

// The rows one comb flag line reads: chroma lines k - 1, k, k + 1.
struct WordCombRows {
  const uint16_t* u[3];
  const uint16_t* v[3];
};
WordCombRows WordCombRowsOf(const CombLines& lines);

// The rows of one middle line of Automatic and Test (see MiddleLine).
struct WordMiddleRows {
  const uint16_t *nearU, *farU, *nearV, *farV;  // progressive: Mix31(near, far)
  const uint16_t *aU, *bU, *aV, *bV;            // interlaced: `interlaced`(a, b)
  Blend interlaced;
  const uint8_t* flagA;
  const uint8_t* flagB;
  uint8_t* computed;  // null, or the flag line this line fills first from `comb`
  WordCombRows comb;
};
WordMiddleRows WordMiddleRowsOf(const MiddleLine& m, const WordChroma& c);

// The rows of one middle line of Automatic and Test at the top siting with
// the bilinear filter: the frame value is (frame[0] + frame[1] + 1) >> 1 and
// the field value likewise, each pair the same row twice where the line
// copies one; the flags as in WordMiddleRows.
struct WordTopMiddleRows {
  const uint16_t *frameU[2], *frameV[2];
  const uint16_t *fieldU[2], *fieldV[2];
  const uint8_t* flagA;
  const uint8_t* flagB;
  uint8_t* computed;
  WordCombRows comb;
};

// The parts of a word routine's scratch block.
struct WordScratchParts {
  FlagLines flags;  // three lines of (width + 1) / 2 bytes
  uint16_t* rowU;   // a chroma row each, for the packed layouts
  uint16_t* rowV;
  uint16_t* fieldU;  // the sharp field values of a middle line of Automatic
  uint16_t* fieldV;
  // Adaptive: the frame's decisions (kernels/flag_lines.h), (height + 1) / 2
  // pairs of (cw + 47) / 48 bytes. The last part, so that where it starts
  // depends on the width alone.
  uint8_t* decisions;
};
WordScratchParts CarveWordScratch(uint8_t* scratch, int32_t width);

namespace {

inline uint16_t ClampWord(uint16_t s, uint16_t maximum) { return s < maximum ? s : maximum; }

// The blends on clamped samples; the results lie in 0..maximum.
inline uint16_t WordMix(Blend blend, uint32_t a, uint32_t b) {
  switch (blend) {
    case Blend::Mix31: return static_cast<uint16_t>((3 * a + b + 2) >> 2);
    case Blend::Mix35: return static_cast<uint16_t>((3 * a + 5 * b + 4) >> 3);
    case Blend::Mix71: return static_cast<uint16_t>((7 * a + b + 4) >> 3);
    case Blend::Mix11: return static_cast<uint16_t>((a + b + 1) >> 1);
    case Blend::Copy: break;
  }
  return static_cast<uint16_t>(a);
}

}  // namespace

// dst[x] = blend(a[x], b[x]) (a[x] for Copy, and b is not read), clamped
// operands, for x in first .. count - 1.
void BlendWordsTail(Blend blend, const uint16_t* a, const uint16_t* b, uint16_t* dst,
                    int32_t first, int32_t count, uint16_t maximum);

// dst[x] = (a[x] + b[x] + 1) >> 1 on clamped operands, for x in first ..
// count - 1: the top siting's half-way line.
void AverageWordsTail(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t first,
                      int32_t count, uint16_t maximum);

// The six source rows of a sharp line.
struct WordSharpRows {
  const uint16_t* row[kSharpTaps];
};

// dst[x] = clamp((sum of weight[i] * row[i][x] + 32) >> 6, 0, maximum) on
// clamped samples, for x in first .. count - 1: the sharp filter on words.
void SharpWordsTail(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                    int32_t first, int32_t count, uint16_t maximum);

// dst[x] = field[x] where flagA[x] or flagB[x] is set, for x in first .. count - 1.
void SelectWordsTail(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                     uint16_t* dst, int32_t first, int32_t count);

// dst[x] = min(src[x], maximum) for x in first .. count - 1.
void ClampWordsTail(const uint16_t* src, uint16_t* dst, int32_t first, int32_t count,
                    uint16_t maximum);

// The comb flags (0 or 1) of columns first .. count - 1.
void CombFlagsWordsTail(const WordCombRows& rows, uint8_t* flags, int32_t first, int32_t count,
                        const WordDepth& depth);

// Columns first .. count - 1 of a middle line: each stores its computed flag
// first, if the line computes one, then takes the interlaced value (or, with
// `marker`, the marker) where a flag it reads is set, else the progressive.
void MiddleWordsTail(bool marker, const WordMiddleRows& rows, uint16_t* dstU, uint16_t* dstV,
                     int32_t first, int32_t count, const WordDepth& depth);

// The same for a middle line at the top siting with the bilinear filter.
void TopMiddleWordsTail(bool marker, const WordTopMiddleRows& rows, uint16_t* dstU,
                        uint16_t* dstV, int32_t first, int32_t count, const WordDepth& depth);

namespace {

// The Test-mode marker of the word layouts: the planar chroma marker, scaled.
inline uint16_t WordMarker(const WordDepth& depth) {
  return static_cast<uint16_t>(kMarkerPlanarChroma << (depth.bits - 8));
}

}  // namespace

// V210 groups firstGroup .. of one row, then the row's padding to
// V210RowBytes(width). Pixel i of an odd width's last pair repeats the last
// luma sample; fields past the picture are 0. Luma is clamped here; chroma
// comes clamped.
void PackV210Tail(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                  int32_t firstGroup, int32_t width, uint16_t maximum);

// Whole groups of six pixels from the start of a row, as many as lie inside
// the picture; returns the groups written.
int32_t PackV210Groups(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                       int32_t width, uint16_t maximum);

// P210 rows from a column on: luma samples first .. width - 1, and chroma
// pairs firstPair .. cw - 1, shifted to the high bits.
void PackP210LumaTail(const uint16_t* y, uint16_t* dstY, int32_t first, int32_t width,
                      const WordDepth& depth);
void PackP210ChromaTail(const uint16_t* u, const uint16_t* v, uint16_t* dstUV, int32_t firstPair,
                        int32_t cw, const WordDepth& depth);

}  // namespace velvane
