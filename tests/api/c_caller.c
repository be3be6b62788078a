// SPDX-License-Identifier: MIT
/* The C interface used from C itself: compiled as C (not C++), strictly, so
   the header stays plain C. Converts a flat 16x8 frame to YUY2 with each
   filter and checks packed pairs. */
#include "tests/api/c_caller.h"

#include <string.h>

#include "velvane/velvane.h"

int velvane_test_convert_from_c(void) {
  enum { W = 16, H = 8, CW = W / 2, CH = H / 2 };
  uint8_t y[W * H], u[CW * CH], v[CW * CH], out[4 * CW * H];
  velvane_converter* converter = NULL;
  velvane_status status;
  memset(y, 100, sizeof y);
  memset(u, 60, sizeof u);
  memset(v, 200, sizeof v);
  status = velvane_converter_create(W, H, VELVANE_LAYOUT_YUY2, VELVANE_MODE_INTERLACED, 4,
                                    VELVANE_PATH_AUTOMATIC, &converter);
  if (status != VELVANE_OK) return 1;
  status = velvane_convert(converter, y, W, u, CW, v, CW, out, 4 * CW, NULL, 0, NULL, 0);
  if (status != VELVANE_OK || out[0] != 100 || out[1] != 60 || out[2] != 100 || out[3] != 200) {
    velvane_converter_destroy(converter);
    return status != VELVANE_OK ? 2 : 3;
  }
  /* The sharp filter's weights sum to 64: flat chroma stays flat. */
  status = velvane_converter_set_filter(converter, VELVANE_FILTER_SHARP);
  if (status == VELVANE_OK) {
    memset(out, 0, sizeof out);
    status = velvane_convert(converter, y, W, u, CW, v, CW, out, 4 * CW, NULL, 0, NULL, 0);
  }
  velvane_converter_destroy(converter);
  if (status != VELVANE_OK) return 4;
  return out[4 * CW * 5 + 1] == 60 && out[4 * CW * 5 + 3] == 200 ? 0 : 5;
}

/* A flat 10-bit 16x8 frame to V210: the first word of each row packs
   Cb, Y and Cr in that order, 10 bits each; the padding to 128 bytes is 0. */
int velvane_test_convert16_from_c(void) {
  enum { W = 16, H = 8, CW = W / 2, CH = H / 2, ROW = 128 };
  uint16_t y[W * H], u[CW * CH], v[CW * CH];
  uint8_t out[ROW * H];
  velvane_converter* converter = NULL;
  velvane_status status;
  int i;
  uint32_t first;
  for (i = 0; i < W * H; ++i) y[i] = 940;
  for (i = 0; i < CW * CH; ++i) u[i] = 64, v[i] = 1000;
  if (velvane_v210_row_bytes(W) != ROW) return 1;
  status = velvane_converter_create16(W, H, 10, VELVANE_LAYOUT_V210, VELVANE_MODE_AUTOMATIC, 4,
                                      VELVANE_PATH_AUTOMATIC, &converter);
  if (status != VELVANE_OK) return 2;
  memset(out, 0xAB, sizeof out);
  status = velvane_convert16(converter, y, 2 * W, u, 2 * CW, v, 2 * CW, out, ROW, NULL, 0, NULL, 0);
  velvane_converter_destroy(converter);
  if (status != VELVANE_OK) return 3;
  first = (uint32_t)out[0] | (uint32_t)out[1] << 8 | (uint32_t)out[2] << 16 | (uint32_t)out[3] << 24;
  if (first != (64u | 940u << 10 | 1000u << 20)) return 4;
  for (i = 48; i < ROW; ++i)
    if (out[ROW * (H - 1) + i] != 0) return 5;
  return 0;
}

/* Two flat 16x8 frames through a stream in motion mode: the first is ready
   only once the second is pushed, the second at the flush; flat chroma
   stays flat. */
int velvane_test_stream_from_c(void) {
  enum { W = 16, H = 8, CW = W / 2, CH = H / 2 };
  uint8_t y[W * H], u[CW * CH], v[CW * CH], out[4 * CW * H];
  velvane_stream* stream = NULL;
  int taken = 0, step = 0;
  memset(y, 100, sizeof y);
  memset(u, 60, sizeof u);
  memset(v, 200, sizeof v);
  if (velvane_stream_create(W, H, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_MOTION, 4,
                            VELVANE_PATH_AUTOMATIC, &stream) != VELVANE_OK)
    return 1;
  if (velvane_stream_push(stream, W, H, y, W, u, CW, v, CW) != VELVANE_OK) step = 2;
  else if (velvane_stream_take(stream, out, 4 * CW, NULL, 0, NULL, 0) != VELVANE_ERROR_NO_FRAME)
    step = 3;
  else if (velvane_stream_push(stream, W, H, y, W, u, CW, v, CW) != VELVANE_OK) step = 4;
  else if (velvane_stream_flush(stream) != VELVANE_OK) step = 5;
  while (step == 0 && velvane_stream_take(stream, out, 4 * CW, NULL, 0, NULL, 0) == VELVANE_OK) {
    ++taken;
    if (out[0] != 100 || out[4 * CW * 5 + 1] != 60 || out[4 * CW * 5 + 3] != 200) step = 6;
  }
  velvane_stream_destroy(stream);
  if (step != 0) return step;
  return taken == 2 ? 0 : 7;
}
