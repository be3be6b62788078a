// SPDX-License-Identifier: MIT
// The frames of Automatic and Test mode, written once for every instruction
// set and every byte layout: the schedule and flag ring of
// kernels/comb_schedule.h run with the kernel set K of
// kernels/frame_schedule.h into one of its sinks. For these modes K also has
//   int32_t CombFlags(const CombLines&, flags, count, threshold)
//   template <CombMode F, Blend B, bool kComputes>
//     int32_t ChromaMiddle(const MiddleLine&, const ChromaSource&, dstU, dstV, count, threshold)
//   template <CombMode F, bool kComputes>
//     int32_t ChromaTopMiddle(const TopMiddleRows&, dstU, dstV, count, threshold)
// (the last for the top siting, kTop), the chroma of a middle line, which a
// packed sink makes into its chunk buffers and packs; and it may have the
// fused steps that a packed middle line then takes instead:
//   template <Layout O, CombMode F, Blend B, bool kComputes>
//     int32_t PackMiddle(const MiddleLine&, const ChromaSource&, luma, dst, width, threshold)
//   template <Layout O, CombMode F, bool kComputes>
//     int32_t PackTopMiddle(const TopMiddleRows&, luma, dst, width, threshold)
// Each returns the columns (pairs) it did from the start of the line; the
// scalar column loops of kernels/line_tails.h do the rest, the flags of
// their columns included. Lines made as in Interlaced mode take the
// Interlaced recipes of kernels/frame_schedule.h, at the top siting the top
// Interlaced ones.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "kernels/comb_schedule.h"
#include "kernels/frame_schedule.h"
#include "kernels/line_tails.h"

namespace velvane {

// Internal linkage, as every inline function that vector files compile.
namespace {

// Whether a top-sited middle line's frame and field values are the same rows.
inline bool SameCandidates(const TopMiddleRows& r) {
  return r.frameU[0] == r.fieldU[0] && r.frameU[1] == r.fieldU[1] &&
         r.frameV[0] == r.fieldV[0] && r.frameV[1] == r.fieldV[1];
}

// The same lines from column x on. The comb lines are set only where the
// line computes flags.
inline ChromaSource Advance(const ChromaSource& c, int32_t x) {
  return {c.u + x, c.v + x, c.pitchU, c.pitchV};
}
inline CombLines Advance(const CombLines& l, int32_t x) {
  return {{l.u[0] + x, l.u[1] + x, l.u[2] + x}, {l.v[0] + x, l.v[1] + x, l.v[2] + x}};
}
inline MiddleLine Advance(MiddleLine m, int32_t x) {
  m.flagA += x, m.flagB += x;
  if (m.computed != nullptr) m.computed += x, m.comb = Advance(m.comb, x);
  return m;
}
inline TopMiddleRows Advance(TopMiddleRows r, int32_t x) {
  for (int32_t i = 0; i < 2; ++i) {
    r.frameU[i] += x, r.frameV[i] += x, r.fieldU[i] += x, r.fieldV[i] += x;
  }
  r.flagA += x, r.flagB += x;
  if (r.computed != nullptr) r.computed += x, r.comb = Advance(r.comb, x);
  return r;
}

// Whether K has the fused PackMiddle<O, ...> and PackTopMiddle<O, ...>.
template <class K, Layout O, class = void>
struct HasPackMiddle : std::false_type {};
template <class K, Layout O>
struct HasPackMiddle<K, O,
                     std::void_t<decltype(K::template PackMiddle<O, CombMode::Automatic,
                                                                 Blend::Mix35, false>(
                         std::declval<const MiddleLine&>(), std::declval<const ChromaSource&>(),
                         std::declval<const uint8_t*>(), std::declval<uint8_t*>(), int32_t{0},
                         uint8_t{0}))>> : std::true_type {};

template <class K, Layout O, class = void>
struct HasPackTopMiddle : std::false_type {};
template <class K, Layout O>
struct HasPackTopMiddle<
    K, O,
    std::void_t<decltype(K::template PackTopMiddle<O, CombMode::Automatic, false>(
        std::declval<const TopMiddleRows&>(), std::declval<const uint8_t*>(),
        std::declval<uint8_t*>(), int32_t{0}, uint8_t{0}))>> : std::true_type {};

}  // namespace

template <class K>
inline void StoreCombFlags(const CombLines& l, uint8_t* flags, int32_t count, uint8_t threshold) {
  const int32_t done = K::CombFlags(l, flags, count, threshold);
  if (done < count) CombFlagsTail(l, flags, done, count, threshold);
}

// The writer of RunCombSchedule for any sink of kernels/frame_schedule.h.
template <class K, class Sink, CombMode F, bool kTop = false>
struct CombWriter {
  static constexpr Layout O = Sink::kLayout;

  Sink sink;
  ChromaSource chroma;
  int32_t chromaLines;
  uint8_t threshold;

  void InterlacedLine(int32_t d) {
    sink.Line(d, kTop ? InterlacedTopRecipe(d, chromaLines) : InterlacedRecipe(d, chromaLines),
              chroma);
  }

  void FlagLine(int32_t k, uint8_t* flags) {
    StoreCombFlags<K>(CombLinesAround(chroma, k), flags, sink.ChromaWidth(), threshold);
  }

  template <Blend B, bool kComputes>
  void Middle(const MiddleLine& m) {
    if constexpr (kTop) {
      const TopMiddleRows r = TopMiddleRowsOf(m, chroma, chromaLines);
      if (F == CombMode::Automatic && !kComputes && SameCandidates(r)) {
        // A line on c(2g) copies it in either field: no flag changes it.
        sink.Line(m.line, ProgressiveTopRecipe(m.line, chromaLines), chroma);
        return;
      }
      if constexpr (Sink::kPacked && HasPackTopMiddle<K, O>::value) {
        const uint8_t* luma = sink.Luma(m.line);
        uint8_t* out = sink.Out(m.line);
        const int32_t width = sink.width;
        const int32_t done =
            K::template PackTopMiddle<O, F, kComputes>(r, luma, out, width, threshold);
        if (done < (width + 1) >> 1)
          PackTopMiddleLineTail(O, F, r, luma, out, done, width, threshold);
      } else if constexpr (!Sink::kPacked) {
        uint8_t* u = sink.U(m.line);
        uint8_t* v = sink.V(m.line);
        const int32_t count = sink.ChromaWidth();
        const int32_t done = K::template ChromaTopMiddle<F, kComputes>(r, u, v, count, threshold);
        if (done < count) ChromaTopMiddleLineTail(F, r, u, v, done, count, threshold);
      } else {
        sink.template Chroma<F == CombMode::Test>(
            m.line,
            [&](uint8_t* u, uint8_t* v, int32_t x, int32_t n) {
              using C = typename Sink::FillSet;
              const TopMiddleRows at = x == 0 ? r : Advance(r, x);
              const int32_t done = C::template ChromaTopMiddle<F, kComputes>(at, u, v, n, threshold);
              if (done < n) ChromaTopMiddleLineTail(F, at, u, v, done, n, threshold);
            },
            r.flagA, r.flagB);
      }
      return;
    }
    if constexpr (Sink::kPacked && HasPackMiddle<K, O>::value) {
      const uint8_t* luma = sink.Luma(m.line);
      uint8_t* out = sink.Out(m.line);
      const int32_t width = sink.width;
      const int32_t done =
          K::template PackMiddle<O, F, B, kComputes>(m, chroma, luma, out, width, threshold);
      if (done < (width + 1) >> 1)
        PackMiddleLineTail(O, F, m, chroma, luma, out, done, width, threshold);
    } else if constexpr (!Sink::kPacked) {
      // Straight into the destination rows, from column 0.
      uint8_t* u = sink.U(m.line);
      uint8_t* v = sink.V(m.line);
      const int32_t count = sink.ChromaWidth();
      const int32_t done =
          K::template ChromaMiddle<F, B, kComputes>(m, chroma, u, v, count, threshold);
      if (done < count) ChromaMiddleLineTail(F, m, chroma, u, v, done, count, threshold);
    } else {
      sink.template Chroma<F == CombMode::Test>(
          m.line,
          [&](uint8_t* u, uint8_t* v, int32_t x, int32_t n) {
            using C = typename Sink::FillSet;
            const MiddleLine at = x == 0 ? m : Advance(m, x);
            const ChromaSource c = Advance(chroma, x);
            const int32_t done = C::template ChromaMiddle<F, B, kComputes>(at, c, u, v, n, threshold);
            if (done < n) ChromaMiddleLineTail(F, at, c, u, v, done, n, threshold);
          },
          m.flagA, m.flagB);
    }
  }
};

// A whole frame of Automatic or Test mode into a sink.
template <class K, CombMode F, bool kTop, class Sink>
void RunCombFrame(const Sink& sink, const ChromaSource& chroma, int32_t height,
                  uint32_t threshold, FlagLines flags) {
  sink.Begin();
  CombWriter<K, Sink, F, kTop> w{sink, chroma, (height + 1) >> 1,
                                 static_cast<uint8_t>(threshold)};
  RunCombSchedule(w, flags, height);
}

// kTop: the top siting's lines (kernels/line_schedule.h, TopMiddleRows).
template <class K, Layout O, CombMode F, bool kTop = false>
void ConvertCombPacked(VELVANE_PACKED_PARAMETERS) {
  RunCombFrame<K, F, kTop>(PackedSinkOf<K, O>(VELVANE_PACKED_ARGUMENTS),
                           ChromaSource{srcU, srcV, srcPitchU, srcPitchV}, height, threshold,
                           flagLines);
}

// Planar: every chroma row of these modes is chromaWidthU samples wide.
template <class K, CombMode F, bool kTop = false>
void ConvertCombPlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)chromaWidthV;
  RunCombFrame<K, F, kTop>(PlanarSinkOf<K>(srcY, srcU, srcV, dstY, dstU, dstV, width,
                                           chromaWidthU, chromaWidthU, height, srcModuloY,
                                           srcPitchU, srcPitchV, dstModuloY, dstPitchU,
                                           dstPitchV, threshold, flagLines),
                           ChromaSource{srcU, srcV, srcPitchU, srcPitchV}, height, threshold,
                           flagLines);
}

}  // namespace velvane
