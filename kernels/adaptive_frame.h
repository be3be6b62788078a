// SPDX-License-Identifier: MIT
// Adaptive mode's frames, written once over a kernel set K (the row kernels
// of Progressive and Interlaced, kernels/frame_schedule.h): each block of
// chroma samples takes the Progressive or the Interlaced value, as the
// frame's decisions say (kernels/adaptive_blocks.h), one run of blocks with
// one choice at a time.
//
// Internal linkage: each instruction set's file builds its own copy.
#pragma once

#include <cstdint>

#include "kernels/adaptive_blocks.h"
#include "kernels/frame_schedule.h"
#include "kernels/line_schedule.h"
#include "kernels/routine_table.h"
#include "kernels/row_address.h"

namespace velvane {
namespace {

// Both candidate recipes of destination lines 2m and 2m + 1.
struct PairRecipes {
  int32_t lines;  // 1 for the last line of an odd height
  LineRecipe progressive[2];
  LineRecipe interlaced[2];
};

template <bool kTop>
PairRecipes RecipesOfPair(int32_t m, int32_t height, int32_t chromaLines) {
  PairRecipes p;
  p.lines = 2 * m + 1 < height ? 2 : 1;
  for (int32_t i = 0; i < 2; ++i) {
    const int32_t d = 2 * m + i;
    p.progressive[i] =
        kTop ? ProgressiveTopRecipe(d, chromaLines) : ProgressiveRecipe(d, chromaLines);
    p.interlaced[i] = kTop ? InterlacedTopRecipe(d, chromaLines) : InterlacedRecipe(d, chromaLines);
  }
  return p;
}

struct BlockColumns {
  int32_t begin, end;  // chroma columns
};

inline BlockColumns ColumnsOf(int32_t block, int32_t chromaWidth) {
  const int32_t begin = block * kAdaptiveBlock;
  const int32_t end = begin + kAdaptiveBlock;
  return {begin, end < chromaWidth ? end : chromaWidth};
}

// Hands each run of blocks with one choice, line by line, to write(line,
// columns, recipe); kTop takes the top siting's recipes (the choices do not
// depend on the siting).
template <bool kTop, class WriteFn>
void RunAdaptiveRuns(int32_t height, int32_t chromaWidth, FlagLines flags, WriteFn write) {
  const int32_t blocks = AdaptiveBlocks(chromaWidth), chromaLines = (height + 1) >> 1;
  for (int32_t m = 0; m < chromaLines; ++m) {
    const PairRecipes recipes = RecipesOfPair<kTop>(m, height, chromaLines);
    const uint8_t* choices = PairDecisions(flags, m, blocks);
    for (int32_t i = 0; i < recipes.lines; ++i) {
      ForEachRun(choices, blocks, [&](int32_t first, int32_t end, bool interlaced) {
        const BlockColumns cols{ColumnsOf(first, chromaWidth).begin,
                                ColumnsOf(end - 1, chromaWidth).end};
        write(2 * m + i, cols, interlaced ? recipes.interlaced[i] : recipes.progressive[i]);
      });
    }
  }
}

template <class K, Layout O, bool kTop>
void ConvertAdaptivePackedFrame(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;
  auto write = [&](int32_t d, BlockColumns cols, LineRecipe r) {
    // The block's pairs as a line of their own; an odd last pair repeats the
    // row's last luma sample.
    const int32_t lastPixel = 2 * cols.end < width ? 2 * cols.end : width;
    const ChromaSource chroma{srcU + cols.begin, srcV + cols.begin, srcPitchU, srcPitchV};
    ScheduledPackedLine<K, O>(r, RowAt(srcY, srcPitchY, d) + 2 * cols.begin, chroma,
                              RowAt(dst, dstPitch, d) + 4 * cols.begin,
                              lastPixel - 2 * cols.begin);
  };
  RunAdaptiveRuns<kTop>(height, (width + 1) >> 1, flagLines, write);
}

template <class K, bool kTop>
void ConvertAdaptivePlanarFrame(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)chromaWidthV;
  const int32_t chromaWidth = chromaWidthU;
  K::CopyLuma(srcY, dstY, width, height, srcModuloY, dstModuloY);
  auto write = [&](int32_t d, BlockColumns cols, LineRecipe r) {
    const int32_t count = cols.end - cols.begin;
    ScheduledChromaRow<K>(r, srcU + cols.begin, srcPitchU, RowAt(dstU, dstPitchU, d) + cols.begin,
                          count);
    ScheduledChromaRow<K>(r, srcV + cols.begin, srcPitchV, RowAt(dstV, dstPitchV, d) + cols.begin,
                          count);
  };
  RunAdaptiveRuns<kTop>(height, chromaWidth, flagLines, write);
}

}  // namespace
}  // namespace velvane
