// SPDX-License-Identifier: MIT
/*
 * velvane: planar YUV 4:2:0 to 4:2:2 (packed YUY2, packed UYVY or planar),
 * luma copied, chroma upsampled vertically in one of six modes.
 *
 * A converter is made once for a picture size, an output layout and mode
 * settings, then converts one frame per call. A stream (since 1.3,
 * velvane_stream_create, at the end of this header) takes frames in order
 * and hands them back converted: every mode runs through it, and the motion
 * mode, which needs the frame after each frame, through it only. Mode, threshold, filter and
 * chroma siting may change between frames. Every call that can fail returns a status and changes
 * nothing when it refuses; velvane_status_text() says why in a sentence.
 *
 * One converter serves one call at a time (it holds scratch lines); use one
 * per thread to convert on several threads. Plain C, no global state.
 */
#ifndef VELVANE_VELVANE_H
#define VELVANE_VELVANE_H

#include <stdint.h>

#if defined(_WIN32) && !defined(VELVANE_STATIC)
#if defined(VELVANE_BUILDING_LIBRARY)
#define VELVANE_API __declspec(dllexport)
#else
#define VELVANE_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define VELVANE_API __attribute__((visibility("default")))
#else
#define VELVANE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define VELVANE_VERSION_MAJOR 1
#define VELVANE_VERSION_MINOR 3
#define VELVANE_VERSION_PATCH 0
/* major * 10000 + minor * 100 + patch, as velvane_version() returns it. */
#define VELVANE_VERSION_NUMBER \
  (VELVANE_VERSION_MAJOR * 10000 + VELVANE_VERSION_MINOR * 100 + VELVANE_VERSION_PATCH)

typedef enum velvane_status {
  VELVANE_OK = 0,
  VELVANE_ERROR_NULL_ARGUMENT = 1,  /* null converter, or null place for it */
  VELVANE_ERROR_NULL_PLANE = 2,     /* a plane the layout needs is null */
  VELVANE_ERROR_TOO_SMALL = 3,      /* width below 4 or height below 8 */
  VELVANE_ERROR_TOO_LARGE = 4,      /* a plane would hold 2 GB or more */
  VELVANE_ERROR_UNKNOWN_LAYOUT = 5, /* not a layout of the converter's depth */
  VELVANE_ERROR_UNKNOWN_MODE = 6,
  VELVANE_ERROR_BAD_THRESHOLD = 7,  /* outside 0..255 */
  VELVANE_ERROR_UNKNOWN_PATH = 8,
  /* A pitch or plane address that does not fit: an odd pitch or address of
     a word plane (velvane_convert16), a destination pitch shorter than its
     row (the rows would overlap), or a plane spanning 2 GB or more */
  VELVANE_ERROR_BAD_PITCH = 9,
  VELVANE_ERROR_OUT_OF_MEMORY = 10,
  VELVANE_ERROR_UNKNOWN_FILTER = 11, /* since 1.1 */
  /* Since 1.1: a depth outside 9..16 for velvane_converter_create16, P210 or
     V210 at a depth other than 10, or a frame call of the other depth
     (velvane_convert on a converter of words, velvane_convert16 on one of
     bytes) */
  VELVANE_ERROR_BAD_DEPTH = 12,
  VELVANE_ERROR_UNKNOWN_SITING = 13, /* since 1.2: not a velvane_siting */
  /* Since 1.3: VELVANE_MODE_MOTION given to a frame converter
     (velvane_converter_create, velvane_converter_create16,
     velvane_converter_set_mode): it converts through a stream only */
  VELVANE_ERROR_NEEDS_STREAM = 14,
  /* Since 1.3: a stream in VELVANE_MODE_MOTION with the bilinear filter or
     the top siting, in whichever order they were set */
  VELVANE_ERROR_MOTION_SETTING = 15,
  VELVANE_ERROR_SIZE_CHANGED = 16, /* since 1.3: a pushed frame not of the stream's size */
  VELVANE_ERROR_NO_FRAME = 17      /* since 1.3: velvane_stream_take with no frame ready */
} velvane_status;

typedef enum velvane_layout {
  VELVANE_LAYOUT_YUY2 = 0,      /* one packed plane, bytes Y0 U Y1 V */
  VELVANE_LAYOUT_UYVY = 1,      /* one packed plane, bytes U Y0 V Y1 */
  VELVANE_LAYOUT_PLANAR422 = 2, /* Y, U, V planes; chroma (width + 1) / 2 wide, height tall */
  /* Since 1.1, for converters of 10-bit words (velvane_converter_create16): */
  VELVANE_LAYOUT_P210 = 3,      /* Y words, then one plane of U V words interleaved,
                                   the 10 bits in the high bits of each word */
  VELVANE_LAYOUT_V210 = 4       /* one plane: each 6 pixels in 16 bytes, four little-endian
                                   32-bit words of three 10-bit fields, Cb Y Cr / Y Cb Y /
                                   Cr Y Cb / Y Cr Y; velvane_v210_row_bytes(width) a row */
} velvane_layout;

typedef enum velvane_mode {
  VELVANE_MODE_PROGRESSIVE = 0, /* the frame is one picture */
  VELVANE_MODE_INTERLACED = 1,  /* two fields, each line from its own field */
  VELVANE_MODE_AUTOMATIC = 2,   /* a comb detector picks per chroma sample */
  VELVANE_MODE_TEST = 3,        /* paints what the detector marks */
  /* Progressive or Interlaced per pair of lines and block of 48 chroma
     samples, from how far the two fields of the frame's luma stand apart;
     no threshold. For material that mixes both kinds, or whose kind is
     unknown. */
  VELVANE_MODE_ADAPTIVE = 4,
  /* Since 1.3, streams only (velvane_stream_create): interlaced material's
     chroma rebuilt from each field's own chroma lines and those of the
     neighbouring fields of the other parity, moved by the motion estimated
     from luma, with the sharp Interlaced value where the motion does not
     explain the luma, and the sharp Progressive value where Adaptive's
     decision finds one instant (docs/motion.md). Sharp filter and centre
     siting only. Each frame needs the frame after it: one frame of
     latency. */
  VELVANE_MODE_MOTION = 5
} velvane_mode;

/* Every path gives the same bytes; it only chooses how fast. */
typedef enum velvane_path {
  VELVANE_PATH_AUTOMATIC = 0,   /* the best vector code the processor and system run */
  VELVANE_PATH_SCALAR = 1,      /* plain code only */
  VELVANE_PATH_SSE2 = 2,        /* SSE2 at most (since 1.1); scalar without SSE2 */
  VELVANE_PATH_AVX2 = 3,        /* AVX2 at most (since 1.1): SSE2, or scalar, where it lacks */
  VELVANE_PATH_AVX512 = 4,      /* AVX-512 F, BW and VL at most (since 1.1): the modes it has no
                                   routine for, and processors or systems without it, run AVX2
                                   or lower */
  VELVANE_PATH_NEON = 5         /* NEON at most (since 1.1), in builds for aarch64: the modes it
                                   has no routine for run scalar; in builds for x86 it allows
                                   every x86 path, as AUTOMATIC does */
} velvane_path;

/* The vertical chroma filter (since 1.1). */
typedef enum velvane_filter {
  /* Each line blends the two nearest chroma lines (of its frame or field):
     the bytes of version 1.0, and what a new converter has. */
  VELVANE_FILTER_BILINEAR = 0,
  /* Each line weighs six chroma lines of its frame or field with integer
     kernels in 64ths, clamped to 0..255: the sharpest chroma. Test mode
     shows the same marks with either filter. */
  VELVANE_FILTER_SHARP = 1
} velvane_filter;

/*
 * Since 1.2: where the source's chroma lines sit between its luma lines.
 * Only the vertical place counts: the output keeps the source's chroma
 * columns, so a horizontal siting stays as it is (no horizontal
 * resampling).
 *
 *             CENTRE       TOP
 *   line 0    Y            Y  C0
 *                C0
 *   line 1    Y            Y
 *   line 2    Y            Y  C1
 *                C1
 *   line 3    Y            Y
 *
 * CENTRE: chroma line k lies half-way between luma lines 2k and 2k + 1
 * (MPEG-2 and JPEG 4:2:0, the bytes of 1.0 and 1.1). TOP: chroma line k lies
 * on luma line 2k ("top-left" siting: BT.2020 material, HEVC and AV1 UHD and
 * HDR, YUV4MPEG2's 420paldv). Interlaced material is sited per field: a
 * field's chroma line j lies on the field's own line 2j (TOP) or half-way
 * between its lines 2j and 2j + 1 (CENTRE).
 */
typedef enum velvane_siting {
  VELVANE_SITING_CENTRE = 0, /* what a new converter has */
  VELVANE_SITING_TOP = 1
} velvane_siting;

typedef struct velvane_converter velvane_converter;

/* The library's version, as VELVANE_VERSION_NUMBER, and as text "1.3.0". */
VELVANE_API int velvane_version(void);
VELVANE_API const char* velvane_version_text(void);

/* A sentence for a status; never null, also for values outside the list. */
VELVANE_API const char* velvane_status_text(int status);

/*
 * Makes a converter for width x height pixels (at least 4 x 8), an output
 * layout, a mode, a comb threshold 0..255 (Automatic and Test; 4 is the
 * usual value) and a path. On success *converter is set; otherwise it is set
 * to null (if converter is not null) and the status says why.
 */
VELVANE_API velvane_status velvane_converter_create(int width, int height, int layout, int mode,
                                                    int threshold, int path,
                                                    velvane_converter** converter);

/* Frees the converter; null is allowed. */
VELVANE_API void velvane_converter_destroy(velvane_converter* converter);

/* Apply from the next frame on; a refused value changes nothing. */
VELVANE_API velvane_status velvane_converter_set_mode(velvane_converter* converter, int mode);
VELVANE_API velvane_status velvane_converter_set_threshold(velvane_converter* converter,
                                                           int threshold);
/* A velvane_filter value (since 1.1); a new converter has
   VELVANE_FILTER_BILINEAR. */
VELVANE_API velvane_status velvane_converter_set_filter(velvane_converter* converter, int filter);
/* Since 1.2: the source's velvane_siting, for converters of bytes and of
   words; a new converter has VELVANE_SITING_CENTRE. Another value gives
   VELVANE_ERROR_UNKNOWN_SITING. With TOP, the bilinear filter copies chroma
   line k into output line 2k and gives line 2k + 1 the rounded mean of
   lines k and k + 1 (the last line repeats the last chroma line), per frame
   or, as the mode says, within each field; the sharp filter weighs six
   lines at the new places. */
VELVANE_API velvane_status velvane_converter_set_siting(velvane_converter* converter, int siting);

/* 1 when the modes run vector code on this processor, else 0. */
VELVANE_API int velvane_converter_uses_simd(const velvane_converter* converter);

/* Since 1.1: the path the converter chose when it was made, what it runs:
   VELVANE_PATH_SCALAR, VELVANE_PATH_SSE2, VELVANE_PATH_AVX2,
   VELVANE_PATH_AVX512 or VELVANE_PATH_NEON (a planar picture with chroma
   narrower than 8 samples runs scalar); -1 for null.
   Where a path has no routine of its own for a mode, that mode runs the
   next lower path's. */
VELVANE_API int velvane_converter_path(const velvane_converter* converter);

/* Since 1.1: the name of the routine that converts the next frame in the
   converter's current mode, for example "ConvertProgressiveYUY2_AVX2";
   never null ("" for a null converter). */
VELVANE_API const char* velvane_converter_routine(const velvane_converter* converter);

/*
 * Converts one frame. Each plane is the address of its first row and a pitch
 * in bytes from one row to the next; a negative pitch walks up through
 * memory (bottom-up pictures). Source: Y (width bytes a row, height rows),
 * U and V ((width + 1) / 2 bytes, (height + 1) / 2 rows). Destination:
 * a packed layout writes dst_y only, 4 * ((width + 1) / 2) bytes a row, and
 * ignores dst_u, dst_v and their pitches (null is fine); planar writes Y
 * (width bytes) and U, V ((width + 1) / 2 bytes), height rows each. Nothing
 * outside those bytes is read or written.
 */
VELVANE_API velvane_status velvane_convert(velvane_converter* converter,
                                           const uint8_t* src_y, int src_pitch_y,
                                           const uint8_t* src_u, int src_pitch_u,
                                           const uint8_t* src_v, int src_pitch_v,
                                           uint8_t* dst_y, int dst_pitch_y,
                                           uint8_t* dst_u, int dst_pitch_u,
                                           uint8_t* dst_v, int dst_pitch_v);

/*
 * Since 1.1: samples of 9 to 16 bits, in 16-bit words (the sample in the
 * low bits, as ffmpeg's yuv420p10le and the like).
 *
 * Makes a converter of words of `depth` bits (9 to 16) for width x height
 * pixels and a layout: VELVANE_LAYOUT_PLANAR422 (planar words at the same
 * depth) at any depth, VELVANE_LAYOUT_P210 or VELVANE_LAYOUT_V210 at 10
 * bits; YUY2 and UYVY hold bytes only. Mode, threshold and path as for
 * velvane_converter_create: the threshold keeps its 0..255 meaning, scaled
 * to the depth (threshold << (depth - 8)), and Test's markers are scaled the
 * same way. The converter is freed, set and asked as any other; it starts
 * with the bilinear filter, and velvane_converter_set_filter gives it the
 * sharp one (the same kernels, clamped to the depth's range);
 * velvane_converter_set_siting gives it the top siting.
 */
VELVANE_API velvane_status velvane_converter_create16(int width, int height, int depth,
                                                      int layout, int mode, int threshold,
                                                      int path, velvane_converter** converter);

/*
 * Since 1.1: converts one frame of words. Pitches are in bytes, negative for
 * bottom-up pictures. Word planes (the source Y, U and V, and the planar and
 * P210 destinations) must have even addresses and even pitches: an odd one
 * gives VELVANE_ERROR_BAD_PITCH and nothing is read or written. A V210
 * destination is bytes and may have any address and pitch (at least its
 * row). Source: Y (width words a row), U and V ((width + 1) / 2 words).
 * Destination: planar writes Y (width words), U and V ((width + 1) / 2
 * words); P210 writes Y (width words) at dst_y and the U V pairs
 * (2 * ((width + 1) / 2) words) at dst_u, and ignores dst_v; V210 writes
 * velvane_v210_row_bytes(width) bytes a row at dst_y only. Every sample is
 * taken as at most the depth's maximum ((1 << depth) - 1): larger words are
 * clamped, so every output sample lies in range and every path gives the
 * same words.
 */
VELVANE_API velvane_status velvane_convert16(velvane_converter* converter,
                                             const uint16_t* src_y, int src_pitch_y,
                                             const uint16_t* src_u, int src_pitch_u,
                                             const uint16_t* src_v, int src_pitch_v,
                                             void* dst_y, int dst_pitch_y,
                                             void* dst_u, int dst_pitch_u,
                                             void* dst_v, int dst_pitch_v);

/* Since 1.1: the bits per sample the converter takes: 8 for one made by
   velvane_converter_create, else its depth; -1 for null. */
VELVANE_API int velvane_converter_depth(const velvane_converter* converter);

/* Since 1.1: the bytes of a V210 row of `width` pixels: 16 for each 6
   pixels, rounded up to a multiple of 128. 0 for a width below 1, and for
   a width above 805306320, whose row (2 GB or more) an int cannot hold; no
   converter takes such a width. */
VELVANE_API int velvane_v210_row_bytes(int width);

/*
 * Since 1.3: a stream converter, for the modes that need the frames around
 * a frame (VELVANE_MODE_MOTION), and for every other mode alike, so that one
 * interface serves all. Frames are pushed in display order (top field
 * first) and taken, converted, in the same order:
 *
 *   push     0    1    2    3    flush
 *   ready    -    0    1    2    3        VELVANE_MODE_MOTION: one frame of latency
 *   ready    0    1    2    3    -        every other mode: none
 *
 * - A push copies what the stream needs: the caller's planes are free again
 *   when it returns; a take copies a frame out.
 * - Motion: frame f is ready once frame f + 1 is pushed, or at a flush. The
 *   first frame of a stream has no frame before it: its top field uses the
 *   one neighbour it has, the bottom field of its own frame. The last frame
 *   (the one waiting at a flush) has no frame after it: its bottom field
 *   uses the top field of its own frame. A one-frame stream does both.
 * - Every other mode converts each frame at its push with the settings in
 *   force then, exactly as velvane_convert would: the same bytes.
 * - Settings (mode, threshold, filter, siting) apply to the frames pushed
 *   after the call. A frame's neighbours are the frames pushed just before
 *   and after it, whatever mode those were pushed in.
 * - A flush ends the stream: the waiting frame (if any) converts as the last
 *   frame and becomes ready; the next push starts a new stream, its frame a
 *   first frame. Ready frames stay to be taken.
 * - A reset (for a seek) drops every frame held, ready or waiting; the next
 *   push starts a new stream.
 * - Heights that are not a multiple of 4: the motion mode rebuilds the
 *   lines above the last whole group of 4 lines; the lines past it (1 to 3)
 *   take the sharp Interlaced value.
 * - A stream is made for one size; a frame of another size is refused with
 *   VELVANE_ERROR_SIZE_CHANGED and changes nothing: flush, take the frames
 *   and make a new stream (the new size's first frame is a stream's first).
 * - Ready frames wait in the stream until taken; a push that needs memory
 *   for them and finds none gives VELVANE_ERROR_OUT_OF_MEMORY and changes
 *   nothing. Every call that refuses changes nothing.
 * One stream serves one call at a time; use one per thread.
 */
typedef struct velvane_stream velvane_stream;

/* Makes a stream for width x height pixels (at least 4 x 8), samples of
   `depth` bits (8 only: another depth gives VELVANE_ERROR_BAD_DEPTH), and
   the layout, mode, threshold and path of velvane_converter_create. A new
   stream has the centre siting and the bilinear filter, but in
   VELVANE_MODE_MOTION the sharp filter. On success *stream is set; otherwise
   it is set to null (if stream is not null) and the status says why. */
VELVANE_API velvane_status velvane_stream_create(int width, int height, int depth, int layout,
                                                 int mode, int threshold, int path,
                                                 velvane_stream** stream);

/* Frees the stream and every frame it holds; null is allowed. */
VELVANE_API void velvane_stream_destroy(velvane_stream* stream);

/* As the converter's setters, for the frames pushed after the call.
   VELVANE_MODE_MOTION with the bilinear filter or the top siting is refused
   with VELVANE_ERROR_MOTION_SETTING: set the sharp filter first. */
VELVANE_API velvane_status velvane_stream_set_mode(velvane_stream* stream, int mode);
VELVANE_API velvane_status velvane_stream_set_threshold(velvane_stream* stream, int threshold);
VELVANE_API velvane_status velvane_stream_set_filter(velvane_stream* stream, int filter);
VELVANE_API velvane_status velvane_stream_set_siting(velvane_stream* stream, int siting);

/* Pushes the next frame: width x height (the stream's, else
   VELVANE_ERROR_SIZE_CHANGED), source planes as velvane_convert takes them.
   Converts the frames it makes ready. */
VELVANE_API velvane_status velvane_stream_push(velvane_stream* stream, int width, int height,
                                               const uint8_t* src_y, int src_pitch_y,
                                               const uint8_t* src_u, int src_pitch_u,
                                               const uint8_t* src_v, int src_pitch_v);

/* Writes the oldest ready frame into the destination planes, as
   velvane_convert writes them, and drops it from the stream;
   VELVANE_ERROR_NO_FRAME (nothing written) when no frame is ready. */
VELVANE_API velvane_status velvane_stream_take(velvane_stream* stream, uint8_t* dst_y,
                                               int dst_pitch_y, uint8_t* dst_u, int dst_pitch_u,
                                               uint8_t* dst_v, int dst_pitch_v);

/* Ends the stream: the waiting frame, if any, converts as the last frame. */
VELVANE_API velvane_status velvane_stream_flush(velvane_stream* stream);

/* Drops every frame held, for a seek: the next push is a stream's first. */
VELVANE_API velvane_status velvane_stream_reset(velvane_stream* stream);

/* The frames ready to be taken; -1 for null. */
VELVANE_API int velvane_stream_ready(const velvane_stream* stream);

/* The frames a push waits for before its frame is ready in the current
   mode: 1 for VELVANE_MODE_MOTION, else 0; -1 for null. */
VELVANE_API int velvane_stream_latency(const velvane_stream* stream);

#ifdef __cplusplus
}
#endif

#endif /* VELVANE_VELVANE_H */
