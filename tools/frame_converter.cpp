/*
 * Sizes 4:2:0 input and 4:2:2 output frames and runs the core conversion on whole frames in
 * memory. The constructor does the work that depends on size and format once: tables, plan and
 * flag lines. Convert then sets the mode and finds the planes, so one object can convert many
 * frames in different modes. It writes to the shared data_, so calls on one object must not
 * overlap.
 */
#include "tools/frame_converter.h"

#include "core/conversion_plan.h"
#include "core/convert_frame.h"
#include "core/cpu_features.h"
#include "core/picture.h"
#include "kernels/scalar_converter.h"

namespace velvane::cli {

bool UseSse2(bool noSimd) { return !noSimd && DetectCpuFeatures().sse2; }

size_t Frame420Bytes(int32_t width, int32_t height) {
  const size_t cw = static_cast<size_t>(ChromaWidth(width));
  const size_t ch = static_cast<size_t>(ChromaHeight420(height));
  return static_cast<size_t>(width) * static_cast<size_t>(height) + 2 * cw * ch;
}

size_t Frame422Bytes(int32_t width, int32_t height, OutputFormat format) {
  const size_t cw = static_cast<size_t>(ChromaWidth(width));
  const size_t h = static_cast<size_t>(height);
  if (format == OutputPlanar422) return (static_cast<size_t>(width) + 2 * cw) * h;
  // Packed formats store whole pairs of 4 bytes. With cw 3, a line of width 5 takes 12 bytes here
  // but 5 + 2 * 3 = 11 in the planar layout.
  return 4 * cw * h;
}

FrameConverter::FrameConverter(int32_t width, int32_t height, OutputFormat format,
                               uint8_t threshold, bool sse2)
    : width_(width), height_(height), format_(format), sse2_(sse2) {
  tables_.Fill();
  const int32_t cw = ChromaWidth(width);
  const PictureGeometry source{width, height, FormatPlanar420, {width, cw, cw}};
  PictureGeometry destination{width, height, FormatPlanar422, {width, cw, cw}};
  if (format == OutputYUY2) destination = {width, height, FormatYUY2, {4 * cw, 0, 0}};
  if (format == OutputUYVY) destination = {width, height, FormatUYVY, {4 * cw, 0, 0}};
  data_.plan = BuildConversionPlan(source, destination);
  data_.settings.outputFormat = format;
  data_.settings.threshold = threshold;
  // Convert does not test ok_, so it has to be checked before the first call.
  ok_ = data_.AllocateFlagLines(width);
}

void FrameConverter::Convert(ConvertMode mode, const uint8_t* source, uint8_t* destination) {
  const size_t lumaBytes = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  const size_t sourceChroma =
      static_cast<size_t>(ChromaWidth(width_)) * static_cast<size_t>(ChromaHeight420(height_));
  const size_t destinationChroma =
      static_cast<size_t>(ChromaWidth(width_)) * static_cast<size_t>(height_);
  const uint8_t* srcU = source + lumaBytes;
  const uint8_t* srcV = srcU + sourceChroma;
  // Packed output has its chroma in the one plane at `destination`, so these stay null for YUY2
  // and UYVY.
  uint8_t* dstU = nullptr;
  uint8_t* dstV = nullptr;
  if (format_ == OutputPlanar422) {
    dstU = destination + lumaBytes;
    dstV = dstU + destinationChroma;
  }
  data_.settings.convertMode = mode;
  ConvertFrame(ScalarConverter(tables_, data_.flagLines), data_.plan, data_.settings, sse2_, source,
               srcU, srcV, destination, dstU, dstV);
}

}  // namespace velvane::cli
