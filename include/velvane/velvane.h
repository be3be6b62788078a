// SPDX-License-Identifier: MIT
/*
 * velvane: planar YUV 4:2:0 to 4:2:2 (packed YUY2, packed UYVY or planar),
 * luma copied, chroma upsampled vertically in one of five modes.
 *
 * A converter is made once for a picture size, an output layout and mode
 * settings, then converts one frame per call. Mode, threshold, filter and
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
#define VELVANE_VERSION_MINOR 2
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
  VELVANE_ERROR_UNKNOWN_SITING = 13 /* since 1.2: not a velvane_siting */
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
  VELVANE_MODE_ADAPTIVE = 4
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

/* The library's version, as VELVANE_VERSION_NUMBER, and as text "1.2.0". */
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

#ifdef __cplusplus
}
#endif

#endif /* VELVANE_VELVANE_H */
