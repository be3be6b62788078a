// SPDX-License-Identifier: MIT
#include "tools/mode_choice.h"

namespace velvane::cli {

ModeChoice ChooseMode(const std::optional<ConvertMode>& asked, const StreamHeader& stream,
                      VerticalFilter filter) {
  const ConvertMode unknown = filter == FilterSharp ? ModeAdaptive : ModeAutomatic;
  ModeChoice choice;
  if (asked) {
    choice.mode = *asked;
    choice.reason = "as asked by --mode";
    return choice;
  }
  const std::string tag = InterlaceTagText(stream.interlace);
  switch (stream.interlace) {
    case Interlace::kProgressive:
      choice.mode = ModeProgressive;
      choice.reason = "from the stream's interlace tag " + tag;
      break;
    case Interlace::kTopFirst:
    case Interlace::kBottomFirst:
      choice.mode = ModeInterlaced;
      choice.reason = "from the stream's interlace tag " + tag;
      break;
    case Interlace::kUnknown:
      choice.mode = unknown;
      choice.reason = "since the stream's interlace tag I? leaves it open";
      break;
    case Interlace::kAbsent:
      choice.mode = unknown;
      choice.reason = "since the stream has no interlace tag";
      break;
    case Interlace::kMixed:
      choice.perFrame = true;
      choice.mode = ModeAutomatic;
      choice.reason = "mixed stream (Im)";
      break;
  }
  return choice;
}

ConvertMode FrameMode(const ModeChoice& choice, const FrameHeader& frame) {
  if (!choice.perFrame) return choice.mode;
  switch (frame.chroma) {
    case FrameChroma::kProgressive:
      return ModeProgressive;
    case FrameChroma::kInterlaced:
      return ModeInterlaced;
    case FrameChroma::kUnknown:
      break;
  }
  return ModeAutomatic;
}

}  // namespace velvane::cli
