// SPDX-License-Identifier: MIT
/*
 * The velvane element: a GstVideoFilter that turns planar 4:2:0 frames
 * (I420, YV12; I420_10LE, I420_12LE) into 4:2:2 (YUY2, UYVY, Y42B;
 * I422_10LE, v210, I422_12LE) through libvelvane, converting straight from
 * the mapped input frame into the mapped output frame (the last lines of
 * interlaced frames of 4n + 2 lines from a copy of them, see gstvelvane.c);
 * in mode motion through a library stream, each frame out when the next
 * one is in.
 * 4:2:2 frames already in the format downstream takes pass through.
 */
#ifndef VELVANE_GST_GSTVELVANE_H
#define VELVANE_GST_GSTVELVANE_H

#include <gst/gst.h>
#include <gst/video/gstvideofilter.h>

G_BEGIN_DECLS

/* The mode property. Auto chooses from the caps' interlace-mode, and for
   mixed streams from each buffer's interlaced flag; the others fix the
   library's mode of the same name. Motion converts through a stream of the
   library and outputs each frame when the next one arrives (one frame of
   latency): 8-bit input, the sharp filter and the centre siting only. */
typedef enum {
  GST_VELVANE_MODE_AUTO = 0,
  GST_VELVANE_MODE_PROGRESSIVE = 1,
  GST_VELVANE_MODE_INTERLACED = 2,
  GST_VELVANE_MODE_AUTOMATIC = 3,
  GST_VELVANE_MODE_TEST = 4,
  GST_VELVANE_MODE_ADAPTIVE = 5,
  GST_VELVANE_MODE_MOTION = 6
} GstVelvaneMode;

/* The filter property: the vertical chroma filter, the library's filter of
   the same name. */
typedef enum {
  GST_VELVANE_FILTER_BILINEAR = 0,
  GST_VELVANE_FILTER_SHARP = 1
} GstVelvaneFilter;

/* The chroma-siting property: where the input's chroma lines sit. Auto
   reads the sink caps' chroma-site (vertically co-sited sites are top,
   every other one, or none, centre); centre and top override it. */
typedef enum {
  GST_VELVANE_SITING_AUTO = 0,
  GST_VELVANE_SITING_CENTRE = 1,
  GST_VELVANE_SITING_TOP = 2
} GstVelvaneSiting;

/* The simd property: the vector instruction sets the converters may use at
   most, as the command-line tool's --simd. The values are the library's
   paths of the same names; a build lists only its processor's sets (x86:
   sse2, avx2, avx512; aarch64: neon), so other values are refused. */
typedef enum {
  GST_VELVANE_SIMD_AUTO = 0,
  GST_VELVANE_SIMD_NONE = 1,
  GST_VELVANE_SIMD_SSE2 = 2,
  GST_VELVANE_SIMD_AVX2 = 3,
  GST_VELVANE_SIMD_AVX512 = 4,
  GST_VELVANE_SIMD_NEON = 5
} GstVelvaneSimd;

#define GST_TYPE_VELVANE_MODE (gst_velvane_mode_get_type())
#define GST_TYPE_VELVANE_FILTER (gst_velvane_filter_get_type())
#define GST_TYPE_VELVANE_SITING (gst_velvane_siting_get_type())
#define GST_TYPE_VELVANE_SIMD (gst_velvane_simd_get_type())
GType gst_velvane_mode_get_type(void);
GType gst_velvane_filter_get_type(void);
GType gst_velvane_siting_get_type(void);
GType gst_velvane_simd_get_type(void);

#define GST_TYPE_VELVANE (gst_velvane_get_type())
G_DECLARE_FINAL_TYPE(GstVelvane, gst_velvane, GST, VELVANE, GstVideoFilter)

/* Registers the element "velvane" with the plug-in. */
gboolean gst_velvane_register(GstPlugin* plugin);

G_END_DECLS

#endif /* VELVANE_GST_GSTVELVANE_H */
