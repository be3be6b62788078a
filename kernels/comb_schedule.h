// The frame schedule shared by Automatic and Test mode.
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
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"
#include "kernels/line_writers.h"
#include "kernels/scalar_converter.h"

namespace velvane {

// What a flagged middle sample becomes.
enum class Flagged { Interlaced, Marker };

// Test-mode markers: a light grey pair over packed output, a magenta tint
// over unchanged luma in planar output.
constexpr uint8_t kMarkerLuma = 180;
constexpr uint8_t kMarkerNeutralChroma = 128;
constexpr uint8_t kMarkerPlanarChroma = 239;

struct CombLines {
  const uint8_t* u[3];  // chroma lines k - 1, k, k + 1
  const uint8_t* v[3];
};

inline CombLines CombLinesAround(const ChromaSource& c, int32_t k) {
  return {{LineAt(c.u, c.pitchU, k - 1), LineAt(c.u, c.pitchU, k), LineAt(c.u, c.pitchU, k + 1)},
          {LineAt(c.v, c.pitchV, k - 1), LineAt(c.v, c.pitchV, k), LineAt(c.v, c.pitchV, k + 1)}};
}

// Fires when U or V combs. Both tests always run: they are pure, and the
// loop stays free of branches.
inline uint8_t CombFlag(const CombLines& l, int32_t x, uint8_t t) {
  const int u = CombTest(l.u[0][x], l.u[1][x], l.u[2][x], t);
  const int v = CombTest(l.v[0][x], l.v[1][x], l.v[2][x], t);
  return static_cast<uint8_t>(u | v);
}

// One middle line: its progressive operands, its interlaced operands and
// formula, the two flag lines it reads, and, when `computed` is set, the
// flag line it fills first from `comb`.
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
inline MiddleLine DescribeMiddleLine(const ChromaSource& c, int32_t g, int32_t r,
                                     uint8_t* older, uint8_t* newer, uint8_t* spare) {
  const int32_t e = 2 * g;  // the top field's chroma line of this group
  switch (r) {
    case 0:
      return {4 * g, e, e - 1, Blend::Mix71, e, e - 2, older, newer, nullptr, {}};
    case 1:
      return {4 * g + 1, e, e + 1, Blend::Mix35, e - 1, e + 1, newer, spare, spare,
              CombLinesAround(c, e + 1)};
    case 2:
      return {4 * g + 2, e + 1, e, Blend::Mix35, e + 2, e, newer, spare, nullptr, {}};
    default:
      return {4 * g + 3, e + 1, e + 2, Blend::Mix71, e + 1, e + 3, spare, older, older,
              CombLinesAround(c, e + 2)};
  }
}

// The source rows that one middle line reads, and its per-column choices.
template <Blend B, bool kComputes>
class MiddleColumns {
 public:
  MiddleColumns(const WeightTables& t, const MiddleLine& m, const ChromaSource& c,
                uint8_t threshold)
      : t_(t), m_(m), threshold_(threshold),
        pnU_(LineAt(c.u, c.pitchU, m.progressiveNear)),
        pfU_(LineAt(c.u, c.pitchU, m.progressiveFar)),
        pnV_(LineAt(c.v, c.pitchV, m.progressiveNear)),
        pfV_(LineAt(c.v, c.pitchV, m.progressiveFar)),
        iaU_(LineAt(c.u, c.pitchU, m.interlacedA)),
        ibU_(LineAt(c.u, c.pitchU, m.interlacedB)),
        iaV_(LineAt(c.v, c.pitchV, m.interlacedA)),
        ibV_(LineAt(c.v, c.pitchV, m.interlacedB)) {}

  // Stores the flag that this line computes, if any, before reading flags.
  bool Flagged(int32_t x) const {
    if (kComputes) m_.computed[x] = CombFlag(m_.comb, x, threshold_);
    return (m_.flagA[x] | m_.flagB[x]) != 0;
  }
  uint8_t ProgressiveU(int32_t x) const { return t_.Mix31(pnU_[x], pfU_[x]); }
  uint8_t ProgressiveV(int32_t x) const { return t_.Mix31(pnV_[x], pfV_[x]); }
  uint8_t InterlacedU(int32_t x) const { return Mix(iaU_[x], ibU_[x]); }
  uint8_t InterlacedV(int32_t x) const { return Mix(iaV_[x], ibV_[x]); }

 private:
  uint8_t Mix(uint8_t a, uint8_t b) const {
    return B == Blend::Mix35 ? t_.Mix35(a, b) : t_.Mix71(a, b);
  }

  const WeightTables& t_;
  const MiddleLine& m_;
  uint8_t threshold_;
  const uint8_t *pnU_, *pfU_, *pnV_, *pfV_, *iaU_, *ibU_, *iaV_, *ibV_;
};

// Both candidates of a sample are computed and one is selected, which keeps
// the loops free of branches on detector results.
template <PackedOrder O, Flagged F, Blend B, bool kComputes>
void PackMiddleLine(const WeightTables& t, const MiddleLine& m, const uint8_t* luma,
                    const ChromaSource& c, uint8_t* dst, int32_t width, uint8_t threshold) {
  const MiddleColumns<B, kComputes> columns(t, m, c, threshold);
  ForEachPair(luma, dst, width, [&](int32_t x, uint8_t y0, uint8_t y1, uint8_t* pair) {
    const bool flagged = columns.Flagged(x);
    uint8_t u = columns.ProgressiveU(x);
    uint8_t v = columns.ProgressiveV(x);
    if (F == Flagged::Marker) {
      y0 = flagged ? kMarkerLuma : y0;
      y1 = flagged ? kMarkerLuma : y1;
      u = flagged ? kMarkerNeutralChroma : u;
      v = flagged ? kMarkerNeutralChroma : v;
    } else {
      u = flagged ? columns.InterlacedU(x) : u;
      v = flagged ? columns.InterlacedV(x) : v;
    }
    StorePair<O>(pair, y0, u, y1, v);
  });
}

template <Flagged F, Blend B, bool kComputes>
void ChromaMiddleLine(const WeightTables& t, const MiddleLine& m, const ChromaSource& c,
                      uint8_t* dstU, uint8_t* dstV, int32_t count, uint8_t threshold) {
  const MiddleColumns<B, kComputes> columns(t, m, c, threshold);
  for (int32_t x = 0; x < count; ++x) {
    const bool flagged = columns.Flagged(x);
    const uint8_t u = columns.ProgressiveU(x);
    const uint8_t v = columns.ProgressiveV(x);
    if (F == Flagged::Marker) {
      dstU[x] = flagged ? kMarkerPlanarChroma : u;
      dstV[x] = flagged ? kMarkerPlanarChroma : v;
    } else {
      dstU[x] = flagged ? columns.InterlacedU(x) : u;
      dstV[x] = flagged ? columns.InterlacedV(x) : v;
    }
  }
}

// Runs the frame through a writer: InterlacedLine(d) writes line d as
// Interlaced mode does, Line3WithFlags(first, second) writes line 3 that way
// while storing f(1) and f(2), and Middle<...>(m) writes one middle line.
template <class Writer>
void RunCombSchedule(Writer& w, FlagLines flags, int32_t height) {
  const int32_t groups = height >> 2;
  const bool hasMiddle = groups >= 3;
  for (int32_t d = 0; d < 3; ++d) w.InterlacedLine(d);
  if (hasMiddle)
    w.Line3WithFlags(flags.line[0], flags.line[1]);
  else
    w.InterlacedLine(3);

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

template <PackedOrder O, Flagged F>
struct PackedCombWriter {
  const WeightTables& t;
  ChromaSource chroma;
  const uint8_t* srcY;
  int32_t srcPitchY;
  uint8_t* dst;
  int32_t dstPitch;
  int32_t width;
  int32_t chromaLines;
  uint8_t threshold;

  void InterlacedLine(int32_t d) {
    PackScheduledLine<O>(t, InterlacedRecipe(d, chromaLines), LineAt(srcY, srcPitchY, d),
                         chroma, LineAt(dst, dstPitch, d), width);
  }

  void Line3WithFlags(uint8_t* first, uint8_t* second) {
    const CombLines l1 = CombLinesAround(chroma, 1);
    const CombLines l2 = CombLinesAround(chroma, 2);
    const uint8_t* u1 = l1.u[1];
    const uint8_t* v1 = l1.v[1];
    const uint8_t* u3 = l2.u[2];
    const uint8_t* v3 = l2.v[2];
    ForEachPair(LineAt(srcY, srcPitchY, 3), LineAt(dst, dstPitch, 3), width,
                [&](int32_t x, uint8_t y0, uint8_t y1, uint8_t* pair) {
                  second[x] = CombFlag(l2, x, threshold);
                  first[x] = CombFlag(l1, x, threshold);
                  StorePair<O>(pair, y0, t.Mix71(u1[x], u3[x]), y1, t.Mix71(v1[x], v3[x]));
                });
  }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    PackMiddleLine<O, F, B, kComputes>(t, m, LineAt(srcY, srcPitchY, m.line), chroma,
                                       LineAt(dst, dstPitch, m.line), width, threshold);
  }
};

template <Flagged F>
struct PlanarCombWriter {
  const WeightTables& t;
  ChromaSource chroma;
  uint8_t* dstU;
  uint8_t* dstV;
  int32_t dstPitchU;
  int32_t dstPitchV;
  int32_t chromaWidth;
  int32_t chromaLines;
  uint8_t threshold;

  void InterlacedLine(int32_t d) {
    const LineRecipe r = InterlacedRecipe(d, chromaLines);
    ChromaScheduledRow(t, r, chroma.u, chroma.pitchU, LineAt(dstU, dstPitchU, d), chromaWidth);
    ChromaScheduledRow(t, r, chroma.v, chroma.pitchV, LineAt(dstV, dstPitchV, d), chromaWidth);
  }

  void Line3WithFlags(uint8_t* first, uint8_t* second) {
    const CombLines l1 = CombLinesAround(chroma, 1);
    const CombLines l2 = CombLinesAround(chroma, 2);
    uint8_t* u = LineAt(dstU, dstPitchU, 3);
    uint8_t* v = LineAt(dstV, dstPitchV, 3);
    for (int32_t x = 0; x < chromaWidth; ++x) {
      second[x] = CombFlag(l2, x, threshold);
      first[x] = CombFlag(l1, x, threshold);
      u[x] = t.Mix71(l1.u[1][x], l2.u[2][x]);
      v[x] = t.Mix71(l1.v[1][x], l2.v[2][x]);
    }
  }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    ChromaMiddleLine<F, B, kComputes>(t, m, chroma, LineAt(dstU, dstPitchU, m.line),
                                      LineAt(dstV, dstPitchV, m.line), chromaWidth, threshold);
  }
};

template <PackedOrder O, Flagged F>
void ConvertCombPacked(const WeightTables& t, FlagLines flags, const uint8_t* srcY,
                       const uint8_t* srcU, const uint8_t* srcV, uint8_t* dst, int32_t width,
                       int32_t height, int32_t srcPitchY, int32_t srcPitchU, int32_t srcPitchV,
                       int32_t dstPitch, uint32_t threshold) {
  PackedCombWriter<O, F> w{t,     {srcU, srcV, srcPitchU, srcPitchV},
                           srcY,  srcPitchY,
                           dst,   dstPitch,
                           width, (height + 1) >> 1,
                           static_cast<uint8_t>(threshold)};
  RunCombSchedule(w, flags, height);
}

template <Flagged F>
void ConvertCombPlanar(const WeightTables& t, FlagLines flags, const uint8_t* srcY,
                       const uint8_t* srcU, const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                       uint8_t* dstV, int32_t width, int32_t chromaWidth, int32_t height,
                       int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                       int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV,
                       uint32_t threshold) {
  CopyLumaPlane(srcY, dstY, width, height, srcModuloY, dstModuloY);
  PlanarCombWriter<F> w{t,           {srcU, srcV, srcPitchU, srcPitchV},
                        dstU,        dstV,
                        dstPitchU,   dstPitchV,
                        chromaWidth, (height + 1) >> 1,
                        static_cast<uint8_t>(threshold)};
  RunCombSchedule(w, flags, height);
}

}  // namespace velvane
