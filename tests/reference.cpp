// SPDX-License-Identifier: MIT
#include "tests/reference.h"

#include <cstdlib>

#include "tests/reference_rules.h"

namespace velvane_test {

namespace {

// A middle line of Automatic mode, group g = line / 4, as the detecting
// schedule names it: the interlaced blend when flagged, else the progressive
// blend of the two nearest chroma lines.
int AutomaticMiddleChroma(const ChromaColumn<uint8_t>& c, int32_t line, bool flagged) {
  // Reference calls this only for lines that IsMiddleLine accepts, so g is at least 1 and the
  // indices used, 2g - 2 to 2g + 3, stay within the chroma lines.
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

// The same at the top siting: a line on chroma line k reads f(k) alone, a
// line between k and k + 1 both.
bool TopMiddleLineFlagged(const std::vector<uint8_t>& flags, int32_t chromaWidth, int32_t line,
                          int32_t x) {
  const int32_t k = line / 2;
  if (line % 2 == 0) return flags[k * chromaWidth + x] != 0;
  return flags[k * chromaWidth + x] != 0 || flags[(k + 1) * chromaWidth + x] != 0;
}

}  // namespace

const char* SitingName(Siting siting) { return siting == Siting::Top ? "top" : "centre"; }

std::vector<uint8_t> ReferenceAdaptiveChoices(const Frame420& source, bool sharp) {
  // The choice rests on luma alone; the chroma planes are not passed on.
  return AdaptiveChoices(PlaneView<uint8_t>{source.y, source.width, source.height, 255}, sharp);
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

// Odd sizes round up for chroma: 5 x 3 gives 15 luma samples and 3 x 2 in each chroma plane. All
// samples start at 0.
Frame420::Frame420(int32_t w, int32_t h)
    : width(w),
      height(h),
      y(static_cast<size_t>(w * h)),
      u(static_cast<size_t>(ChromaWidthOf(w) * ChromaLinesOf(h))),
      v(static_cast<size_t>(ChromaWidthOf(w) * ChromaLinesOf(h))) {}

Frame422::Frame422(Layout l, int32_t w, int32_t h) : layout(l), width(w), height(h) {
  // planeCount and bytesPerRow read layout and width, so those must be set before this loop. In a
  // packed layout planes 1 and 2 stay empty.
  for (int32_t p = 0; p < planeCount(); ++p) {
    planes[p].assign(static_cast<size_t>(bytesPerRow(p) * h), 0);
  }
}

int32_t Frame422::bytesPerRow(int32_t plane) const {
  // A packed row holds whole pairs, so width 5 takes 3 pairs or 12 bytes.
  if (layout != Layout::Planar) return plane == 0 ? 4 * ChromaWidthOf(width) : 0;
  return plane == 0 ? width : ChromaWidthOf(width);
}

bool IsMiddleLine(int32_t height, int32_t line) {
  return line >= 4 && line < 4 * ((height >> 2) - 1);
}

bool ReferenceCombTest(int p, int m, int n, int t) {
  const bool farFromAbove = std::abs(p - m) >= t;
  const bool farFromBelow = std::abs(n - m) >= t;
  // Distance alone is not enough: with t = 10, the samples 100, 110, 121 lie far enough apart but
  // only climb, so they do not fire, while 100, 110, 98 do. Being strict, this also keeps flat
  // samples from firing when t is 0.
  const bool strictExtremum = (m < p && m < n) || (m > p && m > n);
  return farFromAbove && farFromBelow && strictExtremum;
}

std::vector<uint8_t> ReferenceCombFlags(const Frame420& source, uint8_t threshold) {
  const int32_t cw = source.chromaWidth();
  const int32_t ch = source.chromaLines();
  std::vector<uint8_t> flags(static_cast<size_t>(cw * ch), 0);
  // Both neighbours must exist, so the first and last chroma lines keep their 0, and with fewer
  // than three lines nothing is tested.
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

std::vector<uint8_t> ReferenceMarks(const Frame420& source, uint8_t threshold, Siting siting) {
  const int32_t cw = source.chromaWidth();
  const std::vector<uint8_t> flags = ReferenceCombFlags(source, threshold);
  std::vector<uint8_t> marks(static_cast<size_t>(cw * source.height), 0);
  for (int32_t line = 0; line < source.height; ++line) {
    if (!IsMiddleLine(source.height, line)) continue;
    for (int32_t x = 0; x < cw; ++x) {
      const bool flagged = siting == Siting::Top ? TopMiddleLineFlagged(flags, cw, line, x)
                                                 : MiddleLineFlagged(flags, cw, line, x);
      marks[line * cw + x] = flagged ? 1 : 0;
    }
  }
  return marks;
}

Frame422 Reference(const Frame420& source, Mode mode, Layout layout, uint8_t threshold,
                   Siting siting) {
  const int32_t w = source.width;
  const int32_t h = source.height;
  const int32_t cw = source.chromaWidth();
  const int32_t ch = source.chromaLines();
  Frame422 out(layout, w, h);
  // The other modes get zeros instead of an empty vector, because the loop below looks up a mark
  // in every mode.
  const std::vector<uint8_t> marks =
      (mode == Mode::Automatic || mode == Mode::Test) ? ReferenceMarks(source, threshold, siting)
                                                      : std::vector<uint8_t>(cw * h, 0);
  const std::vector<uint8_t> adaptive =
      mode == Mode::Adaptive ? ReferenceAdaptiveChoices(source) : std::vector<uint8_t>();
  // Rounds up so that a partial last block counts: 48 chroma columns make one block, 50 make two.
  // It must equal the row length of the adaptive choices, which it indexes.
  const int32_t blocks = (cw + 47) / 48;

  for (int32_t line = 0; line < h; ++line) {
    const uint8_t* luma = source.y.data() + line * w;
    for (int32_t x = 0; x < cw; ++x) {
      const ChromaColumn<uint8_t> u{source.u, cw, ch, x, 255};
      const ChromaColumn<uint8_t> v{source.v, cw, ch, x, 255};
      const bool marked = marks[line * cw + x] != 0;
      int uValue = 0;
      int vValue = 0;
      const bool adaptiveInterlaced =
          mode == Mode::Adaptive && adaptive[(line / 2) * blocks + x / 48] != 0;
      const bool top = siting == Siting::Top;
      if (top) {
        // One rule per line: the interlaced value where the mode takes it,
        // else the progressive one.
        const bool interlaced = mode == Mode::Interlaced ||
                                (mode == Mode::Adaptive && adaptiveInterlaced) ||
                                ((mode == Mode::Automatic || mode == Mode::Test) &&
                                 (!IsMiddleLine(h, line) || (mode == Mode::Automatic && marked)));
        // Test never takes the interlaced value on a middle line; where such a line is marked, the
        // marker replaces the progressive value further down.
        uValue = interlaced ? InterlacedTopChroma(u, line) : ProgressiveTopChroma(u, line);
        vValue = interlaced ? InterlacedTopChroma(v, line) : ProgressiveTopChroma(v, line);
      } else if (mode == Mode::Progressive || (mode == Mode::Adaptive && !adaptiveInterlaced)) {
        uValue = ProgressiveChroma(u, line);
        vValue = ProgressiveChroma(v, line);
      } else if (mode == Mode::Adaptive) {
        uValue = InterlacedChroma(u, line);
        vValue = InterlacedChroma(v, line);
      } else if (mode == Mode::Interlaced || !IsMiddleLine(h, line)) {
        uValue = InterlacedChroma(u, line);
        vValue = InterlacedChroma(v, line);
      } else {
        // Only the middle lines of Automatic and Test get here, since the branches above take the
        // other modes and the border lines.
        uValue = AutomaticMiddleChroma(u, line, marked);
        vValue = AutomaticMiddleChroma(v, line, marked);
      }
      const bool marker = mode == Mode::Test && marked;

      if (layout == Layout::Planar) {
        // In planar output the marker shows in U and V only; the luma plane is copied unchanged
        // after the column loop.
        out.row(1, line)[x] = static_cast<uint8_t>(marker ? 239 : uValue);
        out.row(2, line)[x] = static_cast<uint8_t>(marker ? 239 : vValue);
        continue;
      }
      // An odd width repeats the last luma sample in the last pair.
      int y0 = luma[2 * x];
      // At width 5 the last pair has x = 2, and 2 * x + 1 = 5 is past the row, so sample 4 is used
      // twice.
      int y1 = 2 * x + 1 < w ? luma[2 * x + 1] : luma[2 * x];
      // Must come after the luma reads and the chroma blends, whose results it overwrites for both
      // samples of the pair.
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
    // Luma has w samples per line, not cw, so it needs its own loop outside the one over chroma
    // columns.
    if (layout == Layout::Planar) {
      for (int32_t x = 0; x < w; ++x) out.row(0, line)[x] = luma[x];
    }
  }
  return out;
}

}  // namespace velvane_test
