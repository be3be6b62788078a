// SPDX-License-Identifier: MIT
// Motion of one field against a field of the other parity, from luma
// (docs/motion.md): one vector per block of 16 pixels by 8 field lines,
// found by a predictive search on prefiltered luma, refined to a quarter
// pixel and a quarter frame line, and smoothed by a 3x3 median.
//
// A vector v says where a field's content stands in the other field:
// F(P) = G(P + v), P in frame coordinates (pixels across, frame lines down).
// The fields sit on alternate frame lines, so a vector of (0, 0) between the
// top field F and the bottom field G sets F's line 2i half-way between G's
// field lines i - 1 and i:
//
//   frame line   2i - 1   G  i - 1
//                2i       F  i       <- G sampled at field line i - 1/2
//                2i + 1   G  i
//
// Everything is integer, so the vectors are the same bytes on every machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velvane {

// Quarter pixels across, quarter frame lines down.
struct MotionVector {
  int32_t x = 0;
  int32_t y = 0;
};
inline bool operator==(const MotionVector& a, const MotionVector& b) { return a.x == b.x && a.y == b.y; }

constexpr int32_t kMotionBlockPixels = 16;
constexpr int32_t kMotionBlockLines = 8;  // field lines
// The search stays within +-24 pixels across and +-12 frame lines down.
constexpr int32_t kMotionRangeAcross = 96;
constexpr int32_t kMotionRangeDown = 48;
// A block whose moved luma misses its own by more than this many quarter
// levels on average (prefiltered luma) is not explained by the motion.
constexpr int32_t kMotionMisfitQuarterLevels = 14;
// The chroma takes a neighbour's line only where it lands within this many
// quarter lines of the place half-way between the field's own lines.
constexpr int32_t kMotionLanding = 5;

// Blocks of a field of a width x height frame (height even).
int32_t MotionBlocksAcross(int32_t width);
int32_t MotionBlocksDown(int32_t height);

// The lowpassed luma of one field (parity 0: the frame's even lines, 1: the
// odd ones): [1 4 6 4 1] across and down the field's lines, edges repeated,
// kept unscaled (256 times the level), width x height / 2 samples.
void PrefilterField(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, int32_t parity,
                    uint16_t* field);

// The cost of vector v for block (bx, by) of field `from` (parity `parity`)
// against `to`, the other parity's prefiltered field: the sum over the
// block of |32 F - G at the moved place|, G bilinear.
uint64_t MotionCost(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height, int32_t parity,
                    int32_t bx, int32_t by, MotionVector v);

// The vectors of field `from` against field `to` (both from PrefilterField;
// `parity` is from's), MotionBlocksAcross x MotionBlocksDown of them, row by
// row, and for each block whether the motion explains its luma (1) or not
// (0). `hint`, when given, holds one earlier vector per block that the search
// tries too; `work` holds one vector per block of scratch.
void EstimateMotion(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height, int32_t parity,
                    const MotionVector* hint, MotionVector* work, MotionVector* vectors, uint8_t* fits);

// The estimate's routines as an instruction set provides them
// (MotionRoutines in kernels/motion_chroma.h): the signatures of the three
// above.
using MotionPrefilter = void (*)(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height,
                                 int32_t parity, uint16_t* field);
using MotionCoster = uint64_t (*)(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height,
                                  int32_t parity, int32_t bx, int32_t by, MotionVector v);
using MotionSearch = void (*)(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height,
                              int32_t parity, const MotionVector* hint, MotionVector* work,
                              MotionVector* vectors, uint8_t* fits);

}  // namespace velvane
