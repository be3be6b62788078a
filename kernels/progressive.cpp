// Progressive mode: the frame is one picture; every line blends its two
// nearest chroma lines 3/4 to 1/4.
#include "kernels/line_writers.h"
#include "kernels/scalar_converter.h"

namespace velvane {

void ScalarConverter::ConvertProgressiveYUY2(const uint8_t* srcY, const uint8_t* srcU,
                                             const uint8_t* srcV, uint8_t* dst, int32_t width,
                                             int32_t height, int32_t srcPitchY,
                                             int32_t srcPitchU, int32_t srcPitchV,
                                             int32_t dstPitch) const {
  ConvertScheduledPacked<PackedOrder::YUY2>(ProgressiveRecipe, srcY, srcU, srcV, dst,
                                            width, height, srcPitchY, srcPitchU, srcPitchV,
                                            dstPitch);
}

void ScalarConverter::ConvertProgressiveUYVY(const uint8_t* srcY, const uint8_t* srcU,
                                             const uint8_t* srcV, uint8_t* dst, int32_t width,
                                             int32_t height, int32_t srcPitchY,
                                             int32_t srcPitchU, int32_t srcPitchV,
                                             int32_t dstPitch) const {
  ConvertScheduledPacked<PackedOrder::UYVY>(ProgressiveRecipe, srcY, srcU, srcV, dst,
                                            width, height, srcPitchY, srcPitchU, srcPitchV,
                                            dstPitch);
}

void ScalarConverter::ConvertProgressivePlanar(
    const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
    uint8_t* dstV, int32_t width, int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
    int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
    int32_t dstPitchU, int32_t dstPitchV) const {
  ConvertScheduledPlanar(ProgressiveRecipe, srcY, srcU, srcV, dstY, dstU, dstV, width,
                         chromaWidthU, chromaWidthV, height, srcModuloY, srcPitchU, srcPitchV,
                         dstModuloY, dstPitchU, dstPitchV);
}

}  // namespace velvane
