// SPDX-License-Identifier: MIT
// Picture model: a width and height in pixels and up to three planes
// (0 luma or the packed plane, 1 U, 2 V), each a first-row address and a
// signed pitch in bytes (negative for bottom-up rows).
#pragma once

#include <cstdint>

namespace velvane {

struct PlaneView {
  uint8_t* base;
  int32_t pitch;
};

struct Picture {
  int32_t width;
  int32_t height;
  PlaneView planes[3];
};

// What the plan needs of a picture: its size and pitches. The source is
// planar 4:2:0; the destination's layout is an OutputFormat
// (core/settings.h), the one encoding of the output layout below the
// plug-in, whose format and layout codes stay in host/.
struct PictureGeometry {
  int32_t width;
  int32_t height;
  int32_t pitches[3];
};

constexpr int32_t ChromaWidth(int32_t width) { return (width + 1) >> 1; }
constexpr int32_t ChromaHeight420(int32_t height) { return (height + 1) >> 1; }

}  // namespace velvane
