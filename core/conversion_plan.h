// SPDX-License-Identifier: MIT
// Geometry of source and destination, computed once at start.
#pragma once

#include <cstdint>

#include "core/picture.h"
#include "core/settings.h"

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
  // The plug-in's layout codes, which its start writes (host/): bytes 0 and
  // 1 the source's, byte 2 the destination's (0 when unrecognised), byte 3
  // 0. Nothing in core/ reads or writes them; plans built elsewhere hold 0.
  uint32_t layoutCodes;
  ImageGeometry source;
  ImageGeometry destination;

  uint8_t dstLayout() const { return static_cast<uint8_t>(layoutCodes >> 16); }
};

static_assert(sizeof(ImageGeometry) == 18 * 4, "eighteen words");
static_assert(sizeof(ConversionPlan) == 37 * 4, "thirty-seven words");

// The source is planar 4:2:0; the destination is YUY2, UYVY or planar 4:2:2
// of the same size, told by `layout`. Never fails: a layout outside the
// three gives an all-zero destination geometry. layoutCodes stay 0.
ConversionPlan BuildConversionPlan(const PictureGeometry& source,
                                   const PictureGeometry& destination, int32_t layout);

}  // namespace velvane
