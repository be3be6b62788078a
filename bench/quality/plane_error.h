// SPDX-License-Identifier: MIT
// Squared error of 8-bit planes pooled over many frames, and its PSNR, and a
// reader and a writer of planar 4:2:0 and 4:2:2 YUV4MPEG2 streams for the
// quality measurement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velvane_quality {

struct PlaneError {
  uint64_t squaredError = 0;
  uint64_t samples = 0;

  void Add(const uint8_t* expected, const uint8_t* actual, size_t count);
  void Add(const PlaneError& other);
  // 10 log10(255^2 / mean squared error); +infinity when nothing differs.
  double Psnr() const;
};

// A YUV4MPEG2 stream of planar 4:2:2 (C422) or 4:2:0 (C420jpeg, C420mpeg2,
// C420paldv, C420) frames: Y, U, V planes of width, (width + 1) / 2 and
// (width + 1) / 2 bytes per row; height rows of luma, height (4:2:2) or
// (height + 1) / 2 (4:2:0) rows of chroma.
class Y4mReader {
 public:
  ~Y4mReader();
  bool Open(const std::string& path, std::string* error);
  // False at the end of the stream; *error is set if the stream is damaged.
  bool ReadFrame(std::vector<uint8_t>* frame, std::string* error);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  bool is422() const { return is422_; }
  // The stream's header line after "YUV4MPEG2 ", for a writer to keep its tags.
  const std::string& tags() const { return tags_; }
  int32_t chromaWidth() const { return (width_ + 1) / 2; }
  int32_t chromaHeight() const { return is422_ ? height_ : (height_ + 1) / 2; }
  size_t lumaBytes() const { return static_cast<size_t>(width_) * height_; }
  size_t chromaBytes() const { return static_cast<size_t>(chromaWidth()) * chromaHeight(); }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string tags_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool is422_ = false;
};

// Writes planar 4:2:2 frames as YUV4MPEG2 with the size and the other tags of
// a source stream (its C tag replaced by C422).
class Y4m422Writer {
 public:
  ~Y4m422Writer();
  bool Open(const std::string& path, const Y4mReader& like, std::string* error);
  bool WriteFrame(const std::vector<uint8_t>& frame, std::string* error);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace velvane_quality
