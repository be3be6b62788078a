// The SSE2 twins of Adaptive mode.
//
// Declarations only, so plain files may include this header; the
// definitions are compiled with -msse2 and exist only in builds that define
// VELVANE_SSE2_PATHS. Call them only on a processor with SSE2.
//
// They take the argument lists of their scalar twins and, last, the three
// flag lines the scalar twins use as scratch space (at least
// (width + 1) / 2 bytes each), and give the same bytes for every size.
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"

namespace velvane {

void ConvertAdaptiveYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                              FlagLines scratch);
void ConvertAdaptiveUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                              FlagLines scratch);
void ConvertAdaptivePlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                int32_t dstPitchU, int32_t dstPitchV, FlagLines scratch);

}  // namespace velvane
