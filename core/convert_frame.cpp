#include "core/convert_frame.h"

#include "core/converter.h"

#if defined(VELVANE_SSE2_PATHS)
#include "kernels/x86/adaptive_sse2.h"
#include "kernels/x86/sse2_converters.h"
#endif

namespace velvane {

namespace {

// Routine types of the argument lists P, PT, Q and QT.
using PackedRoutine = void (ScalarConverter::*)(const uint8_t*, const uint8_t*, const uint8_t*,
                                                uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                                int32_t, int32_t) const;
using PackedCombRoutine = void (ScalarConverter::*)(const uint8_t*, const uint8_t*,
                                                    const uint8_t*, uint8_t*, int32_t, int32_t,
                                                    int32_t, int32_t, int32_t, int32_t,
                                                    uint32_t) const;
using PackedVectorRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
using PlanarVectorRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                     uint8_t*, uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
using PackedCombVectorRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*,
                                         uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         int32_t, uint32_t, FlagLines);
using PlanarCombVectorRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*,
                                         uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t,
                                         int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                         int32_t, uint32_t, FlagLines);

// The vector routines that this build carries; null where it has none, and
// the cell runs its scalar twin.
struct VectorCells {
  PackedVectorRoutine progressiveYUY2, interlacedYUY2;
  PackedVectorRoutine progressiveUYVY, interlacedUYVY;
  PlanarVectorRoutine progressivePlanar, interlacedPlanar;
  PackedCombVectorRoutine automaticYUY2, testYUY2;
  PackedCombVectorRoutine automaticUYVY, testUYVY;
  PlanarCombVectorRoutine automaticPlanar, testPlanar;
};

#if defined(VELVANE_SSE2_PATHS)
constexpr VectorCells kSse2Cells = {
    &ConvertProgressiveYUY2_SSE2,   &ConvertInterlacedYUY2_SSE2,
    &ConvertProgressiveUYVY_SSE2,   &ConvertInterlacedUYVY_SSE2,
    &ConvertProgressivePlanar_SSE2, &ConvertInterlacedPlanar_SSE2,
    &ConvertAutomaticYUY2_SSE2,     &ConvertTestYUY2_SSE2,
    &ConvertAutomaticUYVY_SSE2,     &ConvertTestUYVY_SSE2,
    &ConvertAutomaticPlanar_SSE2,   &ConvertTestPlanar_SSE2};
#else
constexpr VectorCells kSse2Cells = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
#endif

// Adaptive's vector routines also take the converter's scratch lines.
using PackedAdaptiveVectorRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*,
                                             uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                             int32_t, int32_t, FlagLines);
using PlanarAdaptiveVectorRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*,
                                             uint8_t*, uint8_t*, uint8_t*, int32_t, int32_t,
                                             int32_t, int32_t, int32_t, int32_t, int32_t,
                                             int32_t, int32_t, FlagLines);
struct AdaptiveVectorCells {
  PackedAdaptiveVectorRoutine yuy2, uyvy;
  PlanarAdaptiveVectorRoutine planar;
};
#if defined(VELVANE_SSE2_PATHS)
constexpr AdaptiveVectorCells kAdaptiveSse2Cells = {
    &ConvertAdaptiveYUY2_SSE2, &ConvertAdaptiveUYVY_SSE2, &ConvertAdaptivePlanar_SSE2};
#else
constexpr AdaptiveVectorCells kAdaptiveSse2Cells = {nullptr, nullptr, nullptr};
#endif

// One packed row of the dispatch table.
struct PackedRow {
  PackedRoutine progressive, interlaced;
  PackedVectorRoutine progressiveSse2, interlacedSse2;
  PackedCombRoutine automatic, test;
  PackedCombVectorRoutine automaticSse2, testSse2;
  PackedRoutine adaptive;
  PackedAdaptiveVectorRoutine adaptiveSse2;
};

constexpr PackedRow kYUY2Row = {
    &ScalarConverter::ConvertProgressiveYUY2, &ScalarConverter::ConvertInterlacedYUY2,
    kSse2Cells.progressiveYUY2,               kSse2Cells.interlacedYUY2,
    &ScalarConverter::ConvertAutomaticYUY2,   &ScalarConverter::ConvertTestYUY2,
    kSse2Cells.automaticYUY2,                 kSse2Cells.testYUY2,
    &ScalarConverter::ConvertAdaptiveYUY2,    kAdaptiveSse2Cells.yuy2};
constexpr PackedRow kUYVYRow = {
    &ScalarConverter::ConvertProgressiveUYVY, &ScalarConverter::ConvertInterlacedUYVY,
    kSse2Cells.progressiveUYVY,               kSse2Cells.interlacedUYVY,
    &ScalarConverter::ConvertAutomaticUYVY,   &ScalarConverter::ConvertTestUYVY,
    kSse2Cells.automaticUYVY,                 kSse2Cells.testUYVY,
    &ScalarConverter::ConvertAdaptiveUYVY,    kAdaptiveSse2Cells.uyvy};

void ConvertPacked(const PackedRow& row, const ScalarConverter& filter, const ConversionPlan& plan,
                   const Settings& settings, bool sse2, const uint8_t* srcY, const uint8_t* srcU,
                   const uint8_t* srcV, uint8_t* dst) {
  const ImageGeometry& src = plan.source;
  const int32_t w = src.widths[0], h = src.heights[0];
  const int32_t p0 = src.pitches[0], p1 = src.pitches[1], p2 = src.pitches[2];
  const int32_t dp = plan.destination.pitches[0];
  switch (settings.convertMode) {
    case ModeProgressive:
    case ModeInterlaced: {
      const bool progressive = settings.convertMode == ModeProgressive;
      const PackedVectorRoutine vector = progressive ? row.progressiveSse2 : row.interlacedSse2;
      if (sse2 && vector != nullptr) {
        vector(srcY, srcU, srcV, dst, w, h, p0, p1, p2, dp);
        return;
      }
      const PackedRoutine routine = progressive ? row.progressive : row.interlaced;
      (filter.*routine)(srcY, srcU, srcV, dst, w, h, p0, p1, p2, dp);
      return;
    }
    case ModeAutomatic:
    case ModeTest: {
      const bool automatic = settings.convertMode == ModeAutomatic;
      const PackedCombVectorRoutine vector = automatic ? row.automaticSse2 : row.testSse2;
      if (sse2 && vector != nullptr) {
        vector(srcY, srcU, srcV, dst, w, h, p0, p1, p2, dp, settings.threshold,
               filter.flagLines());
        return;
      }
      const PackedCombRoutine routine = automatic ? row.automatic : row.test;
      (filter.*routine)(srcY, srcU, srcV, dst, w, h, p0, p1, p2, dp, settings.threshold);
      return;
    }
    case ModeAdaptive:
      if (sse2 && row.adaptiveSse2 != nullptr) {
        row.adaptiveSse2(srcY, srcU, srcV, dst, w, h, p0, p1, p2, dp, filter.flagLines());
        return;
      }
      (filter.*row.adaptive)(srcY, srcU, srcV, dst, w, h, p0, p1, p2, dp);
      return;
    default:
      return;
  }
}

void ConvertPlanar(const ScalarConverter& filter, const ConversionPlan& plan,
                   const Settings& settings, bool sse2, const uint8_t* srcY, const uint8_t* srcU,
                   const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV) {
  const ImageGeometry& src = plan.source;
  const ImageGeometry& dst = plan.destination;
  // The chroma kernels work in steps of 8 samples; narrower rows go scalar.
  const bool vectorFits = src.widths[1] >= 8 && src.widths[2] >= 8;
  switch (settings.convertMode) {
    case ModeProgressive:
    case ModeInterlaced: {
      const bool progressive = settings.convertMode == ModeProgressive;
      const PlanarVectorRoutine vector =
          progressive ? kSse2Cells.progressivePlanar : kSse2Cells.interlacedPlanar;
      if (sse2 && vectorFits && vector != nullptr) {
        vector(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0], src.widths[1], src.widths[2],
               src.heights[0], src.modulos[0], src.pitches[1], src.pitches[2], dst.modulos[0],
               dst.pitches[1], dst.pitches[2]);
        return;
      }
      const auto routine = progressive ? &ScalarConverter::ConvertProgressivePlanar
                                       : &ScalarConverter::ConvertInterlacedPlanar;
      (filter.*routine)(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0], src.widths[1],
                        src.widths[2], src.heights[0], src.modulos[0], src.pitches[1],
                        src.pitches[2], dst.modulos[0], dst.pitches[1], dst.pitches[2]);
      return;
    }
    case ModeAutomatic:
    case ModeTest: {
      const bool automatic = settings.convertMode == ModeAutomatic;
      const PlanarCombVectorRoutine vector =
          automatic ? kSse2Cells.automaticPlanar : kSse2Cells.testPlanar;
      if (sse2 && vectorFits && vector != nullptr) {
        vector(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0], src.widths[1], src.heights[0],
               src.modulos[0], src.pitches[1], src.pitches[2], dst.modulos[0], dst.pitches[1],
               dst.pitches[2], settings.threshold, filter.flagLines());
        return;
      }
      const auto routine = automatic ? &ScalarConverter::ConvertAutomaticPlanar
                                     : &ScalarConverter::ConvertTestPlanar;
      (filter.*routine)(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0], src.widths[1],
                        src.heights[0], src.modulos[0], src.pitches[1], src.pitches[2],
                        dst.modulos[0], dst.pitches[1], dst.pitches[2], settings.threshold);
      return;
    }
    case ModeAdaptive: {
      const PlanarAdaptiveVectorRoutine vector = sse2 ? kAdaptiveSse2Cells.planar : nullptr;
      if (vector != nullptr) {
        vector(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0], src.widths[1], src.heights[0],
               src.modulos[0], src.pitches[1], src.pitches[2], dst.modulos[0], dst.pitches[1],
               dst.pitches[2], filter.flagLines());
        return;
      }
      filter.ConvertAdaptivePlanar(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0],
                                   src.widths[1], src.heights[0], src.modulos[0], src.pitches[1],
                                   src.pitches[2], dst.modulos[0], dst.pitches[1],
                                   dst.pitches[2]);
      return;
    }
    default:
      return;
  }
}

}  // namespace

// Declared in core/converter.h; defined here so that the plug-in, which
// calls only this, links none of the converter's other code.
void ConvertFrame(const WeightTables& tables, const FlagLines& flagLines,
                  const ConversionPlan& plan, const Settings& settings, bool sse2,
                  const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV, uint8_t* dstY,
                  uint8_t* dstU, uint8_t* dstV) {
  ConvertFrame(ScalarConverter(tables, flagLines), plan, settings, sse2, srcY, srcU, srcV, dstY,
               dstU, dstV);
}

bool Sse2RoutinesBuilt() {
#if defined(VELVANE_SSE2_PATHS)
  return true;
#else
  return false;
#endif
}

void ConvertFrame(const ScalarConverter& filter, const ConversionPlan& plan,
                  const Settings& settings, bool sse2, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV) {
  if (plan.source.heights[0] == 0 || plan.source.widths[0] == 0) return;
  switch (plan.dstLayout()) {
    case LayoutYUY2:
      ConvertPacked(kYUY2Row, filter, plan, settings, sse2, srcY, srcU, srcV, dstY);
      return;
    case LayoutUYVY:
      ConvertPacked(kUYVYRow, filter, plan, settings, sse2, srcY, srcU, srcV, dstY);
      return;
    case LayoutPlanar422:
      ConvertPlanar(filter, plan, settings, sse2, srcY, srcU, srcV, dstY, dstU, dstV);
      return;
    default:
      return;
  }
}

}  // namespace velvane
