// SPDX-License-Identifier: MIT
#include "gstvelvane.h"

#include <gst/video/video.h>
#include <string.h>
#include <velvane/velvane.h>

GST_DEBUG_CATEGORY_STATIC(gst_velvane_debug);
#define GST_CAT_DEFAULT gst_velvane_debug

#define DEFAULT_MODE GST_VELVANE_MODE_AUTO
#define DEFAULT_THRESHOLD 4
/* The command-line tool's default: the element has no earlier bytes to keep. */
#define DEFAULT_FILTER GST_VELVANE_FILTER_SHARP
#define DEFAULT_SITING GST_VELVANE_SITING_AUTO
#define DEFAULT_SIMD GST_VELVANE_SIMD_AUTO

/* The converter's smallest frame. */
#define MIN_WIDTH 4
#define MIN_HEIGHT 8

/* Interlaced frames of 4n + 2 lines: the lines of the frame two lines taller
   that are converted apart, and how many of the frame's last lines they
   replace (see convert_last_lines). */
#define TAIL_LINES 128
#define TAIL_KEPT 64

enum {
  PROP_0,
  PROP_MODE,
  PROP_THRESHOLD,
  PROP_FILTER,
  PROP_SITING,
  PROP_SIMD,
  PROP_INSTRUCTION_SET
};

/* What the caps say of the fields, for mode=auto. Caps without an
   interlace-mode field leave the material's kind open. */
typedef enum {
  SOURCE_KIND_UNKNOWN,
  SOURCE_KIND_PROGRESSIVE,
  SOURCE_KIND_INTERLEAVED,
  SOURCE_KIND_MIXED
} SourceKind;

struct _GstVelvane {
  GstVideoFilter parent;

  /* Properties, under the object lock: set from any thread, read once per
     buffer by the streaming thread. */
  GstVelvaneMode mode;
  gint threshold;
  GstVelvaneFilter filter;
  GstVelvaneSiting siting;
  GstVelvaneSimd simd;
  /* The instruction set the converter runs ("" without one), a static
     string under the object lock, for the instruction-set property. */
  const char* instruction_set;
  /* The last sink caps refused as too small, under the object lock (caps
     queries come from any thread): their warning is posted once. */
  GstCaps* small_caps;

  /* Streaming state: made in set_info, used in transform_frame, freed in
     stop, all of which the base class serialises. */
  velvane_converter* converter;
  /* The last caps refused, whose error is posted once, not at every
     negotiation attempt the base class makes with them. */
  GstCaps* refused_caps;
  SourceKind source_kind;
  gint converter_mode;
  gint converter_threshold;
  gint converter_filter;
  /* The library's siting that the sink caps' chroma-site gives, and the one
     the converters have. */
  gint caps_siting;
  gint converter_siting;
  /* The simd value the converters were made with. */
  gint converter_simd;
  /* The library's output layout of the negotiated caps. */
  gint layout;
  /* For interlaced caps of 4n + 2 lines: the converter of the last lines,
     TAIL_LINES or fewer, their copy and what it makes of them. */
  velvane_converter* tail;
  gint tail_height;
  guint8* tail_source;
  guint8* tail_output;
  /* mode=motion: the library's stream (8-bit frames only), and the
     timestamps and flags of the frames pushed into it and not yet out, in
     order, as empty buffers. Made and used by the streaming thread; emptied
     at flushes, freed in stop and at new caps. */
  velvane_stream* stream;
  GQueue held;
  /* The threshold the stream has. */
  gint stream_threshold;
};

/* Generates gst_velvane_get_type and the gst_velvane_parent_class pointer that accept_caps and
   finalize chain up through, and ties in the class_init and init functions by name. */
G_DEFINE_TYPE(GstVelvane, gst_velvane, GST_TYPE_VIDEO_FILTER)

GType gst_velvane_mode_get_type(void) {
  static GType type = 0;
  static const GEnumValue values[] = {
      {GST_VELVANE_MODE_AUTO,
       "From the caps' interlace-mode: progressive, interlaced, mixed per buffer "
       "by its interlaced flag, adaptive when unknown",
       "auto"},
      {GST_VELVANE_MODE_PROGRESSIVE, "Progressive: the frame is one picture", "progressive"},
      {GST_VELVANE_MODE_INTERLACED, "Interlaced: each line from its own field", "interlaced"},
      {GST_VELVANE_MODE_AUTOMATIC, "Automatic: interlaced where a comb detector fires",
       "automatic"},
      {GST_VELVANE_MODE_TEST, "Test: paints what the comb detector marks", "test"},
      {GST_VELVANE_MODE_ADAPTIVE,
       "Adaptive: progressive or interlaced per block, from how far the fields stand apart",
       "adaptive"},
      {GST_VELVANE_MODE_MOTION,
       "Motion: interlaced fields rebuilt with the neighbouring fields moved by the motion; "
       "one frame of latency, 8-bit input, sharp filter and centre siting only",
       "motion"},
      {0, NULL, NULL}};
  if (g_once_init_enter(&type)) {
    GType made = g_enum_register_static("GstVelvaneMode", values);
    g_once_init_leave(&type, made);
  }
  return type;
}

GType gst_velvane_filter_get_type(void) {
  static GType type = 0;
  static const GEnumValue values[] = {
      {GST_VELVANE_FILTER_BILINEAR,
       "Bilinear: the two nearest chroma lines, in quarters or eighths (the editor "
       "plug-in's bytes)",
       "bilinear"},
      {GST_VELVANE_FILTER_SHARP,
       "Sharp: six chroma lines of the frame or field, weighed in 64ths (the "
       "command-line tool's default)",
       "sharp"},
      {0, NULL, NULL}};
  /* Same one-time registration as for the mode type; the two types are separate, so each needs its
     own static guard. */
  if (g_once_init_enter(&type)) {
    GType made = g_enum_register_static("GstVelvaneFilter", values);
    g_once_init_leave(&type, made);
  }
  return type;
}

GType gst_velvane_siting_get_type(void) {
  static GType type = 0;
  static const GEnumValue values[] = {
      {GST_VELVANE_SITING_AUTO,
       "From the sink caps' chroma-site: top where it is vertically co-sited (v-cosited, "
       "cosited, dv), else centre",
       "auto"},
      {GST_VELVANE_SITING_CENTRE,
       "Centre: chroma line k half-way between lines 2k and 2k + 1 (MPEG-2, JPEG)", "centre"},
      {GST_VELVANE_SITING_TOP, "Top: chroma line k on line 2k (BT.2020 UHD and HDR)", "top"},
      {0, NULL, NULL}};
  if (g_once_init_enter(&type)) {
    GType made = g_enum_register_static("GstVelvaneSiting", values);
    g_once_init_leave(&type, made);
  }
  return type;
}

/* The simd values are the library's paths, which the converters take as
   they are. */
G_STATIC_ASSERT(GST_VELVANE_SIMD_AUTO == (int)VELVANE_PATH_AUTOMATIC);
G_STATIC_ASSERT(GST_VELVANE_SIMD_NONE == (int)VELVANE_PATH_SCALAR);
G_STATIC_ASSERT(GST_VELVANE_SIMD_SSE2 == (int)VELVANE_PATH_SSE2);
G_STATIC_ASSERT(GST_VELVANE_SIMD_AVX2 == (int)VELVANE_PATH_AVX2);
G_STATIC_ASSERT(GST_VELVANE_SIMD_AVX512 == (int)VELVANE_PATH_AVX512);
G_STATIC_ASSERT(GST_VELVANE_SIMD_NEON == (int)VELVANE_PATH_NEON);

GType gst_velvane_simd_get_type(void) {
  static GType type = 0;
  /* Only the sets of the processor the element is built for, as the
     command-line tool's --simd takes them: a value another build has does
     not parse here. */
  static const GEnumValue values[] = {
      {GST_VELVANE_SIMD_AUTO, "The best set the processor and the system run", "auto"},
      {GST_VELVANE_SIMD_NONE, "No vector instructions: plain code", "none"},
#if defined(__i386__) || defined(__x86_64__)
      {GST_VELVANE_SIMD_SSE2, "SSE2 at most", "sse2"},
      {GST_VELVANE_SIMD_AVX2, "AVX2 at most, SSE2 where the processor lacks it", "avx2"},
      {GST_VELVANE_SIMD_AVX512,
       "AVX-512 (F, BW, VL) at most, AVX2 or lower where the processor or system lacks it",
       "avx512"},
#endif
#if defined(__aarch64__)
      {GST_VELVANE_SIMD_NEON, "NEON at most", "neon"},
#endif
      {0, NULL, NULL}};
  if (g_once_init_enter(&type)) {
    GType made = g_enum_register_static("GstVelvaneSimd", values);
    g_once_init_leave(&type, made);
  }
  return type;
}

/* Which 4:2:2 formats each 4:2:0 format converts into: bytes into bytes,
   words into words of the same depth (v210 holds 10 bits only); and the
   4:2:2 formats, which pass through unchanged where upstream already gives
   the one downstream takes. */
typedef struct {
  const char* sink;
  const char* src;
} FormatPair;
static const FormatPair kFormatPairs[] = {
    {"I420", "YUY2"},           {"I420", "UYVY"},      {"I420", "Y42B"},
    {"YV12", "YUY2"},           {"YV12", "UYVY"},      {"YV12", "Y42B"},
    {"I420_10LE", "I422_10LE"}, {"I420_10LE", "v210"}, {"I420_12LE", "I422_12LE"},
    {"YUY2", "YUY2"},           {"UYVY", "UYVY"},      {"Y42B", "Y42B"},
    {"I422_10LE", "I422_10LE"}, {"I422_12LE", "I422_12LE"}, {"v210", "v210"},
};

/* Sizes below 4x8 are outside the templates, so they never negotiate:
   caps queries leave them out, so that upstream picks a size the converter
   takes where it can; a pipeline fixed to such a size fails to link before
   any data flows; and caps that arrive anyway are refused by accept-caps,
   with a warning that names the size (see gst_velvane_accept_caps). */
#define SIZE_FIELDS                                     \
  "width = (int) [ " G_STRINGIFY(MIN_WIDTH) ", max ], " \
  "height = (int) [ " G_STRINGIFY(MIN_HEIGHT) ", max ], "

static GstStaticPadTemplate sink_template = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("video/x-raw, format = (string) { I420, YV12, I420_10LE, I420_12LE, YUY2, "
                    "UYVY, Y42B, I422_10LE, I422_12LE, v210 }, " SIZE_FIELDS
                    "framerate = " GST_VIDEO_FPS_RANGE ", "
                    "interlace-mode = (string) { progressive, interleaved, mixed }"));

static GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("video/x-raw, format = (string) { YUY2, UYVY, Y42B, I422_10LE, "
                    "I422_12LE, v210 }, " SIZE_FIELDS
                    "framerate = " GST_VIDEO_FPS_RANGE ", "
                    "interlace-mode = (string) { progressive, interleaved, mixed }"));

/* True when the structure's format field names the format, or is absent. */
static gboolean has_format(const GstStructure* s, const char* format) {
  const GValue* value = gst_structure_get_value(s, "format");
  /* No format field means no restriction, so every pair matches and the other side is offered its
     full list. */
  if (!value) return TRUE;
  if (G_VALUE_HOLDS_STRING(value)) return g_strcmp0(g_value_get_string(value), format) == 0;
  /* Caps that are not yet fixed may carry a list of formats; one matching entry is enough. A value
     that is neither a string nor a list matches nothing. */
  if (GST_VALUE_HOLDS_LIST(value)) {
    for (guint i = 0; i < gst_value_list_get_size(value); ++i) {
      const GValue* item = gst_value_list_get_value(value, i);
      if (G_VALUE_HOLDS_STRING(item) && g_strcmp0(g_value_get_string(item), format) == 0)
        return TRUE;
    }
  }
  return FALSE;
}

/* Sets the format field to the other side's formats of the structure's
   formats; false when there are none. */
static gboolean set_other_formats(GstStructure* s, gboolean to_src) {
  GValue list = G_VALUE_INIT;
  GValue item = G_VALUE_INIT;
  g_value_init(&list, GST_TYPE_LIST);
  g_value_init(&item, G_TYPE_STRING);
  for (guint i = 0; i < G_N_ELEMENTS(kFormatPairs); ++i) {
    const char* from = to_src ? kFormatPairs[i].sink : kFormatPairs[i].src;
    const char* to = to_src ? kFormatPairs[i].src : kFormatPairs[i].sink;
    if (!has_format(s, from)) continue;
    /* Several pairs can lead to the same format: caps that name both I420 and YV12 reach YUY2,
       UYVY and Y42B twice, and each must be listed once. */
    gboolean listed = FALSE;
    for (guint j = 0; j < gst_value_list_get_size(&list); ++j)
      listed = listed || g_strcmp0(g_value_get_string(gst_value_list_get_value(&list, j)), to) == 0;
    if (listed) continue;
    /* The item is reused for each pair, since appending copies it into the list; its strings are
       literals of kFormatPairs, so they need no copy of their own. */
    g_value_set_static_string(&item, to);
    gst_value_list_append_value(&list, &item);
  }
  g_value_unset(&item);
  const guint count = gst_value_list_get_size(&list);
  /* GStreamer counts a list as unfixed even with one entry, so a lone format is stored as a plain
     string. Going from v210 to the sink side, for example, leaves just I420_10LE. */
  if (count == 1)
    gst_structure_set_value(s, "format", gst_value_list_get_value(&list, 0));
  else if (count > 1)
    gst_structure_set_value(s, "format", &list);
  g_value_unset(&list);
  return count > 0;
}

static gboolean is_420_name(const char* format) {
  return g_strcmp0(format, "I420") == 0 || g_strcmp0(format, "YV12") == 0 ||
         g_strcmp0(format, "I420_10LE") == 0 || g_strcmp0(format, "I420_12LE") == 0;
}

/* How many of the structure's formats are 4:2:0: all (2), some or none
   known (1), none (0). */
static int share_of_420(const GstStructure* s) {
  const GValue* value = gst_structure_get_value(s, "format");
  if (!value) return 1;
  if (G_VALUE_HOLDS_STRING(value)) return is_420_name(g_value_get_string(value)) ? 2 : 0;
  if (!GST_VALUE_HOLDS_LIST(value)) return 1;
  guint found = 0;
  const guint n = gst_value_list_get_size(value);
  for (guint i = 0; i < n; ++i) {
    const GValue* item = gst_value_list_get_value(value, i);
    found += G_VALUE_HOLDS_STRING(item) && is_420_name(g_value_get_string(item));
  }
  return found == n ? 2 : found > 0 ? 1 : 0;
}

/* The output's chroma-site for a 4:2:0 input's: the output keeps the
   input's chroma columns (velvane resamples only vertically), so its
   horizontal siting is the input's, and a 4:2:2 frame has a chroma line on
   every line, so it is vertically co-sited: v-cosited, or cosited where the
   input is horizontally co-sited (mpeg2, cosited, dv). A site that is not
   known gives none. */
static void set_output_chroma_site(GstStructure* s) {
  const char* text = gst_structure_get_string(s, "chroma-site");
  const GstVideoChromaSite site =
      text ? gst_video_chroma_site_from_string(text) : GST_VIDEO_CHROMA_SITE_UNKNOWN;
  if (site == GST_VIDEO_CHROMA_SITE_UNKNOWN) {
    gst_structure_remove_field(s, "chroma-site");
    return;
  }
  gchar* output = gst_video_chroma_site_to_string(
      (GstVideoChromaSite)((site & GST_VIDEO_CHROMA_SITE_H_COSITED) |
                           GST_VIDEO_CHROMA_SITE_V_COSITED));
  gst_structure_set(s, "chroma-site", G_TYPE_STRING, output, NULL);
  g_free(output);
}

/* The other side has the same fields (size, rate, interlace, colorimetry)
   with the formats the pairs give, and a chroma-site that says what the
   output is: a 4:2:0 input's mapped as set_output_chroma_site says, a
   4:2:2 input's (passing through) kept. Toward the sink, and for structures
   that mix both kinds, any chroma-site. */
static GstCaps* gst_velvane_transform_caps(GstBaseTransform* trans, GstPadDirection direction,
                                           GstCaps* caps, GstCaps* filter) {
  const gboolean to_src = direction == GST_PAD_SINK;
  GstCaps* result = gst_caps_new_empty();
  const guint n = gst_caps_get_size(caps);
  for (guint i = 0; i < n; ++i) {
    GstCapsFeatures* features = gst_caps_get_features(caps, i);
    if (features && !gst_caps_features_is_any(features) &&
        !gst_caps_features_is_equal(features, GST_CAPS_FEATURES_MEMORY_SYSTEM_MEMORY))
      continue;
    GstStructure* s = gst_structure_copy(gst_caps_get_structure(caps, i));
    const int share = share_of_420(s);
    if (!set_other_formats(s, to_src)) {
      gst_structure_free(s);
      continue;
    }
    if (to_src && share == 2)
      set_output_chroma_site(s);
    else if (!to_src || share == 1)
      gst_structure_remove_field(s, "chroma-site");
    result = gst_caps_merge_structure_full(result, s,
                                           features ? gst_caps_features_copy(features) : NULL);
  }
  if (filter) {
    GstCaps* filtered = gst_caps_intersect_full(filter, result, GST_CAPS_INTERSECT_FIRST);
    gst_caps_unref(result);
    result = filtered;
  }
  GST_LOG_OBJECT(trans, "%s caps %" GST_PTR_FORMAT " give %" GST_PTR_FORMAT,
                 to_src ? "sink" : "src", caps, result);
  return result;
}

/* The sink pad's formats, most wanted first: bytes before words, so that a
   source free to choose (videotestsrc lists the deepest formats first)
   gives 8-bit frames unless downstream takes only words, and of words the
   deeper; 4:2:0 before the 4:2:2 formats that pass through, so that such a
   source gives the frames the element is there to convert. */
static const char* const kSinkPreference[] = {"I420",      "YV12",      "I420_12LE", "I420_10LE",
                                              "Y42B",      "YUY2",      "UYVY",      "I422_12LE",
                                              "I422_10LE", "v210"};
#define UNRANKED G_N_ELEMENTS(kSinkPreference)

static guint preference_of(const char* format) {
  for (guint i = 0; i < G_N_ELEMENTS(kSinkPreference); ++i)
    if (g_strcmp0(format, kSinkPreference[i]) == 0) return i;
  return UNRANKED;
}

/* The structure's formats in the order of preference, and the rank of its
   most wanted one. */
static guint order_formats(GstStructure* s) {
  const GValue* value = gst_structure_get_value(s, "format");
  if (!value) return UNRANKED;
  if (G_VALUE_HOLDS_STRING(value)) return preference_of(g_value_get_string(value));
  if (!GST_VALUE_HOLDS_LIST(value)) return UNRANKED;
  GValue list = G_VALUE_INIT;
  g_value_init(&list, GST_TYPE_LIST);
  guint best = UNRANKED;
  for (guint rank = 0; rank <= UNRANKED; ++rank)
    for (guint i = 0; i < gst_value_list_get_size(value); ++i) {
      const GValue* item = gst_value_list_get_value(value, i);
      const guint item_rank =
          G_VALUE_HOLDS_STRING(item) ? preference_of(g_value_get_string(item))
                                     : UNRANKED;
      if (item_rank != rank) continue;
      gst_value_list_append_value(&list, item);
      best = MIN(best, rank);
    }
  gst_structure_take_value(s, "format", &list);
  return best;
}

/* The base class answers a caps query in the order its intersections with
   the query's filter leave, mostly the filter's: the upstream element's own
   caps, in its order. The sink pad's answer is put in the element's order
   of preference instead, format lists and structures both, so that the
   source's fixation takes the most wanted format it can give. */
static GstCaps* in_order_of_preference(GstCaps* caps) {
  const guint n = gst_caps_get_size(caps);
  if (n == 0 || gst_caps_is_any(caps)) return caps;
  GstCaps* ordered = gst_caps_new_empty();
  guint* ranks = g_new(guint, n);
  GstCaps* sorted = gst_caps_make_writable(caps);
  for (guint i = 0; i < n; ++i) ranks[i] = order_formats(gst_caps_get_structure(sorted, i));
  for (guint rank = 0; rank <= UNRANKED; ++rank)
    for (guint i = 0; i < n; ++i) {
      if (ranks[i] != rank) continue;
      GstCapsFeatures* features = gst_caps_get_features(sorted, i);
      gst_caps_append_structure_full(ordered, gst_structure_copy(gst_caps_get_structure(sorted, i)),
                                     features ? gst_caps_features_copy(features) : NULL);
    }
  g_free(ranks);
  gst_caps_unref(sorted);
  return ordered;
}

/* Mode motion holds each frame until the next one arrives: one frame
   duration, from the sink caps' framerate, on upstream's minimum and
   maximum. Caps without a framerate (0/1) give no duration to add. */
static void add_motion_latency(GstVelvane* self, GstQuery* query) {
  GST_OBJECT_LOCK(self);
  const gboolean motion = self->mode == GST_VELVANE_MODE_MOTION;
  GST_OBJECT_UNLOCK(self);
  GstBaseTransform* trans = GST_BASE_TRANSFORM(self);
  if (!motion || gst_base_transform_is_passthrough(trans)) return;
  GstCaps* caps = gst_pad_get_current_caps(GST_BASE_TRANSFORM_SINK_PAD(trans));
  GstVideoInfo info;
  const gboolean known = caps && gst_video_info_from_caps(&info, caps);
  if (caps) gst_caps_unref(caps);
  if (!known || GST_VIDEO_INFO_FPS_N(&info) <= 0 || GST_VIDEO_INFO_FPS_D(&info) <= 0) return;
  const GstClockTime frame = gst_util_uint64_scale_int(GST_SECOND, GST_VIDEO_INFO_FPS_D(&info),
                                                       GST_VIDEO_INFO_FPS_N(&info));
  gboolean live = FALSE;
  GstClockTime min = 0, max = GST_CLOCK_TIME_NONE;
  gst_query_parse_latency(query, &live, &min, &max);
  min += frame;
  if (GST_CLOCK_TIME_IS_VALID(max)) max += frame;
  GST_DEBUG_OBJECT(self, "motion: %" GST_TIME_FORMAT " of latency added",
                   GST_TIME_ARGS(frame));
  gst_query_set_latency(query, live, min, max);
}

static gboolean gst_velvane_query(GstBaseTransform* trans, GstPadDirection direction,
                                  GstQuery* query) {
  if (!GST_BASE_TRANSFORM_CLASS(gst_velvane_parent_class)->query(trans, direction, query))
    return FALSE;
  if (direction == GST_PAD_SRC && GST_QUERY_TYPE(query) == GST_QUERY_LATENCY)
    add_motion_latency(GST_VELVANE(trans), query);
  if (direction == GST_PAD_SINK && GST_QUERY_TYPE(query) == GST_QUERY_CAPS) {
    GstCaps* caps = NULL;
    gst_query_parse_caps_result(query, &caps);
    if (caps) {
      GstCaps* ordered = in_order_of_preference(gst_caps_ref(caps));
      gst_query_set_caps_result(query, ordered);
      gst_caps_unref(ordered);
    }
  }
  return TRUE;
}

static gboolean is_420(GstVideoFormat format) {
  return format == GST_VIDEO_FORMAT_I420 || format == GST_VIDEO_FORMAT_YV12 ||
         format == GST_VIDEO_FORMAT_I420_10LE || format == GST_VIDEO_FORMAT_I420_12LE;
}

/* The three planar formats share one layout; the sample size reaches the library separately, as
   the depth. The -1 for any other format makes set_info refuse the caps. */
static int layout_of(GstVideoFormat format) {
  switch (format) {
    case GST_VIDEO_FORMAT_YUY2:
      return VELVANE_LAYOUT_YUY2;
    case GST_VIDEO_FORMAT_UYVY:
      return VELVANE_LAYOUT_UYVY;
    case GST_VIDEO_FORMAT_Y42B:
    case GST_VIDEO_FORMAT_I422_10LE:
    case GST_VIDEO_FORMAT_I422_12LE:
      return VELVANE_LAYOUT_PLANAR422;
    case GST_VIDEO_FORMAT_v210:
      return VELVANE_LAYOUT_V210;
    default:
      return -1;
  }
}

static int library_mode(GstVelvaneMode mode) {
  switch (mode) {
    case GST_VELVANE_MODE_PROGRESSIVE:
      return VELVANE_MODE_PROGRESSIVE;
    case GST_VELVANE_MODE_INTERLACED:
      return VELVANE_MODE_INTERLACED;
    case GST_VELVANE_MODE_AUTOMATIC:
      return VELVANE_MODE_AUTOMATIC;
    case GST_VELVANE_MODE_TEST:
      return VELVANE_MODE_TEST;
    case GST_VELVANE_MODE_ADAPTIVE:
    case GST_VELVANE_MODE_AUTO:
    /* Motion runs through the stream; a frame converter refuses that mode,
       so the one made beside the stream has Adaptive and is not used. */
    case GST_VELVANE_MODE_MOTION:
      break;
  }
  return VELVANE_MODE_ADAPTIVE;
}

/* The library's mode for one frame: a fixed mode as it is; auto from the
   caps, and in a mixed stream from the frame's own interlaced flag. */
static int frame_mode(GstVelvaneMode mode, SourceKind kind, const GstVideoFrame* frame) {
  /* The frame is read only for auto mode on a mixed stream, which is why set_info may pass NULL in
     the other cases. */
  if (mode != GST_VELVANE_MODE_AUTO) return library_mode(mode);
  switch (kind) {
    case SOURCE_KIND_PROGRESSIVE:
      return VELVANE_MODE_PROGRESSIVE;
    case SOURCE_KIND_INTERLEAVED:
      return VELVANE_MODE_INTERLACED;
    case SOURCE_KIND_MIXED:
      return GST_VIDEO_FRAME_IS_INTERLACED(frame) ? VELVANE_MODE_INTERLACED
                                                   : VELVANE_MODE_PROGRESSIVE;
    case SOURCE_KIND_UNKNOWN:
      break;
  }
  return VELVANE_MODE_ADAPTIVE;
}

static const char* library_mode_name(int mode) {
  static const char* const names[] = {"progressive", "interlaced", "automatic", "test",
                                      "adaptive", "motion"};
  return mode >= 0 && mode < (int)G_N_ELEMENTS(names) ? names[mode] : "unknown";
}

/* The library's siting of sink caps: top for a vertically co-sited
   chroma-site, centre for every other one and for none. */
static gint siting_of_caps(GstCaps* caps) {
  const char* text = gst_structure_get_string(gst_caps_get_structure(caps, 0), "chroma-site");
  const GstVideoChromaSite site =
      text ? gst_video_chroma_site_from_string(text) : GST_VIDEO_CHROMA_SITE_UNKNOWN;
  return site != GST_VIDEO_CHROMA_SITE_UNKNOWN && (site & GST_VIDEO_CHROMA_SITE_V_COSITED)
             ? VELVANE_SITING_TOP
             : VELVANE_SITING_CENTRE;
}

/* The siting property over the caps'. */
static gint library_siting(GstVelvaneSiting siting, gint caps_siting) {
  switch (siting) {
    case GST_VELVANE_SITING_CENTRE:
      return VELVANE_SITING_CENTRE;
    case GST_VELVANE_SITING_TOP:
      return VELVANE_SITING_TOP;
    case GST_VELVANE_SITING_AUTO:
      break;
  }
  return caps_siting;
}

static const char* siting_name(gint siting) {
  return siting == VELVANE_SITING_TOP ? "top" : "centre";
}

/* The filter property's values are the library's. */
G_STATIC_ASSERT(GST_VELVANE_FILTER_BILINEAR == (int)VELVANE_FILTER_BILINEAR);
/* The property value goes to velvane_converter_set_filter without a translation step, so these
   asserts stop the build if the two enums drift apart. */
G_STATIC_ASSERT(GST_VELVANE_FILTER_SHARP == (int)VELVANE_FILTER_SHARP);

static const char* filter_name(gint filter) {
  return filter == GST_VELVANE_FILTER_SHARP ? "sharp" : "bilinear";
}

/* The instruction-set property's name of a library path. */
static const char* path_name(int path) {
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
    default:
      return "";
  }
}

static const char* simd_name(gint simd) {
  static const char* const names[] = {"auto", "none", "sse2", "avx2", "avx512", "neon"};
  return simd >= 0 && simd < (int)G_N_ELEMENTS(names) ? names[simd] : "unknown";
}

/* Publishes the set the converter runs, "" without one, and notifies
   instruction-set when it changed. Not under the object lock. */
static void show_instruction_set(GstVelvane* self) {
  const char* name = self->converter ? path_name(velvane_converter_path(self->converter)) : "";
  GST_OBJECT_LOCK(self);
  const gboolean changed = strcmp(name, self->instruction_set) != 0;
  self->instruction_set = name;
  GST_OBJECT_UNLOCK(self);
  if (changed) g_object_notify(G_OBJECT(self), "instruction-set");
}

static const char* kind_name(SourceKind kind) {
  switch (kind) {
    case SOURCE_KIND_PROGRESSIVE:
      return "progressive";
    case SOURCE_KIND_INTERLEAVED:
      return "interleaved";
    case SOURCE_KIND_MIXED:
      return "mixed";
    case SOURCE_KIND_UNKNOWN:
      break;
  }
  return "unknown";
}

/* Caps that arrive although negotiation left them out: when they are too
   small, says so once, as a warning, and the element upstream reports the
   failed negotiation. Nothing is posted for caps that are only asked about
   through caps queries, nor from set_info, which such caps never reach. */
static gboolean gst_velvane_accept_caps(GstBaseTransform* trans, GstPadDirection direction,
                                        GstCaps* caps) {
  /* When the parent accepts, its answer stands. Everything after this only decides how to report a
     refusal, and each path returns FALSE. */
  if (GST_BASE_TRANSFORM_CLASS(gst_velvane_parent_class)->accept_caps(trans, direction, caps))
    return TRUE;
  GstVelvane* self = GST_VELVANE(trans);
  /* Only fixed caps have a single width and height to put in the message; ranges and lists go to
     the debug log. */
  const GstStructure* s = gst_caps_is_fixed(caps) ? gst_caps_get_structure(caps, 0) : NULL;
  gint width = 0, height = 0;
  /* The warning needs sink caps with two readable sizes, at least one of them below the minimum.
     Caps of 2x480 qualify, while 640x480 refused for another reason is only logged. */
  if (direction != GST_PAD_SINK || !s || !gst_structure_get_int(s, "width", &width) ||
      !gst_structure_get_int(s, "height", &height) ||
      (width >= MIN_WIDTH && height >= MIN_HEIGHT)) {
    GST_DEBUG_OBJECT(self, "refused %" GST_PTR_FORMAT, caps);
    return FALSE;
  }
  GST_OBJECT_LOCK(self);
  /* Comparing and storing under one lock keeps two threads with the same caps from both counting
     as first. The warning waits until after the unlock, because posting a message takes the object
     lock itself, and that lock is not recursive. */
  const gboolean first = !self->small_caps || !gst_caps_is_equal(self->small_caps, caps);
  if (first) gst_caps_replace(&self->small_caps, caps);
  GST_OBJECT_UNLOCK(self);
  if (first) {
    GST_ELEMENT_WARNING(self, CORE, NEGOTIATION,
                        ("Frames of %dx%d are too small: velvane converts frames of at least "
                         "%dx%d pixels.",
                         width, height, MIN_WIDTH, MIN_HEIGHT),
                        ("refused %" GST_PTR_FORMAT, caps));
  } else {
    GST_DEBUG_OBJECT(self, "refused again: %" GST_PTR_FORMAT, caps);
  }
  return FALSE;
}

/* The bytes the library writes into a row of destination plane `plane`
   (0 for the chroma planes of packed layouts). */
static gint64 destination_row_bytes(gint layout, gint width, gint sample_bytes, int plane) {
  const gint64 chroma_width = ((gint64)width + 1) / 2;
  switch (layout) {
    case VELVANE_LAYOUT_YUY2:
    case VELVANE_LAYOUT_UYVY:
      return plane == 0 ? 4 * chroma_width : 0;
    case VELVANE_LAYOUT_V210:
      return plane == 0 ? velvane_v210_row_bytes(width) : 0;
    default:
      return (plane == 0 ? width : chroma_width) * sample_bytes;
  }
}

/* A converter of words or bytes with the settings it starts with; simd is
   the library's path. */
static velvane_status make_converter(gint width, gint height, gint depth, int layout, int mode,
                                     gint threshold, gint filter, gint siting, gint simd,
                                     velvane_converter** converter) {
  velvane_status status =
      depth == 8 ? velvane_converter_create(width, height, layout, mode, threshold, simd,
                                            converter)
                 : velvane_converter_create16(width, height, depth, layout, mode, threshold,
                                              simd, converter);
  if (status == VELVANE_OK) status = velvane_converter_set_filter(*converter, filter);
  if (status == VELVANE_OK) status = velvane_converter_set_siting(*converter, siting);
  if (status != VELVANE_OK) {
    velvane_converter_destroy(*converter);
    *converter = NULL;
  }
  return status;
}

/* Drops the motion stream and every frame it holds, unconverted. */
static void drop_stream(GstVelvane* self) {
  velvane_stream_destroy(self->stream);
  self->stream = NULL;
  g_queue_clear_full(&self->held, (GDestroyNotify)gst_buffer_unref);
}

static void drop_converters(GstVelvane* self) {
  drop_stream(self);
  velvane_converter_destroy(self->converter);
  self->converter = NULL;
  velvane_converter_destroy(self->tail);
  self->tail = NULL;
  self->tail_height = 0;
  g_clear_pointer(&self->tail_source, g_free);
  g_clear_pointer(&self->tail_output, g_free);
}

/* Drops the converter of earlier caps, so that nothing converts until new
   caps are accepted. True the first time these caps are refused; later
   attempts only log. */
static gboolean first_refusal(GstVelvane* self, GstCaps* caps) {
  drop_converters(self);
  show_instruction_set(self);
  if (self->refused_caps && gst_caps_is_equal(self->refused_caps, caps)) {
    GST_DEBUG_OBJECT(self, "refused again: %" GST_PTR_FORMAT, caps);
    return FALSE;
  }
  gst_caps_replace(&self->refused_caps, caps);
  return TRUE;
}

#define REFUSE(self, caps, ...)                                   \
  do {                                                            \
    if (first_refusal(self, caps))                                \
      GST_ELEMENT_ERROR(self, CORE, NEGOTIATION, __VA_ARGS__);    \
    return FALSE;                                                 \
  } while (0)

/* Why the motion mode cannot run with these settings, or NULL: the
   library's stream takes 8-bit frames only, and motion only with the sharp
   filter and the centre siting. */
static gchar* motion_refusal(gint depth, gint filter, gint siting) {
  if (depth != 8)
    return g_strdup_printf("it takes 8-bit frames only, not %d-bit ones", depth);
  if (filter != VELVANE_FILTER_SHARP)
    return g_strdup("it runs with the sharp filter only, not the bilinear one");
  if (siting != VELVANE_SITING_CENTRE)
    return g_strdup("it takes the centre chroma siting only, not the top one");
  return NULL;
}

static gboolean gst_velvane_set_info(GstVideoFilter* filter, GstCaps* incaps,
                                     GstVideoInfo* in_info, GstCaps* outcaps,
                                     GstVideoInfo* out_info) {
  GstVelvane* self = GST_VELVANE(filter);
  const gint width = GST_VIDEO_INFO_WIDTH(in_info);
  const gint height = GST_VIDEO_INFO_HEIGHT(in_info);
  const int layout = layout_of(GST_VIDEO_INFO_FORMAT(out_info));
  /* 8 for bytes; 10 or 12 for words, with the sample in the low bits. */
  const gint depth = (gint)GST_VIDEO_INFO_COMP_DEPTH(in_info, 0);
  const gboolean same_size =
      GST_VIDEO_INFO_WIDTH(out_info) == width && GST_VIDEO_INFO_HEIGHT(out_info) == height;

  /* 4:2:2 already, in the format downstream takes: the buffers pass through. */
  if (same_size && layout >= 0 &&
      GST_VIDEO_INFO_FORMAT(in_info) == GST_VIDEO_INFO_FORMAT(out_info)) {
    drop_converters(self);
    show_instruction_set(self);
    gst_caps_replace(&self->refused_caps, NULL);
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(filter), TRUE);
    GST_INFO_OBJECT(self, "%dx%d %s passes through", width, height, GST_VIDEO_INFO_NAME(in_info));
    return TRUE;
  }
  gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(filter), FALSE);

  if (!same_size || layout < 0 || !is_420(GST_VIDEO_INFO_FORMAT(in_info)) ||
      (gint)GST_VIDEO_INFO_COMP_DEPTH(out_info, 0) != depth) {
    REFUSE(self, incaps,
           ("Cannot convert %dx%d %s frames into %dx%d %s frames.", width, height,
            GST_VIDEO_INFO_NAME(in_info), GST_VIDEO_INFO_WIDTH(out_info),
            GST_VIDEO_INFO_HEIGHT(out_info), GST_VIDEO_INFO_NAME(out_info)),
           ("in %" GST_PTR_FORMAT ", out %" GST_PTR_FORMAT, incaps, outcaps));
  }

  SourceKind kind;
  const GstStructure* s = gst_caps_get_structure(incaps, 0);
  if (!gst_structure_has_field(s, "interlace-mode")) {
    kind = SOURCE_KIND_UNKNOWN;
  } else {
    switch (GST_VIDEO_INFO_INTERLACE_MODE(in_info)) {
      case GST_VIDEO_INTERLACE_MODE_PROGRESSIVE:
        kind = SOURCE_KIND_PROGRESSIVE;
        break;
      case GST_VIDEO_INTERLACE_MODE_INTERLEAVED:
        kind = SOURCE_KIND_INTERLEAVED;
        break;
      case GST_VIDEO_INTERLACE_MODE_MIXED:
        kind = SOURCE_KIND_MIXED;
        break;
      default:
        REFUSE(self, incaps,
               ("Cannot convert frames of interlace-mode %s: only whole frames "
                "(progressive, interleaved or mixed) are supported.",
                gst_video_interlace_mode_to_string(GST_VIDEO_INFO_INTERLACE_MODE(in_info))),
               ("in %" GST_PTR_FORMAT, incaps));
    }
  }

  GST_OBJECT_LOCK(self);
  const GstVelvaneMode mode = self->mode;
  const gint threshold = self->threshold;
  const gint filter_value = self->filter;
  const GstVelvaneSiting siting_property = self->siting;
  const gint simd = self->simd;
  GST_OBJECT_UNLOCK(self);
  const gint caps_siting = siting_of_caps(incaps);
  const gint siting = library_siting(siting_property, caps_siting);
  /* A mixed stream's first frame sets its own mode; progressive until then. */
  const int first_mode = mode == GST_VELVANE_MODE_AUTO && kind == SOURCE_KIND_MIXED
                             ? VELVANE_MODE_PROGRESSIVE
                             : frame_mode(mode, kind, NULL);

  if (mode == GST_VELVANE_MODE_MOTION) {
    gchar* why = motion_refusal(depth, filter_value, siting);
    if (!why && kind != SOURCE_KIND_PROGRESSIVE && kind != SOURCE_KIND_UNKNOWN && height % 4 == 2)
      why = g_strdup_printf("interlaced frames of %d lines (4n + 2) lay out their chroma rows "
                            "per field, which the stream does not take", height);
    if (why) {
      if (first_refusal(self, incaps))
        GST_ELEMENT_ERROR(self, CORE, NEGOTIATION,
                          ("Cannot convert %dx%d %s frames in mode motion: %s.", width, height,
                           GST_VIDEO_INFO_NAME(in_info), why),
                          ("in %" GST_PTR_FORMAT, incaps));
      g_free(why);
      return FALSE;
    }
  }

  velvane_converter* converter = NULL;
  velvane_status status = make_converter(width, height, depth, layout, first_mode, threshold,
                                         filter_value, siting, simd, &converter);
  /* Interlaced frames of 4n + 2 lines also need the converter of their last
     lines. Mixed streams may have them in any buffer. */
  const gint tail_height = kind == SOURCE_KIND_INTERLEAVED || kind == SOURCE_KIND_MIXED
                               ? (height % 4 == 2 ? MIN(height + 2, TAIL_LINES) : 0)
                               : 0;
  velvane_converter* tail = NULL;
  if (status == VELVANE_OK && tail_height > 0)
    status = make_converter(width, tail_height, depth, layout, first_mode, threshold,
                            filter_value, siting, simd, &tail);
  if (status != VELVANE_OK) {
    velvane_converter_destroy(converter);
    velvane_converter_destroy(tail);
    REFUSE(self, incaps,
           ("Cannot convert frames of %dx%d: %s", width, height, velvane_status_text(status)),
           ("in %" GST_PTR_FORMAT, incaps));
  }

  velvane_stream* stream = NULL;
  if (status == VELVANE_OK && mode == GST_VELVANE_MODE_MOTION)
    status = velvane_stream_create(width, height, depth, layout, VELVANE_MODE_MOTION, threshold,
                                   simd, &stream);
  if (status != VELVANE_OK) {
    velvane_converter_destroy(converter);
    velvane_converter_destroy(tail);
    REFUSE(self, incaps,
           ("Cannot convert frames of %dx%d in mode motion: %s", width, height,
            velvane_status_text(status)),
           ("in %" GST_PTR_FORMAT, incaps));
  }

  /* Frames held from earlier caps were sent on by the caps event. */
  drop_converters(self);
  self->converter = converter;
  self->stream = stream;
  self->stream_threshold = threshold;
  if (tail) {
    const gsize sample_bytes = depth > 8 ? 2 : 1;
    const gsize chroma_width = ((gsize)width + 1) / 2;
    self->tail = tail;
    self->tail_height = tail_height;
    self->tail_source =
        g_malloc((gsize)tail_height * ((gsize)width + chroma_width) * sample_bytes);
    gsize output_bytes = 0;
    for (int c = 0; c < 3; ++c)
      output_bytes += (gsize)destination_row_bytes(layout, width, (gint)sample_bytes, c);
    self->tail_output = g_malloc((gsize)tail_height * output_bytes);
  }
  gst_caps_replace(&self->refused_caps, NULL);
  self->source_kind = kind;
  self->converter_mode = first_mode;
  self->converter_threshold = threshold;
  self->converter_filter = filter_value;
  self->caps_siting = caps_siting;
  self->converter_siting = siting;
  self->converter_simd = simd;
  self->layout = layout;
  GST_INFO_OBJECT(self, "%dx%d %s to %s, interlace %s, starting %s, %s filter, %s siting (the "
                  "caps say %s), instruction set %s (simd %s), routine %s%s", width,
                  height, GST_VIDEO_INFO_NAME(in_info), GST_VIDEO_INFO_NAME(out_info),
                  kind_name(kind), library_mode_name(first_mode), filter_name(filter_value),
                  siting_name(siting), siting_name(caps_siting),
                  path_name(velvane_converter_path(converter)), simd_name(simd),
                  velvane_converter_routine(converter),
                  tail ? ", interlaced frames' last lines apart" : "");
  show_instruction_set(self);
  return TRUE;
}

/* One frame's planes as the library takes them: Y, U, V of the source, and
   of the destination Y, U, V (planar) or the one packed plane. */
typedef struct {
  const guint8* source[3];
  gint source_stride[3];
  guint8* destination[3];
  gint destination_stride[3];
} FramePlanes;

static const char* const kPlaneNames[3] = {"Y", "U", "V"};

/* Why the library cannot take a plane, as a clause, or NULL. Words are read
   and written two bytes at a time, so word planes need even addresses and
   strides; destination rows shorter than what is written into them would
   overlap; and the library's row arithmetic is 32-bit, so no plane may span
   2 GB. `side` is "" for the input, "output " for the output. */
static gchar* plane_fault(const char* side, const char* name, const guint8* data, gsize offset,
                          gint stride, gint64 rows, gint64 row_bytes, gint depth, gboolean words,
                          gboolean destination) {
  if (words && offset % 2 != 0)
    return g_strdup_printf("the %s%s plane's offset %" G_GSIZE_FORMAT " is odd; %d-bit planes "
                           "need even offsets", side, name, offset, depth);
  if (words && (guintptr)data % 2 != 0)
    return g_strdup_printf("the %s%s plane starts at an odd address; %d-bit planes need even "
                           "addresses", side, name, depth);
  if (words && stride % 2 != 0)
    return g_strdup_printf("the %s%s plane's stride %d is odd; %d-bit planes need even strides",
                           side, name, stride, depth);
  const gint64 pitch = stride < 0 ? -(gint64)stride : stride;
  if (destination && pitch < row_bytes)
    return g_strdup_printf("the %s%s plane's stride %d is shorter than its rows of "
                           "%" G_GINT64_FORMAT " bytes", side, name, stride, row_bytes);
  if (pitch * (rows - 1) + row_bytes > G_MAXINT32 || row_bytes * rows > G_MAXINT32)
    return g_strdup_printf("the %s%s plane spans 2 GB or more: %" G_GINT64_FORMAT " rows %d bytes "
                           "apart", side, name, rows, stride);
  return NULL;
}

/* Why a plane's rows do not lie within what is mapped of it, or NULL. A
   frame mapped without a video meta was checked whole against the buffer's
   size; a meta gives each plane's place, and GStreamer checks only that its
   first byte is in the buffer. */
static gchar* extent_fault(const char* side, const char* name, const GstVideoFrame* frame,
                           gint plane, const guint8* data, gint stride, gint64 rows,
                           gint64 row_bytes) {
  if (!frame->meta) return NULL;
  const GstMapInfo* map = &frame->map[plane];
  const gint64 start = data - map->data;
  const gint64 last_row = (rows - 1) * stride;
  const gint64 low = start + MIN(0, last_row);
  const gint64 high = start + MAX(0, last_row) + row_bytes;
  if (low >= 0 && high <= (gint64)map->size) return NULL;
  if (stride < 0 || start < 0 || start > (gint64)map->size)
    return g_strdup_printf("the %s%s plane does not fit in the buffer: its %" G_GINT64_FORMAT
                           " rows, %d bytes apart, reach outside it", side, name, rows, stride);
  return g_strdup_printf("the %s%s plane does not fit in the buffer: its %" G_GINT64_FORMAT
                         " rows, %d bytes apart, need %" G_GINT64_FORMAT " bytes from offset %"
                         G_GSIZE_FORMAT ", and only %" G_GINT64_FORMAT " are there",
                         side, name, rows, stride, high - start,
                         GST_VIDEO_INFO_PLANE_OFFSET(&frame->info, plane),
                         (gint64)map->size - start);
}

/* Gathers the frame's planes, or says why one cannot be converted. */
static gchar* gather_source_planes(const GstVideoFrame* in, gint depth, gint chroma_rows,
                                   FramePlanes* planes) {
  const gint width = GST_VIDEO_FRAME_WIDTH(in);
  const gint height = GST_VIDEO_FRAME_HEIGHT(in);
  const gint sample_bytes = depth > 8 ? 2 : 1;
  const gboolean words = depth > 8;
  const gint64 chroma_width = ((gint64)width + 1) / 2;
  for (int c = 0; c < 3; ++c) {
    planes->source[c] = GST_VIDEO_FRAME_COMP_DATA(in, c);
    planes->source_stride[c] = GST_VIDEO_FRAME_COMP_STRIDE(in, c);
    const gint64 rows = c == 0 ? height : chroma_rows;
    const gint64 row_bytes = (c == 0 ? width : chroma_width) * sample_bytes;
    gchar* fault = plane_fault("", kPlaneNames[c], planes->source[c],
                               GST_VIDEO_INFO_COMP_OFFSET(&in->info, c), planes->source_stride[c],
                               rows, row_bytes, depth, words, FALSE);
    if (!fault)
      fault = extent_fault("", kPlaneNames[c], in, GST_VIDEO_INFO_COMP_PLANE(&in->info, c),
                           planes->source[c], planes->source_stride[c], rows, row_bytes);
    if (fault) return fault;
  }
  return NULL;
}

static gchar* gather_planes(const GstVideoFrame* in, const GstVideoFrame* out, gint layout,
                            gint depth, gint chroma_rows, FramePlanes* planes) {
  const gint width = GST_VIDEO_FRAME_WIDTH(in);
  const gint height = GST_VIDEO_FRAME_HEIGHT(in);
  const gint sample_bytes = depth > 8 ? 2 : 1;
  const gboolean words = depth > 8;
  gchar* fault = gather_source_planes(in, depth, chroma_rows, planes);
  if (fault) return fault;
  /* Packed frames have one plane, and the library ignores the chroma planes
     for them. */
  const gboolean planar = GST_VIDEO_FRAME_N_PLANES(out) == 3;
  for (int c = 0; c < 3; ++c) {
    planes->destination[c] = NULL;
    planes->destination_stride[c] = 0;
    if (c > 0 && !planar) continue;
    planes->destination[c] =
        planar ? GST_VIDEO_FRAME_COMP_DATA(out, c) : GST_VIDEO_FRAME_PLANE_DATA(out, 0);
    planes->destination_stride[c] =
        planar ? GST_VIDEO_FRAME_COMP_STRIDE(out, c) : GST_VIDEO_FRAME_PLANE_STRIDE(out, 0);
    gchar* fault = plane_fault(
        "output ", planar ? kPlaneNames[c] : "packed", planes->destination[c],
        planar ? GST_VIDEO_INFO_COMP_OFFSET(&out->info, c)
               : GST_VIDEO_INFO_PLANE_OFFSET(&out->info, 0),
        planes->destination_stride[c], height,
        destination_row_bytes(layout, width, sample_bytes, c), depth,
        words && layout != VELVANE_LAYOUT_V210, TRUE);
    if (!fault)
      fault = extent_fault("output ", planar ? kPlaneNames[c] : "packed", out,
                           planar ? GST_VIDEO_INFO_COMP_PLANE(&out->info, c) : 0,
                           planes->destination[c], planes->destination_stride[c], height,
                           destination_row_bytes(layout, width, sample_bytes, c));
    if (fault) return fault;
  }
  return NULL;
}

static velvane_status convert_planes(velvane_converter* converter, const FramePlanes* p) {
  if (velvane_converter_depth(converter) > 8)
    return velvane_convert16(
        converter, (const uint16_t*)p->source[0], p->source_stride[0],
        (const uint16_t*)p->source[1], p->source_stride[1], (const uint16_t*)p->source[2],
        p->source_stride[2], p->destination[0], p->destination_stride[0], p->destination[1],
        p->destination_stride[1], p->destination[2], p->destination_stride[2]);
  return velvane_convert(converter, p->source[0], p->source_stride[0], p->source[1],
                         p->source_stride[1], p->source[2], p->source_stride[2],
                         p->destination[0], p->destination_stride[0], p->destination[1],
                         p->destination_stride[1], p->destination[2], p->destination_stride[2]);
}

/*
 * Interlaced frames of 4n + 2 lines. GStreamer gives each field of an
 * interlaced frame whole chroma lines of its own: frame line L takes chroma
 * row 2 * (L / 4) + L % 2, so a frame of h = 4n + 2 lines has 2n + 2 rows,
 * one more than the (h + 1) / 2 the library reads for h lines, and the last
 * is the bottom field's:
 *
 *   line   4n-4 4n-3 4n-2 4n-1   4n  4n+1  | 4n+2 4n+3 (not in the frame)
 *   field    T    B    T    B    T    B    |   T    B
 *   chroma  2n-2 2n-1 2n-2 2n-1  2n  2n+1  |  2n  2n+1
 *
 * The element converts such a frame as the library converts the frame of
 * h + 2 lines that has all these chroma rows, each field's last luma line
 * repeated below it, and keeps its first h lines. No mode makes a line from
 * source lines more than 36 lines away (Adaptive's decision reads luma 16
 * pairs of lines and two lines more either side of a line's pair; the sharp
 * field filter's six field chroma lines and a group's comb flags reach 16),
 * so that frame's lines above the last TAIL_KEPT are the library's lines of
 * the h-line frame, converted in place; and its last TAIL_KEPT lines are
 * those of its last TAIL_LINES lines converted alone, from a copy.
 * A frame of h + 2 <= TAIL_LINES lines is converted from the copy whole.
 */
static velvane_status convert_last_lines(GstVelvane* self, const FramePlanes* frame, gint width,
                                         gint height) {
  const gint lines = self->tail_height;
  const gboolean whole = lines == height + 2;
  if (!whole) {
    const velvane_status status = convert_planes(self->converter, frame);
    if (status != VELVANE_OK) return status;
  }
  /* The copy's first line is a multiple of 4: a top-field line, chroma row
     first / 2 the top field's. */
  const gint first = height + 2 - lines;
  const gint sample_bytes = velvane_converter_depth(self->tail) > 8 ? 2 : 1;
  FramePlanes tail;
  tail.source_stride[0] = width * sample_bytes;
  tail.source_stride[1] = tail.source_stride[2] = (width + 1) / 2 * sample_bytes;
  tail.source[0] = self->tail_source;
  tail.source[1] = tail.source[0] + (gsize)lines * tail.source_stride[0];
  tail.source[2] = tail.source[1] + (gsize)(lines / 2) * tail.source_stride[1];
  for (gint r = 0; r < lines; ++r) {
    const gint line = first + r < height ? first + r : first + r - 2;
    memcpy((guint8*)tail.source[0] + (gsize)r * tail.source_stride[0],
           frame->source[0] + (gint64)line * frame->source_stride[0],
           (gsize)tail.source_stride[0]);
  }
  for (int c = 1; c < 3; ++c)
    for (gint r = 0; r < lines / 2; ++r)
      memcpy((guint8*)tail.source[c] + (gsize)r * tail.source_stride[c],
             frame->source[c] + (gint64)(first / 2 + r) * frame->source_stride[c],
             (gsize)tail.source_stride[c]);
  guint8* output = self->tail_output;
  for (int c = 0; c < 3; ++c) {
    tail.destination_stride[c] =
        (gint)destination_row_bytes(self->layout, width, sample_bytes, c);
    tail.destination[c] = frame->destination[c] ? output : NULL;
    if (!frame->destination[c]) tail.destination_stride[c] = 0;
    output += (gsize)lines * tail.destination_stride[c];
  }
  const velvane_status status = convert_planes(self->tail, &tail);
  if (status != VELVANE_OK) return status;
  const gint kept = whole ? height : TAIL_KEPT;
  for (int c = 0; c < 3; ++c) {
    if (!frame->destination[c]) continue;
    for (gint line = height - kept; line < height; ++line)
      memcpy(frame->destination[c] + (gint64)line * frame->destination_stride[c],
             tail.destination[c] + (gsize)(line - first) * tail.destination_stride[c],
             (gsize)tail.destination_stride[c]);
  }
  return VELVANE_OK;
}

/* New converters of the negotiated frames for another simd value, with the
   settings given; the old ones stay where the library refuses. */
static velvane_status remake_converters(GstVelvane* self, gint width, gint height, int mode,
                                        gint threshold, gint filter, gint siting, gint simd) {
  const gint depth = velvane_converter_depth(self->converter);
  velvane_converter* converter = NULL;
  velvane_converter* tail = NULL;
  velvane_status status = make_converter(width, height, depth, self->layout, mode, threshold,
                                         filter, siting, simd, &converter);
  if (status == VELVANE_OK && self->tail)
    status = make_converter(width, self->tail_height, depth, self->layout, mode, threshold,
                            filter, siting, simd, &tail);
  if (status != VELVANE_OK) {
    velvane_converter_destroy(converter);
    velvane_converter_destroy(tail);
    return status;
  }
  velvane_converter_destroy(self->converter);
  self->converter = converter;
  if (tail) {
    velvane_converter_destroy(self->tail);
    self->tail = tail;
  }
  self->converter_mode = mode;
  self->converter_threshold = threshold;
  self->converter_filter = filter;
  self->converter_siting = siting;
  self->converter_simd = simd;
  GST_INFO_OBJECT(self, "simd %s: instruction set %s, routine %s", simd_name(simd),
                  path_name(velvane_converter_path(converter)),
                  velvane_converter_routine(converter));
  show_instruction_set(self);
  return VELVANE_OK;
}

static GstFlowReturn gst_velvane_transform_frame(GstVideoFilter* filter, GstVideoFrame* in,
                                                 GstVideoFrame* out) {
  GstVelvane* self = GST_VELVANE(filter);
  const gint height = GST_VIDEO_FRAME_HEIGHT(in);
  /* GST_VIDEO_FRAME_IS_INTERLACED: the frame has GStreamer's field layout. */
  const gboolean last_lines_apart = self->tail && GST_VIDEO_FRAME_IS_INTERLACED(in);
  FramePlanes planes;
  gchar* fault = gather_planes(in, out, self->layout, velvane_converter_depth(self->converter),
                               last_lines_apart ? height / 2 + 1 : (height + 1) / 2, &planes);
  if (fault) {
    GST_ELEMENT_ERROR(self, STREAM, FORMAT, ("Cannot convert a frame: %s.", fault),
                      ("%s in, %s out", GST_VIDEO_INFO_NAME(&in->info),
                       GST_VIDEO_INFO_NAME(&out->info)));
    g_free(fault);
    return GST_FLOW_ERROR;
  }

  GST_OBJECT_LOCK(self);
  const GstVelvaneMode mode = self->mode;
  const gint threshold = self->threshold;
  const gint filter_value = self->filter;
  const gint siting = library_siting(self->siting, self->caps_siting);
  const gint simd = self->simd;
  GST_OBJECT_UNLOCK(self);

  velvane_status status = VELVANE_OK;
  const int wanted_mode = frame_mode(mode, self->source_kind, in);
  /* A converter's path is fixed when it is made: another simd value makes
     new ones, with every current setting. */
  if (simd != self->converter_simd)
    status = remake_converters(self, GST_VIDEO_FRAME_WIDTH(in), height, wanted_mode, threshold,
                               filter_value, siting, simd);
  velvane_converter* const converters[2] = {self->converter, self->tail};
  for (int i = 0; i < 2 && status == VELVANE_OK; ++i) {
    if (!converters[i]) continue;
    if (wanted_mode != self->converter_mode)
      status = velvane_converter_set_mode(converters[i], wanted_mode);
    if (status == VELVANE_OK && threshold != self->converter_threshold)
      status = velvane_converter_set_threshold(converters[i], threshold);
    if (status == VELVANE_OK && filter_value != self->converter_filter)
      status = velvane_converter_set_filter(converters[i], filter_value);
    if (status == VELVANE_OK && siting != self->converter_siting)
      status = velvane_converter_set_siting(converters[i], siting);
  }
  if (status == VELVANE_OK) {
    self->converter_mode = wanted_mode;
    self->converter_threshold = threshold;
    self->converter_filter = filter_value;
    self->converter_siting = siting;
    if (!last_lines_apart)
      status = convert_planes(self->converter, &planes);
    else
      status = convert_last_lines(self, &planes, GST_VIDEO_FRAME_WIDTH(in), height);
  }
  if (status != VELVANE_OK) {
    GST_ELEMENT_ERROR(self, STREAM, FAILED, ("Cannot convert a frame: %s",
                                             velvane_status_text(status)),
                      ("mode %s, threshold %d, %s filter, %s siting, simd %s",
                       library_mode_name(wanted_mode), threshold, filter_name(filter_value),
                       siting_name(siting), simd_name(simd)));
    return GST_FLOW_ERROR;
  }
  GST_LOG_OBJECT(self, "converted a frame: %s, threshold %d, %s filter, %s siting, %s",
                 library_mode_name(wanted_mode), threshold, filter_name(filter_value),
                 siting_name(siting), velvane_converter_routine(self->converter));
  return GST_FLOW_OK;
}

/* Why the buffer cannot hold a frame of the caps, or NULL: without a video
   meta it must hold GStreamer's layout of the frame; with one, the meta must
   describe such a frame (its planes are checked once mapped). */
static gchar* buffer_fault(GstBuffer* buffer, const GstVideoInfo* info) {
  const GstVideoMeta* meta = gst_buffer_get_video_meta(buffer);
  if (!meta) {
    const gsize size = gst_buffer_get_size(buffer);
    if (size >= GST_VIDEO_INFO_SIZE(info)) return NULL;
    return g_strdup_printf("the buffer holds %" G_GSIZE_FORMAT " bytes, and a %dx%d %s frame "
                           "needs %" G_GSIZE_FORMAT, size, GST_VIDEO_INFO_WIDTH(info),
                           GST_VIDEO_INFO_HEIGHT(info), GST_VIDEO_INFO_NAME(info),
                           GST_VIDEO_INFO_SIZE(info));
  }
  if (meta->format == GST_VIDEO_INFO_FORMAT(info) &&
      meta->width >= (guint)GST_VIDEO_INFO_WIDTH(info) &&
      meta->height >= (guint)GST_VIDEO_INFO_HEIGHT(info) &&
      meta->n_planes == GST_VIDEO_INFO_N_PLANES(info))
    return NULL;
  return g_strdup_printf("the buffer's video meta describes %ux%u %s frames of %u planes, not "
                         "the caps' %dx%d %s", meta->width, meta->height,
                         gst_video_format_to_string(meta->format), meta->n_planes,
                         GST_VIDEO_INFO_WIDTH(info), GST_VIDEO_INFO_HEIGHT(info),
                         GST_VIDEO_INFO_NAME(info));
}

/* GstVideoFilter's own transform posts a warning for a buffer it cannot map
   and pushes the output buffer unwritten, which from a pool still holds an
   earlier picture. A frame that cannot be converted is an error here,
   posted with the reason: a buffer that disagrees with its caps usually
   comes from a producer that lays out every frame so. */
static GstFlowReturn gst_velvane_transform(GstBaseTransform* trans, GstBuffer* inbuf,
                                           GstBuffer* outbuf) {
  GstVideoFilter* filter = GST_VIDEO_FILTER(trans);
  if (!GST_VELVANE(trans)->converter) {
    GST_ELEMENT_ERROR(trans, CORE, NEGOTIATION, ("No caps were set before the first frame."),
                      (NULL));
    return GST_FLOW_NOT_NEGOTIATED;
  }
  gchar* fault = buffer_fault(inbuf, &filter->in_info);
  GstVideoFrame in, out;
  if (!fault && !gst_video_frame_map(&in, &filter->in_info, inbuf,
                                     GST_MAP_READ | GST_VIDEO_FRAME_MAP_FLAG_NO_REF))
    fault = g_strdup("the input buffer cannot be mapped");
  else if (!fault && !gst_video_frame_map(&out, &filter->out_info, outbuf,
                                          GST_MAP_WRITE | GST_VIDEO_FRAME_MAP_FLAG_NO_REF)) {
    gst_video_frame_unmap(&in);
    fault = g_strdup("the output buffer cannot be mapped");
  }
  if (fault) {
    GST_ELEMENT_ERROR(trans, STREAM, FORMAT, ("Cannot convert a frame: %s.", fault),
                      ("in %" GST_PTR_FORMAT, inbuf));
    g_free(fault);
    return GST_FLOW_ERROR;
  }
  const GstFlowReturn flow = gst_velvane_transform_frame(filter, &in, &out);
  gst_video_frame_unmap(&out);
  gst_video_frame_unmap(&in);
  return flow;
}

/*
 * mode=motion. Frame f converts once frame f + 1 is in the stream, so each
 * input buffer is pushed into the library's stream and the frame it makes
 * ready goes out with the timestamps and flags of its own input buffer,
 * one buffer later. EOS, a gap, a discontinuity and new caps end the
 * stream: its last frame converts as a last frame and goes out first. A
 * flush drops what the stream holds.
 */

/* Takes the oldest ready frame of the stream into a new buffer, or sets
   *outbuf to NULL when none is ready. */
static GstFlowReturn take_frame(GstVelvane* self, GstBuffer** outbuf) {
  *outbuf = NULL;
  if (velvane_stream_ready(self->stream) <= 0) return GST_FLOW_OK;
  GstVideoFilter* filter = GST_VIDEO_FILTER(self);
  GstBuffer* buffer = gst_buffer_new_allocate(NULL, GST_VIDEO_INFO_SIZE(&filter->out_info), NULL);
  GstBuffer* stamps = g_queue_pop_head(&self->held);
  if (stamps) {
    gst_buffer_copy_into(buffer, stamps, GST_BUFFER_COPY_FLAGS | GST_BUFFER_COPY_TIMESTAMPS, 0,
                         -1);
    gst_buffer_unref(stamps);
  }
  GstVideoFrame out;
  if (!gst_video_frame_map(&out, &filter->out_info, buffer, GST_MAP_WRITE)) {
    gst_buffer_unref(buffer);
    GST_ELEMENT_ERROR(self, STREAM, FAILED, ("Cannot convert a frame: the output buffer cannot "
                                             "be mapped."), (NULL));
    return GST_FLOW_ERROR;
  }
  const gboolean planar = GST_VIDEO_FRAME_N_PLANES(&out) == 3;
  guint8* destination[3] = {NULL, NULL, NULL};
  gint stride[3] = {0, 0, 0};
  for (int c = 0; c < (planar ? 3 : 1); ++c) {
    destination[c] =
        planar ? GST_VIDEO_FRAME_COMP_DATA(&out, c) : GST_VIDEO_FRAME_PLANE_DATA(&out, 0);
    stride[c] =
        planar ? GST_VIDEO_FRAME_COMP_STRIDE(&out, c) : GST_VIDEO_FRAME_PLANE_STRIDE(&out, 0);
  }
  const velvane_status status = velvane_stream_take(self->stream, destination[0], stride[0],
                                                    destination[1], stride[1], destination[2],
                                                    stride[2]);
  gst_video_frame_unmap(&out);
  if (status != VELVANE_OK) {
    gst_buffer_unref(buffer);
    GST_ELEMENT_ERROR(self, STREAM, FAILED,
                      ("Cannot convert a frame: %s", velvane_status_text(status)), (NULL));
    return GST_FLOW_ERROR;
  }
  *outbuf = buffer;
  return GST_FLOW_OK;
}

/* Ends the stream: its waiting frame converts as the last one, and every
   ready frame is pushed downstream. The next frame starts a new stream. */
static GstFlowReturn drain_stream(GstVelvane* self) {
  if (!self->stream) return GST_FLOW_OK;
  const velvane_status status = velvane_stream_flush(self->stream);
  if (status != VELVANE_OK) {
    GST_ELEMENT_ERROR(self, STREAM, FAILED,
                      ("Cannot convert the last frame: %s", velvane_status_text(status)), (NULL));
    return GST_FLOW_ERROR;
  }
  GstFlowReturn flow = GST_FLOW_OK;
  while (flow == GST_FLOW_OK) {
    GstBuffer* buffer = NULL;
    flow = take_frame(self, &buffer);
    if (!buffer) break;
    GST_LOG_OBJECT(self, "drained %" GST_PTR_FORMAT, buffer);
    flow = gst_pad_push(GST_BASE_TRANSFORM_SRC_PAD(self), buffer);
  }
  g_queue_clear_full(&self->held, (GDestroyNotify)gst_buffer_unref);
  return flow;
}

/* Makes the stream of the negotiated frames when mode=motion is set while
   frames of another mode flow. */
static GstFlowReturn start_stream(GstVelvane* self, gint threshold, gint filter, gint siting,
                                  gint simd) {
  GstVideoFilter* video = GST_VIDEO_FILTER(self);
  const gint width = GST_VIDEO_INFO_WIDTH(&video->in_info);
  const gint height = GST_VIDEO_INFO_HEIGHT(&video->in_info);
  gchar* why = motion_refusal(velvane_converter_depth(self->converter), filter, siting);
  if (!why && self->tail)
    why = g_strdup_printf("interlaced frames of %d lines (4n + 2) lay out their chroma rows "
                          "per field, which the stream does not take", height);
  velvane_status status = VELVANE_OK;
  if (!why) {
    status = velvane_stream_create(width, height, 8, self->layout, VELVANE_MODE_MOTION,
                                   threshold, simd, &self->stream);
    if (status != VELVANE_OK) why = g_strdup(velvane_status_text(status));
  }
  if (why) {
    GST_ELEMENT_ERROR(self, CORE, NEGOTIATION,
                      ("Cannot convert %dx%d %s frames in mode motion: %s.", width, height,
                       GST_VIDEO_INFO_NAME(&video->in_info), why),
                      (NULL));
    g_free(why);
    return GST_FLOW_NOT_NEGOTIATED;
  }
  self->stream_threshold = threshold;
  gst_element_post_message(GST_ELEMENT(self), gst_message_new_latency(GST_OBJECT(self)));
  return GST_FLOW_OK;
}

/* Pushes the buffer's frame into the stream; a discontinuity first ends
   the stream that was running. */
static GstFlowReturn push_frame(GstVelvane* self, GstBuffer* inbuf, gint threshold, gint filter,
                                gint siting) {
  GstVideoFilter* video = GST_VIDEO_FILTER(self);
  gchar* why = motion_refusal(8, filter, siting);
  if (why) {
    GST_ELEMENT_ERROR(self, STREAM, FAILED, ("Cannot convert a frame in mode motion: %s.", why),
                      (NULL));
    g_free(why);
    return GST_FLOW_ERROR;
  }
  if (GST_BUFFER_IS_DISCONT(inbuf) && !g_queue_is_empty(&self->held)) {
    GST_DEBUG_OBJECT(self, "discontinuity: a new stream");
    const GstFlowReturn flow = drain_stream(self);
    if (flow != GST_FLOW_OK) return flow;
  }
  velvane_status status = VELVANE_OK;
  if (threshold != self->stream_threshold) {
    status = velvane_stream_set_threshold(self->stream, threshold);
    if (status == VELVANE_OK) self->stream_threshold = threshold;
  }
  gchar* fault = buffer_fault(inbuf, &video->in_info);
  GstVideoFrame in;
  if (!fault && !gst_video_frame_map(&in, &video->in_info, inbuf,
                                     GST_MAP_READ | GST_VIDEO_FRAME_MAP_FLAG_NO_REF))
    fault = g_strdup("the input buffer cannot be mapped");
  else if (!fault) {
    FramePlanes planes;
    fault = gather_source_planes(&in, 8, (GST_VIDEO_FRAME_HEIGHT(&in) + 1) / 2, &planes);
    if (!fault && status == VELVANE_OK)
      status = velvane_stream_push(self->stream, GST_VIDEO_FRAME_WIDTH(&in),
                                   GST_VIDEO_FRAME_HEIGHT(&in), planes.source[0],
                                   planes.source_stride[0], planes.source[1],
                                   planes.source_stride[1], planes.source[2],
                                   planes.source_stride[2]);
    gst_video_frame_unmap(&in);
  }
  if (fault) {
    GST_ELEMENT_ERROR(self, STREAM, FORMAT, ("Cannot convert a frame: %s.", fault),
                      ("in %" GST_PTR_FORMAT, inbuf));
    g_free(fault);
    return GST_FLOW_ERROR;
  }
  if (status != VELVANE_OK) {
    GST_ELEMENT_ERROR(self, STREAM, FAILED,
                      ("Cannot convert a frame: %s", velvane_status_text(status)),
                      ("mode motion, threshold %d", threshold));
    return GST_FLOW_ERROR;
  }
  GstBuffer* stamps = gst_buffer_new();
  gst_buffer_copy_into(stamps, inbuf, GST_BUFFER_COPY_FLAGS | GST_BUFFER_COPY_TIMESTAMPS, 0, -1);
  g_queue_push_tail(&self->held, stamps);
  return GST_FLOW_OK;
}

/* The base class calls this after each input buffer until it gives no
   buffer. In mode motion an input buffer goes into the stream and the
   frame it makes ready comes out; every other mode converts the buffer
   itself, as before. */
static GstFlowReturn gst_velvane_generate_output(GstBaseTransform* trans, GstBuffer** outbuf) {
  GstVelvane* self = GST_VELVANE(trans);
  *outbuf = NULL;
  GST_OBJECT_LOCK(self);
  const gboolean motion = self->mode == GST_VELVANE_MODE_MOTION;
  const gint threshold = self->threshold;
  const gint filter = self->filter;
  const gint siting = library_siting(self->siting, self->caps_siting);
  const gint simd = self->simd;
  GST_OBJECT_UNLOCK(self);

  GstFlowReturn flow = GST_FLOW_OK;
  if (self->stream && !motion) {
    /* Leaving mode motion: what the stream holds goes out first. */
    flow = drain_stream(self);
    drop_stream(self);
    gst_element_post_message(GST_ELEMENT(self), gst_message_new_latency(GST_OBJECT(self)));
  } else if (!self->stream && motion && self->converter && trans->queued_buf &&
             !gst_base_transform_is_passthrough(trans)) {
    flow = start_stream(self, threshold, filter, siting, simd);
  }
  if (flow != GST_FLOW_OK) {
    gst_buffer_replace(&trans->queued_buf, NULL);
    return flow;
  }
  if (!self->stream)
    return GST_BASE_TRANSFORM_CLASS(gst_velvane_parent_class)->generate_output(trans, outbuf);

  GstBuffer* inbuf = trans->queued_buf;
  trans->queued_buf = NULL;
  if (inbuf) {
    flow = push_frame(self, inbuf, threshold, filter, siting);
    gst_buffer_unref(inbuf);
    if (flow != GST_FLOW_OK) return flow;
  }
  return take_frame(self, outbuf);
}

static gboolean gst_velvane_sink_event(GstBaseTransform* trans, GstEvent* event) {
  GstVelvane* self = GST_VELVANE(trans);
  switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_EOS:
    case GST_EVENT_GAP:
      drain_stream(self);
      break;
    case GST_EVENT_CAPS:
      /* The old caps' last frame goes out under them, before the new caps
         make a new stream. */
      if (self->stream) {
        GstCaps* caps = NULL;
        gst_event_parse_caps(event, &caps);
        GstCaps* current = gst_pad_get_current_caps(GST_BASE_TRANSFORM_SINK_PAD(trans));
        if (!current || !gst_caps_is_equal(current, caps)) drain_stream(self);
        if (current) gst_caps_unref(current);
      }
      break;
    case GST_EVENT_FLUSH_STOP:
      if (self->stream) velvane_stream_reset(self->stream);
      g_queue_clear_full(&self->held, (GDestroyNotify)gst_buffer_unref);
      break;
    default:
      break;
  }
  return GST_BASE_TRANSFORM_CLASS(gst_velvane_parent_class)->sink_event(trans, event);
}

static gboolean gst_velvane_stop(GstBaseTransform* trans) {
  GstVelvane* self = GST_VELVANE(trans);
  drop_converters(self);
  show_instruction_set(self);
  gst_caps_replace(&self->refused_caps, NULL);
  GST_OBJECT_LOCK(self);
  gst_caps_replace(&self->small_caps, NULL);
  GST_OBJECT_UNLOCK(self);
  return TRUE;
}

static void gst_velvane_set_property(GObject* object, guint prop_id, const GValue* value,
                                     GParamSpec* pspec) {
  GstVelvane* self = GST_VELVANE(object);
  gboolean latency_changed = FALSE;
  GST_OBJECT_LOCK(self);
  switch (prop_id) {
    case PROP_MODE:
      latency_changed = (self->mode == GST_VELVANE_MODE_MOTION) !=
                        (g_value_get_enum(value) == GST_VELVANE_MODE_MOTION);
      self->mode = g_value_get_enum(value);
      break;
    case PROP_THRESHOLD:
      self->threshold = g_value_get_int(value);
      break;
    case PROP_FILTER:
      self->filter = g_value_get_enum(value);
      break;
    case PROP_SITING:
      self->siting = g_value_get_enum(value);
      break;
    case PROP_SIMD:
      self->simd = g_value_get_enum(value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
      break;
  }
  GST_OBJECT_UNLOCK(self);
  /* Motion adds a frame of latency: the pipeline asks again. */
  if (latency_changed)
    gst_element_post_message(GST_ELEMENT(self), gst_message_new_latency(GST_OBJECT(self)));
}

static void gst_velvane_get_property(GObject* object, guint prop_id, GValue* value,
                                     GParamSpec* pspec) {
  GstVelvane* self = GST_VELVANE(object);
  GST_OBJECT_LOCK(self);
  switch (prop_id) {
    case PROP_MODE:
      g_value_set_enum(value, self->mode);
      break;
    case PROP_THRESHOLD:
      g_value_set_int(value, self->threshold);
      break;
    case PROP_FILTER:
      g_value_set_enum(value, self->filter);
      break;
    case PROP_SITING:
      g_value_set_enum(value, self->siting);
      break;
    case PROP_SIMD:
      g_value_set_enum(value, self->simd);
      break;
    case PROP_INSTRUCTION_SET:
      g_value_set_string(value, self->instruction_set);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, prop_id, pspec);
      break;
  }
  GST_OBJECT_UNLOCK(self);
}

static void gst_velvane_finalize(GObject* object) {
  GstVelvane* self = GST_VELVANE(object);
  drop_converters(self);
  gst_caps_replace(&self->refused_caps, NULL);
  gst_caps_replace(&self->small_caps, NULL);
  G_OBJECT_CLASS(gst_velvane_parent_class)->finalize(object);
}

static void gst_velvane_class_init(GstVelvaneClass* klass) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  GstElementClass* element_class = GST_ELEMENT_CLASS(klass);
  GstBaseTransformClass* transform_class = GST_BASE_TRANSFORM_CLASS(klass);
  GstVideoFilterClass* filter_class = GST_VIDEO_FILTER_CLASS(klass);

  object_class->set_property = gst_velvane_set_property;
  object_class->get_property = gst_velvane_get_property;
  object_class->finalize = gst_velvane_finalize;

  const GParamFlags flags =
      G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_PLAYING;
  g_object_class_install_property(
      object_class, PROP_MODE,
      g_param_spec_enum("mode", "Mode",
                        "How chroma lines are upsampled; auto chooses from the caps' "
                        "interlace-mode and, in mixed streams, each buffer's interlaced flag. "
                        "Applies from the next buffer",
                        GST_TYPE_VELVANE_MODE, DEFAULT_MODE, flags));
  g_object_class_install_property(
      object_class, PROP_THRESHOLD,
      g_param_spec_int("threshold", "Comb threshold",
                       "Threshold of the comb detector of the automatic and test modes: "
                       "lower values see combing sooner. Applies from the next buffer",
                       0, 255, DEFAULT_THRESHOLD, flags));
  g_object_class_install_property(
      object_class, PROP_FILTER,
      g_param_spec_enum("filter", "Filter",
                        "The vertical chroma filter of every mode but test: sharp weighs six "
                        "chroma lines of the frame or field, bilinear blends the two nearest. "
                        "Applies from the next buffer",
                        GST_TYPE_VELVANE_FILTER, DEFAULT_FILTER, flags));
  g_object_class_install_property(
      object_class, PROP_SITING,
      g_param_spec_enum("chroma-siting", "Chroma siting",
                        "Where the input's chroma lines sit: auto reads the sink caps' "
                        "chroma-site (top where it is vertically co-sited, else centre); centre "
                        "and top override it. Applies from the next buffer",
                        GST_TYPE_VELVANE_SITING, DEFAULT_SITING, flags));
  g_object_class_install_property(
      object_class, PROP_SIMD,
      g_param_spec_enum("simd", "SIMD",
                        "The vector instruction sets the conversion may use at most (the "
                        "command-line tool's --simd): auto takes the best the processor and the "
                        "system run; every value gives the same bytes. Applies from the next "
                        "buffer",
                        GST_TYPE_VELVANE_SIMD, DEFAULT_SIMD, flags));
  g_object_class_install_property(
      object_class, PROP_INSTRUCTION_SET,
      g_param_spec_string("instruction-set", "Instruction set",
                          "The instruction set the conversion runs: scalar, SSE2, AVX2, AVX512 "
                          "or NEON; empty before caps and while buffers pass through",
                          "", G_PARAM_READABLE | G_PARAM_STATIC_STRINGS));

  gst_element_class_add_static_pad_template(element_class, &sink_template);
  gst_element_class_add_static_pad_template(element_class, &src_template);
  gst_element_class_set_static_metadata(
      element_class, "Velvane 4:2:0 to 4:2:2", "Filter/Converter/Video",
      "Upsamples the chroma of planar 4:2:0 frames into 4:2:2 (YUY2, UYVY or Y42B; "
      "10 and 12 bits into planar words of the same depth, 10 also into v210): "
      "progressive, interlaced, or chosen per sample or block; 4:2:2 frames in the "
      "format downstream takes pass through",
      "Velvane developers");

  transform_class->transform_caps = GST_DEBUG_FUNCPTR(gst_velvane_transform_caps);
  transform_class->accept_caps = GST_DEBUG_FUNCPTR(gst_velvane_accept_caps);
  transform_class->query = GST_DEBUG_FUNCPTR(gst_velvane_query);
  transform_class->stop = GST_DEBUG_FUNCPTR(gst_velvane_stop);
  transform_class->transform = GST_DEBUG_FUNCPTR(gst_velvane_transform);
  transform_class->generate_output = GST_DEBUG_FUNCPTR(gst_velvane_generate_output);
  transform_class->sink_event = GST_DEBUG_FUNCPTR(gst_velvane_sink_event);
  /* set_info also says so, for any caps of one 4:2:2 format on both pads. */
  transform_class->passthrough_on_same_caps = TRUE;
  filter_class->set_info = GST_DEBUG_FUNCPTR(gst_velvane_set_info);
  /* Called by gst_velvane_transform; set also because GstVideoFilter takes
     a filter without transform_frame for one that works in place. */
  filter_class->transform_frame = GST_DEBUG_FUNCPTR(gst_velvane_transform_frame);

  gst_type_mark_as_plugin_api(GST_TYPE_VELVANE_MODE, 0);
  gst_type_mark_as_plugin_api(GST_TYPE_VELVANE_FILTER, 0);
  gst_type_mark_as_plugin_api(GST_TYPE_VELVANE_SITING, 0);
  gst_type_mark_as_plugin_api(GST_TYPE_VELVANE_SIMD, 0);
}

static void gst_velvane_init(GstVelvane* self) {
  self->mode = DEFAULT_MODE;
  self->threshold = DEFAULT_THRESHOLD;
  self->filter = DEFAULT_FILTER;
  self->siting = DEFAULT_SITING;
  self->simd = DEFAULT_SIMD;
  self->instruction_set = "";
  self->converter_simd = DEFAULT_SIMD;
  self->caps_siting = VELVANE_SITING_CENTRE;
  self->converter_siting = VELVANE_SITING_CENTRE;
  self->converter = NULL;
  self->tail = NULL;
  self->tail_height = 0;
  self->tail_source = NULL;
  self->tail_output = NULL;
  self->refused_caps = NULL;
  self->small_caps = NULL;
  self->source_kind = SOURCE_KIND_UNKNOWN;
  self->stream = NULL;
  g_queue_init(&self->held);
}

/* The debug category is set up before the element is registered, so it exists by the time an
   instance logs. Rank NONE keeps automatic element selection from picking this one: a pipeline has
   to name it. */
gboolean gst_velvane_register(GstPlugin* plugin) {
  GST_DEBUG_CATEGORY_INIT(gst_velvane_debug, "velvane", 0,
                          "Velvane 4:2:0 to 4:2:2 conversion");
  return gst_element_register(plugin, "velvane", GST_RANK_NONE, GST_TYPE_VELVANE);
}
