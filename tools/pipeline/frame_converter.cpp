// SPDX-License-Identifier: MIT
#include "tools/pipeline/frame_converter.h"

#include "core/picture.h"

namespace velvane::cli {

// Works out the byte sizes of contiguous 4:2:0 and 4:2:2 frames, and converts a frame by finding
// where its planes start in two flat buffers and handing pointers and pitches to a DepthConverter.
// The constructor used, for bytes or for words, settles which path Convert takes. The size
// functions and the plane offsets describe the same layouts, so a change to one needs the same
// change in the other. Callers provide buffers of at least sourceBytes() and destinationBytes().
size_t Frame420Bytes(int32_t width, int32_t height) {
  const size_t cw = static_cast<size_t>(ChromaWidth(width));
  const size_t ch = static_cast<size_t>(ChromaHeight420(height));
  return static_cast<size_t>(width) * static_cast<size_t>(height) + 2 * cw * ch;
}

size_t Frame422Bytes(int32_t width, int32_t height, Layout layout) {
  const size_t cw = static_cast<size_t>(ChromaWidth(width));
  const size_t h = static_cast<size_t>(height);
  if (layout == Layout::Planar) return (static_cast<size_t>(width) + 2 * cw) * h;
  // A packed row holds whole pixel pairs of 4 bytes, so an odd width is rounded up: 5 by 8 takes 4
  // * 3 * 8 = 96 bytes, against (5 + 2 * 3) * 8 = 88 as planes.
  return 4 * cw * h;
}

size_t WordFrame420Bytes(int32_t width, int32_t height) { return 2 * Frame420Bytes(width, height); }

size_t WordFrame422Bytes(int32_t width, int32_t height, Layout layout) {
  // Summed in 64 bits from the same per-plane row sizes that ConvertWords advances by, so the
  // total ends where its last plane does.
  int64_t rowBytes = 0;
  for (int p = 0; p < WordDestinationPlanes(layout); ++p)
    rowBytes += WordDestinationRowBytes(layout, width, p);
  return static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
}

// ModeProgressive is only a starting value here and in the constructor for words: each conversion
// sets its own mode first.
FrameConverter::FrameConverter(int32_t width, int32_t height, Layout layout,
                               uint8_t threshold, int32_t instructionSetLimit, Filter filter,
                               Siting siting)
    : width_(width),
      height_(height),
      layout_(layout),
      converter_(ConverterSetup{width, height, LayoutNumber(layout), ModeProgressive, threshold,
                                instructionSetLimit, FilterNumber(filter), SitingNumber(siting)}) {}

FrameConverter::FrameConverter(int32_t width, int32_t height, int32_t bits, Layout layout,
                               uint8_t threshold, int32_t instructionSetLimit, Filter filter,
                               Siting siting)
    : width_(width),
      height_(height),
      layout_(layout),
      converter_(WordConverterSetup{width, height, bits, LayoutNumber(layout), ModeProgressive,
                                    threshold, instructionSetLimit, FilterNumber(filter),
                                    SitingNumber(siting)}) {}

void FrameConverter::ConvertWords(ConvertMode mode, const uint8_t* source, uint8_t* destination) {
  const size_t w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
  const int32_t cw = ChromaWidth(width_);
  const size_t sourceChroma = static_cast<size_t>(cw) * static_cast<size_t>(ChromaHeight420(height_));
  // Offsets from here on count 16-bit samples, while the pitches below count bytes, hence their
  // factor of 2. The source must be aligned for uint16_t.
  const uint16_t* y = reinterpret_cast<const uint16_t*>(source);
  const uint16_t* u = y + w * h;
  const uint16_t* v = u + sourceChroma;
  // The destination's planes follow one another, each of h rows.
  WordFramePlanes planes{{y, u, v}, {2 * width_, 2 * cw, 2 * cw}, {}, {}};
  uint8_t* plane = destination;
  for (int p = 0; p < WordDestinationPlanes(layout_); ++p) {
    const int64_t rowBytes = WordDestinationRowBytes(layout_, width_, p);
    planes.destination[p] = plane;
    planes.destinationPitches[p] = static_cast<int32_t>(rowBytes);
    plane += static_cast<size_t>(rowBytes) * h;
  }
  converter_.SetMode(mode);
  converter_.Convert(planes);
}

void FrameConverter::Convert(ConvertMode mode, const uint8_t* source, uint8_t* destination) {
  if (converter_.words()) {
    ConvertWords(mode, source, destination);
    return;
  }
  const size_t lumaBytes = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  const size_t sourceChroma =
      static_cast<size_t>(ChromaWidth(width_)) * static_cast<size_t>(ChromaHeight420(height_));
  const size_t destinationChroma =
      static_cast<size_t>(ChromaWidth(width_)) * static_cast<size_t>(height_);
  const int32_t cw = ChromaWidth(width_);
  const uint8_t* srcU = source + lumaBytes;
  const uint8_t* srcV = srcU + sourceChroma;
  // Set up for a packed layout, with one plane in use; the planar case below replaces the pitches
  // and adds the chroma planes.
  FramePlanes planes{{source, srcU, srcV}, {width_, cw, cw}, {destination, nullptr, nullptr},
                     {4 * cw, 0, 0}};
  if (layout_ == Layout::Planar) {
    // Chroma keeps the full height here, unlike in the source: at 5 by 8 the planes start at bytes
    // 0, 40 and 40 + 3 * 8 = 64.
    planes.destination[1] = destination + lumaBytes;
    planes.destination[2] = planes.destination[1] + destinationChroma;
    planes.destinationPitches[0] = width_;
    planes.destinationPitches[1] = planes.destinationPitches[2] = cw;
  }
  converter_.SetMode(mode);
  converter_.Convert(planes);
}

}  // namespace velvane::cli
