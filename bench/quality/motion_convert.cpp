// SPDX-License-Identifier: MIT
// The motion-compensated chroma of kernels/motion_chroma.h over a whole
// planar 4:2:0 YUV4MPEG2 stream, top field first, into planar 4:2:2, for
// the quality measurement (bench/quality/motion_run.sh):
//
//   velvane_motion_convert IN.y4m OUT.y4m
//   velvane_motion_convert --time IN.y4m [REPEATS]
//
// --time converts the stream's frames REPEATS times (default 3) on this
// thread and prints, per frame, the time of each stage against a memcpy of
// the frame's 4:2:2 bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/quality/plane_error.h"
#include "kernels/adaptive_decision.h"
#include "kernels/motion_chroma.h"

using velvane_quality::Y4m422Writer;
using velvane_quality::Y4mReader;

namespace {

// Converts one frame at a time, reusing buffers sized once for the stream's dimensions and adding
// up the time each stage takes. A conversion copies the luma, estimates motion against the
// neighbouring frames, makes the field decisions and then rebuilds chroma from both results, so
// the stages must run in that order. main loads the whole input first because a conversion looks
// one frame back and one ahead, then either writes the converted frames or reports the summed
// times beside a memcpy baseline.
struct Converter {
  int32_t width, height;
  velvane::MotionWorkspace workspace;
  std::vector<velvane::FieldShiftSums> sums;
  std::vector<uint8_t> decisions;
  // Seconds summed over all Convert calls and never reset; the caller divides by the number of
  // conversions.
  double estimate = 0, decide = 0, rebuild = 0;
  bool decisionOnly = false;

  Converter(int32_t w, int32_t h) : width(w), height(h) {
    workspace.Reserve(w, h);
    sums.resize(velvane::FieldShiftScratchSize(w, h));
    // One row of block decisions for every two luma lines: a height of 480 gives 240 rows of
    // FieldShiftBlocks(w) bytes.
    decisions.resize(static_cast<size_t>((h + 1) / 2) * velvane::FieldShiftBlocks(w));
  }

  // Returns pointers into the frame without copying, so the vector must outlive the result and
  // keep its storage. The layout is 4:2:0: at 720x480, U starts at 345600 and, after 360 * 240
  // bytes, V at 432000.
  velvane::MotionSource Source(const std::vector<uint8_t>& frame) const {
    const int32_t cw = (width + 1) / 2;
    const size_t luma = static_cast<size_t>(width) * height, chroma = static_cast<size_t>(cw) * (height / 2);
    velvane::MotionSource s;
    s.luma = frame.data();
    s.u = frame.data() + luma;
    s.v = frame.data() + luma + chroma;
    s.lumaPitch = width;
    s.chromaPitch = cw;
    return s;
  }

  // Converts frame `f` of `frames` into out (4:2:2: luma, then U and V).
  void Convert(const std::vector<std::vector<uint8_t>>& frames, size_t f, std::vector<uint8_t>* out) {
    using Clock = std::chrono::steady_clock;
    const velvane::MotionSource frame = Source(frames[f]);
    velvane::MotionSource before, after;
    // The first frame has no predecessor and the last no successor; the stages below then get a
    // null pointer instead of an unfilled source.
    if (f > 0) before = Source(frames[f - 1]);
    if (f + 1 < frames.size()) after = Source(frames[f + 1]);
    const int32_t cw = (width + 1) / 2;
    // Output chroma keeps the full height, twice the input's: at 720x480 each plane is 360 * 480 =
    // 172800 bytes and the whole frame 691200. Sizing and the luma copy happen before the first
    // clock reading, so they count towards no stage.
    const size_t luma = static_cast<size_t>(width) * height, chroma = static_cast<size_t>(cw) * height;
    out->resize(luma + 2 * chroma);
    std::memcpy(out->data(), frames[f].data(), luma);
    const auto t0 = Clock::now();
    velvane::EstimateFrameMotion(f > 0 ? &before : nullptr, frame, f + 1 < frames.size() ? &after : nullptr,
                                 width, height, &workspace);
    // Has to sit between the estimate and the rebuild, since it wipes the fits the estimate has
    // just left in the workspace. Its time counts as part of the estimate.
    if (decisionOnly)
      for (auto& fits : workspace.fits) std::fill(fits.begin(), fits.end(), uint8_t{0});
    const auto t1 = Clock::now();
    velvane::DecideFieldShift(frame.luma, frame.lumaPitch, width, height, true, sums.data(), decisions.data());
    const auto t2 = Clock::now();
    velvane::RebuildMotionChroma(f > 0 ? &before : nullptr, frame, f + 1 < frames.size() ? &after : nullptr,
                                 width, height, decisions.data(), &workspace, out->data() + luma,
                                 out->data() + luma + chroma, cw);
    const auto t3 = Clock::now();
    estimate += std::chrono::duration<double>(t1 - t0).count();
    decide += std::chrono::duration<double>(t2 - t1).count();
    rebuild += std::chrono::duration<double>(t3 - t2).count();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // --decision-only: the Adaptive decision's choice between sharp Progressive
  // and sharp Interlaced alone, every block taken as unexplained by motion.
  bool decisionOnly = false;
  // Dropping the flag shifts the arguments, so the parsing below sees the same positions with or
  // without it. It must therefore come first, and it also combines with --time.
  if (argc >= 2 && std::strcmp(argv[1], "--decision-only") == 0) {
    decisionOnly = true;
    --argc;
    ++argv;
  }
  const bool timing = argc >= 3 && std::strcmp(argv[1], "--time") == 0;
  // Timing takes two or three arguments, conversion exactly two.
  if (!(timing && argc <= 4) && !(!timing && argc == 3)) {
    std::fprintf(stderr, "usage: velvane_motion_convert IN.y4m OUT.y4m | --time IN.y4m [REPEATS]\n");
    return 2;
  }
  const char* inPath = timing ? argv[2] : argv[1];
  Y4mReader in;
  std::string error;
  if (!in.Open(inPath, &error)) {
    std::fprintf(stderr, "velvane_motion_convert: %s\n", error.c_str());
    return 1;
  }
  // Each field needs the same number of chroma lines: height 480 has 240 of them, 120 per field,
  // while 482 would have 241, which do not split evenly.
  if (in.is422() || in.height() % 4 != 0 || in.height() < 8 || in.width() < 2) {
    std::fprintf(stderr, "velvane_motion_convert: %s: needs 4:2:0 frames of a height that is a multiple of 4\n",
                 inPath);
    return 1;
  }
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> frame;
  while (in.ReadFrame(&frame, &error)) frames.push_back(frame);
  if (!error.empty() || frames.empty()) {
    std::fprintf(stderr, "velvane_motion_convert: %s: %s\n", inPath, error.empty() ? "no frames" : error.c_str());
    return 1;
  }
  Converter converter(in.width(), in.height());
  converter.decisionOnly = decisionOnly;
  std::vector<uint8_t> out;
  if (timing) {
    const int repeats = argc == 4 ? std::atoi(argv[3]) : 3;
    for (int r = 0; r < repeats; ++r)
      for (size_t f = 0; f < frames.size(); ++f) converter.Convert(frames, f, &out);
    // Number of conversions behind the summed times: 3 repeats of 100 frames make 300.
    const double n = static_cast<double>(repeats) * frames.size();
    // The copies rotate over 64 MB of buffers, so that they run from memory,
    // as a frame converter's reads and writes do, not from the cache.
    const size_t buffers = std::max<size_t>(2, (64u << 20) / out.size());
    std::vector<std::vector<uint8_t>> copies(buffers, out);
    const int rounds = 100;
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < rounds; ++k) {
      // The destination runs half the ring ahead of the source, so with 97 buffers round 0 copies
      // 0 to 48 and round 49 copies 49 to 0. The two never coincide, as memcpy requires.
      const size_t from = static_cast<size_t>(k) % buffers, to = (from + buffers / 2) % buffers;
      std::memcpy(copies[to].data(), copies[from].data(), out.size());
    }
    const double memcpyTime =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
    // Reading the copied bytes gives the copies a visible use, so the optimizer has less room to
    // drop the timed loop. At worst it prints one stray space.
    if (copies[0][0] == 1 && copies[buffers - 1][out.size() - 1] == 2) std::printf(" ");
    const double total = (converter.estimate + converter.decide + converter.rebuild) / n;
    std::printf("%dx%d, %zu frames x %d, one thread; per frame:\n", in.width(), in.height(), frames.size(), repeats);
    std::printf("  memcpy of the 4:2:2 frame (%zu bytes)  %8.3f ms\n", out.size(), memcpyTime * 1e3);
    std::printf("  motion estimate (4 fields)           %8.3f ms  %7.1fx memcpy\n", converter.estimate / n * 1e3,
                converter.estimate / n / memcpyTime);
    std::printf("  Adaptive decision                    %8.3f ms  %7.1fx memcpy\n", converter.decide / n * 1e3,
                converter.decide / n / memcpyTime);
    std::printf("  chroma rebuild (U and V)             %8.3f ms  %7.1fx memcpy\n", converter.rebuild / n * 1e3,
                converter.rebuild / n / memcpyTime);
    std::printf("  all                                  %8.3f ms  %7.1fx memcpy\n", total * 1e3, total / memcpyTime);
    return 0;
  }
  Y4m422Writer writer;
  // Opened only once the input has been read in full, so an unreadable or empty input leaves the
  // output path untouched.
  if (!writer.Open(argv[2], in, &error)) {
    std::fprintf(stderr, "velvane_motion_convert: %s\n", error.c_str());
    return 1;
  }
  for (size_t f = 0; f < frames.size(); ++f) {
    converter.Convert(frames, f, &out);
    if (!writer.WriteFrame(out, &error)) {
      std::fprintf(stderr, "velvane_motion_convert: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
