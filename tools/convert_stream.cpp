#include "tools/convert_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "tools/frame_converter.h"
#include "tools/output_file.h"
#include "tools/png_writer.h"

namespace velvane::cli {
namespace {

std::string ModeWithThreshold(ConvertMode mode, uint8_t threshold) {
  std::string text = ModeName(mode);
  if (mode == ModeAutomatic || mode == ModeTest)
    text += " (threshold " + std::to_string(threshold) + ")";
  return text;
}

// Closes a named input on every way out.
struct InputFile {
  std::FILE* file = nullptr;
  bool owned = false;
  ~InputFile() {
    if (owned && file) std::fclose(file);
  }
};

std::unique_ptr<uint8_t[]> Allocate(size_t bytes) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

}  // namespace

Status ConvertStream(const Options& options, Console& console, ConversionReport* report) {
  *report = ConversionReport();
  const bool fromStdin = options.input == "-";
  const std::string inputName = fromStdin ? "standard input" : Quote(options.input, 200);

  InputFile input;
  if (fromStdin) {
    input.file = stdin;
  } else {
    input.file = std::fopen(options.input.c_str(), "rb");
    if (!input.file) {
      return Status::InputError("cannot open input " + inputName + ": " + std::strerror(errno));
    }
    input.owned = true;
  }
  FileSource source(input.file, "input " + inputName);
  Y4mReader reader(source);
  StreamHeader stream;
  Status status = reader.ReadStreamHeader(&stream);
  if (!status.ok()) return status;

  const ModeChoice choice = ChooseMode(options.mode, stream);
  console.Note(inputName + ": " + std::to_string(stream.width) + "x" +
               std::to_string(stream.height) + " 4:2:0 (" + ChromaName(stream.chroma) +
               (stream.chromaTagPresent ? "" : ", no chroma tag") + "), " +
               InterlaceTagText(stream.interlace));
  if (stream.chroma == Chroma420::kPalDv) {
    console.Note(
        "note: the chroma is sited as 420paldv; the vertical weights assume MPEG-2 "
        "chroma siting");
  }
  if (choice.perFrame) {
    console.Note(
        "mixed stream (Im): each frame's I tag chooses its mode, progressive for "
        "I..p, interlaced for I..i, " +
        ModeWithThreshold(ModeAutomatic, options.threshold) + " where it is unknown");
  } else {
    console.Note("mode " + ModeWithThreshold(choice.mode, options.threshold) + ", " +
                 choice.reason);
  }

  const bool sse2 = UseSse2(options.noSimd);
  FrameConverter converter(stream.width, stream.height, options.format, options.threshold, sse2);
  std::unique_ptr<uint8_t[]> sourceFrame = Allocate(converter.sourceBytes());
  std::unique_ptr<uint8_t[]> destinationFrame = Allocate(converter.destinationBytes());
  if (!converter.ok() || !sourceFrame || !destinationFrame) {
    return Status::InputError("out of memory for frames of " + std::to_string(stream.width) + "x" +
                              std::to_string(stream.height));
  }

  OutputFile output;
  status = output.Open(options.output, "output");
  if (!status.ok()) return status;
  OutputFile preview;
  if (!options.previewPath.empty()) {
    status = preview.Open(options.previewPath, "preview");
    if (!status.ok()) return status;
  }
  if (options.y4mOutput) {
    const std::string header = OutputStreamHeader(stream);
    status = output.Write(header.data(), header.size());
    if (!status.ok()) return status;
  }
  console.Note(std::string("writing ") +
               (options.y4mOutput ? "a planar 4:2:2 YUV4MPEG2 stream"
                                  : std::string(FormatName(options.format)) + " raw frames") +
               " to " +
               (output.isStandardOutput() ? "standard output" : Quote(options.output, 200)) +
               (sse2 ? " (SSE2)" : ""));

  int64_t total = -1;
  for (;;) {
    FrameHeader frame;
    Y4mReader::Next next;
    status = reader.ReadFrame(stream, &frame, sourceFrame.get(), &next);
    if (!status.ok()) break;
    if (next == Y4mReader::Next::kEnd) break;
    if (reader.framesRead() == 1 && source.KnownSize() >= 0) {
      const int64_t perFrame = reader.firstFrameLineBytes() + int64_t(stream.FrameBytes());
      const int64_t rest = source.KnownSize() - reader.streamHeaderBytes();
      if (rest % perFrame == 0) total = rest / perFrame;
    }

    const ConvertMode mode = FrameMode(choice, frame);
    converter.Convert(mode, sourceFrame.get(), destinationFrame.get());
    if (options.y4mOutput) {
      const std::string line = OutputFrameLine(frame);
      status = output.Write(line.data(), line.size());
      if (!status.ok()) break;
    }
    status = output.Write(destinationFrame.get(), converter.destinationBytes());
    if (!status.ok()) break;

    if (!options.previewPath.empty() && report->frames == options.previewFrame) {
      try {
        report->preview =
            RenderFrame(destinationFrame.get(), stream.width, stream.height, options.format);
      } catch (const std::bad_alloc&) {
        status =
            Status::InputError("out of memory for the preview picture of " +
                               std::to_string(stream.width) + "x" + std::to_string(stream.height));
        break;
      }
      std::string error;
      if (!EncodePng(report->preview, preview.file(), &error)) {
        status = Status::InputError("cannot write preview " + Quote(options.previewPath, 200) +
                                    ": " + error);
        break;
      }
    }
    ++report->frames;
    ++report->framesByMode[mode];
    console.Progress(report->frames, total, false);
  }
  if (status.ok() && !options.previewPath.empty() && options.previewFrame >= report->frames) {
    status = Status::InputError(
        "no preview: --preview-frame " + std::to_string(options.previewFrame) +
        " is past the end of the stream, which has " +
        (report->frames == 0 ? std::string("no frames")
                             : std::to_string(report->frames) + " frames (0 to " +
                                   std::to_string(report->frames - 1) + ")"));
  }
  console.Progress(report->frames, total, true);
  console.EndProgress();
  if (!status.ok()) return status;

  status = output.Commit();
  if (!status.ok()) return status;
  if (!options.previewPath.empty()) {
    status = preview.Commit();
    if (!status.ok()) return status;
  }

  std::string done = std::to_string(report->frames) + " frames converted";
  if (choice.perFrame) {
    done += ": " + std::to_string(report->framesByMode[ModeProgressive]) + " progressive, " +
            std::to_string(report->framesByMode[ModeInterlaced]) + " interlaced, " +
            std::to_string(report->framesByMode[ModeAutomatic]) + " automatic";
  }
  if (!options.previewPath.empty()) {
    done += "; preview of frame " + std::to_string(options.previewFrame) + " in " +
            Quote(options.previewPath, 200);
  }
  console.Note(done);
  return Status::Ok();
}

}  // namespace velvane::cli
