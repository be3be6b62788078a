// SPDX-License-Identifier: MIT
// Frames for the benchmarks: a 4:2:0 source of random samples and 4:2:2
// destinations. Every plane starts on a page, as a host's frame buffers
// usually do, and every row on 64 bytes (more than zimg asks for). A fixed
// placement also keeps the memcpy limit from moving between runs with where
// the allocator happens to put its buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velvane_bench {

enum class Layout { YUY2, UYVY, Planar };

const char* LayoutName(Layout layout);

struct PlaneRef {
  uint8_t* data;
  int32_t pitch;
  int32_t bytesPerRow;
  int32_t rows;

  uint8_t* Row(int32_t r) const { return data + static_cast<ptrdiff_t>(r) * pitch; }
};

// Planes with their storage.
class Planes {
 public:
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t chromaWidth() const { return (width_ + 1) >> 1; }
  int planeCount() const { return planeCount_; }
  const PlaneRef& operator[](int p) const { return planes_[p]; }
  // Bytes of sample data, padding excluded.
  size_t SampleBytes() const;

 protected:
  Planes(int32_t width, int32_t height) : width_(width), height_(height) {}
  void AddPlane(int32_t bytesPerRow, int32_t rows);

 private:
  struct FreeDeleter {
    void operator()(uint8_t* p) const;
  };
  int32_t width_, height_;
  int planeCount_ = 0;
  PlaneRef planes_[3] = {};
  std::unique_ptr<uint8_t, FreeDeleter> storage_[3];
};

// Planar 4:2:0, random samples.
class Source : public Planes {
 public:
  Source(int32_t width, int32_t height, uint32_t seed);
};

// Packed (one plane) or planar 4:2:2, zero-filled.
class Destination : public Planes {
 public:
  Destination(Layout layout, int32_t width, int32_t height);
  Layout layout() const { return layout_; }

 private:
  Layout layout_;
};

// How two destinations of the same layout and size differ.
struct Difference {
  int64_t differing = 0;
  int64_t total = 0;
  int maxAbs = 0;
};
Difference Compare(const Destination& a, const Destination& b);

}  // namespace velvane_bench
