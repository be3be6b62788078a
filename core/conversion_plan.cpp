// SPDX-License-Identifier: MIT
#include "core/conversion_plan.h"

namespace velvane {

// Works out row widths, modulos and byte counts for both pictures in plain 32-bit arithmetic, with
// no checks of its own, so callers must have bounded the sizes first. The source half is filled
// alike for every layout; the switch fills the destination half, and whatever it does not set
// stays zero from the initialiser.
ConversionPlan BuildConversionPlan(const PictureGeometry& source,
                                   const PictureGeometry& destination, int32_t layout) {
  ConversionPlan plan = {};

  const int32_t w = source.width;
  const int32_t h = source.height;
  const int32_t cw = ChromaWidth(w);
  const int32_t ch = ChromaHeight420(h);
  ImageGeometry& src = plan.source;
  src.widths[0] = w;
  src.widths[1] = src.widths[2] = cw;
  src.heights[0] = h;
  src.heights[1] = src.heights[2] = ch;
  for (int p = 0; p < 3; ++p) {
    src.pitches[p] = source.pitches[p];
    src.modulos[p] = source.pitches[p] - src.widths[p];
  }
  src.sizes[0] = w * h;
  src.sizes[1] = src.sizes[2] = cw * ch;

  ImageGeometry& dst = plan.destination;
  const int32_t dw = destination.width;
  const int32_t dh = destination.height;
  const int32_t dcw = ChromaWidth(dw);
  switch (layout) {
    case OutputYUY2:
    case OutputUYVY:
      dst.widths[0] = dw;
      dst.heights[0] = dh;
      dst.pitches[0] = destination.pitches[0];
      // Two pixels share 4 bytes, so an odd width rounds up: width 5 gives dcw 3 and 12 bytes, and
      // a pitch of 16 leaves a modulo of 4.
      dst.modulos[0] = destination.pitches[0] - 4 * dcw;
      dst.sizes[0] = 4 * dcw * dh;
      break;
    case OutputPlanar422:
      dst.widths[0] = dw;
      dst.widths[1] = dst.widths[2] = dcw;
      for (int p = 0; p < 3; ++p) {
        dst.heights[p] = dh;
        dst.pitches[p] = destination.pitches[p];
        dst.modulos[p] = destination.pitches[p] - dst.widths[p];
      }
      dst.sizes[0] = dw * dh;
      dst.sizes[1] = dst.sizes[2] = dcw * dh;
      break;
    default:
      break;
  }
  return plan;
}

}  // namespace velvane
