// SPDX-License-Identifier: MIT
// The demo: a short synthetic interlaced clip, converted in all four modes,
// with pictures that show what each mode does to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/console.h"
#include "tools/options.h"
#include "tools/status.h"

namespace velvane::cli {

struct DemoClip {
  int32_t width = 320;
  int32_t height = 240;
  int32_t frames = 8;
  int32_t shownFrame = 4;  // the frame of the pictures
};

// Renders frame `index` of the clip as 4:2:0 planes (Y, U, V, no padding).
// Each field is a picture of its own instant, its chroma subsampled within
// the field, as an interlaced camera and encoder make it: chroma line k
// belongs to the top field when k is even and to the bottom field when odd.
void RenderDemoFrame(const DemoClip& clip, int32_t index, std::vector<uint8_t>* frame);

// The files the demo writes into its directory.
std::vector<std::string> DemoFileNames();

// Writes the clip, the four outputs, one PNG per mode and the side-by-side
// PNG into options.demoDirectory (made if missing). Honours --threshold,
// --no-simd and --quiet.
Status RunDemo(const Options& options, Console& console);

}  // namespace velvane::cli
