// SPDX-License-Identifier: MIT
// Compares two planar 4:2:2 YUV4MPEG2 streams frame by frame and prints the
// PSNR of U, of V, of U and V pooled and of luma, each over all frames:
//
//   velvane_chroma_psnr TRUTH.y4m TEST.y4m
//   -> 39.412 38.977 39.190 inf
#include <cstdio>
#include <string>
#include <vector>

#include "bench/quality/plane_error.h"

using velvane_quality::PlaneError;
using velvane_quality::Y4mReader;

// Walks both streams in lock step: after the layout and size checks, each pass reads one frame
// from either side, splits it by byte offset into its planes and adds each plane to its own
// running error. PSNR is taken only after the last frame, from the accumulated errors rather than
// as an average of per-frame values. Wrong usage exits with 2, a failed check or read with 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velvane_chroma_psnr TRUTH.y4m TEST.y4m\n");
    return 2;
  }
  Y4mReader truth, test;
  std::string error;
  if (!truth.Open(argv[1], &error) || !test.Open(argv[2], &error)) {
    std::fprintf(stderr, "velvane_chroma_psnr: %s\n", error.c_str());
    return 1;
  }
  if (!truth.is422() || !test.is422()) {
    std::fprintf(stderr, "velvane_chroma_psnr: both streams must be planar 4:2:2 (C422)\n");
    return 1;
  }
  if (truth.width() != test.width() || truth.height() != test.height()) {
    std::fprintf(stderr, "velvane_chroma_psnr: %s is %dx%d but %s is %dx%d\n", argv[1],
                 truth.width(), truth.height(), argv[2], test.width(), test.height());
    return 1;
  }
  PlaneError y, u, v;
  std::vector<uint8_t> a, b;
  int64_t frames = 0;
  for (;;) {
    const bool moreTruth = truth.ReadFrame(&a, &error);
    // A false return means either end of stream or failure, and only error tells them apart. The
    // second read is skipped after a failed first one, which keeps that message.
    const bool moreTest = error.empty() && test.ReadFrame(&b, &error);
    if (!error.empty()) {
      std::fprintf(stderr, "velvane_chroma_psnr: %s\n", error.c_str());
      return 1;
    }
    if (moreTruth != moreTest) {
      std::fprintf(stderr, "velvane_chroma_psnr: the streams differ in length after %lld frames\n",
                   static_cast<long long>(frames));
      return 1;
    }
    if (!moreTruth) break;
    const size_t luma = truth.lumaBytes(), chroma = truth.chromaBytes();
    y.Add(a.data(), b.data(), luma);
    // Planes lie back to back: at 8x4, luma is 32 bytes and each chroma plane 16, so U starts at
    // 32 and V at 48.
    u.Add(a.data() + luma, b.data() + luma, chroma);
    v.Add(a.data() + luma + chroma, b.data() + luma + chroma, chroma);
    ++frames;
  }
  if (frames == 0) {
    std::fprintf(stderr, "velvane_chroma_psnr: no frames\n");
    return 1;
  }
  // Pools the errors before the logarithm, so the result is not simply the mean of the two PSNRs.
  PlaneError uv = u;
  uv.Add(v);
  std::printf("%.3f %.3f %.3f %.3f\n", u.Psnr(), v.Psnr(), uv.Psnr(), y.Psnr());
  return 0;
}
