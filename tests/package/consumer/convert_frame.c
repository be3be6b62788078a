// SPDX-License-Identifier: MIT
/* A program that uses an installed libvelvane: converts one 4:2:0 frame to
   YUY2 in Progressive mode and checks every byte against the blend rule,
   then with the sharp filter against its 6-tap rule, then to planar 4:2:2
   in Interlaced mode and checks the copied lines. */
#include <stdio.h>
#include <string.h>

#include <velvane/velvane.h>

#define W 17
#define H 12
#define CW ((W + 1) / 2)
#define CH ((H + 1) / 2)

static int Fail(const char* what, velvane_status status) {
  fprintf(stderr, "convert_frame: %s: %s\n", what, velvane_status_text(status));
  return 1;
}

/* The source chroma line that is nearer to picture line `line`, and the other. */
static int Near(int line) { return line == 0 ? 0 : (line - 1) / 2 + ((line - 1) % 2); }
static int Far(int line) {
  if (line == 0) return 0;
  {
    const int k = (line - 1) / 2;
    const int other = line % 2 ? k + 1 : k;
    return other < CH ? other : Near(line);
  }
}

/* The sharp filter's Progressive value of picture line `line`, column x:
   line 2k + 1 lies 1/4, line 2k + 2 3/4 of the way from chroma line k to
   k + 1; six lines around, those past an edge taken as the edge line. */
static int Sharp(const uint8_t* plane, int line, int x) {
  static const int quarter[6] = {4, -14, 62, 16, -6, 2};
  const int k = line == 0 ? -1 : (line - 1) / 2;
  int i, sum = 32;
  for (i = 0; i < 6; ++i) {
    int j = k - 2 + i;
    const int weight = line % 2 ? quarter[i] : quarter[5 - i];
    j = j < 0 ? 0 : j > CH - 1 ? CH - 1 : j;
    sum += weight * plane[j * CW + x];
  }
  sum = sum < 0 ? 0 : sum / 64;
  return sum > 255 ? 255 : sum;
}

int main(void) {
  static uint8_t y[W * H], u[CW * CH], v[CW * CH];
  static uint8_t packed[H][4 * CW], planar_y[H][W], planar_u[H][CW], planar_v[H][CW];
  velvane_converter* converter = NULL;
  velvane_status status;
  int line, x, errors = 0;

  for (x = 0; x < W * H; ++x) y[x] = (uint8_t)(x * 7);
  for (x = 0; x < CW * CH; ++x) {
    u[x] = (uint8_t)(x * 13 + 5);
    v[x] = (uint8_t)(255 - x * 11);
  }

  /* The SSE2 path of 1.1: SSE2 code, or scalar code where it is lacking. */
  status = velvane_converter_create(W, H, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4,
                                    VELVANE_PATH_SSE2, &converter);
  if (status != VELVANE_OK) return Fail("create", status);
  if (velvane_converter_path(converter) != VELVANE_PATH_SSE2 &&
      velvane_converter_path(converter) != VELVANE_PATH_SCALAR) {
    fprintf(stderr, "convert_frame: path %d on the SSE2 path\n", velvane_converter_path(converter));
    return 1;
  }
  printf("YUY2 Progressive runs %s\n", velvane_converter_routine(converter));
  status = velvane_convert(converter, y, W, u, CW, v, CW, &packed[0][0], 4 * CW, NULL, 0, NULL, 0);
  if (status != VELVANE_OK) return Fail("convert to YUY2", status);
  for (line = 0; line < H; ++line) {
    for (x = 0; x < CW; ++x) {
      const uint8_t* pair = &packed[line][4 * x];
      const int n = Near(line), f = Far(line);
      const int eu = (3 * u[n * CW + x] + u[f * CW + x] + 2) >> 2;
      const int ev = (3 * v[n * CW + x] + v[f * CW + x] + 2) >> 2;
      const int y1 = 2 * x + 1 < W ? 2 * x + 1 : 2 * x;
      if (pair[0] != y[line * W + 2 * x] || pair[1] != eu || pair[2] != y[line * W + y1] ||
          pair[3] != ev)
        ++errors;
    }
  }

  status = velvane_converter_set_filter(converter, VELVANE_FILTER_SHARP);
  if (status != VELVANE_OK) return Fail("set filter", status);
  status = velvane_convert(converter, y, W, u, CW, v, CW, &packed[0][0], 4 * CW, NULL, 0, NULL, 0);
  if (status != VELVANE_OK) return Fail("convert to YUY2, sharp", status);
  for (line = 0; line < H; ++line) {
    for (x = 0; x < CW; ++x) {
      const uint8_t* pair = &packed[line][4 * x];
      if (pair[1] != Sharp(u, line, x) || pair[3] != Sharp(v, line, x)) ++errors;
    }
  }

  /* Mode changes between frames; a planar destination with bottom-up rows. */
  velvane_converter_destroy(converter);
  status = velvane_converter_create(W, H, VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_PROGRESSIVE, 4,
                                    VELVANE_PATH_SCALAR, &converter);
  if (status != VELVANE_OK) return Fail("create planar", status);
  status = velvane_converter_set_mode(converter, VELVANE_MODE_INTERLACED);
  if (status != VELVANE_OK) return Fail("set mode", status);
  status = velvane_convert(converter, y, W, u, CW, v, CW, &planar_y[H - 1][0], -W,
                           &planar_u[H - 1][0], -CW, &planar_v[H - 1][0], -CW);
  if (status != VELVANE_OK) return Fail("convert to planar", status);
  for (line = 0; line < H; ++line) {
    if (memcmp(planar_y[H - 1 - line], &y[line * W], W) != 0) ++errors;
  }
  /* The first line of each field copies its field's first chroma line. */
  if (memcmp(planar_u[H - 1], &u[0], CW) != 0 || memcmp(planar_u[H - 2], &u[CW], CW) != 0 ||
      memcmp(planar_v[H - 1], &v[0], CW) != 0 || memcmp(planar_v[H - 2], &v[CW], CW) != 0)
    ++errors;
  velvane_converter_destroy(converter);

  /* 10-bit words (1.1): Progressive to planar words, then to P210, whose
     words hold the same samples in their high bits. */
  {
    static uint16_t y10[W * H], u10[CW * CH], v10[CW * CH];
    static uint16_t out_y[H][W], out_u[H][CW], out_v[H][CW], p210_y[H][W], p210_uv[H][2 * CW];
    for (x = 0; x < W * H; ++x) y10[x] = (uint16_t)((x * 37) % 1024);
    for (x = 0; x < CW * CH; ++x) {
      u10[x] = (uint16_t)((x * 101 + 3) % 1024);
      v10[x] = (uint16_t)(1023 - (x * 59) % 1024);
    }
    status = velvane_converter_create16(W, H, 10, VELVANE_LAYOUT_PLANAR422,
                                        VELVANE_MODE_PROGRESSIVE, 4, VELVANE_PATH_AUTOMATIC,
                                        &converter);
    if (status != VELVANE_OK) return Fail("create 10-bit planar", status);
    printf("10-bit planar Progressive runs %s\n", velvane_converter_routine(converter));
    status = velvane_convert16(converter, y10, 2 * W, u10, 2 * CW, v10, 2 * CW, &out_y[0][0],
                               2 * W, &out_u[0][0], 2 * CW, &out_v[0][0], 2 * CW);
    if (status != VELVANE_OK) return Fail("convert to 10-bit planar", status);
    velvane_converter_destroy(converter);
    for (line = 0; line < H; ++line) {
      if (memcmp(out_y[line], &y10[line * W], 2 * W) != 0) ++errors;
      for (x = 0; x < CW; ++x) {
        const int n = Near(line), f = Far(line);
        if (out_u[line][x] != (3 * u10[n * CW + x] + u10[f * CW + x] + 2) >> 2) ++errors;
        if (out_v[line][x] != (3 * v10[n * CW + x] + v10[f * CW + x] + 2) >> 2) ++errors;
      }
    }
    status = velvane_converter_create16(W, H, 10, VELVANE_LAYOUT_P210, VELVANE_MODE_PROGRESSIVE,
                                        4, VELVANE_PATH_SCALAR, &converter);
    if (status != VELVANE_OK) return Fail("create P210", status);
    status = velvane_convert16(converter, y10, 2 * W, u10, 2 * CW, v10, 2 * CW, &p210_y[0][0],
                               2 * W, &p210_uv[0][0], 4 * CW, NULL, 0);
    if (status != VELVANE_OK) return Fail("convert to P210", status);
    velvane_converter_destroy(converter);
    for (line = 0; line < H; ++line) {
      for (x = 0; x < W; ++x)
        if (p210_y[line][x] != (uint16_t)(out_y[line][x] << 6)) ++errors;
      for (x = 0; x < CW; ++x)
        if (p210_uv[line][2 * x] != (uint16_t)(out_u[line][x] << 6) ||
            p210_uv[line][2 * x + 1] != (uint16_t)(out_v[line][x] << 6))
          ++errors;
    }
  }

  if (velvane_convert(NULL, y, W, u, CW, v, CW, &packed[0][0], 4 * CW, NULL, 0, NULL, 0) !=
      VELVANE_ERROR_NULL_ARGUMENT)
    ++errors;
  if (errors != 0) {
    fprintf(stderr, "convert_frame: %d wrong results\n", errors);
    return 1;
  }
  printf("velvane %s: frames converted and checked\n", velvane_version_text());
  return 0;
}
