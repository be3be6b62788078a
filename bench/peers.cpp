// SPDX-License-Identifier: MIT
#include "bench/peers.h"

#include <libyuv.h>
#include <zimg.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace velvane_bench {

namespace {

// Builds one closure per peer library that converts a 4:2:0 frame to 4:2:2. Contexts, graphs,
// scratch memory and plane pointers are prepared when the factory function is called, so running
// the closure repeats only the conversion itself. The closures work on the planes of the given
// source and destination without owning their pixels, so both must stay alive and in place while a
// closure is in use.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "peer setup failed: %s\n", what);
  std::abort();
}

}  // namespace

Conversion Libyuv(const Source& s, Destination& d) {
  const int w = s.width(), h = s.height();
  const PlaneRef y = s[0], u = s[1], v = s[2];
  switch (d.layout()) {
    case Layout::YUY2:
      // The init-capture stores just the plane; naming d in the body would make [=] copy the whole
      // Destination.
      return [=, p = d[0]] {
        libyuv::I420ToYUY2(y.data, y.pitch, u.data, u.pitch, v.data, v.pitch, p.data, p.pitch, w,
                           h);
      };
    case Layout::UYVY:
      return [=, p = d[0]] {
        libyuv::I420ToUYVY(y.data, y.pitch, u.data, u.pitch, v.data, v.pitch, p.data, p.pitch, w,
                           h);
      };
    case Layout::Planar:
      return [=, dy = d[0], du = d[1], dv = d[2]] {
        libyuv::I420ToI422(y.data, y.pitch, u.data, u.pitch, v.data, v.pitch, dy.data, dy.pitch,
                           du.data, du.pitch, dv.data, dv.pitch, w, h);
      };
  }
  // Fail does not return, so this path needs no return value.
  Fail("layout");
}

Conversion Swscale(const Source& s, Destination& d) {
  const AVPixelFormat format = d.layout() == Layout::YUY2   ? AV_PIX_FMT_YUYV422
                               : d.layout() == Layout::UYVY ? AV_PIX_FMT_UYVY422
                                                            : AV_PIX_FMT_YUV422P;
  SwsContext* context = sws_getContext(s.width(), s.height(), AV_PIX_FMT_YUV420P, d.width(),
                                       d.height(), format, SWS_BILINEAR, nullptr, nullptr,
                                       nullptr);
  if (context == nullptr) Fail("sws_getContext");
  // std::function needs a copyable callable, hence shared ownership; the last closure copy frees
  // the context.
  std::shared_ptr<SwsContext> owner(context, sws_freeContext);
  const int h = s.height();
  // The arrays sit in a struct so the closure can capture them by value. Zero initialisation
  // leaves unused entries null, such as dst[1] to dst[3] for packed output.
  struct Slices {
    const uint8_t* src[4];
    int srcStride[4];
    uint8_t* dst[4];
    int dstStride[4];
  } slices = {};
  for (int p = 0; p < 3; ++p) {
    slices.src[p] = s[p].data;
    slices.srcStride[p] = s[p].pitch;
  }
  for (int p = 0; p < d.planeCount(); ++p) {
    slices.dst[p] = d[p].data;
    slices.dstStride[p] = d[p].pitch;
  }
  return [owner, slices, h] {
    sws_scale(owner.get(), slices.src, slices.srcStride, 0, h, slices.dst, slices.dstStride);
  };
}

namespace {

// Owns the graph and its scratch memory, while src and dst only point into the frames. Share it by
// pointer: a copied object would free both twice.
struct ZimgGraph {
  zimg_filter_graph* graph = nullptr;
  void* tmp = nullptr;
  zimg_image_buffer_const src;
  zimg_image_buffer dst;

  ~ZimgGraph() {
    zimg_filter_graph_free(graph);
    std::free(tmp);
  }
};

// One picture (a frame, or one field: every second row from `firstRow`).
std::shared_ptr<ZimgGraph> BuildZimg(const Source& s, Destination& d, zimg_field_parity_e parity,
                                     int32_t firstRow, int32_t rowStep) {
  zimg_image_format in, out;
  zimg_image_format_default(&in, ZIMG_API_VERSION);
  in.width = static_cast<unsigned>(s.width());
  // With rowStep 2 the picture is one field, so 576 rows become 288.
  in.height = static_cast<unsigned>(s.height() / rowStep);
  in.pixel_type = ZIMG_PIXEL_BYTE;
  in.subsample_w = 1;
  in.subsample_h = 1;
  in.color_family = ZIMG_COLOR_YUV;
  in.matrix_coefficients = ZIMG_MATRIX_BT470_BG;
  in.depth = 8;
  in.pixel_range = ZIMG_RANGE_LIMITED;
  in.field_parity = parity;
  in.chroma_location = ZIMG_CHROMA_LEFT;
  out = in;
  // Subsampling is a log2 factor, so 0 means full chroma height. Nothing else differs from the
  // input, which leaves vertical chroma resampling as the only work.
  out.subsample_h = 0;

  zimg_graph_builder_params params;
  zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
  params.resample_filter = ZIMG_RESIZE_BILINEAR;
  params.resample_filter_uv = ZIMG_RESIZE_BILINEAR;

  auto g = std::make_shared<ZimgGraph>();
  g->graph = zimg_filter_graph_build(&in, &out, &params);
  if (g->graph == nullptr) {
    char message[256];
    zimg_get_last_error(message, sizeof(message));
    Fail(message);
  }
  size_t tmpSize = 0;
  if (zimg_filter_graph_get_tmp_size(g->graph, &tmpSize) != ZIMG_ERROR_SUCCESS) Fail("tmp size");
  // aligned_alloc wants a multiple of the alignment: 100 bytes round up to 128, plus 64 gives 192.
  // The extra 64 keeps the size above zero.
  g->tmp = std::aligned_alloc(64, (tmpSize + 63) / 64 * 64 + 64);
  if (g->tmp == nullptr) Fail("tmp");

  g->src.version = ZIMG_API_VERSION;
  g->dst.version = ZIMG_API_VERSION;
  for (int p = 0; p < 3; ++p) {
    // A field's chroma rows interleave like its picture rows.
    g->src.plane[p].data = s[p].Row(firstRow);
    // Stepping over the other field's rows: a pitch of 1024 with rowStep 2 gives a stride of 2048.
    g->src.plane[p].stride = static_cast<ptrdiff_t>(s[p].pitch) * rowStep;
    // This mask means the buffer holds the whole plane rather than a ring of rows.
    g->src.plane[p].mask = ZIMG_BUFFER_MAX;
    g->dst.plane[p].data = d[p].Row(firstRow);
    g->dst.plane[p].stride = static_cast<ptrdiff_t>(d[p].pitch) * rowStep;
    g->dst.plane[p].mask = ZIMG_BUFFER_MAX;
  }
  g->src.plane[3] = {nullptr, 0, 0};
  g->dst.plane[3] = {nullptr, 0, 0};
  return g;
}

// Each run writes to the graph's scratch memory, so one ZimgGraph must not run on two threads at
// once.
void RunZimg(const ZimgGraph& g) {
  if (zimg_filter_graph_process(g.graph, &g.src, &g.dst, g.tmp, nullptr, nullptr, nullptr,
                                nullptr) != ZIMG_ERROR_SUCCESS)
    Fail("zimg_filter_graph_process");
}

}  // namespace

Conversion Zimg(const Source& s, Destination& d, bool perField) {
  if (d.layout() != Layout::Planar) Fail("zimg writes planar output only");
  if (!perField) {
    auto frame = BuildZimg(s, d, ZIMG_FIELD_PROGRESSIVE, 0, 1);
    return [frame] { RunZimg(*frame); };
  }
  // Top takes rows 0, 2, 4 and bottom rows 1, 3, 5. The parity tells zimg where each field's
  // chroma sits vertically.
  auto top = BuildZimg(s, d, ZIMG_FIELD_TOP, 0, 2);
  auto bottom = BuildZimg(s, d, ZIMG_FIELD_BOTTOM, 1, 2);
  return [top, bottom] {
    RunZimg(*top);
    RunZimg(*bottom);
  };
}

}  // namespace velvane_bench
