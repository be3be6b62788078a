// SPDX-License-Identifier: MIT
// velvane_converter_set_siting: the values it takes and refuses at both
// depths, the bytes and words of a top-sited frame against small known
// answers, centre frames unchanged, and every byte cell at the top siting
// against the reference.
#include "velvane/velvane.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/sharp_reference.h"
#include "tests/word_reference.h"

namespace velvane_test {
namespace {

// Frees the converter at the end of a scope.
struct Owned {
  velvane_converter* converter = nullptr;
  ~Owned() { velvane_converter_destroy(converter); }
};

// A 4 x 8 picture: two chroma columns, four chroma lines that differ from
// line to line, with odd sums so that the rounding shows.
constexpr int kWidth = 4, kHeight = 8, kChromaWidth = 2, kChromaLines = 4;
using ChromaRows = std::vector<std::vector<int>>;

struct KnownAnswer {
  int depth;
  ChromaRows source;      // U; V is U with its two columns swapped
  ChromaRows progressive;  // top-sited bilinear, per frame
  ChromaRows interlaced;   // top-sited bilinear, per field
};

// Per frame: line 2k = c(k), line 2k + 1 = (c(k) + c(k + 1) + 1) >> 1, the
// last line repeating c(3). Per field: the same rule on the field's own
// chroma lines (top field c(0), c(2); bottom field c(1), c(3)).
const KnownAnswer kKnownAnswers[] = {
    {8,
     {{0, 255}, {1, 254}, {100, 3}, {51, 200}},
     {{0, 255}, {1, 255}, {1, 254}, {51, 129}, {100, 3}, {76, 102}, {51, 200}, {51, 200}},
     {{0, 255}, {1, 254}, {50, 129}, {26, 227}, {100, 3}, {51, 200}, {100, 3}, {51, 200}}},
    {10,
     {{0, 1023}, {3, 1020}, {400, 13}, {205, 800}},
     {{0, 1023}, {2, 1022}, {3, 1020}, {202, 517}, {400, 13}, {303, 407}, {205, 800}, {205, 800}},
     {{0, 1023}, {3, 1020}, {200, 518}, {104, 910}, {400, 13}, {205, 800}, {400, 13}, {205, 800}}},
};

// One planar frame through a converter of either depth; the luma is a ramp.
struct Planes {
  std::vector<int> y, u, v;
};

Planes SourceOf(const KnownAnswer& answer) {
  Planes p;
  for (int i = 0; i < kWidth * kHeight; ++i) p.y.push_back(i * 7 % (1 << answer.depth));
  for (const std::vector<int>& row : answer.source) {
    p.u.insert(p.u.end(), {row[0], row[1]});
    p.v.insert(p.v.end(), {row[1], row[0]});
  }
  return p;
}

// The planar 4:2:2 output, or empty where the converter refused the frame.
Planes Convert(velvane_converter* converter, int depth, const Planes& source) {
  Planes out;
  velvane_status status;
  const int luma = kWidth * kHeight, chroma = kChromaWidth * kHeight;
  if (depth == 8) {
    auto bytes = [](const std::vector<int>& v) { return std::vector<uint8_t>(v.begin(), v.end()); };
    const std::vector<uint8_t> y = bytes(source.y), u = bytes(source.u), v = bytes(source.v);
    std::vector<uint8_t> dy(luma, 0xA5), du(chroma, 0xA5), dv(chroma, 0xA5);
    status = velvane_convert(converter, y.data(), kWidth, u.data(), kChromaWidth, v.data(),
                             kChromaWidth, dy.data(), kWidth, du.data(), kChromaWidth, dv.data(),
                             kChromaWidth);
    out = {{dy.begin(), dy.end()}, {du.begin(), du.end()}, {dv.begin(), dv.end()}};
  } else {
    auto words = [](const std::vector<int>& v) { return std::vector<uint16_t>(v.begin(), v.end()); };
    const std::vector<uint16_t> y = words(source.y), u = words(source.u), v = words(source.v);
    std::vector<uint16_t> dy(luma, 0xA5A5), du(chroma, 0xA5A5), dv(chroma, 0xA5A5);
    status = velvane_convert16(converter, y.data(), 2 * kWidth, u.data(), 2 * kChromaWidth,
                               v.data(), 2 * kChromaWidth, dy.data(), 2 * kWidth, du.data(),
                               2 * kChromaWidth, dv.data(), 2 * kChromaWidth);
    out = {{dy.begin(), dy.end()}, {du.begin(), du.end()}, {dv.begin(), dv.end()}};
  }
  return status == VELVANE_OK ? out : Planes{};
}

velvane_status Create(int depth, int mode, velvane_converter** converter) {
  return depth == 8 ? velvane_converter_create(kWidth, kHeight, VELVANE_LAYOUT_PLANAR422, mode, 4,
                                               VELVANE_PATH_AUTOMATIC, converter)
                    : velvane_converter_create16(kWidth, kHeight, depth, VELVANE_LAYOUT_PLANAR422,
                                                 mode, 4, VELVANE_PATH_AUTOMATIC, converter);
}

// The expected U and V planes of the output, from rows of U.
Planes Expected(const Planes& source, const ChromaRows& rows) {
  Planes p{source.y, {}, {}};
  for (const std::vector<int>& row : rows) {
    p.u.insert(p.u.end(), {row[0], row[1]});
    p.v.insert(p.v.end(), {row[1], row[0]});
  }
  return p;
}

// Each depth through a run of set_siting calls: an accepted value reaches
// the next frame, a refused one is reported and changes nothing; top-sited
// frames are the known answers, and the centre frames those of a converter
// that was never told a siting.
TEST(CInterfaceSiting, EachValueAtBothDepthsReachesTheNextFrame) {
  enum Sited { kCentre, kTop };
  const struct {
    int value;
    velvane_status status;
    Sited after;
  } steps[] = {
      {VELVANE_SITING_TOP, VELVANE_OK, kTop},
      {2, VELVANE_ERROR_UNKNOWN_SITING, kTop},
      {-1, VELVANE_ERROR_UNKNOWN_SITING, kTop},
      {INT_MIN, VELVANE_ERROR_UNKNOWN_SITING, kTop},
      {VELVANE_SITING_CENTRE, VELVANE_OK, kCentre},
      {INT_MAX, VELVANE_ERROR_UNKNOWN_SITING, kCentre},
      {VELVANE_SITING_TOP, VELVANE_OK, kTop},
      {VELVANE_SITING_TOP, VELVANE_OK, kTop},
  };
  for (const KnownAnswer& answer : kKnownAnswers) {
    for (int mode : {VELVANE_MODE_PROGRESSIVE, VELVANE_MODE_INTERLACED}) {
      SCOPED_TRACE(std::to_string(answer.depth) + " bits, mode " + std::to_string(mode));
      const Planes source = SourceOf(answer);
      Owned fresh, converter;
      ASSERT_EQ(Create(answer.depth, mode, &fresh.converter), VELVANE_OK);
      ASSERT_EQ(Create(answer.depth, mode, &converter.converter), VELVANE_OK);
      const Planes centre = Convert(fresh.converter, answer.depth, source);
      const Planes top = Expected(
          source, mode == VELVANE_MODE_PROGRESSIVE ? answer.progressive : answer.interlaced);
      ASSERT_FALSE(centre.u.empty());
      // The fixture's chroma varies from line to line: the sitings differ.
      EXPECT_NE(centre.u, top.u);
      EXPECT_NE(centre.v, top.v);
      EXPECT_EQ(centre.y, source.y);
      for (const auto& step : steps) {
        SCOPED_TRACE("siting " + std::to_string(step.value));
        EXPECT_EQ(velvane_converter_set_siting(converter.converter, step.value), step.status);
        const Planes got = Convert(converter.converter, answer.depth, source);
        const Planes& want = step.after == kTop ? top : centre;
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.u, want.u);
        EXPECT_EQ(got.v, want.v);
      }
    }
  }
  EXPECT_EQ(velvane_converter_set_siting(nullptr, VELVANE_SITING_TOP), VELVANE_ERROR_NULL_ARGUMENT);
}

// The centre frames are the reference's, of version 1.1, at both depths:
// the siting's arrival changed no byte of them.
TEST(CInterfaceSiting, CentreFramesKeepTheirBytes) {
  std::mt19937 rng(29);
  const Frame420 frame = CombedFrame(38, 20, rng);
  for (Mode mode : kAllModes) {
    SCOPED_TRACE(ModeName(mode));
    Owned bytes, words;
    ASSERT_EQ(velvane_converter_create(38, 20, VELVANE_LAYOUT_PLANAR422, static_cast<int>(mode), 4,
                                       VELVANE_PATH_AUTOMATIC, &bytes.converter),
              VELVANE_OK);
    ASSERT_EQ(velvane_converter_set_siting(bytes.converter, VELVANE_SITING_TOP), VELVANE_OK);
    ASSERT_EQ(velvane_converter_set_siting(bytes.converter, VELVANE_SITING_CENTRE), VELVANE_OK);
    Frame422 got(Layout::Planar, 38, 20);
    ASSERT_EQ(velvane_convert(bytes.converter, frame.y.data(), 38, frame.u.data(), 19,
                              frame.v.data(), 19, got.planes[0].data(), 38, got.planes[1].data(),
                              19, got.planes[2].data(), 19),
              VELVANE_OK);
    EXPECT_TRUE(FramesEqual(Reference(frame, mode, Layout::Planar, 4), got));

    const WordFrame420 deep = WordFrameFrom(frame, 10, false, rng);
    ASSERT_EQ(velvane_converter_create16(38, 20, 10, VELVANE_LAYOUT_PLANAR422,
                                         static_cast<int>(mode), 4, VELVANE_PATH_AUTOMATIC,
                                         &words.converter),
              VELVANE_OK);
    ASSERT_EQ(velvane_converter_set_siting(words.converter, VELVANE_SITING_CENTRE), VELVANE_OK);
    WordPlanar422 out;
    out.y.resize(38 * 20), out.u.resize(19 * 20), out.v.resize(19 * 20);
    ASSERT_EQ(velvane_convert16(words.converter, deep.y.data(), 76, deep.u.data(), 38,
                                deep.v.data(), 38, out.y.data(), 76, out.u.data(), 38,
                                out.v.data(), 38),
              VELVANE_OK);
    const WordPlanar422 want = WordReference(deep, mode, 10, 4);
    EXPECT_EQ(out.y, want.y);
    EXPECT_EQ(out.u, want.u);
    EXPECT_EQ(out.v, want.v);
  }
}

// Every layout, mode, filter and path at the top siting gives the
// reference's top-sited bytes.
TEST(CInterfaceSiting, TopFramesEqualTheReferenceInEveryLayoutModeAndFilter) {
  const int sizes[][2] = {{7, 9}, {33, 18}, {70, 24}};
  std::mt19937 rng(2029);
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    const Frame420 frame = CombedFrame(w, h, rng);
    for (Layout layout : kAllLayouts) {
      for (int filter : {VELVANE_FILTER_BILINEAR, VELVANE_FILTER_SHARP}) {
        for (int path : {VELVANE_PATH_SCALAR, VELVANE_PATH_AUTOMATIC}) {
          Owned owned;
          const int layoutValue = layout == Layout::YUY2   ? VELVANE_LAYOUT_YUY2
                                  : layout == Layout::UYVY ? VELVANE_LAYOUT_UYVY
                                                           : VELVANE_LAYOUT_PLANAR422;
          ASSERT_EQ(velvane_converter_create(w, h, layoutValue, VELVANE_MODE_PROGRESSIVE, 3, path,
                                             &owned.converter),
                    VELVANE_OK);
          ASSERT_EQ(velvane_converter_set_filter(owned.converter, filter), VELVANE_OK);
          ASSERT_EQ(velvane_converter_set_siting(owned.converter, VELVANE_SITING_TOP), VELVANE_OK);
          for (Mode mode : kAllModes) {
            SCOPED_TRACE(SizeName(w, h) + " " + LayoutName(layout) + " " + ModeName(mode) +
                         " filter " + std::to_string(filter) + " path " + std::to_string(path));
            ASSERT_EQ(velvane_converter_set_mode(owned.converter, static_cast<int>(mode)),
                      VELVANE_OK);
            Frame422 got(layout, w, h);
            const int cw = (w + 1) / 2;
            const bool planar = layout == Layout::Planar;
            ASSERT_EQ(velvane_convert(owned.converter, frame.y.data(), w, frame.u.data(), cw,
                                      frame.v.data(), cw, got.planes[0].data(),
                                      got.bytesPerRow(0), planar ? got.planes[1].data() : nullptr,
                                      planar ? cw : 0, planar ? got.planes[2].data() : nullptr,
                                      planar ? cw : 0),
                      VELVANE_OK);
            const Frame422 want =
                filter == VELVANE_FILTER_SHARP
                    ? SharpReference(frame, mode, layout, 3, Siting::Top)
                    : Reference(frame, mode, layout, 3, Siting::Top);
            EXPECT_TRUE(FramesEqual(want, got));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace velvane_test
