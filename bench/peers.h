// SPDX-License-Identifier: MIT
// What a user would pick instead of velvane, set up once for one source and
// destination; each call of the returned function converts one frame.
#pragma once

#include <functional>

#include "bench/bench_frames.h"

namespace velvane_bench {

using Conversion = std::function<void()>;

// libyuv: I420ToYUY2 and I420ToUYVY (which repeat each chroma line) for the
// packed layouts, I420ToI422 for planar.
Conversion Libyuv(const Source& source, Destination& destination);

// libswscale, yuv420p to yuyv422, uyvy422 or yuv422p, SWS_BILINEAR.
Conversion Swscale(const Source& source, Destination& destination);

// zimg, 4:2:0 to 4:2:2 with its bilinear chroma filter, MPEG-2 chroma
// siting; the whole frame at once, or each field on its own. Planar only.
Conversion Zimg(const Source& source, Destination& destination, bool perField);

}  // namespace velvane_bench
