// SPDX-License-Identifier: MIT
#include "host/format_codes.h"

namespace velvane::host {

// Translates between core's output layouts, the host's format codes and the plan's layout codes.
// The two lookups that lead back to core's layouts answer -1 for anything that is no destination,
// planar 4:2:0 included, while FormatCodeOf falls back to YUY2. BuildPlugInPlan chains them:
// format code to layout, layout to core's plan, then the codes on top.
int32_t FormatCodeOf(uint8_t outputFormat) {
  switch (outputFormat) {
    case OutputUYVY:
      return FormatUYVY;
    case OutputPlanar422:
      return FormatPlanar422;
    default:
      return FormatYUY2;
  }
}

int32_t OutputFormatOfCode(int32_t formatCode) {
  switch (formatCode) {
    case FormatYUY2:
      return OutputYUY2;
    case FormatUYVY:
      return OutputUYVY;
    case FormatPlanar422:
      return OutputPlanar422;
    default:
      return -1;
  }
}

int32_t OutputFormatOfLayout(uint8_t layoutCode) {
  switch (layoutCode) {
    case LayoutYUY2:
      return OutputYUY2;
    case LayoutUYVY:
      return OutputUYVY;
    case LayoutPlanar422:
      return OutputPlanar422;
    default:
      return -1;
  }
}

ConversionPlan BuildPlugInPlan(const PictureGeometry& source, const PictureGeometry& destination,
                               int32_t destinationFormat) {
  const int32_t layout = OutputFormatOfCode(destinationFormat);
  ConversionPlan plan = BuildConversionPlan(source, destination, layout);
  uint8_t code = LayoutNone;
  switch (layout) {
    case OutputYUY2:
      code = LayoutYUY2;
      break;
    case OutputUYVY:
      code = LayoutUYVY;
      break;
    case OutputPlanar422:
      code = LayoutPlanar422;
      break;
    default:
      break;
  }
  // The two low bytes hold the planar 4:2:0 code, the third the destination's: UYVY gives 6 | 6 <<
  // 8 | 3 << 16 = 0x030606.
  plan.layoutCodes =
      uint32_t{LayoutPlanar420} | uint32_t{LayoutPlanar420} << 8 | uint32_t{code} << 16;
  return plan;
}

}  // namespace velvane::host
