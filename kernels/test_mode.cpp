// Test mode: the Automatic schedule, with the samples that the detector
// flags painted as markers so that the threshold can be judged by eye.
#include "kernels/comb_writers.h"

namespace velvane {

void ScalarConverter::ConvertTestYUY2(const uint8_t* srcY, const uint8_t* srcU,
                                           const uint8_t* srcV, uint8_t* dst, int32_t width,
                                           int32_t height, int32_t srcPitchY, int32_t srcPitchU,
                                           int32_t srcPitchV, int32_t dstPitch,
                                           uint32_t threshold) const {
  ConvertCombPacked<PackedOrder::YUY2, Flagged::Marker>(
      flagLines_, srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV,
      dstPitch, threshold);
}

void ScalarConverter::ConvertTestUYVY(const uint8_t* srcY, const uint8_t* srcU,
                                           const uint8_t* srcV, uint8_t* dst, int32_t width,
                                           int32_t height, int32_t srcPitchY, int32_t srcPitchU,
                                           int32_t srcPitchV, int32_t dstPitch,
                                           uint32_t threshold) const {
  ConvertCombPacked<PackedOrder::UYVY, Flagged::Marker>(
      flagLines_, srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV,
      dstPitch, threshold);
}

void ScalarConverter::ConvertTestPlanar(const uint8_t* srcY, const uint8_t* srcU,
                                             const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                                             uint8_t* dstV, int32_t width, int32_t chromaWidth,
                                             int32_t height, int32_t srcModuloY,
                                             int32_t srcPitchU, int32_t srcPitchV,
                                             int32_t dstModuloY, int32_t dstPitchU,
                                             int32_t dstPitchV, uint32_t threshold) const {
  ConvertCombPlanar<Flagged::Marker>(flagLines_, srcY, srcU, srcV, dstY, dstU, dstV,
                                         width, chromaWidth, height, srcModuloY, srcPitchU,
                                         srcPitchV, dstModuloY, dstPitchU, dstPitchV, threshold);
}

}  // namespace velvane
