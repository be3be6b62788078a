// SPDX-License-Identifier: MIT
// A plain reference of the word conversions at every depth, written apart
// from kernels/ as tests/reference.h is: every rule has its own formula
// here. Frames are contiguous, row after row, with no padding.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/reference.h"

namespace velvane_test {

struct WordFrame420 {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> y, u, v;

  WordFrame420() = default;
  WordFrame420(int32_t w, int32_t h);
  int32_t chromaWidth() const { return ChromaWidthOf(width); }
  int32_t chromaLines() const { return ChromaLinesOf(height); }
};

// Planar 4:2:2 words: Y width x height, U and V chromaWidth x height.
struct WordPlanar422 {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> y, u, v;
};

// The word layouts as the converters write them.
enum class WordShape : uint8_t { Planar16, P210, V210 };
const char* WordShapeName(WordShape shape);
constexpr WordShape kAllWordShapes[] = {WordShape::Planar16, WordShape::P210, WordShape::V210};

// A destination frame as bytes: up to three planes, `rows` rows each of
// rowBytes[p] bytes.
struct WordImage {
  int32_t planes = 0;
  int32_t rows = 0;
  int32_t rowBytes[3] = {0, 0, 0};
  std::vector<uint8_t> bytes[3];
};

// The whole planar destination at `bits` (8 to 16) for a mode; the threshold
// counts in Automatic and Test only. With `sharp`, the sharp filter's six
// taps in 64ths, clamped to the depth's range; Automatic and Adaptive keep
// their decisions, and Test is the bilinear Test frame.
WordPlanar422 WordReference(const WordFrame420& source, Mode mode, int bits, uint8_t threshold,
                            bool sharp = false);

// The planar words laid out as `shape` (P210 and V210 for the planar result
// of a 10-bit conversion), by the layouts' own definitions.
WordImage WordImageOf(const WordPlanar422& planar, WordShape shape, int bits);

// Exact comparison naming the first differing byte.
::testing::AssertionResult WordImagesEqual(const WordImage& expected, const WordImage& actual);

// Content at `bits`: the byte generators' pictures (random or comb-prone)
// scaled up with random low bits; with `outOfRange`, about one sample in
// twenty is a random 16-bit word, mostly above the depth's maximum.
WordFrame420 WordFrameFrom(const Frame420& bytes, int bits, bool outOfRange, std::mt19937& rng);

}  // namespace velvane_test
