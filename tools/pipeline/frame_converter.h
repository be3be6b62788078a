// Converts whole frames held contiguously in memory, as YUV4MPEG2 and raw
// video lay them out: 4:2:0 in as Y, U, V planes without padding; out as one
// packed plane of 4 * ((w + 1) / 2) bytes per row, or Y, U, V planes of
// w, (w + 1) / 2 and (w + 1) / 2 bytes per row, h rows each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/converter.h"
#include "core/settings.h"

namespace velvane::cli {

size_t Frame420Bytes(int32_t width, int32_t height);
size_t Frame422Bytes(int32_t width, int32_t height, OutputFormat format);

class FrameConverter {
 public:
  // Width >= 4, height >= 8, as the reader guarantees.
  // path: a VectorPath, as the converter takes it.
  FrameConverter(int32_t width, int32_t height, OutputFormat format, uint8_t threshold,
                 int32_t path, VerticalFilter filter = FilterSharp);
  FrameConverter(const FrameConverter&) = delete;
  FrameConverter& operator=(const FrameConverter&) = delete;

  // False when the converter refused the size or ran out of memory.
  bool ok() const { return converter_.status() == ConverterStatus::Ok; }

  void Convert(ConvertMode mode, const uint8_t* source, uint8_t* destination);

  // The routines the converter chose, for the notes.
  InstructionSet instructionSet() const { return converter_.instructionSet(); }

  size_t sourceBytes() const { return Frame420Bytes(width_, height_); }
  size_t destinationBytes() const { return Frame422Bytes(width_, height_, format_); }

 private:
  int32_t width_;
  int32_t height_;
  OutputFormat format_;
  Converter converter_;
};

}  // namespace velvane::cli
