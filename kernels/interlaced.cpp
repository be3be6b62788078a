// Interlaced mode: the frame holds two fields; every line blends two chroma
// lines of its own field, so the colour of one field never leaks into the
// other.
#include "kernels/line_writers.h"
#include "kernels/scalar_converter.h"

namespace velvane {

void ScalarConverter::ConvertInterlacedYUY2(const uint8_t* srcY, const uint8_t* srcU,
                                             const uint8_t* srcV, uint8_t* dst, int32_t width,
                                             int32_t height, int32_t srcPitchY,
                                             int32_t srcPitchU, int32_t srcPitchV,
                                             int32_t dstPitch) const {
  ConvertScheduledPacked<PackedOrder::YUY2>(InterlacedRecipe, srcY, srcU, srcV, dst,
                                            width, height, srcPitchY, srcPitchU, srcPitchV,
                                            dstPitch);
}

void ScalarConverter::ConvertInterlacedUYVY(const uint8_t* srcY, const uint8_t* srcU,
                                             const uint8_t* srcV, uint8_t* dst, int32_t width,
                                             int32_t height, int32_t srcPitchY,
                                             int32_t srcPitchU, int32_t srcPitchV,
                                             int32_t dstPitch) const {
  ConvertScheduledPacked<PackedOrder::UYVY>(InterlacedRecipe, srcY, srcU, srcV, dst,
                                            width, height, srcPitchY, srcPitchU, srcPitchV,
                                            dstPitch);
}

void ScalarConverter::ConvertInterlacedPlanar(
    const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
    uint8_t* dstV, int32_t width, int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
    int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
    int32_t dstPitchU, int32_t dstPitchV) const {
  ConvertScheduledPlanar(InterlacedRecipe, srcY, srcU, srcV, dstY, dstU, dstV, width,
                         chromaWidthU, chromaWidthV, height, srcModuloY, srcPitchU, srcPitchV,
                         dstModuloY, dstPitchU, dstPitchV);
}

}  // namespace velvane
