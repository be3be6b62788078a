// SPDX-License-Identifier: MIT
// Which mode converts a frame: the one asked for, else the stream's interlace
// tag, else, in a mixed stream, the frame's own I tag. And where the
// stream's chroma lines sit: as asked, else as its chroma tag says.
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
                      Filter filter);
ConvertMode FrameMode(const ModeChoice& choice, const FrameHeader& frame);

struct SitingChoice {
  Siting siting = Siting::Centre;
  std::string reason;  // for the note on standard error
};

// Top for a 420paldv stream (C420paldv, or XYSCSS=420PALDV without a C
// tag), centre for every other tag and for none; a stream of words names no
// siting, so it is centre too. An asked siting overrides the tag.
SitingChoice ChooseSiting(const std::optional<Siting>& asked, const StreamHeader& stream);

}  // namespace velvane::cli
