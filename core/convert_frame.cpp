#include "core/convert_frame.h"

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

// The packed rows of the dispatch table, scalar cells. The SSE2 cells of
// Progressive and Interlaced are not built yet and convert nothing.
struct PackedRow {
  PackedRoutine progressive, interlaced;
  PackedCombRoutine automatic, test;
};

constexpr PackedRow kYUY2Row = {
    &ScalarConverter::ConvertProgressiveYUY2, &ScalarConverter::ConvertInterlacedYUY2,
    &ScalarConverter::ConvertAutomaticYUY2, &ScalarConverter::ConvertTestYUY2};
constexpr PackedRow kUYVYRow = {
    &ScalarConverter::ConvertProgressiveUYVY, &ScalarConverter::ConvertInterlacedUYVY,
    &ScalarConverter::ConvertAutomaticUYVY, &ScalarConverter::ConvertTestUYVY};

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
      if (sse2) return;
      const PackedRoutine routine =
          settings.convertMode == ModeProgressive ? row.progressive : row.interlaced;
      (filter.*routine)(srcY, srcU, srcV, dst, w, h, p0, p1, p2, dp);
      return;
    }
    case ModeAutomatic:
    case ModeTest: {
      const PackedCombRoutine routine =
          settings.convertMode == ModeAutomatic ? row.automatic : row.test;
      (filter.*routine)(srcY, srcU, srcV, dst, w, h, p0, p1, p2, dp, settings.threshold);
      return;
    }
    default:
      return;
  }
}

void ConvertPlanar(const ScalarConverter& filter, const ConversionPlan& plan,
                   const Settings& settings, bool sse2, const uint8_t* srcY, const uint8_t* srcU,
                   const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV) {
  const ImageGeometry& src = plan.source;
  const ImageGeometry& dst = plan.destination;
  switch (settings.convertMode) {
    case ModeProgressive:
      if (sse2) return;
      filter.ConvertProgressivePlanar(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0],
                                      src.widths[1], src.widths[2], src.heights[0],
                                      src.modulos[0], src.pitches[1], src.pitches[2],
                                      dst.modulos[0], dst.pitches[1], dst.pitches[2]);
      return;
    case ModeInterlaced:
      if (sse2) return;
      filter.ConvertInterlacedPlanar(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0],
                                     src.widths[1], src.widths[2], src.heights[0],
                                     src.modulos[0], src.pitches[1], src.pitches[2],
                                     dst.modulos[0], dst.pitches[1], dst.pitches[2]);
      return;
    case ModeAutomatic:
      filter.ConvertAutomaticPlanar(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0],
                                    src.widths[1], src.heights[0], src.modulos[0],
                                    src.pitches[1], src.pitches[2], dst.modulos[0],
                                    dst.pitches[1], dst.pitches[2], settings.threshold);
      return;
    case ModeTest:
      filter.ConvertTestPlanar(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0],
                               src.widths[1], src.heights[0], src.modulos[0], src.pitches[1],
                               src.pitches[2], dst.modulos[0], dst.pitches[1], dst.pitches[2],
                               settings.threshold);
      return;
    default:
      return;
  }
}

}  // namespace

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
