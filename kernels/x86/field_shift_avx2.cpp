// SPDX-License-Identifier: MIT
// The decision from how far the fields stand apart on AVX2: lines in
// vectors of 32 byte or 16 word columns (field_shift_steps.h), pairs and
// regions as the shared outline sums them (field_shift_outline.h).
// Pictures narrower than one vector, and words above 12 bits, whose terms
// leave 16-bit lanes, take the scalar routine.
#include "kernels/x86/field_shift_x86.h"

#include "kernels/x86/field_shift_outline.h"
#include "kernels/x86/field_shift_steps.h"

namespace velvane {

using field_shift::Avx2Ops;
using field_shift::AvxPair;

void DecideFieldShift_AVX2(const uint8_t* luma, int32_t pitch, int32_t width, int32_t height, bool sharp,
                           FieldShiftSums* scratch, uint8_t* decisions) {
  if (width < Avx2Ops::kBytes) {
    DecideFieldShift(luma, pitch, width, height, sharp, scratch, decisions);
    return;
  }
  field_shift::DecideByPairs(luma, pitch, width, height, sharp, scratch, decisions,
                             [&](const uint8_t* const* top, const uint8_t* const* bottom, int64_t* cells) {
                               AvxPair<Avx2Ops, 32, true>(top, bottom, width, cells, Avx2Ops::Zero());
                             });
}

void DecideFieldShiftWords_AVX2(const uint16_t* luma, int32_t pitch, int32_t width, int32_t height,
                                int32_t depth, bool sharp, FieldShiftSums* scratch, uint8_t* decisions) {
  if (width < Avx2Ops::kBytes / 2 || depth > 12) {
    DecideFieldShiftWords(luma, pitch, width, height, depth, sharp, scratch, decisions);
    return;
  }
  const __m256i maximum = _mm256_set1_epi16(static_cast<int16_t>((1 << depth) - 1));
  field_shift::DecideByPairs(luma, pitch, width, height, sharp, scratch, decisions,
                             [&](const uint16_t* const* top, const uint16_t* const* bottom, int64_t* cells) {
                               if (depth <= 10)
                                 AvxPair<Avx2Ops, 16, true>(top, bottom, width, cells, maximum);
                               else
                                 AvxPair<Avx2Ops, 16, false>(top, bottom, width, cells, maximum);
                             });
}

}  // namespace velvane
