// SPDX-License-Identifier: MIT
#include "kernels/motion_estimate.h"

#include <algorithm>

namespace velvane {
namespace {

// Turns two fields of opposite parity into a grid of block vectors and fit flags. Both fields
// first go through PrefilterField at the same width and height; EstimateMotion then scores trial
// vectors on those samples with MotionCost. Its first pass leaves each block's raw winner in the
// scratch grid, where later blocks pick it up as a candidate; its second writes the medians and
// judges them. Reads outside a field land on its nearest edge sample.
int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

int32_t Median9(int32_t* v) {
  std::sort(v, v + 9);
  return v[4];
}

bool InRange(MotionVector v) {
  return v.x >= -kMotionRangeAcross && v.x <= kMotionRangeAcross && v.y >= -kMotionRangeDown &&
         v.y <= kMotionRangeDown;
}

MotionVector Clamped(MotionVector v) {
  return {Clamp(v.x, -kMotionRangeAcross, kMotionRangeAcross), Clamp(v.y, -kMotionRangeDown, kMotionRangeDown)};
}

}  // namespace

int32_t MotionBlocksAcross(int32_t width) { return (width + kMotionBlockPixels - 1) / kMotionBlockPixels; }

// Rounds up so that a short last row still gets blocks: height 1080 has 540 field lines and 68
// rows, the last 4 lines high.
int32_t MotionBlocksDown(int32_t height) { return (height / 2 + kMotionBlockLines - 1) / kMotionBlockLines; }

void PrefilterField(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, int32_t parity,
                    uint16_t* field) {
  static constexpr int32_t kTaps[5] = {1, 4, 6, 4, 1};
  const int32_t lines = height / 2;
  auto row = [&](int32_t i) {
    // The clamp acts on the field line, before parity is added, so repeated edges stay in the same
    // field.
    return luma + static_cast<ptrdiff_t>(2 * Clamp(i, 0, lines - 1) + parity) * pitch;
  };
  for (int32_t i = 0; i < lines; ++i) {
    const uint8_t* r[5];
    for (int32_t k = 0; k < 5; ++k) r[k] = row(i - 2 + k);
    uint16_t* out = field + static_cast<size_t>(i) * width;
    for (int32_t x = 0; x < width; ++x) {
      int32_t sum = 0;
      for (int32_t a = 0; a < 5; ++a) {
        const int32_t xx = Clamp(x - 2 + a, 0, width - 1);
        int32_t down = 0;
        for (int32_t k = 0; k < 5; ++k) down += kTaps[k] * r[k][xx];
        sum += kTaps[a] * down;
      }
      // The taps sum to 16 each way, so the largest sum, 255 * 256 = 65280, fits 16 bits.
      out[x] = static_cast<uint16_t>(sum);
    }
  }
}

uint64_t MotionCost(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height, int32_t parity,
                    int32_t bx, int32_t by, MotionVector v) {
  const int32_t lines = height / 2;
  const int32_t x0 = bx * kMotionBlockPixels, x1 = std::min(x0 + kMotionBlockPixels, width);
  const int32_t i0 = by * kMotionBlockLines, i1 = std::min(i0 + kMotionBlockLines, lines);
  // Field line i of `from` is frame line 2i + parity; line r of `to` is frame
  // line 2r + 1 - parity. In eighths of `to`'s lines, the moved place is
  // 8i + 4 (2 parity - 1) + v.y; across, in quarter pixels, 4x + v.x.
  const int32_t fx = v.x & 3, fy = (4 * (2 * parity - 1) + v.y) & 7;
  // The shift rounds down, which matches the mask above for negative vectors: v.x = -1 gives dx =
  // -1 and fx = 3, that is -1 + 3/4 pixel.
  const int32_t dx = v.x >> 2;
  const int32_t w00 = (4 - fx) * (8 - fy), w01 = fx * (8 - fy), w10 = (4 - fx) * fy, w11 = fx * fy;
  uint64_t cost = 0;
  for (int32_t i = i0; i < i1; ++i) {
    const int32_t place = 8 * i + 4 * (2 * parity - 1) + v.y;
    const int32_t r = place >> 3;
    const uint16_t* top = to + static_cast<size_t>(Clamp(r, 0, lines - 1)) * width;
    const uint16_t* bottom = to + static_cast<size_t>(Clamp(r + 1, 0, lines - 1)) * width;
    const uint16_t* own = from + static_cast<size_t>(i) * width;
    for (int32_t x = x0; x < x1; ++x) {
      const int32_t left = Clamp(x + dx, 0, width - 1), right = Clamp(x + dx + 1, 0, width - 1);
      const int32_t moved = w00 * top[left] + w01 * top[right] + w10 * bottom[left] + w11 * bottom[right];
      const int32_t diff = 32 * own[x] - moved;
      cost += static_cast<uint64_t>(diff < 0 ? -diff : diff);
    }
  }
  return cost;
}

void EstimateMotion(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height, int32_t parity,
                    const MotionVector* hint, MotionVector* work, MotionVector* vectors, uint8_t* fits) {
  const int32_t across = MotionBlocksAcross(width), down = MotionBlocksDown(height);
  auto cost = [&](int32_t bx, int32_t by, MotionVector v) {
    return MotionCost(from, to, width, height, parity, bx, by, v);
  };
  for (int32_t by = 0; by < down; ++by)
    for (int32_t bx = 0; bx < across; ++bx) {
      // Candidates in order; a later one wins only by a lower cost.
      MotionVector candidates[5];
      int32_t count = 0;
      candidates[count++] = MotionVector();
      // Clamping the hint keeps every candidate in range, as the others are zero or winners of
      // earlier blocks.
      if (hint) candidates[count++] = Clamped(hint[by * across + bx]);
      // Blocks run row by row, so the left, upper and upper-right entries of work already hold
      // this call's winners.
      if (bx > 0) candidates[count++] = work[by * across + bx - 1];
      if (by > 0) candidates[count++] = work[(by - 1) * across + bx];
      if (by > 0 && bx + 1 < across) candidates[count++] = work[(by - 1) * across + bx + 1];
      MotionVector best = candidates[0];
      uint64_t bestCost = cost(bx, by, best);
      for (int32_t k = 1; k < count; ++k) {
        if (candidates[k] == best) continue;
        const uint64_t c = cost(bx, by, candidates[k]);
        if (c < bestCost) {
          best = candidates[k];
          bestCost = c;
        }
      }
      // Refinement: at steps of 2, 1, 1/2 and 1/4 pixel (line), move to the
      // best of the four neighbours (left, right, up, down) while one costs
      // less, at most 8 moves a step.
      for (int32_t step = 8; step >= 1; step >>= 1) {
        for (int32_t moves = 0; moves < 8; ++moves) {
          const MotionVector around[4] = {{best.x - step, best.y},
                                          {best.x + step, best.y},
                                          {best.x, best.y - step},
                                          {best.x, best.y + step}};
          MotionVector next = best;
          uint64_t nextCost = bestCost;
          for (const MotionVector& v : around) {
            if (!InRange(v)) continue;
            const uint64_t c = cost(bx, by, v);
            // Strictly lower: ties keep the present vector, and as the cost falls with each move
            // the search cannot circle.
            if (c < nextCost) {
              next = v;
              nextCost = c;
            }
          }
          if (next == best) break;
          best = next;
          bestCost = nextCost;
        }
      }
      work[by * across + bx] = best;
    }
  // The 3x3 median of each component, edge blocks repeated.
  for (int32_t by = 0; by < down; ++by)
    for (int32_t bx = 0; bx < across; ++bx) {
      int32_t xs[9], ys[9], n = 0;
      for (int32_t j = -1; j <= 1; ++j)
        for (int32_t i = -1; i <= 1; ++i) {
          // Reads the raw winners, not the medians being written, so smoothing does not depend on
          // block order. In a corner of a grid of 2 x 2 or more, the block itself counts four
          // times.
          const MotionVector& v = work[Clamp(by + j, 0, down - 1) * across + Clamp(bx + i, 0, across - 1)];
          xs[n] = v.x;
          ys[n] = v.y;
          ++n;
        }
      // Taken per component, the median can be a pair that no block chose, so its cost is computed
      // afresh below.
      const MotionVector m = {Median9(xs), Median9(ys)};
      vectors[by * across + bx] = m;
      // Edge blocks count only the pixels they have. A full block of 128 fits up to a cost of 14 *
      // 8192 * 128 / 4 = 3670016, a mean of 3.5 levels.
      const int32_t pixels = (std::min((bx + 1) * kMotionBlockPixels, width) - bx * kMotionBlockPixels) *
                             (std::min((by + 1) * kMotionBlockLines, height / 2) - by * kMotionBlockLines);
      // Cost is in 1/8192 levels: 32 times the prefilter's 256.
      fits[by * across + bx] =
          4 * cost(bx, by, m) <= static_cast<uint64_t>(kMotionMisfitQuarterLevels) * 8192u * pixels ? 1 : 0;
    }
}

}  // namespace velvane
