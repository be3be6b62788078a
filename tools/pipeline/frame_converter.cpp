// SPDX-License-Identifier: MIT
#include "tools/pipeline/frame_converter.h"

#include "core/picture.h"

namespace velvane::cli {

size_t Frame420Bytes(int32_t width, int32_t height) {
  const size_t cw = static_cast<size_t>(ChromaWidth(width));
  const size_t ch = static_cast<size_t>(ChromaHeight420(height));
  return static_cast<size_t>(width) * static_cast<size_t>(height) + 2 * cw * ch;
}

size_t Frame422Bytes(int32_t width, int32_t height, OutputFormat format) {
  const size_t cw = static_cast<size_t>(ChromaWidth(width));
  const size_t h = static_cast<size_t>(height);
  if (format == OutputPlanar422) return (static_cast<size_t>(width) + 2 * cw) * h;
  return 4 * cw * h;
}

size_t WordFrame420Bytes(int32_t width, int32_t height) { return 2 * Frame420Bytes(width, height); }

size_t WordFrame422Bytes(int32_t width, int32_t height, WordPacking packing) {
  const size_t cw = static_cast<size_t>(ChromaWidth(width));
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  switch (packing) {
    case WordPacking::kV210:
      return static_cast<size_t>(V210RowBytes(width)) * h;
    case WordPacking::kP210:
    case WordPacking::kNone:
      break;
  }
  return 2 * (w + 2 * cw) * h;
}

FrameConverter::FrameConverter(int32_t width, int32_t height, OutputFormat format,
                               uint8_t threshold, int32_t path, VerticalFilter filter,
                               ChromaSiting siting)
    : width_(width),
      height_(height),
      format_(format),
      converter_({width, height, format, ModeProgressive, threshold, path, filter, siting}),
      words_({0, 0}) {}

namespace {

// The word converter's layout, as the C interface numbers it.
int32_t WordLayoutNumber(WordPacking packing) {
  switch (packing) {
    case WordPacking::kV210:
      return LayoutNumber(Layout::V210);
    case WordPacking::kP210:
      return LayoutNumber(Layout::P210);
    case WordPacking::kNone:
      break;
  }
  return LayoutNumber(Layout::Planar16);
}

}  // namespace

FrameConverter::FrameConverter(int32_t width, int32_t height, int32_t bits, WordPacking packing,
                               uint8_t threshold, int32_t path, VerticalFilter filter,
                               ChromaSiting siting)
    : width_(width),
      height_(height),
      format_(OutputPlanar422),
      bits_(bits),
      packing_(packing),
      converter_({0, 0}),
      words_({width, height, bits, WordLayoutNumber(packing), ModeProgressive, threshold, path,
              filter, siting}) {}

void FrameConverter::ConvertWords(ConvertMode mode, const uint8_t* source, uint8_t* destination) {
  const size_t w = static_cast<size_t>(width_), h = static_cast<size_t>(height_);
  const int32_t cw = ChromaWidth(width_);
  const size_t sourceChroma = static_cast<size_t>(cw) * static_cast<size_t>(ChromaHeight420(height_));
  const uint16_t* y = reinterpret_cast<const uint16_t*>(source);
  const uint16_t* u = y + w * h;
  const uint16_t* v = u + sourceChroma;
  WordFramePlanes planes{{y, u, v}, {2 * width_, 2 * cw, 2 * cw}, {destination, nullptr, nullptr},
                         {2 * width_, 0, 0}};
  switch (packing_) {
    case WordPacking::kNone:
      planes.destination[1] = destination + 2 * w * h;
      planes.destination[2] = planes.destination[1] + 2 * static_cast<size_t>(cw) * h;
      planes.destinationPitches[1] = planes.destinationPitches[2] = 2 * cw;
      break;
    case WordPacking::kP210:
      planes.destination[1] = destination + 2 * w * h;
      planes.destinationPitches[1] = 4 * cw;
      break;
    case WordPacking::kV210:
      planes.destinationPitches[0] = static_cast<int32_t>(V210RowBytes(width_));
      break;
  }
  words_.SetMode(mode);
  words_.Convert(planes);
}

void FrameConverter::Convert(ConvertMode mode, const uint8_t* source, uint8_t* destination) {
  if (bits_ > 8) {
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
  FramePlanes planes{{source, srcU, srcV}, {width_, cw, cw}, {destination, nullptr, nullptr},
                     {4 * cw, 0, 0}};
  if (format_ == OutputPlanar422) {
    planes.destination[1] = destination + lumaBytes;
    planes.destination[2] = planes.destination[1] + destinationChroma;
    planes.destinationPitches[0] = width_;
    planes.destinationPitches[1] = planes.destinationPitches[2] = cw;
  }
  converter_.SetMode(mode);
  converter_.Convert(planes);
}

}  // namespace velvane::cli
