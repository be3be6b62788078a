// SPDX-License-Identifier: MIT
// The Adaptive decision from how far the fields stand apart
// (kernels/adaptive_decision.h) on NEON: the same arguments, the same
// scratch (at most FieldShiftScratchSize entries) and the same decision
// bytes as DecideFieldShift and DecideFieldShiftWords, for every size, pitch
// and input.
//
// Declarations only, so plain files may include this header; the
// definitions exist only in builds for aarch64.
#pragma once

#include <cstdint>

#include "kernels/adaptive_decision.h"

namespace velvane {

void DecideFieldShift_NEON(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                           FieldShiftSums* scratch, uint8_t* decisions);

void DecideFieldShiftWords_NEON(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height,
                                int32_t depth, bool sharp, FieldShiftSums* scratch, uint8_t* decisions);

}  // namespace velvane
