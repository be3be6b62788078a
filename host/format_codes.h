// SPDX-License-Identifier: MIT
// The plug-in's codes for picture formats (the host's) and for layouts (the
// conversion plan's), and their translation from and to the output layout
// of core/ (an OutputFormat). Only the plug-in sees these codes.
#pragma once

#include <cstdint>

#include "core/conversion_plan.h"
#include "core/settings.h"

namespace velvane {

// Host format codes of the pictures the filter handles.
enum FormatCode : int32_t {
  FormatUYVY = 10,
  FormatYUY2 = 11,
  FormatPlanar422 = 14,
  FormatPlanar420 = 15,
};

// Layout codes held in the conversion plan.
enum LayoutCode : uint8_t {
  LayoutNone = 0,
  LayoutYUY2 = 2,
  LayoutUYVY = 3,
  LayoutPlanar422 = 5,
  LayoutPlanar420 = 6,
};

namespace host {

// The host format of an output layout (FormatYUY2 for a value outside the
// three, as negotiation never offers one).
int32_t FormatCodeOf(uint8_t outputFormat);

// The output layout of a destination format code, or -1 for a format that
// is no destination of the filter.
int32_t OutputFormatOfCode(int32_t formatCode);

// The output layout that a plan's destination layout code names, or -1.
int32_t OutputFormatOfLayout(uint8_t layoutCode);

// The plan of the plug-in: the geometry of core's plan for the destination
// format code's layout, and the layout codes (source planar 4:2:0; the
// destination's, or 0 for a format that is no destination).
ConversionPlan BuildPlugInPlan(const PictureGeometry& source, const PictureGeometry& destination,
                               int32_t destinationFormat);

}  // namespace host
}  // namespace velvane
