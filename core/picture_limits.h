// SPDX-License-Identifier: MIT
// The sizes every instruction set accepts: at least 4 by 8, and byte counts
// that fit the plan's signed 32-bit words, so that no row address the converters
// compute can overflow.
#pragma once

#include <cstdint>

#include "core/picture.h"
#include "core/settings.h"

namespace velvane {

constexpr int32_t kMinPictureWidth = 4;
constexpr int32_t kMinPictureHeight = 8;

// Whether a plane of `rows` rows of `rowBytes` bytes, `pitch` apart, keeps
// its data size, its modulo and its whole span within a signed 32-bit word.
bool PlaneFits(int64_t rowBytes, int64_t rows, int64_t pitch);

// The same for every plane of a planar 4:2:0 source, and of a destination
// of an output layout (an OutputFormat; any other value fits nothing).
bool SourceFits(const PictureGeometry& source);
bool DestinationFits(const PictureGeometry& destination, int32_t layout);

// Bytes of pixel data in one row of plane `plane` of a destination.
int64_t DestinationRowBytes(int32_t layout, int32_t width, int plane);

}  // namespace velvane
