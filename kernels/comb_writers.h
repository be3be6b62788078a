// The scalar column loops of Automatic and Test mode, run by the schedule of
// kernels/comb_schedule.h; the vector paths finish their lines with them.
#pragma once

#include <cstdint>

#include "kernels/comb_schedule.h"
#include "kernels/flag_lines.h"
#include "kernels/line_writers.h"
#include "kernels/scalar_converter.h"

namespace velvane {

// Fires when U or V combs. Both tests always run: they are pure, and the
// loop stays free of branches.
inline uint8_t CombFlag(const CombLines& l, int32_t x, uint8_t t) {
  // The test takes the line above, the line itself and the line below, so chroma line k needs a
  // neighbour on both sides.
  const int u = CombTest(l.u[0][x], l.u[1][x], l.u[2][x], t);
  const int v = CombTest(l.v[0][x], l.v[1][x], l.v[2][x], t);
  return static_cast<uint8_t>(u | v);
}

// The source rows that one middle line reads, and its per-column choices.
template <Blend B, bool kComputes>
class MiddleColumns {
 public:
  MiddleColumns(const MiddleLine& m, const ChromaSource& c, uint8_t threshold)
      : m_(m), threshold_(threshold),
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
    // On a computing line flagB is the same memory as computed, so the store has to come first;
    // otherwise the test below would see a flag left by an earlier use of the ring line. kComputes
    // must agree with m, because the lines that compute nothing carry a null pointer here.
    if (kComputes) m_.computed[x] = CombFlag(m_.comb, x, threshold_);
    // The progressive value blends two chroma lines, so a comb at either of them is enough to
    // reject it.
    return (m_.flagA[x] | m_.flagB[x]) != 0;
  }
  uint8_t ProgressiveU(int32_t x) const { return Mix31(pnU_[x], pfU_[x]); }
  uint8_t ProgressiveV(int32_t x) const { return Mix31(pnV_[x], pfV_[x]); }
  uint8_t InterlacedU(int32_t x) const { return Mix(iaU_[x], ibU_[x]); }
  uint8_t InterlacedV(int32_t x) const { return Mix(iaV_[x], ibV_[x]); }

 private:
  // B is a compile-time constant, so no choice is left per column. Anything but Mix35 counts as
  // Mix71; middle lines use just these two.
  static uint8_t Mix(uint8_t a, uint8_t b) { return B == Blend::Mix35 ? Mix35(a, b) : Mix71(a, b); }

  // Held by reference, so the MiddleLine has to outlive this object, as the temporary passed to
  // Middle does for the length of that call.
  const MiddleLine& m_;
  uint8_t threshold_;
  const uint8_t *pnU_, *pfU_, *pnV_, *pfV_, *iaU_, *ibU_, *iaV_, *ibV_;
};

// Both candidates of a sample are computed and one is selected, which keeps
// the loops free of branches on detector results. Writes pairs firstPair ..
// (width + 1) / 2 - 1.
template <PackedOrder O, Flagged F, Blend B, bool kComputes>
void PackMiddleLine(const MiddleLine& m, const uint8_t* luma, const ChromaSource& c, uint8_t* dst,
                    int32_t firstPair, int32_t width, uint8_t threshold) {
  const MiddleColumns<B, kComputes> columns(m, c, threshold);
  ForEachPairFrom(luma, dst, firstPair, width,
                  [&](int32_t x, uint8_t y0, uint8_t y1, uint8_t* pair) {
                    // Called once per pair and before the output is chosen, since on a computing
                    // line it also stores the flag that later lines read.
                    const bool flagged = columns.Flagged(x);
                    uint8_t u = columns.ProgressiveU(x);
                    uint8_t v = columns.ProgressiveV(x);
                    if (F == Flagged::Marker) {
                      // Both luma samples change because they share one U and one V. A flagged
                      // YUY2 pair comes out as 180, 128, 180, 128.
                      y0 = flagged ? kMarkerLuma : y0;
                      y1 = flagged ? kMarkerLuma : y1;
                      u = flagged ? kMarkerNeutralChroma : u;
                      v = flagged ? kMarkerNeutralChroma : v;
                    } else {
                      // Luma passes through as it came; only the chroma switches, to a blend of
                      // two lines from the same field.
                      u = flagged ? columns.InterlacedU(x) : u;
                      v = flagged ? columns.InterlacedV(x) : v;
                    }
                    StorePair<O>(pair, y0, u, y1, v);
                  });
}

// The same for the two chroma rows of planar output, columns first .. count - 1.
template <Flagged F, Blend B, bool kComputes>
void ChromaMiddleLine(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU, uint8_t* dstV,
                      int32_t first, int32_t count, uint8_t threshold) {
  const MiddleColumns<B, kComputes> columns(m, c, threshold);
  for (int32_t x = first; x < count; ++x) {
    // One flag decides both planes: a comb found in U alone also replaces V at this column.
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

// ConvertCombPacked fills this aggregate by position, so the order of the fields matters: two
// swapped int32_t fields would still compile. RunCombSchedule reads the member chroma by name.
template <PackedOrder O, Flagged F>
struct PackedCombWriter {
  ChromaSource chroma;
  const uint8_t* srcY;
  int32_t srcPitchY;
  uint8_t* dst;
  int32_t dstPitch;
  int32_t width;
  int32_t chromaLines;
  uint8_t threshold;

  void InterlacedLine(int32_t d) {
    PackScheduledLine<O>(InterlacedRecipe(d, chromaLines), LineAt(srcY, srcPitchY, d), chroma,
                         LineAt(dst, dstPitch, d), width);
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
                  StorePair<O>(pair, y0, Mix71(u1[x], u3[x]), y1, Mix71(v1[x], v3[x]));
                });
  }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    PackMiddleLine<O, F, B, kComputes>(m, LineAt(srcY, srcPitchY, m.line), chroma,
                                       LineAt(dst, dstPitch, m.line), 0, width, threshold);
  }
};

template <Flagged F>
struct PlanarCombWriter {
  ChromaSource chroma;
  uint8_t* dstU;
  uint8_t* dstV;
  int32_t dstPitchU;
  int32_t dstPitchV;
  // Samples per chroma row, the same for U and V, and so also the number of flags in use per flag
  // line.
  int32_t chromaWidth;
  int32_t chromaLines;
  uint8_t threshold;

  void InterlacedLine(int32_t d) {
    const LineRecipe r = InterlacedRecipe(d, chromaLines);
    ChromaScheduledRow(r, chroma.u, chroma.pitchU, LineAt(dstU, dstPitchU, d), chromaWidth);
    ChromaScheduledRow(r, chroma.v, chroma.pitchV, LineAt(dstV, dstPitchV, d), chromaWidth);
  }

  void Line3WithFlags(uint8_t* first, uint8_t* second) {
    const CombLines l1 = CombLinesAround(chroma, 1);
    const CombLines l2 = CombLinesAround(chroma, 2);
    uint8_t* u = LineAt(dstU, dstPitchU, 3);
    uint8_t* v = LineAt(dstV, dstPitchV, 3);
    for (int32_t x = 0; x < chromaWidth; ++x) {
      second[x] = CombFlag(l2, x, threshold);
      first[x] = CombFlag(l1, x, threshold);
      u[x] = Mix71(l1.u[1][x], l2.u[2][x]);
      v[x] = Mix71(l1.v[1][x], l2.v[2][x]);
    }
  }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    ChromaMiddleLine<F, B, kComputes>(m, chroma, LineAt(dstU, dstPitchU, m.line),
                                      LineAt(dstV, dstPitchV, m.line), 0, chromaWidth, threshold);
  }
};

template <PackedOrder O, Flagged F>
void ConvertCombPacked(FlagLines flags, const uint8_t* srcY, const uint8_t* srcU,
                       const uint8_t* srcV, uint8_t* dst, int32_t width, int32_t height,
                       int32_t srcPitchY, int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                       uint32_t threshold) {
  PackedCombWriter<O, F> w{{srcU, srcV, srcPitchU, srcPitchV},
                           srcY,
                           srcPitchY,
                           dst,
                           dstPitch,
                           width,
                           (height + 1) >> 1,
                           static_cast<uint8_t>(threshold)};
  RunCombSchedule(w, flags, height);
}

template <Flagged F>
void ConvertCombPlanar(FlagLines flags, const uint8_t* srcY, const uint8_t* srcU,
                       const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                       int32_t width, int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                       int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                       int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold) {
  // Planar luma does not depend on the comb flags, so it is copied whole before any chroma row is
  // made.
  CopyLumaPlane(srcY, dstY, width, height, srcModuloY, dstModuloY);
  PlanarCombWriter<F> w{{srcU, srcV, srcPitchU, srcPitchV},
                        dstU,
                        dstV,
                        dstPitchU,
                        dstPitchV,
                        chromaWidth,
                        (height + 1) >> 1,
                        static_cast<uint8_t>(threshold)};
  RunCombSchedule(w, flags, height);
}

}  // namespace velvane
