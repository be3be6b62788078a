// SPDX-License-Identifier: MIT
#include "kernels/row_primitives.h"

#include <cstring>

namespace velvane {

// Rows are addressed as start + r * step rather than by stepping a pointer
// past the last row, which for bottom-up planes would leave the plane.
void CopyPlane(const uint8_t* src, uint8_t* dst, int32_t wordsPerRow, int32_t rows,
               int32_t srcModulo, int32_t dstModulo) {
  // Widening before multiplying keeps the byte count out of 32-bit arithmetic.
  const size_t bytes = 4 * static_cast<size_t>(wordsPerRow);
  // The modulo counts from the end of the copied bytes, so adding them back gives the pitch: 180
  // words with modulo 48 step 768 bytes, and a bottom-up plane with modulo -1440 steps -720.
  const intptr_t srcStep = static_cast<intptr_t>(bytes) + srcModulo;
  const intptr_t dstStep = static_cast<intptr_t>(bytes) + dstModulo;
  for (int32_t r = 0; r < rows; ++r) std::memcpy(dst + r * dstStep, src + r * srcStep, bytes);
}

void CopyPlaneAnyWidth(const uint8_t* src, uint8_t* dst, int32_t bytesPerRow, int32_t rows,
                       int32_t srcModulo, int32_t dstModulo) {
  const size_t bytes = static_cast<size_t>(bytesPerRow);
  const intptr_t srcStep = static_cast<intptr_t>(bytes) + srcModulo;
  const intptr_t dstStep = static_cast<intptr_t>(bytes) + dstModulo;
  for (int32_t r = 0; r < rows; ++r) std::memcpy(dst + r * dstStep, src + r * srcStep, bytes);
}

void CopyLumaPlane(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                   int32_t srcModulo, int32_t dstModulo) {
  // Either branch restores the same row length, so the modulos pass unchanged: width 720 goes as
  // 180 words, width 722 as 722 bytes.
  if (width % 4 == 0)
    CopyPlane(src, dst, width / 4, height, srcModulo, dstModulo);
  else
    CopyPlaneAnyWidth(src, dst, width, height, srcModulo, dstModulo);
}

void PackRowYUY2(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                 int32_t pairs) {
  // Two luma samples share one chroma sample: pair 3 takes luma 6 and 7 with chroma 3 and fills
  // bytes 12 to 15.
  for (int32_t i = 0; i < pairs; ++i) {
    dst[4 * i + 0] = luma[2 * i];
    dst[4 * i + 1] = u[i];
    dst[4 * i + 2] = luma[2 * i + 1];
    dst[4 * i + 3] = v[i];
  }
}

void PackRowUYVY(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                 int32_t pairs) {
  // Chroma takes the even bytes here: pair 1 writes u[1], luma[2], v[1], luma[3] to bytes 4 to 7.
  for (int32_t i = 0; i < pairs; ++i) {
    dst[4 * i + 0] = u[i];
    dst[4 * i + 1] = luma[2 * i];
    dst[4 * i + 2] = v[i];
    dst[4 * i + 3] = luma[2 * i + 1];
  }
}

}  // namespace velvane
