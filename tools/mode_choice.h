// SPDX-License-Identifier: MIT
// Which mode converts a frame: the one asked for, else the stream's interlace
// tag, else, in a mixed stream, the frame's own I tag.
#pragma once

#include <optional>
#include <string>

#include "core/converter.h"
#include "core/settings.h"
#include "tools/y4m/y4m.h"

namespace velvane::cli {

// How the frames of a stream get their mode.
struct ModeChoice {
  bool perFrame = false;  // mixed stream: each frame's I tag decides
  ConvertMode mode = ModeAutomatic;
  std::string reason;  // for the note on standard error
};

// A stream of unknown kind (I? or no tag) gets Adaptive with the sharp
// filter and Automatic, as the plug-in's users know it, with the bilinear one.
ModeChoice ChooseMode(const std::optional<ConvertMode>& asked, const StreamHeader& stream,
                      VerticalFilter filter);
ConvertMode FrameMode(const ModeChoice& choice, const FrameHeader& frame);

}  // namespace velvane::cli
