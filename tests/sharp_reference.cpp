// SPDX-License-Identifier: MIT
#include "tests/sharp_reference.h"

#include <algorithm>
#include <vector>

namespace velvane_test {

namespace {

// Weights in 64ths of chroma lines k - 2 .. k + 3 for a destination line
// that lies `eighths` / 8 of the way from chroma line k to k + 1 at the
// centre siting.
const int kWeights[8][6] = {
    {0, 0, 0, 0, 0, 0},       // 0: top siting only, below
    {5, -15, 73, 0, 1, 0},    // 1/8
    {4, -14, 62, 16, -6, 2},  // 1/4
    {5, -16, 54, 27, -9, 3},  // 3/8
    {0, 0, 0, 0, 0, 0},       // 1/2: top siting only, below
    {3, -9, 27, 54, -16, 5},  // 5/8
    {2, -6, 16, 62, -14, 4},  // 3/4
    {0, 1, 0, 73, -15, 5},    // 7/8
};

// Lines on a chroma line (0) and half-way (1/2) occur at the top siting
// only, with kernels of their own for frames and for fields.
const int kTopWeights[2][2][6] = {
    {{2, -6, 72, -7, 4, -1}, {3, -11, 39, 41, -11, 3}},   // frame: 0, 1/2
    {{2, -6, 73, -8, 4, -1}, {4, -13, 42, 39, -11, 3}},  // field: 0, 1/2
};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// `at(j)` is chroma line j of the picture or field, `lines` of them; the
// destination line sits `position` / 8 chroma lines below line 0.
template <class At>
uint8_t Weigh(At at, int lines, int position, bool field) {
  const int k = FloorDiv(position, 8);
  const int phase = position - 8 * k;
  const int* weights = phase % 4 == 0 ? kTopWeights[field][phase / 4] : kWeights[phase];
  int sum = 0;
  for (int i = 0; i < 6; ++i) sum += weights[i] * at(std::clamp(k - 2 + i, 0, lines - 1));
  return static_cast<uint8_t>(std::clamp(FloorDiv(sum + 32, 64), 0, 255));
}

// Centre: frame line d sits at (d - 1/2) / 2 chroma lines, that is
// (4d - 2) / 8. Top: at d / 2, that is 4d / 8.
uint8_t FrameValue(const std::vector<uint8_t>& plane, int cw, int ch, int d, int x, bool top) {
  return Weigh([&](int j) { return plane[j * cw + x]; }, ch, top ? 4 * d : 4 * d - 2, false);
}

// Field line t of the top field (frame line 2t, chroma lines c0, c2, ...)
// sits at (t - 1/4) / 2 of its field's chroma lines, of the bottom field
// (frame line 2t + 1, chroma c1, c3, ...) at (t - 3/4) / 2; at the top
// siting both at t / 2.
uint8_t FieldValue(const std::vector<uint8_t>& plane, int cw, int ch, int d, int x, bool top) {
  const int parity = d % 2, t = d / 2;
  const int lines = (ch - parity + 1) / 2;
  return Weigh([&](int j) { return plane[(2 * j + parity) * cw + x]; }, lines,
               top ? 4 * t : parity == 0 ? 4 * t - 1 : 4 * t - 3, true);
}

}  // namespace

Frame422 SharpReference(const Frame420& source, Mode mode, Layout layout, uint8_t threshold,
                        Siting siting) {
  if (mode == Mode::Test) return Reference(source, mode, layout, threshold, siting);
  const bool top = siting == Siting::Top;
  const int w = source.width, h = source.height;
  const int cw = source.chromaWidth(), ch = source.chromaLines();
  const int blocks = (cw + 47) / 48;
  const std::vector<uint8_t> marks = mode == Mode::Automatic ? ReferenceMarks(source, threshold, siting)
                                                             : std::vector<uint8_t>();
  const std::vector<uint8_t> choices =
      mode == Mode::Adaptive ? ReferenceAdaptiveChoices(source, true) : std::vector<uint8_t>();
  Frame422 out(layout, w, h);
  for (int d = 0; d < h; ++d) {
    const uint8_t* luma = source.y.data() + d * w;
    if (layout == Layout::Planar) std::copy(luma, luma + w, out.row(0, d));
    for (int x = 0; x < cw; ++x) {
      bool field = mode == Mode::Interlaced;
      if (mode == Mode::Automatic) field = !IsMiddleLine(h, d) || marks[d * cw + x] != 0;
      if (mode == Mode::Adaptive) field = choices[(d / 2) * blocks + x / 48] != 0;
      const uint8_t u = field ? FieldValue(source.u, cw, ch, d, x, top)
                              : FrameValue(source.u, cw, ch, d, x, top);
      const uint8_t v = field ? FieldValue(source.v, cw, ch, d, x, top)
                              : FrameValue(source.v, cw, ch, d, x, top);
      if (layout == Layout::Planar) {
        out.row(1, d)[x] = u;
        out.row(2, d)[x] = v;
        continue;
      }
      const uint8_t y0 = luma[2 * x], y1 = luma[std::min(2 * x + 1, w - 1)];
      uint8_t* pair = out.row(0, d) + 4 * x;
      if (layout == Layout::YUY2) {
        pair[0] = y0, pair[1] = u, pair[2] = y1, pair[3] = v;
      } else {
        pair[0] = u, pair[1] = y0, pair[2] = v, pair[3] = y1;
      }
    }
  }
  return out;
}

}  // namespace velvane_test
