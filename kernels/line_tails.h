// SPDX-License-Identifier: MIT
// The scalar pair and column loops that finish every line.
//
// A row kernel covers whole steps from the start of a line; these finish the
// line from where it stopped (the scalar kernel set stops at the start),
// with the plain blend formulas, so every instruction set writes every byte
// of every size and the same bytes. They live in a file compiled without
// vector flags and are called, not inlined, from the schedules.
#pragma once

#include <cstdint>

#include "kernels/comb_schedule.h"
#include "kernels/layout.h"
#include "kernels/line_schedule.h"

namespace velvane {

// Writes pairs firstPair .. (width + 1) / 2 - 1 of a packed line. Pair x
// takes luma samples 2x and 2x + 1 (the last pair of an odd width repeats the
// last sample, so nothing past the row is read) and, for U and V, `blend` of
// column x of lines a and b; Blend::Copy takes line a and reads no b line.
void PackLineTail(Layout order, Blend blend, const uint8_t* luma, const uint8_t* ua,
                  const uint8_t* ub, const uint8_t* va, const uint8_t* vb, uint8_t* dst,
                  int32_t firstPair, int32_t width);

// Writes samples first .. count - 1 of a chroma row: `blend` of lines a and b,
// or line a for Blend::Copy.
void ChromaRowTail(Blend blend, const uint8_t* a, const uint8_t* b, uint8_t* dst, int32_t first,
                   int32_t count);

// Middle lines of Automatic and Test mode, from a column on, as those modes
// write them: each
// column first stores the flag of m.computed, if the line computes one, then
// reads its two flags. Packed: pairs firstPair .. (width + 1) / 2 - 1 from
// luma row m.line. Planar: columns first .. count - 1 of both chroma rows.
void PackMiddleLineTail(Layout order, CombMode mode, const MiddleLine& m,
                        const ChromaSource& c, const uint8_t* luma, uint8_t* dst,
                        int32_t firstPair, int32_t width, uint8_t threshold);
void ChromaMiddleLineTail(CombMode mode, const MiddleLine& m, const ChromaSource& c,
                          uint8_t* dstU, uint8_t* dstV, int32_t first, int32_t count,
                          uint8_t threshold);

// The same at the top siting (see TopMiddleRows).
void PackTopMiddleLineTail(Layout order, CombMode mode, const TopMiddleRows& r,
                           const uint8_t* luma, uint8_t* dst, int32_t firstPair, int32_t width,
                           uint8_t threshold);
void ChromaTopMiddleLineTail(CombMode mode, const TopMiddleRows& r, uint8_t* dstU,
                             uint8_t* dstV, int32_t first, int32_t count, uint8_t threshold);
// Stores the comb flags of columns first .. count - 1 of chroma line k, for
// the lines l around k.
void CombFlagsTail(const CombLines& l, uint8_t* flags, int32_t first, int32_t count,
                   uint8_t threshold);

}  // namespace velvane
