// SPDX-License-Identifier: MIT
// The stream converter of the C interface: the motion mode against the plain
// routines of kernels/motion_*.h (estimate, Adaptive's sharp decision,
// rebuild, luma copied, the layout's packing), every other mode against the
// frame converter, at the ends of a stream, across flushes, resets and
// refused frames, however the frames are fed; every refusal; and failed
// allocations.
#include "velvane/velvane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "kernels/adaptive_decision.h"
#include "kernels/motion_chroma.h"
#include "tests/api/c_caller.h"
#include "tests/host/allocation_trace.h"

namespace velvane_test {
namespace {

// A planar 4:2:0 frame, rows packed tight.
struct Source {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> y, u, v;
  int32_t cw() const { return (width + 1) / 2; }
  int32_t ch() const { return (height + 1) / 2; }
};

// Interlaced motion: a smooth picture that moves `dx` pixels across and `dy`
// lines down per field period, sampled per field (top field first), with a
// little noise, so that some blocks fit and some do not.
Source MovingFrame(int32_t w, int32_t h, int32_t index, double dx, double dy, std::mt19937& rng) {
  Source s;
  s.width = w;
  s.height = h;
  s.y.resize(static_cast<size_t>(w) * h);
  s.u.resize(static_cast<size_t>(s.cw()) * s.ch());
  s.v.resize(s.u.size());
  std::uniform_int_distribution<int> noise(-6, 6);
  auto level = [&](double x, double yy, double phase) {
    return 128 + 90 * std::sin(0.31 * x + phase) * std::cos(0.23 * yy - phase);
  };
  auto clamp = [](double value) {
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
  };
  for (int32_t r = 0; r < h; ++r) {
    const double t = 2 * index + (r & 1);
    for (int32_t x = 0; x < w; ++x)
      s.y[static_cast<size_t>(r) * w + x] = clamp(level(x - dx * t, r - dy * t, 0) + noise(rng));
  }
  for (int32_t r = 0; r < s.ch(); ++r) {
    const double t = 2 * index + (r & 1);
    for (int32_t c = 0; c < s.cw(); ++c) {
      const double x = 2 * c - dx * t, yy = 2 * r + 0.5 - dy * t;
      s.u[static_cast<size_t>(r) * s.cw() + c] = clamp(level(x, yy, 1.0) + noise(rng));
      s.v[static_cast<size_t>(r) * s.cw() + c] = clamp(level(x, yy, 2.0) * 0.8 + noise(rng));
    }
  }
  return s;
}

std::vector<Source> Clip(int32_t w, int32_t h, int32_t frames, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<Source> clip;
  for (int32_t f = 0; f < frames; ++f) clip.push_back(MovingFrame(w, h, f, 0.75, 0.5, rng));
  return clip;
}

// A converted frame in a layout, rows packed tight: the packed plane, or
// Y, U and V one after the other.
struct Output {
  int32_t width = 0, height = 0, layout = VELVANE_LAYOUT_YUY2;
  std::vector<uint8_t> bytes;
  Output(int32_t w, int32_t h, int32_t l, uint8_t fill) : width(w), height(h), layout(l) {
    const size_t cw = static_cast<size_t>((w + 1) / 2);
    bytes.assign(l == VELVANE_LAYOUT_PLANAR422 ? (w + 2 * cw) * h : 4 * cw * h, fill);
  }
  int32_t cw() const { return (width + 1) / 2; }
  uint8_t* plane(int p) {
    const size_t luma = static_cast<size_t>(width) * height;
    return bytes.data() + (p == 0 ? 0 : luma + (p - 1) * static_cast<size_t>(cw()) * height);
  }
  int32_t pitch(int p) const {
    if (layout != VELVANE_LAYOUT_PLANAR422) return 4 * cw();
    return p == 0 ? width : cw();
  }
  bool operator==(const Output& o) const { return bytes == o.bytes; }
};

velvane_status Push(velvane_stream* stream, const Source& s) {
  return velvane_stream_push(stream, s.width, s.height, s.y.data(), s.width, s.u.data(), s.cw(),
                             s.v.data(), s.cw());
}

velvane_status Take(velvane_stream* stream, Output* out) {
  return velvane_stream_take(stream, out->plane(0), out->pitch(0), out->plane(1), out->pitch(1),
                             out->plane(2), out->pitch(2));
}

// Takes every ready frame.
void TakeAll(velvane_stream* stream, int32_t w, int32_t h, int32_t layout,
             std::vector<Output>* outs) {
  for (;;) {
    Output out(w, h, layout, 0xA5);
    const velvane_status status = Take(stream, &out);
    if (status == VELVANE_ERROR_NO_FRAME) return;
    ASSERT_EQ(status, VELVANE_OK);
    outs->push_back(out);
  }
}

// The frame converter's bytes for one frame.
Output FrameBytes(const Source& s, int32_t layout, int32_t mode, int32_t filter, int32_t threshold) {
  Output out(s.width, s.height, layout, 0x5A);
  velvane_converter* converter = nullptr;
  EXPECT_EQ(velvane_converter_create(s.width, s.height, layout, mode, threshold,
                                     VELVANE_PATH_AUTOMATIC, &converter),
            VELVANE_OK);
  EXPECT_EQ(velvane_converter_set_filter(converter, filter), VELVANE_OK);
  EXPECT_EQ(velvane_convert(converter, s.y.data(), s.width, s.u.data(), s.cw(), s.v.data(), s.cw(),
                            out.plane(0), out.pitch(0), out.plane(1), out.pitch(1), out.plane(2),
                            out.pitch(2)),
            VELVANE_OK);
  velvane_converter_destroy(converter);
  return out;
}

velvane::MotionSource MotionOf(const Source& s) {
  velvane::MotionSource m;
  m.luma = s.y.data();
  m.u = s.u.data();
  m.v = s.v.data();
  m.lumaPitch = s.width;
  m.chromaPitch = s.cw();
  return m;
}

// The motion mode's bytes for frame f of a stream `clip` (its first and last
// frames the stream's ends), from the plain routines: lines past the last
// whole group of 4 take the sharp Interlaced value.
Output MotionBytes(const std::vector<Source>& clip, size_t f, int32_t layout) {
  const Source& s = clip[f];
  const int32_t w = s.width, h4 = s.height & ~3, cw = s.cw();
  Output out = FrameBytes(s, layout, VELVANE_MODE_INTERLACED, VELVANE_FILTER_SHARP, 4);
  const velvane::MotionSource own = MotionOf(s);
  velvane::MotionSource before, after;
  if (f > 0) before = MotionOf(clip[f - 1]);
  if (f + 1 < clip.size()) after = MotionOf(clip[f + 1]);
  const velvane::MotionSource* b = f > 0 ? &before : nullptr;
  const velvane::MotionSource* a = f + 1 < clip.size() ? &after : nullptr;
  velvane::MotionWorkspace workspace;
  workspace.Reserve(w, h4);
  velvane::EstimateFrameMotion(b, own, a, w, h4, &workspace);
  std::vector<velvane::FieldShiftSums> sums(velvane::FieldShiftScratchSize(w, h4));
  std::vector<uint8_t> decisions(static_cast<size_t>((h4 + 1) / 2) * velvane::FieldShiftBlocks(w));
  velvane::DecideFieldShift(own.luma, own.lumaPitch, w, h4, true, sums.data(), decisions.data());
  std::vector<uint8_t> u(static_cast<size_t>(cw) * h4), v(u.size());
  velvane::RebuildMotionChroma(b, own, a, w, h4, decisions.data(), &workspace, u.data(), v.data(),
                               cw);
  for (int32_t r = 0; r < h4; ++r) {
    const uint8_t* y = s.y.data() + static_cast<size_t>(r) * w;
    const uint8_t* ur = u.data() + static_cast<size_t>(r) * cw;
    const uint8_t* vr = v.data() + static_cast<size_t>(r) * cw;
    if (layout == VELVANE_LAYOUT_PLANAR422) {
      std::memcpy(out.plane(0) + static_cast<size_t>(r) * w, y, w);
      std::memcpy(out.plane(1) + static_cast<size_t>(r) * cw, ur, cw);
      std::memcpy(out.plane(2) + static_cast<size_t>(r) * cw, vr, cw);
      continue;
    }
    uint8_t* row = out.plane(0) + static_cast<size_t>(r) * 4 * cw;
    for (int32_t c = 0; c < cw; ++c) {
      const uint8_t y0 = y[2 * c], y1 = 2 * c + 1 < w ? y[2 * c + 1] : y0;
      const uint8_t quad[2][4] = {{y0, ur[c], y1, vr[c]}, {ur[c], y0, vr[c], y1}};
      std::memcpy(row + 4 * c, quad[layout == VELVANE_LAYOUT_YUY2 ? 0 : 1], 4);
    }
  }
  return out;
}

std::vector<Output> MotionClipBytes(const std::vector<Source>& clip, int32_t layout) {
  std::vector<Output> outs;
  for (size_t f = 0; f < clip.size(); ++f) outs.push_back(MotionBytes(clip, f, layout));
  return outs;
}

struct OwnedStream {
  velvane_stream* stream = nullptr;
  ~OwnedStream() { velvane_stream_destroy(stream); }
};

const int32_t kByteLayouts[] = {VELVANE_LAYOUT_YUY2, VELVANE_LAYOUT_UYVY, VELVANE_LAYOUT_PLANAR422};

// One, two and several frames; odd widths; heights that are not a multiple
// of 4 (their last lines the sharp Interlaced value); the smallest picture.
TEST(StreamInterface, MotionFramesEqualThePlainRoutines) {
  const struct {
    int32_t width, height, frames;
  } cases[] = {{4, 8, 1}, {32, 16, 1}, {37, 24, 2}, {48, 32, 4}, {21, 18, 3}, {40, 23, 2}};
  for (const auto& c : cases) {
    const std::vector<Source> clip = Clip(c.width, c.height, c.frames, 7 + c.width);
    for (int32_t layout : kByteLayouts) {
      SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                   std::to_string(c.frames) + " frames, layout " + std::to_string(layout));
      OwnedStream owned;
      ASSERT_EQ(velvane_stream_create(c.width, c.height, 8, layout, VELVANE_MODE_MOTION, 4,
                                      VELVANE_PATH_AUTOMATIC, &owned.stream),
                VELVANE_OK);
      EXPECT_EQ(velvane_stream_latency(owned.stream), 1);
      std::vector<Output> outs;
      for (int32_t f = 0; f < c.frames; ++f) {
        ASSERT_EQ(Push(owned.stream, clip[f]), VELVANE_OK);
        // Frame f is ready once frame f + 1 is pushed.
        EXPECT_EQ(velvane_stream_ready(owned.stream), f == 0 ? 0 : 1);
        TakeAll(owned.stream, c.width, c.height, layout, &outs);
      }
      ASSERT_EQ(velvane_stream_flush(owned.stream), VELVANE_OK);
      EXPECT_EQ(velvane_stream_ready(owned.stream), 1);
      TakeAll(owned.stream, c.width, c.height, layout, &outs);
      const std::vector<Output> expected = MotionClipBytes(clip, layout);
      ASSERT_EQ(outs.size(), expected.size());
      for (size_t f = 0; f < outs.size(); ++f) EXPECT_TRUE(outs[f] == expected[f]) << "frame " << f;
    }
  }
}

// The motion mode does rebuild chroma here: its bytes are not those of the
// sharp Interlaced or Progressive value (else the comparisons above would
// hold for a stream that ignored the mode).
TEST(StreamInterface, MotionDiffersFromThePerFrameModes) {
  const std::vector<Source> clip = Clip(64, 32, 3, 5);
  const std::vector<Output> motion = MotionClipBytes(clip, VELVANE_LAYOUT_PLANAR422);
  for (int32_t mode : {VELVANE_MODE_INTERLACED, VELVANE_MODE_PROGRESSIVE})
    EXPECT_FALSE(motion[1] == FrameBytes(clip[1], VELVANE_LAYOUT_PLANAR422, mode,
                                         VELVANE_FILTER_SHARP, 4))
        << mode;
}

// Every other mode converts at the push, no latency, the frame converter's
// bytes, with the settings in force at the push.
TEST(StreamInterface, OtherModesEqualTheFrameConverter) {
  const std::vector<Source> clip = Clip(37, 22, 3, 11);
  for (int32_t layout : kByteLayouts) {
    for (int32_t mode = VELVANE_MODE_PROGRESSIVE; mode <= VELVANE_MODE_ADAPTIVE; ++mode) {
      for (int32_t filter : {VELVANE_FILTER_BILINEAR, VELVANE_FILTER_SHARP}) {
        SCOPED_TRACE("layout " + std::to_string(layout) + " mode " + std::to_string(mode) +
                     " filter " + std::to_string(filter));
        OwnedStream owned;
        ASSERT_EQ(velvane_stream_create(37, 22, 8, layout, mode, 3, VELVANE_PATH_AUTOMATIC,
                                        &owned.stream),
                  VELVANE_OK);
        ASSERT_EQ(velvane_stream_set_filter(owned.stream, filter), VELVANE_OK);
        EXPECT_EQ(velvane_stream_latency(owned.stream), 0);
        for (const Source& s : clip) {
          ASSERT_EQ(Push(owned.stream, s), VELVANE_OK);
          ASSERT_EQ(velvane_stream_ready(owned.stream), 1);
          Output out(37, 22, layout, 0xA5);
          ASSERT_EQ(Take(owned.stream, &out), VELVANE_OK);
          EXPECT_TRUE(out == FrameBytes(s, layout, mode, filter, 3));
        }
        ASSERT_EQ(velvane_stream_flush(owned.stream), VELVANE_OK);
        EXPECT_EQ(velvane_stream_ready(owned.stream), 0);
      }
    }
  }
}

// The frames of one stream in motion mode, however they are fed: pushed and
// taken one by one, or all pushed first; a flush in the middle ends one
// stream and starts another; a reset drops what is held; a refused frame of
// another size changes nothing.
TEST(StreamInterface, FeedingNeverChangesTheBytes) {
  const int32_t w = 40, h = 24, layout = VELVANE_LAYOUT_UYVY;
  const std::vector<Source> clip = Clip(w, h, 5, 3);
  const std::vector<Output> whole = MotionClipBytes(clip, layout);
  const std::vector<Source> first(clip.begin(), clip.begin() + 2), rest(clip.begin() + 2, clip.end());
  std::vector<Output> split = MotionClipBytes(first, layout);
  for (const Output& out : MotionClipBytes(rest, layout)) split.push_back(out);
  const std::vector<Output> afterSeek = MotionClipBytes(rest, layout);
  const Source other = Clip(w, h + 4, 1, 9)[0];

  const struct {
    const char* name;
    // Before frame f is pushed: 'f' flush, 'r' reset, 's' push a frame of
    // another size; 't' take after each push.
    std::string steps;
    int32_t at;
    const std::vector<Output>* expected;
  } cases[] = {
      {"one by one", "t", -1, &whole},
      {"all pushed first", "", -1, &whole},
      {"a flush in the middle, one by one", "ft", 2, &split},
      {"a flush in the middle, all pushed first", "f", 2, &split},
      {"a reset for a seek", "r", 2, &afterSeek},
      {"a reset for a seek, one by one", "rt", 2, &afterSeek},
      {"a frame of another size", "st", 2, &whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedStream owned;
    ASSERT_EQ(velvane_stream_create(w, h, 8, layout, VELVANE_MODE_MOTION, 4,
                                    VELVANE_PATH_AUTOMATIC, &owned.stream),
              VELVANE_OK);
    const bool takeEach = c.steps.find('t') != std::string::npos;
    std::vector<Output> outs;
    for (size_t f = 0; f < clip.size(); ++f) {
      if (static_cast<int32_t>(f) == c.at) {
        const int32_t ready = velvane_stream_ready(owned.stream);
        if (c.steps[0] == 'f') {
          ASSERT_EQ(velvane_stream_flush(owned.stream), VELVANE_OK);
          EXPECT_EQ(velvane_stream_ready(owned.stream), ready + 1);
        } else if (c.steps[0] == 'r') {
          // A seek back by one frame: the frame pushed again is a first frame.
          ASSERT_EQ(Push(owned.stream, clip[f]), VELVANE_OK);
          ASSERT_EQ(velvane_stream_reset(owned.stream), VELVANE_OK);
          EXPECT_EQ(velvane_stream_ready(owned.stream), 0);
          outs.clear();
        } else {
          EXPECT_EQ(Push(owned.stream, other), VELVANE_ERROR_SIZE_CHANGED);
          EXPECT_EQ(velvane_stream_ready(owned.stream), ready);
        }
      }
      ASSERT_EQ(Push(owned.stream, clip[f]), VELVANE_OK);
      if (takeEach) TakeAll(owned.stream, w, h, layout, &outs);
    }
    ASSERT_EQ(velvane_stream_flush(owned.stream), VELVANE_OK);
    // A second flush has nothing left to convert.
    ASSERT_EQ(velvane_stream_flush(owned.stream), VELVANE_OK);
    TakeAll(owned.stream, w, h, layout, &outs);
    ASSERT_EQ(outs.size(), c.expected->size());
    for (size_t f = 0; f < outs.size(); ++f)
      EXPECT_TRUE(outs[f] == (*c.expected)[f]) << "frame " << f;
  }
}

// A stream moved between motion and another mode: each frame in the mode it
// was pushed in, its neighbours the frames pushed around it.
TEST(StreamInterface, ModeChangesApplyFromTheNextPush) {
  const int32_t w = 32, h = 16, layout = VELVANE_LAYOUT_PLANAR422;
  const std::vector<Source> clip = Clip(w, h, 4, 21);
  OwnedStream owned;
  ASSERT_EQ(velvane_stream_create(w, h, 8, layout, VELVANE_MODE_MOTION, 4, VELVANE_PATH_AUTOMATIC,
                                  &owned.stream),
            VELVANE_OK);
  std::vector<Output> outs;
  ASSERT_EQ(Push(owned.stream, clip[0]), VELVANE_OK);
  ASSERT_EQ(velvane_stream_set_mode(owned.stream, VELVANE_MODE_PROGRESSIVE), VELVANE_OK);
  ASSERT_EQ(Push(owned.stream, clip[1]), VELVANE_OK);  // frame 0 waited for it
  EXPECT_EQ(velvane_stream_ready(owned.stream), 2);
  ASSERT_EQ(velvane_stream_set_mode(owned.stream, VELVANE_MODE_MOTION), VELVANE_OK);
  ASSERT_EQ(Push(owned.stream, clip[2]), VELVANE_OK);
  ASSERT_EQ(Push(owned.stream, clip[3]), VELVANE_OK);
  ASSERT_EQ(velvane_stream_flush(owned.stream), VELVANE_OK);
  TakeAll(owned.stream, w, h, layout, &outs);
  const std::vector<Output> motion = MotionClipBytes(clip, layout);
  ASSERT_EQ(outs.size(), 4u);
  EXPECT_TRUE(outs[0] == motion[0]);
  EXPECT_TRUE(outs[1] == FrameBytes(clip[1], layout, VELVANE_MODE_PROGRESSIVE,
                                    VELVANE_FILTER_SHARP, 4));
  EXPECT_TRUE(outs[2] == motion[2]);
  EXPECT_TRUE(outs[3] == motion[3]);
}

TEST(StreamInterface, RefusalsSayWhyAndChangeNothing) {
  velvane_converter* converter = nullptr;
  EXPECT_EQ(velvane_converter_create(32, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_MOTION, 4, 0,
                                     &converter),
            VELVANE_ERROR_NEEDS_STREAM);
  EXPECT_EQ(converter, nullptr);
  EXPECT_EQ(velvane_converter_create16(32, 16, 10, VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_MOTION, 4,
                                       0, &converter),
            VELVANE_ERROR_NEEDS_STREAM);
  ASSERT_EQ(velvane_converter_create(32, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_ADAPTIVE, 4, 0,
                                     &converter),
            VELVANE_OK);
  ASSERT_EQ(velvane_converter_set_filter(converter, VELVANE_FILTER_SHARP), VELVANE_OK);
  EXPECT_EQ(velvane_converter_set_mode(converter, VELVANE_MODE_MOTION), VELVANE_ERROR_NEEDS_STREAM);
  velvane_converter_destroy(converter);

  velvane_stream* stream = reinterpret_cast<velvane_stream*>(1);
  for (int depth : {0, 7, 9, 10, 16}) {
    EXPECT_EQ(velvane_stream_create(32, 16, depth, VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_MOTION,
                                    4, 0, &stream),
              VELVANE_ERROR_BAD_DEPTH)
        << depth;
    EXPECT_EQ(stream, nullptr);
  }
  const struct {
    int width, height, layout, mode, threshold, path;
    velvane_status status;
  } setups[] = {
      {3, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_MOTION, 4, 0, VELVANE_ERROR_TOO_SMALL},
      {32, 7, VELVANE_LAYOUT_YUY2, VELVANE_MODE_MOTION, 4, 0, VELVANE_ERROR_TOO_SMALL},
      {32, 16, VELVANE_LAYOUT_P210, VELVANE_MODE_MOTION, 4, 0, VELVANE_ERROR_UNKNOWN_LAYOUT},
      {32, 16, VELVANE_LAYOUT_YUY2, 6, 4, 0, VELVANE_ERROR_UNKNOWN_MODE},
      {32, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_MOTION, 256, 0, VELVANE_ERROR_BAD_THRESHOLD},
      {32, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_MOTION, 4, 9, VELVANE_ERROR_UNKNOWN_PATH},
  };
  for (const auto& s : setups) {
    EXPECT_EQ(velvane_stream_create(s.width, s.height, 8, s.layout, s.mode, s.threshold, s.path,
                                    &stream),
              s.status)
        << s.width << "x" << s.height << " mode " << s.mode;
    EXPECT_EQ(stream, nullptr);
  }
  EXPECT_EQ(velvane_stream_create(32, 16, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_MOTION, 4, 0, nullptr),
            VELVANE_ERROR_NULL_ARGUMENT);

  // Motion takes the sharp filter and the centre siting, in either order.
  OwnedStream bilinear;
  ASSERT_EQ(velvane_stream_create(32, 16, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_INTERLACED, 4, 0,
                                  &bilinear.stream),
            VELVANE_OK);
  EXPECT_EQ(velvane_stream_set_mode(bilinear.stream, VELVANE_MODE_MOTION),
            VELVANE_ERROR_MOTION_SETTING);
  EXPECT_EQ(velvane_stream_latency(bilinear.stream), 0);
  ASSERT_EQ(velvane_stream_set_filter(bilinear.stream, VELVANE_FILTER_SHARP), VELVANE_OK);
  ASSERT_EQ(velvane_stream_set_siting(bilinear.stream, VELVANE_SITING_TOP), VELVANE_OK);
  EXPECT_EQ(velvane_stream_set_mode(bilinear.stream, VELVANE_MODE_MOTION),
            VELVANE_ERROR_MOTION_SETTING);
  ASSERT_EQ(velvane_stream_set_siting(bilinear.stream, VELVANE_SITING_CENTRE), VELVANE_OK);
  EXPECT_EQ(velvane_stream_set_mode(bilinear.stream, VELVANE_MODE_MOTION), VELVANE_OK);
  EXPECT_EQ(velvane_stream_latency(bilinear.stream), 1);
  EXPECT_EQ(velvane_stream_set_filter(bilinear.stream, VELVANE_FILTER_BILINEAR),
            VELVANE_ERROR_MOTION_SETTING);
  EXPECT_EQ(velvane_stream_set_siting(bilinear.stream, VELVANE_SITING_TOP),
            VELVANE_ERROR_MOTION_SETTING);
  EXPECT_EQ(velvane_stream_set_filter(bilinear.stream, 2), VELVANE_ERROR_UNKNOWN_FILTER);
  EXPECT_EQ(velvane_stream_set_siting(bilinear.stream, 2), VELVANE_ERROR_UNKNOWN_SITING);
  EXPECT_EQ(velvane_stream_set_threshold(bilinear.stream, -1), VELVANE_ERROR_BAD_THRESHOLD);

  // Null planes, short pitches and an empty stream write nothing.
  const std::vector<Source> clip = Clip(32, 16, 2, 1);
  const Source& s = clip[0];
  OwnedStream owned;
  ASSERT_EQ(velvane_stream_create(32, 16, 8, VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_MOTION, 4, 0,
                                  &owned.stream),
            VELVANE_OK);
  Output out(32, 16, VELVANE_LAYOUT_PLANAR422, 0xA5);
  const Output untouched = out;
  EXPECT_EQ(Take(owned.stream, &out), VELVANE_ERROR_NO_FRAME);
  EXPECT_EQ(velvane_stream_push(owned.stream, 32, 16, s.y.data(), 32, nullptr, 16, s.v.data(), 16),
            VELVANE_ERROR_NULL_PLANE);
  EXPECT_EQ(velvane_stream_push(owned.stream, 32, 20, s.y.data(), 32, s.u.data(), 16, s.v.data(), 16),
            VELVANE_ERROR_SIZE_CHANGED);
  ASSERT_EQ(Push(owned.stream, clip[0]), VELVANE_OK);
  ASSERT_EQ(Push(owned.stream, clip[1]), VELVANE_OK);
  EXPECT_EQ(velvane_stream_take(owned.stream, out.plane(0), 32, nullptr, 16, out.plane(2), 16),
            VELVANE_ERROR_NULL_PLANE);
  EXPECT_EQ(velvane_stream_take(owned.stream, out.plane(0), 31, out.plane(1), 16, out.plane(2), 16),
            VELVANE_ERROR_BAD_PITCH);
  EXPECT_TRUE(out == untouched);
  EXPECT_EQ(velvane_stream_ready(owned.stream), 1);
  ASSERT_EQ(Take(owned.stream, &out), VELVANE_OK);
  EXPECT_TRUE(out == MotionBytes(clip, 0, VELVANE_LAYOUT_PLANAR422));

  EXPECT_EQ(velvane_stream_set_mode(nullptr, 0), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_stream_set_threshold(nullptr, 4), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_stream_set_filter(nullptr, 1), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_stream_set_siting(nullptr, 0), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(Push(nullptr, s), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(Take(nullptr, &out), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_stream_flush(nullptr), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_stream_reset(nullptr), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_stream_ready(nullptr), -1);
  EXPECT_EQ(velvane_stream_latency(nullptr), -1);
  velvane_stream_destroy(nullptr);
}

// Each allocation of a stream's making fails in turn: out of memory, no
// stream, nothing leaked (the sanitizer build checks). Then a push whose
// queue must grow fails its allocations: refused, nothing changed, and the
// stream goes on with the same bytes.
// Whether operator new reaches the traced malloc, as it does through the C++
// runtime; AddressSanitizer's operator new does not.
bool NewIsTraced() {
  AllocationTrace trace(1);
  char* probe = new (std::nothrow) char[16];
  const bool traced = probe == nullptr;
  delete[] probe;
  return traced;
}

TEST(StreamInterface, FailedAllocationsAreReportedAsOutOfMemory) {
  const int32_t w = 40, h = 16, layout = VELVANE_LAYOUT_YUY2;
  const bool newTraced = NewIsTraced();
  int refusals = 0;
  bool made = false;
  for (int failing = 1; failing <= 40 && !made; ++failing) {
    SCOPED_TRACE("malloc call " + std::to_string(failing) + " fails");
    velvane_stream* stream = nullptr;
    velvane_status status;
    {
      AllocationTrace trace(failing);
      status = velvane_stream_create(w, h, 8, layout, VELVANE_MODE_MOTION, 4, 0, &stream);
    }
    if (status == VELVANE_OK) {
      made = true;
      velvane_stream_destroy(stream);
    } else {
      EXPECT_EQ(status, VELVANE_ERROR_OUT_OF_MEMORY);
      EXPECT_EQ(stream, nullptr);
      ++refusals;
    }
  }
  EXPECT_TRUE(made);
  if (!newTraced) {
    // Only the decision memory's malloc calls can fail here.
    EXPECT_GE(refusals, 2) << "both parts of the decision memory should have failed once";
    std::printf("[ NOT RUN  ] StreamInterface.FailedAllocationsAreReportedAsOutOfMemory > failing "
                "operator new (frames, motion workspace, queue): this build's operator new does "
                "not reach the traced malloc (AddressSanitizer)\n");
    return;
  }
  EXPECT_GE(refusals, 10) << "the three source frames, the motion workspace, the decision memory "
                             "and the first output frame should each have failed";

  const std::vector<Source> clip = Clip(w, h, 4, 2);
  OwnedStream owned;
  ASSERT_EQ(velvane_stream_create(w, h, 8, layout, VELVANE_MODE_MOTION, 4, 0, &owned.stream),
            VELVANE_OK);
  ASSERT_EQ(Push(owned.stream, clip[0]), VELVANE_OK);
  ASSERT_EQ(Push(owned.stream, clip[1]), VELVANE_OK);  // frame 0 ready, untaken
  int pushRefusals = 0;
  for (int failing = 1; failing <= 40; ++failing) {
    velvane_status status;
    {
      AllocationTrace trace(failing);
      status = Push(owned.stream, clip[2]);  // needs a second output frame
    }
    if (status == VELVANE_OK) break;
    EXPECT_EQ(status, VELVANE_ERROR_OUT_OF_MEMORY) << failing;
    EXPECT_EQ(velvane_stream_ready(owned.stream), 1);
    ++pushRefusals;
  }
  EXPECT_GE(pushRefusals, 1) << "the second output frame should have failed";
  ASSERT_EQ(velvane_stream_ready(owned.stream), 2);
  ASSERT_EQ(Push(owned.stream, clip[3]), VELVANE_OK);
  ASSERT_EQ(velvane_stream_flush(owned.stream), VELVANE_OK);
  std::vector<Output> outs;
  TakeAll(owned.stream, w, h, layout, &outs);
  const std::vector<Output> expected = MotionClipBytes(clip, layout);
  ASSERT_EQ(outs.size(), expected.size());
  for (size_t f = 0; f < outs.size(); ++f) EXPECT_TRUE(outs[f] == expected[f]) << "frame " << f;
}

TEST(StreamInterface, WorksFromC) { EXPECT_EQ(velvane_test_stream_from_c(), 0); }

}  // namespace
}  // namespace velvane_test
