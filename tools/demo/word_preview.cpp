// SPDX-License-Identifier: MIT
#include "tools/demo/word_preview.h"

#include "core/picture.h"
#include "kernels/words/word_table.h"

namespace velvane::cli {

namespace {

// Shows a frame of 16-bit words or packed 10-bit samples as RGB. For each pixel, two lambdas fetch
// luma and chroma as 8-bit values from offsets chosen by layout, and YuvToRgb converts them. Words
// are put together from single bytes, low byte first, so neither alignment nor the host's byte
// order matters.
uint32_t Word16(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8; }

// Sample s (0..11) of a V210 group: field s % 3 of little-endian word s / 3.
uint32_t V210Sample(const uint8_t* group, int32_t s) {
  const uint8_t* w = group + 4 * (s / 3);
  const uint32_t word = w[0] | uint32_t{w[1]} << 8 | uint32_t{w[2]} << 16 | uint32_t{w[3]} << 24;
  // Three samples fill a word from the low bits up, leaving the top two bits unused. Sample 7 is
  // bits 10 to 19 of word 2.
  return (word >> (10 * (s % 3))) & 1023;
}

}  // namespace

void RenderWordFrameInto(const uint8_t* frame, int32_t bits, Layout layout,
                         RgbImage* image, YuvRange range) {
  const int32_t width = image->width, height = image->height;
  const size_t w = size_t(width), h = size_t(height), cw = size_t(ChromaWidth(width));
  // Used for Planar16, whose value sits in the low bits: at 10 bits, 1023 >> 2 = 255. P210 has its
  // value at the top of the word and shifts by 8 whatever `bits` is. `bits` must be at least 8.
  const int shift = bits - 8;
  for (int32_t row = 0; row < height; ++row) {
    // Samples of this row, at 8 bits: luma x, chroma pair i.
    auto luma = [&](size_t x) -> int {
      switch (layout) {
        case Layout::Planar16: return int(Word16(frame + 2 * (size_t(row) * w + x)) >> shift);
        case Layout::P210: return int(Word16(frame + 2 * (size_t(row) * w + x)) >> 8);
        case Layout::V210: {
          const uint8_t* line = frame + size_t(V210RowBytes(width)) * size_t(row);
          const size_t pair = x / 2;
          // Sixteen bytes hold six pixels, with chroma at even sample positions and luma at odd
          // ones. Pixel 9 is in pair 4, so it is sample 4 * 1 + 1 + 2 = 7 of group 1.
          return int(V210Sample(line + 16 * (pair / 3), int32_t(4 * (pair % 3) + 1 + 2 * (x & 1))) >> 2);
        }
        default: return 0;  // a byte layout: no frame of words
      }
    };
    auto chroma = [&](int plane, size_t i) -> int {
      switch (layout) {
        case Layout::Planar16:
          return int(Word16(frame + 2 * (w * h + size_t(plane) * cw * h + size_t(row) * cw + i)) >>
                     shift);
        case Layout::P210:
          // U and V alternate after the luma plane, so `plane` picks the word within the pair.
          return int(Word16(frame + 2 * (w * h + 2 * (size_t(row) * cw + i) + size_t(plane))) >> 8);
        case Layout::V210: {
          const uint8_t* line = frame + size_t(V210RowBytes(width)) * size_t(row);
          return int(V210Sample(line + 16 * (i / 3), int32_t(4 * (i % 3) + 2 * plane)) >> 2);
        }
        default:
          return 0;
      }
    };
    for (int32_t x = 0; x < width; ++x) {
      const size_t i = size_t(x >> 1);
      int cu = chroma(0, i), cv = chroma(1, i);
      if ((x & 1) && i + 1 < cw) {
        cu = (cu + chroma(0, i + 1) + 1) >> 1;
        cv = (cv + chroma(1, i + 1) + 1) >> 1;
      }
      const Rgb c = YuvToRgb(uint8_t(luma(size_t(x))), uint8_t(cu), uint8_t(cv), range);
      uint8_t* out = image->at(x, row);
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  }
}

}  // namespace velvane::cli
