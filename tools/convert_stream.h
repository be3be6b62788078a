// SPDX-License-Identifier: MIT
// The converter proper: a YUV4MPEG2 4:2:0 stream in, frame by frame, to raw
// 4:2:2 frames or a 4:2:2 YUV4MPEG2 stream out. Reading, converting on
// options.threads workers and writing overlap; memory stays at a few frames
// per worker whatever the length of the stream, and the bytes written do not
// depend on the number of workers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/settings.h"
#include "tools/console.h"
#include "tools/demo/rgb_image.h"
#include "tools/mode_choice.h"
#include "tools/options.h"
#include "tools/status.h"
#include "tools/y4m/y4m.h"

namespace velvane::cli {

struct ConversionReport {
  int64_t frames = 0;
  int64_t framesByMode[6] = {0, 0, 0, 0, 0, 0};  // by ConvertMode, motion last
  RgbImage preview;  // the preview frame, when one was asked for
};

// Runs options.input to options.output. On failure nothing is left at the
// output's name (standard output stops after the last whole frame).
Status ConvertStream(const Options& options, Console& console, ConversionReport* report);

}  // namespace velvane::cli
