// SPDX-License-Identifier: MIT
// Round trips with ffmpeg: ffmpeg makes a real interlaced 4:2:0 clip, velvane
// converts it, and ffmpeg reads every output back as rawvideo or YUV4MPEG2;
// ffmpeg and x264 read velvane's YUV4MPEG2 from a pipe; top-sited chroma
// equals ffmpeg's bilinear scaler told the siting.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/cli_support.h"

namespace velvane::clitest {
namespace {

struct Clip {
  int32_t width, height;
  size_t frames;
};

// An interlaced clip, top field first, written by ffmpeg's YUV4MPEG2 muxer.
void MakeClip(const ScratchDirectory& dir, const Clip& clip, const std::string& filters) {
  const RunResult r = Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=128x96:rate=50", "-vf", filters,
                              "-frames:v", std::to_string(clip.frames), "-pix_fmt", "yuv420p", "-f",
                              "yuv4mpegpipe", dir.File("in.y4m")});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::string y4m = ReadFile(dir.File("in.y4m"));
  const std::string size = "W" + std::to_string(clip.width) + " H" + std::to_string(clip.height);
  ASSERT_NE(y4m.find(size), std::string::npos) << y4m.substr(0, 80);
  ASSERT_NE(y4m.substr(0, y4m.find('\n')).find(" It "), std::string::npos) << y4m.substr(0, 80);
}

// The luma planes of the input, frame after frame, as ffmpeg reads them.
std::string InputLuma(const ScratchDirectory& dir) {
  const RunResult r = Ffmpeg({"-i", dir.File("in.y4m"), "-vf", "extractplanes=y", "-f", "rawvideo",
                              "-pix_fmt", "gray", dir.File("in.gray")});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  return ReadFile(dir.File("in.gray"));
}

// ffmpeg reads velvane's output and writes it out as planar 4:2:2.
std::string ReadBack(const ScratchDirectory& dir, const Clip& clip, const std::string& path,
                     const char* pixelFormat) {
  std::vector<std::string> args;
  if (pixelFormat) {
    args = {"-f",       "rawvideo",
            "-pix_fmt", pixelFormat,
            "-s",       std::to_string(clip.width) + "x" + std::to_string(clip.height)};
  }
  args.insert(args.end(),
              {"-i", path, "-f", "rawvideo", "-pix_fmt", "yuv422p", dir.File("back.yuv")});
  const RunResult r = Ffmpeg(args);
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  return ReadFile(dir.File("back.yuv"));
}

struct Output {
  const char* format;
  const char* name;
  const char* ffmpegPixelFormat;  // nullptr: ffmpeg reads the .y4m header
  bool packed;
};

// Planar first: the packed layouts' chroma is checked against it.
constexpr Output kOutputs[] = {
    {"planar422", "out.yuv", "yuv422p", false},
    {"planar422", "out.y4m", nullptr, false},
    {"yuy2", "out.yuy2", "yuyv422", true},
    {"uyvy", "out.uyvy", "uyvy422", true},
};
const char* const kModes[] = {"progressive", "interlaced", "automatic", "test"};

// Every mode and layout: ffmpeg's luma of the output equals its luma of the
// input, frame for frame, and the chroma ffmpeg reads from the packed
// layouts equals that of the planar output.
void CheckRoundTrips(const ScratchDirectory& dir, const Clip& clip) {
  const std::string inputLuma = InputLuma(dir);
  const size_t luma = size_t(clip.width) * clip.height;
  const size_t chroma = size_t((clip.width + 1) / 2) * clip.height;
  const size_t frame = luma + 2 * chroma;
  ASSERT_EQ(inputLuma.size(), clip.frames * luma);

  for (const char* mode : kModes) {
    std::string planar;  // ffmpeg's reading of the .yuv output, the same for .y4m
    for (const Output& out : kOutputs) {
      SCOPED_TRACE(std::string(mode) + " " + out.name);
      const RunResult r =
          RunVelvane({"-q", "-m", mode, "-f", out.format, dir.File("in.y4m"), dir.File(out.name)});
      ASSERT_EQ(r.exitStatus, 0) << r.err;
      const std::string back = ReadBack(dir, clip, dir.File(out.name), out.ffmpegPixelFormat);
      ASSERT_EQ(back.size(), clip.frames * frame);
      if (!out.packed && planar.empty()) planar = back;
      if (!out.packed) {
        EXPECT_TRUE(back == planar) << ".yuv and .y4m read back differently";
      }

      size_t markedPairs = 0;
      for (size_t f = 0; f < clip.frames; ++f) {
        const char* y = back.data() + f * frame;
        const char* u = y + luma;
        const char* v = u + chroma;
        const char* expected = inputLuma.data() + f * luma;
        if (std::string(mode) == "test" && out.packed) {
          // Packed Test markers replace the luma of a marked pair by 180,
          // over neutral chroma; every other luma byte is the input's.
          const int32_t cw = (clip.width + 1) / 2;
          for (int32_t row = 0; row < clip.height; ++row) {
            for (int32_t x = 0; x < clip.width; ++x) {
              const size_t i = size_t(row) * clip.width + x;
              const size_t c = size_t(row) * cw + x / 2;
              if (y[i] == expected[i]) continue;
              ASSERT_TRUE(uint8_t(y[i]) == 180 && uint8_t(u[c]) == 128 && uint8_t(v[c]) == 128)
                  << "frame " << f << " row " << row << " x " << x;
              ++markedPairs;
            }
          }
        } else {
          ASSERT_TRUE(std::string(y, luma) == std::string(expected, luma)) << "frame " << f;
        }
        if (out.packed && std::string(mode) != "test") {
          EXPECT_TRUE(std::string(u, 2 * chroma) == planar.substr(f * frame + luma, 2 * chroma))
              << "chroma of frame " << f << " differs from the planar output";
        }
      }
      if (std::string(mode) == "test" && out.packed) {
        EXPECT_GT(markedPairs, 0u) << "the detector found no comb in an interlaced clip";
      }
    }
  }
}

TEST(CliFfmpegRoundTrip, LumaSurvivesEveryModeAndLayout) {
  REQUIRE_FFMPEG();
  ScratchDirectory dir;
  const Clip clip{128, 96, 4};
  MakeClip(dir, clip, "interlace");
  CheckRoundTrips(dir, clip);
}

TEST(CliFfmpegRoundTrip, OddSizesAgreeWithFfmpegsLayouts) {
  REQUIRE_FFMPEG();
  ScratchDirectory dir;
  const Clip clip{97, 61, 2};
  MakeClip(dir, clip, "interlace,scale=97:61");
  CheckRoundTrips(dir, clip);
}

TEST(CliFfmpegRoundTrip, FfmpegReadsTheY4mHeader) {
  REQUIRE_FFMPEG();
  ScratchDirectory dir;
  MakeClip(dir, {128, 96, 2}, "interlace");
  ASSERT_EQ(RunVelvane({"-q", dir.File("in.y4m"), dir.File("out.y4m")}).exitStatus, 0);
  const std::string header = ReadFile(dir.File("out.y4m")).substr(0, 60);
  EXPECT_EQ(header.substr(0, header.find('\n')), "YUV4MPEG2 W128 H96 F25:1 It A1:1 C422");
  const RunResult probe = RunProgram(std::string(FfmpegPath()),
                                     {"-nostdin", "-hide_banner", "-i", dir.File("out.y4m")});
  // ffmpeg without an output names the stream and exits 1.
  EXPECT_NE(probe.err.find("yuv422p"), std::string::npos) << probe.err;
  EXPECT_NE(probe.err.find("128x96"), std::string::npos) << probe.err;
  EXPECT_NE(probe.err.find("top first"), std::string::npos) << probe.err;
}

TEST(CliFfmpegRoundTrip, ConvertsFromAnFfmpegPipe) {
  REQUIRE_FFMPEG();
  ScratchDirectory dir;
  MakeClip(dir, {128, 96, 3}, "interlace");
  // ffmpeg decodes and pipes YUV4MPEG2 into velvane, which pipes raw frames
  // back into ffmpeg: the bytes equal a conversion of the file.
  const std::string command = std::string("'") + FfmpegPath() + "' -nostdin -loglevel error -i '" +
                              dir.File("in.y4m") + "' -f yuv4mpegpipe - | '" + VelvanePath() +
                              "' -q -m automatic - - | '" + FfmpegPath() +
                              "' -nostdin -loglevel error -y -f rawvideo -pix_fmt yuyv422 -s "
                              "128x96 -i - -f rawvideo -pix_fmt yuyv422 '" +
                              dir.File("piped.yuy2") + "'";
  const RunResult piped = RunProgram("/bin/sh", {"-c", command});
  ASSERT_EQ(piped.exitStatus, 0) << piped.err;
  const RunResult direct = RunVelvane({"-q", "-m", "automatic", dir.File("in.y4m"), "-"});
  ASSERT_EQ(direct.exitStatus, 0) << direct.err;
  EXPECT_EQ(direct.out.size(), 3u * 128 * 96 * 2);
  EXPECT_TRUE(direct.out == ReadFile(dir.File("piped.yuy2")));
}

// A file that ffmpeg reads and velvane does not: the pipe that the message
// shows converts it, run as it stands.
TEST(CliFfmpegRoundTrip, ThePipeThatTheMessageShowsConvertsAnMkv) {
  REQUIRE_FFMPEG();
  ScratchDirectory dir;
  MakeClip(dir, {128, 96, 3}, "interlace");
  ASSERT_EQ(Ffmpeg({"-i", dir.File("in.y4m"), "-c:v", "ffv1", dir.File("in.mkv")}).exitStatus, 0);
  const RunResult refused = RunVelvane({dir.File("in.mkv"), dir.File("out.yuv")});
  EXPECT_EQ(refused.exitStatus, 1);
  const std::string lead = "(a Matroska or WebM file); ffmpeg turns video files into one: ";
  const size_t at = refused.err.find(lead);
  ASSERT_NE(at, std::string::npos) << refused.err;
  const std::string pipe = refused.err.substr(at + lead.size(),
                                              refused.err.find('\n', at) - at - lead.size());
  EXPECT_EQ(pipe, "ffmpeg -i " + dir.File("in.mkv") + " -f yuv4mpegpipe - | velvane - " +
                      dir.File("out.yuv"));
  // ffmpeg and velvane as the build found them, first on the path.
  auto directory = [](const std::string& path) { return path.substr(0, path.rfind('/')); };
  const RunResult piped = RunProgram(
      "/bin/sh", {"-c", "PATH='" + directory(FfmpegPath()) + ":" + directory(VelvanePath()) +
                            "':\"$PATH\"; " + pipe + " 2>/dev/null"});
  ASSERT_EQ(piped.exitStatus, 0) << piped.err;
  const RunResult back =
      Ffmpeg({"-i", dir.File("in.mkv"), "-f", "yuv4mpegpipe", dir.File("back.y4m")});
  ASSERT_EQ(back.exitStatus, 0) << back.err;
  const RunResult direct = RunVelvane({"-q", dir.File("back.y4m"), "-"});
  ASSERT_EQ(direct.exitStatus, 0) << direct.err;
  EXPECT_EQ(direct.out.size(), 3u * 128 * 96 * 2);
  EXPECT_TRUE(ReadFile(dir.File("out.yuv")) == direct.out);
}

// Top-sited chroma (chroma line k on luma line 2k) as ffmpeg writes it,
// C420paldv XYSCSS=420PALDV for -chroma_sample_location topleft: velvane
// reads the tag as top, and its bilinear filter gives the bytes of ffmpeg's
// bilinear scaler told that siting, per frame (line 2k = c(k), line 2k + 1 =
// (c(k) + c(k + 1) + 1) >> 1) and, with interl=1, per field: ffmpeg scales
// each field on its own with the siting at the field's own line 2j, which is
// the rule of velvane's Interlaced mode. Random planes, so that every
// rounding shows; the centre siting gives other bytes.
TEST(CliFfmpegSiting, TopSitedBilinearEqualsFfmpegsScalerToldTheSiting) {
  REQUIRE_FFMPEG();
  ScratchDirectory dir;
  const int32_t w = 64, h = 32;
  WriteFile(dir.File("in.yuv"), RandomBytes(Frame420Size(w, h), 71) + RandomBytes(Frame420Size(w, h), 72));
  const std::vector<std::string> raw = {"-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "64x32",
                                        "-i", dir.File("in.yuv")};
  std::vector<std::string> args = raw;
  args.insert(args.end(), {"-chroma_sample_location", "topleft", "-f", "yuv4mpegpipe",
                           dir.File("in.y4m")});
  RunResult r = Ffmpeg(args);
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::string y4m = ReadFile(dir.File("in.y4m"));
  ASSERT_NE(y4m.substr(0, y4m.find('\n')).find(" C420paldv"), std::string::npos) << y4m.substr(0, 80);

  const struct {
    const char* mode;
    const char* scale;
  } cases[] = {
      {"progressive", "scale=in_v_chr_pos=0:out_v_chr_pos=0:flags=bilinear"},
      {"interlaced", "scale=interl=1:in_v_chr_pos=0:out_v_chr_pos=0:flags=bilinear"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    args = raw;
    args.insert(args.end(), {"-vf", c.scale, "-f", "rawvideo", "-pix_fmt", "yuv422p",
                             dir.File("theirs.yuv")});
    r = Ffmpeg(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string theirs = ReadFile(dir.File("theirs.yuv"));
    ASSERT_EQ(theirs.size(), 2u * w * h * 2);
    r = RunVelvane({"-m", c.mode, "--filter", "bilinear", "-f", "planar422", dir.File("in.y4m"), "-"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("chroma siting top, from the stream's tag 420paldv"), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out == theirs);
    r = RunVelvane({"-q", "-m", c.mode, "--filter", "bilinear", "--chroma-siting", "centre", "-f",
                    "planar422", dir.File("in.y4m"), "-"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_FALSE(r.out == theirs);
  }
}

// `velvane --y4m ... -` piped into `command`, run by the shell.
RunResult PipeY4m(const std::string& input, const std::string& command) {
  return RunProgram("/bin/sh", {"-c", std::string("'") + VelvanePath() + "' -q --y4m '" + input +
                                          "' - | " + command});
}

// ffmpeg reads the stream from the pipe, and its 4:2:2 frames are the
// tool's own raw planar frames, byte for byte.
TEST(CliPipedY4m, FfmpegReadsItFromAPipe) {
  REQUIRE_FFMPEG();
  const struct {
    Clip clip;
    const char* filters;
  } cases[] = {{{128, 96, 4}, "interlace"}, {{97, 61, 2}, "interlace,scale=97:61"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clip.width) + "x" + std::to_string(c.clip.height));
    ScratchDirectory dir;
    MakeClip(dir, c.clip, c.filters);
    const RunResult piped = PipeY4m(
        dir.File("in.y4m"), std::string("'") + FfmpegPath() +
                                "' -nostdin -loglevel error -f yuv4mpegpipe -i - -f rawvideo "
                                "-pix_fmt yuv422p '" +
                                dir.File("back.yuv") + "'");
    ASSERT_EQ(piped.exitStatus, 0) << piped.err;
    const RunResult raw = RunVelvane({"-q", "-f", "planar422", dir.File("in.y4m"), "-"});
    ASSERT_EQ(raw.exitStatus, 0) << raw.err;
    const size_t frame =
        size_t(c.clip.width) * c.clip.height + 2 * size_t((c.clip.width + 1) / 2) * c.clip.height;
    EXPECT_EQ(raw.out.size(), c.clip.frames * frame);
    EXPECT_TRUE(ReadFile(dir.File("back.yuv")) == raw.out);
  }
}

// x264 takes the stream from a pipe as 4:2:2 and encodes every frame; ffmpeg
// decodes them back at the right size.
TEST(CliPipedY4m, X264EncodesItFromAPipe) {
  REQUIRE_FFMPEG();
  if (X264Path()[0] == '\0' || access(X264Path(), X_OK) != 0) {
    FAIL() << "x264 was not found when the build was configured: install Debian's x264 package "
              "and configure again; this test needs it";
  }
  ScratchDirectory dir;
  const Clip clip{128, 96, 5};
  MakeClip(dir, clip, "interlace");
  const RunResult encoded =
      PipeY4m(dir.File("in.y4m"), std::string("'") + X264Path() +
                                      "' --demuxer y4m --output-csp i422 --preset ultrafast -o '" +
                                      dir.File("out.mkv") + "' - 2>&1");
  ASSERT_EQ(encoded.exitStatus, 0) << encoded.out;
  EXPECT_NE(encoded.out.find("128x96"), std::string::npos) << encoded.out;
  EXPECT_NE(encoded.out.find("4:2:2"), std::string::npos) << encoded.out;
  EXPECT_NE(encoded.out.find("encoded 5 frames"), std::string::npos) << encoded.out;
  const RunResult decoded = Ffmpeg({"-i", dir.File("out.mkv"), "-f", "rawvideo", "-pix_fmt",
                                    "yuv422p", dir.File("decoded.yuv")});
  ASSERT_EQ(decoded.exitStatus, 0) << decoded.err;
  EXPECT_EQ(ReadFile(dir.File("decoded.yuv")).size(), clip.frames * 128u * 96 * 2);
  const RunResult probe =
      RunProgram(FfmpegPath(), {"-nostdin", "-hide_banner", "-i", dir.File("out.mkv")});
  EXPECT_NE(probe.err.find("yuv422p"), std::string::npos) << probe.err;
}

}  // namespace
}  // namespace velvane::clitest
