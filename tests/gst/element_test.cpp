// SPDX-License-Identifier: MIT
// The velvane element inside GStreamer, through GstHarness: every mode and
// layout against the library's own bytes for the same planes, with strides
// as GStreamer lays them out and as padding producers and pools set them;
// interlaced frames of 4n + 2 lines against a reference made from the
// fields; planes and buffers it refuses, and why; negotiation and its
// refusals, the formats a free source is asked for, 4:2:2 passthrough,
// mode=auto, both filters, the chroma siting from the caps' chroma-site or
// the property, properties changed between buffers, and the instruction set
// the element reports and the simd limit that chooses it.
#include <gst/check/gstharness.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <gtest/gtest.h>
#include <velvane/velvane.h>

#include "gstvelvane.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ModeName {
  const char* nick;
  int library;
};
constexpr ModeName kModes[] = {{"progressive", VELVANE_MODE_PROGRESSIVE},
                               {"interlaced", VELVANE_MODE_INTERLACED},
                               {"automatic", VELVANE_MODE_AUTOMATIC},
                               {"test", VELVANE_MODE_TEST},
                               {"adaptive", VELVANE_MODE_ADAPTIVE}};

struct LayoutName {
  const char* format;
  int library;
};
constexpr LayoutName kLayouts[] = {{"YUY2", VELVANE_LAYOUT_YUY2},
                                   {"UYVY", VELVANE_LAYOUT_UYVY},
                                   {"Y42B", VELVANE_LAYOUT_PLANAR422}};
constexpr const char* kInputFormats[] = {"I420", "YV12"};

struct FilterName {
  const char* nick;
  int library;
};
constexpr FilterName kFilters[] = {{"bilinear", VELVANE_FILTER_BILINEAR},
                                   {"sharp", VELVANE_FILTER_SHARP}};
// What an element has before its filter property is set.
constexpr int kDefaultFilter = VELVANE_FILTER_SHARP;

// The simd values of this build, with the library's path of each; and the
// sets of other processors, which this build refuses.
struct SimdName {
  const char* nick;
  int path;
};
#if defined(__i386__) || defined(__x86_64__)
constexpr SimdName kSimds[] = {{"auto", VELVANE_PATH_AUTOMATIC}, {"none", VELVANE_PATH_SCALAR},
                               {"sse2", VELVANE_PATH_SSE2},      {"avx2", VELVANE_PATH_AVX2},
                               {"avx512", VELVANE_PATH_AVX512}};
constexpr const char* kForeignSimds[] = {"neon"};
#elif defined(__aarch64__)
constexpr SimdName kSimds[] = {{"auto", VELVANE_PATH_AUTOMATIC},
                               {"none", VELVANE_PATH_SCALAR},
                               {"neon", VELVANE_PATH_NEON}};
constexpr const char* kForeignSimds[] = {"sse2", "avx2", "avx512"};
#else
constexpr SimdName kSimds[] = {{"auto", VELVANE_PATH_AUTOMATIC}, {"none", VELVANE_PATH_SCALAR}};
constexpr const char* kForeignSimds[] = {"sse2", "avx2", "avx512", "neon"};
#endif

// The instruction-set property's name of each path a converter reports.
std::string PathName(int path) {
  switch (path) {
    case VELVANE_PATH_SCALAR:
      return "scalar";
    case VELVANE_PATH_SSE2:
      return "SSE2";
    case VELVANE_PATH_AVX2:
      return "AVX2";
    case VELVANE_PATH_AVX512:
      return "AVX512";
    case VELVANE_PATH_NEON:
      return "NEON";
  }
  return "path " + std::to_string(path);
}

std::string Caps(const char* format, int width, int height, const char* interlace) {
  std::string caps = "video/x-raw,format=" + std::string(format) + ",width=" +
                     std::to_string(width) + ",height=" + std::to_string(height) +
                     ",framerate=25/1";
  if (interlace) caps += std::string(",interlace-mode=") + interlace;
  return caps;
}

// What a sink caps says of the input frames.
struct Picture {
  const char* format;
  int width, height;
  const char* interlace;  // null: no interlace-mode in the caps
};

std::string Caps(const Picture& picture) {
  return Caps(picture.format, picture.width, picture.height, picture.interlace);
}

// The layout GStreamer gives such frames; interleaved frames get their
// chroma planes further apart when the height is not a multiple of 4.
GstVideoInfo InfoOf(const Picture& picture) {
  GstVideoInfo info;
  gst_video_info_set_interlaced_format(
      &info, gst_video_format_from_string(picture.format),
      picture.interlace ? gst_video_interlace_mode_from_string(picture.interlace)
                        : GST_VIDEO_INTERLACE_MODE_PROGRESSIVE,
      picture.width, picture.height);
  return info;
}

// The rows of a plane that hold samples. GStreamer gives each field of an
// interlaced frame its own chroma lines: field line j of field f (frame
// line 2j + f) takes chroma row 2 * (j / 2) + f, so a frame of 4n + 2 lines
// has 2n + 2 chroma rows, one more than (h + 1) / 2.
int PlaneRows(const GstVideoInfo& info, guint plane) {
  const int height = GST_VIDEO_INFO_HEIGHT(&info);
  if (plane == 0) return height;
  return GST_VIDEO_INFO_IS_INTERLACED(&info) && height % 4 == 2 ? height / 2 + 1
                                                                : (height + 1) / 2;
}

// Extra bytes after each row of a plane, and before each plane, for a
// producer whose buffers are not laid out as GstVideoInfo would lay them.
struct Padding {
  int row = 0;
  int plane = 0;
};

// Where a buffer's planes lie, in bytes, and how large it is.
struct Layout {
  gsize offset[GST_VIDEO_MAX_PLANES] = {};
  gint stride[GST_VIDEO_MAX_PLANES] = {};
  gsize size = 0;
};

// GStreamer's own layout of the frame, rows and planes padded as asked.
Layout LayoutOf(const GstVideoInfo& info, const Padding& padding = {}) {
  Layout layout;
  layout.size = GST_VIDEO_INFO_SIZE(&info);
  for (guint p = 0; p < GST_VIDEO_INFO_N_PLANES(&info); ++p) {
    layout.offset[p] = GST_VIDEO_INFO_PLANE_OFFSET(&info, p);
    layout.stride[p] = GST_VIDEO_INFO_PLANE_STRIDE(&info, p);
  }
  if (!padding.row && !padding.plane) return layout;
  layout.size = 0;
  for (guint p = 0; p < GST_VIDEO_INFO_N_PLANES(&info); ++p) {
    layout.stride[p] += padding.row;
    layout.size += padding.plane;
    layout.offset[p] = layout.size;
    layout.size += static_cast<gsize>(layout.stride[p]) * PlaneRows(info, p);
  }
  return layout;
}

// A 4:2:0 buffer of random samples (U and V differ, so a swap shows) laid
// out as given, with a video meta that says so when `meta` is set: bytes,
// or words of the format's depth, written a byte at a time, so that any
// offset and stride can be tried. Bytes outside the samples hold 0xEE, which
// the converter must never copy.
GstBuffer* MakeBuffer(const Picture& picture, const Layout& layout, bool meta, uint32_t seed) {
  const GstVideoInfo info = InfoOf(picture);
  GstBuffer* buffer = gst_buffer_new_allocate(nullptr, layout.size, nullptr);
  GstMapInfo map;
  gst_buffer_map(buffer, &map, GST_MAP_WRITE);
  std::memset(map.data, 0xEE, map.size);
  std::mt19937 random(seed);
  const bool words = GST_VIDEO_INFO_COMP_PSTRIDE(&info, 0) == 2;
  const uint32_t mask = (1u << GST_VIDEO_INFO_COMP_DEPTH(&info, 0)) - 1;
  for (guint p = 0; p < GST_VIDEO_INFO_N_PLANES(&info); ++p) {
    const int rows = PlaneRows(info, p);
    const int samples = GST_VIDEO_INFO_COMP_WIDTH(&info, p);
    for (int r = 0; r < rows; ++r) {
      uint8_t* row = map.data + layout.offset[p] + static_cast<gsize>(r) * layout.stride[p];
      for (int x = 0; x < samples; ++x) {
        const uint32_t value = random() & mask;
        if (words) {
          row[2 * x] = static_cast<uint8_t>(value);
          row[2 * x + 1] = static_cast<uint8_t>(value >> 8);
        } else {
          row[x] = static_cast<uint8_t>(value);
        }
      }
    }
  }
  gst_buffer_unmap(buffer, &map);
  if (meta) {
    gsize offsets[GST_VIDEO_MAX_PLANES];
    gint strides[GST_VIDEO_MAX_PLANES];
    std::memcpy(offsets, layout.offset, sizeof offsets);
    std::memcpy(strides, layout.stride, sizeof strides);
    gst_buffer_add_video_meta_full(buffer, GST_VIDEO_FRAME_FLAG_NONE,
                                   GST_VIDEO_INFO_FORMAT(&info), picture.width,
                                   picture.height, GST_VIDEO_INFO_N_PLANES(&info), offsets,
                                   strides);
  }
  return buffer;
}

// A buffer in GStreamer's layout, or, padded, with a video meta that
// gives its strides.
GstBuffer* MakeInput(const Picture& picture, uint32_t seed, const Padding& padding = {}) {
  return MakeBuffer(picture, LayoutOf(InfoOf(picture), padding), padding.row || padding.plane,
                    seed);
}

// The planes the library writes for one frame, rows packed without gaps.
struct Planes {
  std::vector<uint8_t> plane[3];
  int pitch[3] = {};
  int rows = 0;
};

// What the library makes of the buffer's frame, read through the same
// mapping the element gets. An interlaced frame of 4n + 2 lines is converted
// as the library converts one of two more lines, each field's last luma
// line repeated below it, whose chroma rows are all of GStreamer's; of that
// the first h lines.
Planes LibraryOutput(GstBuffer* input, const Picture& picture, int layout, int mode,
                     int threshold, int filter = kDefaultFilter,
                     int siting = VELVANE_SITING_CENTRE) {
  GstVideoInfo info = InfoOf(picture);
  const int width = picture.width;
  GstVideoFrame frame;
  EXPECT_TRUE(gst_video_frame_map(&frame, &info, input, GST_MAP_READ));
  const bool extended = GST_VIDEO_FRAME_IS_INTERLACED(&frame) && picture.height % 4 == 2;
  const int height = picture.height + (extended ? 2 : 0);
  const int chroma_width = (width + 1) / 2;
  const int depth = static_cast<int>(GST_VIDEO_INFO_COMP_DEPTH(&info, 0));
  const int sample_bytes = depth > 8 ? 2 : 1;

  // The source planes, rows packed, extended as above.
  std::vector<uint8_t> source[3];
  int source_pitch[3];
  for (int c = 0; c < 3; ++c) {
    const int rows = c == 0 ? height : (height + 1) / 2;
    source_pitch[c] = (c == 0 ? width : chroma_width) * sample_bytes;
    source[c].resize(static_cast<size_t>(source_pitch[c]) * rows);
    const auto* base = static_cast<const uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, c));
    for (int r = 0; r < rows; ++r) {
      const int from = c == 0 && r >= picture.height ? r - 2 : r;
      std::memcpy(source[c].data() + static_cast<size_t>(r) * source_pitch[c],
                  base + static_cast<ptrdiff_t>(from) * GST_VIDEO_FRAME_COMP_STRIDE(&frame, c),
                  source_pitch[c]);
    }
  }
  gst_video_frame_unmap(&frame);

  Planes out;
  out.rows = height;
  if (layout == VELVANE_LAYOUT_PLANAR422) {
    out.pitch[0] = width * sample_bytes;
    out.pitch[1] = out.pitch[2] = chroma_width * sample_bytes;
  } else if (layout == VELVANE_LAYOUT_V210) {
    out.pitch[0] = velvane_v210_row_bytes(width);
  } else {
    out.pitch[0] = 4 * chroma_width;
  }
  for (int p = 0; p < 3; ++p) out.plane[p].assign(static_cast<size_t>(out.pitch[p]) * height, 0);
  velvane_converter* converter = nullptr;
  if (depth > 8) {
    EXPECT_EQ(velvane_converter_create16(width, height, depth, layout, mode, threshold,
                                         VELVANE_PATH_AUTOMATIC, &converter),
              VELVANE_OK);
    EXPECT_EQ(velvane_converter_set_filter(converter, filter), VELVANE_OK);
    EXPECT_EQ(velvane_converter_set_siting(converter, siting), VELVANE_OK);
    EXPECT_EQ(velvane_convert16(converter, reinterpret_cast<const uint16_t*>(source[0].data()),
                                source_pitch[0],
                                reinterpret_cast<const uint16_t*>(source[1].data()),
                                source_pitch[1],
                                reinterpret_cast<const uint16_t*>(source[2].data()),
                                source_pitch[2], out.plane[0].data(), out.pitch[0],
                                out.plane[1].data(), out.pitch[1], out.plane[2].data(),
                                out.pitch[2]),
              VELVANE_OK);
  } else {
    EXPECT_EQ(velvane_converter_create(width, height, layout, mode, threshold,
                                       VELVANE_PATH_AUTOMATIC, &converter),
              VELVANE_OK);
    EXPECT_EQ(velvane_converter_set_filter(converter, filter), VELVANE_OK);
    EXPECT_EQ(velvane_converter_set_siting(converter, siting), VELVANE_OK);
    EXPECT_EQ(velvane_convert(converter, source[0].data(), source_pitch[0], source[1].data(),
                              source_pitch[1], source[2].data(), source_pitch[2],
                              out.plane[0].data(), out.pitch[0], out.plane[1].data(),
                              out.pitch[1], out.plane[2].data(), out.pitch[2]),
              VELVANE_OK);
  }
  velvane_converter_destroy(converter);
  out.rows = picture.height;
  for (int p = 0; p < 3; ++p) out.plane[p].resize(static_cast<size_t>(out.pitch[p]) * out.rows);
  return out;
}

// The output buffer's frame, as the negotiated caps and its meta lay it
// out, row by row against the library's planes.
::testing::AssertionResult SameFrame(GstBuffer* output, GstCaps* caps, const Planes& expected) {
  GstVideoInfo info;
  if (!gst_video_info_from_caps(&info, caps)) return ::testing::AssertionFailure() << "caps";
  GstVideoFrame frame;
  if (!gst_video_frame_map(&frame, &info, output, GST_MAP_READ))
    return ::testing::AssertionFailure() << "cannot map the output";
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  const int planes = GST_VIDEO_FRAME_N_PLANES(&frame);
  for (int p = 0; p < planes && result; ++p) {
    // A packed plane from its first byte; Y42B's planes as components Y, U, V.
    const auto* base = static_cast<const uint8_t*>(
        planes == 1 ? GST_VIDEO_FRAME_PLANE_DATA(&frame, 0) : GST_VIDEO_FRAME_COMP_DATA(&frame, p));
    const int stride = planes == 1 ? GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0)
                                   : GST_VIDEO_FRAME_COMP_STRIDE(&frame, p);
    for (int r = 0; r < expected.rows; ++r) {
      const uint8_t* want = expected.plane[p].data() + static_cast<size_t>(r) * expected.pitch[p];
      const uint8_t* got = base + static_cast<size_t>(r) * stride;
      if (std::memcmp(want, got, expected.pitch[p]) != 0) {
        int x = 0;
        while (want[x] == got[x]) ++x;
        result = ::testing::AssertionFailure()
                 << "plane " << p << " row " << r << " byte " << x << ": "
                 << int(got[x]) << ", the library gives " << int(want[x]);
        break;
      }
    }
  }
  gst_video_frame_unmap(&frame);
  return result;
}

// A harness around one element, with a bus for its error messages.
class Harness {
 public:
  Harness() : h_(gst_harness_new("velvane")), bus_(gst_bus_new()) {
    gst_element_set_bus(h_->element, bus_);
  }
  ~Harness() {
    // Queued messages hold the element, which holds the bus: a flushing bus
    // drops them and takes no more, so that both are freed.
    gst_bus_set_flushing(bus_, TRUE);
    gst_harness_teardown(h_);
    gst_object_unref(bus_);
  }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  GstElement* element() const { return h_->element; }
  GstHarness* get() const { return h_; }

  void SetCaps(const std::string& in, const std::string& out) {
    gst_harness_set_caps_str(h_, in.c_str(), out.c_str());
  }

  // Pushes the buffer and compares what comes out with the library's bytes.
  ::testing::AssertionResult Convert(GstBuffer* input, const Picture& picture, int layout,
                                     int mode, int threshold, int filter = kDefaultFilter,
                                     int siting = VELVANE_SITING_CENTRE) {
    const Planes expected = LibraryOutput(input, picture, layout, mode, threshold, filter, siting);
    const GstFlowReturn flow = gst_harness_push(h_, input);
    if (flow != GST_FLOW_OK)
      return ::testing::AssertionFailure() << "push: " << gst_flow_get_name(flow)
                                           << ", " << ErrorText();
    GstBuffer* output = gst_harness_pull(h_);
    GstCaps* caps = gst_pad_get_current_caps(h_->sinkpad);
    ::testing::AssertionResult same = SameFrame(output, caps, expected);
    gst_caps_unref(caps);
    gst_buffer_unref(output);
    return same;
  }

  // The text of the first error or warning the element posted and the
  // test has not read yet, or "".
  std::string ErrorText() { return MessageText(GST_MESSAGE_ERROR); }
  std::string WarningText() { return MessageText(GST_MESSAGE_WARNING); }

 private:
  std::string MessageText(GstMessageType type) {
    GstMessage* message = gst_bus_pop_filtered(bus_, type);
    if (!message) return "";
    GError* error = nullptr;
    gchar* debug = nullptr;
    if (type == GST_MESSAGE_ERROR)
      gst_message_parse_error(message, &error, &debug);
    else
      gst_message_parse_warning(message, &error, &debug);
    std::string text = error->message;
    g_error_free(error);
    g_free(debug);
    gst_message_unref(message);
    return text;
  }

  GstHarness* h_;
  GstBus* bus_;
};

struct Size {
  int width, height;
};
// Even and odd widths and heights; 33 gives packed rows with a half pair
// and chroma rows that GStreamer pads to 4 bytes; 4x8 is the smallest frame.
constexpr Size kSizes[] = {{64, 48}, {33, 17}, {4, 8}, {150, 22}};

TEST(VelvaneElement, EveryModeLayoutAndFilterGivesTheLibrarysBytes) {
  uint32_t seed = 1;
  for (const Size size : kSizes)
    for (const char* in_format : kInputFormats)
      for (const LayoutName layout : kLayouts)
        for (const ModeName mode : kModes)
          for (const FilterName filter : kFilters) {
            SCOPED_TRACE(std::string(in_format) + " to " + layout.format + ", " + mode.nick +
                         ", " + filter.nick + ", " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            const Picture picture{in_format, size.width, size.height, "interleaved"};
            Harness h;
            gst_util_set_object_arg(G_OBJECT(h.element()), "mode", mode.nick);
            gst_util_set_object_arg(G_OBJECT(h.element()), "filter", filter.nick);
            h.SetCaps(Caps(picture), Caps(layout.format, size.width, size.height, "interleaved"));
            // Two frames, so the second runs on the converter the first left.
            for (int i = 0; i < 2; ++i)
              EXPECT_TRUE(h.Convert(MakeInput(picture, seed++), picture, layout.library,
                                    mode.library, 4, filter.library));
          }
}

// 4:2:0 words and the 4:2:2 words of the same depth they convert into.
struct WordPair {
  const char* input;
  const char* output;
  int layout;
};
constexpr WordPair kWordPairs[] = {{"I420_10LE", "I422_10LE", VELVANE_LAYOUT_PLANAR422},
                                   {"I420_10LE", "v210", VELVANE_LAYOUT_V210},
                                   {"I420_12LE", "I422_12LE", VELVANE_LAYOUT_PLANAR422}};

TEST(VelvaneElement, WordsGiveTheLibrarysWordsInEveryModeAndFilter) {
  uint32_t seed = 200;
  for (const Size size : kSizes)
    for (const WordPair pair : kWordPairs)
      for (const ModeName mode : kModes)
        for (const FilterName filter : kFilters) {
          SCOPED_TRACE(std::string(pair.input) + " to " + pair.output + ", " + mode.nick +
                       ", " + filter.nick + ", " + std::to_string(size.width) + "x" +
                       std::to_string(size.height));
          const Picture picture{pair.input, size.width, size.height, "interleaved"};
          Harness h;
          gst_util_set_object_arg(G_OBJECT(h.element()), "mode", mode.nick);
          gst_util_set_object_arg(G_OBJECT(h.element()), "filter", filter.nick);
          // The threshold is in 8-bit steps at every depth.
          g_object_set(h.element(), "threshold", 9, nullptr);
          h.SetCaps(Caps(picture), Caps(pair.output, size.width, size.height, "interleaved"));
          for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(h.Convert(MakeInput(picture, seed++), picture, pair.layout, mode.library,
                                  9, filter.library));
        }
}

// Interlaced mode written plainly from its definition, field by field:
// field f holds frame lines f, f + 2, ..., and its chroma lines F(j) are
// chroma rows 2j + f, as many as half its lines, rounded up. Field line t
// lies between F(k) and F(k + 1), k = floor((t - 1) / 2): the top field's
// odd lines 3/8 of the way, its even lines 7/8; the bottom field's 1/8 and
// 5/8. Bilinear blends the two in eighths (line 0, and a line without
// F(k + 1), copies F(k) or F(0)); sharp weighs F(k - 2) .. F(k + 3), taken
// at the first or last where they lie outside, in 64ths.
std::vector<uint32_t> FieldReference(const std::vector<uint32_t>& chroma, int width, int height,
                                     bool sharp, int depth) {
  constexpr int kEighths[2][2] = {{7, 3}, {5, 1}};  // [field][t odd]
  constexpr int kTaps[2][2][6] = {{{0, 1, 0, 73, -15, 5}, {5, -16, 54, 27, -9, 3}},
                                  {{3, -9, 27, 54, -16, 5}, {5, -15, 73, 0, 1, 0}}};
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  for (int f = 0; f < 2; ++f) {
    const int lines = (height - f + 1) / 2;
    const int chroma_lines = (lines + 1) / 2;
    auto at = [&](int j, int x) {
      j = j < 0 ? 0 : j >= chroma_lines ? chroma_lines - 1 : j;
      return static_cast<int>(chroma[static_cast<size_t>(2 * j + f) * width + x]);
    };
    for (int t = 0; t < lines; ++t) {
      const int k = t == 0 ? -1 : (t - 1) / 2;
      for (int x = 0; x < width; ++x) {
        int value;
        if (sharp) {
          int sum = 32;
          for (int i = 0; i < 6; ++i) sum += kTaps[f][t % 2][i] * at(k - 2 + i, x);
          value = sum < 0 ? 0 : sum >> 6;
          value = value > (1 << depth) - 1 ? (1 << depth) - 1 : value;
        } else if (t == 0 || k + 1 >= chroma_lines) {
          value = at(k < 0 ? 0 : k, x);
        } else {
          const int w = kEighths[f][t % 2];
          value = ((8 - w) * at(k, x) + w * at(k + 1, x) + 4) >> 3;
        }
        out[static_cast<size_t>(2 * t + f) * width + x] = static_cast<uint32_t>(value);
      }
    }
  }
  return out;
}

// Samples of a component of a mapped frame, rows packed.
std::vector<uint32_t> Samples(const GstVideoFrame& frame, int component, int rows) {
  const int width = GST_VIDEO_FRAME_COMP_WIDTH(&frame, component);
  const bool words = GST_VIDEO_FRAME_COMP_PSTRIDE(&frame, component) == 2;
  const auto* base = static_cast<const uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, component));
  std::vector<uint32_t> samples;
  for (int r = 0; r < rows; ++r) {
    const uint8_t* row =
        base + static_cast<ptrdiff_t>(r) * GST_VIDEO_FRAME_COMP_STRIDE(&frame, component);
    for (int x = 0; x < width; ++x)
      samples.push_back(words ? row[2 * x] | row[2 * x + 1] << 8 : row[x]);
  }
  return samples;
}

TEST(VelvaneElement, InterlacedFramesOf4nPlus2LinesTakeEachFieldsOwnChromaLines) {
  // 720x486 (NTSC) and 64x10: GStreamer gives such interlaced frames 244
  // and 6 chroma rows, and the last is the bottom field's last chroma line,
  // which its last lines are made from.
  struct Case {
    const char* input;
    const char* output;
    int width, height;
  };
  constexpr Case kCases[] = {{"I420", "Y42B", 720, 486},
                             {"I420", "Y42B", 64, 10},
                             {"YV12", "Y42B", 64, 10},
                             {"I420_10LE", "I422_10LE", 64, 10},
                             {"I420_12LE", "I422_12LE", 720, 486}};
  uint32_t seed = 300;
  for (const Case c : kCases)
    for (const FilterName filter : kFilters) {
      SCOPED_TRACE(std::string(c.input) + " " + std::to_string(c.width) + "x" +
                   std::to_string(c.height) + ", " + filter.nick);
      const Picture picture{c.input, c.width, c.height, "interleaved"};
      Harness h;
      gst_util_set_object_arg(G_OBJECT(h.element()), "filter", filter.nick);
      h.SetCaps(Caps(picture), Caps(c.output, c.width, c.height, "interleaved"));
      GstBuffer* input = MakeInput(picture, seed++);
      GstVideoInfo in_info = InfoOf(picture);
      GstVideoFrame in;
      ASSERT_TRUE(gst_video_frame_map(&in, &in_info, input, GST_MAP_READ));
      ASSERT_EQ(PlaneRows(in_info, 1), c.height / 2 + 1);
      std::vector<uint32_t> want[3] = {Samples(in, 0, c.height), {}, {}};
      const int depth = static_cast<int>(GST_VIDEO_INFO_COMP_DEPTH(&in_info, 0));
      for (int component = 1; component < 3; ++component)
        want[component] = FieldReference(Samples(in, component, c.height / 2 + 1),
                                         (c.width + 1) / 2, c.height,
                                         filter.library == VELVANE_FILTER_SHARP, depth);
      gst_video_frame_unmap(&in);

      ASSERT_EQ(gst_harness_push(h.get(), input), GST_FLOW_OK) << h.ErrorText();
      GstBuffer* output = gst_harness_pull(h.get());
      GstVideoInfo out_info;
      gst_video_info_set_interlaced_format(&out_info, gst_video_format_from_string(c.output),
                                           GST_VIDEO_INTERLACE_MODE_INTERLEAVED, c.width,
                                           c.height);
      GstVideoFrame out;
      ASSERT_TRUE(gst_video_frame_map(&out, &out_info, output, GST_MAP_READ));
      for (int component = 0; component < 3; ++component) {
        const std::vector<uint32_t> got = Samples(out, component, c.height);
        const int width = component ? (c.width + 1) / 2 : c.width;
        size_t i = 0;
        while (i < got.size() && got[i] == want[component][i]) ++i;
        EXPECT_EQ(i, got.size()) << "component " << component << " line " << i / width
                                 << " sample " << i % width << ": " << got[i]
                                 << ", the fields give " << want[component][i];
      }
      gst_video_frame_unmap(&out);
      gst_buffer_unref(output);
    }
}

TEST(VelvaneElement, InterlacedFramesOf4nPlus2LinesInEveryModeAndLayout) {
  // Frames of up to 126 lines, and the last lines of taller ones, are made
  // apart from the rest: every mode, filter and layout gives the library's
  // bytes for the frame two lines taller (see LibraryOutput) at each size.
  struct Format {
    const char* input;
    const char* output;
    int layout;
  };
  constexpr Format kFormats[] = {{"I420", "YUY2", VELVANE_LAYOUT_YUY2},
                                 {"YV12", "UYVY", VELVANE_LAYOUT_UYVY},
                                 {"I420", "Y42B", VELVANE_LAYOUT_PLANAR422},
                                 {"I420_10LE", "v210", VELVANE_LAYOUT_V210},
                                 {"I420_12LE", "I422_12LE", VELVANE_LAYOUT_PLANAR422}};
  constexpr Size kTallSizes[] = {{64, 10}, {37, 62}, {100, 66}, {150, 130}, {64, 202}};
  uint32_t seed = 400;
  for (const Size size : kTallSizes)
    for (const Format format : kFormats)
      for (const ModeName mode : kModes)
        for (const FilterName filter : kFilters)
          for (const int threshold : {4, 120}) {
            if (threshold != 4 && mode.library != VELVANE_MODE_AUTOMATIC) continue;
            SCOPED_TRACE(std::string(format.input) + " to " + format.output + ", " + mode.nick +
                         ", " + filter.nick + ", threshold " + std::to_string(threshold) + ", " +
                         std::to_string(size.width) + "x" + std::to_string(size.height));
            const Picture picture{format.input, size.width, size.height, "interleaved"};
            Harness h;
            gst_util_set_object_arg(G_OBJECT(h.element()), "mode", mode.nick);
            gst_util_set_object_arg(G_OBJECT(h.element()), "filter", filter.nick);
            g_object_set(h.element(), "threshold", threshold, nullptr);
            h.SetCaps(Caps(picture),
                      Caps(format.output, size.width, size.height, "interleaved"));
            EXPECT_TRUE(h.Convert(MakeInput(picture, seed++), picture, format.layout,
                                  mode.library, threshold, filter.library));
          }
}

TEST(VelvaneElement, WordsNegotiateOnlyIntoTheirOwnDepth) {
  struct Case {
    const char* input;
    const char* downstream;
    bool negotiates;
  };
  constexpr Case kCases[] = {
      {"I420_10LE", "video/x-raw,format={YUY2,UYVY,Y42B,I422_12LE}", false},
      {"I420_12LE", "video/x-raw,format={Y42B,I422_10LE,v210}", false},
      {"I420", "video/x-raw,format={I422_10LE,I422_12LE,v210}", false},
      {"I420_10LE", "video/x-raw", true},
      {"I420_12LE", "video/x-raw", true},
  };
  for (const Case c : kCases) {
    SCOPED_TRACE(std::string(c.input) + " into " + c.downstream);
    Harness h;
    gst_harness_set_sink_caps_str(h.get(), c.downstream);
    const Picture picture{c.input, 40, 16, "progressive"};
    gst_harness_set_src_caps_str(h.get(), Caps(picture).c_str());
    const GstFlowReturn flow = gst_harness_push(h.get(), MakeInput(picture, 90));
    EXPECT_EQ(flow, c.negotiates ? GST_FLOW_OK : GST_FLOW_NOT_NEGOTIATED);
    if (!c.negotiates) continue;
    gst_buffer_unref(gst_harness_pull(h.get()));
    GstCaps* caps = gst_pad_get_current_caps(h.get()->sinkpad);
    GstVideoInfo info;
    ASSERT_TRUE(gst_video_info_from_caps(&info, caps));
    gst_caps_unref(caps);
    const GstVideoInfo input_info = InfoOf(picture);
    EXPECT_EQ(GST_VIDEO_INFO_COMP_DEPTH(&info, 0), GST_VIDEO_INFO_COMP_DEPTH(&input_info, 0));
  }
}

TEST(VelvaneElement, TheFiltersGiveDifferentBytesAndSharpIsTheDefault) {
  // Without the filter property set, the element's bytes are sharp's; the
  // two filters differ on this picture in every mode but Test, so the tests
  // above tell them apart.
  const Picture picture{"I420", 64, 32, "progressive"};
  GstBuffer* input = MakeInput(picture, 70);
  for (const ModeName mode : kModes) {
    if (mode.library == VELVANE_MODE_TEST) continue;
    SCOPED_TRACE(mode.nick);
    EXPECT_NE(LibraryOutput(input, picture, VELVANE_LAYOUT_YUY2, mode.library, 4,
                            VELVANE_FILTER_SHARP).plane[0],
              LibraryOutput(input, picture, VELVANE_LAYOUT_YUY2, mode.library, 4,
                            VELVANE_FILTER_BILINEAR).plane[0]);
  }
  Harness h;
  gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "progressive");
  h.SetCaps(Caps(picture), Caps("YUY2", 64, 32, "progressive"));
  EXPECT_TRUE(h.Convert(input, picture, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4,
                        VELVANE_FILTER_SHARP));
}

TEST(VelvaneElement, ReadsThroughThePaddedStridesOfAVideoMeta) {
  // Rows padded by 7 or 64 bytes and planes set apart, as a decoder's pool
  // may give them; only the meta tells where the samples are.
  constexpr Padding kPaddings[] = {{7, 0}, {64, 13}, {0, 32}};
  uint32_t seed = 100;
  for (const Padding padding : kPaddings)
    for (const char* in_format : kInputFormats)
      for (const LayoutName layout : kLayouts) {
        SCOPED_TRACE(std::string(in_format) + " to " + layout.format + ", row padding " +
                     std::to_string(padding.row) + ", plane padding " +
                     std::to_string(padding.plane));
        const Picture picture{in_format, 37, 21, "progressive"};
        Harness h;
        gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "automatic");
        h.SetCaps(Caps(picture), Caps(layout.format, 37, 21, nullptr));
        EXPECT_TRUE(h.Convert(MakeInput(picture, seed++, padding), picture, layout.library,
                              VELVANE_MODE_AUTOMATIC, 4));
      }
}

TEST(VelvaneElement, ReadsUAndVThroughTheirOwnStridesAndOffsets) {
  // A producer's meta that puts V before U, with a longer stride than U's
  // and gaps of other sizes between the planes: each chroma plane is found
  // only through its own offset and stride.
  constexpr const char* kFormats[] = {"I420", "YV12", "I420_10LE", "I420_12LE"};
  uint32_t seed = 170;
  for (const char* format : kFormats)
    for (const char* output : {"Y42B", "UYVY", "I422_10LE", "I422_12LE"}) {
      const Picture picture{format, 38, 20, "progressive"};
      const GstVideoInfo info = InfoOf(picture);
      const int depth = static_cast<int>(GST_VIDEO_INFO_COMP_DEPTH(&info, 0));
      const int output_depth = std::string(output).find("_12") != std::string::npos ? 12
                               : std::string(output).find("_10") != std::string::npos ? 10
                                                                                      : 8;
      if (depth != output_depth) continue;
      SCOPED_TRACE(std::string(format) + " to " + output);
      const int u = GST_VIDEO_INFO_COMP_PLANE(&info, GST_VIDEO_COMP_U);
      const int v = GST_VIDEO_INFO_COMP_PLANE(&info, GST_VIDEO_COMP_V);
      const int chroma_row = GST_VIDEO_INFO_COMP_WIDTH(&info, 1) * (depth > 8 ? 2 : 1);
      Layout layout;
      layout.stride[0] = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0) + 6;
      layout.stride[v] = chroma_row + 42;
      layout.stride[u] = chroma_row + 10;
      layout.offset[0] = 16;
      layout.offset[v] = layout.offset[0] + static_cast<gsize>(layout.stride[0]) * 20 + 4;
      layout.offset[u] = layout.offset[v] + static_cast<gsize>(layout.stride[v]) * 10 + 100;
      layout.size = layout.offset[u] + static_cast<gsize>(layout.stride[u]) * 10 + 8;
      const int library_layout = std::string(output) == "UYVY" ? VELVANE_LAYOUT_UYVY
                                                               : VELVANE_LAYOUT_PLANAR422;
      Harness h;
      h.SetCaps(Caps(picture), Caps(output, 38, 20, "progressive"));
      EXPECT_TRUE(h.Convert(MakeBuffer(picture, layout, true, seed++), picture, library_layout,
                            VELVANE_MODE_PROGRESSIVE, 4));
    }
}

TEST(VelvaneElement, RefusesOddWordPlanesNamingThePlaneAndTheValue) {
  // Words are read two bytes at a time: a meta that puts a word plane at an
  // odd offset or gives it an odd stride is refused before the library sees
  // it, with the plane, the value and the rule.
  struct Case {
    const char* format;
    int plane;  // 0 Y, 1 U, 2 V (I420's plane order)
    int offset_shift, stride_shift;
    const char* says[2];
  };
  constexpr Case kCases[] = {
      {"I420_10LE", 0, 1, 0, {"the Y plane's offset 65 is odd", "10-bit planes need even offsets"}},
      {"I420_10LE", 1, 1, 0,
       {"the U plane's offset 4225 is odd", "10-bit planes need even offsets"}},
      {"I420_12LE", 2, 0, 1,
       {"the V plane's stride 129 is odd", "12-bit planes need even strides"}},
      {"I420_10LE", 0, 0, 1,
       {"the Y plane's stride 257 is odd", "10-bit planes need even strides"}},
      {"I420_12LE", 2, -1, 0,
       {"the V plane's offset 5311 is odd", "12-bit planes need even offsets"}},
  };
  for (const Case c : kCases) {
    SCOPED_TRACE(c.says[0]);
    const Picture picture{c.format, 128, 16, "progressive"};
    // Each plane 64 bytes after the last, so that a shift stays inside.
    Layout layout = LayoutOf(InfoOf(picture), {0, 64});
    layout.size += 64;
    layout.offset[c.plane] += c.offset_shift;
    layout.stride[c.plane] += c.stride_shift;
    Harness h;
    h.SetCaps(Caps(picture), Caps(std::string(c.format) == "I420_10LE" ? "I422_10LE" : "I422_12LE",
                                  128, 16, "progressive"));
    EXPECT_EQ(gst_harness_push(h.get(), MakeBuffer(picture, layout, true, 1)), GST_FLOW_ERROR);
    const std::string error = h.ErrorText();
    for (const char* part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(gst_harness_buffers_received(h.get()), 0u);
  }
}

TEST(VelvaneElement, ABufferSmallerThanItsFrameIsAnErrorNamingTheSizes) {
  // A whole frame first, so that the pool holds a buffer with its picture;
  // then one that cannot hold a frame, which must not bring that picture
  // back out: the element posts an error that names the sizes.
  const Picture picture{"I420", 64, 16, "progressive"};
  const GstVideoInfo info = InfoOf(picture);
  struct Case {
    const char* what;
    GstBuffer* (*make)(const Picture&, const GstVideoInfo&);
    const char* says[2];
  };
  const Case kCases[] = {
      {"10 bytes short",
       [](const Picture& p, const GstVideoInfo& i) {
         GstBuffer* b = MakeInput(p, 2);
         gst_buffer_resize(b, 0, GST_VIDEO_INFO_SIZE(&i) - 10);
         return b;
       },
       {"the buffer holds 1526 bytes", "64x16 I420 frame needs 1536"}},
      {"10 bytes short, with a video meta",
       [](const Picture& p, const GstVideoInfo& i) {
         GstBuffer* b = MakeBuffer(p, LayoutOf(i), true, 2);
         gst_buffer_resize(b, 0, GST_VIDEO_INFO_SIZE(&i) - 10);
         return b;
       },
       {"the V plane does not fit in the buffer", "need 256 bytes from offset 1280, and only 246"}},
      {"a video meta of half the height",
       [](const Picture& p, const GstVideoInfo& i) {
         GstBuffer* b = MakeBuffer(p, LayoutOf(i), false, 2);
         gsize offsets[GST_VIDEO_MAX_PLANES] = {};
         gint strides[GST_VIDEO_MAX_PLANES] = {};
         for (guint n = 0; n < GST_VIDEO_INFO_N_PLANES(&i); ++n) {
           offsets[n] = GST_VIDEO_INFO_PLANE_OFFSET(&i, n);
           strides[n] = GST_VIDEO_INFO_PLANE_STRIDE(&i, n);
         }
         gst_buffer_add_video_meta_full(b, GST_VIDEO_FRAME_FLAG_NONE, GST_VIDEO_FORMAT_I420, 64,
                                        8, 3, offsets, strides);
         return b;
       },
       {"video meta describes 64x8 I420 frames", "the caps' 64x16 I420"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.SetCaps(Caps(picture), Caps("YUY2", 64, 16, "progressive"));
    ASSERT_TRUE(h.Convert(MakeInput(picture, 1), picture, VELVANE_LAYOUT_YUY2,
                          VELVANE_MODE_PROGRESSIVE, 4));
    EXPECT_EQ(gst_harness_push(h.get(), c.make(picture, info)), GST_FLOW_ERROR);
    const std::string error = h.ErrorText();
    for (const char* part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(gst_harness_buffers_received(h.get()), 1u);
  }
}

// Answers the element's allocation query as a downstream element whose pool
// pads every row on the right and the picture at the bottom.
GstPadProbeReturn OfferPaddedPool(GstPad*, GstPadProbeInfo* info, gpointer) {
  GstQuery* query = GST_PAD_PROBE_INFO_QUERY(info);
  if (GST_QUERY_TYPE(query) != GST_QUERY_ALLOCATION) return GST_PAD_PROBE_OK;
  GstCaps* caps = nullptr;
  gst_query_parse_allocation(query, &caps, nullptr);
  GstVideoInfo info_of_caps;
  if (!caps || !gst_video_info_from_caps(&info_of_caps, caps)) return GST_PAD_PROBE_OK;
  GstVideoAlignment alignment;
  gst_video_alignment_reset(&alignment);
  alignment.padding_right = 27;
  alignment.padding_bottom = 3;
  GstBufferPool* pool = gst_video_buffer_pool_new();
  GstStructure* config = gst_buffer_pool_get_config(pool);
  gst_buffer_pool_config_set_params(config, caps, GST_VIDEO_INFO_SIZE(&info_of_caps), 0, 0);
  gst_buffer_pool_config_add_option(config, GST_BUFFER_POOL_OPTION_VIDEO_META);
  gst_buffer_pool_config_add_option(config, GST_BUFFER_POOL_OPTION_VIDEO_ALIGNMENT);
  gst_buffer_pool_config_set_video_alignment(config, &alignment);
  gst_buffer_pool_set_config(pool, config);
  guint size = 0;
  config = gst_buffer_pool_get_config(pool);
  gst_buffer_pool_config_get_params(config, nullptr, &size, nullptr, nullptr);
  gst_structure_free(config);
  gst_query_add_allocation_pool(query, pool, size, 0, 0);
  gst_query_add_allocation_meta(query, GST_VIDEO_META_API_TYPE, nullptr);
  gst_object_unref(pool);
  return GST_PAD_PROBE_HANDLED;
}

TEST(VelvaneElement, WritesThroughThePaddedStridesOfADownstreamPool) {
  uint32_t seed = 150;
  for (const char* in_format : kInputFormats)
    for (const LayoutName layout : kLayouts) {
      SCOPED_TRACE(std::string(in_format) + " to " + layout.format);
      const Picture picture{in_format, 45, 26, "interleaved"};
      Harness h;
      GstPad* src = gst_element_get_static_pad(h.element(), "src");
      gst_pad_add_probe(src, GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM, OfferPaddedPool, nullptr,
                        nullptr);
      gst_object_unref(src);
      h.SetCaps(Caps(picture), Caps(layout.format, 45, 26, "interleaved"));
      GstBuffer* input = MakeInput(picture, seed++);
      const Planes expected =
          LibraryOutput(input, picture, layout.library, VELVANE_MODE_INTERLACED, 4);
      ASSERT_EQ(gst_harness_push(h.get(), input), GST_FLOW_OK) << h.ErrorText();
      GstBuffer* output = gst_harness_pull(h.get());
      // The frame came from the padded pool: its rows are further apart
      // than GStreamer's own layout puts them.
      GstVideoMeta* meta = gst_buffer_get_video_meta(output);
      ASSERT_NE(meta, nullptr);
      GstVideoInfo plain;
      gst_video_info_set_format(&plain, gst_video_format_from_string(layout.format), 45, 26);
      EXPECT_GT(meta->stride[0], GST_VIDEO_INFO_PLANE_STRIDE(&plain, 0));
      GstCaps* caps = gst_pad_get_current_caps(h.get()->sinkpad);
      EXPECT_TRUE(SameFrame(output, caps, expected));
      gst_caps_unref(caps);
      gst_buffer_unref(output);
    }
}

TEST(VelvaneElement, NegotiatesEveryFormatPairKeepingSizeRateAndInterlace) {
  for (const char* in_format : kInputFormats)
    for (const LayoutName layout : kLayouts) {
      SCOPED_TRACE(std::string(in_format) + " to " + layout.format);
      Harness h;
      // The downstream end takes any 4:2:2 format; the element's own
      // source caps name the chosen one with the sink's other fields.
      gst_harness_set_sink_caps_str(h.get(), (std::string("video/x-raw,format=") +
                                              layout.format).c_str());
      gst_harness_set_src_caps_str(
          h.get(), (std::string("video/x-raw,format=") + in_format +
                    ",width=46,height=30,framerate=30000/1001,interlace-mode=mixed,"
                    "pixel-aspect-ratio=16/15").c_str());
      ASSERT_EQ(gst_harness_push(h.get(), MakeInput({in_format, 46, 30, "mixed"}, 7)), GST_FLOW_OK)
          << h.ErrorText();
      gst_buffer_unref(gst_harness_pull(h.get()));
      GstCaps* caps = gst_pad_get_current_caps(h.get()->sinkpad);
      GstCaps* want = gst_caps_from_string(
          (std::string("video/x-raw,format=") + layout.format +
           ",width=46,height=30,framerate=30000/1001,interlace-mode=mixed,"
           "pixel-aspect-ratio=16/15").c_str());
      EXPECT_TRUE(gst_caps_is_subset(caps, want)) << gst_caps_to_string(caps);
      gst_caps_unref(want);
      gst_caps_unref(caps);
    }
}

bool CanIntersect(GstCaps* caps, const char* text) {
  GstCaps* other = gst_caps_from_string(text);
  const bool result = gst_caps_can_intersect(caps, other);
  gst_caps_unref(other);
  return result;
}

TEST(VelvaneElement, AnswersCapsQueriesWithTheOtherSidesFormats) {
  Harness h;
  // With UYVY downstream, the sink pad takes both 8-bit 4:2:0 formats,
  // whole frames of 4x8 and more, and UYVY itself, which passes through.
  gst_harness_set_sink_caps_str(h.get(), "video/x-raw,format=UYVY");
  GstPad* sink = gst_element_get_static_pad(h.element(), "sink");
  GstCaps* taken = gst_pad_query_caps(sink, nullptr);
  gst_object_unref(sink);
  EXPECT_TRUE(CanIntersect(taken, "video/x-raw,format=I420,width=64,height=48"))
      << gst_caps_to_string(taken);
  EXPECT_TRUE(CanIntersect(taken, "video/x-raw,format=YV12,width=4,height=8"));
  EXPECT_TRUE(CanIntersect(taken, "video/x-raw,format=I420,width=7681,height=4321"));
  // Too small for the converter: left out, so that upstream picks another
  // size where it can.
  EXPECT_FALSE(CanIntersect(taken, "video/x-raw,format=I420,width=3,height=8"));
  EXPECT_FALSE(CanIntersect(taken, "video/x-raw,format=I420,width=64,height=7"));
  EXPECT_TRUE(CanIntersect(taken, "video/x-raw,format=I420,interlace-mode=mixed"));
  EXPECT_FALSE(CanIntersect(taken, "video/x-raw,format=NV12"));
  EXPECT_TRUE(CanIntersect(taken, "video/x-raw,format=UYVY"));
  EXPECT_FALSE(CanIntersect(taken, "video/x-raw,format=YUY2"));
  EXPECT_FALSE(CanIntersect(taken, "video/x-raw,format=I420_10LE"));
  EXPECT_FALSE(CanIntersect(taken, "video/x-raw,format=I420,interlace-mode=fields"));
  gst_caps_unref(taken);

  // Given 64x48 I420 upstream, the source pad offers the three 4:2:2
  // formats of that size and rate.
  Harness g;
  gst_harness_set_src_caps_str(
      g.get(), "video/x-raw,format=I420,width=64,height=48,framerate=50/1,"
               "interlace-mode=interleaved");
  GstPad* src = gst_element_get_static_pad(g.element(), "src");
  GstCaps* offered = gst_pad_query_caps(src, nullptr);
  gst_object_unref(src);
  for (const LayoutName layout : kLayouts)
    EXPECT_TRUE(CanIntersect(offered, (std::string("video/x-raw,format=") + layout.format +
                                       ",width=64,height=48,framerate=50/1,"
                                       "interlace-mode=interleaved").c_str()))
        << layout.format << " in " << gst_caps_to_string(offered);
  EXPECT_FALSE(CanIntersect(offered, "video/x-raw,format=I420"));
  EXPECT_FALSE(CanIntersect(offered, "video/x-raw,width=65"));
  EXPECT_FALSE(CanIntersect(offered, "video/x-raw,framerate=25/1"));
  EXPECT_FALSE(CanIntersect(offered, "video/x-raw,interlace-mode=progressive"));
  gst_caps_unref(offered);
}

TEST(VelvaneElement, AFlexibleSourceIsAskedFor8BitFramesUnlessDownstreamTakesOnlyWords) {
  // A source that can make any format lists the deepest first, and fixates
  // the first format the element's sink pad answers with: 8-bit frames
  // where downstream takes bytes, the words downstream asks for otherwise,
  // the deeper first; 4:2:0 before 4:2:2 that would pass through.
  struct Case {
    const char* downstream;
    const char* source_formats;
    const char* chosen;
  };
  constexpr Case kCases[] = {
      {"video/x-raw", "{I420_12LE,I420_10LE,I420,YV12}", "I420"},
      {"video/x-raw", "{I420_12LE,I420_10LE,YV12,I420}", "I420"},
      {"video/x-raw", "{I420_12LE,YV12}", "YV12"},
      {"video/x-raw,format={I422_12LE,UYVY}", "{I420_12LE,I420_10LE,I420}", "I420"},
      {"video/x-raw,format=I422_10LE", "{I420_12LE,I420_10LE,I420}", "I420_10LE"},
      {"video/x-raw,format={I422_12LE,v210}", "{I420_12LE,I420_10LE,I420}", "I420_12LE"},
      // 4:2:2 that passes through only where the source has no 4:2:0.
      {"video/x-raw,format=Y42B", "{I422_12LE,Y42B,I420_12LE,I420}", "I420"},
      {"video/x-raw", "{I422_12LE,UYVY,Y42B}", "Y42B"},
      {"video/x-raw", "{v210,I422_10LE,I422_12LE}", "I422_12LE"},
      {"video/x-raw,format=UYVY", "{Y42B,UYVY}", "UYVY"},
  };
  for (const Case c : kCases) {
    SCOPED_TRACE(std::string(c.downstream) + ", source " + c.source_formats);
    Harness h;
    gst_harness_set_sink_caps_str(h.get(), c.downstream);
    GstCaps* source = gst_caps_from_string(
        (std::string("video/x-raw,format=") + c.source_formats +
         ",width=[1,2147483647],height=[1,2147483647],framerate=[0/1,2147483647/1]")
            .c_str());
    GstPad* sink = gst_element_get_static_pad(h.element(), "sink");
    GstCaps* answer = gst_pad_query_caps(sink, source);
    gst_object_unref(sink);
    gst_caps_unref(source);
    ASSERT_FALSE(gst_caps_is_empty(answer));
    answer = gst_caps_fixate(answer);
    EXPECT_STREQ(gst_structure_get_string(gst_caps_get_structure(answer, 0), "format"), c.chosen)
        << gst_caps_to_string(answer);
    gst_caps_unref(answer);
  }
}

TEST(VelvaneElement, PassesThroughThe422FormatDownstreamTakesWhereUpstreamGivesIt) {
  // Each 4:2:2 format, and the 4:2:0 format that converts into it.
  struct Format {
    const char* format;
    const char* from;
    int layout;
  };
  constexpr Format kFormats[] = {{"YUY2", "I420", VELVANE_LAYOUT_YUY2},
                                 {"UYVY", "YV12", VELVANE_LAYOUT_UYVY},
                                 {"Y42B", "I420", VELVANE_LAYOUT_PLANAR422},
                                 {"I422_10LE", "I420_10LE", VELVANE_LAYOUT_PLANAR422},
                                 {"I422_12LE", "I420_12LE", VELVANE_LAYOUT_PLANAR422},
                                 {"v210", "I420_10LE", VELVANE_LAYOUT_V210}};
  for (const Format f : kFormats)
    for (const bool named : {false, true}) {
      const char* format = f.format;
      SCOPED_TRACE(std::string(format) + (named ? ", named downstream" : ", any downstream"));
      Harness h;
      gst_harness_set_sink_caps_str(
          h.get(), named ? (std::string("video/x-raw,format=") + format).c_str() : "video/x-raw");
      const std::string caps = Caps(format, 46, 30, "interleaved");
      gst_harness_set_src_caps_str(h.get(), caps.c_str());
      GstVideoInfo info;
      gst_video_info_set_interlaced_format(&info, gst_video_format_from_string(format),
                                           GST_VIDEO_INTERLACE_MODE_INTERLEAVED, 46, 30);
      GstBuffer* input = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
      gst_buffer_memset(input, 0, 0x5A, GST_VIDEO_INFO_SIZE(&info));
      ASSERT_EQ(gst_harness_push(h.get(), gst_buffer_ref(input)), GST_FLOW_OK) << h.ErrorText();
      GstBuffer* output = gst_harness_pull(h.get());
      // The buffer itself, untouched, under the same caps.
      EXPECT_EQ(output, input);
      GstCaps* negotiated = gst_pad_get_current_caps(h.get()->sinkpad);
      GstCaps* want = gst_caps_from_string(caps.c_str());
      EXPECT_TRUE(gst_caps_is_equal(negotiated, want)) << gst_caps_to_string(negotiated);
      gst_caps_unref(want);
      gst_caps_unref(negotiated);
      gst_buffer_unref(output);
      gst_buffer_unref(input);
      // 4:2:0 caps after it convert again.
      const Picture picture{f.from, 46, 30, "interleaved"};
      h.SetCaps(Caps(picture), caps);
      EXPECT_TRUE(h.Convert(MakeInput(picture, 33), picture, f.layout, VELVANE_MODE_INTERLACED, 4));
    }
}

TEST(VelvaneElement, RefusesFramesBelow4x8NamingTheSize) {
  struct Case {
    int width, height;
    const char* size_text;
  };
  constexpr Case kCases[] = {{3, 8, "3x8"}, {4, 7, "4x7"}, {1, 1, "1x1"}, {2, 720, "2x720"}};
  for (const Case c : kCases) {
    SCOPED_TRACE(c.size_text);
    Harness h;
    // Caps pushed although negotiation leaves them out are refused with a
    // warning; the failed negotiation is upstream's to report, so the
    // element posts no error.
    h.SetCaps(Caps("I420", c.width, c.height, "progressive"),
              Caps("YUY2", c.width, c.height, "progressive"));
    EXPECT_EQ(gst_harness_push(h.get(), MakeInput({"I420", c.width, c.height, "progressive"}, 3)),
              GST_FLOW_NOT_NEGOTIATED);
    const std::string warning = h.WarningText();
    EXPECT_NE(warning.find(c.size_text), std::string::npos) << warning;
    EXPECT_NE(warning.find("4x8"), std::string::npos) << warning;
    EXPECT_EQ(h.ErrorText(), "");
    // Said once: the next buffer is refused too, without another message.
    EXPECT_EQ(gst_harness_push(h.get(), MakeInput({"I420", c.width, c.height, "progressive"}, 4)),
              GST_FLOW_NOT_NEGOTIATED);
    EXPECT_EQ(h.WarningText(), "");
    EXPECT_EQ(h.ErrorText(), "");
    EXPECT_EQ(gst_harness_buffers_received(h.get()), 0u);
  }
}

TEST(VelvaneElement, DoesNotLinkToASourceFixedBelow4x8) {
  // A source pad that can only give one size: below 4x8 it does not link,
  // so no data flows and no streaming thread has an error to report.
  GstElement* element = gst_element_factory_make("velvane", nullptr);
  ASSERT_NE(element, nullptr);
  GstPad* sink = gst_element_get_static_pad(element, "sink");
  struct Case {
    const char* caps;
    bool links;
  };
  constexpr Case kCases[] = {{"video/x-raw,format=I420,width=3,height=8", false},
                             {"video/x-raw,format=YV12,width=64,height=7", false},
                             {"video/x-raw,format=I420,width=4,height=8", true}};
  for (const Case c : kCases) {
    SCOPED_TRACE(c.caps);
    GstCaps* fixed = gst_caps_from_string(c.caps);
    GstPadTemplate* templ = gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, fixed);
    gst_caps_unref(fixed);
    GstPad* source = gst_pad_new_from_template(templ, "src");
    gst_object_unref(templ);
    EXPECT_EQ(gst_pad_link_full(source, sink, GST_PAD_LINK_CHECK_CAPS),
              c.links ? GST_PAD_LINK_OK : GST_PAD_LINK_NOFORMAT);
    if (c.links) {
      EXPECT_TRUE(gst_pad_unlink(source, sink));
    }
    gst_object_unref(source);
  }
  gst_object_unref(sink);
  gst_object_unref(element);
}

TEST(VelvaneElement, RefusesWhatItCannotConvert) {
  // Not 4:2:0 planar, or not whole frames: the element never negotiates them.
  constexpr const char* kCases[] = {
      "video/x-raw,format=NV12,width=64,height=48,framerate=25/1",
      "video/x-raw,format=Y42B,width=64,height=48,framerate=25/1",
      "video/x-raw,format=I420,width=64,height=48,framerate=25/1,interlace-mode=fields",
      ("video/x-raw(format:Interlaced),format=I420,width=64,height=24,framerate=25/1,"
       "interlace-mode=alternate"),
  };
  for (const char* caps : kCases) {
    SCOPED_TRACE(caps);
    Harness h;
    gst_harness_set_sink_caps_str(h.get(), "video/x-raw,format=YUY2");
    gst_harness_set_src_caps_str(h.get(), caps);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, 64 * 48 * 2, nullptr);
    EXPECT_EQ(gst_harness_push(h.get(), buffer), GST_FLOW_NOT_NEGOTIATED);
    EXPECT_EQ(gst_harness_buffers_received(h.get()), 0u);
  }
}

TEST(VelvaneElement, AutoModeFollowsTheCapsAndAMixedStreamsBufferFlags) {
  struct Case {
    const char* interlace;  // null: caps without interlace-mode
    bool flagged;           // the buffer's interlaced flag
    int expected_mode;
  };
  constexpr Case kCases[] = {
      {"progressive", false, VELVANE_MODE_PROGRESSIVE},
      {"progressive", true, VELVANE_MODE_PROGRESSIVE},
      {"interleaved", false, VELVANE_MODE_INTERLACED},
      {"interleaved", true, VELVANE_MODE_INTERLACED},
      {"mixed", true, VELVANE_MODE_INTERLACED},
      {"mixed", false, VELVANE_MODE_PROGRESSIVE},
      {nullptr, false, VELVANE_MODE_ADAPTIVE},
  };
  // The fixture tells the modes apart: each gives other bytes (Adaptive
  // takes the interlaced values where the luma combs, in the upper half, and
  // the progressive ones on the still lower half).
  const Picture frame{"I420", 96, 32, nullptr};
  auto makeInput = [&](const Picture& picture) {
    GstBuffer* input = MakeInput(picture, 5);
    GstVideoInfo info = InfoOf(picture);
    GstVideoFrame mapped;
    EXPECT_TRUE(gst_video_frame_map(&mapped, &info, input, GST_MAP_WRITE));
    auto* luma = static_cast<uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&mapped, 0));
    const int stride = GST_VIDEO_FRAME_COMP_STRIDE(&mapped, 0);
    for (int line = 0; line < picture.height; ++line)
      for (int x = 0; x < picture.width; ++x)
        luma[line * stride + x] = static_cast<uint8_t>(
            line < 16 ? 60 + (x * 7) % 50 + (line % 2 ? 90 : 0) : 40 + (x * 37) % 170);
    gst_video_frame_unmap(&mapped);
    return input;
  };
  GstBuffer* probe = makeInput(frame);
  const Planes progressive =
      LibraryOutput(probe, frame, VELVANE_LAYOUT_UYVY, VELVANE_MODE_PROGRESSIVE, 4);
  const Planes interlaced =
      LibraryOutput(probe, frame, VELVANE_LAYOUT_UYVY, VELVANE_MODE_INTERLACED, 4);
  const Planes adaptive = LibraryOutput(probe, frame, VELVANE_LAYOUT_UYVY, VELVANE_MODE_ADAPTIVE, 4);
  gst_buffer_unref(probe);
  ASSERT_NE(progressive.plane[0], interlaced.plane[0]);
  ASSERT_NE(progressive.plane[0], adaptive.plane[0]);
  ASSERT_NE(interlaced.plane[0], adaptive.plane[0]);

  for (const Case c : kCases) {
    SCOPED_TRACE(std::string(c.interlace ? c.interlace : "no interlace-mode") +
                 (c.flagged ? ", flagged interlaced" : ""));
    const Picture picture{"I420", 96, 32, c.interlace};
    Harness h;
    h.SetCaps(Caps(picture), Caps("UYVY", 96, 32, c.interlace));
    GstBuffer* input = makeInput(picture);
    if (c.flagged) GST_BUFFER_FLAG_SET(input, GST_VIDEO_BUFFER_FLAG_INTERLACED);
    EXPECT_TRUE(h.Convert(input, picture, VELVANE_LAYOUT_UYVY, c.expected_mode, 4));
  }

  // In one mixed stream, each buffer by its own flag, in either order.
  const Picture mixed{"YV12", 96, 30, "mixed"};
  Harness h;
  h.SetCaps(Caps(mixed), Caps("Y42B", 96, 30, "mixed"));
  const bool flags[] = {true, false, false, true, true, false};
  uint32_t seed = 20;
  for (const bool flagged : flags) {
    GstBuffer* input = MakeInput(mixed, seed++);
    if (flagged) GST_BUFFER_FLAG_SET(input, GST_VIDEO_BUFFER_FLAG_INTERLACED);
    EXPECT_TRUE(h.Convert(input, mixed, VELVANE_LAYOUT_PLANAR422,
                          flagged ? VELVANE_MODE_INTERLACED : VELVANE_MODE_PROGRESSIVE, 4));
  }
}

// The sink caps' chroma-site chooses the siting: top where it is
// vertically co-sited, else centre (and without one). The source caps say
// what the output is: the input's horizontal siting kept, vertically
// co-sited, as every line of 4:2:2 has its chroma. Frames of 4n + 2
// interlaced lines and words too; a 4:2:2 input passes through with its own
// chroma-site.
TEST(VelvaneElement, TheCapsChromaSiteChoosesTheSitingAndTheOutputSaysWhatItIs) {
  struct Case {
    const char* input_site;   // null: no chroma-site
    const char* output_site;  // null: none
    int siting;
    Picture picture;
    const char* output_format;
    int layout;
  };
  const Picture kFrame{"I420", 64, 32, "progressive"};
  const Case kCases[] = {
      {nullptr, nullptr, VELVANE_SITING_CENTRE, kFrame, "Y42B", VELVANE_LAYOUT_PLANAR422},
      {"jpeg", "v-cosited", VELVANE_SITING_CENTRE, kFrame, "Y42B", VELVANE_LAYOUT_PLANAR422},
      {"mpeg2", "cosited", VELVANE_SITING_CENTRE, kFrame, "YUY2", VELVANE_LAYOUT_YUY2},
      {"v-cosited", "v-cosited", VELVANE_SITING_TOP, kFrame, "Y42B", VELVANE_LAYOUT_PLANAR422},
      {"cosited", "cosited", VELVANE_SITING_TOP, kFrame, "UYVY", VELVANE_LAYOUT_UYVY},
      {"dv", "cosited", VELVANE_SITING_TOP, kFrame, "Y42B", VELVANE_LAYOUT_PLANAR422},
      {"cosited", "cosited", VELVANE_SITING_TOP, {"YV12", 40, 30, "interleaved"}, "YUY2",
       VELVANE_LAYOUT_YUY2},
      {"v-cosited", "v-cosited", VELVANE_SITING_TOP, {"I420_10LE", 64, 32, "progressive"},
       "I422_10LE", VELVANE_LAYOUT_PLANAR422},
      {"mpeg2", "cosited", VELVANE_SITING_CENTRE, {"I420_12LE", 64, 32, "interleaved"},
       "I422_12LE", VELVANE_LAYOUT_PLANAR422},
  };
  uint32_t seed = 90;
  for (const Case& c : kCases) {
    const Picture& p = c.picture;
    SCOPED_TRACE(std::string(p.format) + " " + (c.input_site ? c.input_site : "no chroma-site"));
    std::string in = Caps(p);
    if (c.input_site) in += std::string(",chroma-site=") + c.input_site;
    Harness h;
    gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "progressive");
    gst_harness_set_sink_caps_str(h.get(),
                                  (std::string("video/x-raw,format=") + c.output_format).c_str());
    gst_harness_set_src_caps_str(h.get(), in.c_str());
    GstBuffer* input = MakeInput(p, seed++);
    // The sitings give other bytes for this frame, so the comparison says which ran.
    const int other = c.siting == VELVANE_SITING_TOP ? VELVANE_SITING_CENTRE : VELVANE_SITING_TOP;
    EXPECT_NE(LibraryOutput(input, p, c.layout, VELVANE_MODE_PROGRESSIVE, 4, kDefaultFilter,
                            other).plane[c.layout == VELVANE_LAYOUT_PLANAR422 ? 1 : 0],
              LibraryOutput(input, p, c.layout, VELVANE_MODE_PROGRESSIVE, 4, kDefaultFilter,
                            c.siting).plane[c.layout == VELVANE_LAYOUT_PLANAR422 ? 1 : 0]);
    EXPECT_TRUE(h.Convert(input, p, c.layout, VELVANE_MODE_PROGRESSIVE, 4, kDefaultFilter,
                          c.siting));
    GstCaps* caps = gst_pad_get_current_caps(h.get()->sinkpad);
    const char* site = gst_structure_get_string(gst_caps_get_structure(caps, 0), "chroma-site");
    EXPECT_STREQ(site, c.output_site) << gst_caps_to_string(caps);
    gst_caps_unref(caps);
  }

  Harness pass;
  pass.SetCaps(Caps("Y42B", 64, 32, "progressive") + ",chroma-site=jpeg",
               Caps("Y42B", 64, 32, "progressive") + ",chroma-site=jpeg");
  EXPECT_TRUE(gst_base_transform_is_passthrough(GST_BASE_TRANSFORM(pass.element())));
  GstBuffer* input = MakeInput({"Y42B", 64, 32, "progressive"}, 99);
  gst_buffer_ref(input);
  ASSERT_EQ(gst_harness_push(pass.get(), input), GST_FLOW_OK);
  GstBuffer* output = gst_harness_pull(pass.get());
  EXPECT_EQ(output, input);
  gst_buffer_unref(output);
  gst_buffer_unref(input);
}

// The chroma-siting property overrides the caps from the next buffer on,
// and auto goes back to them; set before the caps, it reaches the first
// buffer, and it reaches the converter of an interlaced frame's last lines.
TEST(VelvaneElement, TheChromaSitingPropertyOverridesTheCaps) {
  struct Step {
    const char* siting;
    int library;
  };
  const struct {
    const char* input_site;
    Picture picture;
    std::vector<Step> steps;
  } kRuns[] = {
      {"mpeg2",
       {"I420", 48, 24, "progressive"},
       {{"auto", VELVANE_SITING_CENTRE},
        {"top", VELVANE_SITING_TOP},
        {"centre", VELVANE_SITING_CENTRE},
        {"top", VELVANE_SITING_TOP},
        {"auto", VELVANE_SITING_CENTRE}}},
      {"v-cosited",
       {"I420", 48, 26, "interleaved"},
       {{"centre", VELVANE_SITING_CENTRE},
        {"auto", VELVANE_SITING_TOP},
        {"top", VELVANE_SITING_TOP},
        {"centre", VELVANE_SITING_CENTRE}}},
      {nullptr,
       {"I420_10LE", 48, 24, "progressive"},
       {{"top", VELVANE_SITING_TOP}, {"auto", VELVANE_SITING_CENTRE}}},
  };
  uint32_t seed = 120;
  for (const auto& run : kRuns) {
    const Picture& p = run.picture;
    SCOPED_TRACE(std::string(p.format) + " " + (run.input_site ? run.input_site : "no chroma-site"));
    const bool words = std::string(p.format) == "I420_10LE";
    const char* format = words ? "I422_10LE" : "Y42B";
    std::string in = Caps(p);
    if (run.input_site) in += std::string(",chroma-site=") + run.input_site;
    Harness h;
    gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "interlaced");
    // Set before the caps: the first converter is made with it.
    gst_util_set_object_arg(G_OBJECT(h.element()), "chroma-siting", run.steps[0].siting);
    h.SetCaps(in, Caps(format, p.width, p.height, p.interlace));
    for (const Step& step : run.steps) {
      SCOPED_TRACE(step.siting);
      gst_util_set_object_arg(G_OBJECT(h.element()), "chroma-siting", step.siting);
      EXPECT_TRUE(h.Convert(MakeInput(p, seed++), p, VELVANE_LAYOUT_PLANAR422,
                            VELVANE_MODE_INTERLACED, 4, kDefaultFilter, step.library));
    }
  }
}

TEST(VelvaneElement, PropertiesChangedBetweenBuffersApplyFromTheNextBuffer) {
  struct Step {
    const char* mode;
    int threshold;
    const char* filter;
    int library_mode;
    int library_filter;
  };
  constexpr int kB = VELVANE_FILTER_BILINEAR, kS = VELVANE_FILTER_SHARP;
  // Auto on interleaved caps is Interlaced; the thresholds of Automatic and
  // Test change their marks; the filter changes alone, with the mode, and
  // under Test, which marks the same with either.
  constexpr Step kSteps[] = {
      {"progressive", 4, "sharp", VELVANE_MODE_PROGRESSIVE, kS},
      {"progressive", 4, "bilinear", VELVANE_MODE_PROGRESSIVE, kB},
      {"interlaced", 4, "bilinear", VELVANE_MODE_INTERLACED, kB},
      {"interlaced", 4, "sharp", VELVANE_MODE_INTERLACED, kS},
      {"automatic", 0, "sharp", VELVANE_MODE_AUTOMATIC, kS},
      {"automatic", 255, "sharp", VELVANE_MODE_AUTOMATIC, kS},
      {"automatic", 255, "bilinear", VELVANE_MODE_AUTOMATIC, kB},
      {"test", 2, "bilinear", VELVANE_MODE_TEST, kB},
      {"test", 40, "sharp", VELVANE_MODE_TEST, kS},
      {"adaptive", 40, "sharp", VELVANE_MODE_ADAPTIVE, kS},
      {"adaptive", 40, "bilinear", VELVANE_MODE_ADAPTIVE, kB},
      {"auto", 40, "sharp", VELVANE_MODE_INTERLACED, kS},
      {"automatic", 4, "bilinear", VELVANE_MODE_AUTOMATIC, kB},
  };
  const Picture picture{"I420", 80, 40, "interleaved"};
  Harness h;
  h.SetCaps(Caps(picture), Caps("YUY2", 80, 40, "interleaved"));
  uint32_t seed = 50;
  for (const Step step : kSteps) {
    SCOPED_TRACE(std::string(step.mode) + ", threshold " + std::to_string(step.threshold) +
                 ", " + step.filter);
    g_object_set(h.element(), "threshold", step.threshold, nullptr);
    gst_util_set_object_arg(G_OBJECT(h.element()), "mode", step.mode);
    gst_util_set_object_arg(G_OBJECT(h.element()), "filter", step.filter);
    EXPECT_TRUE(h.Convert(MakeInput(picture, seed++), picture, VELVANE_LAYOUT_YUY2,
                          step.library_mode, step.threshold, step.library_filter));
  }
  gint threshold = -1;
  g_object_get(h.element(), "threshold", &threshold, nullptr);
  EXPECT_EQ(threshold, 4);
}

TEST(VelvaneElement, AFilterSetBeforeCapsAppliesToTheFirstBuffer) {
  // The converter made for new caps takes the filter already set, also
  // after a filter change on the converter of earlier caps.
  Harness h;
  gst_util_set_object_arg(G_OBJECT(h.element()), "filter", "bilinear");
  const Picture first{"YV12", 40, 24, "progressive"};
  h.SetCaps(Caps(first), Caps("Y42B", 40, 24, "progressive"));
  EXPECT_TRUE(h.Convert(MakeInput(first, 80), first, VELVANE_LAYOUT_PLANAR422,
                        VELVANE_MODE_PROGRESSIVE, 4, VELVANE_FILTER_BILINEAR));
  gst_util_set_object_arg(G_OBJECT(h.element()), "filter", "sharp");
  EXPECT_TRUE(h.Convert(MakeInput(first, 81), first, VELVANE_LAYOUT_PLANAR422,
                        VELVANE_MODE_PROGRESSIVE, 4, VELVANE_FILTER_SHARP));
  gst_util_set_object_arg(G_OBJECT(h.element()), "filter", "bilinear");
  const Picture second{"I420", 42, 26, "interleaved"};
  h.SetCaps(Caps(second), Caps("UYVY", 42, 26, "interleaved"));
  EXPECT_TRUE(h.Convert(MakeInput(second, 82), second, VELVANE_LAYOUT_UYVY,
                        VELVANE_MODE_INTERLACED, 4, VELVANE_FILTER_BILINEAR));
}

TEST(VelvaneElement, PropertiesSetFromAnotherThreadWhileStreamingGiveWholeFrames) {
  const Picture picture{"I420", 64, 32, "progressive"};
  Harness h;
  h.SetCaps(Caps(picture), Caps("UYVY", 64, 32, "progressive"));
  GstBuffer* input = MakeInput(picture, 9);
  // Each pair of mode and filter the setters can leave: auto is
  // Progressive on these caps.
  std::vector<Planes> outcomes;
  for (const int mode : {VELVANE_MODE_PROGRESSIVE, VELVANE_MODE_INTERLACED})
    for (const FilterName filter : kFilters)
      outcomes.push_back(
          LibraryOutput(input, picture, VELVANE_LAYOUT_UYVY, mode, 4, filter.library));
  for (size_t a = 0; a < outcomes.size(); ++a)
    for (size_t b = a + 1; b < outcomes.size(); ++b)
      ASSERT_NE(outcomes[a].plane[0], outcomes[b].plane[0]) << a << " and " << b;

  std::atomic<bool> done{false};
  std::thread mode_setter([&] {
    for (int i = 0; !done.load(); ++i)
      gst_util_set_object_arg(G_OBJECT(h.element()), "mode", i % 2 ? "interlaced" : "auto");
  });
  std::thread filter_setter([&] {
    for (int i = 0; !done.load(); ++i)
      gst_util_set_object_arg(G_OBJECT(h.element()), "filter", i % 2 ? "bilinear" : "sharp");
  });
  int frames = 0;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(gst_harness_push(h.get(), gst_buffer_ref(input)), GST_FLOW_OK);
    GstBuffer* output = gst_harness_pull(h.get());
    GstCaps* caps = gst_pad_get_current_caps(h.get()->sinkpad);
    // Each frame is one setting's, never a mixture.
    bool matched = false;
    for (const Planes& outcome : outcomes) matched = matched || SameFrame(output, caps, outcome);
    if (matched)
      ++frames;
    else
      ADD_FAILURE() << "frame " << i << " is no setting's";
    gst_caps_unref(caps);
    gst_buffer_unref(output);
  }
  done = true;
  mode_setter.join();
  filter_setter.join();
  gst_buffer_unref(input);
  EXPECT_EQ(frames, 200);
}

TEST(VelvaneElement, RenegotiatesAndRestartsThroughStateChanges) {
  Harness h;
  gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "test");
  const Picture first{"I420", 64, 48, "progressive"};
  h.SetCaps(Caps(first), Caps("Y42B", 64, 48, "progressive"));
  EXPECT_TRUE(h.Convert(MakeInput(first, 60), first, VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_TEST, 4));
  // New caps mid-stream: another size and layout, on a new converter.
  const Picture second{"YV12", 35, 9, "progressive"};
  h.SetCaps(Caps(second), Caps("YUY2", 35, 9, "progressive"));
  EXPECT_TRUE(h.Convert(MakeInput(second, 61), second, VELVANE_LAYOUT_YUY2, VELVANE_MODE_TEST, 4));
  // Down to NULL and up again: the element starts afresh with the same settings.
  for (GstState state : {GST_STATE_READY, GST_STATE_NULL, GST_STATE_PAUSED, GST_STATE_PLAYING})
    ASSERT_NE(gst_element_set_state(h.element(), state), GST_STATE_CHANGE_FAILURE);
  const Picture third{"I420", 48, 16, "interleaved"};
  h.SetCaps(Caps(third), Caps("UYVY", 48, 16, "interleaved"));
  EXPECT_TRUE(h.Convert(MakeInput(third, 62), third, VELVANE_LAYOUT_UYVY, VELVANE_MODE_TEST, 4));
  // A refused size after a good one leaves no converter of the old size at
  // work, and later caps that fit convert again.
  h.SetCaps(Caps("I420", 3, 16, "progressive"), Caps("UYVY", 3, 16, "progressive"));
  EXPECT_EQ(gst_harness_push(h.get(), MakeInput({"I420", 3, 16, "progressive"}, 63)),
            GST_FLOW_NOT_NEGOTIATED);
  EXPECT_NE(h.WarningText().find("3x16"), std::string::npos);
  const Picture fourth{"I420", 4, 8, "progressive"};
  h.SetCaps(Caps(fourth), Caps("UYVY", 4, 8, "progressive"));
  EXPECT_TRUE(h.Convert(MakeInput(fourth, 64), fourth, VELVANE_LAYOUT_UYVY, VELVANE_MODE_TEST, 4));
}

std::string InstructionSet(GstElement* element) {
  gchar* text = nullptr;
  g_object_get(element, "instruction-set", &text, nullptr);
  std::string set = text ? text : "(null)";
  g_free(text);
  return set;
}

// A library converter made as the element makes one for these frames, in a
// mode, under a simd limit (a library path), with the sharp filter.
struct LibraryConverter {
  LibraryConverter(int width, int height, int depth, int layout, int mode, int path) {
    const velvane_status status =
        depth == 8 ? velvane_converter_create(width, height, layout, mode, 4, path, &converter)
                   : velvane_converter_create16(width, height, depth, layout, mode, 4, path,
                                                &converter);
    EXPECT_EQ(status, VELVANE_OK);
    EXPECT_EQ(velvane_converter_set_filter(converter, VELVANE_FILTER_SHARP), VELVANE_OK);
  }
  ~LibraryConverter() { velvane_converter_destroy(converter); }
  LibraryConverter(const LibraryConverter&) = delete;
  LibraryConverter& operator=(const LibraryConverter&) = delete;
  std::string set() const { return PathName(velvane_converter_path(converter)); }
  std::string routine() const { return velvane_converter_routine(converter); }
  velvane_converter* converter = nullptr;
};

// Frames whose converters differ: bytes and words, packed, planar and v210,
// a planar picture whose chroma is too narrow for vector code, and
// interlaced frames of 4n + 2 lines, which have a second converter.
struct PathCase {
  Picture picture;
  const char* output;
  int layout;
  int mode;  // what mode=auto gives for the caps
};
constexpr PathCase kPathCases[] = {
    {{"I420", 64, 32, "progressive"}, "YUY2", VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE},
    {{"YV12", 12, 16, "progressive"}, "Y42B", VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_PROGRESSIVE},
    {{"I420", 80, 42, "interleaved"}, "UYVY", VELVANE_LAYOUT_UYVY, VELVANE_MODE_INTERLACED},
    {{"I420_10LE", 64, 32, "interleaved"}, "I422_10LE", VELVANE_LAYOUT_PLANAR422,
     VELVANE_MODE_INTERLACED},
    {{"I420_10LE", 48, 16, "progressive"}, "v210", VELVANE_LAYOUT_V210, VELVANE_MODE_PROGRESSIVE},
    {{"I420_12LE", 40, 24, nullptr}, "I422_12LE", VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_ADAPTIVE},
};

int DepthOf(const Picture& picture) {
  const GstVideoInfo info = InfoOf(picture);
  return static_cast<int>(GST_VIDEO_INFO_COMP_DEPTH(&info, 0));
}

TEST(VelvaneElement, ReportsTheInstructionSetOfItsConverterUnderEverySimdLimit) {
  uint32_t seed = 900;
  for (const PathCase& c : kPathCases)
    for (const SimdName simd : kSimds) {
      const Picture& p = c.picture;
      SCOPED_TRACE(std::string(p.format) + " to " + c.output + ", " + std::to_string(p.width) +
                   "x" + std::to_string(p.height) + ", simd " + simd.nick);
      const LibraryConverter library(p.width, p.height, DepthOf(p), c.layout, c.mode, simd.path);
      Harness h;
      gst_util_set_object_arg(G_OBJECT(h.element()), "simd", simd.nick);
      EXPECT_EQ(InstructionSet(h.element()), "");
      h.SetCaps(Caps(p), Caps(c.output, p.width, p.height, p.interlace));
      EXPECT_EQ(InstructionSet(h.element()), library.set());
      // Every limit gives the bytes of the library's best path.
      EXPECT_TRUE(h.Convert(MakeInput(p, seed++), p, c.layout, c.mode, 4));
      EXPECT_EQ(InstructionSet(h.element()), library.set());
      ASSERT_NE(gst_element_set_state(h.element(), GST_STATE_NULL), GST_STATE_CHANGE_FAILURE);
      EXPECT_EQ(InstructionSet(h.element()), "");
    }
  // Buffers that pass through run no converter.
  Harness h;
  const std::string caps = Caps("YUY2", 64, 32, "progressive");
  h.SetCaps(Caps({"I420", 64, 32, "progressive"}), caps);
  EXPECT_NE(InstructionSet(h.element()), "");
  h.SetCaps(caps, caps);
  EXPECT_EQ(InstructionSet(h.element()), "");
}

void CountNotify(GObject*, GParamSpec*, gpointer count) { ++*static_cast<int*>(count); }

TEST(VelvaneElement, ASimdLimitSetWhileStreamingChangesTheSetFromTheNextBufferAndNotTheBytes) {
  // Interlaced frames of 4n + 2 lines, tall enough that the frame's
  // converter and the one of its last lines both write: both are made anew,
  // and the mode and filter set before outlive them.
  const Picture picture{"I420", 80, 70, "interleaved"};
  // Outlives the harness, whose teardown notifies the set's end.
  int notified = 0;
  Harness h;
  gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "interlaced");
  gst_util_set_object_arg(G_OBJECT(h.element()), "filter", "bilinear");
  g_signal_connect(h.element(), "notify::instruction-set", G_CALLBACK(CountNotify), &notified);
  h.SetCaps(Caps(picture), Caps("YUY2", 80, 70, "interleaved"));
  std::string reported = InstructionSet(h.element());
  int changes = 1;
  std::vector<SimdName> steps(std::begin(kSimds), std::end(kSimds));
  steps.insert(steps.end(), std::rbegin(kSimds), std::rend(kSimds));
  uint32_t seed = 950;
  for (const SimdName simd : steps) {
    SCOPED_TRACE(std::string("simd ") + simd.nick);
    const LibraryConverter library(80, 70, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_INTERLACED,
                                   simd.path);
    gst_util_set_object_arg(G_OBJECT(h.element()), "simd", simd.nick);
    EXPECT_EQ(InstructionSet(h.element()), reported) << "before the next buffer";
    EXPECT_TRUE(h.Convert(MakeInput(picture, seed++), picture, VELVANE_LAYOUT_YUY2,
                          VELVANE_MODE_INTERLACED, 4, VELVANE_FILTER_BILINEAR));
    changes += library.set() != reported;
    reported = InstructionSet(h.element());
    EXPECT_EQ(reported, library.set());
  }
  // Each change of the set is notified once, none that was not a change.
  EXPECT_EQ(notified, changes);
  // Plain code is always a change from the best set of a processor with any.
  const LibraryConverter best(80, 70, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_INTERLACED,
                              VELVANE_PATH_AUTOMATIC);
  if (best.set() == "scalar")
    std::printf("[ NOT RUN  ] simd changing the set: this processor runs no vector set\n");
  else
    EXPECT_GE(changes, 3);
}

TEST(VelvaneElement, TakesTheSimdValuesOfItsBuildAndRefusesOthers) {
  for (const SimdName simd : kSimds) {
    SCOPED_TRACE(simd.nick);
    GError* error = nullptr;
    GstElement* element =
        gst_parse_launch((std::string("velvane simd=") + simd.nick).c_str(), &error);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(error, nullptr) << error->message;
    gint value = -1;
    g_object_get(element, "simd", &value, nullptr);
    EXPECT_EQ(value, simd.path);
    gst_object_unref(element);
  }
  std::vector<std::string> refused(std::begin(kForeignSimds), std::end(kForeignSimds));
  refused.insert(refused.end(), {"sse4", "AVX2", "scalar", "6"});
  for (const std::string& nick : refused) {
    SCOPED_TRACE(nick);
    GError* error = nullptr;
    // As gst-launch-1.0 takes it: an error that names the property and the value.
    GstElement* launched = gst_parse_launch(("velvane simd=" + nick).c_str(), &error);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(g_error_matches(error, GST_PARSE_ERROR, GST_PARSE_ERROR_COULD_NOT_SET_PROPERTY))
        << error->message;
    EXPECT_NE(std::string(error->message).find("simd"), std::string::npos) << error->message;
    EXPECT_NE(std::string(error->message).find(nick), std::string::npos) << error->message;
    g_error_free(error);
    if (launched) gst_object_unref(launched);
    // Set by name on an element: the value set before stays.
    GstElement* element = gst_element_factory_make("velvane", nullptr);
    ASSERT_NE(element, nullptr);
    gst_util_set_object_arg(G_OBJECT(element), "simd", "none");
    gst_util_set_object_arg(G_OBJECT(element), "simd", nick.c_str());
    gint value = -1;
    g_object_get(element, "simd", &value, nullptr);
    EXPECT_EQ(value, VELVANE_PATH_SCALAR);
    gst_object_unref(element);
  }
}

#ifndef GST_DISABLE_GST_DEBUG
// The element's messages at INFO and above, while it lives. The log
// function is added once, in main, and never removed: GStreamer keeps the
// lists of log functions that a removal replaces, which memcheck sees as
// lost.
// mode=motion. Interlaced frames of a texture panned across, each field at
// its own instant (the bottom field half a frame after the top one), so
// that the motion mode has motion to find and its bytes differ from every
// frame-by-frame mode's.
std::vector<GstBuffer*> PannedFrames(const Picture& picture, int count, uint32_t seed) {
  const GstVideoInfo info = InfoOf(picture);
  const int width = picture.width, height = picture.height;
  std::mt19937 random(seed);
  std::vector<uint8_t> texture(static_cast<size_t>(width + 4 * count) * height * 3);
  for (uint8_t& t : texture) t = static_cast<uint8_t>(random());
  std::vector<GstBuffer*> frames;
  for (int f = 0; f < count; ++f) {
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, GST_VIDEO_INFO_SIZE(&info), nullptr);
    GstVideoFrame frame;
    gst_video_frame_map(&frame, &info, buffer, GST_MAP_WRITE);
    for (int c = 0; c < 3; ++c) {
      auto* base = static_cast<uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, c));
      const int rows = c == 0 ? height : height / 2;
      const int columns = c == 0 ? width : width / 2;
      for (int r = 0; r < rows; ++r) {
        // Luma line r and chroma row r both belong to field r % 2.
        const int field = r % 2;
        const int shift = (4 * f + 2 * field) / (c == 0 ? 1 : 2);
        for (int x = 0; x < columns; ++x) {
          // Smooth along a row: neighbouring samples blend, so a pan is
          // what a motion search finds.
          const size_t at = (static_cast<size_t>(c) * height + r / 2 * 2) * (width + 4 * count);
          const int u = x + shift;
          base[static_cast<ptrdiff_t>(r) * GST_VIDEO_FRAME_COMP_STRIDE(&frame, c) + x] =
              static_cast<uint8_t>((texture[at + u / 4] * (4 - u % 4) +
                                    texture[at + u / 4 + 1] * (u % 4)) / 4);
        }
      }
    }
    gst_video_frame_unmap(&frame);
    GST_BUFFER_PTS(buffer) = 1000 * GST_MSECOND + f * 40 * GST_MSECOND;
    GST_BUFFER_DURATION(buffer) = 40 * GST_MSECOND;
    frames.push_back(buffer);
  }
  return frames;
}

// What a library stream in motion mode makes of the frames, pushed in order
// and flushed at the end: one frame's planes each, rows packed.
std::vector<Planes> LibraryStream(const std::vector<GstBuffer*>& frames, const Picture& picture,
                                  int layout) {
  const GstVideoInfo info = InfoOf(picture);
  const int width = picture.width, height = picture.height;
  velvane_stream* stream = nullptr;
  EXPECT_EQ(velvane_stream_create(width, height, 8, layout, VELVANE_MODE_MOTION, 4,
                                  VELVANE_PATH_AUTOMATIC, &stream),
            VELVANE_OK);
  std::vector<Planes> out;
  auto take = [&] {
    while (velvane_stream_ready(stream) > 0) {
      Planes planes;
      planes.rows = height;
      if (layout == VELVANE_LAYOUT_PLANAR422) {
        planes.pitch[0] = width;
        planes.pitch[1] = planes.pitch[2] = width / 2;
      } else {
        planes.pitch[0] = 2 * width;
      }
      for (int p = 0; p < 3; ++p)
        planes.plane[p].assign(static_cast<size_t>(planes.pitch[p]) * height, 0);
      EXPECT_EQ(velvane_stream_take(stream, planes.plane[0].data(), planes.pitch[0],
                                    planes.plane[1].data(), planes.pitch[1],
                                    planes.plane[2].data(), planes.pitch[2]),
                VELVANE_OK);
      out.push_back(std::move(planes));
    }
  };
  for (GstBuffer* buffer : frames) {
    GstVideoFrame frame;
    EXPECT_TRUE(gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ));
    auto plane = [&](int c) { return static_cast<const uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(&frame, c)); };
    EXPECT_EQ(velvane_stream_push(stream, width, height, plane(0),
                                  GST_VIDEO_FRAME_COMP_STRIDE(&frame, 0), plane(1),
                                  GST_VIDEO_FRAME_COMP_STRIDE(&frame, 1), plane(2),
                                  GST_VIDEO_FRAME_COMP_STRIDE(&frame, 2)),
              VELVANE_OK);
    gst_video_frame_unmap(&frame);
    take();
  }
  EXPECT_EQ(velvane_stream_flush(stream), VELVANE_OK);
  take();
  velvane_stream_destroy(stream);
  return out;
}

// Pulls the next buffer out of the element and compares its bytes and
// timestamps with the frame expected, laid out as the caps given say, else
// as the current ones do.
::testing::AssertionResult PullsFrame(GstHarness* h, const Planes& expected, GstBuffer* source,
                                      const char* caps_text = nullptr) {
  if (gst_harness_buffers_in_queue(h) == 0)
    return ::testing::AssertionFailure() << "no buffer came out";
  GstBuffer* output = gst_harness_pull(h);
  GstCaps* caps =
      caps_text ? gst_caps_from_string(caps_text) : gst_pad_get_current_caps(h->sinkpad);
  ::testing::AssertionResult result = SameFrame(output, caps, expected);
  gst_caps_unref(caps);
  if (result && (GST_BUFFER_PTS(output) != GST_BUFFER_PTS(source) ||
                 GST_BUFFER_DURATION(output) != GST_BUFFER_DURATION(source)))
    result = ::testing::AssertionFailure()
             << "timestamp " << GST_BUFFER_PTS(output) << " for " << GST_BUFFER_DURATION(output)
             << ", the frame's " << GST_BUFFER_PTS(source) << " for "
             << GST_BUFFER_DURATION(source);
  gst_buffer_unref(output);
  return result;
}

TEST(VelvaneElement, MotionGivesTheLibraryStreamsFramesOneBufferLateAndDrainsAtEos) {
  constexpr int kFrames = 5;
  for (const char* input : kInputFormats)
    for (const LayoutName& layout : kLayouts) {
      SCOPED_TRACE(std::string(input) + " to " + layout.format);
      const Picture picture{input, 64, 32, "interleaved"};
      std::vector<GstBuffer*> frames = PannedFrames(picture, kFrames, 7);
      const std::vector<Planes> expected = LibraryStream(frames, picture, layout.library);
      ASSERT_EQ(expected.size(), static_cast<size_t>(kFrames));
      // The fixture has motion: motion's frames are not Adaptive's.
      const Planes adaptive = LibraryOutput(frames[2], picture, layout.library,
                                            VELVANE_MODE_ADAPTIVE, 4);
      EXPECT_FALSE(adaptive.plane[0] == expected[2].plane[0] &&
                   adaptive.plane[1] == expected[2].plane[1] &&
                   adaptive.plane[2] == expected[2].plane[2]);

      Harness h;
      gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "motion");
      h.SetCaps(Caps(picture), Caps(layout.format, 64, 32, "interleaved"));
      for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_EQ(gst_harness_push(h.get(), gst_buffer_ref(frames[f])), GST_FLOW_OK)
            << h.ErrorText();
        if (f == 0)
          EXPECT_EQ(gst_harness_buffers_in_queue(h.get()), 0u);
        else
          EXPECT_TRUE(PullsFrame(h.get(), expected[f - 1], frames[f - 1]));
        EXPECT_EQ(gst_harness_buffers_in_queue(h.get()), 0u);
      }
      EXPECT_TRUE(gst_harness_push_event(h.get(), gst_event_new_eos()));
      EXPECT_TRUE(PullsFrame(h.get(), expected[kFrames - 1], frames[kFrames - 1]));
      EXPECT_EQ(gst_harness_buffers_received(h.get()), static_cast<guint>(kFrames));
      for (GstBuffer* buffer : frames) gst_buffer_unref(buffer);
    }
}

// How the element ends a motion stream in the middle: each case pushes two
// frames, does what it names, and pushes two more.
TEST(VelvaneElement, MotionEndsTheStreamAtDiscontinuitiesGapsAndNewCapsAndDropsItAtAFlush) {
  enum Break { kDiscont, kGap, kNewCaps, kFlush };
  struct Case {
    const char* name;
    Break what;
  };
  constexpr Case kCases[] = {{"discontinuity", kDiscont},
                             {"gap", kGap},
                             {"new caps", kNewCaps},
                             {"flushing seek", kFlush}};
  const Picture before{"I420", 64, 32, "interleaved"};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Picture after = c.what == kNewCaps ? Picture{"I420", 80, 40, "interleaved"} : before;
    // One pan, broken after its second frame; new caps start another.
    std::vector<GstBuffer*> first = PannedFrames(before, 4, 11);
    std::vector<GstBuffer*> second(first.begin() + 2, first.end());
    first.resize(2);
    if (c.what == kNewCaps) {
      for (GstBuffer* b : second) gst_buffer_unref(b);
      second = PannedFrames(after, 2, 12);
    }
    for (GstBuffer*& b : second) {
      b = gst_buffer_make_writable(b);
      GST_BUFFER_PTS(b) += 10 * GST_SECOND;
    }
    if (c.what == kDiscont) GST_BUFFER_FLAG_SET(second[0], GST_BUFFER_FLAG_DISCONT);
    // The frames held when the stream breaks, the first two, make a stream
    // of their own; a flush drops the second.
    const std::vector<Planes> old = LibraryStream(first, before, VELVANE_LAYOUT_YUY2);
    const std::vector<Planes> fresh = LibraryStream(second, after, VELVANE_LAYOUT_YUY2);
    if (c.what != kNewCaps) {
      // The pan's next frame would have given the second frame other bytes:
      // a stream that went on is not what is expected.
      const std::vector<Planes> unbroken =
          LibraryStream({first[0], first[1], second[0]}, before, VELVANE_LAYOUT_YUY2);
      EXPECT_NE(unbroken[1].plane[0], old[1].plane[0]);
    }

    Harness h;
    gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "motion");
    h.SetCaps(Caps(before), Caps("YUY2", 64, 32, "interleaved"));
    for (int f = 0; f < 2; ++f)
      ASSERT_EQ(gst_harness_push(h.get(), gst_buffer_ref(first[f])), GST_FLOW_OK)
          << h.ErrorText();
    EXPECT_TRUE(PullsFrame(h.get(), old[0], first[0]));
    switch (c.what) {
      case kDiscont:
        break;
      case kGap:
        EXPECT_TRUE(gst_harness_push_event(
            h.get(), gst_event_new_gap(1080 * GST_MSECOND, 40 * GST_MSECOND)));
        break;
      case kNewCaps:
        gst_harness_set_caps_str(h.get(), Caps(after).c_str(),
                                 Caps("YUY2", 80, 40, "interleaved").c_str());
        break;
      case kFlush: {
        EXPECT_TRUE(gst_harness_push_event(h.get(), gst_event_new_flush_start()));
        EXPECT_TRUE(gst_harness_push_event(h.get(), gst_event_new_flush_stop(TRUE)));
        GstSegment segment;
        gst_segment_init(&segment, GST_FORMAT_TIME);
        EXPECT_TRUE(gst_harness_push_event(h.get(), gst_event_new_segment(&segment)));
        break;
      }
    }
    // New caps, a gap and a discontinuity send the held frame on as a last
    // frame (a discontinuity does so when the next frame arrives).
    for (int f = 0; f < 2; ++f) {
      SCOPED_TRACE("after the break, frame " + std::to_string(f));
      ASSERT_EQ(gst_harness_push(h.get(), gst_buffer_ref(second[f])), GST_FLOW_OK)
          << h.ErrorText();
      if (f == 0 && c.what != kFlush) {
        // Laid out as the caps it was converted under.
        EXPECT_TRUE(PullsFrame(h.get(), old[1], first[1],
                               Caps("YUY2", 64, 32, "interleaved").c_str()));
      }
      if (f == 1) {
        EXPECT_TRUE(PullsFrame(h.get(), fresh[0], second[0]));
      }
      EXPECT_EQ(gst_harness_buffers_in_queue(h.get()), 0u);
    }
    EXPECT_TRUE(gst_harness_push_event(h.get(), gst_event_new_eos()));
    EXPECT_TRUE(PullsFrame(h.get(), fresh[1], second[1]));
    EXPECT_EQ(gst_harness_buffers_received(h.get()), c.what == kFlush ? 3u : 4u);
    for (GstBuffer* b : first) gst_buffer_unref(b);
    for (GstBuffer* b : second) gst_buffer_unref(b);
  }
}

TEST(VelvaneElement, MotionAddsOneFrameToTheLatencyUpstreamReports) {
  struct Case {
    const char* mode;
    const char* framerate;
    GstClockTime frame;  // what the element adds
  };
  const Case kCases[] = {
      {"motion", "25/1", 40 * GST_MSECOND},
      {"motion", "30000/1001", gst_util_uint64_scale_int(GST_SECOND, 1001, 30000)},
      {"adaptive", "25/1", 0},
      {"interlaced", "30000/1001", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.mode) + " at " + c.framerate);
    Harness h;
    gst_util_set_object_arg(G_OBJECT(h.element()), "mode", c.mode);
    const std::string rate = std::string(",framerate=") + c.framerate;
    h.SetCaps("video/x-raw,format=I420,width=64,height=32,interlace-mode=interleaved" + rate,
              "video/x-raw,format=YUY2,width=64,height=32,interlace-mode=interleaved" + rate);
    gst_harness_set_upstream_latency(h.get(), 7 * GST_MSECOND);
    GstQuery* upstream = gst_query_new_latency();
    ASSERT_TRUE(gst_pad_query(h.get()->srcpad, upstream));
    gboolean up_live = FALSE;
    GstClockTime up_min = 0, up_max = 0;
    gst_query_parse_latency(upstream, &up_live, &up_min, &up_max);
    gst_query_unref(upstream);
    ASSERT_EQ(up_min, 7 * GST_MSECOND);

    GstQuery* query = gst_query_new_latency();
    ASSERT_TRUE(gst_pad_peer_query(h.get()->sinkpad, query));
    gboolean live = FALSE;
    GstClockTime min = 0, max = 0;
    gst_query_parse_latency(query, &live, &min, &max);
    gst_query_unref(query);
    EXPECT_EQ(live, up_live);
    EXPECT_EQ(min, up_min + c.frame);
    EXPECT_EQ(max, GST_CLOCK_TIME_IS_VALID(up_max) ? up_max + c.frame : GST_CLOCK_TIME_NONE);
  }
}

TEST(VelvaneElement, MotionRefusesWordsTheBilinearFilterTheTopSitingAnd4nPlus2Fields) {
  struct Case {
    const char* name;
    std::string in, out;
    const char* filter;
    const char* siting;
    const char* why;  // in the error's text
  };
  const Case kCases[] = {
      {"10-bit words", Caps("I420_10LE", 64, 32, "interleaved"),
       Caps("I422_10LE", 64, 32, "interleaved"), "sharp", "auto", "8-bit frames only"},
      {"bilinear filter", Caps("I420", 64, 32, "interleaved"), Caps("YUY2", 64, 32, "interleaved"),
       "bilinear", "auto", "sharp filter only"},
      {"top siting", Caps("I420", 64, 32, "interleaved"), Caps("YUY2", 64, 32, "interleaved"),
       "sharp", "top", "centre chroma siting only"},
      {"caps co-sited", Caps("I420", 64, 32, "interleaved") + ",chroma-site=v-cosited",
       Caps("YUY2", 64, 32, "interleaved"), "sharp", "auto", "centre chroma siting only"},
      {"interlaced 4n + 2 lines", Caps("I420", 64, 34, "interleaved"),
       Caps("YUY2", 64, 34, "interleaved"), "sharp", "auto", "4n + 2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Harness h;
    gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "motion");
    gst_util_set_object_arg(G_OBJECT(h.element()), "filter", c.filter);
    gst_util_set_object_arg(G_OBJECT(h.element()), "chroma-siting", c.siting);
    h.SetCaps(c.in, c.out);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, 64 * 34 * 4, nullptr);
    EXPECT_EQ(gst_harness_push(h.get(), buffer), GST_FLOW_NOT_NEGOTIATED);
    const std::string error = h.ErrorText();
    EXPECT_NE(error.find("mode motion"), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(gst_harness_buffers_received(h.get()), 0u);
  }
  // A setting that motion refuses, made while it streams, is an error at
  // the next frame.
  const Picture picture{"I420", 64, 32, "interleaved"};
  Harness h;
  gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "motion");
  h.SetCaps(Caps(picture), Caps("YUY2", 64, 32, "interleaved"));
  ASSERT_EQ(gst_harness_push(h.get(), MakeInput(picture, 3)), GST_FLOW_OK);
  gst_util_set_object_arg(G_OBJECT(h.element()), "filter", "bilinear");
  EXPECT_EQ(gst_harness_push(h.get(), MakeInput(picture, 4)), GST_FLOW_ERROR);
  EXPECT_NE(h.ErrorText().find("sharp filter only"), std::string::npos);
}

TEST(VelvaneElement, LeavingMotionWhileStreamingSendsTheHeldFrameFirst) {
  // Motion, then Adaptive: the held frame goes out as a last frame before
  // the Adaptive frame, each with its own timestamps.
  const Picture picture{"I420", 64, 32, "interleaved"};
  std::vector<GstBuffer*> frames = PannedFrames(picture, 3, 21);
  const std::vector<GstBuffer*> motion(frames.begin(), frames.begin() + 2);
  const std::vector<Planes> expected = LibraryStream(motion, picture, VELVANE_LAYOUT_YUY2);
  const Planes adaptive =
      LibraryOutput(frames[2], picture, VELVANE_LAYOUT_YUY2, VELVANE_MODE_ADAPTIVE, 4);
  Harness h;
  gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "motion");
  h.SetCaps(Caps(picture), Caps("YUY2", 64, 32, "interleaved"));
  for (int f = 0; f < 2; ++f)
    ASSERT_EQ(gst_harness_push(h.get(), gst_buffer_ref(frames[f])), GST_FLOW_OK);
  EXPECT_TRUE(PullsFrame(h.get(), expected[0], frames[0]));
  gst_util_set_object_arg(G_OBJECT(h.element()), "mode", "adaptive");
  ASSERT_EQ(gst_harness_push(h.get(), gst_buffer_ref(frames[2])), GST_FLOW_OK);
  EXPECT_TRUE(PullsFrame(h.get(), expected[1], frames[1]));
  EXPECT_TRUE(PullsFrame(h.get(), adaptive, frames[2]));
  for (GstBuffer* b : frames) gst_buffer_unref(b);
}

class ElementLog {
 public:
  ElementLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    current_ = this;
    gst_debug_set_threshold_for_name("velvane", GST_LEVEL_INFO);
  }
  ~ElementLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    gst_debug_unset_threshold_for_name("velvane");
    current_ = nullptr;
  }
  ElementLog(const ElementLog&) = delete;
  ElementLog& operator=(const ElementLog&) = delete;

  // The lines logged since the last call.
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(lines_);
  }

  static void Log(GstDebugCategory* category, GstDebugLevel level, const gchar*, const gchar*,
                  gint, GObject*, GstDebugMessage* message, gpointer) {
    if (std::strcmp(gst_debug_category_get_name(category), "velvane") != 0 ||
        level > GST_LEVEL_INFO)
      return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (current_) current_->lines_.push_back(gst_debug_message_get(message));
  }

 private:
  static std::mutex mutex_;
  static ElementLog* current_;
  std::vector<std::string> lines_;
};
std::mutex ElementLog::mutex_;
ElementLog* ElementLog::current_ = nullptr;

// The one line that names both, or a failure that lists the lines.
::testing::AssertionResult OneLineNames(const std::vector<std::string>& lines,
                                        const std::string& a, const std::string& b) {
  int found = 0;
  std::string all;
  for (const std::string& line : lines) {
    found += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    all += "\n  " + line;
  }
  if (found == 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << found << " lines name " << a << " and " << b << ":"
                                       << all;
}
#endif

TEST(VelvaneElement, LogsTheInstructionSetAndTheRoutineOfEachConverterItMakes) {
#ifdef GST_DISABLE_GST_DEBUG
  GTEST_SKIP() << "this GStreamer is built without its debug log";
#else
  ElementLog log;
  const Picture picture{"I420", 64, 32, "progressive"};
  Harness h;
  h.SetCaps(Caps(picture), Caps("YUY2", 64, 32, "progressive"));
  const LibraryConverter best(64, 32, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE,
                              VELVANE_PATH_AUTOMATIC);
  EXPECT_TRUE(OneLineNames(log.Take(), "instruction set " + best.set(), best.routine()));
  gst_util_set_object_arg(G_OBJECT(h.element()), "simd", "none");
  EXPECT_TRUE(h.Convert(MakeInput(picture, 990), picture, VELVANE_LAYOUT_YUY2,
                        VELVANE_MODE_PROGRESSIVE, 4));
  const LibraryConverter plain(64, 32, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE,
                               VELVANE_PATH_SCALAR);
  EXPECT_TRUE(OneLineNames(log.Take(), "instruction set scalar", plain.routine()));
  // The same limit on the next buffer makes no converter.
  EXPECT_TRUE(h.Convert(MakeInput(picture, 991), picture, VELVANE_LAYOUT_YUY2,
                        VELVANE_MODE_PROGRESSIVE, 4));
  EXPECT_TRUE(log.Take().empty());
#endif
}

TEST(VelvaneElement, DescribesItsPropertiesWithRangesAndDefaults) {
  GstElement* element = gst_element_factory_make("velvane", nullptr);
  ASSERT_NE(element, nullptr);
  GObjectClass* klass = G_OBJECT_GET_CLASS(element);

  GParamSpec* threshold = g_object_class_find_property(klass, "threshold");
  ASSERT_NE(threshold, nullptr);
  EXPECT_EQ(G_PARAM_SPEC_INT(threshold)->minimum, 0);
  EXPECT_EQ(G_PARAM_SPEC_INT(threshold)->maximum, 255);
  EXPECT_EQ(G_PARAM_SPEC_INT(threshold)->default_value, 4);

  struct EnumProperty {
    const char* name;
    const char* default_nick;
    std::vector<std::string> nicks;
  };
  const EnumProperty kEnums[] = {
      {"mode",
       "auto",
       {"auto", "progressive", "interlaced", "automatic", "test", "adaptive", "motion"}},
      {"filter", "sharp", {"bilinear", "sharp"}},
      {"chroma-siting", "auto", {"auto", "centre", "top"}},
      {"simd", "auto", {}},
  };
  for (const EnumProperty& e : kEnums) {
    SCOPED_TRACE(e.name);
    GParamSpec* property = g_object_class_find_property(klass, e.name);
    ASSERT_NE(property, nullptr);
    ASSERT_TRUE(G_IS_PARAM_SPEC_ENUM(property));
    GEnumClass* values = G_PARAM_SPEC_ENUM(property)->enum_class;
    std::vector<std::string> nicks;
    for (guint i = 0; i < values->n_values; ++i) nicks.push_back(values->values[i].value_nick);
    std::vector<std::string> want = e.nicks;
    if (std::string(e.name) == "simd")
      for (const SimdName simd : kSimds) want.push_back(simd.nick);
    EXPECT_EQ(nicks, want);
    EXPECT_STREQ(g_enum_get_value(values, G_PARAM_SPEC_ENUM(property)->default_value)->value_nick,
                 e.default_nick);
    EXPECT_TRUE(property->flags & GST_PARAM_MUTABLE_PLAYING);
  }
  GParamSpec* set = g_object_class_find_property(klass, "instruction-set");
  ASSERT_NE(set, nullptr);
  ASSERT_TRUE(G_IS_PARAM_SPEC_STRING(set));
  EXPECT_TRUE(set->flags & G_PARAM_READABLE);
  EXPECT_FALSE(set->flags & G_PARAM_WRITABLE);
  EXPECT_STREQ(G_PARAM_SPEC_STRING(set)->default_value, "");
  for (const char* name : {"mode", "threshold", "filter", "chroma-siting", "simd",
                           "instruction-set"})
    EXPECT_GT(std::strlen(g_param_spec_get_blurb(g_object_class_find_property(klass, name))),
              20u)
        << name;
  gst_object_unref(element);
}

}  // namespace

// Only the element under test is registered: no plug-in is scanned or
// loaded, so the tests depend on no registry and no other module.
int main(int argc, char** argv) {
  g_setenv("GST_PLUGIN_SYSTEM_PATH_1_0", "", TRUE);
  g_setenv("GST_PLUGIN_PATH_1_0", "", TRUE);
  g_setenv("GST_REGISTRY_UPDATE", "no", TRUE);
  g_setenv("GST_REGISTRY_1_0", "/nonexistent/velvane-gst-tests.bin", TRUE);
  gst_init(&argc, &argv);
  if (!gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "velvane",
                                  "Planar YUV 4:2:0 to 4:2:2 conversion", gst_velvane_register,
                                  "test", "MIT/X11", "velvane", "velvane",
                                  "Velvane developers")) {
    fprintf(stderr, "cannot register the velvane element\n");
    return 1;
  }
#ifndef GST_DISABLE_GST_DEBUG
  gst_debug_add_log_function(ElementLog::Log, nullptr, nullptr);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  gst_deinit();
  return result;
}
