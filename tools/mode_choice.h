// Which mode converts a frame: the one asked for, else the stream's interlace
// tag, else, in a mixed stream, the frame's own I tag.
#pragma once

#include <optional>
#include <string>

#include "core/settings.h"
#include "tools/y4m/y4m.h"

namespace velvane::cli {

// How the frames of a stream get their mode.
struct ModeChoice {
  bool perFrame = false;  // mixed stream: each frame's I tag decides
  ConvertMode mode = ModeAutomatic;
  std::string reason;  // for the note on standard error
};

ModeChoice ChooseMode(const std::optional<ConvertMode>& asked, const StreamHeader& stream);
ConvertMode FrameMode(const ModeChoice& choice, const FrameHeader& frame);

}  // namespace velvane::cli
