// SPDX-License-Identifier: MIT
// The preview PNG and the demo: files that open as PNGs of the right size and
// show what they should.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "tests/cli/cli_support.h"
#include "tools/demo/rgb_image.h"

namespace velvane::clitest {
namespace {

// What ReadPng hands back. While ok is false only error carries meaning, and width and height stay
// 0; callers assert ok before they look at the pixels.
struct Png {
  bool ok = false;
  std::string error;
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

Png ReadPng(const std::string& path) {
  Png png;
  png_image image{};
  // libpng's simplified API refuses an image whose version is not set, and it needs the other
  // fields zeroed, which the braces above see to.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    png.error = image.message;
    return png;
  }
  // Must come after the header is read, since that call stores the file's own format here, and
  // before PNG_IMAGE_SIZE, which depends on it. It makes libpng convert whatever the file holds to
  // 8-bit R, G, B.
  image.format = PNG_FORMAT_RGB;
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, so pixel (x, y) starts at byte (y * width + x) *
  // 3. The tests rely on this when they step through rgb three bytes at a time.
  if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) {
    png.error = image.message;
    return png;
  }
  png.ok = true;
  png.width = image.width;
  png.height = image.height;
  return png;
}

TEST(CliPicture, Bt601LimitedRangeKnownAnswers) {
  struct Case {
    uint8_t y, u, v;
    int r, g, b;
  };
  // Black, white, mid grey, then saturated colours. The last two rows force clamping: for 0, 0, 0
  // red and blue come out negative and must stop at 0, while green gets about -18.6 + 50.2 +
  // 104.1, or 135.
  const Case cases[] = {
      {16, 128, 128, 0, 0, 0},     {235, 128, 128, 255, 255, 255}, {126, 128, 128, 128, 128, 128},
      {81, 90, 240, 255, 0, 0},    {145, 54, 34, 0, 255, 0},       {41, 240, 110, 0, 0, 255},
      {210, 16, 146, 255, 255, 0}, {0, 0, 0, 0, 135, 0},           {255, 255, 255, 255, 125, 255},
  };
  for (const Case& c : cases) {
    const cli::Rgb rgb = cli::YuvToRgb(c.y, c.u, c.v);
    SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.u) + " " + std::to_string(c.v));
    // One step of slack lets the conversion round either way.
    EXPECT_NEAR(rgb.r, c.r, 1);
    EXPECT_NEAR(rgb.g, c.g, 1);
    EXPECT_NEAR(rgb.b, c.b, 1);
  }
}

TEST(CliPicture, Bt601FullRangeKnownAnswers) {
  struct Case {
    uint8_t y, u, v;
    int r, g, b;
  };
  // The last row is an unsaturated colour, so no channel is hidden by clamping: R = 100 + 1.402 *
  // (90 - 128), about 47, and B = 100 + 1.772 * (150 - 128), about 139.
  const Case cases[] = {
      {0, 128, 128, 0, 0, 0},    {255, 128, 128, 255, 255, 255}, {128, 128, 128, 128, 128, 128},
      {76, 85, 255, 254, 0, 0},  {150, 44, 21, 0, 255, 1},       {29, 255, 107, 0, 0, 255},
      {100, 150, 90, 47, 120, 139},
  };
  for (const Case& c : cases) {
    const cli::Rgb rgb = cli::YuvToRgb(c.y, c.u, c.v, cli::YuvRange::kFull);
    SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.u) + " " + std::to_string(c.v));
    EXPECT_NEAR(rgb.r, c.r, 1);
    EXPECT_NEAR(rgb.g, c.g, 1);
    EXPECT_NEAR(rgb.b, c.b, 1);
  }
}

// A stream whose header says XCOLORRANGE=FULL gets a full-range preview;
// LIMITED, or no such tag, a limited-range one; at every depth and layout.
// Y 100, U 150, V 90 is (47, 120, 139) in full range, (37, 120, 142) in
// limited range.
TEST(CliPicture, PreviewFollowsTheStreamsColourRange) {
  const int32_t w = 22, h = 10, cw = 11, ch = 5;
  // Builds one 4:2:0 frame as planes Y, U, V: 220 + 55 + 55 samples, one byte each at 8 bits and
  // two above that.
  auto flat = [&](int bits) {
    const int shift = bits - 8;
    std::string frame;
    for (const auto& [value, count] : {std::pair<int, int32_t>{100, w * h}, {150, cw * ch},
                                       {90, cw * ch}}) {
      for (int32_t i = 0; i < count; ++i) {
        if (bits == 8) {
          frame += char(value);
        } else {
          // Deeper samples are scaled up and stored low byte first. At 10 bits, Y 100 becomes 400
          // = 0x190, written as 0x90 0x01.
          frame += char((value << shift) & 0xFF);
          frame += char((value << shift) >> 8);
        }
      }
    }
    return frame;
  };
  struct Case {
    const char* tags;
    int bits;
    const char* format;
    int r, g, b;
  };
  // The bits column has to agree with the C tag in the same row, or the frame's byte count would
  // not fit the header.
  const Case cases[] = {
      {"XCOLORRANGE=FULL", 8, "yuy2", 47, 120, 139},
      {"XCOLORRANGE=FULL", 8, "planar422", 47, 120, 139},
      {"C420p10 XCOLORRANGE=FULL", 10, "planar422", 47, 120, 139},
      {"C420p10 XCOLORRANGE=FULL", 10, "v210", 47, 120, 139},
      {"XCOLORRANGE=LIMITED", 8, "uyvy", 37, 120, 142},
      {"", 8, "yuy2", 37, 120, 142},
      {"C420p10", 10, "p210", 37, 120, 142},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tags) + " " + c.format);
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), Y4mStream(w, h, c.tags, {flat(c.bits)}));
    const RunResult r = RunVelvane({"-q", "-f", c.format, "--preview", dir.File("p.png"),
                                    dir.File("in.y4m"), dir.File("out")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Png png = ReadPng(dir.File("p.png"));
    ASSERT_TRUE(png.ok) << png.error;
    // Checked before the loop because the failure message below reads the first three bytes.
    ASSERT_EQ(png.rgb.size(), size_t(w) * h * 3);
    // Counting matches gives one failure for each case instead of one for each wrong pixel. The
    // comparison is exact, with no slack for rounding.
    size_t matching = 0;
    for (size_t i = 0; i < png.rgb.size(); i += 3)
      matching += png.rgb[i] == c.r && png.rgb[i + 1] == c.g && png.rgb[i + 2] == c.b;
    EXPECT_EQ(matching, size_t(w) * h) << "first pixel " << int(png.rgb[0]) << " "
                                       << int(png.rgb[1]) << " " << int(png.rgb[2]);
  }
}

// Frames of one flat colour each; the preview of frame 1 is all green,
// whatever the layout.
TEST(CliPicture, PreviewShowsTheChosenFrame) {
  const int32_t w = 37, h = 23;
  // Half of an odd size rounds up: 37 x 23 luma needs 19 x 12 chroma.
  const int32_t cw = 19, ch = 12;
  auto flat = [&](uint8_t y, uint8_t u, uint8_t v) {
    return std::string(size_t(w) * h, char(y)) + std::string(size_t(cw) * ch, char(u)) +
           std::string(size_t(cw) * ch, char(v));
  };
  ScratchDirectory dir;
  // Limited-range red, green and blue, so picking the frame before or after the wanted one shows
  // up as a wrong colour.
  WriteFile(dir.File("in.y4m"),
            Y4mStream(w, h, "It", {flat(81, 90, 240), flat(145, 54, 34), flat(41, 240, 110)}));
  for (const char* format : {"yuy2", "uyvy", "planar422"}) {
    SCOPED_TRACE(format);
    const RunResult r = RunVelvane({"-q", "-f", format, "--preview", dir.File("p.png"),
                                    "--preview-frame", "1", dir.File("in.y4m"), dir.File("out")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Png png = ReadPng(dir.File("p.png"));
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, uint32_t(w));
    EXPECT_EQ(png.height, uint32_t(h));
    size_t green = 0;
    for (size_t i = 0; i < png.rgb.size(); i += 3)
      green += png.rgb[i] <= 1 && png.rgb[i + 1] >= 254 && png.rgb[i + 2] <= 1;
    EXPECT_EQ(green, size_t(w) * h);
  }
  // All three runs wrote to the same names, and nothing else, such as a temporary file, may be
  // left beside them.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.y4m", "out", "p.png"}));
}

// Reads frame `index` of a 4:2:2 YUV4MPEG2 file whose frame lines are "FRAME".
std::string Frame422(const std::string& y4m, size_t index, size_t frameBytes) {
  // Skips the header line, then index whole frames, then this frame's own marker; 6 is the length
  // of "FRAME" plus its newline. The header's newline must be present.
  const size_t start = y4m.find('\n') + 1 + index * (6 + frameBytes) + 6;
  return y4m.substr(start, frameBytes);
}

TEST(CliDemo, WritesTheClipTheOutputsAndThePictures) {
  ScratchDirectory scratch;
  const std::string dir = scratch.File("demo");
  const RunResult r = RunVelvane({"--demo", dir});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.err.find("side-by-side.png"), std::string::npos) << r.err;

  std::vector<std::string> files;
  for (const char* name :
       {"automatic.png", "automatic.y4m", "clip.y4m", "interlaced.png", "interlaced.y4m",
        "progressive.png", "progressive.y4m", "side-by-side.png", "test.png", "test.y4m"})
    files.push_back(name);
  // The whole listing is compared in sorted order, so an extra file fails as well as a missing
  // one.
  EXPECT_EQ(ScratchDirectory::ListOf(dir), files);

  // A 4:2:2 frame is 76800 luma bytes plus two chroma planes of 38400, 153600 in all; the 4:2:0
  // clip takes 115200 a frame.
  const size_t w = 320, h = 240, frames = 8, frame422 = w * h * 2;
  const std::string clip = ReadFile(dir + "/clip.y4m");
  EXPECT_EQ(clip.substr(0, clip.find('\n')), "YUV4MPEG2 W320 H240 F25:1 It A1:1 C420mpeg2");
  EXPECT_EQ(clip.size(), clip.find('\n') + 1 + frames * (6 + w * h * 3 / 2));

  // Frame 4 of each output, indexed like modes: 0 progressive, 1 interlaced, 2 automatic, 3 test.
  std::string shown[4];
  const char* const modes[] = {"progressive", "interlaced", "automatic", "test"};
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(modes[m]);
    const std::string y4m = ReadFile(dir + "/" + modes[m] + ".y4m");
    EXPECT_EQ(y4m.substr(0, y4m.find('\n')), "YUV4MPEG2 W320 H240 F25:1 It A1:1 C422");
    EXPECT_EQ(y4m.size(), y4m.find('\n') + 1 + frames * (6 + frame422));
    shown[m] = Frame422(y4m, 4, frame422);
    const Png png = ReadPng(dir + "/" + modes[m] + ".png");
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, w);
    EXPECT_EQ(png.height, h);
  }
  // What the pictures are there to show: the modes differ on this clip,
  // the luma is the same in all, and Test marks samples (U = V = 239).
  const size_t luma = w * h, chroma = luma / 2;
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_NE(shown[1], shown[2]);
  EXPECT_NE(shown[0], shown[2]);
  size_t marked = 0;
  // U starts at byte 76800 and V at 115200. The casts matter where char is signed: 239 would read
  // as -17 and never match.
  for (size_t i = 0; i < chroma; ++i)
    marked += uint8_t(shown[3][luma + i]) == 239 && uint8_t(shown[3][luma + chroma + i]) == 239;
  EXPECT_GT(marked, 100u);
  // With the luma equal, the differences found above can only lie in the chroma.
  for (int m = 1; m < 4; ++m) EXPECT_EQ(shown[m].substr(0, luma), shown[0].substr(0, luma));

  const Png side = ReadPng(dir + "/side-by-side.png");
  ASSERT_TRUE(side.ok) << side.error;
  EXPECT_EQ(side.width, 1500u);
  EXPECT_EQ(side.height, 640u);
}

TEST(CliDemo, RefusesADirectoryThatIsAFile) {
  ScratchDirectory scratch;
  // An ordinary file occupies the path, so the demo has to stop with status 1 and name that path
  // in its message.
  WriteFile(scratch.File("file"), "x");
  const RunResult r = RunVelvane({"--demo", scratch.File("file")});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(
      r.err.find("cannot use demo directory '" + scratch.File("file") + "': it is not a directory"),
      std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace velvane::clitest
