// Geometry of source and destination, computed once at start.
#pragma once

#include <cstdint>

#include "core/picture.h"

namespace velvane {

// Three words per quantity, in plane order (0, U, V).
struct ImageGeometry {
  int32_t planes[3];   // reserved, always 0: plane addresses come with each frame
  int32_t widths[3];   // samples per row (plane 0 of a packed picture: pixels)
  int32_t heights[3];  // rows
  int32_t pitches[3];  // bytes from one row start to the next, signed
  int32_t modulos[3];  // pitch minus the bytes of pixel data in one row
  int32_t sizes[3];    // bytes of pixel data: bytes per row times rows
};

struct ConversionPlan {
  // Bytes 0 and 1: source layout code; byte 2: destination layout code
  // (0 when unrecognised); byte 3: 0.
  uint32_t layoutCodes;
  ImageGeometry source;
  ImageGeometry destination;

  uint8_t dstLayout() const { return static_cast<uint8_t>(layoutCodes >> 16); }
};

static_assert(sizeof(ImageGeometry) == 18 * 4, "eighteen words");
static_assert(sizeof(ConversionPlan) == 37 * 4, "thirty-seven words");

// The source is planar 4:2:0; the destination is YUY2, UYVY or planar 4:2:2
// of the same size, told by its format code. Never fails: an unknown
// destination format gives layout 0 and an all-zero destination geometry.
ConversionPlan BuildConversionPlan(const PictureGeometry& source,
                                   const PictureGeometry& destination);

}  // namespace velvane
