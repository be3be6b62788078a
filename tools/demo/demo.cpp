// SPDX-License-Identifier: MIT
#include "tools/demo/demo.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/picture.h"
#include "tools/convert_stream.h"
#include "tools/demo/png_writer.h"
#include "tools/demo/rgb_image.h"
#include "tools/io/output_file.h"

namespace velvane::cli {
namespace {

// Builds a demonstration in one directory: a synthetic interlaced clip, its conversion in four
// modes with a preview picture for each, and a sheet that compares the previews. RunDemo keeps a
// fixed order, because the conversions read the clip back by its path and the sheet needs all four
// previews. WriteClip takes its frames from RenderDemoFrame, which renders the scene at two
// instants and weaves them into one 4:2:0 frame. The first step that fails ends the run, and files
// finished before it stay in the directory.
struct Yuv {
  uint8_t y, u, v;
};

// BT.601 limited range colours of the moving shapes.
constexpr Yuv kRed{81, 90, 240};
constexpr Yuv kGreen{145, 54, 34};
constexpr Yuv kYellow{210, 16, 146};

// Both DemoFileNames and the conversion loop in RunDemo walk this array. RunDemo also uses the
// mode's value as an index into four pictures, so a mode listed here needs a value from 0 to 3.
constexpr ConvertMode kModes[] = {ModeProgressive, ModeInterlaced, ModeAutomatic, ModeTest};

// The scene at instant t, counted in fields. The background stands still:
// fine luma texture and pale colour bands 16 lines tall, so that its chroma
// changes vertically but never alternates from line to line. Three shapes
// move sideways, each field catching them at another place.
void RenderScene(const DemoClip& clip, int32_t t, std::vector<Yuv>* picture) {
  static const uint8_t kBandU[] = {112, 140, 128, 150};
  static const uint8_t kBandV[] = {140, 112, 128, 148};
  picture->resize(size_t(clip.width) * size_t(clip.height));
  // Frame n uses instants 2n and 2n + 1, so in frame 0 the disc is centred at x = 70 on the top
  // field's lines and at x = 80 on the bottom field's. That step between neighbouring lines is
  // what combs the moving edges.
  const int32_t discX = 70 + 10 * t, discY = 88, discR = 36;
  const int32_t squareLeft = 240 - 8 * t, squareTop = 128, squareSize = 60;
  const int32_t barLeft = 8 + 12 * t, barTop = 160, barWidth = 18, barHeight = 64;
  for (int32_t y = 0; y < clip.height; ++y) {
    for (int32_t x = 0; x < clip.width; ++x) {
      // Both additions below can hit the same pixel: 92 + 28 + 56 = 176, which still fits the byte
      // it is cast to.
      int32_t luma = 92;
      if (((x >> 2) + (y >> 2)) & 1) luma += 28;
      if ((x + 2 * y) % 16 < 2) luma += 56;
      // The four colours repeat every 64 lines: y = 70 gives 70 >> 4 = 4 and 4 & 3 = 0, so it
      // takes U 112 and V 140 again.
      Yuv s{static_cast<uint8_t>(luma), kBandU[(y >> 4) & 3], kBandV[(y >> 4) & 3]};
      const int32_t dx = x - discX, dy = y - discY;
      // The tests run from back to front: where shapes overlap, the square covers the disc and the
      // bar covers both. Only pixels inside the picture are visited, so a shape may slide past an
      // edge without any clipping.
      if (dx * dx + dy * dy <= discR * discR) s = kRed;
      if (x >= squareLeft && x < squareLeft + squareSize && y >= squareTop &&
          y < squareTop + squareSize)
        s = kGreen;
      if (x >= barLeft && x < barLeft + barWidth && y >= barTop && y < barTop + barHeight)
        s = kYellow;
      (*picture)[size_t(y) * size_t(clip.width) + size_t(x)] = s;
    }
  }
}

Status MakeDirectory(const std::string& path) {
  // mkdir also fails with EEXIST when the name belongs to a plain file, hence the stat check
  // before the path is accepted. Missing parent directories are not made.
  if (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Status::Ok();
    return Status::InputError("cannot use demo directory " + Quote(path, 200) +
                              ": it is not a directory");
  }
  return Status::InputError("cannot make demo directory " + Quote(path, 200) + ": " +
                            std::strerror(errno));
}

std::string Join(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

Status WriteClip(const DemoClip& clip, const std::string& path) {
  OutputFile out;
  Status status = out.Open(path, "demo clip");
  if (!status.ok()) return status;
  // The tag It declares top field first, which must agree with RenderDemoFrame putting the earlier
  // instant on the even lines.
  const std::string header = "YUV4MPEG2 W" + std::to_string(clip.width) + " H" +
                             std::to_string(clip.height) + " F25:1 It A1:1 C420mpeg2\n";
  status = out.Write(header.data(), header.size());
  std::vector<uint8_t> frame;
  // The status test in the loop condition also covers the header's write, so no frame is rendered
  // after a failure.
  for (int32_t i = 0; i < clip.frames && status.ok(); ++i) {
    RenderDemoFrame(clip, i, &frame);
    status = out.Write("FRAME\n", 6);
    if (status.ok()) status = out.Write(frame.data(), frame.size());
  }
  // Returning here skips Commit, the step that gives a finished file its name.
  if (!status.ok()) return status;
  return out.Commit();
}

// One enlarged crop per mode, in a row, each under its name and what it
// shows, above the whole frame with the cropped region outlined.
RgbImage SideBySide(const DemoClip& clip, const RgbImage (&pictures)[4], uint8_t threshold) {
  constexpr int32_t kCropX = 164, kCropY = 64, kCropW = 45, kCropH = 40, kFactor = 8;
  constexpr int32_t kGap = 12, kText = 2;
  const Rgb background{24, 24, 28}, ink{235, 235, 235}, dim{160, 160, 168}, mark{255, 210, 0};
  // Entry i is drawn above pictures[i], which RunDemo fills by mode value, so the order here must
  // follow the values of the modes and not the order of kModes.
  const std::string captions[4][2] = {
      {"PROGRESSIVE", "COLOUR BLEEDS ACROSS FIELDS"},
      {"INTERLACED", "EACH LINE KEEPS ITS FIELD"},
      {"AUTOMATIC", "INTERLACED ONLY WHERE COMBED"},
      {"TEST (THRESHOLD " + std::to_string(threshold) + ")", "MARKS WHERE THE DETECTOR FIRES"},
  };
  // A panel is 45 * 8 = 360 pixels wide, which makes the canvas 12 + 4 * (360 + 12) = 1500 wide.
  const int32_t panel = kCropW * kFactor;
  const int32_t lineHeight = TextHeight(kText) + 6;
  const int32_t top = kGap + clip.height + kGap;
  const int32_t width = kGap + 4 * (panel + kGap);
  const int32_t height = top + 2 * lineHeight + 4 + kCropH * kFactor + kGap;
  RgbImage canvas(width, height, background);

  Paste(&canvas, pictures[ModeInterlaced], kGap, kGap);
  // The outline starts one pixel outside the crop and is two pixels larger each way, so it
  // surrounds the region without covering its pixels.
  DrawOutline(&canvas, kGap + kCropX - 1, kGap + kCropY - 1, kCropW + 2, kCropH + 2, 1, mark);
  const int32_t textX = kGap + clip.width + 2 * kGap;
  DrawText(&canvas, textX, kGap, "VELVANE: 4:2:0 TO 4:2:2, FOUR MODES", 3, ink);
  const std::string lines[] = {
      "A SYNTHETIC INTERLACED CLIP: SHAPES MOVE BETWEEN THE",
      "TWO FIELDS OVER A STILL, DETAILED BACKGROUND.",
      "",
      "BELOW: THE OUTLINED REGION OF FRAME " + std::to_string(clip.shownFrame) + ", ENLARGED " +
          std::to_string(kFactor) + " TIMES,",
      "AS EACH MODE UPSAMPLES ITS CHROMA. LUMA IS THE SAME",
      "IN ALL FOUR: ONLY THE COLOUR DIFFERS.",
  };
  int32_t y = kGap + TextHeight(3) + 16;
  for (const std::string& line : lines) {
    DrawText(&canvas, textX, y, line, kText, dim);
    // The empty string advances y as well, which leaves the gap between the two paragraphs.
    y += lineHeight;
  }

  for (int32_t i = 0; i < 4; ++i) {
    const int32_t x = kGap + i * (panel + kGap);
    DrawText(&canvas, x, top, captions[i][0], kText, ink);
    DrawText(&canvas, x, top + lineHeight, captions[i][1], kText, dim);
    Paste(&canvas, CropAndEnlarge(pictures[i], kCropX, kCropY, kCropW, kCropH, kFactor), x,
          top + 2 * lineHeight + 4);
  }
  return canvas;
}

}  // namespace

void RenderDemoFrame(const DemoClip& clip, int32_t index, std::vector<uint8_t>* frame) {
  const int32_t w = clip.width, h = clip.height;
  const int32_t cw = ChromaWidth(w), ch = ChromaHeight420(h);
  // The planes lie one after another without padding, Y, then U, then V, as WriteClip sends them
  // out in a single write.
  frame->assign(size_t(w) * size_t(h) + 2 * size_t(cw) * size_t(ch), 0);
  // Each instant is rendered as a full picture, but only the lines of its own parity are used, for
  // luma and chroma alike.
  std::vector<Yuv> fields[2];
  RenderScene(clip, 2 * index, &fields[0]);      // top field first
  RenderScene(clip, 2 * index + 1, &fields[1]);  // then the bottom field

  uint8_t* luma = frame->data();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      luma[size_t(y) * size_t(w) + size_t(x)] = fields[y & 1][size_t(y) * size_t(w) + size_t(x)].y;

  // Each field is subsampled on its own, so chroma line k = 2j + f is the
  // mean of field f's lines 2j and 2j + 1, picture lines 4j + f and 4j + f + 2:
  //
  //   picture line   0  1  2  3  4  5  6  7
  //   field          T  B  T  B  T  B  T  B
  //   chroma line    0  1  0  1  2  3  2  3
  uint8_t* planeU = luma + size_t(w) * size_t(h);
  uint8_t* planeV = planeU + size_t(cw) * size_t(ch);
  for (int32_t k = 0; k < ch; ++k) {
    const int32_t f = k & 1;
    // For k = 3, f is 1 and the lines are 4 * 1 + 1 = 5 and 7, both of the bottom field.
    const int32_t lineA = 4 * (k >> 1) + f;
    const int32_t lineB = lineA + 2 < h ? lineA + 2 : lineA;
    const std::vector<Yuv>& field = fields[f];
    for (int32_t i = 0; i < cw; ++i) {
      // An odd width repeats its last column: with w = 5 and i = 2, both x0 and x1 are 4.
      const int32_t x0 = 2 * i, x1 = 2 * i + 1 < w ? 2 * i + 1 : 2 * i;
      const Yuv* a = &field[size_t(lineA) * size_t(w)];
      const Yuv* b = &field[size_t(lineB) * size_t(w)];
      const int32_t u = a[x0].u + a[x1].u + b[x0].u + b[x1].u;
      const int32_t v = a[x0].v + a[x1].v + b[x0].v + b[x1].v;
      // Adding 2 rounds the mean of four to nearest: three red samples of 90 and one background
      // sample of 112 sum to 382, and 384 >> 2 = 96.
      planeU[size_t(k) * size_t(cw) + size_t(i)] = static_cast<uint8_t>((u + 2) >> 2);
      planeV[size_t(k) * size_t(cw) + size_t(i)] = static_cast<uint8_t>((v + 2) >> 2);
    }
  }
}

// These names repeat the ones RunDemo builds for itself, so a file added or renamed there must be
// changed here too.
std::vector<std::string> DemoFileNames() {
  std::vector<std::string> names = {"clip.y4m"};
  for (ConvertMode mode : kModes) {
    names.push_back(std::string(ModeName(mode)) + ".y4m");
    names.push_back(std::string(ModeName(mode)) + ".png");
  }
  names.push_back("side-by-side.png");
  return names;
}

Status RunDemo(const Options& options, Console& console) {
  const DemoClip clip;
  const std::string& directory = options.demoDirectory;
  Status status = MakeDirectory(directory);
  if (!status.ok()) return status;

  const std::string clipPath = Join(directory, "clip.y4m");
  status = WriteClip(clip, clipPath);
  if (!status.ok()) return status;
  console.Note("demo clip: " + Quote(clipPath, 200) + ", " + std::to_string(clip.frames) +
               " interlaced frames of " + std::to_string(clip.width) + "x" +
               std::to_string(clip.height) + ", top field first");

  RgbImage pictures[4];
  // ConvertStream gets this console for its own notes and progress; the caller's console receives
  // just the summary lines written here.
  Console quiet(true, false);
  for (ConvertMode mode : kModes) {
    // Each job starts from the caller's options, so settings such as the threshold and thread
    // count carry over, while input, outputs, format and mode are replaced.
    Options job = options;
    job.demoDirectory.clear();
    job.input = clipPath;
    job.output = Join(directory, std::string(ModeName(mode)) + ".y4m");
    job.y4mOutput = true;
    job.format = Layout::Planar;
    job.mode = mode;
    job.previewPath = Join(directory, std::string(ModeName(mode)) + ".png");
    // This must be below clip.frames, since ConvertStream returns an error for a preview frame
    // past the end of the stream.
    job.previewFrame = clip.shownFrame;
    ConversionReport report;
    status = ConvertStream(job, quiet, &report);
    if (!status.ok()) return status;
    // The report is new on each pass, so its picture can be moved out rather than copied.
    pictures[mode] = std::move(report.preview);
    console.Note(std::string(ModeName(mode)) + ": " + Quote(job.output, 200) + " and " +
                 Quote(job.previewPath, 200));
  }

  const std::string sideBySide = Join(directory, "side-by-side.png");
  status = WritePngFile(SideBySide(clip, pictures, options.threshold), sideBySide, "picture");
  if (!status.ok()) return status;
  console.Note("side by side: " + Quote(sideBySide, 200));
  return Status::Ok();
}

}  // namespace velvane::cli
