// The scalar frame routines of the sharp filter.
#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"

namespace velvane {

using namespace plain;

void ConvertSharpProgressiveYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  ConvertSharpPacked<PlainSharpRows, PackedOrder::YUY2>(SharpProgressiveRecipe, srcY, srcU, srcV,
                                                        dst, width, height, srcPitchY, srcPitchU,
                                                        srcPitchV, dstPitch);
}

void ConvertSharpProgressiveUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  ConvertSharpPacked<PlainSharpRows, PackedOrder::UYVY>(SharpProgressiveRecipe, srcY, srcU, srcV,
                                                        dst, width, height, srcPitchY, srcPitchU,
                                                        srcPitchV, dstPitch);
}

void ConvertSharpProgressivePlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                   uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                   int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                   int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                   int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV) {
  ConvertSharpPlanar<PlainSharpRows>(SharpProgressiveRecipe, srcY, srcU, srcV, dstY, dstU, dstV,
                                     width, chromaWidthU, chromaWidthV, height, srcModuloY,
                                     srcPitchU, srcPitchV, dstModuloY, dstPitchU, dstPitchV);
}

void ConvertSharpInterlacedYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  ConvertSharpPacked<PlainSharpRows, PackedOrder::YUY2>(SharpInterlacedRecipe, srcY, srcU, srcV,
                                                        dst, width, height, srcPitchY, srcPitchU,
                                                        srcPitchV, dstPitch);
}

void ConvertSharpInterlacedUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  ConvertSharpPacked<PlainSharpRows, PackedOrder::UYVY>(SharpInterlacedRecipe, srcY, srcU, srcV,
                                                        dst, width, height, srcPitchY, srcPitchU,
                                                        srcPitchV, dstPitch);
}

void ConvertSharpInterlacedPlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                  uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                  int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                  int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                  int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV) {
  ConvertSharpPlanar<PlainSharpRows>(SharpInterlacedRecipe, srcY, srcU, srcV, dstY, dstU, dstV,
                                     width, chromaWidthU, chromaWidthV, height, srcModuloY,
                                     srcPitchU, srcPitchV, dstModuloY, dstPitchU, dstPitchV);
}

void ConvertSharpAutomaticYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               uint32_t threshold, FlagLines scratch) {
  ConvertSharpAutomaticPacked<PlainSharpRows, PackedOrder::YUY2>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, threshold,
      scratch);
}

void ConvertSharpAutomaticUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               uint32_t threshold, FlagLines scratch) {
  ConvertSharpAutomaticPacked<PlainSharpRows, PackedOrder::UYVY>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, threshold,
      scratch);
}

void ConvertSharpAutomaticPlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                 int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                 int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold,
                                 FlagLines scratch) {
  ConvertSharpAutomaticPlanar<PlainSharpRows>(srcY, srcU, srcV, dstY, dstU, dstV, width,
                                              chromaWidth, height, srcModuloY, srcPitchU, srcPitchV,
                                              dstModuloY, dstPitchU, dstPitchV, threshold, scratch);
}

void ConvertSharpAdaptiveYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                              FlagLines scratch) {
  ConvertSharpAdaptivePacked<PlainSharpRows, PackedOrder::YUY2>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, scratch);
}

void ConvertSharpAdaptiveUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                              FlagLines scratch) {
  ConvertSharpAdaptivePacked<PlainSharpRows, PackedOrder::UYVY>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, scratch);
}

void ConvertSharpAdaptivePlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                int32_t dstPitchU, int32_t dstPitchV, FlagLines scratch) {
  ConvertSharpAdaptivePlanar<PlainSharpRows>(srcY, srcU, srcV, dstY, dstU, dstV, width, chromaWidth,
                                             height, srcModuloY, srcPitchU, srcPitchV, dstModuloY,
                                             dstPitchU, dstPitchV, scratch);
}

}  // namespace velvane
