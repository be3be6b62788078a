// The scalar 4:2:0 to 4:2:2 converters, one per mode and layout.
//
// Each call makes the whole destination frame. Packed routines take luma
// pitches; planar routines take luma modulos (pitch minus width), which they
// hand on to the plane copies. Chroma planes are always addressed by pitch.
// Every pitch may be negative. Width >= 4 and height >= 8 are the caller's
// promise; nothing is checked, nothing is allocated, nothing is reported.
//
// The blends compute Mix31, Mix35 and Mix71 by their formulas rather than by
// lookups in the filter's weight tables (same values), which the compiler
// turns into vector code. Automatic, Test and Adaptive use the three flag
// lines (at least (width + 1) / 2 bytes each) as scratch space, so one
// converter object serves one call at a time.
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"
#include "kernels/weight_tables.h"

namespace velvane {

class ScalarConverter {
 public:
  ScalarConverter(const WeightTables& tables, FlagLines flagLines)
      : tables_(tables), flagLines_(flagLines) {}

  const WeightTables& tables() const { return tables_; }

  // Argument list P.
  void ConvertProgressiveYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) const;
  void ConvertProgressiveUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) const;
  void ConvertInterlacedYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                             uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                             int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) const;
  void ConvertInterlacedUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                             uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                             int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) const;

  // Argument list Q.
  void ConvertProgressivePlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                                int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                                int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                                int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV) const;
  void ConvertInterlacedPlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                               uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                               int32_t chromaWidthU, int32_t chromaWidthV, int32_t height,
                               int32_t srcModuloY, int32_t srcPitchU, int32_t srcPitchV,
                               int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV) const;

  // Argument list PT: list P, then the comb threshold (low byte used).
  void ConvertAutomaticYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                            uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                            int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                            uint32_t threshold) const;
  void ConvertAutomaticUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                            uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                            int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                            uint32_t threshold) const;
  void ConvertTestYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                       uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                       int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                       uint32_t threshold) const;
  void ConvertTestUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                       uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                       int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch,
                       uint32_t threshold) const;

  // Adaptive mode, which has no threshold: list P, and list Q with one chroma
  // width for both planes.
  void ConvertAdaptiveYUY2(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                           uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                           int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) const;
  void ConvertAdaptiveUYVY(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                           uint8_t* dst, int32_t width, int32_t height, int32_t srcPitchY,
                           int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) const;
  void ConvertAdaptivePlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                             uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                             int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                             int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                             int32_t dstPitchU, int32_t dstPitchV) const;

  // The scratch lines, for the vector twins of Automatic, Test and Adaptive.
  FlagLines flagLines() const { return flagLines_; }

  // Argument list QT: one chroma width for both planes, then the threshold.
  void ConvertAutomaticPlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                              uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                              int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                              int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                              int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold) const;
  void ConvertTestPlanar(const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                         uint8_t* dstY, uint8_t* dstU, uint8_t* dstV, int32_t width,
                         int32_t chromaWidth, int32_t height, int32_t srcModuloY,
                         int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                         int32_t dstPitchU, int32_t dstPitchV, uint32_t threshold) const;

 private:
  const WeightTables& tables_;
  FlagLines flagLines_;
};

// The comb detector: fires when m stands out from both vertical neighbours p
// and n, in the same direction, by at least t. A difference equal to t counts.
// Written with bitwise operators so that it compiles without branches.
inline bool CombTest(uint8_t p, uint8_t m, uint8_t n, uint8_t t) {
  const int up = p - m;
  const int down = n - m;
  const bool farEnough = ((up < 0 ? -up : up) >= t) & ((down < 0 ? -down : down) >= t);
  const bool extremum = ((up > 0) & (down > 0)) | ((up < 0) & (down < 0));
  return farEnough & extremum;
}

}  // namespace velvane
