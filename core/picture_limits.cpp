// SPDX-License-Identifier: MIT
#include "core/picture_limits.h"

namespace velvane {

// Turns a picture's size, layout and pitches into row bytes and rows per plane, and accepts it
// only if every plane passes one shared 32-bit test. All sums are done in 64 bits, so the test
// itself does not overflow on large sizes. The last row adds only its data to the span: 8 rows of
// 4 bytes at pitch -16 span 16 * 7 + 4 = 116.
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

int64_t DestinationRowBytes(int32_t layout, int32_t width, int plane) {
  const int64_t cw = (int64_t{width} + 1) >> 1;
  switch (layout) {
    case OutputYUY2:
    case OutputUYVY:
      // An odd width still fills a whole four-byte group: width 5 gives cw = 3 and 12 bytes.
      return plane == 0 ? 4 * cw : 0;
    case OutputPlanar422:
      return plane == 0 ? int64_t{width} : cw;
    default:
      return 0;
  }
}

bool DestinationFits(const PictureGeometry& destination, int32_t layout) {
  const int64_t h = destination.height;
  switch (layout) {
    case OutputYUY2:
    case OutputUYVY:
      return PlaneFits(DestinationRowBytes(layout, destination.width, 0), h,
                       destination.pitches[0]);
    case OutputPlanar422:
      for (int p = 0; p < 3; ++p) {
        if (!PlaneFits(DestinationRowBytes(layout, destination.width, p), h,
                       destination.pitches[p]))
          return false;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace velvane
