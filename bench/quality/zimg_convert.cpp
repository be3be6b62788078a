// SPDX-License-Identifier: MIT
// Converts a planar 4:2:0 YUV4MPEG2 stream to planar 4:2:2 with zimg, per
// frame or per field, for the quality measurement's peers:
//
//   velvane_zimg_convert [--siting centre|top] bicubic|catmullrom|lanczos frame|field IN.y4m OUT.y4m
//
// bicubic is zimg's bicubic without parameters, catmullrom the bicubic with
// b = 0, c = 1/2 (zimg 3.0 takes the first as the second: the same bytes),
// lanczos zimg's lanczos with its default 3 taps. Per field,
// each field is resized on its own with zimg's top or bottom field siting.
// The chroma sits half-way between lines, as ffmpeg's 4:2:0 does (centre,
// the default), or with --siting top on the lines (chroma line k on line 2k;
// per field, a field's chroma line j on the field's own line 2j).
#include <zimg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/quality/plane_error.h"

using velvane_quality::Y4m422Writer;
using velvane_quality::Y4mReader;

namespace {

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "velvane_zimg_convert: %s\n", message.c_str());
  std::exit(1);
}

// zimg keeps the text of its last error, so this must run before another zimg call can replace it.
void FailZimg() {
  char message[256];
  zimg_get_last_error(message, sizeof(message));
  Fail(message);
}

struct Plane {
  uint8_t* data;
  ptrdiff_t stride;
};

// Resizes one picture (a frame, or one field given by every second row).
class Resizer {
 public:
  Resizer(const std::string& filter, unsigned width, unsigned height, zimg_field_parity_e parity,
          zimg_chroma_location_e location) {
    zimg_image_format in, out;
    zimg_image_format_default(&in, ZIMG_API_VERSION);
    in.width = width;
    in.height = height;
    in.pixel_type = ZIMG_PIXEL_BYTE;
    in.subsample_w = 1;
    in.subsample_h = 1;
    in.color_family = ZIMG_COLOR_YUV;
    in.matrix_coefficients = ZIMG_MATRIX_BT470_BG;
    in.depth = 8;
    in.pixel_range = ZIMG_RANGE_LIMITED;
    in.field_parity = parity;
    // Vertically half-way between lines (ffmpeg's 4:2:0) or on them; the
    // same horizontal siting on both sides, so the columns stay as they are.
    in.chroma_location = location;
    out = in;
    out.subsample_h = 0;

    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    params.resample_filter = ZIMG_RESIZE_POINT;
    if (filter == "bicubic") {
      params.resample_filter_uv = ZIMG_RESIZE_BICUBIC;
    } else if (filter == "catmullrom") {
      params.resample_filter_uv = ZIMG_RESIZE_BICUBIC;
      params.filter_param_a_uv = 0.0;
      params.filter_param_b_uv = 0.5;
    } else if (filter == "lanczos") {
      params.resample_filter_uv = ZIMG_RESIZE_LANCZOS;
    } else {
      Fail("unknown filter " + filter);
    }
    params.dither_type = ZIMG_DITHER_NONE;
    graph_ = zimg_filter_graph_build(&in, &out, &params);
    if (graph_ == nullptr) FailZimg();
    size_t tmpSize = 0;
    if (zimg_filter_graph_get_tmp_size(graph_, &tmpSize) != ZIMG_ERROR_SUCCESS) FailZimg();
    tmp_ = std::aligned_alloc(64, (tmpSize + 63) / 64 * 64 + 64);
    if (tmp_ == nullptr) Fail("out of memory");
  }
  ~Resizer() {
    zimg_filter_graph_free(graph_);
    std::free(tmp_);
  }
  Resizer(const Resizer&) = delete;
  Resizer& operator=(const Resizer&) = delete;

  // Planes come in Y, U, V order, with the dimensions given to the constructor. The scratch memory
  // tmp_ is shared between calls, so one Resizer must not run on two threads at once.
  void Run(const Plane (&src)[3], const Plane (&dst)[3]) {
    zimg_image_buffer_const in;
    zimg_image_buffer out;
    std::memset(&in, 0, sizeof(in));
    std::memset(&out, 0, sizeof(out));
    in.version = ZIMG_API_VERSION;
    out.version = ZIMG_API_VERSION;
    for (int p = 0; p < 3; ++p) {
      // ZIMG_BUFFER_MAX says that the buffer holds the whole plane rather than a ring of a few
      // rows.
      in.plane[p] = {src[p].data, src[p].stride, ZIMG_BUFFER_MAX};
      out.plane[p] = {dst[p].data, dst[p].stride, ZIMG_BUFFER_MAX};
    }
    if (zimg_filter_graph_process(graph_, &in, &out, tmp_, nullptr, nullptr, nullptr, nullptr) !=
        ZIMG_ERROR_SUCCESS)
      FailZimg();
  }

 private:
  zimg_filter_graph* graph_ = nullptr;
  void* tmp_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  zimg_chroma_location_e location = ZIMG_CHROMA_CENTER;
  if (argc > 2 && std::strcmp(argv[1], "--siting") == 0) {
    if (std::strcmp(argv[2], "top") == 0) location = ZIMG_CHROMA_TOP;
    else if (std::strcmp(argv[2], "centre") != 0) Fail(std::string("--siting takes centre or top, not ") + argv[2]);
    argc -= 2;
    argv += 2;
  }
  if (argc != 5 || (std::strcmp(argv[2], "frame") != 0 && std::strcmp(argv[2], "field") != 0))
    Fail("usage: velvane_zimg_convert [--siting centre|top] bicubic|catmullrom|lanczos frame|field IN.y4m OUT.y4m");
  const bool perField = std::strcmp(argv[2], "field") == 0;
  Y4mReader reader;
  Y4m422Writer writer;
  std::string error;
  if (!reader.Open(argv[3], &error)) Fail(error);
  if (reader.is422()) Fail(std::string(argv[3]) + " is 4:2:2 already");
  const int32_t w = reader.width(), h = reader.height(), cw = reader.chromaWidth();
  if (perField && h % 4 != 0) Fail("per field needs a height that is a multiple of 4");
  if (!writer.Open(argv[4], reader, &error)) Fail(error);

  const int step = perField ? 2 : 1;
  const unsigned fieldHeight = static_cast<unsigned>(h / step);
  // Top siting puts a field's chroma on the field's own lines: each field is
  // then resized as a picture of its own, without zimg's field offsets.
  const bool fieldSiting = perField && location == ZIMG_CHROMA_CENTER;
  Resizer first(argv[1], static_cast<unsigned>(w), fieldHeight,
                fieldSiting ? ZIMG_FIELD_TOP : ZIMG_FIELD_PROGRESSIVE, location);
  Resizer second(argv[1], static_cast<unsigned>(w), fieldHeight,
                 fieldSiting ? ZIMG_FIELD_BOTTOM : ZIMG_FIELD_PROGRESSIVE, location);

  // zimg wants rows aligned to 64 bytes: the planes are copied through
  // aligned buffers.
  auto aligned = [](int32_t bytes) { return (static_cast<ptrdiff_t>(bytes) + 63) / 64 * 64; };
  const ptrdiff_t pitch[3] = {aligned(w), aligned(cw), aligned(cw)};
  const int32_t rowBytes[3] = {w, cw, cw};
  const int32_t srcRows[3] = {h, reader.chromaHeight(), reader.chromaHeight()};
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> srcBuffer[3], dstBuffer[3];
  for (int p = 0; p < 3; ++p) {
    srcBuffer[p].reset(static_cast<uint8_t*>(std::aligned_alloc(64, static_cast<size_t>(pitch[p]) * srcRows[p])));
    dstBuffer[p].reset(static_cast<uint8_t*>(std::aligned_alloc(64, static_cast<size_t>(pitch[p]) * h)));
    if (!srcBuffer[p] || !dstBuffer[p]) Fail("out of memory");
  }

  std::vector<uint8_t> in, out(static_cast<size_t>(w) * h + 2 * static_cast<size_t>(cw) * h);
  while (reader.ReadFrame(&in, &error)) {
    const uint8_t* from = in.data();
    for (int p = 0; p < 3; ++p)
      for (int32_t r = 0; r < srcRows[p]; ++r, from += rowBytes[p])
        std::memcpy(srcBuffer[p].get() + r * pitch[p], from, static_cast<size_t>(rowBytes[p]));
    for (int field = 0; field < step; ++field) {
      Plane src[3], dst[3];
      for (int p = 0; p < 3; ++p) {
        // A field's chroma rows interleave like its picture rows.
        src[p] = {srcBuffer[p].get() + field * pitch[p], pitch[p] * step};
        dst[p] = {dstBuffer[p].get() + field * pitch[p], pitch[p] * step};
      }
      (field == 0 ? first : second).Run(src, dst);
    }
    uint8_t* to = out.data();
    for (int p = 0; p < 3; ++p)
      for (int32_t r = 0; r < h; ++r, to += rowBytes[p])
        std::memcpy(to, dstBuffer[p].get() + r * pitch[p], static_cast<size_t>(rowBytes[p]));
    if (!writer.WriteFrame(out, &error)) Fail(error);
  }
  if (!error.empty()) Fail(error);
  return 0;
}
