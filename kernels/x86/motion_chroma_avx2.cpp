// SPDX-License-Identifier: MIT
// The motion-compensated chroma's rebuild in AVX2, eight chroma columns at a
// time: a motion block is 16 pixels, 8 chroma columns, wide, so in each such
// group of a line the vectors, the usable neighbours and the Adaptive
// decision (96 pixels, 6 groups) are the same, and so are the cubic phases.
//
// Each cubic sample of the completion has phase 0 one way: the neighbour's
// line is taken at a whole line and moved across, the own lines at a whole
// column and moved down. Its 2^26ths are so 8192 times a sum of four taps in
// 8192ths, which fits 32 bits, and Round(8192 s, 26) is (s + 2^12) >> 13,
// Round(8192 s, 27) is (s + 2^13) >> 14: the plain bytes exactly. Groups that
// a line does not fill, and moved columns that reach past the line's ends,
// take the same sums column by column.
#include <immintrin.h>

#include <algorithm>

#include "kernels/x86/motion_avx2.h"

namespace velvane {
namespace {

constexpr int32_t kGroup = 8;            // chroma columns of a motion block
constexpr int32_t kDecisionPixels = 96;  // the Adaptive decision's block width

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

struct CubicTable {
  CubicTaps phase[16];
};
constexpr CubicTable MakeCubicTable() {
  CubicTable t{};
  for (int32_t i = 0; i < 16; ++i) t.phase[i] = MotionCubicAt(i);
  return t;
}
constexpr CubicTable kCubic = MakeCubicTable();

// One field's chroma lines of a plane: field line r is plane line 2r + parity.
struct FieldLines {
  const uint8_t* plane;
  int32_t pitch;
  int32_t parity;
  int32_t lines;
  int32_t width;
  const uint8_t* Line(int32_t r) const {
    return plane + static_cast<ptrdiff_t>(2 * Clamp(r, 0, lines - 1) + parity) * pitch;
  }
};

// The field at line row16 / 16, column c, in 8192ths.
int32_t Down(const FieldLines& f, int32_t row16, int32_t c) {
  const CubicTaps& w = kCubic.phase[row16 & 15];
  const int32_t r0 = row16 >> 4;
  int32_t sum = 0;
  for (int32_t b = 0; b < 4; ++b) sum += w.w[b] * f.Line(r0 - 1 + b)[c];
  return sum;
}

// The field's line r at column col16 / 16, in 8192ths.
int32_t Across(const FieldLines& f, int32_t r, int32_t col16) {
  const CubicTaps& w = kCubic.phase[col16 & 15];
  const int32_t c0 = col16 >> 4;
  const uint8_t* line = f.Line(r);
  int32_t sum = 0;
  for (int32_t a = 0; a < 4; ++a) sum += w.w[a] * line[Clamp(c0 - 1 + a, 0, f.width - 1)];
  return sum;
}

__m256i Widen(const uint8_t* p) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}

// Down for columns c0 .. c0 + 7.
__m256i DownGroup(const FieldLines& f, int32_t row16, int32_t c0) {
  const CubicTaps& w = kCubic.phase[row16 & 15];
  const int32_t r0 = row16 >> 4;
  __m256i sum = _mm256_setzero_si256();
  for (int32_t b = 0; b < 4; ++b)
    sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(_mm256_set1_epi32(w.w[b]), Widen(f.Line(r0 - 1 + b) + c0)));
  return sum;
}

// Across for columns c0 .. c0 + 7 moved by vx quarter pixels (2 vx
// sixteenths of a chroma column).
__m256i AcrossGroup(const FieldLines& f, int32_t r, int32_t c0, int32_t vx) {
  const int32_t first = c0 + ((2 * vx) >> 4) - 1;
  if (first < 0 || first + kGroup + 2 > f.width - 1) {
    alignas(32) int32_t sums[kGroup];
    for (int32_t i = 0; i < kGroup; ++i) sums[i] = Across(f, r, 16 * (c0 + i) + 2 * vx);
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(sums));
  }
  const CubicTaps& w = kCubic.phase[(2 * vx) & 15];
  const uint8_t* line = f.Line(r) + first;
  __m256i sum = _mm256_setzero_si256();
  for (int32_t a = 0; a < 4; ++a)
    sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(_mm256_set1_epi32(w.w[a]), Widen(line + a)));
  return sum;
}

// (s + 2^(shift - 1)) >> shift, clamped to bytes, into out[0 .. 7].
void StoreRounded(__m256i s, int32_t shift, uint8_t* out) {
  const __m256i v = _mm256_sra_epi32(_mm256_add_epi32(s, _mm256_set1_epi32(1 << (shift - 1))),
                                     _mm_cvtsi32_si128(shift));
  const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}

uint8_t Rounded(int32_t s, int32_t shift) {
  const int32_t v = (s + (1 << (shift - 1))) >> shift;
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// A six-tap kernel of a recipe on lines `pitch` apart, columns c0 .. c1 - 1.
void SharpRun(const SharpRecipe& r, const uint8_t* plane, int32_t pitch, int32_t c0, int32_t c1, uint8_t* out) {
  const uint8_t* line[kSharpTaps];
  for (int32_t i = 0; i < kSharpTaps; ++i) line[i] = plane + static_cast<ptrdiff_t>(r.line[i]) * pitch;
  int32_t c = c0;
  if (c1 - c0 == kGroup) {
    __m256i sum = _mm256_set1_epi32(32);
    for (int32_t i = 0; i < kSharpTaps; ++i)
      sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(_mm256_set1_epi32(r.kernel->weight[i]), Widen(line[i] + c0)));
    // A negative sum shifts to a negative value, which packs to 0.
    const __m256i v = _mm256_srai_epi32(sum, 6);
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + c0), _mm_packus_epi16(words, words));
    return;
  }
  for (; c < c1; ++c)
    out[c] = SharpSample(*r.kernel, line[0][c], line[1][c], line[2][c], line[3][c], line[4][c], line[5][c]);
}

void RebuildField(const uint8_t* plane, int32_t planePitch, const uint8_t* beforePlane, int32_t beforePitch,
                  const uint8_t* afterPlane, int32_t afterPitch, int32_t width, int32_t height, int32_t parity,
                  const uint8_t* decisions, MotionWorkspace* ws, uint8_t* out, int32_t pitch) {
  const int32_t chromaWidth = (width + 1) / 2, chromaLines = height / 2;
  const int32_t across = MotionBlocksAcross(width);
  const int32_t decisionBlocks = (width + kDecisionPixels - 1) / kDecisionPixels;
  const int32_t groups = (chromaWidth + kGroup - 1) / kGroup;
  const int32_t other = 1 - parity;
  const MotionEstimate beforeEstimate = parity == 0 ? kTopBefore : kBottomBefore;
  const MotionEstimate afterEstimate = parity == 0 ? kTopAfter : kBottomAfter;
  const MotionEstimate sameFrame = parity == 0 ? afterEstimate : beforeEstimate;
  const FieldLines own = {plane, planePitch, parity, chromaLines / 2, chromaWidth};
  const FieldLines before = {beforePlane, beforePitch, other, chromaLines / 2, chromaWidth};
  const FieldLines after = {afterPlane, afterPitch, other, chromaLines / 2, chromaWidth};
  auto usable = [&](MotionEstimate e, int32_t b) {
    if (!ws->present[e] || ws->fits[e][b] == 0) return false;
    const int32_t y = ws->vectors[e][b].y, landing = y - 16 * ((y + 8) >> 4);
    return landing >= -kMotionLanding && landing <= kMotionLanding;
  };

  uint8_t* both = ws->lines.data();
  uint8_t* alone = both + static_cast<size_t>(chromaLines) * chromaWidth;
  for (int32_t j = 0; j < chromaLines; ++j) {
    uint8_t* line = both + static_cast<size_t>(j) * chromaWidth;
    uint8_t* lineAlone = alone + static_cast<size_t>(j) * chromaWidth;
    const uint8_t* source = plane + static_cast<ptrdiff_t>(j) * planePitch;
    if ((j & 1) == parity) {
      std::copy(source, source + chromaWidth, line);
      std::copy(source, source + chromaWidth, lineAlone);
      continue;
    }
    const int32_t k = (j - other) / 2, place = 8 * (j - parity);
    const int32_t row = (j / kMotionBlockLines) * across;
    const int32_t rowAbove = (std::max(j - 1, 0) / kMotionBlockLines) * across;
    const int32_t rowBelow = (std::min(j + 1, chromaLines - 1) / kMotionBlockLines) * across;
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t c0 = g * kGroup, c1 = std::min(c0 + kGroup, chromaWidth);
      const int32_t b = row + g;
      const bool useBefore = usable(beforeEstimate, b) && usable(beforeEstimate, rowAbove + g) &&
                             usable(beforeEstimate, rowBelow + g);
      const bool useAfter =
          usable(afterEstimate, b) && usable(afterEstimate, rowAbove + g) && usable(afterEstimate, rowBelow + g);
      const bool useSame = parity == 0 ? useAfter : useBefore;
      const MotionVector vb = ws->vectors[beforeEstimate][b], va = ws->vectors[afterEstimate][b];
      const int32_t rb = (vb.y + 8) >> 4, eb = vb.y - 16 * rb, ra = (va.y + 8) >> 4, ea = va.y - 16 * ra;
      if (c1 - c0 == kGroup) {
        const __m256i between = DownGroup(own, place, c0);
        __m256i fromBefore = _mm256_setzero_si256(), fromAfter = _mm256_setzero_si256();
        if (useBefore)
          fromBefore = _mm256_sub_epi32(_mm256_add_epi32(AcrossGroup(before, k + rb, c0, vb.x), between),
                                        DownGroup(own, place - eb, c0));
        if (useAfter)
          fromAfter = _mm256_sub_epi32(_mm256_add_epi32(AcrossGroup(after, k + ra, c0, va.x), between),
                                       DownGroup(own, place - ea, c0));
        if (useBefore && useAfter)
          StoreRounded(_mm256_add_epi32(fromBefore, fromAfter), 14, line + c0);
        else if (useBefore || useAfter)
          StoreRounded(_mm256_add_epi32(fromBefore, fromAfter), 13, line + c0);
        else
          StoreRounded(between, 13, line + c0);
        if (useSame)
          StoreRounded(parity == 0 ? fromAfter : fromBefore, 13, lineAlone + c0);
        else
          std::copy(source + c0, source + c1, lineAlone + c0);
        continue;
      }
      for (int32_t c = c0; c < c1; ++c) {
        const int32_t between = Down(own, place, c);
        int32_t fromBefore = 0, fromAfter = 0;
        if (useBefore) fromBefore = Across(before, k + rb, 16 * c + 2 * vb.x) + between - Down(own, place - eb, c);
        if (useAfter) fromAfter = Across(after, k + ra, 16 * c + 2 * va.x) + between - Down(own, place - ea, c);
        if (useBefore && useAfter)
          line[c] = Rounded(fromBefore + fromAfter, 14);
        else if (useBefore || useAfter)
          line[c] = Rounded(fromBefore + fromAfter, 13);
        else
          line[c] = Rounded(between, 13);
        lineAlone[c] = useSame ? Rounded(parity == 0 ? fromAfter : fromBefore, 13) : source[c];
      }
    }
  }

  for (int32_t t = 0; t < chromaLines; ++t) {
    const int32_t d = 2 * t + parity;
    const SharpRecipe frameRecipe = ProgressiveRecipeOf(kSharpCentre, d, chromaLines);
    const SharpRecipe fieldRecipe = InterlacedRecipeOf(kSharpCentre, d, chromaLines);
    SharpRecipe completedRecipe = frameRecipe;
    completedRecipe.kernel = &kMotionKernels[d & 3];
    uint8_t* outLine = out + static_cast<ptrdiff_t>(d) * pitch;
    const int32_t row = (t / kMotionBlockLines) * across;
    for (int32_t g = 0; g < groups; ++g) {
      const int32_t c0 = g * kGroup, c1 = std::min(c0 + kGroup, chromaWidth);
      const int32_t b = row + g;
      const uint8_t interlaced = decisions[static_cast<size_t>(t) * decisionBlocks + (2 * c0) / kDecisionPixels];
      if (interlaced == 0) {
        if (usable(sameFrame, b))
          SharpRun(frameRecipe, alone, chromaWidth, c0, c1, outLine);
        else
          SharpRun(frameRecipe, plane, planePitch, c0, c1, outLine);
      } else if (usable(beforeEstimate, b) || usable(afterEstimate, b)) {
        SharpRun(completedRecipe, both, chromaWidth, c0, c1, outLine);
      } else {
        SharpRun(fieldRecipe, plane, planePitch, c0, c1, outLine);
      }
    }
  }
}

}  // namespace

void RebuildMotionChroma_AVX2(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                              int32_t width, int32_t height, const uint8_t* decisions, MotionWorkspace* ws,
                              uint8_t* u, uint8_t* v, int32_t pitch) {
  ForEachMotionField(before, frame, after, u, v,
                     [&](const uint8_t* plane, int32_t planePitch, const uint8_t* beforePlane,
                         int32_t beforePitch, const uint8_t* afterPlane, int32_t afterPitch, int32_t parity,
                         uint8_t* out) {
                       RebuildField(plane, planePitch, beforePlane, beforePitch, afterPlane, afterPitch,
                                    width, height, parity, decisions, ws, out, pitch);
                     });
}

}  // namespace velvane
