// Automatic mode, SSE2: the progressive value, or the interlaced one where the
// comb detector fires, for 16 columns at a time.
#include "kernels/x86/comb_schedule_sse2.h"

namespace velvane {

void ConvertAutomaticYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               uint32_t threshold, FlagLines flagLines) {
  sse2::ConvertCombPacked<PackedOrder::YUY2, Flagged::Interlaced>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, threshold,
      flagLines);
}

void ConvertAutomaticUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               uint32_t threshold, FlagLines flagLines) {
  sse2::ConvertCombPacked<PackedOrder::UYVY, Flagged::Interlaced>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, threshold,
      flagLines);
}

void ConvertAutomaticPlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                 int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                 int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold,
                                 FlagLines flagLines) {
  sse2::ConvertCombPlanar<Flagged::Interlaced>(
      srcY, srcU, srcV, dstY, dstU, dstV, width, chromaWidth, height, srcModuloY, srcPitchU,
      srcPitchV, dstModuloY, dstPitchU, dstPitchV, threshold, flagLines);
}

}  // namespace velvane
