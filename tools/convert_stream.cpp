#include "tools/convert_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/routine_choice.h"
#include "tools/descriptor_source.h"
#include "tools/frame_converter.h"
#include "tools/frame_pipeline.h"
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
struct InputDescriptor {
  int fd = -1;
  bool owned = false;
  ~InputDescriptor() {
    if (owned && fd >= 0) close(fd);
  }
};

// One conversion's read, convert and write, frame by frame. Read runs on one
// thread and Write on another, each in stream order; Convert runs on the
// workers, each with its own converter.
class StreamStages : public FrameStages {
 public:
  StreamStages(const Options& options, const StreamHeader& stream, const ModeChoice& choice,
               Y4mReader& reader, int64_t knownSize, OutputFile& output, OutputFile& preview,
               Console& console, ConversionReport* report,
               std::vector<std::unique_ptr<FrameConverter>>& converters)
      : options_(options),
        stream_(stream),
        choice_(choice),
        reader_(reader),
        headerBytes_(reader.streamHeaderBytes()),
        knownSize_(knownSize),
        output_(output),
        preview_(preview),
        console_(console),
        report_(report),
        converters_(converters) {}

  Status Read(FrameSlot* slot, bool* end) override {
    Y4mReader::Next next;
    const int64_t start = reader_.bytesRead();
    Status status = reader_.ReadFrame(stream_, &slot->header, slot->source.get(), &next);
    if (!status.ok()) return status;
    *end = next == Y4mReader::Next::kEnd;
    if (*end) return status;
    slot->lineBytes = reader_.bytesRead() - start - int64_t(stream_.FrameBytes());
    slot->mode = FrameMode(choice_, slot->header);
    return status;
  }

  void Convert(int worker, FrameSlot* slot) override {
    converters_[size_t(worker)]->Convert(slot->mode, slot->source.get(), slot->destination.get());
  }

  Status Write(const FrameSlot& slot) override {
    if (slot.index == 0 && knownSize_ >= 0) {
      const int64_t perFrame = slot.lineBytes + int64_t(stream_.FrameBytes());
      const int64_t rest = knownSize_ - headerBytes_;
      if (rest % perFrame == 0) total_ = rest / perFrame;
    }
    Status status = Status::Ok();
    if (options_.y4mOutput) {
      const std::string line = OutputFrameLine(slot.header);
      status = output_.Write(line.data(), line.size());
      if (!status.ok()) return status;
    }
    status = output_.Write(slot.destination.get(), converters_[0]->destinationBytes());
    if (!status.ok()) return status;

    if (!options_.previewPath.empty() && slot.index == options_.previewFrame) {
      try {
        report_->preview = RenderFrame(slot.destination.get(), stream_.width, stream_.height,
                                       options_.format);
      } catch (const std::bad_alloc&) {
        return Status::InputError("out of memory for the preview picture of " +
                                  std::to_string(stream_.width) + "x" +
                                  std::to_string(stream_.height));
      }
      std::string error;
      if (!EncodePng(report_->preview, preview_.file(), &error)) {
        return Status::InputError("cannot write preview " + Quote(options_.previewPath, 200) +
                                  ": " + error);
      }
    }
    ++report_->frames;
    ++report_->framesByMode[slot.mode];
    console_.Progress(report_->frames, total_, false);
    return status;
  }

  int64_t total() const { return total_; }

 private:
  const Options& options_;
  const StreamHeader& stream_;
  const ModeChoice& choice_;
  Y4mReader& reader_;  // used by Read alone
  const int64_t headerBytes_;
  const int64_t knownSize_;
  OutputFile& output_;
  OutputFile& preview_;
  Console& console_;
  ConversionReport* report_;
  std::vector<std::unique_ptr<FrameConverter>>& converters_;
  int64_t total_ = -1;  // frames in the stream, when the input's size tells
};

// " (SSE2)" or " (AVX2)" for the routines the converter chose; nothing for
// scalar ones.
std::string VectorNote(InstructionSet set) {
  if (set == InstructionSet::Scalar) return "";
  return std::string(" (") + InstructionSetName(set) + ")";
}

std::string ThreadsText(int threads) {
  return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

}  // namespace

Status ConvertStream(const Options& options, Console& console, ConversionReport* report) {
  *report = ConversionReport();
  const bool fromStdin = options.input == "-";
  const std::string inputName = fromStdin ? "standard input" : Quote(options.input, 200);

  InputDescriptor input;
  if (fromStdin) {
    input.fd = STDIN_FILENO;
  } else {
    input.fd = open(options.input.c_str(), O_RDONLY | O_CLOEXEC);
    if (input.fd < 0) {
      return Status::InputError("cannot open input " + inputName + ": " + std::strerror(errno));
    }
    input.owned = true;
  }
  DescriptorSource source(input.fd, "input " + inputName);
  Y4mReader reader(source);
  StreamHeader stream;
  Status status = reader.ReadStreamHeader(&stream);
  if (!status.ok()) return status;
  EnlargePipeBuffer(input.fd, stream.FrameBytes());

  const ModeChoice choice = ChooseMode(options.mode, stream, options.filter);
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
  console.Note(std::string("filter ") + FilterName(options.filter));

  // One converter per worker, each with its own flag lines; the first one
  // and the first frame slot are needed, more only make the run faster.
  const int wanted = options.threads > 0 ? options.threads : DefaultThreadCount();
  std::vector<std::unique_ptr<FrameConverter>> converters;
  converters.reserve(size_t(wanted));
  for (int i = 0; i < wanted; ++i) {
    std::unique_ptr<FrameConverter> converter(new (std::nothrow) FrameConverter(
        stream.width, stream.height, options.format, options.threshold, options.path,
        options.filter));
    if (!converter || !converter->ok()) break;
    converters.push_back(std::move(converter));
  }
  FramePipeline pipeline(Frame420Bytes(stream.width, stream.height),
                         Frame422Bytes(stream.width, stream.height, options.format));
  if (converters.empty() || !pipeline.Reserve()) {
    return Status::InputError("out of memory for frames of " + std::to_string(stream.width) + "x" +
                              std::to_string(stream.height));
  }
  const int workers = static_cast<int>(converters.size());

  OutputFile output;
  status = output.Open(options.output, "output");
  if (!status.ok()) return status;
  EnlargePipeBuffer(fileno(output.file()), converters[0]->destinationBytes());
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
               VectorNote(converters[0]->instructionSet()) + ", converting on " +
               ThreadsText(workers));

  // Without a way to interrupt a reader that waits for input, a failed write
  // could not stop the run promptly: such a run keeps to one thread.
  Cancellation cancel;
  if (workers > 1 && cancel.Open()) source.CancelWhenReadable(cancel.descriptor());
  StreamStages stages(options, stream, choice, reader, source.KnownSize(), output, preview,
                      console, report, converters);
  status = pipeline.Run(stages, workers, &cancel);
  if (workers > 1 && !pipeline.threadsStarted()) {
    console.Note("note: the system refused more threads: the frames were converted on one");
  }
  if (status.ok() && !options.previewPath.empty() && options.previewFrame >= report->frames) {
    status = Status::InputError(
        "no preview: --preview-frame " + std::to_string(options.previewFrame) +
        " is past the end of the stream, which has " +
        (report->frames == 0 ? std::string("no frames")
                             : std::to_string(report->frames) + " frames (0 to " +
                                   std::to_string(report->frames - 1) + ")"));
  }
  console.Progress(report->frames, stages.total(), true);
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
