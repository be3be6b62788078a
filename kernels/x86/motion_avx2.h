// SPDX-License-Identifier: MIT
// The motion-compensated chroma's routines in AVX2 (kernels/motion_estimate.h,
// kernels/motion_chroma.h): the same signatures, the same prefiltered fields,
// costs, vectors, fits and chroma bytes as the plain routines for every size
// they take.
#pragma once

#include <cstdint>

#include "kernels/motion_chroma.h"
#include "kernels/motion_estimate.h"

namespace velvane {

void PrefilterField_AVX2(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, int32_t parity,
                         uint16_t* field);

uint64_t MotionCost_AVX2(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height,
                         int32_t parity, int32_t bx, int32_t by, MotionVector v);

void EstimateMotion_AVX2(const uint16_t* from, const uint16_t* to, int32_t width, int32_t height,
                         int32_t parity, const MotionVector* hint, MotionVector* work, MotionVector* vectors,
                         uint8_t* fits);

// RebuildMotionChroma's bytes (the workspace's estimates and lines, as the
// plain rebuild leaves them).
void RebuildMotionChroma_AVX2(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                              int32_t width, int32_t height, const uint8_t* decisions, MotionWorkspace* workspace,
                              uint8_t* u, uint8_t* v, int32_t pitch);

}  // namespace velvane
