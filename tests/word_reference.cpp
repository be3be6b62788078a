// SPDX-License-Identifier: MIT
#include "tests/word_reference.h"

#include <cstdlib>

#include "tests/reference_rules.h"

namespace velvane_test {

namespace {

using Column = ChromaColumn<uint16_t>;

// The sharp filter: six taps in 64ths around the line's place among its
// frame's (or field's) chroma lines, lines past an edge taken as the edge.
struct SharpWeights {
  // Tap i reads chroma line k - 2 + i, so w[2] weighs line k and w[3] line k + 1. Each set below
  // adds up to 64, which keeps a flat column unchanged: 64 * 1023 + 32 = 65504, and 65504 >> 6 =
  // 1023.
  int w[6];
};
// The sets come in mirrored pairs: a line a quarter past k sees the same neighbours as one three
// quarters past, in reverse order. A change to one set needs the reversed change in its partner;
// the same holds for 1/8 with 7/8 and 3/8 with 5/8.
constexpr SharpWeights kQuarter = {{4, -14, 62, 16, -6, 2}};
constexpr SharpWeights kThreeQuarters = {{2, -6, 16, 62, -14, 4}};
constexpr SharpWeights kEighth = {{5, -15, 73, 0, 1, 0}};
constexpr SharpWeights kSevenEighths = {{0, 1, 0, 73, -15, 5}};
constexpr SharpWeights kThreeEighths = {{5, -16, 54, 27, -9, 3}};
constexpr SharpWeights kFiveEighths = {{3, -9, 27, 54, -16, 5}};

int FloorHalf(int n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

int SharpSum(const SharpWeights& k, const int samples[6], int maximum) {
  // Half of 64, so that the shift by 6 rounds to nearest.
  int sum = 32;
  for (int i = 0; i < 6; ++i) sum += k.w[i] * samples[i];
  // The negative taps can pull the sum below zero beside a sharp edge: samples 0, 1023, 0, 0, 0, 0
  // under kQuarter give 32 - 14 * 1023. Such sums become 0 before any shift, and overshoot at the
  // other end is cut to the maximum.
  const int value = sum < 0 ? 0 : sum >> 6;
  return value > maximum ? maximum : value;
}

// Frame line d sits between chroma lines k = floor((d - 1) / 2) and k + 1:
// a quarter past k for odd d, three quarters for even d.
int SharpProgressive(const Column& c, int32_t line) {
  const int k = FloorHalf(line - 1);
  int s[6];
  for (int i = 0; i < 6; ++i) {
    const int j = k - 2 + i;
    s[i] = c(j < 0 ? 0 : j >= c.lines ? c.lines - 1 : j);
  }
  return SharpSum(line % 2 ? kQuarter : kThreeQuarters, s, c.maximum);
}

// Field line t of the top field (frame line 2t) sits 3/8 (odd t) or 7/8
// (even t) past field chroma line floor((t - 1) / 2); of the bottom field
// (frame line 2t + 1) 1/8 or 5/8 past it.
int SharpInterlaced(const Column& c, int32_t line) {
  const bool bottom = line % 2 == 1;
  const int t = line / 2;
  const int first = bottom ? 1 : 0;
  // The top field owns the even chroma lines and gets the extra one of an odd count: 5 lines split
  // into 3 (0, 2, 4) and 2 (1, 3). Both fields need at least one line, so the column must have two
  // or more.
  const int fieldLines = (c.lines - first + 1) / 2;
  const int k = FloorHalf(t - 1);
  int s[6];
  for (int i = 0; i < 6; ++i) {
    int j = k - 2 + i;
    // The clamp works on the field's own line numbers, before they are mapped back to frame lines.
    // Clamping the frame line instead could land on a line of the other field.
    j = j < 0 ? 0 : j >= fieldLines ? fieldLines - 1 : j;
    s[i] = c(first + 2 * j);
  }
  const SharpWeights& w = t % 2 ? (bottom ? kEighth : kThreeEighths)
                                : (bottom ? kFiveEighths : kSevenEighths);
  return SharpSum(w, s, c.maximum);
}

// Writes the low byte first whatever the host's byte order; `at` counts bytes, not words, and bits
// above the sixteenth are dropped.
void Put16(std::vector<uint8_t>& bytes, size_t at, int value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

// The planes start as zeros, which callers that set only some samples rely on.
WordFrame420::WordFrame420(int32_t w, int32_t h)
    : width(w),
      height(h),
      y(static_cast<size_t>(w * h)),
      u(static_cast<size_t>(ChromaWidthOf(w) * ChromaLinesOf(h))),
      v(static_cast<size_t>(ChromaWidthOf(w) * ChromaLinesOf(h))) {}

// These strings also end the routine names that the siting tests build and compare, so they must
// stay spelled as in the routine tables.
const char* WordShapeName(WordShape shape) {
  switch (shape) {
    case WordShape::Planar16: return "Planar16";
    case WordShape::P210: return "P210";
    case WordShape::V210: return "V210";
  }
  return "?";
}

WordPlanar422 WordReference(const WordFrame420& source, Mode mode, int bits, uint8_t threshold,
                            bool sharp) {
  // Test marks the bilinear picture, so the filter choice is dropped before the lambdas below read
  // it.
  if (mode == Mode::Test) sharp = false;
  auto frameValue = [&](const Column& c, int32_t line) {
    return sharp ? SharpProgressive(c, line) : ProgressiveChroma(c, line);
  };
  auto fieldValue = [&](const Column& c, int32_t line) {
    return sharp ? SharpInterlaced(c, line) : InterlacedChroma(c, line);
  };
  const int32_t w = source.width, h = source.height;
  const int32_t cw = source.chromaWidth(), ch = source.chromaLines();
  const int maximum = (1 << bits) - 1;
  // The 8-bit threshold moves to the depth's scale: 4 becomes 16 at 10 bits, as the marker 239
  // becomes 956. The shift needs bits to be at least 8.
  const int t = threshold << (bits - 8);
  const int marker = 239 << (bits - 8);
  WordPlanar422 out;
  out.width = w;
  out.height = h;
  out.y.resize(static_cast<size_t>(w * h));
  out.u.resize(static_cast<size_t>(cw * h));
  out.v.resize(static_cast<size_t>(cw * h));
  // Source words may exceed the depth's maximum, and luma is cut to it here: 2000 becomes 1023 at
  // 10 bits.
  for (size_t i = 0; i < out.y.size(); ++i)
    out.y[i] = static_cast<uint16_t>(source.y[i] < maximum ? source.y[i] : maximum);

  // Comb flags of chroma lines 1 .. ch - 2, in U or V.
  std::vector<uint8_t> flags(static_cast<size_t>(cw * ch), 0);
  // The test needs a neighbour on both sides, so the first and last chroma lines keep flag 0, and
  // with fewer than three lines nothing is flagged.
  for (int32_t k = 1; k + 1 < ch; ++k) {
    for (int32_t x = 0; x < cw; ++x) {
      const Column u{source.u, cw, ch, x, maximum}, v{source.v, cw, ch, x, maximum};
      flags[k * cw + x] = ReferenceCombTest(u(k - 1), u(k), u(k + 1), t) ||
                          ReferenceCombTest(v(k - 1), v(k), v(k + 1), t);
    }
  }
  // Adaptive's choice per pair and block.
  const int32_t blocks = (cw + 47) / 48;
  // Stays empty outside Adaptive, the one mode that indexes it.
  const std::vector<uint8_t> choices =
      mode == Mode::Adaptive
          ? AdaptiveChoices(PlaneView<uint16_t>{source.y, w, h, maximum}, sharp)
          : std::vector<uint8_t>();

  for (int32_t line = 0; line < h; ++line) {
    for (int32_t x = 0; x < cw; ++x) {
      const Column u{source.u, cw, ch, x, maximum}, v{source.v, cw, ch, x, maximum};
      int uValue = 0, vValue = 0;
      bool marked = false;
      switch (mode) {
        case Mode::Progressive:
          uValue = frameValue(u, line), vValue = frameValue(v, line);
          break;
        case Mode::Interlaced:
          uValue = fieldValue(u, line), vValue = fieldValue(v, line);
          break;
        case Mode::Adaptive: {
          const bool interlaced = choices[(line / 2) * blocks + x / 48] != 0;
          uValue = interlaced ? fieldValue(u, line) : frameValue(u, line);
          vValue = interlaced ? fieldValue(v, line) : frameValue(v, line);
          break;
        }
        case Mode::Automatic:
        case Mode::Test: {
          if (!IsMiddleLine(h, line)) {
            uValue = fieldValue(u, line), vValue = fieldValue(v, line);
            break;
          }
          // The flags of the two chroma lines that the progressive value blends.
          const int32_t first = line % 2 == 1 ? (line - 1) / 2 : line / 2 - 1;
          marked = flags[first * cw + x] || flags[(first + 1) * cw + x];
          uValue = marked ? fieldValue(u, line) : frameValue(u, line);
          vValue = marked ? fieldValue(v, line) : frameValue(v, line);
          // Replaces both chroma samples even if only U or only V combed, since they share one
          // flag. Luma stays as it is.
          if (mode == Mode::Test && marked) uValue = vValue = marker;
          break;
        }
      }
      out.u[line * cw + x] = static_cast<uint16_t>(uValue);
      out.v[line * cw + x] = static_cast<uint16_t>(vValue);
    }
  }
  return out;
}

// Chroma has full height in 4:2:2, so one row count fits all planes. Planes a shape lacks keep 0
// row bytes and an empty vector, which WordImagesEqual never visits.
WordImage WordImageOf(const WordPlanar422& p, WordShape shape, int bits) {
  const int32_t w = p.width, h = p.height, cw = ChromaWidthOf(w);
  WordImage image;
  image.rows = h;
  switch (shape) {
    case WordShape::Planar16: {
      image.planes = 3;
      image.rowBytes[0] = 2 * w;
      image.rowBytes[1] = image.rowBytes[2] = 2 * cw;
      const std::vector<uint16_t>* planes[3] = {&p.y, &p.u, &p.v};
      for (int i = 0; i < 3; ++i) {
        image.bytes[i].resize(2 * planes[i]->size());
        for (size_t s = 0; s < planes[i]->size(); ++s) Put16(image.bytes[i], 2 * s, (*planes[i])[s]);
      }
      break;
    }
    case WordShape::P210: {
      // Y, then U V pairs, each sample in the high bits of its word.
      const int shift = 16 - bits;
      image.planes = 2;
      image.rowBytes[0] = 2 * w;
      image.rowBytes[1] = 4 * cw;
      image.bytes[0].resize(2 * p.y.size());
      // At 10 bits the shift is 6, so 1023 is stored as 65472 and the low six bits are 0.
      for (size_t s = 0; s < p.y.size(); ++s) Put16(image.bytes[0], 2 * s, p.y[s] << shift);
      image.bytes[1].resize(4 * p.u.size());
      for (size_t s = 0; s < p.u.size(); ++s) {
        Put16(image.bytes[1], 4 * s, p.u[s] << shift);
        Put16(image.bytes[1], 4 * s + 2, p.v[s] << shift);
      }
      break;
    }
    case WordShape::V210: {
      // Rows of 128-byte multiples; per 6 pixels four little-endian words of
      // three 10-bit fields, in the sample order Cb Y Cr Y Cb Y Cr Y Cb Y Cr Y.
      // An odd width's last pair repeats its luma; fields past the picture
      // and the padding are 0.
      image.planes = 1;
      // 48 pixels are 8 groups of 16 bytes, that is 128 bytes: width 48 takes 128, width 50 takes
      // 256.
      const int32_t rowBytes = (w + 47) / 48 * 128;
      image.rowBytes[0] = rowBytes;
      image.bytes[0].assign(static_cast<size_t>(rowBytes) * h, 0);
      for (int32_t line = 0; line < h; ++line) {
        std::vector<int> order;  // the samples of the row in v210 order
        // Runs over whole groups of 3 pairs, so each row yields a multiple of 12 samples and the
        // packing loop leaves none over. Width 8 gives 6 pairs, 24 samples, 8 words.
        for (int32_t x = 0; x < (w + 5) / 6 * 3; ++x) {
          const bool inside = x < cw;
          const int y0 = 2 * x < w ? p.y[line * w + 2 * x] : 0;
          const int y1 = 2 * x + 1 < w ? p.y[line * w + 2 * x + 1] : (2 * x < w ? y0 : 0);
          order.push_back(inside ? p.u[line * cw + x] : 0);
          order.push_back(inside ? y0 : 0);
          order.push_back(inside ? p.v[line * cw + x] : 0);
          order.push_back(inside ? y1 : 0);
        }
        uint8_t* row = image.bytes[0].data() + static_cast<size_t>(rowBytes) * line;
        for (size_t i = 0; i + 2 < order.size(); i += 3) {
          // The first sample takes the lowest 10 bits and the top two bits stay 0. Samples must
          // not exceed 1023, or they would spill into the next field.
          const uint32_t word = static_cast<uint32_t>(order[i]) |
                                static_cast<uint32_t>(order[i + 1]) << 10 |
                                static_cast<uint32_t>(order[i + 2]) << 20;
          for (int b = 0; b < 4; ++b) row[4 * (i / 3) + b] = static_cast<uint8_t>(word >> (8 * b));
        }
      }
      break;
    }
  }
  return image;
}

::testing::AssertionResult WordImagesEqual(const WordImage& e, const WordImage& a) {
  if (e.planes != a.planes || e.rows != a.rows)
    return ::testing::AssertionFailure() << "images of different shape";
  for (int p = 0; p < e.planes; ++p) {
    // Equal sizes are settled first, so the byte loop can index both images with one counter.
    if (e.rowBytes[p] != a.rowBytes[p] || e.bytes[p].size() != a.bytes[p].size())
      return ::testing::AssertionFailure() << "plane " << p << " of a different size";
    for (size_t i = 0; i < e.bytes[p].size(); ++i) {
      if (e.bytes[p][i] == a.bytes[p][i]) continue;
      const size_t line = i / static_cast<size_t>(e.rowBytes[p]);
      const size_t at = i % static_cast<size_t>(e.rowBytes[p]);
      // Steps back to the even byte that starts the 16-bit word, so byte 7 reports bytes 6 and 7,
      // joined low byte first as Put16 writes them.
      const size_t word = i & ~size_t{1};
      return ::testing::AssertionFailure()
             << "plane " << p << " line " << line << " byte " << at << ": expected "
             << int{e.bytes[p][i]} << ", got " << int{a.bytes[p][i]} << " (the word there: "
             << (e.bytes[p][word] | e.bytes[p][word + 1] << 8) << " against "
             << (a.bytes[p][word] | a.bytes[p][word + 1] << 8) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

WordFrame420 WordFrameFrom(const Frame420& bytes, int bits, bool outOfRange, std::mt19937& rng) {
  WordFrame420 frame(bytes.width, bytes.height);
  const int shift = bits - 8;
  auto scale = [&](uint8_t b) -> uint16_t {
    // The draws happen in sample order, Y then U then V, so reordering them changes the pictures a
    // seed gives.
    if (outOfRange && rng() % 20 == 0) return static_cast<uint16_t>(rng());
    // At 10 bits the byte 200 becomes 800 to 803, and 255 at most 1023, so scaled samples stay
    // within the depth. At 8 bits nothing is drawn and the byte is kept.
    const uint32_t low = shift > 0 ? rng() & ((1u << shift) - 1) : 0;
    return static_cast<uint16_t>((uint32_t{b} << shift) | low);
  };
  for (size_t i = 0; i < bytes.y.size(); ++i) frame.y[i] = scale(bytes.y[i]);
  for (size_t i = 0; i < bytes.u.size(); ++i) frame.u[i] = scale(bytes.u[i]);
  for (size_t i = 0; i < bytes.v.size(); ++i) frame.v[i] = scale(bytes.v[i]);
  return frame;
}

}  // namespace velvane_test
