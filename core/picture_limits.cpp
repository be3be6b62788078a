#include "core/picture_limits.h"

namespace velvane {

bool PlaneFits(int64_t rowBytes, int64_t rows, int64_t pitch) {
  const int64_t span = (pitch < 0 ? -pitch : pitch) * (rows - 1) + rowBytes;
  const int64_t modulo = pitch - rowBytes;
  return rowBytes * rows <= INT32_MAX && span <= INT32_MAX && modulo >= INT32_MIN &&
         modulo <= INT32_MAX;
}

bool SourceFits(const PictureGeometry& source) {
  const int64_t w = source.width, h = source.height;
  const int64_t cw = (w + 1) >> 1, ch = (h + 1) >> 1;
  return PlaneFits(w, h, source.pitches[0]) && PlaneFits(cw, ch, source.pitches[1]) &&
         PlaneFits(cw, ch, source.pitches[2]);
}

int64_t DestinationRowBytes(int32_t format, int32_t width, int plane) {
  const int64_t cw = (int64_t{width} + 1) >> 1;
  switch (format) {
    case FormatYUY2:
    case FormatUYVY:
      return plane == 0 ? 4 * cw : 0;
    case FormatPlanar422:
      return plane == 0 ? int64_t{width} : cw;
    default:
      return 0;
  }
}

bool DestinationFits(const PictureGeometry& destination) {
  const int64_t h = destination.height;
  switch (destination.format) {
    case FormatYUY2:
    case FormatUYVY:
      return PlaneFits(DestinationRowBytes(destination.format, destination.width, 0), h,
                       destination.pitches[0]);
    case FormatPlanar422:
      for (int p = 0; p < 3; ++p) {
        if (!PlaneFits(DestinationRowBytes(destination.format, destination.width, p), h,
                       destination.pitches[p]))
          return false;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace velvane
