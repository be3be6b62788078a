// SPDX-License-Identifier: MIT
// RGB pictures made from converted frames: the preview and the demo's panels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernels/layout.h"

namespace velvane::cli {

struct Rgb {
  uint8_t r, g, b;
};

struct RgbImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // r, g, b per pixel, rows top to bottom, no padding

  RgbImage() = default;
  RgbImage(int32_t w, int32_t h, Rgb fill);
  uint8_t* at(int32_t x, int32_t y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
  const uint8_t* at(int32_t x, int32_t y) const {
    return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
  }
};

// How the samples span their bytes: limited range (luma 16..235, chroma
// 16..240 around 128), or full range (0..255 each, as JPEG has it).
enum class YuvRange { kLimited, kFull };

// BT.601 YUV of `range` to RGB.
Rgb YuvToRgb(uint8_t y, uint8_t u, uint8_t v, YuvRange range = YuvRange::kLimited);

// A converted 4:2:2 frame, laid out as FrameConverter writes it, as RGB.
// Chroma sits on the even pixels; odd pixels take the mean of their two
// neighbours.
RgbImage RenderFrame(const uint8_t* frame, int32_t width, int32_t height, Layout format);
// The same into `image`, whose size is the frame's; allocates nothing.
void RenderFrameInto(const uint8_t* frame, Layout format, RgbImage* image,
                     YuvRange range = YuvRange::kLimited);

// The region (x, y, w, h) of `image`, each pixel made a factor-by-factor
// block, so that single lines stay visible.
RgbImage CropAndEnlarge(const RgbImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t factor);

// Copies `image` into `canvas` at (x, y), clipped to the canvas.
void Paste(RgbImage* canvas, const RgbImage& image, int32_t x, int32_t y);
void FillRect(RgbImage* canvas, int32_t x, int32_t y, int32_t w, int32_t h, Rgb colour);
// An outline `thickness` pixels wide, inside the rectangle.
void DrawOutline(RgbImage* canvas, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                 Rgb colour);

// Text in a 5 by 7 pixel font, each font pixel a scale-by-scale block,
// letters 6 * scale apart. Upper case, digits and ( ) : - . , / only;
// lower case letters print as upper case, anything else as a space.
void DrawText(RgbImage* canvas, int32_t x, int32_t y, const std::string& text, int32_t scale,
              Rgb colour);
int32_t TextWidth(const std::string& text, int32_t scale);
constexpr int32_t TextHeight(int32_t scale) { return 7 * scale; }

}  // namespace velvane::cli
