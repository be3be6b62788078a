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

FrameConverter::FrameConverter(int32_t width, int32_t height, OutputFormat format,
                               uint8_t threshold, int32_t path, VerticalFilter filter)
    : width_(width),
      height_(height),
      format_(format),
      converter_({width, height, format, ModeProgressive, threshold, path, filter}) {}

void FrameConverter::Convert(ConvertMode mode, const uint8_t* source, uint8_t* destination) {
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
