// SPDX-License-Identifier: MIT
// The preview of a converted frame of words: its samples brought to 8 bits
// (the top 8 of their bits) and shown as RenderFrameInto shows bytes.
#pragma once

#include <cstdint>

#include "tools/demo/rgb_image.h"
#include "tools/pipeline/frame_converter.h"

namespace velvane::cli {

// `frame` as FrameConverter writes frames of `bits` bits in the word layout
// `layout`; `image` has the frame's size. Allocates nothing.
void RenderWordFrameInto(const uint8_t* frame, int32_t bits, Layout layout,
                         RgbImage* image, YuvRange range = YuvRange::kLimited);

}  // namespace velvane::cli
