// SPDX-License-Identifier: MIT
// The frames of Automatic and Test mode, written once for every instruction
// set: the schedule and flag ring of kernels/comb_schedule.h run with the
// kernel set K of kernels/frame_schedule.h, which for these modes also has
//   template <Layout O, CombMode F, Blend B, bool kComputes>
//     int32_t PackMiddle(const MiddleLine&, const ChromaSource&, luma, dst, width, threshold)
//   template <CombMode F, Blend B, bool kComputes>
//     int32_t ChromaMiddle(const MiddleLine&, const ChromaSource&, dstU, dstV, count, threshold)
//   int32_t CombFlags(const CombLines&, flags, count, threshold)
//   template <Layout O, CombMode F, bool kComputes>
//     int32_t PackTopMiddle(const TopMiddleRows&, luma, dst, width, threshold)
//   template <CombMode F, bool kComputes>
//     int32_t ChromaTopMiddle(const TopMiddleRows&, dstU, dstV, count, threshold)
// (the last two for the top siting, kTop) each returning the columns (pairs)
// it did from the start of the line; the
// scalar column loops of kernels/line_tails.h do the rest, the flags of
// their columns included. Lines made as in Interlaced mode take the
// Interlaced schedule of kernels/frame_schedule.h, at the top siting the
// top Interlaced one.
#pragma once

#include <cstdint>

#include "kernels/comb_schedule.h"
#include "kernels/frame_schedule.h"
#include "kernels/line_tails.h"

namespace velvane {

// Whether a top-sited middle line's frame and field values are the same rows.
// Internal linkage, as every inline function that vector files compile.
namespace {
inline bool SameCandidates(const TopMiddleRows& r) {
  return r.frameU[0] == r.fieldU[0] && r.frameU[1] == r.fieldU[1] &&
         r.frameV[0] == r.fieldV[0] && r.frameV[1] == r.fieldV[1];
}
}  // namespace

template <class K>
inline void StoreCombFlags(const CombLines& l, uint8_t* flags, int32_t count, uint8_t threshold) {
  const int32_t done = K::CombFlags(l, flags, count, threshold);
  if (done < count) CombFlagsTail(l, flags, done, count, threshold);
}

template <class K, Layout O, CombMode F, bool kTop = false>
struct PackedCombWriter {
  ChromaSource chroma;
  const uint8_t* srcY;
  int32_t srcPitchY;
  uint8_t* dst;
  int32_t dstPitch;
  int32_t width;
  int32_t chromaLines;
  uint8_t threshold;

  void InterlacedLine(int32_t d) {
    ScheduledPackedLine<K, O>(
        kTop ? InterlacedTopRecipe(d, chromaLines) : InterlacedRecipe(d, chromaLines),
        RowAt(srcY, srcPitchY, d), chroma, RowAt(dst, dstPitch, d), width);
  }

  void FlagLine(int32_t k, uint8_t* flags) {
    StoreCombFlags<K>(CombLinesAround(chroma, k), flags, (width + 1) >> 1, threshold);
  }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    const uint8_t* luma = RowAt(srcY, srcPitchY, m.line);
    uint8_t* out = RowAt(dst, dstPitch, m.line);
    if constexpr (kTop) {
      const TopMiddleRows r = TopMiddleRowsOf(m, chroma, chromaLines);
      if (F == CombMode::Automatic && !kComputes && SameCandidates(r)) {
        // A line on c(2g) copies it in either field: no flag changes it.
        ScheduledPackedLine<K, O>(ProgressiveTopRecipe(m.line, chromaLines), luma, chroma, out,
                                  width);
        return;
      }
      const int32_t done =
          K::template PackTopMiddle<O, F, kComputes>(r, luma, out, width, threshold);
      if (done < (width + 1) >> 1)
        PackTopMiddleLineTail(O, F, r, luma, out, done, width, threshold);
      return;
    }
    const int32_t done =
        K::template PackMiddle<O, F, B, kComputes>(m, chroma, luma, out, width, threshold);
    if (done < (width + 1) >> 1) PackMiddleLineTail(O, F, m, chroma, luma, out, done, width, threshold);
  }
};

template <class K, CombMode F, bool kTop = false>
struct PlanarCombWriter {
  ChromaSource chroma;
  uint8_t* dstU;
  uint8_t* dstV;
  int32_t dstPitchU;
  int32_t dstPitchV;
  int32_t chromaWidth;
  int32_t chromaLines;
  uint8_t threshold;

  void InterlacedLine(int32_t d) {
    const LineRecipe r =
        kTop ? InterlacedTopRecipe(d, chromaLines) : InterlacedRecipe(d, chromaLines);
    ScheduledChromaRow<K>(r, chroma.u, chroma.pitchU, RowAt(dstU, dstPitchU, d),
                          chromaWidth);
    ScheduledChromaRow<K>(r, chroma.v, chroma.pitchV, RowAt(dstV, dstPitchV, d),
                          chromaWidth);
  }

  void FlagLine(int32_t k, uint8_t* flags) {
    StoreCombFlags<K>(CombLinesAround(chroma, k), flags, chromaWidth, threshold);
  }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    uint8_t* u = RowAt(dstU, dstPitchU, m.line);
    uint8_t* v = RowAt(dstV, dstPitchV, m.line);
    if constexpr (kTop) {
      const TopMiddleRows r = TopMiddleRowsOf(m, chroma, chromaLines);
      if (F == CombMode::Automatic && !kComputes && SameCandidates(r)) {
        const LineRecipe same = ProgressiveTopRecipe(m.line, chromaLines);
        ScheduledChromaRow<K>(same, chroma.u, chroma.pitchU, u, chromaWidth);
        ScheduledChromaRow<K>(same, chroma.v, chroma.pitchV, v, chromaWidth);
        return;
      }
      const int32_t done =
          K::template ChromaTopMiddle<F, kComputes>(r, u, v, chromaWidth, threshold);
      if (done < chromaWidth) ChromaTopMiddleLineTail(F, r, u, v, done, chromaWidth, threshold);
      return;
    }
    const int32_t done =
        K::template ChromaMiddle<F, B, kComputes>(m, chroma, u, v, chromaWidth, threshold);
    if (done < chromaWidth) ChromaMiddleLineTail(F, m, chroma, u, v, done, chromaWidth, threshold);
  }
};

// kTop: the top siting's lines (kernels/line_schedule.h, TopMiddleRows).
template <class K, Layout O, CombMode F, bool kTop = false>
void ConvertCombPacked(VELVANE_PACKED_PARAMETERS) {
  PackedCombWriter<K, O, F, kTop> w{{srcU, srcV, srcPitchU, srcPitchV},
                              srcY,
                              srcPitchY,
                              dst,
                              dstPitch,
                              width,
                              (height + 1) >> 1,
                              static_cast<uint8_t>(threshold)};
  RunCombSchedule(w, flagLines, height);
}

template <class K, CombMode F, bool kTop = false>
void ConvertCombPlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)chromaWidthV;
  K::CopyLuma(srcY, dstY, width, height, srcModuloY, dstModuloY);
  PlanarCombWriter<K, F, kTop> w{{srcU, srcV, srcPitchU, srcPitchV},
                           dstU,
                           dstV,
                           dstPitchU,
                           dstPitchV,
                           chromaWidthU,
                           (height + 1) >> 1,
                           static_cast<uint8_t>(threshold)};
  RunCombSchedule(w, flagLines, height);
}

}  // namespace velvane
