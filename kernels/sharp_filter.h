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
// Every partial sum lies within -25 * 255 .. 89 * 255 (the 3/8 and 5/8
// kernels; the top siting's below stay within -24 .. 88), so 16-bit lanes
// hold it.
#pragma once

#include <cstdint>

#include "kernels/routine_table.h"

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

// The kernels of one filter at one siting, as data: which window of chroma
// lines a destination line weighs, and the kernel of each phase.
//
// Frame line d weighs chroma lines k - 2 .. k + 3, k = (d - lead) >> 1, with
// frame[d & 1]; field line t of a field (frame line 2t or 2t + 1) weighs the
// field's chroma lines k - 2 .. k + 3, k = (t - lead) >> 1, with
// field[bottom][t & 1]. Lead is 1 where chroma line k sits between lines 2k
// and 2k + 1 (centre siting: d = 2k + 1 and 2k + 2 share a window), 0 where
// it sits on line 2k (top siting: d = 2k and 2k + 1 share one):
//
//   centre                         top
//   line 2k     Y                  line 2k     Y  c(k)
//                 c(k)             line 2k + 1 Y
//   line 2k + 1 Y                  line 2k + 2 Y  c(k + 1)
struct VerticalKernels {
  int32_t lead;
  SharpKernel frame[2];
  SharpKernel field[2][2];
};

// The sharp filter at the centre siting: the kernels above.
constexpr VerticalKernels kSharpCentre = {
    1,
    {kSharpThreeQuarters, kSharpQuarter},
    {{kSharpSevenEighths, kSharpThreeEighths}, {kSharpFiveEighths, kSharpEighth}}};

// The plug-in's blends in 64ths, which give their bytes exactly: Mix31 is
// (48 a + 16 b + 32) >> 6, Mix35 (24 a + 40 b + 32) >> 6, Mix71
// (56 a + 8 b + 32) >> 6, and a line with one chroma line copies it (both
// taps land on that line).
constexpr VerticalKernels kBilinearCentre = {
    1,
    {{{0, 0, 16, 48, 0, 0}}, {{0, 0, 48, 16, 0, 0}}},
    {{{{0, 0, 8, 56, 0, 0}}, {{0, 0, 40, 24, 0, 0}}},
     {{{0, 0, 24, 40, 0, 0}}, {{0, 0, 56, 8, 0, 0}}}}};

// Top siting. Bilinear: a co-sited line copies its chroma line, a line
// half-way between two chroma lines takes (a + b + 1) >> 1. Sharp: kernels
// fitted as the centre ones were, on all six lines and not held symmetric,
// with the clips subsampled by lanczos weighing three times
// (bench/quality/run.sh --taps-top); one pair for frames, one for both
// fields.
constexpr SharpKernel kBilinearCosited = {{0, 0, 64, 0, 0, 0}};
constexpr SharpKernel kBilinearHalfway = {{0, 0, 32, 32, 0, 0}};
constexpr SharpKernel kSharpFrameCosited = {{2, -6, 72, -7, 4, -1}};
constexpr SharpKernel kSharpFrameHalfway = {{3, -11, 39, 41, -11, 3}};
constexpr SharpKernel kSharpFieldCosited = {{2, -6, 73, -8, 4, -1}};
constexpr SharpKernel kSharpFieldHalfway = {{4, -13, 42, 39, -11, 3}};
constexpr VerticalKernels kBilinearTop = {0,
                                          {kBilinearCosited, kBilinearHalfway},
                                          {{kBilinearCosited, kBilinearHalfway},
                                           {kBilinearCosited, kBilinearHalfway}}};
constexpr VerticalKernels kSharpTop = {0,
                                       {kSharpFrameCosited, kSharpFrameHalfway},
                                       {{kSharpFieldCosited, kSharpFieldHalfway},
                                        {kSharpFieldCosited, kSharpFieldHalfway}}};

constexpr bool WeightsAddUp(const VerticalKernels& v) {
  return WeightSum(v.frame[0]) == 64 && WeightSum(v.frame[1]) == 64 &&
         WeightSum(v.field[0][0]) == 64 && WeightSum(v.field[0][1]) == 64 &&
         WeightSum(v.field[1][0]) == 64 && WeightSum(v.field[1][1]) == 64;
}
static_assert(WeightsAddUp(kSharpCentre) && WeightsAddUp(kBilinearCentre) &&
                  WeightsAddUp(kBilinearTop) && WeightsAddUp(kSharpTop),
              "every kernel adds up to 64");

// The kernels of a filter at a siting.
const VerticalKernels& KernelsOf(Filter filter, Siting siting);

// A destination line: its kernel and the six source chroma lines (frame
// numbering, already clamped) that it weighs.
struct SharpRecipe {
  const SharpKernel* kernel;
  int32_t line[kSharpTaps];
};
SharpRecipe ProgressiveRecipeOf(const VerticalKernels& v, int32_t line, int32_t chromaLines);
SharpRecipe InterlacedRecipeOf(const VerticalKernels& v, int32_t line, int32_t chromaLines);

// The same for kernels fixed at compile time, with the argument list of a
// schedule's recipe. Internal linkage: files built with vector flags take
// their addresses too, and such a copy must never stand in for the plain one.
namespace {
template <const VerticalKernels& V>
SharpRecipe ProgressiveRecipeFor(int32_t line, int32_t chromaLines) {
  return ProgressiveRecipeOf(V, line, chromaLines);
}
template <const VerticalKernels& V>
SharpRecipe InterlacedRecipeFor(int32_t line, int32_t chromaLines) {
  return InterlacedRecipeOf(V, line, chromaLines);
}
inline SharpRecipe SharpProgressiveRecipe(int32_t line, int32_t chromaLines) {
  return ProgressiveRecipeOf(kSharpCentre, line, chromaLines);
}
inline SharpRecipe SharpInterlacedRecipe(int32_t line, int32_t chromaLines) {
  return InterlacedRecipeOf(kSharpCentre, line, chromaLines);
}
}  // namespace

inline uint8_t SharpSample(const SharpKernel& k, uint8_t a, uint8_t b, uint8_t c, uint8_t d,
                           uint8_t e, uint8_t f) {
  const int32_t sum = k.weight[0] * a + k.weight[1] * b + k.weight[2] * c + k.weight[3] * d +
                      k.weight[4] * e + k.weight[5] * f + 32;
  // A negative sum clamps to 0 whichever way its shift rounds.
  const int32_t value = sum < 0 ? 0 : sum >> 6;
  return static_cast<uint8_t>(value > 255 ? 255 : value);
}

}  // namespace velvane
