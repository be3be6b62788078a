// SPDX-License-Identifier: MIT
// libFuzzer target: arbitrary bytes as a YUV4MPEG2 stream, through the
// reader, the choice of mode, the output header and, for frames small enough
// to be quick, the frame converter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "tools/mode_choice.h"
#include "tools/pipeline/frame_converter.h"
#include "tools/y4m/y4m.h"

using namespace velvane;
using namespace velvane::cli;

namespace {

// Aborts instead of using assert, so a broken property still stops the run where NDEBUG is
// defined, and libFuzzer reports the abort as a crash.
void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// The input length does double duty: besides bounding the stream, its remainders by 3, 5 and 7 and
// its low byte pick the conversion settings. Length 10 gives format 1, no requested mode (10 % 5 =
// 0) and the Sharp filter (10 % 7 = 3).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemorySource source(data, size);
  Y4mReader reader(source);
  StreamHeader stream;
  if (!reader.ReadStreamHeader(&stream).ok()) return 0;

  Check(stream.width >= kMinWidth && stream.width <= kMaxSide);
  Check(stream.height >= kMinHeight && stream.height <= kMaxSide);
  // Widened before the multiplication, so the product is not computed in 32 bits, where it could
  // overflow.
  Check(int64_t{stream.width} * stream.height <= kMaxPixels);
  Check(stream.FrameBytes() == (stream.bits > 8 ? WordFrame420Bytes(stream.width, stream.height)
                                                : Frame420Bytes(stream.width, stream.height)));
  const std::string header = OutputStreamHeader(stream);
  Check(header.compare(0, 10, "YUV4MPEG2 ") == 0);
  // find gives the first newline, so equality with the last index means exactly one, at the end.
  // An empty header would pass here, since both sides wrap to npos, but the prefix check above
  // already stops it.
  Check(header.find('\n') == header.size() - 1);
  Check(header.find(" C422") != std::string::npos);
  Check(header.find(" XYSCSS=") == std::string::npos);

  // A frame larger than the input can only be truncated; skip the buffer.
  if (stream.FrameBytes() > size) return 0;
  // Above 65536 bytes a frame still goes through reading, the range check and the mode choice;
  // converter and destination stay null, and the loop tests this same flag before using them.
  const bool convert = stream.FrameBytes() <= (1u << 16);
  const auto format = static_cast<Layout>(size % 3);
  const std::optional<ConvertMode> asked =
      size % 5 < 4 ? std::nullopt : std::optional<ConvertMode>(ModeTest);
  const Filter filter = size % 7 < 4 ? Filter::Sharp : Filter::Bilinear;
  const ModeChoice choice = ChooseMode(asked, stream, filter);
  std::unique_ptr<FrameConverter> converter;
  std::unique_ptr<uint8_t[]> destination;
  if (convert) {
    // Deeper streams take their layout from the bit depth and ignore format and the direct filter
    // argument.
    if (stream.bits > 8) {
      // Planar words at any depth; V210 and P210 at 10 bits.
      const Layout layout = stream.bits != 10 || size % 3 == 0 ? Layout::Planar16
                            : size % 3 == 1                  ? Layout::V210
                                                             : Layout::P210;
      converter = std::make_unique<FrameConverter>(stream.width, stream.height, stream.bits,
                                                   layout, static_cast<uint8_t>(size),
                                                   kAnyInstructionSet);
    } else {
      converter = std::make_unique<FrameConverter>(stream.width, stream.height, format,
                                                   static_cast<uint8_t>(size), kAnyInstructionSet,
                                                   filter);
    }
    Check(converter->ok());
    destination.reset(new uint8_t[converter->destinationBytes()]);
  }
  // One buffer serves every frame; the size test above keeps it no larger than the input.
  std::unique_ptr<uint8_t[]> frame(new uint8_t[stream.FrameBytes()]);
  for (;;) {
    FrameHeader frameHeader;
    Y4mReader::Next next;
    // A failed read is an ordinary end for arbitrary bytes, and next is examined only after a
    // successful one.
    if (!reader.ReadFrame(stream, &frameHeader, frame.get(), &next).ok()) break;
    if (next == Y4mReader::Next::kEnd) break;
    Check(reader.bytesRead() <= static_cast<int64_t>(size));
    const std::string line = OutputFrameLine(frameHeader);
    Check(line.compare(0, 5, "FRAME") == 0 && line.find('\n') == line.size() - 1);
    // Whatever the words, the range check names a sample or passes.
    const Status range = CheckSampleRange(stream, frame.get(), reader.framesRead() - 1);
    Check(range.ok() || range.message().find(" is above ") != std::string::npos);
    const ConvertMode mode = FrameMode(choice, frameHeader);
    Check(mode <= ModeAdaptive);
    if (convert) converter->Convert(mode, frame.get(), destination.get());
  }
  return 0;
}
