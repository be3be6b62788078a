// SPDX-License-Identifier: MIT
// The line rules of Progressive and Interlaced, and Adaptive's choice, on
// samples of any depth: the byte reference (tests/reference.cpp) and the
// word reference (tests/word_reference.cpp) both build their frames on them.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace velvane_test {

// Chroma line k of one plane, read at one column, clamped to the depth's
// maximum (255 for bytes: no clamp).
template <class Sample>
struct ChromaColumn {
  const std::vector<Sample>& plane;
  int32_t chromaWidth;
  int32_t lines;
  int32_t x;
  int maximum;

  int operator()(int32_t k) const {
    if (k < 0 || k >= lines) std::abort();  // a rule below named a missing line
    const int s = plane[k * chromaWidth + x];
    return s < maximum ? s : maximum;
  }
};

// Progressive: chroma line k sits between picture lines 2k and 2k + 1.
// Line 0 copies c0; line 2k + 1 is 3/4 c(k) + 1/4 c(k + 1); line 2k + 2 is
// 3/4 c(k + 1) + 1/4 c(k). A line whose farther chroma line is missing (the
// last line of an even height) copies the nearer one.
template <class Sample>
inline int ProgressiveChroma(const ChromaColumn<Sample>& c, int32_t line) {
  if (line == 0) return c(0);
  if (line % 2 == 1) {
    const int32_t k = (line - 1) / 2;
    if (k + 1 >= c.lines) return c(k);
    return (3 * c(k) + c(k + 1) + 2) >> 2;
  }
  const int32_t k = (line - 2) / 2;
  return (3 * c(k + 1) + c(k) + 2) >> 2;
}

// Interlaced, field by field. Top field: picture lines 2n, chroma lines
// T(j) = c(2j), a quarter field line below field line 2j. Bottom field:
// picture lines 2n + 1, chroma lines B(j) = c(2j + 1), three quarters below.
// Field line 0 copies the first field chroma line; field lines 2k + 1 and
// 2k + 2 blend field chroma lines k and k + 1, or copy k when k + 1 is
// missing (the last field line of a height that is a multiple of 4).
template <class Sample>
inline int InterlacedChroma(const ChromaColumn<Sample>& c, int32_t line) {
  const bool top = line % 2 == 0;
  const int32_t n = line / 2;
  auto field = [&](int32_t j) { return c(2 * j + (top ? 0 : 1)); };
  auto exists = [&](int32_t j) { return 2 * j + (top ? 0 : 1) < c.lines; };
  if (n == 0) return field(0);
  const int32_t k = (n - 1) / 2;
  if (!exists(k + 1)) return field(k);
  const bool odd = n % 2 == 1;  // field line 2k + 1
  if (top) {
    if (odd) return (5 * field(k) + 3 * field(k + 1) + 4) >> 3;
    return (1 * field(k) + 7 * field(k + 1) + 4) >> 3;
  }
  if (odd) return (7 * field(k) + 1 * field(k + 1) + 4) >> 3;
  return (3 * field(k) + 5 * field(k + 1) + 4) >> 3;
}

// Top siting: chroma line k sits on picture line 2k. Line 2k copies c(k);
// line 2k + 1 lies half-way between c(k) and c(k + 1) and takes their mean,
// rounded up, or copies c(k) when c(k + 1) is missing.
template <class Sample>
inline int ProgressiveTopChroma(const ChromaColumn<Sample>& c, int32_t line) {
  const int32_t k = line / 2;
  if (line % 2 == 0 || k + 1 >= c.lines) return c(k);
  return (c(k) + c(k + 1) + 1) >> 1;
}

// Top siting, field by field: field chroma line j (T(j) = c(2j), B(j) =
// c(2j + 1)) sits on the field's own line 2j, in both fields. A field line
// copies the chroma line it sits on, takes the rounded-up mean of the two it
// lies half-way between, and copies the field's last chroma line where it
// lies past it.
template <class Sample>
inline int InterlacedTopChroma(const ChromaColumn<Sample>& c, int32_t line) {
  const int32_t parity = line % 2;
  const int32_t n = line / 2;
  auto field = [&](int32_t j) { return c(2 * j + parity); };
  const int32_t last = (c.lines - parity + 1) / 2 - 1;  // the field's last chroma line
  const int32_t j = n / 2;
  if (j >= last) return field(last);
  if (n % 2 == 0) return field(j);
  return (field(j) + field(j + 1) + 1) >> 1;
}

// Adaptive mode's misfits: how far line n of a plane lies from the rounded
// mean of its neighbours one line away (the other field) and two lines away
// (its own field). Lines past an edge are mirrored back into the plane;
// samples are clamped to the depth's maximum.
template <class Sample>
struct PlaneView {
  const std::vector<Sample>& samples;
  int32_t width;
  int32_t lines;
  int maximum;

  int At(int32_t n, int32_t x) const {
    if (n < 0) n = -n;
    if (n >= lines) n = 2 * (lines - 1) - n;
    if (n < 0 || n >= lines || x < 0 || x >= width) std::abort();
    const int s = samples[n * width + x];
    return s < maximum ? s : maximum;
  }
  int Misfit(int32_t n, int32_t x, int32_t distance) const {
    return std::abs(At(n, x) - ((At(n - distance, x) + At(n + distance, x) + 1) >> 1));
  }
};

// Adaptive's choice, pairs x blocks, from the planes of a picture `width`
// luma samples wide; `floor` is added to every misfit sum (16 at 8 bits).
template <class Sample>
std::vector<uint8_t> AdaptiveChoices(const PlaneView<Sample>& y, const PlaneView<Sample>& u,
                                     const PlaneView<Sample>& v, int64_t floor) {
  const int32_t cw = u.width;
  const int32_t ch = u.lines;
  const int32_t blocks = (cw + 47) / 48;
  std::vector<uint8_t> choices(static_cast<size_t>(ch * blocks), 0);
  for (int32_t m = 0; m < ch; ++m) {
    for (int32_t b = 0; b < blocks; ++b) {
      // The block's 48 chroma columns and 96 luma columns, cut at the
      // picture's right edge.
      int64_t chromaFrame = 0, chromaField = 0, lumaFrame = 0, lumaField = 0;
      for (int32_t x = 48 * b; x < 48 * (b + 1) && x < cw; ++x) {
        for (int32_t k = m - 1; k <= m + 1; ++k) {
          if (k < 0 || k >= ch) continue;
          chromaFrame += u.Misfit(k, x, 1) + v.Misfit(k, x, 1);
          chromaField += u.Misfit(k, x, 2) + v.Misfit(k, x, 2);
        }
      }
      for (int32_t x = 96 * b; x < 96 * (b + 1) && x < y.width; ++x) {
        lumaFrame += y.Misfit(2 * m, x, 1);
        lumaField += y.Misfit(2 * m, x, 2);
      }
      // Chroma decides; luma adds weight only when it points to combing.
      const int64_t lumaFieldOrLess = lumaField < lumaFrame ? lumaField : lumaFrame;
      const bool interlaced =
          (chromaField + floor) * (lumaFieldOrLess + floor) < (chromaFrame + floor) * (lumaFrame + floor);
      choices[m * blocks + b] = interlaced ? 1 : 0;
    }
  }
  return choices;
}

}  // namespace velvane_test
