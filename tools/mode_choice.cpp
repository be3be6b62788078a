// SPDX-License-Identifier: MIT
#include "tools/mode_choice.h"

namespace velvane::cli {

// Settles how the frames of a stream are converted and where its chroma lines sit, pairing both
// choices with a reason for the user. An explicit request is tested first and ends the search;
// otherwise the stream header decides. A mode choice is made once per stream and then resolved by
// FrameMode, which looks at a frame's own header only when perFrame is set.
ModeChoice ChooseMode(const std::optional<ConvertMode>& asked, const StreamHeader& stream,
                      Filter filter) {
  const ConvertMode unknown = filter == Filter::Sharp ? ModeAdaptive : ModeAutomatic;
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
      // With perFrame set, FrameMode does not read the mode stored here; its own fallback for an
      // unknown frame tag is automatic as well.
      choice.perFrame = true;
      choice.mode = ModeAutomatic;
      choice.reason = "mixed stream (Im)";
      break;
  }
  return choice;
}

SitingChoice ChooseSiting(const std::optional<Siting>& asked, const StreamHeader& stream) {
  if (asked) return {*asked, "as asked by --chroma-siting"};
  if (stream.chroma == Chroma420::kPalDv) return {Siting::Top, "from the stream's tag 420paldv"};
  // Comes after the 420paldv test, so that tag gives top at whatever depth.
  if (stream.bits > 8) {
    return {Siting::Centre, "since " + std::to_string(stream.bits) +
                              "-bit streams name no siting (--chroma-siting top for BT.2020 "
                              "material)"};
  }
  bool named = stream.chromaTagPresent;
  // A tag shorter than the seven characters of the prefix compares unequal, so no length test is
  // needed.
  for (const std::string& tag : stream.tags) named |= tag.compare(0, 7, "XYSCSS=") == 0;
  if (!named) return {Siting::Centre, "since the stream has no chroma tag"};
  return {Siting::Centre, std::string("from the stream's tag ") + ChromaName(stream.chroma)};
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
