// SPDX-License-Identifier: MIT
// -m motion: each frame's bytes are the library stream's for the same
// frames, whatever the thread count and however the input arrives; the
// settings the motion routines cannot take are refused.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/stream_converter.h"
#include "tests/cli/cli_support.h"

namespace velvane::clitest {
namespace {

struct Layout {
  const char* format;  // velvane's name
  OutputFormat output;
  const char* extension;
};

constexpr Layout kLayouts[] = {{"yuy2", OutputYUY2, "yuy2"},
                               {"uyvy", OutputUYVY, "uyvy"},
                               {"planar422", OutputPlanar422, "yuv"},
                               {"planar422", OutputPlanar422, "y4m"}};

// Interlaced frames of a smooth scene panned by 3 pixels across and one
// line down per field period: the top field shows time 2f, the bottom field
// time 2f + 1, so that the fields stand apart and the motion routines
// rebuild chroma from the neighbouring frames' fields. `seed` moves the
// scene.
std::vector<std::string> PannedFrames(int32_t w, int32_t h, int count, uint32_t seed) {
  const double phase = 0.37 * seed;
  auto clip = [](double v) { return char(std::lround(std::min(255.0, std::max(0.0, v)))); };
  auto luma = [&](double x, double y) {
    return 128 + 50 * std::sin(0.31 * x + 0.23 * y + phase) +
           35 * std::sin(0.13 * x - 0.41 * y + 1 + phase) + 25 * std::sin(0.57 * x + 0.09 * y + 2);
  };
  auto chroma = [&](int plane, double x, double y) {
    return 128 + 60 * std::sin((0.17 + 0.05 * plane) * x + 0.29 * y + plane + phase) +
           30 * std::sin(0.07 * x - 0.33 * y + 2 * plane);
  };
  const int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
  std::vector<std::string> frames;
  for (int f = 0; f < count; ++f) {
    std::string frame;
    for (int32_t y = 0; y < h; ++y) {
      const double t = 2 * f + (y & 1);
      for (int32_t x = 0; x < w; ++x) frame += clip(luma(x + 3 * t, y + t));
    }
    for (int plane = 1; plane <= 2; ++plane) {
      for (int32_t y = 0; y < ch; ++y) {
        // Chroma line k belongs to field k & 1.
        const double t = 2 * f + (y & 1);
        for (int32_t x = 0; x < cw; ++x) frame += clip(chroma(plane, 2 * x + 3 * t, 2 * y + t));
      }
    }
    frames.push_back(frame);
  }
  return frames;
}

// The library's stream in motion mode, scalar routines: every frame pushed,
// then a flush, each frame taken through padded rows.
std::string StreamBytes(const std::vector<std::string>& frames, int32_t w, int32_t h,
                        OutputFormat format) {
  StreamConverter stream(ConverterSetup{w, h, format, ModeMotion, 4, 0, FilterNumber(Filter::Sharp),
                                        SitingNumber(Siting::Centre)});
  EXPECT_EQ(stream.status(), ConverterStatus::Ok);
  const int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
  const bool planar = format == OutputPlanar422;
  const int32_t rows[3] = {planar ? w : 4 * cw, planar ? cw : 0, planar ? cw : 0};
  const int32_t pitches[3] = {rows[0] + 8, rows[1] + 4, rows[2] + 4};
  std::vector<uint8_t> planes[3];
  for (int p = 0; p < 3; ++p) planes[p].assign(size_t(pitches[p]) * h + 1, 0xEE);
  std::string out;
  auto take = [&] {
    while (stream.ready() > 0) {
      StreamDestination d{{planes[0].data(), planes[1].data(), planes[2].data()},
                          {pitches[0], pitches[1], pitches[2]}};
      ASSERT_EQ(stream.Take(d), ConverterStatus::Ok);
      for (int p = 0; p < (planar ? 3 : 1); ++p)
        for (int32_t r = 0; r < h; ++r)
          out.append(reinterpret_cast<const char*>(&planes[p][size_t(r) * pitches[p]]),
                     size_t(rows[p]));
    }
  };
  for (const std::string& frame : frames) {
    const uint8_t* y = reinterpret_cast<const uint8_t*>(frame.data());
    const StreamPlanes source{{y, y + size_t(w) * h, y + size_t(w) * h + size_t(cw) * ch},
                              {w, cw, cw}};
    EXPECT_EQ(stream.Push(w, h, source), ConverterStatus::Ok);
    take();
  }
  EXPECT_EQ(stream.Flush(), ConverterStatus::Ok);
  take();
  return out;
}

// What velvane writes for `frames`: raw frames, or a 4:2:2 YUV4MPEG2
// stream with a plain FRAME line per frame.
std::string Expected(const std::vector<std::string>& frames, int32_t w, int32_t h,
                     const Layout& layout, const std::string& header) {
  const std::string bytes = StreamBytes(frames, w, h, layout.output);
  if (std::string(layout.extension) != "y4m") return bytes;
  const size_t frameBytes = frames.empty() ? 0 : bytes.size() / frames.size();
  std::string out = header;
  for (size_t i = 0; i < frames.size(); ++i)
    out += "FRAME\n" + bytes.substr(i * frameBytes, frameBytes);
  return out;
}

// Runs velvane with `args` on standard input from a pipe that is fed
// `data` in pieces of `piece` bytes, standard output to `outPath`.
RunResult RunPiped(const std::vector<std::string>& args, const std::string& data, size_t piece,
                   const std::string& outPath) {
  int in[2];
  RunResult result;
  if (pipe2(in, O_CLOEXEC) != 0) return result;  // the child keeps no write end
  Launch launch;
  launch.args = args;
  launch.stdinFd = in[0];
  launch.stdoutPath = outPath;
  const pid_t pid = StartLaunch(launch);
  close(in[0]);
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  for (size_t done = 0; done < data.size();) {
    const ssize_t n = write(in[1], data.data() + done, std::min(piece, data.size() - done));
    if (n <= 0) break;
    done += size_t(n);
  }
  close(in[1]);
  sigaction(SIGPIPE, &previous, nullptr);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Frames come out in order with the stream's bytes: one frame (no
// neighbour), two (one each), five (first, middle and last frames), at a
// size whose height is no multiple of 4 and whose width is odd, and more
// frames than the pool has slots, in every layout, on 1, 2 and 4 workers.
TEST(CliMotion, BytesEqualTheLibraryStreamOnEveryThreadCount) {
  struct Clip {
    int32_t w, h;
    int frames;
  };
  const Clip clips[] = {{48, 32, 1}, {48, 32, 2}, {48, 32, 5}, {37, 22, 5}, {32, 16, 17}};
  for (const Clip& clip : clips) {
    ScratchDirectory dir;
    const std::vector<std::string> frames = PannedFrames(clip.w, clip.h, clip.frames, clip.w);
    WriteFile(dir.File("in.y4m"), Y4mStream(clip.w, clip.h, "F25:1 It A1:1", frames));
    const std::string header = "YUV4MPEG2 W" + std::to_string(clip.w) + " H" +
                               std::to_string(clip.h) + " F25:1 It A1:1 C422\n";
    for (const Layout& layout : kLayouts) {
      const std::string expected = Expected(frames, clip.w, clip.h, layout, header);
      for (const char* threads : {"1", "2", "4"}) {
        SCOPED_TRACE(std::to_string(clip.w) + "x" + std::to_string(clip.h) + ", " +
                     std::to_string(clip.frames) + " frames, " + layout.format + "." +
                     layout.extension + " -j " + threads);
        const std::string out = dir.File(std::string("out.") + layout.extension);
        const RunResult r = RunVelvane(
            {"-q", "-m", "motion", "-j", threads, "-f", layout.format, dir.File("in.y4m"), out});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(ReadFile(out) == expected) << "output differs from the stream's bytes";
      }
    }
  }
}

// The same bytes from a pipe fed in pieces that cut frames anywhere, and
// from a file on standard input, as from a named file.
TEST(CliMotion, BytesDoNotDependOnHowTheInputArrives) {
  const int32_t w = 40, h = 24;
  ScratchDirectory dir;
  const std::vector<std::string> frames = PannedFrames(w, h, 6, 5);
  const std::string stream = Y4mStream(w, h, "It", frames);
  WriteFile(dir.File("in.y4m"), stream);
  const Layout& yuy2 = kLayouts[0];
  const std::string expected = Expected(frames, w, h, yuy2, "");
  for (const char* threads : {"1", "3"}) {
    SCOPED_TRACE(std::string("-j ") + threads);
    const std::vector<std::string> args = {"-q", "-m", "motion", "-j", threads, "-", "-"};
    RunResult r = RunVelvane(args, dir.File("in.y4m"), dir.File("file.yuy2"));
    ASSERT_EQ(r.exitStatus, 0);
    EXPECT_TRUE(ReadFile(dir.File("file.yuy2")) == expected) << "file on standard input";
    for (size_t piece : {size_t(1000), size_t(7), stream.size()}) {
      r = RunPiped(args, stream, piece, dir.File("pipe.yuy2"));
      ASSERT_EQ(r.exitStatus, 0) << "pieces of " << piece;
      EXPECT_TRUE(ReadFile(dir.File("pipe.yuy2")) == expected) << "pipe, pieces of " << piece;
    }
  }
}

// A frame that cannot be read ends the stream there: the frames before it
// are written, the last of them converted as the stream's last frame, and
// the failure is reported after them.
TEST(CliMotion, AFrameThatCannotBeReadEndsTheStreamAfterTheFramesBefore) {
  const int32_t w = 32, h = 16;
  ScratchDirectory dir;
  const std::vector<std::string> frames = PannedFrames(w, h, 4, 9);
  std::string stream = Y4mStream(w, h, "It", frames);
  stream.resize(stream.size() - 10);  // the fourth frame cut short
  WriteFile(dir.File("in.y4m"), stream);
  const std::vector<std::string> read(frames.begin(), frames.begin() + 3);
  const std::string expected = Expected(read, w, h, kLayouts[0], "");
  for (const char* threads : {"1", "2"}) {
    SCOPED_TRACE(std::string("-j ") + threads);
    const RunResult r = RunVelvane({"-q", "-m", "motion", "-j", threads, "-", "-"},
                                   dir.File("in.y4m"));
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("frame 3"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out == expected) << "frames before the failure differ from the stream's";
  }
}

// Refused as the library refuses them, with what to do instead, before any
// output is made; a 420paldv stream converts once asked to be centre-sited.
TEST(CliMotion, RefusesWhatTheMotionRoutinesCannotTake) {
  const int32_t w = 32, h = 16;
  ScratchDirectory dir;
  const std::vector<std::string> frames = PannedFrames(w, h, 2, 3);
  WriteFile(dir.File("in.y4m"), Y4mStream(w, h, "It", frames));
  WriteFile(dir.File("paldv.y4m"), Y4mStream(w, h, "It C420paldv", frames));
  std::string words(2 * Frame420Size(w, h), '\0');  // zero words: valid 10-bit samples
  WriteFile(dir.File("deep.y4m"), Y4mStream(w, h, "It C420p10 XYSCSS=420P10", {words}));
  struct Case {
    std::vector<std::string> args;
    const char* input;
    const char* message;
  };
  const Case cases[] = {
      {{"--filter", "bilinear"}, "in.y4m",
       "mode motion takes the sharp filter only, not --filter bilinear"},
      {{"--chroma-siting", "top"}, "in.y4m",
       "mode motion takes centre-sited chroma only, not --chroma-siting top"},
      {{}, "paldv.y4m",
       "mode motion takes centre-sited chroma only, and the input's chroma is sited at the top "
       "(from the stream's tag 420paldv); --chroma-siting centre converts it as centre-sited"},
      {{}, "deep.y4m", "mode motion converts 8-bit samples only, and the input is 10-bit 4:2:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"-q", "-m", "motion"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {dir.File(c.input), dir.File("out.yuy2")});
    const RunResult r = RunVelvane(args);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.err, std::string("velvane: ") + c.message + "\n");
    EXPECT_FALSE(FileExists(dir.File("out.yuy2")));
  }
  const RunResult r = RunVelvane({"-q", "-m", "motion", "--chroma-siting", "centre",
                                  dir.File("paldv.y4m"), dir.File("out.yuy2")});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(ReadFile(dir.File("out.yuy2")) == Expected(frames, w, h, kLayouts[0], ""));
}

}  // namespace
}  // namespace velvane::clitest
