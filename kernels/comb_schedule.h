// SPDX-License-Identifier: MIT
// The frame schedule shared by Automatic and Test mode, for every instruction set.
//
// Lines 0-3, the last group of four and any tail lines of a height that is
// not a multiple of 4 are made as in Interlaced mode. In the middle groups
// every sample takes the progressive value unless the comb detector fires, in
// U or V, at one of the two chroma lines that the progressive value blends;
// a flagged sample then takes the interlaced value (Automatic) or a marker
// (Test).
//
// Comb flags of chroma line k are needed by up to four destination lines, so
// three flag lines suffice as a ring: at the start of middle group g the
// older line holds f(2g - 1), the newer f(2g); line 4g + 1 computes f(2g + 1)
// into the spare line, line 4g + 3 computes f(2g + 2) over the older one.
// Each flag is computed once, in the pass of the first line that reads it.
//
// The schedule runs the writers of kernels/comb_frame.h, built once per
// instruction set.
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"
#include "kernels/line_schedule.h"
#include "kernels/row_address.h"

namespace velvane {

// The two modes that run the comb schedule, told apart by what a flagged
// middle sample becomes: Automatic takes the interlaced value there, Test
// writes the marker.
enum class CombMode { Automatic, Test };

// Test-mode markers: a light grey pair over packed output, a magenta tint
// over unchanged luma in planar output.
constexpr uint8_t kMarkerLuma = 180;
constexpr uint8_t kMarkerNeutralChroma = 128;
constexpr uint8_t kMarkerPlanarChroma = 239;

// The comb detector: fires when m stands out from both vertical neighbours p
// and n, in the same direction, by at least t. A difference equal to t counts.
// Written with bitwise operators so that it compiles without branches.
// Internal linkage: files compiled with vector flags use it too, and their
// copy must never stand in for the plain one.
namespace {
inline bool CombTest(uint8_t p, uint8_t m, uint8_t n, uint8_t t) {
  const int up = p - m;
  const int down = n - m;
  const bool farEnough = ((up < 0 ? -up : up) >= t) & ((down < 0 ? -down : down) >= t);
  const bool extremum = ((up > 0) & (down > 0)) | ((up < 0) & (down < 0));
  return farEnough & extremum;
}
}  // namespace

struct CombLines {
  const uint8_t* u[3];  // chroma lines k - 1, k, k + 1
  const uint8_t* v[3];
};

CombLines CombLinesAround(const ChromaSource& c, int32_t k);

// One middle line: its progressive operands, its interlaced operands and
// formula, the two flag lines it reads, and, when `computed` is set, the
// flag line it fills first from `comb`.
//
// What the vector paths build on: the computed line is flagB, and the comb
// lines k - 1 and k are the progressive near and far lines. A Mix71 line
// blends the same nearer line in both formulas (interlacedA is
// progressiveNear), a Mix35 line the same farther one (interlacedB is
// progressiveFar).
struct MiddleLine {
  int32_t line;
  int32_t progressiveNear, progressiveFar;
  Blend interlaced;
  int32_t interlacedA, interlacedB;
  const uint8_t* flagA;
  const uint8_t* flagB;
  uint8_t* computed;
  CombLines comb;
};

// Describes middle line 4g + r with the ring roles of group g.
MiddleLine DescribeMiddleLine(const ChromaSource& c, int32_t g, int32_t r, uint8_t* older,
                              uint8_t* newer, uint8_t* spare);

// The rows of one middle line at the top siting: its frame value is
// Mix11(frame[0], frame[1]), its field value Mix11(field[0], field[1]), each
// pair one row twice where the line copies it (Mix11 of a row with itself is
// that row). A line on c(k) (an even line) consults f(k) alone, which the
// schedule gives as its second flag line, so flagA is flagB there; a line
// half-way between c(k) and c(k + 1) consults both. computed and comb as in
// MiddleLine; a line that computes flags is one half-way between c(k) and
// c(k + 1) computing f(k + 1), so its comb lines k and k + 1 are its frame
// rows (the vector passes load only comb line k + 2).
struct TopMiddleRows {
  const uint8_t *frameU[2], *frameV[2];
  const uint8_t *fieldU[2], *fieldV[2];
  const uint8_t* flagA;
  const uint8_t* flagB;
  uint8_t* computed;
  CombLines comb;
};

// Runs the frame through a writer: InterlacedLine(d) writes line d as
// Interlaced mode does, FlagLine(k, flags) stores f(k), the comb flags of
// CombLinesAround(chroma, k), and Middle<Blend, computes>(m) writes one
// middle line, whose interlaced formula is the Blend. Lines 0 to 3 are
// Interlaced; f(1) and f(2), which the first middle group reads, are stored
// before them.
template <class Writer>
void RunCombSchedule(Writer& w, FlagLines flags, int32_t height) {
  const int32_t groups = height >> 2;
  const bool hasMiddle = groups >= 3;
  if (hasMiddle) {
    w.FlagLine(2, flags.line[1]);
    w.FlagLine(1, flags.line[0]);
  }
  for (int32_t d = 0; d < 4; ++d) w.InterlacedLine(d);

  int32_t older = 0, newer = 1, spare = 2;
  for (int32_t g = 1; g <= groups - 2; ++g) {
    uint8_t* o = flags.line[older];
    uint8_t* n = flags.line[newer];
    uint8_t* s = flags.line[spare];
    w.template Middle<Blend::Mix71, false>(DescribeMiddleLine(w.chroma, g, 0, o, n, s));
    w.template Middle<Blend::Mix35, true>(DescribeMiddleLine(w.chroma, g, 1, o, n, s));
    w.template Middle<Blend::Mix35, false>(DescribeMiddleLine(w.chroma, g, 2, o, n, s));
    w.template Middle<Blend::Mix71, true>(DescribeMiddleLine(w.chroma, g, 3, o, n, s));
    older = (older + 2) % 3;
    newer = (newer + 2) % 3;
    spare = (spare + 2) % 3;
  }

  for (int32_t d = hasMiddle ? 4 * (groups - 1) : 4; d < height; ++d) w.InterlacedLine(d);
}

// The source rows of one middle line, each once (see MiddleLine): the
// progressive operands, the interlaced operand that they do not share, and
// for a line that computes flags the chroma line after the comb line. For
// the vector kernel sets, with internal linkage as theirs.
namespace {

struct MiddleRows {
  const uint8_t *nearU, *farU, *otherU, *nextU;
  const uint8_t *nearV, *farV, *otherV, *nextV;
  const uint8_t* flagA;
  const uint8_t* flagB;
  uint8_t* computed;
};

// B is the line's interlaced formula.
template <Blend B>
inline MiddleRows MiddleRowsOf(const MiddleLine& m, const ChromaSource& c) {
  const int32_t other = B == Blend::Mix71 ? m.interlacedB : m.interlacedA;
  return {RowAt(c.u, c.pitchU, m.progressiveNear), RowAt(c.u, c.pitchU, m.progressiveFar),
          RowAt(c.u, c.pitchU, other),             m.comb.u[2],
          RowAt(c.v, c.pitchV, m.progressiveNear), RowAt(c.v, c.pitchV, m.progressiveFar),
          RowAt(c.v, c.pitchV, other),             m.comb.v[2],
          m.flagA,
          m.flagB,
          m.computed};
}

// The first of the two flag lines a middle line consults, those of the
// chroma lines its frame value weighs: at the centre siting, and for a
// top-sited line half-way between c(k) and c(k + 1), both lines the schedule
// gives (flagA, flagB); a top-sited line on c(k), an even line, weighs c(k)
// alone, which the schedule gives as flagB (f(2g) for line 4g, f(2g + 1)
// for 4g + 2).
inline const uint8_t* FirstConsultedFlags(const MiddleLine& m, bool topSited) {
  return topSited && !(m.line & 1) ? m.flagB : m.flagA;
}

inline TopMiddleRows TopMiddleRowsOf(const MiddleLine& m, const ChromaSource& c,
                                     int32_t chromaLines) {
  TopMiddleRows r;
  auto rows = [&](LineRecipe recipe, const uint8_t* u[2], const uint8_t* v[2]) {
    const int32_t b = recipe.blend == Blend::Copy ? recipe.a : recipe.b;
    u[0] = RowAt(c.u, c.pitchU, recipe.a), u[1] = RowAt(c.u, c.pitchU, b);
    v[0] = RowAt(c.v, c.pitchV, recipe.a), v[1] = RowAt(c.v, c.pitchV, b);
  };
  rows(ProgressiveTopRecipe(m.line, chromaLines), r.frameU, r.frameV);
  rows(InterlacedTopRecipe(m.line, chromaLines), r.fieldU, r.fieldV);
  r.flagA = FirstConsultedFlags(m, true);
  r.flagB = m.flagB;
  r.computed = m.computed;
  r.comb = m.comb;
  return r;
}

}  // namespace

}  // namespace velvane
