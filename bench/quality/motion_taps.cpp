// SPDX-License-Identifier: MIT
// Least-squares six-tap kernels for output lines made from a frame's chroma
// lines when each field's lines were subsampled on their own (still
// interlaced clips: the lines a perfect motion estimate completes), one
// kernel per output line d mod 4, from pairs of 4:2:2 truth and 4:2:0 input:
//
//   velvane_motion_taps TRUTH.y4m IN.y4m [TRUTH.y4m IN.y4m ...]
//   -> per phase, the weights in 64ths (adding up to 64) and unrounded
//
// Output line d weighs chroma lines k - 2 .. k + 3, k = (d - 1) >> 1, as
// the sharp frame kernels do.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/quality/plane_error.h"

using velvane_quality::Y4mReader;

namespace {

// Solves a x = b (6 x 6) by Gaussian elimination with pivoting.
bool Solve(double a[6][6], double b[6], double x[6]) {
  for (int i = 0; i < 6; ++i) {
    int pivot = i;
    for (int r = i + 1; r < 6; ++r)
      if (std::fabs(a[r][i]) > std::fabs(a[pivot][i])) pivot = r;
    if (std::fabs(a[pivot][i]) < 1e-12) return false;
    for (int c = 0; c < 6; ++c) std::swap(a[i][c], a[pivot][c]);
    std::swap(b[i], b[pivot]);
    for (int r = i + 1; r < 6; ++r) {
      const double f = a[r][i] / a[i][i];
      for (int c = i; c < 6; ++c) a[r][c] -= f * a[i][c];
      b[r] -= f * b[i];
    }
  }
  for (int i = 5; i >= 0; --i) {
    double s = b[i];
    for (int c = i + 1; c < 6; ++c) s -= a[i][c] * x[c];
    x[i] = s / a[i][i];
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: velvane_motion_taps TRUTH.y4m IN.y4m [TRUTH.y4m IN.y4m ...]\n");
    return 2;
  }
  double ata[4][6][6] = {}, atb[4][6] = {};
  for (int pair = 1; pair + 1 < argc; pair += 2) {
    Y4mReader truth, in;
    std::string error;
    if (!truth.Open(argv[pair], &error) || !in.Open(argv[pair + 1], &error)) {
      std::fprintf(stderr, "velvane_motion_taps: %s\n", error.c_str());
      return 1;
    }
    std::vector<uint8_t> t, s;
    while (truth.ReadFrame(&t, &error) && in.ReadFrame(&s, &error)) {
      const int32_t w = in.chromaWidth(), lines = in.chromaHeight(), h = truth.height();
      for (int plane = 0; plane < 2; ++plane) {
        const uint8_t* src = s.data() + in.lumaBytes() + plane * in.chromaBytes();
        const uint8_t* dst = t.data() + truth.lumaBytes() + plane * truth.chromaBytes();
        for (int32_t d = 0; d < h; ++d) {
          const int32_t k = (d - 1) >> 1;
          int32_t rows[6];
          for (int i = 0; i < 6; ++i) rows[i] = std::min(std::max(k - 2 + i, 0), lines - 1);
          double (&a)[6][6] = ata[d & 3];
          double (&b)[6] = atb[d & 3];
          for (int32_t c = 0; c < w; ++c) {
            double v[6];
            for (int i = 0; i < 6; ++i) v[i] = src[static_cast<size_t>(rows[i]) * w + c];
            const double y = dst[static_cast<size_t>(d) * w + c];
            for (int i = 0; i < 6; ++i) {
              for (int j = 0; j < 6; ++j) a[i][j] += v[i] * v[j];
              b[i] += v[i] * y;
            }
          }
        }
      }
    }
  }
  for (int phase = 0; phase < 4; ++phase) {
    double x[6];
    if (!Solve(ata[phase], atb[phase], x)) {
      std::fprintf(stderr, "velvane_motion_taps: phase %d has no solution\n", phase);
      return 1;
    }
    int32_t taps[6], sum = 0, largest = 0;
    for (int i = 0; i < 6; ++i) {
      taps[i] = static_cast<int32_t>(std::lround(64 * x[i]));
      sum += taps[i];
      if (taps[i] > taps[largest]) largest = i;
    }
    taps[largest] += 64 - sum;
    std::printf("phase %d:", phase);
    for (int i = 0; i < 6; ++i) std::printf(" %d", taps[i]);
    std::printf("   (");
    for (int i = 0; i < 6; ++i) std::printf(" %.3f", 64 * x[i]);
    std::printf(" )\n");
  }
  return 0;
}
