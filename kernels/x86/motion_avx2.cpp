// SPDX-License-Identifier: MIT
// The motion estimate in AVX2. The search is the plain one, candidate for
// candidate and step for step; what is faster is the costing and what is
// left uncosted:
//
// - A block's cost takes 16 moved samples a line in two vectors of 32-bit
//   sums; at a whole pixel across, two loads a line instead of four. The prefiltered levels (0 .. 65280) do not fit a signed 16-bit
//   word, so they are biased by -32768 on load: vpmaddwd then gives the
//   bilinear sum of a pair of neighbours less 32768 times the pair's weights,
//   and the four weights always add up to 32, so the moved level is the sum
//   of two such products plus 2^20, which the block's own side takes off in
//   advance. Every sum is exact: at most 128 differences of at most
//   32 * 65280 each, below 2^31.
// - A costing that cannot win (its partial sum, after every second line of
//   the block, already reaches the cost it must beat) stops there.
// - A vector already costed for the block is not costed again: it lost to
//   a vector that costs no more than the current one (or was the current
//   one, or an earlier one that the current one beat), so it cannot win.
//   The fit of a block whose median is its own searched vector takes that
//   vector's cost.
// None of these changes a vector or a fit.
#include "kernels/x86/motion_avx2.h"

#include <immintrin.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace velvane {
namespace {

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

bool InRange(MotionVector v) {
  return v.x >= -kMotionRangeAcross && v.x <= kMotionRangeAcross && v.y >= -kMotionRangeDown &&
         v.y <= kMotionRangeDown;
}

MotionVector Clamped(MotionVector v) {
  return {Clamp(v.x, -kMotionRangeAcross, kMotionRangeAcross), Clamp(v.y, -kMotionRangeDown, kMotionRangeDown)};
}

// The 5th of 9 by a network of compare-exchanges.
int32_t Median9(int32_t* v) {
  auto order = [v](int i, int j) {
    const int32_t a = v[i], b = v[j];
    v[i] = std::min(a, b);
    v[j] = std::max(a, b);
  };
  order(1, 2); order(4, 5); order(7, 8); order(0, 1); order(3, 4); order(6, 7);
  order(1, 2); order(4, 5); order(7, 8); order(0, 3); order(5, 8); order(4, 7);
  order(3, 6); order(1, 4); order(2, 5); order(4, 7); order(4, 2); order(6, 4);
  order(4, 2);
  return v[4];
}

uint32_t Sum(__m256i v) {
  __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0x4e));
  s = _mm_add_epi32(s, _mm_shuffle_epi32(s, 0xb1));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(s));
}

// One block of `from`, ready to be costed against places moved into `to`.
// Its own samples are kept as 32 times the level less 2^20, in the order
// that unpacking pairs of 16-bit words gives (samples 0-3 and 8-11, then
// 4-7 and 12-15).
class BlockCoster {
 public:
  BlockCoster(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height, int32_t parity,
              int32_t bx, int32_t by)
      : to_(to), width_(width), lines_(height / 2), parity_(parity) {
    x0_ = bx * kMotionBlockPixels;
    columns_ = std::min(x0_ + kMotionBlockPixels, width) - x0_;
    i0_ = by * kMotionBlockLines;
    rows_ = std::min(i0_ + kMotionBlockLines, lines_) - i0_;
    const __m256i zero = _mm256_setzero_si256(), offset = _mm256_set1_epi32(1 << 20);
    for (int32_t i = 0; i < rows_; ++i) {
      const uint16_t* own = from + static_cast<size_t>(i0_ + i) * width + x0_;
      __m256i o;
      if (columns_ == kMotionBlockPixels) {
        o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(own));
      } else {
        alignas(32) uint16_t part[kMotionBlockPixels] = {};
        std::copy(own, own + columns_, part);
        o = _mm256_load_si256(reinterpret_cast<const __m256i*>(part));
      }
      own_[i][0] = _mm256_sub_epi32(_mm256_slli_epi32(_mm256_unpacklo_epi16(o, zero), 5), offset);
      own_[i][1] = _mm256_sub_epi32(_mm256_slli_epi32(_mm256_unpackhi_epi16(o, zero), 5), offset);
    }
    const __m256i count = _mm256_set1_epi32(columns_);
    mask_[0] = _mm256_cmpgt_epi32(count, _mm256_setr_epi32(0, 1, 2, 3, 8, 9, 10, 11));
    mask_[1] = _mm256_cmpgt_epi32(count, _mm256_setr_epi32(4, 5, 6, 7, 12, 13, 14, 15));
  }

  // The cost of v; once the partial sum reaches `bound`, some value of at
  // least `bound` instead.
  uint64_t Cost(MotionVector v, uint64_t bound) const {
    const int32_t fx = v.x & 3, fy = (4 * (2 * parity_ - 1) + v.y) & 7;
    const int32_t w00 = (4 - fx) * (8 - fy), w01 = fx * (8 - fy), w10 = (4 - fx) * fy, w11 = fx * fy;
    // A whole pixel across (fx = 0) pairs the samples of the two lines
    // instead of neighbours on one line.
    const bool whole = fx == 0;
    const __m256i upper = _mm256_set1_epi32(whole ? w00 | (w10 << 16) : w00 | (w01 << 16));
    const __m256i lower = _mm256_set1_epi32(w10 | (w11 << 16));
    const __m256i bias = _mm256_set1_epi16(static_cast<int16_t>(0x8000));
    const int32_t left = x0_ + (v.x >> 2);
    // Whether columns left .. left + 16 all lie in the line: then the moved
    // samples are loaded as they stand, otherwise gathered with the edges
    // repeated.
    const bool inside = left >= 0 && left + kMotionBlockPixels <= width_ - 1;
    const bool partial = columns_ < kMotionBlockPixels;
    const int32_t r0 = (8 * i0_ + 4 * (2 * parity_ - 1) + v.y) >> 3;
    alignas(32) uint16_t gathered[2][kMotionBlockPixels + 8];
    __m256i sum = _mm256_setzero_si256();
    // Lines r0 .. r0 + rows all in the field: one step of a line each.
    const bool linesInside = r0 >= 0 && r0 + rows_ <= lines_ - 1;
    const uint16_t* next = to_ + static_cast<ptrdiff_t>(linesInside ? r0 : 0) * width_ + (inside ? left : 0);
    for (int32_t i = 0; i < rows_; ++i) {
      const uint16_t* top;
      const uint16_t* bottom;
      if (linesInside) {
        top = next;
        next += width_;
        bottom = next;
      } else {
        top = to_ + static_cast<size_t>(Clamp(r0 + i, 0, lines_ - 1)) * width_ + (inside ? left : 0);
        bottom = to_ + static_cast<size_t>(Clamp(r0 + i + 1, 0, lines_ - 1)) * width_ + (inside ? left : 0);
      }
      if (!inside) {
        for (int32_t x = 0; x <= kMotionBlockPixels; ++x) {
          const int32_t q = Clamp(left + x, 0, width_ - 1);
          gathered[0][x] = top[q];
          gathered[1][x] = bottom[q];
        }
        top = gathered[0];
        bottom = gathered[1];
      }
      __m256i lo, hi;
      const __m256i a = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top)), bias);
      const __m256i c = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom)), bias);
      if (whole) {
        // No weight across: each moved sample is a pair from the two lines.
        lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(a, c), upper);
        hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(a, c), upper);
      } else {
        const __m256i b = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 1)), bias);
        const __m256i d = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + 1)), bias);
        lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), upper),
                              _mm256_madd_epi16(_mm256_unpacklo_epi16(c, d), lower));
        hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), upper),
                              _mm256_madd_epi16(_mm256_unpackhi_epi16(c, d), lower));
      }
      __m256i dlo = _mm256_abs_epi32(_mm256_sub_epi32(own_[i][0], lo));
      __m256i dhi = _mm256_abs_epi32(_mm256_sub_epi32(own_[i][1], hi));
      if (partial) {
        dlo = _mm256_and_si256(dlo, mask_[0]);
        dhi = _mm256_and_si256(dhi, mask_[1]);
      }
      sum = _mm256_add_epi32(sum, _mm256_add_epi32(dlo, dhi));
      if ((i & 1) != 0 && i + 1 < rows_) {
        const uint64_t sofar = Sum(sum);
        if (sofar >= bound) return sofar;
      }
    }
    return Sum(sum);
  }

 private:
  const uint16_t* to_;
  int32_t width_, lines_, parity_;
  int32_t x0_, columns_, i0_, rows_;
  __m256i own_[kMotionBlockLines][2];
  __m256i mask_[2];
};

constexpr uint64_t kNoBound = std::numeric_limits<uint64_t>::max();

// r0 + r4 + 4 (r1 + r3) + 6 r2, in 16-bit words (at most 65280).
__m256i Taps(__m256i r0, __m256i r1, __m256i r2, __m256i r3, __m256i r4) {
  const __m256i outer = _mm256_add_epi16(r0, r4);
  const __m256i inner = _mm256_slli_epi16(_mm256_add_epi16(r1, r3), 2);
  const __m256i middle = _mm256_add_epi16(_mm256_slli_epi16(r2, 2), _mm256_slli_epi16(r2, 1));
  return _mm256_add_epi16(_mm256_add_epi16(outer, inner), middle);
}

int32_t PlainTaps(int32_t r0, int32_t r1, int32_t r2, int32_t r3, int32_t r4) {
  return r0 + r4 + 4 * (r1 + r3) + 6 * r2;
}

}  // namespace

void PrefilterField_AVX2(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, int32_t parity,
                         uint16_t* field) {
  const int32_t lines = height / 2;
  // The column sums of one line with two repeated edge columns either side.
  std::vector<uint16_t> down(static_cast<size_t>(width) + 4);
  uint16_t* sums = down.data() + 2;
  auto row = [&](int32_t i) {
    return luma + static_cast<ptrdiff_t>(2 * Clamp(i, 0, lines - 1) + parity) * pitch;
  };
  for (int32_t i = 0; i < lines; ++i) {
    const uint8_t* r[5];
    for (int32_t k = 0; k < 5; ++k) r[k] = row(i - 2 + k);
    int32_t x = 0;
    auto load = [&](int32_t k) {
      return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r[k] + x)));
    };
    for (; x + 16 <= width; x += 16)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + x), Taps(load(0), load(1), load(2), load(3), load(4)));
    for (; x < width; ++x) sums[x] = static_cast<uint16_t>(PlainTaps(r[0][x], r[1][x], r[2][x], r[3][x], r[4][x]));
    sums[-2] = sums[-1] = sums[0];
    sums[width] = sums[width + 1] = sums[width - 1];
    uint16_t* out = field + static_cast<size_t>(i) * width;
    x = 0;
    auto at = [&](int32_t a) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + x - 2 + a)); };
    for (; x + 16 <= width; x += 16)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), Taps(at(0), at(1), at(2), at(3), at(4)));
    for (; x < width; ++x)
      out[x] = static_cast<uint16_t>(PlainTaps(sums[x - 2], sums[x - 1], sums[x], sums[x + 1], sums[x + 2]));
  }
}

uint64_t MotionCost_AVX2(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height,
                         int32_t parity, int32_t bx, int32_t by, MotionVector v) {
  return BlockCoster(from, to, width, height, parity, bx, by).Cost(v, kNoBound);
}

void EstimateMotion_AVX2(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height,
                         int32_t parity, const MotionVector* hint, MotionVector* work, MotionVector* vectors,
                         uint8_t* fits) {
  const int32_t across = MotionBlocksAcross(width), down = MotionBlocksDown(height);
  // The cost of each block's searched vector.
  std::vector<uint64_t> searched(static_cast<size_t>(across) * down);
  for (int32_t by = 0; by < down; ++by)
    for (int32_t bx = 0; bx < across; ++bx) {
      const BlockCoster block(from, to, width, height, parity, bx, by);
      MotionVector candidates[5];
      int32_t count = 0;
      candidates[count++] = MotionVector();
      if (hint) candidates[count++] = Clamped(hint[by * across + bx]);
      if (bx > 0) candidates[count++] = work[by * across + bx - 1];
      if (by > 0) candidates[count++] = work[(by - 1) * across + bx];
      if (by > 0 && bx + 1 < across) candidates[count++] = work[(by - 1) * across + bx + 1];
      // Every vector costed so far, in a small open-addressed set: none of
      // them can win again, for each lost to a vector no dearer than the
      // current one (or was it).
      // At most 5 candidates and 4 steps of 8 moves of 4: 133 of 256 slots.
      uint16_t seen[256];
      std::fill(seen, seen + 256, uint16_t{0});
      auto unseen = [&](MotionVector v) {
        const uint16_t key = static_cast<uint16_t>(((v.x + 128) << 7 | (v.y + 64)) + 1);
        for (uint32_t h = (key * 40503u) >> 8 & 255;; h = (h + 1) & 255) {
          if (seen[h] == key) return false;
          if (seen[h] == 0) {
            seen[h] = key;
            return true;
          }
        }
      };
      MotionVector best = candidates[0];
      uint64_t bestCost = block.Cost(best, kNoBound);
      unseen(best);
      for (int32_t k = 1; k < count; ++k) {
        if (!unseen(candidates[k])) continue;
        const uint64_t c = block.Cost(candidates[k], bestCost);
        if (c < bestCost) {
          best = candidates[k];
          bestCost = c;
        }
      }
      for (int32_t step = 8; step >= 1; step >>= 1) {
        for (int32_t moves = 0; moves < 8; ++moves) {
          const MotionVector around[4] = {{best.x - step, best.y},
                                          {best.x + step, best.y},
                                          {best.x, best.y - step},
                                          {best.x, best.y + step}};
          int32_t chosen = -1;
          uint64_t nextCost = bestCost;
          for (int32_t k = 0; k < 4; ++k) {
            if (!InRange(around[k]) || !unseen(around[k])) continue;
            const uint64_t c = block.Cost(around[k], nextCost);
            if (c < nextCost) {
              chosen = k;
              nextCost = c;
            }
          }
          if (chosen < 0) break;
          best = around[chosen];
          bestCost = nextCost;
        }
      }
      work[by * across + bx] = best;
      searched[static_cast<size_t>(by) * across + bx] = bestCost;
    }
  for (int32_t by = 0; by < down; ++by)
    for (int32_t bx = 0; bx < across; ++bx) {
      int32_t xs[9], ys[9], n = 0;
      for (int32_t j = -1; j <= 1; ++j)
        for (int32_t i = -1; i <= 1; ++i) {
          const MotionVector& v = work[Clamp(by + j, 0, down - 1) * across + Clamp(bx + i, 0, across - 1)];
          xs[n] = v.x;
          ys[n] = v.y;
          ++n;
        }
      const MotionVector m = {Median9(xs), Median9(ys)};
      const size_t b = static_cast<size_t>(by) * across + bx;
      vectors[b] = m;
      const int32_t pixels = (std::min((bx + 1) * kMotionBlockPixels, width) - bx * kMotionBlockPixels) *
                             (std::min((by + 1) * kMotionBlockLines, height / 2) - by * kMotionBlockLines);
      const uint64_t limit = static_cast<uint64_t>(kMotionMisfitQuarterLevels) * 8192u * pixels;
      // 4 cost <= limit, limit a multiple of 4: the cost is below limit / 4 + 1.
      const uint64_t cost = m == work[b] ? searched[b]
                                         : BlockCoster(from, to, width, height, parity, bx, by).Cost(m, limit / 4 + 1);
      fits[b] = 4 * cost <= limit ? 1 : 0;
    }
}

}  // namespace velvane
