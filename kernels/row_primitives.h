// SPDX-License-Identifier: MIT
// Plane copies and packed 4:2:2 line packing used by every converter.
//
// A plane is described by its first row and a modulo: the distance from the
// end of the bytes copied in one row to the start of the next (pitch minus
// bytes per row, negative for bottom-up planes). Counts are at least 1.
#pragma once

#include <cstdint>

namespace velvane {

// Copies rows of 4 * wordsPerRow bytes.
void CopyPlane(const uint8_t* src, uint8_t* dst, int32_t wordsPerRow, int32_t rows,
               int32_t srcModulo, int32_t dstModulo);

// Copies rows of any byte count.
void CopyPlaneAnyWidth(const uint8_t* src, uint8_t* dst, int32_t bytesPerRow, int32_t rows,
                       int32_t srcModulo, int32_t dstModulo);

// Copies the luma plane of a planar frame: in 4-byte words whenever the
// width allows, otherwise byte rows.
void CopyLumaPlane(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                   int32_t srcModulo, int32_t dstModulo);

// Writes `pairs` 4-byte pairs Y0 U Y1 V from 2 * pairs luma bytes and `pairs`
// bytes of each chroma line.
void PackRowYUY2(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                 int32_t pairs);

// The same in the byte order U Y0 V Y1.
void PackRowUYVY(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                 int32_t pairs);

}  // namespace velvane
