// SPDX-License-Identifier: MIT
// The frame routines for samples of 9 to 16 bits, held in 16-bit words, in
// one table per instruction set, as kernels/routine_table.h holds the byte
// routines.
//
// Every word routine has one signature, whatever its layout: the 4:2:0
// source as three word planes, up to three destination planes as byte
// addresses (what each holds depends on the layout), every pitch in bytes
// and signed, the depth, and a scratch block of WordScratchBytes(width,
// height) bytes (comb flags and the chroma rows of packed layouts, every
// byte of them written before it is read; and Adaptive's decisions, which
// the caller writes before an Adaptive routine runs: see CarveWordScratch).
// Width >= 4 and height >= 8, and even pitches of the source, are the
// caller's promise.
//
// The layouts, h rows each, cw = (width + 1) / 2:
//   Planar16  Y (width words), U and V (cw words), samples at the low bits
//   P210      Y (width words), then U V interleaved (2 cw words), samples at
//             the high bits (shifted left by 16 - depth)
//   V210      one plane: 6 pixels in 4 little-endian 32-bit words,
//             Cb Y Cr / Y Cb Y / Cr Y Cb / Y Cr Y in 10-bit fields from the
//             low bits; V210RowBytes(width) bytes a row (a multiple of 128)
//
// Each source sample is taken as min(sample, maximum), so every output
// sample lies in 0..maximum and every path gives the same words for any
// input. The blends are the byte formulas on words; the comb threshold and
// the markers are the byte values shifted left by depth - 8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/routine_table.h"

namespace velvane {

struct WordDepth {
  int32_t bits = 10;          // 8 to 16
  uint16_t maximum = 1023;    // (1 << bits) - 1
  uint16_t threshold = 16;    // the 0..255 comb threshold << (bits - 8)
};

// The depth of `bits` with the 0..255 comb threshold scaled to it.
WordDepth MakeWordDepth(int32_t bits, uint32_t threshold);

#define VELVANE_WORD_PARAMETERS                                                          \
  const uint16_t *srcY, const uint16_t *srcU, const uint16_t *srcV, uint8_t *dst0,       \
      uint8_t *dst1, uint8_t *dst2, int32_t width, int32_t height, int32_t srcPitchY,     \
      int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch0, int32_t dstPitch1,         \
      int32_t dstPitch2, const WordDepth &depth, uint8_t *scratch
#define VELVANE_WORD_ARGUMENTS                                                            \
  srcY, srcU, srcV, dst0, dst1, dst2, width, height, srcPitchY, srcPitchU, srcPitchV,     \
      dstPitch0, dstPitch1, dstPitch2, depth, scratch

using WordRoutine = void (*)(VELVANE_WORD_PARAMETERS);


// Bytes of scratch a word routine needs for pictures of width x height.
size_t WordScratchBytes(int32_t width, int32_t height);

// Bytes of pixel data in a V210 row: 16 per 6 pixels, rounded up to 128.
constexpr int64_t V210RowBytes(int64_t width) { return (width + 47) / 48 * 128; }

struct WordRoutineEntry {
  WordRoutine routine = nullptr;
  const char* name = nullptr;

  bool present() const { return routine != nullptr; }
};

struct WordRoutineTable {
  const char* instructionSet = nullptr;  // "scalar", "SSE2", "AVX2", "AVX512"
  WordRoutineEntry cells[kSitings][kFilters][kModes][kWordLayouts];

  const WordRoutineEntry& At(Filter f, Mode m, Layout l, Siting s = Siting::Centre) const {
    return cells[static_cast<int>(s)][static_cast<int>(f)][static_cast<int>(m)]
                [WordLayoutIndex(l)];
  }
  WordRoutineEntry& At(Filter f, Mode m, Layout l, Siting s = Siting::Centre) {
    return cells[static_cast<int>(s)][static_cast<int>(f)][static_cast<int>(m)]
                [WordLayoutIndex(l)];
  }
  void Put(Filter f, Mode m, Layout l, Siting s, WordRoutine r, const char* name) {
    WordRoutineEntry& e = At(f, m, l, s);
    e.routine = r;
    e.name = name;
  }
};

// The scalar word table, complete (kernels/scalar_table.cpp).
const WordRoutineTable& ScalarWordRoutines();

}  // namespace velvane
