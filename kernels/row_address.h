// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace velvane {

// The address of row `row` of a byte plane whose first row is at `first`,
// rows `pitch` bytes apart (negative for bottom-up planes). Internal
// linkage: files compiled with vector flags include it too.
namespace {
inline const uint8_t* RowAt(const uint8_t* first, int32_t pitch, int32_t row) {
  return first + static_cast<intptr_t>(row) * pitch;
}
inline uint8_t* RowAt(uint8_t* first, int32_t pitch, int32_t row) {
  return first + static_cast<intptr_t>(row) * pitch;
}
}  // namespace

}  // namespace velvane
