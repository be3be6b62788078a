// SPDX-License-Identifier: MIT
// The sharp vertical filter: every destination chroma line is a 6-tap sum of
// source chroma lines, with integer weights in 64ths:
//
//   value = clamp((w0 a + w1 b + w2 c + w3 d + w4 e + w5 f + 32) >> 6, 0, 255)
//
// where a .. f are chroma lines k - 2 .. k + 3 of the frame (Progressive) or
// of the field (Interlaced), k the line just above the destination line, and
// a line past the first or the last is taken as that first or last line.
// The shift is arithmetic (rounds down), so halves round up.
//
// Where the destination lines sit between the chroma lines (chroma-line
// units, MPEG-2 siting as in kernels/line_schedule.h):
//
//   frame                        top field               bottom field
//   c(k)    ---- 0               T(k)  ---- 0            B(k)  ---- 0
//   line 2k+1 -- 1/4             line 2t+1 -- 3/8        line 2t+1 -- 1/8
//   line 2k+2 -- 3/4             line 2t+2 -- 7/8        line 2t+2 -- 5/8
//   c(k+1)  ---- 1               T(k+1) ---- 1           B(k+1) ---- 1
//
// (field line t of the top field is frame line 2t, of the bottom field frame
// line 2t + 1; T(k) = c(2k), B(k) = c(2k + 1)). One kernel per phase; the
// kernel of phase 1 - p is that of p reversed:
//
//   phase  k-2  k-1    k  k+1  k+2  k+3
//   1/4      4  -14   62   16   -6    2     frame
//   3/4      2   -6   16   62  -14    4
//   1/8      5  -15   73    0    1    0     field
//   7/8      0    1    0   73  -15    5
//   3/8      5  -16   54   27   -9    3     field
//   5/8      3   -9   27   54  -16    5
//
// The weights are least-squares fits to ground truth over photographs,
// rounded to 64ths and refined a unit at a time (bench/quality/run.sh --taps).
// Every partial sum lies within -25 * 255 .. 89 * 255, so 16-bit lanes hold it.
#pragma once

#include <cstdint>

namespace velvane {

constexpr int32_t kSharpTaps = 6;

struct SharpKernel {
  int8_t weight[kSharpTaps];
};

constexpr SharpKernel kSharpQuarter = {{4, -14, 62, 16, -6, 2}};
constexpr SharpKernel kSharpThreeQuarters = {{2, -6, 16, 62, -14, 4}};
constexpr SharpKernel kSharpEighth = {{5, -15, 73, 0, 1, 0}};
constexpr SharpKernel kSharpSevenEighths = {{0, 1, 0, 73, -15, 5}};
constexpr SharpKernel kSharpThreeEighths = {{5, -16, 54, 27, -9, 3}};
constexpr SharpKernel kSharpFiveEighths = {{3, -9, 27, 54, -16, 5}};

// Every kernel's weights add up to 64: a flat picture stays flat, and the word
// paths that weigh samples less an offset rely on it.
constexpr int32_t WeightSum(const SharpKernel& k) {
  return k.weight[0] + k.weight[1] + k.weight[2] + k.weight[3] + k.weight[4] + k.weight[5];
}
static_assert(WeightSum(kSharpQuarter) == 64 && WeightSum(kSharpThreeQuarters) == 64 &&
                  WeightSum(kSharpEighth) == 64 && WeightSum(kSharpSevenEighths) == 64 &&
                  WeightSum(kSharpThreeEighths) == 64 && WeightSum(kSharpFiveEighths) == 64,
              "sharp weights add up to 64");

// A destination line of the sharp filter: its kernel and the six source
// chroma lines (frame numbering, already clamped) that it weighs.
struct SharpRecipe {
  const SharpKernel* kernel;
  int32_t line[kSharpTaps];
};

SharpRecipe SharpProgressiveRecipe(int32_t line, int32_t chromaLines);
SharpRecipe SharpInterlacedRecipe(int32_t line, int32_t chromaLines);

inline uint8_t SharpSample(const SharpKernel& k, uint8_t a, uint8_t b, uint8_t c, uint8_t d,
                           uint8_t e, uint8_t f) {
  const int32_t sum = k.weight[0] * a + k.weight[1] * b + k.weight[2] * c + k.weight[3] * d +
                      k.weight[4] * e + k.weight[5] * f + 32;
  // A negative sum clamps to 0 whichever way its shift rounds.
  const int32_t value = sum < 0 ? 0 : sum >> 6;
  return static_cast<uint8_t>(value > 255 ? 255 : value);
}

}  // namespace velvane
