// Progressive mode, SSE2: every blended line is Mix31 of its nearer and its
// farther chroma line.
#include "kernels/x86/blend_sse2.h"
#include "kernels/x86/schedule_sse2.h"
#include "kernels/x86/sse2_converters.h"

namespace velvane {

using sse2::Mix31Formula;

void PackRowYUY2Mix31_SSE2(const uint8_t* luma, const uint8_t* nearU, const uint8_t* farU,
                           const uint8_t* nearV, const uint8_t* farV, uint8_t* dst,
                           uint32_t groups) {
  sse2::PackRowBlend<PackedOrder::YUY2, Mix31Formula>(luma, nearU, farU, nearV, farV, dst,
                                                      groups);
}

void PackRowUYVYMix31_SSE2(const uint8_t* luma, const uint8_t* nearU, const uint8_t* farU,
                           const uint8_t* nearV, const uint8_t* farV, uint8_t* dst,
                           uint32_t groups) {
  sse2::PackRowBlend<PackedOrder::UYVY, Mix31Formula>(luma, nearU, farU, nearV, farV, dst,
                                                      groups);
}

void ChromaRowMix31_SSE2(const uint8_t* nearLine, const uint8_t* farLine, uint8_t* dst,
                         uint32_t groups) {
  sse2::ChromaRowBlend<Mix31Formula>(nearLine, farLine, dst, groups);
}

namespace {

// Progressive lines blend only Mix31, or copy.
sse2::PackedKernel PackedYUY2(Blend) { return PackRowYUY2Mix31_SSE2; }
sse2::PackedKernel PackedUYVY(Blend) { return PackRowUYVYMix31_SSE2; }
sse2::ChromaKernel Chroma(Blend) { return ChromaRowMix31_SSE2; }

}  // namespace

void ConvertProgressiveYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  sse2::ConvertPackedFrame<PackedOrder::YUY2>(ProgressiveRecipe, PackedYUY2, srcY, srcU, srcV,
                                              dst, width, height, srcPitchY, srcPitchU,
                                              srcPitchV, dstPitch);
}

void ConvertProgressiveUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  sse2::ConvertPackedFrame<PackedOrder::UYVY>(ProgressiveRecipe, PackedUYVY, srcY, srcU, srcV,
                                              dst, width, height, srcPitchY, srcPitchU,
                                              srcPitchV, dstPitch);
}

void ConvertProgressivePlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                   uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                   int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                   int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                   int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV) {
  sse2::ConvertPlanarFrame(ProgressiveRecipe, Chroma, srcY, srcU, srcV, dstY, dstU, dstV, width,
                           chromaWidthU, chromaWidthV, height, srcModuloY, srcPitchU, srcPitchV,
                           dstModuloY, dstPitchU, dstPitchV);
}

}  // namespace velvane
