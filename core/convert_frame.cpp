#include "core/convert_frame.h"

namespace velvane {

void ConvertFrame(const ScalarConverter& filter, const ConversionPlan& plan,
                  const Settings& settings, bool sse2, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV) {
  const ImageGeometry& src = plan.source;
  const ImageGeometry& dst = plan.destination;
  if (src.heights[0] == 0 || src.widths[0] == 0) return;

  const int32_t width = src.widths[0];
  const int32_t height = src.heights[0];
  const uint32_t threshold = settings.threshold;

  switch (plan.dstLayout()) {
    case LayoutYUY2:
    case LayoutUYVY: {
      const bool yuy2 = plan.dstLayout() == LayoutYUY2;
      const int32_t p0 = src.pitches[0], p1 = src.pitches[1], p2 = src.pitches[2];
      const int32_t dp = dst.pitches[0];
      switch (settings.convertMode) {
        case ModeProgressive:
          if (sse2) return;  // vector routines not built yet
          if (yuy2)
            filter.ConvertProgressiveYUY2(srcY, srcU, srcV, dstY, width, height, p0, p1, p2, dp);
          else
            filter.ConvertProgressiveUYVY(srcY, srcU, srcV, dstY, width, height, p0, p1, p2, dp);
          return;
        case ModeInterlaced:
          if (sse2) return;  // vector routines not built yet
          if (yuy2)
            filter.ConvertInterlacedYUY2(srcY, srcU, srcV, dstY, width, height, p0, p1, p2, dp);
          else
            filter.ConvertInterlacedUYVY(srcY, srcU, srcV, dstY, width, height, p0, p1, p2, dp);
          return;
        case ModeAutomatic:
          if (yuy2)
            filter.ConvertAutomaticYUY2(srcY, srcU, srcV, dstY, width, height, p0, p1, p2, dp,
                                        threshold);
          else
            filter.ConvertAutomaticUYVY(srcY, srcU, srcV, dstY, width, height, p0, p1, p2, dp,
                                        threshold);
          return;
        case ModeTest:
          if (yuy2)
            filter.ConvertTestYUY2(srcY, srcU, srcV, dstY, width, height, p0, p1, p2, dp,
                                   threshold);
          else
            filter.ConvertTestUYVY(srcY, srcU, srcV, dstY, width, height, p0, p1, p2, dp,
                                   threshold);
          return;
        default:
          return;
      }
    }
    case LayoutPlanar422: {
      switch (settings.convertMode) {
        case ModeProgressive:
          if (sse2) return;  // vector routine not built yet
          filter.ConvertProgressivePlanar(srcY, srcU, srcV, dstY, dstU, dstV, width,
                                          src.widths[1], src.widths[2], height, src.modulos[0],
                                          src.pitches[1], src.pitches[2], dst.modulos[0],
                                          dst.pitches[1], dst.pitches[2]);
          return;
        case ModeInterlaced:
          if (sse2) return;  // vector routine not built yet
          filter.ConvertInterlacedPlanar(srcY, srcU, srcV, dstY, dstU, dstV, width,
                                         src.widths[1], src.widths[2], height, src.modulos[0],
                                         src.pitches[1], src.pitches[2], dst.modulos[0],
                                         dst.pitches[1], dst.pitches[2]);
          return;
        case ModeAutomatic:
          filter.ConvertAutomaticPlanar(srcY, srcU, srcV, dstY, dstU, dstV, width,
                                        src.widths[1], height, src.modulos[0], src.pitches[1],
                                        src.pitches[2], dst.modulos[0], dst.pitches[1],
                                        dst.pitches[2], threshold);
          return;
        case ModeTest:
          filter.ConvertTestPlanar(srcY, srcU, srcV, dstY, dstU, dstV, width, src.widths[1],
                                   height, src.modulos[0], src.pitches[1], src.pitches[2],
                                   dst.modulos[0], dst.pitches[1], dst.pitches[2], threshold);
          return;
        default:
          return;
      }
    }
    default:
      return;
  }
}

}  // namespace velvane
