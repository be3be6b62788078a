// SPDX-License-Identifier: MIT
// The Adaptive decision from how far the fields stand apart
// (kernels/adaptive_decision.h) on AVX2 and on AVX-512 F, BW and VL: the
// same parameters, the same scratch (they use less of it) and the same
// decision bytes as the scalar routines, for every size and every input.
#pragma once

#include <cstdint>

#include "kernels/adaptive_decision.h"

namespace velvane {

void DecideFieldShift_AVX2(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                           FieldShiftSums* scratch, uint8_t* decisions);
void DecideFieldShiftWords_AVX2(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height,
                                int32_t depth, bool sharp, FieldShiftSums* scratch, uint8_t* decisions);

void DecideFieldShift_AVX512(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                             FieldShiftSums* scratch, uint8_t* decisions);
void DecideFieldShiftWords_AVX512(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height,
                                  int32_t depth, bool sharp, FieldShiftSums* scratch, uint8_t* decisions);

}  // namespace velvane
