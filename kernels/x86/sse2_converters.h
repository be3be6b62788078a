// The SSE2 paths: drivers of every mode, and the row kernels of Progressive
// and Interlaced mode.
//
// Declarations only, so plain files may include this header; the
// definitions are compiled with -msse2 and exist only in builds that define
// VELVANE_SSE2_PATHS. Call them only on a processor with SSE2.
//
// The drivers take the argument lists of their scalar twins and give the
// same bytes for every size: the kernels cover whole steps from the start of
// each blended line, the scalar tails of kernels/line_tails.h finish it.
//
// A kernel reads exactly the samples of its `steps` steps and writes exactly
// their output bytes; no pointer needs any alignment. A packed step reads 4
// luma bytes and 2 samples of each chroma line and writes 2 pairs (8 bytes);
// a chroma step reads and writes 8 samples. Mix31 and Mix71 put the heavier
// weight on line a (the nearer one), Mix35 on line b.
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"

namespace velvane {

// Argument list P.
void ConvertProgressiveYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertProgressiveUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertInterlacedYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);
void ConvertInterlacedUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                                int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch);

// Argument list Q.
void ConvertProgressivePlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                   uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                   int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                   int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                   int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV);
void ConvertInterlacedPlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                  uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                  int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                  int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                  int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV);

// Automatic and Test mode: argument list PT or QT, then the flag lines, used
// as the scalar twins use them (at least (width + 1) / 2 bytes each, or
// chromaWidth for planar output); every width from 4, every height from 8.
void ConvertAutomaticYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               uint32_t threshold, FlagLines flagLines);
void ConvertAutomaticUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                               uint32_t threshold, FlagLines flagLines);
void ConvertAutomaticPlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                 uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                 int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                                 int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                                 int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold,
                                 FlagLines flagLines);
void ConvertTestYUY2_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                          uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                          int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                          uint32_t threshold, FlagLines flagLines);
void ConvertTestUYVY_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                          uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                          int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                          uint32_t threshold, FlagLines flagLines);
void ConvertTestPlanar_SSE2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                            uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                            int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                            int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                            int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold,
                            FlagLines flagLines);

// Packed row kernels: luma line, U line a, U line b, V line a, V line b,
// destination line, steps.
void PackRowYUY2Mix31_SSE2(const uint8_t* luma, const uint8_t* nearU, const uint8_t* farU,
                           const uint8_t* nearV, const uint8_t* farV, uint8_t* dst,
                           uint32_t groups);
void PackRowUYVYMix31_SSE2(const uint8_t* luma, const uint8_t* nearU, const uint8_t* farU,
                           const uint8_t* nearV, const uint8_t* farV, uint8_t* dst,
                           uint32_t groups);
void PackRowYUY2Mix35_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);
void PackRowUYVYMix35_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);
void PackRowYUY2Mix71_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);
void PackRowUYVYMix71_SSE2(const uint8_t* luma, const uint8_t* ua, const uint8_t* ub,
                           const uint8_t* va, const uint8_t* vb, uint8_t* dst, uint32_t steps);

// Chroma row kernels: line a, line b, destination row, steps.
void ChromaRowMix31_SSE2(const uint8_t* nearLine, const uint8_t* farLine, uint8_t* dst,
                         uint32_t groups);
void ChromaRowMix35_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps);
void ChromaRowMix71_SSE2(const uint8_t* a, const uint8_t* b, uint8_t* dst, uint32_t steps);

}  // namespace velvane
