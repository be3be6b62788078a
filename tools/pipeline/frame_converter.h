// SPDX-License-Identifier: MIT
// Converts whole frames held contiguously in memory, as YUV4MPEG2 and raw
// video lay them out: 4:2:0 in as Y, U, V planes without padding; out as one
// packed plane of 4 * ((w + 1) / 2) bytes per row, or Y, U, V planes of
// w, (w + 1) / 2 and (w + 1) / 2 bytes per row, h rows each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/converter.h"
#include "core/settings.h"
#include "core/word_converter.h"

namespace velvane::cli {

size_t Frame420Bytes(int32_t width, int32_t height);
size_t Frame422Bytes(int32_t width, int32_t height, OutputFormat format);

// The 10-bit layouts of post-production, which frames of words may take
// instead of planar 4:2:2 words.
enum class WordPacking : uint8_t { kNone, kV210, kP210 };

// Samples deeper than 8 bits, in 16-bit little-endian words: planar 4:2:2
// (Y, U, V words, as ffmpeg's yuv422p10le and the like), P210 (Y words, then
// U V words interleaved, the sample in the high bits) or V210 (rows of
// V210RowBytes, 6 pixels in 16 bytes).
size_t WordFrame420Bytes(int32_t width, int32_t height);
size_t WordFrame422Bytes(int32_t width, int32_t height, WordPacking packing);

class FrameConverter {
 public:
  // Width >= 4, height >= 8, as the reader guarantees.
  // path: an instruction-set limit, as the converter takes it.
  FrameConverter(int32_t width, int32_t height, OutputFormat format, uint8_t threshold,
                 int32_t path, VerticalFilter filter = FilterSharp,
                 ChromaSiting siting = SitingCentre);
  // Frames of `bits` (9 to 16) bits a sample, in words, out as planar words
  // or `packing`.
  FrameConverter(int32_t width, int32_t height, int32_t bits, WordPacking packing,
                 uint8_t threshold, int32_t path, VerticalFilter filter = FilterSharp,
                 ChromaSiting siting = SitingCentre);
  FrameConverter(const FrameConverter&) = delete;
  FrameConverter& operator=(const FrameConverter&) = delete;

  // False when the converter refused the size or ran out of memory.
  bool ok() const {
    return bits_ > 8 ? words_.status() == ConverterStatus::Ok
                     : converter_.status() == ConverterStatus::Ok;
  }

  void Convert(ConvertMode mode, const uint8_t* source, uint8_t* destination);

  // The routines the converter chose, for the notes.
  InstructionSet instructionSet() const {
    return bits_ > 8 ? words_.instructionSet() : converter_.instructionSet();
  }

  size_t sourceBytes() const {
    return bits_ > 8 ? WordFrame420Bytes(width_, height_) : Frame420Bytes(width_, height_);
  }
  size_t destinationBytes() const {
    return bits_ > 8 ? WordFrame422Bytes(width_, height_, packing_)
                     : Frame422Bytes(width_, height_, format_);
  }

 private:
  void ConvertWords(ConvertMode mode, const uint8_t* source, uint8_t* destination);

  int32_t width_;
  int32_t height_;
  OutputFormat format_;
  int32_t bits_ = 8;
  WordPacking packing_ = WordPacking::kNone;
  // One of the two converts: the byte one for 8 bits, else the word one;
  // the other is made with a refused setup and holds nothing.
  Converter converter_;
  WordConverter words_;
};

}  // namespace velvane::cli
