#include "tests/reference.h"

#include <cstdlib>

namespace velvane_test {

namespace {

// Chroma line k of one plane, read at one column.
struct ChromaColumn {
  const std::vector<uint8_t>& plane;
  int32_t chromaWidth;
  int32_t lines;
  int32_t x;

  int operator()(int32_t k) const {
    if (k < 0 || k >= lines) std::abort();  // a rule below named a missing line
    return plane[k * chromaWidth + x];
  }
};

// Progressive: chroma line k sits between picture lines 2k and 2k + 1.
// Line 0 copies c0; line 2k + 1 is 3/4 c(k) + 1/4 c(k + 1); line 2k + 2 is
// 3/4 c(k + 1) + 1/4 c(k). A line whose farther chroma line is missing (the
// last line of an even height) copies the nearer one.
int ProgressiveChroma(const ChromaColumn& c, int32_t line) {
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
int InterlacedChroma(const ChromaColumn& c, int32_t line) {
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

// A middle line of Automatic mode, group g = line / 4, as the detecting
// schedule names it: the interlaced blend when flagged, else the progressive
// blend of the two nearest chroma lines.
int AutomaticMiddleChroma(const ChromaColumn& c, int32_t line, bool flagged) {
  const int32_t g = line / 4;
  switch (line % 4) {
    case 0:
      return flagged ? (7 * c(2 * g) + c(2 * g - 2) + 4) >> 3
                     : (3 * c(2 * g) + c(2 * g - 1) + 2) >> 2;
    case 1:
      return flagged ? (3 * c(2 * g - 1) + 5 * c(2 * g + 1) + 4) >> 3
                     : (3 * c(2 * g) + c(2 * g + 1) + 2) >> 2;
    case 2:
      return flagged ? (3 * c(2 * g + 2) + 5 * c(2 * g) + 4) >> 3
                     : (3 * c(2 * g + 1) + c(2 * g) + 2) >> 2;
    default:
      return flagged ? (7 * c(2 * g + 1) + c(2 * g + 3) + 4) >> 3
                     : (3 * c(2 * g + 1) + c(2 * g + 2) + 2) >> 2;
  }
}

// The comb flags that a middle line reads: those of the two chroma lines the
// progressive formula blends for it.
bool MiddleLineFlagged(const std::vector<uint8_t>& flags, int32_t chromaWidth, int32_t line,
                       int32_t x) {
  const int32_t g = line / 4;
  int32_t first = 0;
  switch (line % 4) {
    case 0: first = 2 * g - 1; break;
    case 1: first = 2 * g; break;
    case 2: first = 2 * g; break;
    default: first = 2 * g + 1; break;
  }
  return flags[first * chromaWidth + x] != 0 || flags[(first + 1) * chromaWidth + x] != 0;
}

// Adaptive mode's misfits: how far line n of a plane lies from the rounded
// mean of its neighbours one line away (the other field) and two lines away
// (its own field). Lines past an edge are mirrored back into the plane.
struct PlaneView {
  const std::vector<uint8_t>& samples;
  int32_t width;
  int32_t lines;

  int At(int32_t n, int32_t x) const {
    if (n < 0) n = -n;
    if (n >= lines) n = 2 * (lines - 1) - n;
    if (n < 0 || n >= lines || x < 0 || x >= width) std::abort();
    return samples[n * width + x];
  }
  int Misfit(int32_t n, int32_t x, int32_t distance) const {
    return std::abs(At(n, x) - ((At(n - distance, x) + At(n + distance, x) + 1) >> 1));
  }
};

}  // namespace

std::vector<uint8_t> ReferenceAdaptiveChoices(const Frame420& source) {
  const int32_t cw = source.chromaWidth();
  const int32_t ch = source.chromaLines();
  const int32_t blocks = (cw + 47) / 48;
  const PlaneView y{source.y, source.width, source.height};
  const PlaneView u{source.u, cw, ch};
  const PlaneView v{source.v, cw, ch};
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
      for (int32_t x = 96 * b; x < 96 * (b + 1) && x < source.width; ++x) {
        lumaFrame += y.Misfit(2 * m, x, 1);
        lumaField += y.Misfit(2 * m, x, 2);
      }
      // Chroma decides; luma adds weight only when it points to combing.
      const int64_t lumaFieldOrLess = lumaField < lumaFrame ? lumaField : lumaFrame;
      const bool interlaced =
          (chromaField + 16) * (lumaFieldOrLess + 16) < (chromaFrame + 16) * (lumaFrame + 16);
      choices[m * blocks + b] = interlaced ? 1 : 0;
    }
  }
  return choices;
}

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::Progressive: return "Progressive";
    case Mode::Interlaced: return "Interlaced";
    case Mode::Automatic: return "Automatic";
    case Mode::Test: return "Test";
    case Mode::Adaptive: return "Adaptive";
  }
  return "?";
}

const char* LayoutName(Layout layout) {
  switch (layout) {
    case Layout::YUY2: return "YUY2";
    case Layout::UYVY: return "UYVY";
    case Layout::Planar: return "planar 4:2:2";
  }
  return "?";
}

Frame420::Frame420(int32_t w, int32_t h)
    : width(w),
      height(h),
      y(static_cast<size_t>(w * h)),
      u(static_cast<size_t>(ChromaWidthOf(w) * ChromaLinesOf(h))),
      v(static_cast<size_t>(ChromaWidthOf(w) * ChromaLinesOf(h))) {}

Frame422::Frame422(Layout l, int32_t w, int32_t h) : layout(l), width(w), height(h) {
  for (int32_t p = 0; p < planeCount(); ++p) {
    planes[p].assign(static_cast<size_t>(bytesPerRow(p) * h), 0);
  }
}

int32_t Frame422::bytesPerRow(int32_t plane) const {
  if (layout != Layout::Planar) return plane == 0 ? 4 * ChromaWidthOf(width) : 0;
  return plane == 0 ? width : ChromaWidthOf(width);
}

bool IsMiddleLine(int32_t height, int32_t line) {
  return line >= 4 && line < 4 * ((height >> 2) - 1);
}

bool ReferenceCombTest(int p, int m, int n, int t) {
  const bool farFromAbove = std::abs(p - m) >= t;
  const bool farFromBelow = std::abs(n - m) >= t;
  const bool strictExtremum = (m < p && m < n) || (m > p && m > n);
  return farFromAbove && farFromBelow && strictExtremum;
}

std::vector<uint8_t> ReferenceCombFlags(const Frame420& source, uint8_t threshold) {
  const int32_t cw = source.chromaWidth();
  const int32_t ch = source.chromaLines();
  std::vector<uint8_t> flags(static_cast<size_t>(cw * ch), 0);
  for (int32_t k = 1; k + 1 < ch; ++k) {
    for (int32_t x = 0; x < cw; ++x) {
      auto at = [&](const std::vector<uint8_t>& plane, int32_t line) {
        return int{plane[line * cw + x]};
      };
      const bool inU = ReferenceCombTest(at(source.u, k - 1), at(source.u, k),
                                         at(source.u, k + 1), threshold);
      const bool inV = ReferenceCombTest(at(source.v, k - 1), at(source.v, k),
                                         at(source.v, k + 1), threshold);
      flags[k * cw + x] = (inU || inV) ? 1 : 0;
    }
  }
  return flags;
}

std::vector<uint8_t> ReferenceMarks(const Frame420& source, uint8_t threshold) {
  const int32_t cw = source.chromaWidth();
  const std::vector<uint8_t> flags = ReferenceCombFlags(source, threshold);
  std::vector<uint8_t> marks(static_cast<size_t>(cw * source.height), 0);
  for (int32_t line = 0; line < source.height; ++line) {
    if (!IsMiddleLine(source.height, line)) continue;
    for (int32_t x = 0; x < cw; ++x) {
      marks[line * cw + x] = MiddleLineFlagged(flags, cw, line, x) ? 1 : 0;
    }
  }
  return marks;
}

Frame422 Reference(const Frame420& source, Mode mode, Layout layout, uint8_t threshold) {
  const int32_t w = source.width;
  const int32_t h = source.height;
  const int32_t cw = source.chromaWidth();
  const int32_t ch = source.chromaLines();
  Frame422 out(layout, w, h);
  const std::vector<uint8_t> marks =
      (mode == Mode::Automatic || mode == Mode::Test) ? ReferenceMarks(source, threshold)
                                                      : std::vector<uint8_t>(cw * h, 0);
  const std::vector<uint8_t> adaptive =
      mode == Mode::Adaptive ? ReferenceAdaptiveChoices(source) : std::vector<uint8_t>();
  const int32_t blocks = (cw + 47) / 48;

  for (int32_t line = 0; line < h; ++line) {
    const uint8_t* luma = source.y.data() + line * w;
    for (int32_t x = 0; x < cw; ++x) {
      const ChromaColumn u{source.u, cw, ch, x};
      const ChromaColumn v{source.v, cw, ch, x};
      const bool marked = marks[line * cw + x] != 0;
      int uValue = 0;
      int vValue = 0;
      const bool adaptiveInterlaced =
          mode == Mode::Adaptive && adaptive[(line / 2) * blocks + x / 48] != 0;
      if (mode == Mode::Progressive || (mode == Mode::Adaptive && !adaptiveInterlaced)) {
        uValue = ProgressiveChroma(u, line);
        vValue = ProgressiveChroma(v, line);
      } else if (mode == Mode::Adaptive) {
        uValue = InterlacedChroma(u, line);
        vValue = InterlacedChroma(v, line);
      } else if (mode == Mode::Interlaced || !IsMiddleLine(h, line)) {
        uValue = InterlacedChroma(u, line);
        vValue = InterlacedChroma(v, line);
      } else {
        uValue = AutomaticMiddleChroma(u, line, marked);
        vValue = AutomaticMiddleChroma(v, line, marked);
      }
      const bool marker = mode == Mode::Test && marked;

      if (layout == Layout::Planar) {
        out.row(1, line)[x] = static_cast<uint8_t>(marker ? 239 : uValue);
        out.row(2, line)[x] = static_cast<uint8_t>(marker ? 239 : vValue);
        continue;
      }
      // An odd width repeats the last luma sample in the last pair.
      int y0 = luma[2 * x];
      int y1 = 2 * x + 1 < w ? luma[2 * x + 1] : luma[2 * x];
      if (marker) {
        y0 = y1 = 180;
        uValue = vValue = 128;
      }
      uint8_t* pair = out.row(0, line) + 4 * x;
      if (layout == Layout::YUY2) {
        pair[0] = static_cast<uint8_t>(y0);
        pair[1] = static_cast<uint8_t>(uValue);
        pair[2] = static_cast<uint8_t>(y1);
        pair[3] = static_cast<uint8_t>(vValue);
      } else {
        pair[0] = static_cast<uint8_t>(uValue);
        pair[1] = static_cast<uint8_t>(y0);
        pair[2] = static_cast<uint8_t>(vValue);
        pair[3] = static_cast<uint8_t>(y1);
      }
    }
    if (layout == Layout::Planar) {
      for (int32_t x = 0; x < w; ++x) out.row(0, line)[x] = luma[x];
    }
  }
  return out;
}

}  // namespace velvane_test
