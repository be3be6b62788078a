#include "kernels/line_tails.h"

#include "kernels/comb_writers.h"
#include "kernels/line_writers.h"
#include "kernels/weight_tables.h"

namespace velvane {

namespace {

template <PackedOrder O, class MixFn>
void PackPairsFrom(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub, const uint8_t* va,
                   const uint8_t* vb, uint8_t* dst, int32_t firstPair, int32_t width, MixFn mix) {
  const int32_t fullPairs = width >> 1;
  for (int32_t x = firstPair; x < fullPairs; ++x)
    StorePair<O>(dst + 4 * x, luma[2 * x], mix(ua[x], ub[x]), luma[2 * x + 1], mix(va[x], vb[x]));
  if ((width & 1) && firstPair <= fullPairs) {
    const int32_t x = fullPairs;
    const uint8_t last = luma[width - 1];
    StorePair<O>(dst + 4 * x, last, mix(ua[x], ub[x]), last, mix(va[x], vb[x]));
  }
}

template <PackedOrder O>
void PackTail(Blend blend, const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
              const uint8_t* va, const uint8_t* vb, uint8_t* dst, int32_t firstPair,
              int32_t width) {
  switch (blend) {
    case Blend::Copy:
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
  }
}

template <class MixFn>
void ChromaFrom(const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t first, int32_t count,
                MixFn mix) {
  for (int32_t x = first; x < count; ++x) dst[x] = mix(a[x], b[x]);
}

template <PackedOrder O, Flagged F, Blend B>
void PackMiddleFrom(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma, uint8_t* dst,
                    int32_t firstPair, int32_t width, uint8_t threshold) {
  if (m.computed != nullptr)
    PackMiddleLine<O, F, B, true>(m, luma, c, dst, firstPair, width, threshold);
  else
    PackMiddleLine<O, F, B, false>(m, luma, c, dst, firstPair, width, threshold);
}

template <PackedOrder O, Flagged F>
void PackMiddleFrom(const MiddleLine& m, const ChromaSource& c, const uint8_t* luma, uint8_t* dst,
                    int32_t firstPair, int32_t width, uint8_t threshold) {
  if (m.interlaced == Blend::Mix35)
    PackMiddleFrom<O, F, Blend::Mix35>(m, c, luma, dst, firstPair, width, threshold);
  else
    PackMiddleFrom<O, F, Blend::Mix71>(m, c, luma, dst, firstPair, width, threshold);
}

template <PackedOrder O>
void PackMiddleFrom(Flagged flagged, const MiddleLine& m, const ChromaSource& c,
                    const uint8_t* luma, uint8_t* dst, int32_t firstPair, int32_t width,
                    uint8_t threshold) {
  if (flagged == Flagged::Marker)
    PackMiddleFrom<O, Flagged::Marker>(m, c, luma, dst, firstPair, width, threshold);
  else
    PackMiddleFrom<O, Flagged::Interlaced>(m, c, luma, dst, firstPair, width, threshold);
}

template <Flagged F, Blend B>
void ChromaMiddleFrom(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU, uint8_t* dstV,
                      int32_t first, int32_t count, uint8_t threshold) {
  if (m.computed != nullptr)
    ChromaMiddleLine<F, B, true>(m, c, dstU, dstV, first, count, threshold);
  else
    ChromaMiddleLine<F, B, false>(m, c, dstU, dstV, first, count, threshold);
}

template <Flagged F>
void ChromaMiddleFrom(const MiddleLine& m, const ChromaSource& c, uint8_t* dstU, uint8_t* dstV,
                      int32_t first, int32_t count, uint8_t threshold) {
  if (m.interlaced == Blend::Mix35)
    ChromaMiddleFrom<F, Blend::Mix35>(m, c, dstU, dstV, first, count, threshold);
  else
    ChromaMiddleFrom<F, Blend::Mix71>(m, c, dstU, dstV, first, count, threshold);
}

}  // namespace

void PackLineTail(PackedOrder order, Blend blend, const uint8_t* luma, const uint8_t* ua,
                  const uint8_t* ub, const uint8_t* va, const uint8_t* vb, uint8_t* dst,
                  int32_t firstPair, int32_t width) {
  if (order == PackedOrder::YUY2)
    PackTail<PackedOrder::YUY2>(blend, luma, ua, ub, va, vb, dst, firstPair, width);
  else
    PackTail<PackedOrder::UYVY>(blend, luma, ua, ub, va, vb, dst, firstPair, width);
}

void ChromaRowTail(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t first,
                   int32_t count) {
  switch (blend) {
    case Blend::Copy:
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
  }
}

void PackMiddleLineTail(PackedOrder order, Flagged flagged, const MiddleLine& m,
                        const ChromaSource& c, const uint8_t* luma, uint8_t* dst,
                        int32_t firstPair, int32_t width, uint8_t threshold) {
  if (order == PackedOrder::YUY2)
    PackMiddleFrom<PackedOrder::YUY2>(flagged, m, c, luma, dst, firstPair, width, threshold);
  else
    PackMiddleFrom<PackedOrder::UYVY>(flagged, m, c, luma, dst, firstPair, width, threshold);
}

void ChromaMiddleLineTail(Flagged flagged, const MiddleLine& m, const ChromaSource& c,
                          uint8_t* dstU, uint8_t* dstV, int32_t first, int32_t count,
                          uint8_t threshold) {
  if (flagged == Flagged::Marker)
    ChromaMiddleFrom<Flagged::Marker>(m, c, dstU, dstV, first, count, threshold);
  else
    ChromaMiddleFrom<Flagged::Interlaced>(m, c, dstU, dstV, first, count, threshold);
}

void CombFlagsTail(const CombLines& l, uint8_t* flags, int32_t first, int32_t count,
                   uint8_t threshold) {
  for (int32_t x = first; x < count; ++x) flags[x] = CombFlag(l, x, threshold);
}

}  // namespace velvane
