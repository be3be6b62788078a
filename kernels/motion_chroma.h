// SPDX-License-Identifier: MIT
// Motion-compensated chroma of interlaced 4:2:0 frames (docs/motion.md).
//
// Each field's own chroma lines sit four frame lines apart; the other
// field's lie between them, one field period away in time. Moved by the
// motion estimated from luma, the two neighbouring fields of the other
// parity (before: the field just before, after: the field just after) fill
// the lines in between, and six-tap kernels fitted to such lines make the
// field's output lines from them (centre siting, top field first):
//
//   frame line   chroma line    top field F, time 2f      filled from
//   4k           .
//                c(2k)     4k + 1/2    own
//   4k + 1       .
//   4k + 2       .
//                c(2k + 1) 4k + 5/2    moved    the bottom fields of frames f - 1 and f
//   4k + 3       .
//
// Blocks where the motion does not explain the luma take the sharp
// Interlaced value. Pairs and blocks that the Adaptive decision calls
// progressive take the sharp frame kernels on the lines that the same
// frame's other field completes, moved: unmoved, the sharp Progressive value.
//
// The first frame of a stream has no field before its top field, the last
// none after its bottom field: those fields use the one neighbour they have
// (a one-frame stream: each field the frame's other field).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernels/motion_estimate.h"
#include "kernels/sharp_filter.h"

namespace velvane {

// A planar 4:2:0 frame: (width + 1) / 2 chroma columns, height / 2 chroma lines.
struct MotionSource {
  const uint8_t* luma = nullptr;
  const uint8_t* u = nullptr;
  const uint8_t* v = nullptr;
  int32_t lumaPitch = 0;
  int32_t chromaPitch = 0;
};

// The four estimates of a frame f.
enum MotionEstimate : int32_t {
  kTopBefore = 0,    // top field against frame f - 1's bottom field
  kTopAfter = 1,     // top field against frame f's bottom field
  kBottomBefore = 2, // bottom field against frame f's top field
  kBottomAfter = 3,  // bottom field against frame f + 1's top field
};

struct MotionWorkspace;

// Estimates the four vector sets of `frame` (width >= 2, height a multiple of
// 4 from 8 up, as every routine here). `before` and `after` are the frames
// f - 1 and f + 1, or null at the ends of a stream. Runs the workspace's
// routines.
void EstimateFrameMotion(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                         int32_t width, int32_t height, MotionWorkspace* workspace);

// Writes the height lines of planar 4:2:2 chroma (U, then V, each
// (width + 1) / 2 bytes a line, `pitch` apart) from the estimates in
// `workspace` and the Adaptive decisions of the frame's luma, as
// DecideFieldShift gives them with the sharp filter: one byte per pair of
// lines and block of 96 pixels, pair-major. Runs the workspace's rebuild.
void RebuildMotionChroma(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                         int32_t width, int32_t height, const uint8_t* decisions,
                         MotionWorkspace* workspace, uint8_t* u, uint8_t* v, int32_t pitch);
using MotionRebuild = void (*)(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                               int32_t width, int32_t height, const uint8_t* decisions,
                               MotionWorkspace* workspace, uint8_t* u, uint8_t* v, int32_t pitch);

// The plain rebuild, which RebuildMotionChroma runs unless the workspace
// names another.
void RebuildMotionChromaPlain(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                              int32_t width, int32_t height, const uint8_t* decisions,
                              MotionWorkspace* workspace, uint8_t* u, uint8_t* v, int32_t pitch);

// Calls field(plane, planePitch, beforePlane, beforePitch, afterPlane,
// afterPitch, parity, out) for the top and the bottom field of U, then of V:
// the top field's neighbours are frame f - 1's bottom field and frame f's
// own, the bottom field's frame f's top field and frame f + 1's; a missing
// frame stands as frame f. For every rebuild; internal linkage, as files
// built with vector flags include it.
namespace {
template <class FieldFn>
void ForEachMotionField(const MotionSource* before, const MotionSource& frame, const MotionSource* after,
                        uint8_t* u, uint8_t* v, FieldFn field) {
  for (int32_t plane = 0; plane < 2; ++plane) {
    const uint8_t* own = plane == 0 ? frame.u : frame.v;
    const uint8_t* previous = before ? (plane == 0 ? before->u : before->v) : own;
    const int32_t previousPitch = before ? before->chromaPitch : frame.chromaPitch;
    const uint8_t* next = after ? (plane == 0 ? after->u : after->v) : own;
    const int32_t nextPitch = after ? after->chromaPitch : frame.chromaPitch;
    uint8_t* out = plane == 0 ? u : v;
    field(own, frame.chromaPitch, previous, previousPitch, own, frame.chromaPitch, 0, out);
    field(own, frame.chromaPitch, own, frame.chromaPitch, next, nextPitch, 1, out);
  }
}
}  // namespace

// The routines of one instruction set for the motion-compensated chroma,
// with the signatures and results of the plain ones; null members where a
// set has none of its own. The plain ones are always complete.
struct MotionRoutines {
  MotionPrefilter prefilter = nullptr;
  MotionCoster cost = nullptr;
  MotionSearch estimate = nullptr;
  MotionRebuild rebuild = nullptr;
  const char* name = nullptr;  // the search's name
};
constexpr MotionRoutines kPlainMotionRoutines = {&PrefilterField, &MotionCost, &EstimateMotion,
                                                 &RebuildMotionChromaPlain, "EstimateMotion"};

// The kernels of output line d, by d & 3, on the lines that both fields
// complete: least-squares fits in 64ths (bench/quality/motion_taps.cpp) on
// still interlaced clips of photographs not in the quality clips, where each
// field's chroma was subsampled on its own. They weigh the same six lines as
// the sharp frame kernels, k - 2 .. k + 3 for k = (d - 1) >> 1.
constexpr SharpKernel kMotionKernels[4] = {{{7, -20, 22, 72, -20, 3}},
                                           {{0, -7, 50, 40, -28, 9}},
                                           {{9, -28, 41, 49, -7, 0}},
                                           {{3, -20, 73, 21, -20, 7}}};

// Catmull-Rom cubic at phase i / 16, in 8192ths: taps at -1, 0, 1 and 2.
struct CubicTaps {
  int32_t w[4];
};
constexpr CubicTaps MotionCubicAt(int32_t i) {
  return {{-i * i * i + 32 * i * i - 256 * i, 3 * i * i * i - 80 * i * i + 8192,
           -3 * i * i * i + 64 * i * i + 256 * i, i * i * i - 16 * i * i}};
}

// What the routines of one picture size keep: prefiltered fields, vectors,
// fits and the completed chroma lines. Sized once, before the frames.
struct MotionWorkspace {
  void Reserve(int32_t width, int32_t height);

  int32_t width = 0, height = 0;
  std::vector<uint16_t> before, top, bottom, after;
  std::vector<MotionVector> vectors[4];
  std::vector<uint8_t> fits[4];
  bool present[4] = {false, false, false, false};
  std::vector<MotionVector> work, hint;
  std::vector<uint8_t> lines;
  // The routines that EstimateFrameMotion and RebuildMotionChroma run: the
  // plain ones unless a caller puts an instruction set's own here (every set
  // gives the same bytes).
  MotionRoutines routines = kPlainMotionRoutines;
};

}  // namespace velvane
