// SPDX-License-Identifier: MIT
// The motion estimate's routines in AVX2 (kernels/motion_estimate.h): the
// same signatures, the same prefiltered fields, costs, vectors and fits as
// the plain routines for every size they take.
#pragma once

#include <cstdint>

#include "kernels/motion_estimate.h"

namespace velvane {

void PrefilterField_AVX2(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, int32_t parity,
                         uint16_t* field);

uint64_t MotionCost_AVX2(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height,
                         int32_t parity, int32_t bx, int32_t by, MotionVector v);

void EstimateMotion_AVX2(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height,
                         int32_t parity, const MotionVector* hint, MotionVector* work, MotionVector* vectors,
                         uint8_t* fits);

}  // namespace velvane
