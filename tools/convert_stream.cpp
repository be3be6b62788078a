// SPDX-License-Identifier: MIT
#include "tools/convert_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/picture.h"
#include "core/routine_choice.h"
#include "core/stream_converter.h"
#include "tools/demo/png_writer.h"
#include "tools/demo/word_preview.h"
#include "tools/io/descriptor_source.h"
#include "tools/io/output_file.h"
#include "tools/pipeline/frame_converter.h"
#include "tools/pipeline/frame_pipeline.h"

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
//
// In motion mode each frame needs the next: Read keeps the frame read last
// waiting, and hands it on with its neighbours' sources once the one after
// it is read or the stream ends. Frame f's bytes then depend on frames f - 1,
// f and f + 1 alone, whichever worker converts it and in whatever order.
class StreamStages : public FrameStages {
 public:
  StreamStages(const Options& options, const StreamHeader& stream, const ModeChoice& choice,
               Y4mReader& reader, int64_t knownSize, OutputFile& output, Console& console,
               ConversionReport* report, std::vector<std::unique_ptr<FrameConverter>>& converters,
               std::vector<std::unique_ptr<StreamConverter>>& motion, FrameBuffer* held)
      : options_(options),
        stream_(stream),
        choice_(choice),
        reader_(reader),
        headerBytes_(reader.streamHeaderBytes()),
        knownSize_(knownSize),
        output_(output),
        console_(console),
        report_(report),
        converters_(converters),
        motion_(motion),
        held_(held) {}

  Status Read(FrameSlot* slot, bool* end) override {
    if (!motion_.empty()) return ReadMotion(slot, end);
    const Status status =
        ReadOne(&slot->header, slot->source.get(), &slot->lineBytes, end);
    slot->mode = FrameMode(choice_, slot->header);
    return status;
  }

  void Convert(int worker, FrameSlot* slot) override {
    if (motion_.empty()) {
      converters_[size_t(worker)]->Convert(slot->mode, slot->source.get(),
                                           slot->destination.get());
      return;
    }
    const size_t frameBytes = stream_.FrameBytes();
    const uint8_t* source = slot->source.get();
    const MotionSource before = Motion(source);
    const MotionSource own = Motion(source + frameBytes);
    const MotionSource after = Motion(source + 2 * frameBytes);
    slot->failed = motion_[size_t(worker)]->ConvertMotionFrame(
                       slot->hasBefore ? &before : nullptr, own,
                       slot->hasAfter ? &after : nullptr,
                       slot->destination.get()) != ConverterStatus::Ok;
  }

  Status Write(const FrameSlot& slot) override {
    if (slot.failed) {
      return Status::InputError("out of memory for the motion search of frame " +
                                std::to_string(slot.index) + " of " +
                                std::to_string(stream_.width) + "x" +
                                std::to_string(stream_.height));
    }
    if (slot.index == 0 && knownSize_ >= 0) {
      const int64_t perFrame = slot.lineBytes + int64_t(stream_.FrameBytes());
      const int64_t rest = knownSize_ - headerBytes_;
      if (rest % perFrame == 0) total_ = rest / perFrame;
      // The output's size, if every frame is as long as the first; the
      // file is cut to what was written in the end.
      const int64_t frames = (rest + perFrame - 1) / perFrame;
      const int64_t outPerFrame =
          int64_t(converters_[0]->destinationBytes()) +
          (options_.y4mOutput ? int64_t(OutputFrameLine(slot.header).size()) : 0);
      output_.Preallocate(output_.bytesWritten() + frames * outPerFrame);
    }
    Status status = Status::Ok();
    if (options_.y4mOutput) {
      const std::string line = OutputFrameLine(slot.header);
      status = output_.Write(line.data(), line.size());
      if (!status.ok()) return status;
    }
    status = output_.Write(slot.destination.get(), converters_[0]->destinationBytes());
    if (!status.ok()) return status;

    // The picture was made before the run; it is encoded after the run,
    // once the frame pool's memory is free again.
    if (!options_.previewPath.empty() && slot.index == options_.previewFrame) {
      const YuvRange range = stream_.fullRange ? YuvRange::kFull : YuvRange::kLimited;
      if (stream_.bits > 8)
        RenderWordFrameInto(slot.destination.get(), stream_.bits, options_.wordLayout,
                            &report_->preview, range);
      else
        RenderFrameInto(slot.destination.get(), options_.format, &report_->preview, range);
    }
    ++report_->frames;
    ++report_->framesByMode[slot.mode];
    console_.Progress(report_->frames, total_, false);
    return status;
  }

  int64_t total() const { return total_; }

 private:
  // Reads the next frame into `bytes`, or sets `end` at the stream's end.
  Status ReadOne(FrameHeader* header, uint8_t* bytes, int64_t* lineBytes, bool* end) {
    Y4mReader::Next next;
    const int64_t start = reader_.bytesRead();
    Status status = reader_.ReadFrame(stream_, header, bytes, &next);
    if (!status.ok()) return status;
    *end = next == Y4mReader::Next::kEnd;
    if (*end) return status;
    status = CheckSampleRange(stream_, bytes, reader_.framesRead() - 1);
    if (!status.ok()) return status;
    *lineBytes = reader_.bytesRead() - start - int64_t(stream_.FrameBytes());
    return status;
  }

  // The waiting frame, once the frame after it is read (or the stream has
  // ended), with both neighbours' sources. A failure to read the next frame
  // ends the stream there: the waiting frame converts as the last one and
  // the failure is reported after it, so that every frame before the
  // failure is written, as in the other modes.
  Status ReadMotion(FrameSlot* slot, bool* end) {
    if (finished_) {
      *end = finishStatus_.ok();
      return finishStatus_;
    }
    uint8_t* before = held_[0].get();
    uint8_t* waiting = held_[1].get();
    uint8_t* next = held_[2].get();
    if (!waiting_) {
      Status status = ReadOne(&waitingHeader_, waiting, &waitingLineBytes_, end);
      if (!status.ok() || *end) return status;
      waiting_ = true;
    }
    FrameHeader nextHeader;
    int64_t nextLineBytes = 0;
    bool nextEnd = false;
    Status status = ReadOne(&nextHeader, next, &nextLineBytes, &nextEnd);
    if (!status.ok() || nextEnd) {
      finished_ = true;
      finishStatus_ = status;
      nextEnd = true;
    }
    const size_t frameBytes = stream_.FrameBytes();
    uint8_t* source = slot->source.get();
    if (hasBefore_) std::memcpy(source, before, frameBytes);
    std::memcpy(source + frameBytes, waiting, frameBytes);
    if (!nextEnd) std::memcpy(source + 2 * frameBytes, next, frameBytes);
    slot->header = waitingHeader_;
    slot->lineBytes = waitingLineBytes_;
    slot->mode = kModeMotion;
    slot->hasBefore = hasBefore_;
    slot->hasAfter = !nextEnd;
    slot->failed = false;
    *end = false;
    // The waiting frame is the next one's before; the one read waits.
    std::swap(held_[0], held_[1]);
    std::swap(held_[1], held_[2]);
    hasBefore_ = true;
    waiting_ = !nextEnd;
    waitingHeader_ = nextHeader;
    waitingLineBytes_ = nextLineBytes;
    return Status::Ok();
  }

  // A tight 4:2:0 frame as the motion routines take it.
  MotionSource Motion(const uint8_t* frame) const {
    const int32_t cw = ChromaWidth(stream_.width);
    const size_t luma = size_t(stream_.width) * size_t(stream_.height);
    const size_t chroma = size_t(cw) * size_t(ChromaHeight420(stream_.height));
    MotionSource source;
    source.luma = frame;
    source.u = frame + luma;
    source.v = frame + luma + chroma;
    source.lumaPitch = stream_.width;
    source.chromaPitch = cw;
    return source;
  }

  const Options& options_;
  const StreamHeader& stream_;
  const ModeChoice& choice_;
  Y4mReader& reader_;  // used by Read alone
  const int64_t headerBytes_;
  const int64_t knownSize_;
  OutputFile& output_;
  Console& console_;
  ConversionReport* report_;
  std::vector<std::unique_ptr<FrameConverter>>& converters_;
  std::vector<std::unique_ptr<StreamConverter>>& motion_;  // one per worker in motion mode
  FrameBuffer* held_;  // motion: the frame before, the waiting one, the one read
  int64_t total_ = -1;  // frames in the stream, when the input's size tells

  // Motion mode's reading state, on the reading thread.
  bool hasBefore_ = false;
  bool waiting_ = false;
  FrameHeader waitingHeader_;
  int64_t waitingLineBytes_ = 0;
  bool finished_ = false;
  Status finishStatus_ = Status::Ok();
};

std::string ThreadsText(int threads) {
  return std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

std::string SizeText(const StreamHeader& stream) {
  return std::to_string(stream.width) + "x" + std::to_string(stream.height);
}

// The input stream, opened and past its header.
struct Input {
  std::string name;  // as messages call it
  InputDescriptor descriptor;
  std::unique_ptr<DescriptorSource> source;
  std::unique_ptr<Y4mReader> reader;
  StreamHeader stream;
};

// `name` as a shell reads it back: bare where that is safe, else in single
// quotes, and never taken for an option; `otherwise` for a name that a
// message cannot show as it is.
std::string ShellWord(const std::string& given, const char* otherwise) {
  const std::string name = given.size() > 1 && given[0] == '-' ? "./" + given : given;
  bool bare = !name.empty();
  for (char c : name) {
    if (c < 0x20 || c > 0x7e) return otherwise;
    if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("_-+./,:=@%", c))
      bare = false;
  }
  if (bare) return name;
  std::string word = "'";
  for (char c : name) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

Status OpenInput(const Options& options, Input* input) {
  const bool fromStdin = options.input == "-";
  input->name = fromStdin ? "standard input" : Quote(options.input, 200);
  if (fromStdin) {
    input->descriptor.fd = STDIN_FILENO;
  } else {
    input->descriptor.fd = open(options.input.c_str(), O_RDONLY | O_CLOEXEC);
    if (input->descriptor.fd < 0) {
      return Status::InputError("cannot open input " + input->name + ": " +
                                std::strerror(errno));
    }
    input->descriptor.owned = true;
  }
  input->source.reset(new DescriptorSource(input->descriptor.fd, "input " + input->name));
  input->reader.reset(new Y4mReader(*input->source));
  const Status status = input->reader->ReadStreamHeader(&input->stream);
  if (!status.ok() && input->reader->otherFormat()) {
    return Status::InputError(status.message() + "; ffmpeg turns video files into one: ffmpeg -i " +
                              (fromStdin ? "-" : ShellWord(options.input, "INPUT")) +
                              " -f yuv4mpegpipe - | velvane - " +
                              ShellWord(options.output, "OUTPUT"));
  }
  if (!status.ok()) return status;
  EnlargePipeBuffer(input->descriptor.fd, input->stream.FrameBytes());
  return status;
}

void NoteStream(const Input& input, const ModeChoice& choice, uint8_t threshold,
                Console& console) {
  const StreamHeader& stream = input.stream;
  const std::string depth = stream.bits > 8 ? " " + std::to_string(stream.bits) + "-bit" : "";
  console.Note(input.name + ": " + SizeText(stream) + depth + " 4:2:0 (" +
               ChromaName(stream.chroma) + DepthTagSuffix(stream.bits) +
               (stream.chromaTagPresent ? "" : ", no chroma tag") + "), " +
               InterlaceTagText(stream.interlace));
  if (choice.perFrame) {
    console.Note(
        "mixed stream (Im): each frame's I tag chooses its mode, progressive for "
        "I..p, interlaced for I..i, " +
        ModeWithThreshold(ModeAutomatic, threshold) + " where it is unknown");
  } else {
    console.Note("mode " + ModeWithThreshold(choice.mode, threshold) + ", " + choice.reason);
  }
}

// The memory of a run: one converter per worker, each with its own flag
// lines, and the frame pool.
struct Workers {
  std::vector<std::unique_ptr<FrameConverter>> converters;
  // Motion mode: a stream converter per worker for the motion routines,
  // and the frames the reader holds back.
  std::vector<std::unique_ptr<StreamConverter>> motion;
  FrameBuffer held[3];
  std::unique_ptr<FramePipeline> pipeline;
};

std::unique_ptr<StreamConverter> NewMotionConverter(const Options& options,
                                                    const StreamHeader& stream) {
  const ConverterSetup setup{stream.width,
                             stream.height,
                             LayoutNumber(options.format),
                             ModeMotion,
                             options.threshold,
                             options.instructionSetLimit,
                             FilterNumber(Filter::Sharp),
                             SitingNumber(Siting::Centre)};
  std::unique_ptr<StreamConverter> converter(new (std::nothrow) StreamConverter(setup));
  if (converter && converter->status() != ConverterStatus::Ok) converter.reset();
  return converter;
}

std::unique_ptr<FrameConverter> NewConverter(const Options& options, const StreamHeader& stream,
                                             Siting siting) {
  std::unique_ptr<FrameConverter> converter(
      stream.bits > 8
          ? new (std::nothrow) FrameConverter(stream.width, stream.height, stream.bits,
                                              options.wordLayout, options.threshold,
                                              options.instructionSetLimit, options.filter, siting)
          : new (std::nothrow) FrameConverter(stream.width, stream.height, options.format,
                                              options.threshold, options.instructionSetLimit,
                                              options.filter, siting));
  if (converter && !converter->ok()) converter.reset();
  return converter;
}

// The first converter, the first frame slot and the preview picture are
// needed; they are taken first, and what only makes the run faster (more
// converters, threads, more slots) only from what is left beyond a margin,
// so that the outcome of a run short of memory does not depend on the
// number of threads.
Status TakeMemory(const Options& options, const Input& input, Siting siting,
                  Workers* workers, ConversionReport* report) {
  const StreamHeader& stream = input.stream;
  int wanted = options.threads > 0 ? options.threads : DefaultThreadCount();
  // A short file needs no more workers than it has frames (with plain FRAME
  // lines): a one-frame file starts no thread at all.
  const int64_t size = input.source->KnownSize();
  if (options.threads <= 0 && size >= 0) {
    const int64_t perFrame = int64_t(sizeof "FRAME\n" - 1) + int64_t(stream.FrameBytes());
    const int64_t frames =
        (size - input.reader->streamHeaderBytes() + perFrame - 1) / perFrame;
    wanted = int(std::max<int64_t>(1, std::min<int64_t>(wanted, frames)));
  }
  workers->converters.reserve(size_t(wanted));
  const bool motion = options.mode == kModeMotion;
  std::unique_ptr<FrameConverter> first = NewConverter(options, stream, siting);
  std::unique_ptr<StreamConverter> firstMotion;
  if (motion) {
    workers->motion.reserve(size_t(wanted));
    firstMotion = NewMotionConverter(options, stream);
    for (FrameBuffer& frame : workers->held) {
      frame = AllocateFrameBuffer(stream.FrameBytes());
      if (!frame) firstMotion.reset();
    }
  }
  // A motion frame's slot carries its neighbours' sources too.
  workers->pipeline.reset(new FramePipeline(
      (motion ? 3 : 1) * stream.FrameBytes(),
      stream.bits > 8 ? WordFrame422Bytes(stream.width, stream.height, options.wordLayout)
                      : Frame422Bytes(stream.width, stream.height, options.format)));
  if (!first || (motion && !firstMotion) || !workers->pipeline->Reserve()) {
    return Status::InputError("out of memory for frames of " + SizeText(stream));
  }
  workers->converters.push_back(std::move(first));
  if (motion) workers->motion.push_back(std::move(firstMotion));
  if (!options.previewPath.empty()) {
    try {
      report->preview = RgbImage(stream.width, stream.height, {0, 0, 0});
    } catch (const std::bad_alloc&) {
      return Status::InputError("out of memory for the preview picture of " + SizeText(stream));
    }
  }
  while (int(workers->converters.size()) < wanted) {
    std::unique_ptr<FrameConverter> converter = NewConverter(options, stream, siting);
    std::unique_ptr<StreamConverter> motionConverter;
    if (motion) motionConverter = NewMotionConverter(options, stream);
    if (!converter || (motion && !motionConverter) || !RoomFor(kHeadroomBytes)) break;
    workers->converters.push_back(std::move(converter));
    if (motion) workers->motion.push_back(std::move(motionConverter));
  }
  return Status::Ok();
}

// Frames are binary: on a terminal they are noise that can leave it in a
// strange state. As compressors do, velvane refuses, and says how to look
// at them instead. `bits` is the stream's depth, 0 where no header was read.
Status RefuseTerminal(const Options& options, const std::string& what, int bits) {
  if (what == "preview") {
    return Status::InputError(
        "refusing to write the preview's PNG picture to a terminal: give a file name");
  }
  if (options.y4mOutput) {
    return Status::InputError(
        "refusing to write a YUV4MPEG2 stream to a terminal: give an output file, or pipe it "
        "on, e.g. '| ffplay -'");
  }
  std::string reader = "-f rawvideo -pixel_format ";
  if (options.wordLayout == Layout::V210) {
    reader = "-f v210";
  } else if (options.wordLayout == Layout::P210) {
    reader += "p210le";
  } else if (bits > 8) {
    // Deeper samples are written as planar words (ResolveDepth).
    reader += "yuv422p" + std::to_string(bits) + "le";
  } else {
    reader += options.format == Layout::YUY2   ? "yuyv422"
              : options.format == Layout::UYVY ? "uyvy422"
                                             : "yuv422p";
  }
  return Status::InputError(
      "refusing to write raw frames to a terminal: give an output file, or pipe them on, e.g. "
      "'| ffplay " + reader + " -video_size WxH -'");
}

// Opens the output and the preview (as temporaries where they are files)
// and writes the output's stream header.
Status OpenOutputs(const Options& options, const StreamHeader& stream, size_t frameBytes,
                   OutputFile* output, OutputFile* preview) {
  Status status = output->Open(options.output, "output");
  if (!status.ok()) return status;
  if (isatty(fileno(output->file()))) return RefuseTerminal(options, "output", stream.bits);
  EnlargePipeBuffer(fileno(output->file()), frameBytes);
  if (!options.previewPath.empty()) {
    status = preview->Open(options.previewPath, "preview");
    if (!status.ok()) return status;
    if (isatty(fileno(preview->file()))) return RefuseTerminal(options, "preview", stream.bits);
  }
  if (options.y4mOutput) {
    const std::string header = OutputStreamHeader(stream);
    status = output->Write(header.data(), header.size());
  }
  return status;
}

// " (SSE2)", " (AVX2)", " (AVX512)" or " (NEON)" for the routines the converter chose; nothing for
// scalar ones.
std::string VectorNote(InstructionSet set) {
  if (set == InstructionSet::Scalar) return "";
  return std::string(" (") + InstructionSetName(set) + ")";
}

void NoteWriting(const Options& options, const StreamHeader& stream, const OutputFile& output,
                 InstructionSet set, int workers, Console& console) {
  const std::string depth = stream.bits > 8 ? std::to_string(stream.bits) + "-bit " : "";
  console.Note(std::string("writing ") +
               (options.y4mOutput ? "a " + depth + "planar 4:2:2 YUV4MPEG2 stream"
                                  : depth + OutputFormatName(options) + " raw frames") +
               " to " +
               (output.isStandardOutput() ? "standard output" : Quote(options.output, 200)) +
               VectorNote(set) + ", converting on " + ThreadsText(workers));
}

// Reads, converts and writes every frame.
Status RunFrames(const Options& options, const ModeChoice& choice, Input& input, Workers& workers,
                 OutputFile& output, Console& console, ConversionReport* report) {
  const int count = static_cast<int>(workers.converters.size());
  // Without a way to interrupt a reader that waits for input, a failed write
  // could not stop the run promptly: such a run keeps to one thread.
  Cancellation cancel;
  if (count > 1 && cancel.Open()) input.source->CancelWhenReadable(cancel.descriptor());
  StreamStages stages(options, input.stream, choice, *input.reader, input.source->KnownSize(),
                      output, console, report, workers.converters, workers.motion,
                      workers.held);
  Status status = workers.pipeline->Run(stages, count, &cancel);
  if (count > 1 && !workers.pipeline->threadsStarted()) {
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
  return status;
}

// Encodes the preview, then gives the output and the preview their names,
// both complete and checked before either takes its name.
Status CommitOutputs(const Options& options, const ConversionReport& report, OutputFile& output,
                     OutputFile& preview) {
  if (!options.previewPath.empty()) {
    std::string error;
    if (!EncodePng(report.preview, preview.file(), &error)) {
      return Status::InputError("cannot write preview " + Quote(options.previewPath, 200) + ": " +
                                error);
    }
  }
  OutputFile* const outputs[] = {&output, options.previewPath.empty() ? nullptr : &preview};
  return CommitAll(outputs, 2);
}

void NoteDone(const Options& options, const ModeChoice& choice, const ConversionReport& report,
              Console& console) {
  std::string done = std::to_string(report.frames) + " frames converted";
  if (choice.perFrame) {
    done += ": " + std::to_string(report.framesByMode[ModeProgressive]) + " progressive, " +
            std::to_string(report.framesByMode[ModeInterlaced]) + " interlaced, " +
            std::to_string(report.framesByMode[ModeAutomatic]) + " automatic";
  }
  if (!options.previewPath.empty()) {
    done += "; preview of frame " + std::to_string(options.previewFrame) + " in " +
            Quote(options.previewPath, 200);
  }
  console.Note(done);
}

// What the output holds at the stream's depth: the packed byte layouts hold
// 8 bits, V210 and P210 10 bits; a stream of words without -f goes to
// planar words.
Status ResolveDepth(const StreamHeader& stream, Options* options) {
  const std::string bits = std::to_string(stream.bits) + "-bit";
  if (options->wordLayout != Layout::Planar16 && stream.bits != 10) {
    return Status::InputError(
        std::string("format ") + OutputFormatName(*options) + " holds 10-bit samples, and the input is " +
        bits + " 4:2:0" +
        (stream.bits == 8 ? " (ffmpeg makes 10-bit frames with -pix_fmt yuv420p10le -strict -1)"
                          : " (use -f planar422)"));
  }
  if (stream.bits > 8 && options->format != Layout::Planar) {
    if (options->formatGiven) {
      return Status::InputError(std::string("format ") + FormatName(options->format) +
                                " holds 8-bit samples, and the input is " + bits +
                                " 4:2:0 (use -f planar422" +
                                (stream.bits == 10 ? ", v210 or p210)" : ")"));
    }
    options->format = Layout::Planar;
  }
  return Status::Ok();
}

// Motion mode converts 8-bit samples with the sharp filter and centre-sited
// chroma only, as the library's stream does; anything else is refused
// rather than converted another way.
Status CheckMotion(const Options& options, const StreamHeader& stream, const SitingChoice& siting) {
  if (stream.bits > 8) {
    return Status::InputError("mode motion converts 8-bit samples only, and the input is " +
                              std::to_string(stream.bits) + "-bit 4:2:0");
  }
  if (options.filter != Filter::Sharp) {
    return Status::InputError(std::string("mode motion takes the sharp filter only, not --filter ") +
                              FilterName(options.filter));
  }
  if (siting.siting != Siting::Centre) {
    if (options.siting) {
      return Status::InputError(std::string("mode motion takes centre-sited chroma only, not "
                                            "--chroma-siting ") +
                                SitingName(siting.siting));
    }
    return Status::InputError(std::string("mode motion takes centre-sited chroma only, and the "
                                          "input's chroma is sited at the top (") +
                              siting.reason +
                              "); --chroma-siting centre converts it as centre-sited");
  }
  return Status::Ok();
}

}  // namespace

Status ConvertStream(const Options& given, Console& console, ConversionReport* report) {
  *report = ConversionReport();
  // Standard output on a terminal is refused once the stream header gives
  // the depth that the hint's pixel format depends on (without a header,
  // refused all the same, ahead of what is wrong with the input), but before
  // anything is read where the input is the terminal too, which would wait
  // for typing; an output named as a terminal (/dev/tty) once it is open.
  const bool toTerminal = given.output == "-" && isatty(STDOUT_FILENO);
  if (toTerminal && given.input == "-" && isatty(STDIN_FILENO)) {
    return RefuseTerminal(given, "output", 0);
  }
  Input input;
  Status status = OpenInput(given, &input);
  if (!status.ok()) return toTerminal ? RefuseTerminal(given, "output", 0) : status;
  Options options = given;
  status = ResolveDepth(input.stream, &options);
  if (!status.ok()) return status;
  if (toTerminal) return RefuseTerminal(options, "output", input.stream.bits);
  const ModeChoice choice = ChooseMode(options.mode, input.stream, options.filter);
  NoteStream(input, choice, options.threshold, console);
  console.Note(std::string("filter ") + FilterName(options.filter));
  const SitingChoice siting = ChooseSiting(options.siting, input.stream);
  if (options.mode == kModeMotion) {
    status = CheckMotion(options, input.stream, siting);
    if (!status.ok()) return status;
  }
  console.Note(std::string("chroma siting ") + SitingName(siting.siting) + ", " + siting.reason);

  Workers workers;
  status = TakeMemory(options, input, siting.siting, &workers, report);
  if (!status.ok()) return status;

  OutputFile output, preview;
  status = OpenOutputs(options, input.stream, workers.converters[0]->destinationBytes(), &output,
                       &preview);
  if (!status.ok()) return status;
  NoteWriting(options, input.stream, output, workers.converters[0]->instructionSet(),
              static_cast<int>(workers.converters.size()),
              console);

  status = RunFrames(options, choice, input, workers, output, console, report);
  // The pool's memory is free for what follows: the preview's encoding.
  workers.pipeline->Release();
  if (!status.ok()) return status;
  status = CommitOutputs(options, *report, output, preview);
  if (!status.ok()) return status;
  NoteDone(options, choice, *report, console);
  return Status::Ok();
}

}  // namespace velvane::cli
