// Interlaced mode, SSE2: every blended line is Mix35 or Mix71 of two chroma
// lines of its own field.
#include "kernels/x86/blend_sse2.h"
#include "kernels/x86/schedule_sse2.h"
#include "kernels/x86/sse2_converters.h"

namespace velvane {

using sse2::Mix35Formula;
using sse2::Mix71Formula;

void PackRowYUY2Mix35_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  sse2::PackRowBlend<PackedOrder::YUY2, Mix35Formula>(luma, ua, ub, va, vb, dst, steps);
}

void PackRowUYVYMix35_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  sse2::PackRowBlend<PackedOrder::UYVY, Mix35Formula>(luma, ua, ub, va, vb, dst, steps);
}

void PackRowYUY2Mix71_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  sse2::PackRowBlend<PackedOrder::YUY2, Mix71Formula>(luma, ua, ub, va, vb, dst, steps);
}

void PackRowUYVYMix71_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps) {
  sse2::PackRowBlend<PackedOrder::UYVY, Mix71Formula>(luma, ua, ub, va, vb, dst, steps);
}

void ChromaRowMix35_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps) {
  sse2::ChromaRowBlend<Mix35Formula>(a, b, dst, steps);
}

void ChromaRowMix71_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps) {
  sse2::ChromaRowBlend<Mix71Formula>(a, b, dst, steps);
}

namespace {

// Interlaced lines blend Mix35 or Mix71, or copy.
sse2::PackedKernel PackedYUY2(Blend blend) {
  return blend == Blend::Mix35 ? PackRowYUY2Mix35_SSE2 : PackRowYUY2Mix71_SSE2;
}
sse2::PackedKernel PackedUYVY(Blend blend) {
  return blend == Blend::Mix35 ? PackRowUYVYMix35_SSE2 : PackRowUYVYMix71_SSE2;
}
sse2::ChromaKernel Chroma(Blend blend) {
  return blend == Blend::Mix35 ? ChromaRowMix35_SSE2 : ChromaRowMix71_SSE2;
}

}  // namespace

void ConvertInterlacedYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  sse2::ConvertPackedFrame<PackedOrder::YUY2>(InterlacedRecipe, PackedYUY2, srcY, srcU, srcV,
                                              dst, width, height, srcPitchY, srcPitchU,
                                              srcPitchV, dstPitch);
}

void ConvertInterlacedUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  sse2::ConvertPackedFrame<PackedOrder::UYVY>(InterlacedRecipe, PackedUYVY, srcY, srcU, srcV,
                                              dst, width, height, srcPitchY, srcPitchU,
                                              srcPitchV, dstPitch);
}

void ConvertInterlacedPlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                  uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                  int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                  int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                  int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV) {
  sse2::ConvertPlanarFrame(InterlacedRecipe, Chroma, srcY, srcU, srcV, dstY, dstU, dstV, width,
                           chromaWidthU, chromaWidthV, height, srcModuloY, srcPitchU, srcPitchV,
                           dstModuloY, dstPitchU, dstPitchV);
}

}  // namespace velvane
