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

// A plane as Adaptive's decision reads it: line numbers outside the plane
// mirrored into it (-1 is line 1, `lines` is line lines - 2), columns
// clamped, samples clamped to the depth's maximum.
template <class Sample>
struct PlaneView {
  const std::vector<Sample>& samples;
  int32_t width;
  int32_t lines;
  int maximum;

  int64_t At(int32_t n, int32_t x) const {
    if (n < 0) n = -n;
    if (n >= lines) n = 2 * (lines - 1) - n;
    x = x < 0 ? 0 : x >= width ? width - 1 : x;
    if (n < 0 || n >= lines) std::abort();
    const int s = samples[n * width + x];
    return s < maximum ? s : maximum;
  }
};

// Adaptive's choice, pairs x blocks ((lines + 1) / 2 x ((width + 1) / 2 +
// 47) / 48), from the luma of a picture, by the rule of docs/adaptive.md
// ("how far the fields stand apart"), written out as plainly as it reads
// there: each sample's terms, their sums per pair and block, the sums of
// the wide and the near region, and the tests.
template <class Sample>
std::vector<uint8_t> AdaptiveChoices(const PlaneView<Sample>& y, bool sharp) {
  struct Sums {
    int64_t e0 = 0, ep = 0, em = 0, vn = 0, vd = 0, a0 = 0, a2 = 0, gs = 0, ga = 0, pa = 0, pb = 0;
  };
  const int32_t pairs = (y.lines + 1) / 2, blocks = ((y.width + 1) / 2 + 47) / 48;
  std::vector<Sums> cells(static_cast<size_t>(pairs) * blocks);
  for (int32_t n = 0; n < y.lines; ++n) {
    const int32_t s = n % 2 == 1 ? 1 : -1;
    for (int32_t x = 0; x < y.width; ++x) {
      Sums& c = cells[static_cast<size_t>(n / 2) * blocks + x / 96];
      const int64_t r0 = 2 * y.At(n, x) - y.At(n - 1, x) - y.At(n + 1, x);
      const int64_t rP = 2 * y.At(n, x) - y.At(n - 1, x - s) - y.At(n + 1, x - s);
      const int64_t rM = 2 * y.At(n, x) - y.At(n - 1, x + s) - y.At(n + 1, x + s);
      const int64_t g = s * (y.At(n - 1, x) - y.At(n + 1, x));
      const int64_t c2 = 2 * y.At(n, x) - y.At(n - 2, x) - y.At(n + 2, x);
      const int64_t f = y.At(n - 2, x) - y.At(n + 2, x);
      c.e0 += r0 * r0;
      c.ep += rP * rP;
      c.em += rM * rM;
      if (4 * std::abs(r0) < 3 * std::abs(g)) {
        c.vn += r0 * g;
        c.vd += g * g;
      }
      c.a0 += std::abs(r0);
      c.a2 += std::abs(c2);
      if (2 * std::abs(c2) < std::abs(f)) c.gs += g * g;
      c.ga += g * g;
      if (n % 2 == 1) {
        c.pa += (y.At(n, x) - y.At(n - 1, x)) * (y.At(n, x) - y.At(n - 1, x));
        c.pb += (y.At(n, x) - y.At(n + 1, x)) * (y.At(n, x) - y.At(n + 1, x));
      }
    }
  }
  auto region = [&](int32_t m, int32_t b, int32_t reach, int32_t across) {
    Sums r;
    for (int32_t mm = m - reach; mm <= m + reach; ++mm)
      for (int32_t bb = b - across; bb <= b + across; ++bb) {
        if (mm < 0 || mm >= pairs || bb < 0 || bb >= blocks) continue;
        const Sums& c = cells[static_cast<size_t>(mm) * blocks + bb];
        r.e0 += c.e0, r.ep += c.ep, r.em += c.em, r.vn += c.vn, r.vd += c.vd, r.a0 += c.a0;
        r.a2 += c.a2, r.gs += c.gs, r.ga += c.ga, r.pa += c.pa, r.pb += c.pb;
      }
    return r;
  };
  const int64_t t = sharp ? 3 : 6, u = sharp ? 4 : 5;
  std::vector<uint8_t> choices(cells.size(), 0);
  for (int32_t m = 0; m < pairs; ++m)
    for (int32_t b = 0; b < blocks; ++b) {
      const Sums w = region(m, b, 16, 2), nr = region(m, b, 2, 0);
      const int64_t wideCurve = w.em + w.ep - 2 * w.e0;
      const bool apart = w.a2 < w.a0 ||
                         4 * std::abs(w.em - w.ep) > t * (wideCurve > 0 ? wideCurve : 0) ||
                         8 * std::abs(w.vn) > u * w.vd;
      const int64_t nearCurve = nr.em + nr.ep - 2 * nr.e0;
      const bool oneInstant = nr.a2 >= nr.a0 && nearCurve > 0 &&
                              4 * std::abs(nr.em - nr.ep) <= 2 * nearCurve &&
                              8 * std::abs(nr.vn) <= 2 * nr.vd;
      const bool wholeLine =
          sharp && (8 * w.pa < w.pb || 8 * w.pb < w.pa) && 8 * w.gs > w.ga;
      choices[static_cast<size_t>(m) * blocks + b] = (apart && !oneInstant) || wholeLine ? 1 : 0;
    }
  return choices;
}

}  // namespace velvane_test
