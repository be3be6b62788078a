// SPDX-License-Identifier: MIT
// Streams of 9 to 16 bits a sample through the command-line converter: the
// header tags read and written, out-of-range samples refused by frame and
// position, every mode's frames against the word reference, the formats
// each depth can go to, and ffmpeg and x264 reading the outputs back (V210,
// P210 and planar words equal, ffmpeg's bilinear scaler equal to
// Progressive, the 10-bit .y4m from a pipe, and the ProRes example).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/cli/cli_support.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/word_reference.h"
#include "tools/y4m/y4m.h"

namespace velvane::clitest {
namespace {

using velvane_test::Mode;
using velvane_test::WordFrame420;
using velvane_test::WordPlanar422;

std::string WordsBytes(const std::vector<uint16_t>& words) {
  std::string bytes(2 * words.size(), '\0');
  for (size_t i = 0; i < words.size(); ++i) {
    bytes[2 * i] = static_cast<char>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(words[i] >> 8);
  }
  return bytes;
}

// Joins the planes as Y, U, V without padding, the form Y4mStream takes for one frame.
std::string FrameBytes(const WordFrame420& f) {
  return WordsBytes(f.y) + WordsBytes(f.u) + WordsBytes(f.v);
}

// The same order for a converted frame, where U and V have the full number of lines.
std::string PlanarBytes(const WordPlanar422& p) {
  return WordsBytes(p.y) + WordsBytes(p.u) + WordsBytes(p.v);
}

// Picks a combed or a plain random picture by one draw and then widens it to `bits`. Both the
// choice and the content come from the caller's generator, so with a fixed seed the pictures
// depend on the order of the calls: adding one changes those after it.
WordFrame420 RandomWords(int32_t w, int32_t h, int bits, std::mt19937& rng) {
  velvane_test::Frame420 bytes = (rng() % 2) ? velvane_test::CombedFrame(w, h, rng)
                                             : velvane_test::RandomFrame(w, h, rng);
  return velvane_test::WordFrameFrom(bytes, bits, false, rng);
}

TEST(CliDepth, ReadsTheDepthFromTheChromaTag) {
  // Above 8 bits each sample takes two bytes, so 8x8 has 64 + 2 * 16 = 96 samples and 192 bytes,
  // at 9 bits as at 14. The 7x9 frame rounds its chroma up to 4x5, giving 103 samples and 206
  // bytes.
  const struct {
    const char* line;
    int32_t bits;
    size_t frameBytes;
  } cases[] = {
      {"YUV4MPEG2 W8 H8 C420p10 XYSCSS=420P10", 10, 192},
      {"YUV4MPEG2 W8 H8 XYSCSS=420P12", 12, 192},
      {"YUV4MPEG2 W7 H9 C420p16", 16, 2 * (63 + 2 * 4 * 5)},
      {"YUV4MPEG2 W8 H8 C420p9", 9, 192},
      {"YUV4MPEG2 W8 H8 C420p14", 14, 192},
      {"YUV4MPEG2 W8 H8 C420mpeg2", 8, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    cli::StreamHeader h;
    const cli::Status s = cli::ParseStreamHeader(c.line, &h);
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(h.bits, c.bits);
    EXPECT_EQ(h.FrameBytes(), c.frameBytes);
  }
  cli::StreamHeader h;
  ASSERT_TRUE(cli::ParseStreamHeader("YUV4MPEG2 W8 H8 F25:1 C420p12 XYSCSS=420P12 Ib", &h).ok());
  // C422p12 takes the place of the C tag, before Ib, and the XYSCSS tag is dropped so that the
  // sampling is named once. In the next header XYSCSS is the sole source of the depth, and the C
  // tag replaces it.
  EXPECT_EQ(cli::OutputStreamHeader(h), "YUV4MPEG2 W8 H8 F25:1 C422p12 Ib\n");
  ASSERT_TRUE(cli::ParseStreamHeader("YUV4MPEG2 W8 H8 XYSCSS=420P16", &h).ok());
  EXPECT_EQ(cli::OutputStreamHeader(h), "YUV4MPEG2 W8 H8 C422p16\n");
}

// A sample above the depth's maximum is an input error that names the frame,
// the plane, the position and the value; nothing is written. 7x9 frames end
// in words past the last whole 8 bytes; a sample equal to the maximum just
// before the bad one is no fault.
TEST(CliDepth, RefusesSamplesAboveTheMaximum) {
  std::mt19937 rng(5);
  const struct {
    int32_t w, h;
    int plane;
    size_t index;
    uint16_t value;
    bool maximumBefore;  // the sample before it holds 1023
    const char* message;
  } cases[] = {
      {8, 8, 0, 8 * 3 + 5, 1024, false,
       "frame 1: Y sample 1024 at line 3, column 5 is above 1023, the largest 10-bit value"},
      {8, 8, 1, 4 * 2 + 3, 65535, false,
       "frame 1: U sample 65535 at line 2, column 3 is above 1023"},
      {8, 8, 2, 0, 2048, false, "frame 1: V sample 2048 at line 0, column 0 is above 1023"},
      {7, 9, 2, 4 * 5 - 1, 1024, false, "frame 1: V sample 1024 at line 4, column 3 is above 1023"},
      {7, 9, 2, 4 * 5 - 3, 4096, false, "frame 1: V sample 4096 at line 4, column 1 is above 1023"},
      {8, 8, 0, 8 * 2 + 1, 1024, true, "frame 1: Y sample 1024 at line 2, column 1 is above 1023"},
      {7, 9, 1, 4 * 3, 1024, true, "frame 1: U sample 1024 at line 3, column 0 is above 1023"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + ": " + c.message);
    // The first frame is valid and the second is a copy with a single changed sample, so the error
    // must name frame 1, counting from 0.
    const WordFrame420 good = RandomWords(c.w, c.h, 10, rng);
    WordFrame420 bad = good;
    std::vector<uint16_t>* planes[3] = {&bad.y, &bad.u, &bad.v};
    (*planes[c.plane])[c.index] = c.value;
    // A maximum just before the bad sample shows that the test is for "above" and that the
    // position is that of the first sample over the limit. These cases need an index of at least
    // 1.
    if (c.maximumBefore) (*planes[c.plane])[c.index - 1] = 1023;
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"),
              Y4mStream(c.w, c.h, "C420p10", {FrameBytes(good), FrameBytes(bad)}));
    const RunResult r = RunVelvane({"-q", dir.File("in.y4m"), dir.File("out.yuv")});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find(std::string("velvane: ") + c.message), std::string::npos) << r.err;
    // Frame 0 was good and could have been converted already, yet no output file may remain under
    // the final name.
    EXPECT_FALSE(FileExists(dir.File("out.yuv")));
  }
  const int32_t w = 8, h = 8;
  // At 16 bits every word is a sample.
  WordFrame420 full = RandomWords(w, h, 16, rng);
  // 65535 is the largest value a word can hold, so at 16 bits there is nothing to refuse and the
  // run must succeed.
  full.u[0] = 65535;
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"), Y4mStream(w, h, "C420p16", {FrameBytes(full)}));
  EXPECT_EQ(RunVelvane({"-q", dir.File("in.y4m"), dir.File("out.yuv")}).exitStatus, 0);
}

// Every mode at every depth, to raw planar words and to .y4m, against the
// word reference; the threshold scaled to the depth.
TEST(CliDepth, EveryModeEqualsTheWordReference) {
  std::mt19937 rng(19);
  // The 21x17 stream is odd both ways, and the 9-bit one has the fewest bits that still need
  // words.
  const struct {
    int32_t w, h;
    int bits;
    const char* tag;
  } streams[] = {{38, 20, 10, "C420p10"}, {21, 17, 12, "C420p12"}, {64, 24, 16, "C420p16"},
                 {16, 12, 9, "C420p9"}};
  const struct {
    const char* name;
    Mode mode;
  } modes[] = {{"progressive", Mode::Progressive}, {"interlaced", Mode::Interlaced},
               {"automatic", Mode::Automatic},     {"test", Mode::Test},
               {"adaptive", Mode::Adaptive}};
  for (const auto& s : streams) {
    // The two pictures are drawn one after the other from the same generator; the comma of a
    // declaration fixes that order, which keeps them the same from run to run.
    const WordFrame420 a = RandomWords(s.w, s.h, s.bits, rng), b = RandomWords(s.w, s.h, s.bits, rng);
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"),
              Y4mStream(s.w, s.h, std::string("F25:1 ") + s.tag, {FrameBytes(a), FrameBytes(b)}));
    for (const auto& m : modes) {
      for (const char* filter : {"bilinear", "sharp"}) {
        // These are two separate variants: two workers with the default routines, and the scalar
        // routines with the default number of workers. Both must equal the same reference.
        for (const char* simd : {"--threads=2", "--no-simd"}) {
          SCOPED_TRACE(std::string(s.tag) + " " + m.name + " " + filter + " " + simd);
          // There is no -f, so deep input goes out as planar words. The 6 is handed unscaled to
          // both velvane and WordReference, along with the depth for the latter.
          const RunResult raw = RunVelvane(
              {"-q", simd, "-m", m.name, "--filter", filter, "-t", "6", dir.File("in.y4m"), "-"});
          ASSERT_EQ(raw.exitStatus, 0) << raw.err;
          const bool sharp = std::string(filter) == "sharp";
          // Raw output is the two frames back to back, with nothing between them.
          const std::string expected =
              PlanarBytes(velvane_test::WordReference(a, m.mode, s.bits, 6, sharp)) +
              PlanarBytes(velvane_test::WordReference(b, m.mode, s.bits, 6, sharp));
          EXPECT_TRUE(raw.out == expected);
        }
      }
    }
    const RunResult y4m = RunVelvane({"-q", "-m", "interlaced", "--filter", "bilinear",
                                      dir.File("in.y4m"), dir.File("out.y4m")});
    ASSERT_EQ(y4m.exitStatus, 0) << y4m.err;
    // The input has no interlace tag and -m does not add one, so the header differs from the
    // input's just in its chroma tag.
    const std::string header = "YUV4MPEG2 W" + std::to_string(s.w) + " H" + std::to_string(s.h) +
                               " F25:1 C422p" + std::to_string(s.bits) + "\n";
    // WordReference without its last argument is the bilinear filter, which is why this run asks
    // for --filter bilinear; velvane's default is sharp.
    EXPECT_TRUE(ReadFile(dir.File("out.y4m")) ==
                header + "FRAME\n" + PlanarBytes(velvane_test::WordReference(a, Mode::Interlaced, s.bits, 4)) +
                    "FRAME\n" + PlanarBytes(velvane_test::WordReference(b, Mode::Interlaced, s.bits, 4)));
  }
}

// Streams of words carry no siting: auto is centre (the word reference's
// frames), and --chroma-siting top sites chroma line k on line 2k: with the
// bilinear filter per frame, line 2k is c(k) and line 2k + 1 the rounded mean
// of c(k) and c(k + 1), the last line repeating the last chroma line.
TEST(CliDepth, ChromaSitingIsCentreUnlessAsked) {
  std::mt19937 rng(53);
  const int32_t w = 10, h = 12, cw = 5, ch = 6;
  for (const char* tag : {"C420p10 XYSCSS=420P10", "XYSCSS=420P12", "C420p16"}) {
    SCOPED_TRACE(tag);
    // The depth is read from the tag's text. No tag in the list contains both 12 and 16, so the
    // order of the two searches does not matter.
    const int bits = std::string(tag).find("12") != std::string::npos   ? 12
                     : std::string(tag).find("16") != std::string::npos ? 16
                                                                          : 10;
    const WordFrame420 f = RandomWords(w, h, bits, rng);
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), Y4mStream(w, h, std::string("Ip ") + tag, {FrameBytes(f)}));
    // The options shared by both runs, so that the siting is the one thing that changes the frames
    // between them.
    const std::vector<std::string> common = {"-m", "progressive", "--filter", "bilinear"};
    std::vector<std::string> args = common;
    args.insert(args.end(), {dir.File("in.y4m"), "-"});
    RunResult r = RunVelvane(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find("chroma siting centre, since " + std::to_string(bits) +
                         "-bit streams name no siting"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(r.out == PlanarBytes(velvane_test::WordReference(f, Mode::Progressive, bits, 4)));

    WordPlanar422 top;
    // Siting concerns chroma, so the expected luma is the input's own.
    top.y = f.y;
    for (int32_t line = 0; line < h; ++line) {
      const int32_t k = line / 2, next = std::min(k + 1, ch - 1);
      for (int32_t x = 0; x < cw; ++x) {
        auto at = [&](const std::vector<uint16_t>& c, int32_t row) { return c[row * cw + x]; };
        // Even lines copy chroma and odd lines average two of them, halves going up: 100 and 103
        // give (100 + 103 + 1) >> 1 = 102. The sum is done in int, so two 16-bit samples cannot
        // overflow it.
        top.u.push_back(line % 2 ? uint16_t((at(f.u, k) + at(f.u, next) + 1) >> 1) : at(f.u, k));
        top.v.push_back(line % 2 ? uint16_t((at(f.v, k) + at(f.v, next) + 1) >> 1) : at(f.v, k));
      }
    }
    args = common;
    args.insert(args.end(), {"-q", "--chroma-siting", "top", dir.File("in.y4m"), "-"});
    r = RunVelvane(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(r.out == PlanarBytes(top));
  }
}

// What each depth can go to, and what it cannot, by name.
TEST(CliDepth, FormatsFollowTheDepth) {
  std::mt19937 rng(3);
  ScratchDirectory dir;
  const WordFrame420 f10 = RandomWords(12, 8, 10, rng), f12 = RandomWords(12, 8, 12, rng);
  WriteFile(dir.File("in10.y4m"), Y4mStream(12, 8, "C420p10", {FrameBytes(f10)}));
  WriteFile(dir.File("in12.y4m"), Y4mStream(12, 8, "C420p12", {FrameBytes(f12)}));
  // An 8-bit frame of 12x8 takes 96 luma and 48 chroma bytes, 144 in all. Its content does not
  // matter, as the case that reads it must be refused.
  WriteFile(dir.File("in8.y4m"), Y4mStream(12, 8, "", {std::string(12 * 8 * 3 / 2, '\x40')}));
  // A leading @ marks a name inside the scratch directory. The output has to be the last argument
  // of each case, since the loop uses args.back() to check that a refused run left no file.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;  // "" for success
  } cases[] = {
      {{"@in10.y4m", "@out.yuv"}, 0, ""},  // planar words by default
      {{"-f", "v210", "@in10.y4m", "@out.v210"}, 0, ""},
      {{"-f", "p210", "@in10.y4m", "@out.p210"}, 0, ""},
      {{"-f", "yuy2", "@in10.y4m", "@out.yuy2"}, 1,
       "format yuy2 holds 8-bit samples, and the input is 10-bit 4:2:0 (use -f planar422, v210 or p210)"},
      {{"-f", "uyvy", "@in12.y4m", "@out.uyvy"}, 1,
       "format uyvy holds 8-bit samples, and the input is 12-bit 4:2:0 (use -f planar422)"},
      {{"-f", "v210", "@in12.y4m", "@bad.v210"}, 1,
       "format v210 holds 10-bit samples, and the input is 12-bit 4:2:0 (use -f planar422)"},
      {{"--filter", "bilinear", "@in12.y4m", "@out12.yuv"}, 0, ""},
      {{"-f", "p210", "@in8.y4m", "@bad.p210"}, 1,
       "format p210 holds 10-bit samples, and the input is 8-bit 4:2:0 (ffmpeg makes 10-bit "
       "frames with -pix_fmt yuv420p10le -strict -1)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"-q"};
    for (const std::string& a : c.args) args.push_back(a[0] == '@' ? dir.File(a.substr(1)) : a);
    SCOPED_TRACE(args.back());
    const RunResult r = RunVelvane(args);
    EXPECT_EQ(r.exitStatus, c.status) << r.err;
    if (c.status != 0) {
      EXPECT_NE(r.err.find(std::string("velvane: ") + c.message), std::string::npos) << r.err;
      EXPECT_FALSE(FileExists(args.back()));
    }
  }
  // The tool's default filter, sharp, and its default mode for a stream
  // without an I tag with that filter.
  EXPECT_EQ(ReadFile(dir.File("out.yuv")),
            PlanarBytes(velvane_test::WordReference(f10, Mode::Adaptive, 10, 4, true)));
  // This run asked for the bilinear filter, and for an untagged stream that filter defaults to
  // Automatic at threshold 4, not to Adaptive as above.
  EXPECT_EQ(ReadFile(dir.File("out12.yuv")),
            PlanarBytes(velvane_test::WordReference(f12, Mode::Automatic, 12, 4)));
  // V210 packs 6 pixels into 16 bytes and pads each row to a multiple of 128 bytes: 12 pixels need
  // 32 bytes, so each of the 8 rows takes 128.
  EXPECT_EQ(ReadFile(dir.File("out.v210")).size(), 128u * 8);
  // P210 holds a luma plane and an interleaved chroma plane of the same size, with two bytes a
  // sample: 2 * (96 + 96) = 384 bytes.
  EXPECT_EQ(ReadFile(dir.File("out.p210")).size(), 2u * (12 * 8 + 12 * 8));
  // The preview of a 10-bit frame is the same picture from each layout.
  std::string first;
  for (const char* format : {"planar422", "v210", "p210"}) {
    SCOPED_TRACE(format);
    const std::string png = dir.File(std::string(format) + ".png");
    const RunResult preview = RunVelvane(
        {"-q", "-f", format, "--preview", png, dir.File("in10.y4m"), dir.File(std::string("o.") + format)});
    EXPECT_EQ(preview.exitStatus, 0) << preview.err;
    const std::string picture = ReadFile(png);
    // A PNG file starts with one non-text byte followed by these three letters, hence the offset
    // of 1.
    EXPECT_EQ(picture.substr(1, 3), "PNG");
    // The planar picture is stored first because planar422 heads the list; the other two are
    // compared with it.
    if (first.empty()) first = picture;
    EXPECT_TRUE(picture == first) << "the preview differs from the planar one";
  }
}

// A real 10-bit clip from ffmpeg (interlaced, top field first).
void MakeClip(const ScratchDirectory& dir, const std::string& size, const char* pixelFormat,
              int frames) {
  // The interlace filter weaves pairs of the 50 frames a second into interlaced ones, so the
  // combing is real motion. ffmpeg needs -strict -1 to write deep samples to a YUV4MPEG2 stream. A
  // failed ASSERT here returns from this helper, not from the test that called it.
  const RunResult r = Ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=50", "-vf",
                              "interlace", "-frames:v", std::to_string(frames), "-pix_fmt",
                              pixelFormat, "-strict", "-1", "-f", "yuv4mpegpipe", dir.File("in.y4m")});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
}

// ffmpeg decodes V210 and P210 into the planar words of the same
// conversion, and its bilinear scaler gives the Progressive words at 10, 12
// and 16 bits.
TEST(CliDepthFfmpeg, ReadsV210AndP210AsThePlanarWords) {
  REQUIRE_FFMPEG();
  // Neither width is a multiple of 6, so V210 rows end in a partly filled group: 128 is 21 * 6 +
  // 2, and 100 is 16 * 6 + 4.
  for (const char* size : {"128x96", "100x40"}) {
    SCOPED_TRACE(size);
    ScratchDirectory dir;
    MakeClip(dir, size, "yuv420p10le", 3);
    for (const char* mode : {"interlaced", "test", "adaptive"}) {
      SCOPED_TRACE(mode);
      // The three runs differ in the format alone, so the planar words can serve as the reference
      // for both packed files.
      ASSERT_EQ(RunVelvane({"-q", "-m", mode, dir.File("in.y4m"), dir.File("planar.yuv")}).exitStatus, 0);
      ASSERT_EQ(RunVelvane({"-q", "-m", mode, "-f", "v210", dir.File("in.y4m"), dir.File("out.v210")}).exitStatus, 0);
      ASSERT_EQ(RunVelvane({"-q", "-m", mode, "-f", "p210", dir.File("in.y4m"), dir.File("out.p210")}).exitStatus, 0);
      const std::string planar = ReadFile(dir.File("planar.yuv"));
      // Guards the comparisons below, which two empty files would pass.
      ASSERT_FALSE(planar.empty());
      // A raw V210 file has no header, so ffmpeg must be told the size and the format; P210 below
      // needs the same, with its pixel format named as well.
      RunResult r = Ffmpeg({"-f", "v210", "-s", size, "-i", dir.File("out.v210"), "-f", "rawvideo",
                            "-pix_fmt", "yuv422p10le", dir.File("v210.yuv")});
      ASSERT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_TRUE(ReadFile(dir.File("v210.yuv")) == planar) << "v210";
      r = Ffmpeg({"-f", "rawvideo", "-pix_fmt", "p210le", "-s", size, "-i", dir.File("out.p210"),
                  "-f", "rawvideo", "-pix_fmt", "yuv422p10le", dir.File("p210.yuv")});
      ASSERT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_TRUE(ReadFile(dir.File("p210.yuv")) == planar) << "p210";
    }
  }
  for (const char* depth : {"10", "12", "16"}) {
    SCOPED_TRACE(depth);
    ScratchDirectory dir;
    MakeClip(dir, "96x64", (std::string("yuv420p") + depth + "le").c_str(), 2);
    // The clip is interlaced, but both sides are made to treat it as whole frames: velvane through
    // -m progressive, ffmpeg's scaler through its plain bilinear flags. The sharp default would
    // not match that scaler.
    ASSERT_EQ(RunVelvane({"-q", "-m", "progressive", "--filter", "bilinear", dir.File("in.y4m"),
                          dir.File("ours.yuv")}).exitStatus,
              0);
    const RunResult r = Ffmpeg({"-i", dir.File("in.y4m"), "-vf",
                                std::string("scale=flags=bilinear,format=yuv422p") + depth + "le",
                                "-f", "rawvideo", dir.File("theirs.yuv")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(ReadFile(dir.File("ours.yuv")) == ReadFile(dir.File("theirs.yuv")));
  }
}

// The 10-bit .y4m from a pipe: ffmpeg reads the tool's planar words, and x264
// encodes 10-bit 4:2:2.
TEST(CliDepthFfmpeg, FfmpegAndX264ReadTenBitY4mFromAPipe) {
  REQUIRE_FFMPEG();
  ScratchDirectory dir;
  MakeClip(dir, "128x96", "yuv420p10le", 4);
  // The front half of both pipelines: velvane writes the stream to standard output and the next
  // program reads it. The single quotes let the paths contain spaces.
  const std::string velvane = std::string("'") + VelvanePath() + "' -q --y4m '" + dir.File("in.y4m") + "' - | ";
  // The shell returns the status of the last command, here ffmpeg. A failure of velvane earlier in
  // the pipe would show in the comparison of the bytes.
  RunResult r = RunProgram("/bin/sh", {"-c", velvane + "'" + FfmpegPath() +
                                                 "' -nostdin -loglevel error -f yuv4mpegpipe -i - "
                                                 "-f rawvideo -pix_fmt yuv422p10le '" +
                                                 dir.File("back.yuv") + "'"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const RunResult raw = RunVelvane({"-q", dir.File("in.y4m"), "-"});
  ASSERT_EQ(raw.exitStatus, 0);
  // Four frames of 128x96 with two samples per pixel (one luma, one chroma) and two bytes a sample
  // make 196608 bytes.
  EXPECT_EQ(raw.out.size(), 4u * 2 * 128 * 96 * 2);
  EXPECT_TRUE(ReadFile(dir.File("back.yuv")) == raw.out);

  // The empty path is tested first; access then catches an x264 that was there at configure time
  // and has since gone or cannot be run.
  if (X264Path()[0] == '\0' || access(X264Path(), X_OK) != 0) {
    FAIL() << "x264 was not found when the build was configured: install Debian's x264 package "
              "and configure again; this test needs it";
  }
  // x264 reports on standard error, so 2>&1 brings its messages into r.out, where the frame count
  // is looked for; the video itself goes to the file named by -o.
  r = RunProgram("/bin/sh", {"-c", velvane + "'" + X264Path() +
                                       "' --demuxer y4m --output-depth 10 --output-csp i422 "
                                       "--preset ultrafast -o '" + dir.File("out.mkv") + "' - 2>&1"});
  ASSERT_EQ(r.exitStatus, 0) << r.out;
  EXPECT_NE(r.out.find("encoded 4 frames"), std::string::npos) << r.out;
  // With no output file named, ffmpeg prints what it found in the input to standard error and ends
  // with an error status, so the text is checked and the status is not.
  const RunResult probe = RunProgram(FfmpegPath(), {"-nostdin", "-hide_banner", "-i", dir.File("out.mkv")});
  EXPECT_NE(probe.err.find("yuv422p10le"), std::string::npos) << probe.err;
}

// The README's ProRes example, where ffmpeg has the encoder.
TEST(CliDepthFfmpeg, TheProResExample) {
  REQUIRE_FFMPEG();
  const RunResult encoders = RunProgram(FfmpegPath(), {"-hide_banner", "-encoders"});
  // ffmpeg may be built without this encoder, which says nothing about velvane, so the test is
  // skipped and not failed.
  if (encoders.out.find("prores_ks") == std::string::npos)
    GTEST_SKIP() << "this ffmpeg has no prores_ks encoder";
  ScratchDirectory dir;
  // Three processes in one pipe: ffmpeg makes a 10-bit 4:2:0 clip, velvane turns it into a 4:2:2
  // stream, and a second ffmpeg encodes that. The status is the encoder's, so the probe below
  // confirms that the codec, pixel format and size came through.
  const RunResult r = RunProgram(
      "/bin/sh",
      {"-c", std::string("'") + FfmpegPath() +
                 "' -nostdin -loglevel error -f lavfi -i testsrc2=size=128x96:rate=25 -frames:v 3 "
                 "-pix_fmt yuv420p10le -strict -1 -f yuv4mpegpipe - | '" + VelvanePath() +
                 "' -q --y4m - - | '" + FfmpegPath() +
                 "' -nostdin -loglevel error -i - -c:v prores_ks -profile:v 3 '" +
                 dir.File("out.mov") + "'"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const RunResult probe = RunProgram(FfmpegPath(), {"-nostdin", "-hide_banner", "-i", dir.File("out.mov")});
  EXPECT_NE(probe.err.find("prores"), std::string::npos) << probe.err;
  EXPECT_NE(probe.err.find("yuv422p10le"), std::string::npos) << probe.err;
  EXPECT_NE(probe.err.find("128x96"), std::string::npos) << probe.err;
}

}  // namespace
}  // namespace velvane::clitest
