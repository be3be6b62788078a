// SPDX-License-Identifier: MIT
#include "bench/bench_frames.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace velvane_bench {

namespace {

constexpr size_t kRowAlignment = 64;
constexpr size_t kPage = 4096;

// Rounds up to a multiple of 64: 720 gives 783 / 64 = 12, so 768, while 1920 stays 1920.
int32_t AlignedPitch(int32_t bytesPerRow) {
  return static_cast<int32_t>((static_cast<size_t>(bytesPerRow) + kRowAlignment - 1) /
                              kRowAlignment * kRowAlignment);
}

}  // namespace

const char* LayoutName(Layout layout) {
  switch (layout) {
    case Layout::YUY2: return "YUY2";
    case Layout::UYVY: return "UYVY";
    case Layout::Planar: return "Planar";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// Pairs with aligned_alloc in AddPlane; delete would not match it.
void Planes::FreeDeleter::operator()(uint8_t* p) const { std::free(p); }

void Planes::AddPlane(int32_t bytesPerRow, int32_t rows) {
  const int32_t pitch = AlignedPitch(bytesPerRow);
  const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(rows);
  // Whole pages, as aligned_alloc may demand a multiple of the alignment: 1920 x 1080 bytes fill
  // 506.25 pages and get 507.
  const size_t pages = (bytes + kPage - 1) / kPage;
  auto* data = static_cast<uint8_t*>(std::aligned_alloc(kPage, pages * kPage));
  if (data == nullptr) std::abort();
  // Besides zeroing, this touches the memory, so first-use page faults fall outside the timed
  // loops.
  std::memset(data, 0, bytes);
  // storage_ owns the block and planes_ only points into it. Both arrays hold three, so a
  // constructor may add at most three planes.
  storage_[planeCount_].reset(data);
  planes_[planeCount_] = {data, pitch, bytesPerRow, rows};
  ++planeCount_;
}

size_t Planes::SampleBytes() const {
  size_t bytes = 0;
  for (int p = 0; p < planeCount_; ++p)
    bytes += static_cast<size_t>(planes_[p].bytesPerRow) * static_cast<size_t>(planes_[p].rows);
  return bytes;
}

Source::Source(int32_t width, int32_t height, uint32_t seed) : Planes(width, height) {
  AddPlane(width, height);
  // Rounded up, so an odd last luma row still has chroma: 5 rows give 3.
  AddPlane(chromaWidth(), (height + 1) >> 1);
  AddPlane(chromaWidth(), (height + 1) >> 1);
  std::mt19937 rng(seed);
  for (int p = 0; p < 3; ++p) {
    // Padding is skipped and uses up no random numbers, so a seed's samples do not depend on the
    // pitch.
    const PlaneRef& plane = (*this)[p];
    for (int32_t r = 0; r < plane.rows; ++r)
      for (int32_t i = 0; i < plane.bytesPerRow; ++i) plane.Row(r)[i] = static_cast<uint8_t>(rng());
  }
}

Destination::Destination(Layout layout, int32_t width, int32_t height)
    : Planes(width, height), layout_(layout) {
  if (layout == Layout::Planar) {
    AddPlane(width, height);
    AddPlane(chromaWidth(), height);
    AddPlane(chromaWidth(), height);
  } else {
    // Four bytes per pixel pair, an odd width rounded up: 5 pixels take 12 bytes.
    AddPlane(4 * chromaWidth(), height);
  }
}

Difference Compare(const Destination& a, const Destination& b) {
  Difference d;
  // Only a's counts and sizes steer the loops, so b must match them.
  for (int p = 0; p < a.planeCount(); ++p) {
    const PlaneRef& pa = a[p];
    const PlaneRef& pb = b[p];
    for (int32_t r = 0; r < pa.rows; ++r) {
      const uint8_t* x = pa.Row(r);
      const uint8_t* y = pb.Row(r);
      for (int32_t i = 0; i < pa.bytesPerRow; ++i) {
        // Widened to int first, so 3 against 250 gives 247 without wrapping.
        const int diff = std::abs(int{x[i]} - int{y[i]});
        d.differing += diff != 0;
        if (diff > d.maxAbs) d.maxAbs = diff;
      }
      d.total += pa.bytesPerRow;
    }
  }
  return d;
}

}  // namespace velvane_bench
