// SPDX-License-Identifier: MIT
// Vertical chroma blends shared by every converter.
//
// Each blend puts the heavier weight on the nearer chroma line (the first
// operand of Mix31 and Mix71, the second of Mix35) and rounds to nearest with
// halves up. Results always fit a byte, so no clamping is needed.
#pragma once

#include <cstdint>

namespace velvane {

constexpr uint8_t Mix31(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((3 * a + b + 2) >> 2);
}
constexpr uint8_t Mix35(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((3 * a + 5 * b + 4) >> 3);
}
constexpr uint8_t Mix71(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((7 * a + b + 4) >> 3);
}

// The top siting's half-way blend: both lines weigh the same.
constexpr uint8_t Mix11(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((a + b + 1) >> 1);
}

// Multiplication tables that turn the blends into lookups and additions. The
// plug-in's instance layout holds them (its start fills them); no routine
// reads them: the routines compute the formulas above, which give the same
// values. Written once by Fill(), read only afterwards.
struct WeightTables {
  uint16_t mul3[256];
  uint16_t mul5[256];
  uint16_t mul7[256];

  void Fill();

  uint8_t Mix31(uint8_t a, uint8_t b) const {
    return static_cast<uint8_t>((mul3[a] + b + 2) >> 2);
  }
  uint8_t Mix35(uint8_t a, uint8_t b) const {
    return static_cast<uint8_t>((mul3[a] + mul5[b] + 4) >> 3);
  }
  uint8_t Mix71(uint8_t a, uint8_t b) const {
    return static_cast<uint8_t>((mul7[a] + b + 4) >> 3);
  }
};

static_assert(sizeof(WeightTables) == 1536, "three tables of 256 16-bit entries");

}  // namespace velvane
