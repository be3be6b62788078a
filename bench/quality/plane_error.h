// Squared error of 8-bit planes pooled over many frames, and its PSNR, and a
// reader of planar 4:2:2 YUV4MPEG2 streams for the quality measurement.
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

// A YUV4MPEG2 stream of planar 4:2:2 frames (C422): Y, U, V planes of
// width, (width + 1) / 2 and (width + 1) / 2 bytes per row, height rows each.
class Y4m422Reader {
 public:
  ~Y4m422Reader();
  bool Open(const std::string& path, std::string* error);
  // False at the end of the stream; *error is set if the stream is damaged.
  bool ReadFrame(std::vector<uint8_t>* frame, std::string* error);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  size_t lumaBytes() const { return static_cast<size_t>(width_) * height_; }
  size_t chromaBytes() const { return static_cast<size_t>((width_ + 1) / 2) * height_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace velvane_quality
