// Line writers shared by the scalar converters.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernels/line_schedule.h"
#include "kernels/packed_order.h"
#include "kernels/row_primitives.h"
#include "kernels/weight_tables.h"

namespace velvane {

inline const uint8_t* LineAt(const uint8_t* first, int32_t pitch, int32_t line) {
  return first + static_cast<intptr_t>(line) * pitch;
}
inline uint8_t* LineAt(uint8_t* first, int32_t pitch, int32_t line) {
  return first + static_cast<intptr_t>(line) * pitch;
}

// The order is a template argument, so the test below is settled at compile time and costs nothing
// per pair. Exactly four bytes are written.
template <PackedOrder O>
inline void StorePair(uint8_t* pair, uint8_t y0, uint8_t u, uint8_t y1, uint8_t v) {
  if (O == PackedOrder::YUY2) {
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
  // Width 7 gives three full pairs from luma 0 to 5; pair 3 is then built from sample 6 used
  // twice.
  const int32_t fullPairs = width >> 1;
  for (int32_t x = firstPair; x < fullPairs; ++x)
    fn(x, luma[2 * x], luma[2 * x + 1], dst + 4 * x);
  // The second test matters when a caller starts late: with width 7 and firstPair 4 the odd pair
  // is already written, and it must not be written again.
  if ((width & 1) && firstPair <= fullPairs) {
    const uint8_t last = luma[width - 1];
    fn(fullPairs, last, last, dst + 4 * fullPairs);
  }
}

template <class PairFn>
inline void ForEachPair(const uint8_t* luma, uint8_t* dst, int32_t width, PairFn fn) {
  ForEachPairFrom(luma, dst, 0, width, fn);
}

// A packed line with copied chroma: the pack primitive for the whole pairs,
// then the odd last pair.
template <PackedOrder O>
inline void PackCopyLine(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                         int32_t width) {
  const int32_t fullPairs = width >> 1;
  if (O == PackedOrder::YUY2)
    PackRowYUY2(luma, u, v, dst, fullPairs);
  else
    PackRowUYVY(luma, u, v, dst, fullPairs);
  // Chroma lines need (width + 1) / 2 samples, because an odd width reads one more than the full
  // pairs: width 7 reads u[3] and v[3].
  if (width & 1) StorePair<O>(dst + 4 * fullPairs, luma[width - 1], u[fullPairs],
                              luma[width - 1], v[fullPairs]);
}

// Line a is always the first argument of blend and line b the second, for U and V alike, so a
// recipe's a and b must not be swapped on the way here.
template <PackedOrder O, class BlendFn>
inline void PackBlendLine(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                          const uint8_t* va, const uint8_t* vb, uint8_t* dst, int32_t width,
                          BlendFn blend) {
  ForEachPair(luma, dst, width, [&](int32_t x, uint8_t y0, uint8_t y1, uint8_t* pair) {
    StorePair<O>(pair, y0, blend(ua[x], ub[x]), y1, blend(va[x], vb[x]));
  });
}

// Writes one packed destination line by its recipe.
template <PackedOrder O>
inline void PackScheduledLine(LineRecipe r, const uint8_t* luma, const ChromaSource& c,
                              uint8_t* dst, int32_t width) {
  // One recipe serves both chroma planes: the line numbers are the same, but each plane is
  // addressed with its own pitch.
  const uint8_t* ua = LineAt(c.u, c.pitchU, r.a);
  const uint8_t* va = LineAt(c.v, c.pitchV, r.a);
  // Copy returns before line b is addressed, so r.b need not name a real line for such a recipe.
  if (r.blend == Blend::Copy) {
    PackCopyLine<O>(luma, ua, va, dst, width);
    return;
  }
  const uint8_t* ub = LineAt(c.u, c.pitchU, r.b);
  const uint8_t* vb = LineAt(c.v, c.pitchV, r.b);
  // The blend is chosen once per line. Each lambda has its own type, which gives each blend its
  // own pair loop instead of a choice at every sample.
  switch (r.blend) {
    case Blend::Mix31:
      PackBlendLine<O>(luma, ua, ub, va, vb, dst, width,
                       [](uint8_t a, uint8_t b) { return Mix31(a, b); });
      break;
    case Blend::Mix35:
      PackBlendLine<O>(luma, ua, ub, va, vb, dst, width,
                       [](uint8_t a, uint8_t b) { return Mix35(a, b); });
      break;
    // Takes whatever is not Copy, Mix31 or Mix35, so a blend added to the enum needs its own case
    // here and in ChromaScheduledRow.
    default:
      PackBlendLine<O>(luma, ua, ub, va, vb, dst, width,
                       [](uint8_t a, uint8_t b) { return Mix71(a, b); });
      break;
  }
}

// Writes one planar chroma row of `count` samples by its recipe.
inline void ChromaScheduledRow(LineRecipe r, const uint8_t* first, int32_t pitch, uint8_t* dst,
                               int32_t count) {
  const uint8_t* a = LineAt(first, pitch, r.a);
  if (r.blend == Blend::Copy) {
    // The source and destination rows must not overlap, as memcpy requires.
    std::memcpy(dst, a, static_cast<size_t>(count));
    return;
  }
  const uint8_t* b = LineAt(first, pitch, r.b);
  switch (r.blend) {
    case Blend::Mix31:
      for (int32_t x = 0; x < count; ++x) dst[x] = Mix31(a[x], b[x]);
      break;
    case Blend::Mix35:
      for (int32_t x = 0; x < count; ++x) dst[x] = Mix35(a[x], b[x]);
      break;
    default:
      for (int32_t x = 0; x < count; ++x) dst[x] = Mix71(a[x], b[x]);
      break;
  }
}

// Converts a whole frame whose lines follow `recipe`, packed output.
template <PackedOrder O, class RecipeFn>
inline void ConvertScheduledPacked(RecipeFn recipe, const uint8_t* srcY, const uint8_t* srcU,
                                   const uint8_t* srcV, uint8_t* dst, int32_t width,
                                   int32_t height, int32_t srcPitchY, int32_t srcPitchU,
                                   int32_t srcPitchV, int32_t dstPitch) {
  const ChromaSource chroma{srcU, srcV, srcPitchU, srcPitchV};
  // Rounded up, so an odd height keeps its last chroma line: 9 luma lines have 5. The recipe gets
  // this count along with the line number.
  const int32_t chromaLines = (height + 1) >> 1;
  // Lines share no state; each depends only on its recipe and the source planes.
  for (int32_t d = 0; d < height; ++d)
    PackScheduledLine<O>(recipe(d, chromaLines), LineAt(srcY, srcPitchY, d), chroma,
                         LineAt(dst, dstPitch, d), width);
}

// The same, planar output: luma plane first, then U before V on each line.
template <class RecipeFn>
inline void ConvertScheduledPlanar(RecipeFn recipe, const uint8_t* srcY, const uint8_t* srcU,
                                   const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                                   uint8_t* dstV, int32_t width, int32_t chromaWidthU,
                                   int32_t chromaWidthV, int32_t height, int32_t srcModuloY,
                                   int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                   int32_t dstPitchU, int32_t dstPitchV) {
  // Luma goes by modulo and chroma by pitch, so the two kinds of argument must not be mixed up.
  CopyLumaPlane(srcY, dstY, width, height, srcModuloY, dstModuloY);
  const int32_t chromaLines = (height + 1) >> 1;
  // The loop runs over luma lines, not chroma lines: the output has a chroma row for every line,
  // so both chroma destinations need height rows.
  for (int32_t d = 0; d < height; ++d) {
    const LineRecipe r = recipe(d, chromaLines);
    // U and V follow the same recipe but keep separate widths and pitches.
    ChromaScheduledRow(r, srcU, srcPitchU, LineAt(dstU, dstPitchU, d), chromaWidthU);
    ChromaScheduledRow(r, srcV, srcPitchV, LineAt(dstV, dstPitchV, d), chromaWidthV);
  }
}

}  // namespace velvane
