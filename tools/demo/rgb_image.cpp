// SPDX-License-Identifier: MIT
#include "tools/demo/rgb_image.h"

#include <cctype>

#include "core/picture.h"

namespace velvane::cli {
namespace {

// Makes RGB pictures from converted 4:2:2 frames and draws on them. RenderFrameInto walks the
// frame row by row, locates luma and chroma by layout and passes each pixel through YuvToRgb;
// RenderFrame allocates the image for it. Cropping, pasting and drawing work on the same packed
// three-byte pixels and skip what falls outside the picture, so positions may be partly hidden.
// Outlines and text come down to FillRect, which does their clipping.
uint8_t Clamp(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// One character of the font, a byte per row from top to bottom, with the low five bits in use. Row
// 0x11 is 10001 in binary and lights the two outer columns; 0x0E lights the middle three.
struct Glyph {
  char c;
  uint8_t rows[7];  // bit 4 is the leftmost column
};

// Entries may stand in any order, since FindGlyph searches from the start, but letters must be
// upper case because it looks up the upper-case form.
constexpr Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x04, 0x04, 0x00, 0x04, 0x04, 0x00}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
};

const Glyph* FindGlyph(char c) {
  // toupper is undefined for negative values other than EOF, and char may be signed, hence the
  // cast to unsigned char.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kFont)
    if (g.c == upper) return &g;
  return nullptr;
}

}  // namespace

RgbImage::RgbImage(int32_t w, int32_t h, Rgb fill) : width(w), height(h) {
  // Widened before multiplying, so that the product is not formed in 32 bits. Neither size may be
  // negative, as it would turn into a huge size_t.
  pixels.resize(size_t(w) * size_t(h) * 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    pixels[i] = fill.r;
    pixels[i + 1] = fill.g;
    pixels[i + 2] = fill.b;
  }
}

Rgb YuvToRgb(uint8_t y, uint8_t u, uint8_t v, YuvRange range) {
  const int32_t d = u - 128;
  const int32_t e = v - 128;
  if (range == YuvRange::kFull) {
    // 8.8 fixed point: 359 = 1.402, 88 = 0.344136, 183 = 0.714136, 454 = 1.772.
    const int32_t c = 256 * y + 128;
    // The 128 in c is half of 256, so the shift rounds to nearest. For y 100, u 128, v 228, c is
    // 25728: red is (25728 + 35900) >> 8 = 240, green (25728 - 18300) >> 8 = 29 and blue 100.
    return {Clamp((c + 359 * e) >> 8), Clamp((c - 88 * d - 183 * e) >> 8),
            Clamp((c + 454 * d) >> 8)};
  }
  // 8.8 fixed point: 298 = 255/219, 409 = 1.402 * 255/224, and so on.
  const int32_t c = 298 * (y - 16) + 128;
  // With neutral chroma, luma 16 gives 0 and 235 gives 65390 >> 8 = 255. Luma outside that range,
  // or strong chroma, overshoots, which is why the results are clamped.
  return {Clamp((c + 409 * e) >> 8), Clamp((c - 100 * d - 208 * e) >> 8),
          Clamp((c + 516 * d) >> 8)};
}

RgbImage RenderFrame(const uint8_t* frame, int32_t width, int32_t height, Layout format) {
  RgbImage image(width, height, {0, 0, 0});
  RenderFrameInto(frame, format, &image);
  return image;
}

void RenderFrameInto(const uint8_t* frame, Layout format, RgbImage* image,
                     YuvRange range) {
  const int32_t width = image->width, height = image->height;
  const int32_t cw = ChromaWidth(width);
  for (int32_t row = 0; row < height; ++row) {
    // Where luma sample x and chroma pair i of this row are, and how far
    // apart their neighbours lie.
    const uint8_t *y, *u, *v;
    size_t lumaStep, chromaStep;
    if (format == Layout::Planar) {
      y = frame + size_t(row) * size_t(width);
      // Chroma is halved across but not down, so each chroma plane has a row for each picture row.
      // In a picture 4 wide and 2 high with cw 2, row 1 has its U at byte 8 + 2 = 10 and its V at
      // 10 + 4 = 14.
      u = frame + size_t(width) * size_t(height) + size_t(row) * size_t(cw);
      v = u + size_t(cw) * size_t(height);
      lumaStep = 1;
      chromaStep = 1;
    } else {
      // Pair order: Y0 U Y1 V (YUY2) or U Y0 V Y1 (UYVY).
      const uint8_t* line = frame + size_t(row) * 4 * size_t(cw);
      // Four bytes hold two pixels and their shared chroma pair. In UYVY, pixel 3 has its luma at
      // byte 1 + 3 * 2 = 7 and its chroma, pair 1, at bytes 4 and 6.
      const bool yuy2 = format == Layout::YUY2;
      y = line + (yuy2 ? 0 : 1);
      u = line + (yuy2 ? 1 : 0);
      v = line + (yuy2 ? 3 : 2);
      lumaStep = 2;
      chromaStep = 4;
    }
    for (int32_t x = 0; x < width; ++x) {
      const size_t i = size_t(x >> 1);
      uint8_t cu = u[i * chromaStep], cv = v[i * chromaStep];
      // The mean is rounded up at a half: 100 and 103 give 204 >> 1 = 102. An odd pixel at the end
      // of a row has no right neighbour and keeps its own pair; without the test it would read
      // beyond the row's chroma.
      if ((x & 1) && int32_t(i) + 1 < cw) {
        cu = static_cast<uint8_t>((cu + u[(i + 1) * chromaStep] + 1) >> 1);
        cv = static_cast<uint8_t>((cv + v[(i + 1) * chromaStep] + 1) >> 1);
      }
      const Rgb c = YuvToRgb(y[size_t(x) * lumaStep], cu, cv, range);
      uint8_t* out = image->at(x, row);
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  }
}

RgbImage CropAndEnlarge(const RgbImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t factor) {
  RgbImage out(w * factor, h * factor, {0, 0, 0});
  for (int32_t oy = 0; oy < out.height; ++oy) {
    // The integer division repeats source rows: with y 10 and factor 3, output rows 0 to 2 show
    // row 10 and rows 3 to 5 show row 11. Rows and columns outside the source stay black from the
    // initial fill.
    const int32_t sy = y + oy / factor;
    if (sy < 0 || sy >= image.height) continue;
    for (int32_t ox = 0; ox < out.width; ++ox) {
      const int32_t sx = x + ox / factor;
      if (sx < 0 || sx >= image.width) continue;
      const uint8_t* s = image.at(sx, sy);
      uint8_t* d = out.at(ox, oy);
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
  return out;
}

void Paste(RgbImage* canvas, const RgbImage& image, int32_t x, int32_t y) {
  for (int32_t iy = 0; iy < image.height; ++iy) {
    const int32_t cy = y + iy;
    if (cy < 0 || cy >= canvas->height) continue;
    for (int32_t ix = 0; ix < image.width; ++ix) {
      const int32_t cx = x + ix;
      if (cx < 0 || cx >= canvas->width) continue;
      const uint8_t* s = image.at(ix, iy);
      uint8_t* d = canvas->at(cx, cy);
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}

void FillRect(RgbImage* canvas, int32_t x, int32_t y, int32_t w, int32_t h, Rgb colour) {
  // Only the start is moved to 0, while the end stays y + h, so the visible part keeps its place:
  // y -3 with h 5 fills rows 0 and 1. A zero or negative size fills nothing.
  for (int32_t cy = y < 0 ? 0 : y; cy < y + h && cy < canvas->height; ++cy) {
    for (int32_t cx = x < 0 ? 0 : x; cx < x + w && cx < canvas->width; ++cx) {
      uint8_t* d = canvas->at(cx, cy);
      d[0] = colour.r;
      d[1] = colour.g;
      d[2] = colour.b;
    }
  }
}

void DrawOutline(RgbImage* canvas, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness,
                 Rgb colour) {
  // The bars overlap at the corners, which does not show because FillRect overwrites and does not
  // blend.
  FillRect(canvas, x, y, w, thickness, colour);
  FillRect(canvas, x, y + h - thickness, w, thickness, colour);
  FillRect(canvas, x, y, thickness, h, colour);
  FillRect(canvas, x + w - thickness, y, thickness, h, colour);
}

void DrawText(RgbImage* canvas, int32_t x, int32_t y, const std::string& text, int32_t scale,
              Rgb colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* glyph = FindGlyph(text[i]);
    if (!glyph) continue;
    // The position follows from the index, so a character without a glyph still takes up its cell.
    // At scale 2 the third character starts 2 * 6 * 2 = 24 pixels right of x.
    const int32_t left = x + static_cast<int32_t>(i) * 6 * scale;
    for (int32_t row = 0; row < 7; ++row) {
      for (int32_t column = 0; column < 5; ++column) {
        if (glyph->rows[row] & (0x10 >> column)) {
          FillRect(canvas, left + column * scale, y + row * scale, scale, scale, colour);
        }
      }
    }
  }
}

int32_t TextWidth(const std::string& text, int32_t scale) {
  // Each character takes five columns and a gap, less the gap after the last: three at scale 2 are
  // (18 - 1) * 2 = 34 pixels wide.
  return text.empty() ? 0 : (static_cast<int32_t>(text.size()) * 6 - 1) * scale;
}

}  // namespace velvane::cli
