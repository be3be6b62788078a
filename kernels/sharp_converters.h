// The frame routines of the sharp filter (kernels/sharp_filter.h), one per
// mode and layout, and their vector twins.
//
// Each call makes the whole destination frame, as the bilinear routines of
// the same mode and layout do, with the same argument lists as their vector
// twins: packed routines take luma pitches, planar ones luma modulos; every
// pitch may be negative; Automatic and Adaptive take, last, the three flag
// lines as scratch (at least (width + 1) / 2 bytes each). Width >= 4 and
// height >= 8 are the caller's promise. Test mode has no sharp routine: it
// shows the comb detector's marks, which the filter does not change.
//
// Declarations only, so plain files may include this header. The _SSE2 and
// _AVX2 twins exist in builds that define VELVANE_SSE2_PATHS and
// VELVANE_AVX2_PATHS; call them only on a processor (and, for AVX2, an
// operating system) that has the instruction set. They give the bytes of the
// scalar routines for every size.
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"

namespace velvane {

// The scalar routines.

void ConvertSharpProgressiveYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertSharpProgressiveUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertSharpProgressivePlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                   uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                   int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                   int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                   int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV);
void ConvertSharpInterlacedYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertSharpInterlacedUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertSharpInterlacedPlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                  uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                  int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                  int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                  int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV);
void ConvertSharpAutomaticYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               uint32_t threshold, FlagLines scratch);
void ConvertSharpAutomaticUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               uint32_t threshold, FlagLines scratch);
void ConvertSharpAutomaticPlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                 int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                 int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold,
                                 FlagLines scratch);
void ConvertSharpAdaptiveYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                              FlagLines scratch);
void ConvertSharpAdaptiveUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                              FlagLines scratch);
void ConvertSharpAdaptivePlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                int32_t dstPitchU, int32_t dstPitchV, FlagLines scratch);

// SSE2 twins (kernels/x86/sharp_sse2.cpp).

void ConvertSharpProgressiveYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                      uint8_t* dst, int32_t width, int32_t height,
                                      int32_t srcPitchY, int32_t srcPitchU, int32_t srcPitchV,
                                      int32_t dstPitch);
void ConvertSharpProgressiveUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                      uint8_t* dst, int32_t width, int32_t height,
                                      int32_t srcPitchY, int32_t srcPitchU, int32_t srcPitchV,
                                      int32_t dstPitch);
void ConvertSharpProgressivePlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU,
                                        const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                                        uint8_t* dstV, int32_t width, int32_t chromaWidthU,
                                        int32_t chromaWidthV, int32_t height, int32_t srcModuloY,
                                        int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                        int32_t dstPitchU, int32_t dstPitchV);
void ConvertSharpInterlacedYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                     uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                     int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertSharpInterlacedUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                     uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                     int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertSharpInterlacedPlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU,
                                       const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                                       uint8_t* dstV, int32_t width, int32_t chromaWidthU,
                                       int32_t chromaWidthV, int32_t height, int32_t srcModuloY,
                                       int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                       int32_t dstPitchU, int32_t dstPitchV);
void ConvertSharpAutomaticYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                    uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                    int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                    uint32_t threshold, FlagLines scratch);
void ConvertSharpAutomaticUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                    uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                    int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                    uint32_t threshold, FlagLines scratch);
void ConvertSharpAutomaticPlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                      uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                      int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                      int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                      int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold,
                                      FlagLines scratch);
void ConvertSharpAdaptiveYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                   uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                   int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                   FlagLines scratch);
void ConvertSharpAdaptiveUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                   uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                   int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                   FlagLines scratch);
void ConvertSharpAdaptivePlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                     uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                     int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                     int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                     int32_t dstPitchU, int32_t dstPitchV, FlagLines scratch);

// AVX2 twins (kernels/x86/sharp_avx2.cpp).

void ConvertSharpProgressiveYUY2_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                      uint8_t* dst, int32_t width, int32_t height,
                                      int32_t srcPitchY, int32_t srcPitchU, int32_t srcPitchV,
                                      int32_t dstPitch);
void ConvertSharpProgressiveUYVY_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                      uint8_t* dst, int32_t width, int32_t height,
                                      int32_t srcPitchY, int32_t srcPitchU, int32_t srcPitchV,
                                      int32_t dstPitch);
void ConvertSharpProgressivePlanar_AVX2(const uint8_t* srcY, const uint8_t* srcU,
                                        const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                                        uint8_t* dstV, int32_t width, int32_t chromaWidthU,
                                        int32_t chromaWidthV, int32_t height, int32_t srcModuloY,
                                        int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                        int32_t dstPitchU, int32_t dstPitchV);
void ConvertSharpInterlacedYUY2_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                     uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                     int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertSharpInterlacedUYVY_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                     uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                     int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertSharpInterlacedPlanar_AVX2(const uint8_t* srcY, const uint8_t* srcU,
                                       const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                                       uint8_t* dstV, int32_t width, int32_t chromaWidthU,
                                       int32_t chromaWidthV, int32_t height, int32_t srcModuloY,
                                       int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                       int32_t dstPitchU, int32_t dstPitchV);
void ConvertSharpAutomaticYUY2_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                    uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                    int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                    uint32_t threshold, FlagLines scratch);
void ConvertSharpAutomaticUYVY_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                    uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                    int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                    uint32_t threshold, FlagLines scratch);
void ConvertSharpAutomaticPlanar_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                      uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                      int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                      int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                      int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold,
                                      FlagLines scratch);
void ConvertSharpAdaptiveYUY2_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                   uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                   int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                   FlagLines scratch);
void ConvertSharpAdaptiveUYVY_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                   uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                   int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                                   FlagLines scratch);
void ConvertSharpAdaptivePlanar_AVX2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                     uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                     int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                     int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                     int32_t dstPitchU, int32_t dstPitchV, FlagLines scratch);
}  // namespace velvane
