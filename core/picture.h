// Picture model: a width and height in pixels and up to three planes
// (0 luma or the packed plane, 1 U, 2 V), each a first-row address and a
// signed pitch in bytes (negative for bottom-up rows).
#pragma once

#include <cstdint>

namespace velvane {

// Host format codes of the pictures the filter handles.
enum FormatCode : int32_t {
  FormatUYVY = 10,
  FormatYUY2 = 11,
  FormatPlanar422 = 14,
  FormatPlanar420 = 15,
};

// Layout codes held in the conversion plan.
enum LayoutCode : uint8_t {
  LayoutNone = 0,
  LayoutYUY2 = 2,
  LayoutUYVY = 3,
  LayoutPlanar422 = 5,
  LayoutPlanar420 = 6,
};

struct PlaneView {
  uint8_t* base;
  int32_t pitch;
};

struct Picture {
  int32_t width;
  int32_t height;
  PlaneView planes[3];
};

// What the plan needs of a picture: its size, format code and pitches.
struct PictureGeometry {
  int32_t width;
  int32_t height;
  int32_t format;
  int32_t pitches[3];
};

constexpr int32_t ChromaWidth(int32_t width) { return (width + 1) >> 1; }
constexpr int32_t ChromaHeight420(int32_t height) { return (height + 1) >> 1; }

}  // namespace velvane
