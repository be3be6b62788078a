// The scalar frame routines of the sharp filter.
#include "kernels/sharp_converters.h"
#include "kernels/sharp_schedule.h"

namespace velvane {


void ConvertSharpProgressiveYUY2(VELVANE_PACKED_PARAMETERS) {
  (void)threshold, (void)flagLines;  // not used in this mode
  ConvertSharpPacked<PlainSharpRows, PackedOrder::YUY2>(SharpProgressiveRecipe, srcY, srcU, srcV,
                                                        dst, width, height, srcPitchY, srcPitchU,
                                                        srcPitchV, dstPitch);
}

void ConvertSharpProgressiveUYVY(VELVANE_PACKED_PARAMETERS) {
  (void)threshold, (void)flagLines;  // not used in this mode
  ConvertSharpPacked<PlainSharpRows, PackedOrder::UYVY>(SharpProgressiveRecipe, srcY, srcU, srcV,
                                                        dst, width, height, srcPitchY, srcPitchU,
                                                        srcPitchV, dstPitch);
}

void ConvertSharpProgressivePlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)flagLines;  // not used in this mode
  ConvertSharpPlanar<PlainSharpRows>(SharpProgressiveRecipe, srcY, srcU, srcV, dstY, dstU, dstV,
                                     width, chromaWidthU, chromaWidthV, height, srcModuloY,
                                     srcPitchU, srcPitchV, dstModuloY, dstPitchU, dstPitchV);
}

void ConvertSharpInterlacedYUY2(VELVANE_PACKED_PARAMETERS) {
  (void)threshold, (void)flagLines;  // not used in this mode
  ConvertSharpPacked<PlainSharpRows, PackedOrder::YUY2>(SharpInterlacedRecipe, srcY, srcU, srcV,
                                                        dst, width, height, srcPitchY, srcPitchU,
                                                        srcPitchV, dstPitch);
}

void ConvertSharpInterlacedUYVY(VELVANE_PACKED_PARAMETERS) {
  (void)threshold, (void)flagLines;  // not used in this mode
  ConvertSharpPacked<PlainSharpRows, PackedOrder::UYVY>(SharpInterlacedRecipe, srcY, srcU, srcV,
                                                        dst, width, height, srcPitchY, srcPitchU,
                                                        srcPitchV, dstPitch);
}

void ConvertSharpInterlacedPlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)flagLines;  // not used in this mode
  ConvertSharpPlanar<PlainSharpRows>(SharpInterlacedRecipe, srcY, srcU, srcV, dstY, dstU, dstV,
                                     width, chromaWidthU, chromaWidthV, height, srcModuloY,
                                     srcPitchU, srcPitchV, dstModuloY, dstPitchU, dstPitchV);
}

void ConvertSharpAutomaticYUY2(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPacked<PlainSharpRows, PackedOrder::YUY2>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, threshold,
      flagLines);
}

void ConvertSharpAutomaticUYVY(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPacked<PlainSharpRows, PackedOrder::UYVY>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, threshold,
      flagLines);
}

void ConvertSharpAutomaticPlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)chromaWidthV;  // not used in this mode
  ConvertSharpAutomaticPlanar<PlainSharpRows>(
      srcY, srcU, srcV, dstY, dstU, dstV, width, chromaWidthU, height, srcModuloY, srcPitchU,
      srcPitchV, dstModuloY, dstPitchU, dstPitchV, threshold, flagLines);
}

void ConvertSharpAdaptiveYUY2(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;  // not used in this mode
  ConvertSharpAdaptivePacked<PlainSharpRows, PackedOrder::YUY2>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, flagLines);
}

void ConvertSharpAdaptiveUYVY(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;  // not used in this mode
  ConvertSharpAdaptivePacked<PlainSharpRows, PackedOrder::UYVY>(
      srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, flagLines);
}

void ConvertSharpAdaptivePlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)chromaWidthV;  // not used in this mode
  ConvertSharpAdaptivePlanar<PlainSharpRows>(srcY, srcU, srcV, dstY, dstU, dstV, width,
                                             chromaWidthU, height, srcModuloY, srcPitchU, srcPitchV,
                                             dstModuloY, dstPitchU, dstPitchV, flagLines);
}

}  // namespace velvane
