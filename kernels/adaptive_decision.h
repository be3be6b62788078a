// SPDX-License-Identifier: MIT
// Adaptive mode's decision from how far the two fields of a frame stand
// apart (docs/adaptive.md), from the frame's luma alone:
// per pair of output lines and block of 48 chroma columns, 1 for the
// Interlaced value, 0 for the Progressive one.
//
// Each luma line n is set against its neighbours n - 1 and n + 1, which
// belong to the other field (s = +1 on a bottom line, -1 on a top line):
//
//          x-1  x  x+1
//   n - 1   .   a   .      r0 = 2 c - a - b           (as they are)
//   n       .   c   .      rP, rM: the same with a and b taken one column
//   n + 1   .   b   .              to the -s and +s side
//                          g  = s (a - b)             (the slope down)
//
// Summed per pair and block, then over a wide region (pairs m - 16 .. m + 16,
// blocks b - 2 .. b + 2) and a near one (pairs m - 2 .. m + 2, block b), they
// say how far the bottom field stands from the top field, across (the
// parabola through the sums of rM^2, r0^2, rP^2) and down (the least squares
// fit of r0 against g, step edges left out). Together with a test for combing
// (the line fits its own field better than the other one), and for the
// sharp filter a test for a shift of a whole line, they decide. The filter
// sets only how far counts.
//
// The converters decide each Adaptive frame once, through the decider that
// core/routine_choice.h chooses for their instruction set, into the map
// that the Adaptive routines read (FlagLines::decisions for bytes,
// WordScratchParts::decisions for words).
#pragma once

#include <cstddef>
#include <cstdint>

namespace velvane {

// The sums of one pair and block, or of a region of them.
struct FieldShiftSums {
  int64_t e0 = 0, ep = 0, em = 0;  // r0^2, rP^2, rM^2
  int64_t vn = 0, vd = 0;          // r0 g and g^2 where 4 |r0| < 3 |g|
  int64_t lf = 0, li = 0;          // |r0| and |2 c - Y(n-2) - Y(n+2)|
  int64_t gs = 0, ga = 0;          // g^2 on slopes of the line's own field, and everywhere
  int64_t pa = 0, pb = 0;          // bottom lines: squared difference to the line above, below
};

// Decision blocks of a picture `width` pixels wide.
int32_t FieldShiftBlocks(int32_t width);

// FieldShiftSums the decision needs as scratch for a width x height picture.
size_t FieldShiftScratchSize(int32_t width, int32_t height);

// Decides every pair and block of a picture (width >= 4, height >= 8) into
// `decisions`, pair-major: (height + 1) / 2 pairs of FieldShiftBlocks(width)
// bytes. `pitch` is in bytes and may be negative. `scratch` holds
// FieldShiftScratchSize(width, height) entries.
void DecideFieldShift(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                      FieldShiftSums* scratch, uint8_t* decisions);

// The same for words of `depth` bits (9 .. 16); a word above 2^depth - 1
// counts as 2^depth - 1.
void DecideFieldShiftWords(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height,
                           int32_t depth, bool sharp, FieldShiftSums* scratch, uint8_t* decisions);

// The regions and the decisions from the pair sums: the first
// (height + 1) / 2 * FieldShiftBlocks(width) entries of `scratch` hold the
// sums of each pair and block, pair-major; the rest of the scratch is the
// regions' running sums. For deciders that sum the lines their own way.
void DecideFromFieldShiftSums(int32_t width, int32_t height, bool sharp, FieldShiftSums* scratch,
                              uint8_t* decisions);

// Deciders of every instruction set have these signatures and this scratch
// contract, and give the same decisions as the two above.
using FieldShiftDecider = void (*)(const uint8_t* luma, int32_t pitch, int32_t width,
                                   int32_t height, bool sharp, FieldShiftSums* scratch,
                                   uint8_t* decisions);
using FieldShiftWordsDecider = void (*)(const uint16_t* luma, int32_t pitch, int32_t width,
                                        int32_t height, int32_t depth, bool sharp,
                                        FieldShiftSums* scratch, uint8_t* decisions);

// A set's deciders and the name of its byte decider; null where the set has
// none of its own.
struct FieldShiftDeciders {
  FieldShiftDecider bytes = nullptr;
  FieldShiftWordsDecider words = nullptr;
  const char* name = nullptr;
};

}  // namespace velvane
