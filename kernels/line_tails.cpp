// SPDX-License-Identifier: MIT
#include "kernels/line_tails.h"

#include "kernels/row_address.h"
#include "kernels/scalar_routines.h"
#include "kernels/weight_tables.h"

namespace velvane {

namespace {

// The order O is a template argument, so the layout test is settled at compile time and costs
// nothing per pair. What is not YUY2 is stored as UYVY, so this template may be instantiated for
// those two layouts alone. Pair x occupies the four bytes from 4x of the line.
template <Layout O>
inline void StorePair(uint8_t* pair, uint8_t y0, uint8_t u, uint8_t y1, uint8_t v) {
  if (O == Layout::YUY2) {
    pair[0] = y0, pair[1] = u, pair[2] = y1, pair[3] = v;
  } else {
    pair[0] = u, pair[1] = y0, pair[2] = v, pair[3] = y1;
  }
}

// Calls fn(x, y0, y1, pair) for pairs firstPair .. (width + 1) / 2 - 1 of a
// line. For an odd width the last pair repeats the last luma sample, so no
// luma byte past the row is read.
template <class PairFn>
inline void ForEachPairFrom(const uint8_t* luma, uint8_t* dst, int32_t firstPair, int32_t width,
                            PairFn fn) {
  // For width 7 fullPairs is 3: pairs 0 to 2 take luma 0 to 5, and pair 3 takes luma 6 twice and
  // fills bytes 12 to 15. For width 8 it is 4 and there is no half pair.
  const int32_t fullPairs = width >> 1;
  for (int32_t x = firstPair; x < fullPairs; ++x)
    fn(x, luma[2 * x], luma[2 * x + 1], dst + 4 * x);
  // The second condition matters when the caller has already written the half pair: firstPair is
  // then fullPairs + 1 and nothing may be stored. An odd width is at least 1, so luma[width - 1]
  // exists.
  if ((width & 1) && firstPair <= fullPairs) {
    const uint8_t last = luma[width - 1];
    fn(fullPairs, last, last, dst + 4 * fullPairs);
  }
}

template <class PairFn>
inline void ForEachPair(const uint8_t* luma, uint8_t* dst, int32_t width, PairFn fn) {
  ForEachPairFrom(luma, dst, 0, width, fn);
}

// Fires when U or V combs. Both tests always run: they are pure, and the
// loop stays free of branches.
inline uint8_t CombFlag(const CombLines& l, int32_t x, uint8_t t) {
  const int u = CombTest(l.u[0][x], l.u[1][x], l.u[2][x], t);
  const int v = CombTest(l.v[0][x], l.v[1][x], l.v[2][x], t);
  // One flag serves both planes, so U and V of a column switch together and a pixel does not mix
  // the colours of two modes. Readers test it for non-zero only.
  return static_cast<uint8_t>(u | v);
}

// The source rows that one middle line reads, and its per-column choices.
template <Blend B, bool kComputes>
class MiddleColumns {
 public:
  // Turns the line numbers in m into row pointers once per line, so the loops index by column
  // alone. The pn and pf rows are the nearer and farther operands of the progressive blend, ia and
  // ib the first and second operands of the interlaced one. The blends weigh their operands
  // unequally, so swapping two rows would change the colour.
  MiddleColumns(const MiddleLine& m, const ChromaSource& c, uint8_t threshold)
      : m_(m), threshold_(threshold),
        pnU_(RowAt(c.u, c.pitchU, m.progressiveNear)),
        pfU_(RowAt(c.u, c.pitchU, m.progressiveFar)),
        pnV_(RowAt(c.v, c.pitchV, m.progressiveNear)),
        pfV_(RowAt(c.v, c.pitchV, m.progressiveFar)),
        iaU_(RowAt(c.u, c.pitchU, m.interlacedA)),
        ibU_(RowAt(c.u, c.pitchU, m.interlacedB)),
        iaV_(RowAt(c.v, c.pitchV, m.interlacedA)),
        ibV_(RowAt(c.v, c.pitchV, m.interlacedB)) {}

  // Stores the flag that this line computes, if any, before reading flags.
  bool Flagged(int32_t x) const {
    // The store has to come first: where flagA or flagB is the very row that computed points to,
    // reading it earlier would pick up a stale flag. As it has this side effect, the loops call
    // Flagged once per column, before choosing.
    if (kComputes) m_.computed[x] = CombFlag(m_.comb, x, threshold_);
    return (m_.flagA[x] | m_.flagB[x]) != 0;
  }
  // The nearer line counts 3/4: near 100 and far 60 give 90.
  uint8_t ProgressiveU(int32_t x) const { return Mix31(pnU_[x], pfU_[x]); }
  uint8_t ProgressiveV(int32_t x) const { return Mix31(pnV_[x], pfV_[x]); }
  uint8_t InterlacedU(int32_t x) const { return Mix(iaU_[x], ibU_[x]); }
  uint8_t InterlacedV(int32_t x) const { return Mix(iaV_[x], ibV_[x]); }

 private:
  // B must be Mix35 or Mix71, as any other value would be blended as Mix71. Mix35 weighs a by 3/8
  // and b by 5/8, so 80 and 160 give 130; Mix71 weighs them 7/8 and 1/8 and gives 90.
  static uint8_t Mix(uint8_t a, uint8_t b) { return B == Blend::Mix35 ? Mix35(a, b) : Mix71(a, b); }

  // Held by reference, so the MiddleLine must outlive this object; the loops below keep the object
  // for one call only.
  const MiddleLine& m_;
  uint8_t threshold_;
  const uint8_t *pnU_, *pfU_, *pnV_, *pfV_, *iaU_, *ibU_, *iaV_, *ibV_;
};

// Both candidates of a sample are computed and one is selected, which keeps
// the loops free of branches on detector results. Writes pairs firstPair ..
// (width + 1) / 2 - 1.
template <Layout O, CombMode F, Blend B, bool kComputes>
void PackMiddleLine(const MiddleLine& m, const uint8_t* luma, const ChromaSource& c, uint8_t* dst,
                    int32_t firstPair, int32_t width, uint8_t threshold) {
  const MiddleColumns<B, kComputes> columns(m, c, threshold);
  ForEachPairFrom(luma, dst, firstPair, width,
                  [&](int32_t x, uint8_t y0, uint8_t y1, uint8_t* pair) {
                    const bool flagged = columns.Flagged(x);
                    uint8_t u = columns.ProgressiveU(x);
                    uint8_t v = columns.ProgressiveV(x);
                    // F is a compile-time constant, so each instantiation keeps one of the two
                    // ways. Test overwrites both luma samples and the chroma of a flagged pair,
                    // while Automatic leaves luma alone and swaps the chroma only.
                    if (F == CombMode::Test) {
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

// The same for the two chroma rows of planar output, columns first .. count - 1.
template <CombMode F, Blend B, bool kComputes>
void ChromaMiddleLine(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU, uint8_t* dstV,
                      int32_t first, int32_t count, uint8_t threshold) {
  const MiddleColumns<B, kComputes> columns(m, c, threshold);
  for (int32_t x = first; x < count; ++x) {
    const bool flagged = columns.Flagged(x);
    const uint8_t u = columns.ProgressiveU(x);
    const uint8_t v = columns.ProgressiveV(x);
    // No luma row is passed in, so Test marks a flagged column in chroma alone, with a marker
    // value of its own for planar output.
    if (F == CombMode::Test) {
      dstU[x] = flagged ? kMarkerPlanarChroma : u;
      dstV[x] = flagged ? kMarkerPlanarChroma : v;
    } else {
      dstU[x] = flagged ? columns.InterlacedU(x) : u;
      dstV[x] = flagged ? columns.InterlacedV(x) : v;
    }
  }
}


template <Layout O, class MixFn>
void PackPairsFrom(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub, const uint8_t* va,
                   const uint8_t* vb, uint8_t* dst, int32_t firstPair, int32_t width, MixFn mix) {
  // Pair x reads column x of the chroma rows, so each row needs (width + 1) / 2 samples, the last
  // of them for the half pair of an odd width.
  const int32_t fullPairs = width >> 1;
  for (int32_t x = firstPair; x < fullPairs; ++x)
    StorePair<O>(dst + 4 * x, luma[2 * x], mix(ua[x], ub[x]), luma[2 * x + 1], mix(va[x], vb[x]));
  if ((width & 1) && firstPair <= fullPairs) {
    const int32_t x = fullPairs;
    const uint8_t last = luma[width - 1];
    StorePair<O>(dst + 4 * x, last, mix(ua[x], ub[x]), last, mix(va[x], vb[x]));
  }
}

template <Layout O>
void PackTail(Blend blend, const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
              const uint8_t* va, const uint8_t* vb, uint8_t* dst, int32_t firstPair,
              int32_t width) {
  // The blend is chosen once per line and handed on as a lambda, so each case gets its own loop
  // with the formula inlined and no test per pair.
  switch (blend) {
    case Blend::Copy:
      // Line a is passed twice on purpose. PackPairsFrom loads both operands before calling mix,
      // even if the lambda ignores the second, so passing ub and vb here would read rows that a
      // Copy line does not promise to have.
      PackPairsFrom<O>(luma, ua, ua, va, va, dst, firstPair, width,
                       [](uint8_t a, uint8_t) { return a; });
      break;
    case Blend::Mix31:
      PackPairsFrom<O>(luma, ua, ub, va, vb, dst, firstPair, width,
                       [](uint8_t a, uint8_t b) { return Mix31(a, b); });
      break;
    case Blend::Mix35:
      PackPairsFrom<O>(luma, ua, ub, va, vb, dst, firstPair, width,
                       [](uint8_t a, uint8_t b) { return Mix35(a, b); });
      break;
    case Blend::Mix71:
      PackPairsFrom<O>(luma, ua, ub, va, vb, dst, firstPair, width,
                       [](uint8_t a, uint8_t b) { return Mix71(a, b); });
      break;
    case Blend::Mix11:
      PackPairsFrom<O>(luma, ua, ub, va, vb, dst, firstPair, width,
                       [](uint8_t a, uint8_t b) { return Mix11(a, b); });
      break;
  }
}

template <class MixFn>
void ChromaFrom(const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t first, int32_t count,
                MixFn mix) {
  for (int32_t x = first; x < count; ++x) dst[x] = mix(a[x], b[x]);
}

template <Layout O, CombMode F, Blend B>
void PackMiddleFrom(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma, uint8_t* dst,
                    int32_t firstPair, int32_t width, uint8_t threshold) {
  // The null test is made once per line and becomes kComputes, so the loop of a line that computes
  // no flags contains no store to a flag row.
  if (m.computed != nullptr)
    PackMiddleLine<O, F, B, true>(m, luma, c, dst, firstPair, width, threshold);
  else
    PackMiddleLine<O, F, B, false>(m, luma, c, dst, firstPair, width, threshold);
}

// The three PackMiddleFrom overloads turn run-time values into template arguments one after the
// other: first the mode, then the interlaced blend, then whether flags are computed. With two
// layouts this makes 16 separate loops.
template <Layout O, CombMode F>
void PackMiddleFrom(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma, uint8_t* dst,
                    int32_t firstPair, int32_t width, uint8_t threshold) {
  // m.interlaced has to be Mix35 or Mix71 here, because everything but Mix35 takes the Mix71 path.
  if (m.interlaced == Blend::Mix35)
    PackMiddleFrom<O, F, Blend::Mix35>(m, c, luma, dst, firstPair, width, threshold);
  else
    PackMiddleFrom<O, F, Blend::Mix71>(m, c, luma, dst, firstPair, width, threshold);
}

template <Layout O>
void PackMiddleFrom(CombMode mode, const MiddleLine& m, const ChromaSource& c,
                    const uint8_t* luma, uint8_t* dst, int32_t firstPair, int32_t width,
                    uint8_t threshold) {
  if (mode == CombMode::Test)
    PackMiddleFrom<O, CombMode::Test>(m, c, luma, dst, firstPair, width, threshold);
  else
    PackMiddleFrom<O, CombMode::Automatic>(m, c, luma, dst, firstPair, width, threshold);
}

// Same chain as for packed lines, without the layout: eight loops for the planar rows.
template <CombMode F, Blend B>
void ChromaMiddleFrom(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU, uint8_t* dstV,
                      int32_t first, int32_t count, uint8_t threshold) {
  if (m.computed != nullptr)
    ChromaMiddleLine<F, B, true>(m, c, dstU, dstV, first, count, threshold);
  else
    ChromaMiddleLine<F, B, false>(m, c, dstU, dstV, first, count, threshold);
}

template <CombMode F>
void ChromaMiddleFrom(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU, uint8_t* dstV,
                      int32_t first, int32_t count, uint8_t threshold) {
  if (m.interlaced == Blend::Mix35)
    ChromaMiddleFrom<F, Blend::Mix35>(m, c, dstU, dstV, first, count, threshold);
  else
    ChromaMiddleFrom<F, Blend::Mix71>(m, c, dstU, dstV, first, count, threshold);
}

// A top-sited middle line from a column on: the flag it computes first,
// then Mix11 of the frame rows, or where flagged Mix11 of the field rows
// (Automatic) or the marker (Test).
template <CombMode F>
struct TopMiddleColumns {
  // A copy, not a reference: the byte stores could alias the caller's rows,
  // which would then be read again for every column.
  const TopMiddleRows r;
  // The struct is filled as an aggregate, {r, threshold}, so the order of these two members must
  // not change.
  uint8_t threshold;

  bool Flagged(int32_t x) const {
    // Here the null test stays in the loop instead of being a template argument. A null computed
    // leaves the flag rows as they are and only reads them.
    if (r.computed != nullptr) r.computed[x] = CombFlag(r.comb, x, threshold);
    return (r.flagA[x] | r.flagB[x]) != 0;
  }
  // Mix11 rounds halves up and is symmetric, so the order of the two rows is free: 10 and 13 give
  // (10 + 13 + 1) >> 1 = 12.
  static uint8_t Of(const uint8_t* const rows[2], int32_t x) { return Mix11(rows[0][x], rows[1][x]); }
  // Both candidates, then the choice: no branch on the detector's result.
  uint8_t U(bool flagged, int32_t x) const {
    // All four rows of the plane pair are loaded whatever the flag says, so the field rows must be
    // readable in unflagged columns too.
    const uint8_t frame = Of(r.frameU, x), field = Of(r.fieldU, x);
    return flagged ? field : frame;
  }
  uint8_t V(bool flagged, int32_t x) const {
    const uint8_t frame = Of(r.frameV, x), field = Of(r.fieldV, x);
    return flagged ? field : frame;
  }
};

template <Layout O, CombMode F>
void PackTopMiddleFrom(const TopMiddleRows& r, const uint8_t* luma, uint8_t* dst,
                       int32_t firstPair, int32_t width, uint8_t threshold) {
  const TopMiddleColumns<F> columns{r, threshold};
  ForEachPairFrom(luma, dst, firstPair, width,
                  [&](int32_t x, uint8_t y0, uint8_t y1, uint8_t* pair) {
                    // Taken before the branch so that the flag of this column is stored on both
                    // paths.
                    const bool flagged = columns.Flagged(x);
                    // In Automatic the condition is false at compile time, and the else path
                    // handles flagged and unflagged pairs alike.
                    if (F == CombMode::Test && flagged) {
                      StorePair<O>(pair, kMarkerLuma, kMarkerNeutralChroma, kMarkerLuma,
                                   kMarkerNeutralChroma);
                    } else {
                      StorePair<O>(pair, y0, columns.U(flagged, x), y1, columns.V(flagged, x));
                    }
                  });
}

template <CombMode F>
void ChromaTopMiddleFrom(const TopMiddleRows& r, uint8_t* dstU, uint8_t* dstV, int32_t first,
                         int32_t count, uint8_t threshold) {
  const TopMiddleColumns<F> columns{r, threshold};
  for (int32_t x = first; x < count; ++x) {
    const bool flagged = columns.Flagged(x);
    if (F == CombMode::Test) {
      // Passing false asks for the frame blend: in Test a flagged column shows the marker, so the
      // field blend is not wanted.
      const uint8_t u = columns.U(false, x), v = columns.V(false, x);
      dstU[x] = flagged ? kMarkerPlanarChroma : u;
      dstV[x] = flagged ? kMarkerPlanarChroma : v;
    } else {
      dstU[x] = columns.U(flagged, x);
      dstV[x] = columns.V(flagged, x);
    }
  }
}

}  // namespace

// Only YUY2 and UYVY belong here, since any other order is written as UYVY. With firstPair 0 the
// whole line is written; with firstPair at (width + 1) / 2 nothing is.
void PackLineTail(Layout order, Blend blend, const uint8_t* luma, const uint8_t* ua,
                  const uint8_t* ub, const uint8_t* va, const uint8_t* vb, uint8_t* dst,
                  int32_t firstPair, int32_t width) {
  if (order == Layout::YUY2)
    PackTail<Layout::YUY2>(blend, luma, ua, ub, va, vb, dst, firstPair, width);
  else
    PackTail<Layout::UYVY>(blend, luma, ua, ub, va, vb, dst, firstPair, width);
}

void ChromaRowTail(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t first,
                   int32_t count) {
  switch (blend) {
    case Blend::Copy:
      // Reads line a alone, so b need not point to a row. As in the other cases, first at or past
      // count writes nothing.
      for (int32_t x = first; x < count; ++x) dst[x] = a[x];
      break;
    case Blend::Mix31:
      ChromaFrom(a, b, dst, first, count, [](uint8_t x, uint8_t y) { return Mix31(x, y); });
      break;
    case Blend::Mix35:
      ChromaFrom(a, b, dst, first, count, [](uint8_t x, uint8_t y) { return Mix35(x, y); });
      break;
    case Blend::Mix71:
      ChromaFrom(a, b, dst, first, count, [](uint8_t x, uint8_t y) { return Mix71(x, y); });
      break;
    case Blend::Mix11:
      ChromaFrom(a, b, dst, first, count, [](uint8_t x, uint8_t y) { return Mix11(x, y); });
      break;
  }
}

// luma and dst are the starts of this line's rows, whereas c holds whole planes whose rows are
// looked up from the line numbers in m.
void PackMiddleLineTail(Layout order, CombMode mode, const MiddleLine& m,
                        const ChromaSource& c, const uint8_t* luma, uint8_t* dst,
                        int32_t firstPair, int32_t width, uint8_t threshold) {
  if (order == Layout::YUY2)
    PackMiddleFrom<Layout::YUY2>(mode, m, c, luma, dst, firstPair, width, threshold);
  else
    PackMiddleFrom<Layout::UYVY>(mode, m, c, luma, dst, firstPair, width, threshold);
}

// Both chroma rows are written in one pass because a single flag per column decides U and V. first
// and count are chroma columns, not luma samples.
void ChromaMiddleLineTail(CombMode mode, const MiddleLine& m, const ChromaSource& c,
                          uint8_t* dstU, uint8_t* dstV, int32_t first, int32_t count,
                          uint8_t threshold) {
  if (mode == CombMode::Test)
    ChromaMiddleFrom<CombMode::Test>(m, c, dstU, dstV, first, count, threshold);
  else
    ChromaMiddleFrom<CombMode::Automatic>(m, c, dstU, dstV, first, count, threshold);
}

void CombFlagsTail(const CombLines& l, uint8_t* flags, int32_t first, int32_t count,
                   uint8_t threshold) {
  // Uses the same CombFlag as the middle lines that compute flags on the way, so a flag comes out
  // the same whichever path stores it. Entries below first are left untouched.
  for (int32_t x = first; x < count; ++x) flags[x] = CombFlag(l, x, threshold);
}

}  // namespace velvane

namespace velvane {

void PackTopMiddleLineTail(Layout order, CombMode mode, const TopMiddleRows& r,
                           const uint8_t* luma, uint8_t* dst, int32_t firstPair, int32_t width,
                           uint8_t threshold) {
  // The mode picks one of two functions with the same signature, which is then called once for the
  // line, so the loops carry no test of the mode.
  const bool test = mode == CombMode::Test;
  if (order == Layout::YUY2)
    (test ? PackTopMiddleFrom<Layout::YUY2, CombMode::Test>
          : PackTopMiddleFrom<Layout::YUY2, CombMode::Automatic>)(r, luma, dst, firstPair, width,
                                                                   threshold);
  else
    (test ? PackTopMiddleFrom<Layout::UYVY, CombMode::Test>
          : PackTopMiddleFrom<Layout::UYVY, CombMode::Automatic>)(r, luma, dst, firstPair, width,
                                                                   threshold);
}

void ChromaTopMiddleLineTail(CombMode mode, const TopMiddleRows& r, uint8_t* dstU,
                             uint8_t* dstV, int32_t first, int32_t count, uint8_t threshold) {
  (mode == CombMode::Test ? ChromaTopMiddleFrom<CombMode::Test>
                          : ChromaTopMiddleFrom<CombMode::Automatic>)(r, dstU, dstV, first, count,
                                                                      threshold);
}

}  // namespace velvane
