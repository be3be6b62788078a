// SPDX-License-Identifier: MIT
// The outline the vector decisions share (field_shift_avx2.cpp,
// field_shift_avx512.cpp): pairs are summed one after another, each line by
// a row kernel of the instruction set, and decided as soon as the wide
// region below them is summed, from running sums over a ring of 64 pairs;
// so the scratch stays in the caches, whatever the picture's height.
//
// A cell (one pair and block, or a region of them) holds eight 64-bit sums,
// the combinations of the scalar routine's sums that its tests read:
//
//   kAcross = em - ep            kCurve = em + ep - 2 e0
//   kSlope  = vn                 kSlopeSquares = vd
//   kOwnFit = li - lf            kOwnSlopes = 8 gs - ga
//   kBottomSquares = e0 + ga     kBottomSlope = r0 g     (both on bottom lines)
//
// On a bottom line the squared differences to the line above and below
// follow from the last two: with du = c - Y(n-1), dd = c - Y(n+1),
// r0 = du + dd and g = dd - du, so pa + pb = (e0 + ga) / 2 and
// pa - pb = -r0 g, and 4 (8 pa - pb) = 7 (e0 + ga) - 18 r0 g,
// 4 (8 pb - pa) = 7 (e0 + ga) + 18 r0 g.
//
// Sums of integers in any order, so every test reads what it reads there.
//
// Everything here has internal linkage: each including file keeps its own
// copy, compiled with its own flags.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "kernels/adaptive_decision.h"

namespace velvane {
namespace {
namespace field_shift {

constexpr int32_t kBlockPixels = 96;
constexpr int32_t kWidePairs = 16, kWideBlocks = 2, kNearPairs = 2;
// The ring holds pairs m - 17 .. m + 16 and more: a power of two, so that a
// pair's place is a mask away.
constexpr int32_t kRingPairs = 64;
static_assert(kRingPairs >= 2 * kWidePairs + 2, "the ring holds the wide region's pairs");
constexpr int64_t kBilinearAcross = 6, kBilinearDown = 5, kSharpAcross = 3, kSharpDown = 4;

enum : int { kAcross, kCurve, kSlope, kSlopeSquares, kOwnFit, kOwnSlopes, kBottomSquares, kBottomSlope, kFields };

inline int32_t Mirror(int32_t n, int32_t lines) {
  if (n < 0) return -n;
  if (n >= lines) return 2 * (lines - 1) - n;
  return n;
}

template <typename Sample>
const Sample* Row(const Sample* luma, int32_t pitch, int32_t n) {
  return reinterpret_cast<const Sample*>(reinterpret_cast<const uint8_t*>(luma) +
                                         static_cast<ptrdiff_t>(n) * pitch);
}

inline int64_t Abs(int64_t v) { return v < 0 ? -v : v; }

inline void AddCell(int64_t* to, const int64_t* from) {
  for (int k = 0; k < kFields; ++k) to[k] += from[k];
}

// Without branches: the tests' outcomes follow the picture, which no
// branch predictor does.
template <bool kSharp>
inline uint8_t DecideCell(const int64_t* w, const int64_t* n) {
  constexpr int64_t across = kSharp ? kSharpAcross : kBilinearAcross, down = kSharp ? kSharpDown : kBilinearDown;
  const int64_t wideCurve = std::max<int64_t>(w[kCurve], 0);
  const int apart = int{w[kOwnFit] < 0} | int{4 * Abs(w[kAcross]) > across * wideCurve} |
                    int{8 * Abs(w[kSlope]) > down * w[kSlopeSquares]};
  const int oneInstant = int{n[kOwnFit] >= 0} & int{n[kCurve] > 0} & int{4 * Abs(n[kAcross]) <= 2 * n[kCurve]} &
                         int{8 * Abs(n[kSlope]) <= 2 * n[kSlopeSquares]};
  // 8 pa < pb or 8 pb < pa.
  const int64_t squares = 7 * w[kBottomSquares], slope = 18 * w[kBottomSlope];
  const int wholeLine = int{kSharp} & (int{squares - slope < 0} | int{squares + slope < 0}) & int{w[kOwnSlopes] > 0};
  return static_cast<uint8_t>((apart & (oneInstant ^ 1)) | wholeLine);
}

// Decides a picture with `addPair(top, bottom, cells)`, which adds the sums
// of the pair's lines block by block to its cells: top[2] is its top line,
// top[k] line 2 q - 2 + k (mirrored), bottom the same for its bottom line,
// null where the picture's last pair has none.
template <typename Sample, typename AddPair>
void DecideByPairs(const Sample* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                   FieldShiftSums* scratch, uint8_t* decisions, AddPair addPair) {
  const int32_t pairs = (height + 1) / 2, blocks = FieldShiftBlocks(width);
  const int32_t ring = std::min(pairs, kRingPairs);
  const size_t rowWords = static_cast<size_t>(blocks) * kFields;
  // FieldShiftSums is eleven int64 words; the outline takes the scratch as
  // words: the rings of pair sums and of their wide sums, the two running
  // region sums and a row of zeros, (2 min(pairs, 64) + 3) rows of `blocks`
  // cells of 8 words, within the 3 pairs + 2 rows of cells of 11 words of
  // FieldShiftScratchSize(width, height).
  int64_t* words = reinterpret_cast<int64_t*>(scratch);
  int64_t* pairRing = words;
  int64_t* wideRing = pairRing + ring * rowWords;
  int64_t* wide = wideRing + ring * rowWords;
  int64_t* near = wide + rowWords;
  int64_t* zeros = near + rowWords;
  std::fill(wide, wide + 3 * rowWords, int64_t{0});
  // Pair q's place in the rings: q itself where the ring holds every pair.
  const int32_t mask = pairs <= kRingPairs ? -1 : kRingPairs - 1;
  auto pairRow = [&](int32_t q) { return pairRing + static_cast<size_t>(q & mask) * rowWords; };
  auto wideRow = [&](int32_t q) { return wideRing + static_cast<size_t>(q & mask) * rowWords; };

  int32_t next = 0;  // the next pair to decide
  for (int32_t q = 0; q < pairs; ++q) {
    int64_t* cells = pairRow(q);
    std::fill(cells, cells + rowWords, int64_t{0});
    const Sample* top[5];
    const Sample* bottom[5];
    for (int32_t k = 0; k < 5; ++k) {
      top[k] = Row(luma, pitch, Mirror(2 * q - 2 + k, height));
      bottom[k] = Row(luma, pitch, Mirror(2 * q - 1 + k, height));
    }
    addPair(top, 2 * q + 1 < height ? bottom : nullptr, cells);
    // The pair's sums over blocks b - 2 .. b + 2, running across the blocks.
    int64_t* wideCells = wideRow(q);
    std::fill(wideCells, wideCells + kFields, int64_t{0});
    for (int32_t b = 0; b <= std::min(kWideBlocks, blocks - 1); ++b) AddCell(wideCells, cells + b * kFields);
    for (int32_t b = 1; b < blocks; ++b) {
      const int64_t* in = b + kWideBlocks < blocks ? cells + (b + kWideBlocks) * kFields : zeros;
      const int64_t* out = b - kWideBlocks - 1 >= 0 ? cells + (b - kWideBlocks - 1) * kFields : zeros;
      const int64_t* before = wideCells + (b - 1) * kFields;
      int64_t* here = wideCells + b * kFields;
      for (int k = 0; k < kFields; ++k) here[k] = before[k] + in[k] - out[k];
    }
    // The regions of pair 0 start with the first pairs.
    if (q <= kWidePairs)
      for (size_t i = 0; i < rowWords; ++i) wide[i] += wideCells[i];
    if (q <= kNearPairs)
      for (size_t i = 0; i < rowWords; ++i) near[i] += cells[i];
    // Decide every pair whose wide region ends at or before q; the regions
    // move one pair down before each pair after the first.
    for (; next < pairs && std::min(next + kWidePairs, pairs - 1) <= q; ++next) {
      if (next > 0) {
        const int32_t m = next;
        // Rows that enter and leave the regions; a row of zeros where none does.
        const int64_t* wideIn = m + kWidePairs <= pairs - 1 ? wideRow(m + kWidePairs) : zeros;
        const int64_t* wideOut = m - kWidePairs - 1 >= 0 ? wideRow(m - kWidePairs - 1) : zeros;
        const int64_t* nearIn = m + kNearPairs <= pairs - 1 ? pairRow(m + kNearPairs) : zeros;
        const int64_t* nearOut = m - kNearPairs - 1 >= 0 ? pairRow(m - kNearPairs - 1) : zeros;
        for (size_t i = 0; i < rowWords; ++i) {
          wide[i] += wideIn[i] - wideOut[i];
          near[i] += nearIn[i] - nearOut[i];
        }
      }
      uint8_t* out = decisions + static_cast<size_t>(next) * blocks;
      if (sharp)
        for (int32_t b = 0; b < blocks; ++b) out[b] = DecideCell<true>(wide + b * kFields, near + b * kFields);
      else
        for (int32_t b = 0; b < blocks; ++b) out[b] = DecideCell<false>(wide + b * kFields, near + b * kFields);
    }
  }
}

}  // namespace field_shift
}  // namespace
}  // namespace velvane
