// SPDX-License-Identifier: MIT
#include "kernels/x86/field_shift_x86.h"

namespace velvane {

void DecideFieldShift_AVX512(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                             FieldShiftSums* scratch, uint8_t* decisions) {
  DecideFieldShift_AVX2(luma, pitch, width, height, sharp, scratch, decisions);
}
void DecideFieldShiftWords_AVX512(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height,
                                  int32_t depth, bool sharp, FieldShiftSums* scratch, uint8_t* decisions) {
  DecideFieldShiftWords_AVX2(luma, pitch, width, height, depth, sharp, scratch, decisions);
}

}  // namespace velvane
