// SPDX-License-Identifier: MIT
// Converts whole frames held contiguously in memory, as YUV4MPEG2 and raw
// video lay them out: 4:2:0 in as Y, U, V planes without padding; out as one
// packed plane of 4 * ((w + 1) / 2) bytes per row, or Y, U, V planes of
// w, (w + 1) / 2 and (w + 1) / 2 bytes per row, h rows each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/depth_converter.h"
#include "core/settings.h"
#include "kernels/layout.h"

namespace velvane::cli {

size_t Frame420Bytes(int32_t width, int32_t height);
size_t Frame422Bytes(int32_t width, int32_t height, Layout layout);

// Samples deeper than 8 bits, in 16-bit little-endian words, in one of the
// word layouts: Planar16 (Y, U, V words, as ffmpeg's yuv422p10le and the
// like), P210 (Y words, then U V words interleaved, the sample in the high
// bits) or V210 (rows of V210RowBytes, 6 pixels in 16 bytes).
size_t WordFrame420Bytes(int32_t width, int32_t height);
size_t WordFrame422Bytes(int32_t width, int32_t height, Layout layout);

class FrameConverter {
 public:
  // Width >= 4, height >= 8, as the reader guarantees; the instruction-set
  // limit as core/routine_choice.h numbers it. Frames of bytes, out in the
  // byte layout `layout` (YUY2, UYVY or Planar).
  FrameConverter(int32_t width, int32_t height, Layout layout, uint8_t threshold,
                 int32_t instructionSetLimit, Filter filter = Filter::Sharp,
                 Siting siting = Siting::Centre);
  // Frames of `bits` (9 to 16) bits a sample, in words, out in the word
  // layout `layout`.
  FrameConverter(int32_t width, int32_t height, int32_t bits, Layout layout, uint8_t threshold,
                 int32_t instructionSetLimit, Filter filter = Filter::Sharp,
                 Siting siting = Siting::Centre);
  FrameConverter(const FrameConverter&) = delete;
  FrameConverter& operator=(const FrameConverter&) = delete;

  // False when the converter refused the size or ran out of memory.
  bool ok() const { return converter_.status() == ConverterStatus::Ok; }

  void Convert(ConvertMode mode, const uint8_t* source, uint8_t* destination);

  // The routines the converter chose, for the notes.
  InstructionSet instructionSet() const { return converter_.instructionSet(); }

  size_t sourceBytes() const {
    return converter_.words() ? WordFrame420Bytes(width_, height_)
                              : Frame420Bytes(width_, height_);
  }
  size_t destinationBytes() const {
    return converter_.words() ? WordFrame422Bytes(width_, height_, layout_)
                              : Frame422Bytes(width_, height_, layout_);
  }

 private:
  void ConvertWords(ConvertMode mode, const uint8_t* source, uint8_t* destination);

  int32_t width_;
  int32_t height_;
  Layout layout_;
  DepthConverter converter_;
};

}  // namespace velvane::cli
