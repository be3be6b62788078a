// The SSE2 table. Compiled without vector flags: it only takes addresses.
#include "kernels/routine_table.h"
#include "kernels/sharp_converters.h"
#include "kernels/x86/sse2_routines.h"

namespace velvane {

namespace {

using F = RoutineFilter;
using M = RoutineMode;
using L = RoutineLayout;

RoutineTable FillSse2Table() {
  RoutineTable t;
  t.instructionSet = "SSE2";
  t.Put(F::Bilinear, M::Progressive, L::YUY2, VELVANE_ROUTINE(ConvertProgressiveYUY2_SSE2));
  t.Put(F::Bilinear, M::Progressive, L::UYVY, VELVANE_ROUTINE(ConvertProgressiveUYVY_SSE2));
  t.Put(F::Bilinear, M::Progressive, L::Planar, VELVANE_ROUTINE(ConvertProgressivePlanar_SSE2));
  t.Put(F::Bilinear, M::Interlaced, L::YUY2, VELVANE_ROUTINE(ConvertInterlacedYUY2_SSE2));
  t.Put(F::Bilinear, M::Interlaced, L::UYVY, VELVANE_ROUTINE(ConvertInterlacedUYVY_SSE2));
  t.Put(F::Bilinear, M::Interlaced, L::Planar, VELVANE_ROUTINE(ConvertInterlacedPlanar_SSE2));
  t.Put(F::Bilinear, M::Automatic, L::YUY2, VELVANE_ROUTINE(ConvertAutomaticYUY2_SSE2));
  t.Put(F::Bilinear, M::Automatic, L::UYVY, VELVANE_ROUTINE(ConvertAutomaticUYVY_SSE2));
  t.Put(F::Bilinear, M::Automatic, L::Planar, VELVANE_ROUTINE(ConvertAutomaticPlanar_SSE2));
  t.Put(F::Bilinear, M::Test, L::YUY2, VELVANE_ROUTINE(ConvertTestYUY2_SSE2));
  t.Put(F::Bilinear, M::Test, L::UYVY, VELVANE_ROUTINE(ConvertTestUYVY_SSE2));
  t.Put(F::Bilinear, M::Test, L::Planar, VELVANE_ROUTINE(ConvertTestPlanar_SSE2));
  t.Put(F::Bilinear, M::Adaptive, L::YUY2, VELVANE_ROUTINE(ConvertAdaptiveYUY2_SSE2));
  t.Put(F::Bilinear, M::Adaptive, L::UYVY, VELVANE_ROUTINE(ConvertAdaptiveUYVY_SSE2));
  t.Put(F::Bilinear, M::Adaptive, L::Planar, VELVANE_ROUTINE(ConvertAdaptivePlanar_SSE2));
  t.Put(F::Sharp, M::Progressive, L::YUY2, VELVANE_ROUTINE(ConvertSharpProgressiveYUY2_SSE2));
  t.Put(F::Sharp, M::Progressive, L::UYVY, VELVANE_ROUTINE(ConvertSharpProgressiveUYVY_SSE2));
  t.Put(F::Sharp, M::Progressive, L::Planar, VELVANE_ROUTINE(ConvertSharpProgressivePlanar_SSE2));
  t.Put(F::Sharp, M::Interlaced, L::YUY2, VELVANE_ROUTINE(ConvertSharpInterlacedYUY2_SSE2));
  t.Put(F::Sharp, M::Interlaced, L::UYVY, VELVANE_ROUTINE(ConvertSharpInterlacedUYVY_SSE2));
  t.Put(F::Sharp, M::Interlaced, L::Planar, VELVANE_ROUTINE(ConvertSharpInterlacedPlanar_SSE2));
  t.Put(F::Sharp, M::Automatic, L::YUY2, VELVANE_ROUTINE(ConvertSharpAutomaticYUY2_SSE2));
  t.Put(F::Sharp, M::Automatic, L::UYVY, VELVANE_ROUTINE(ConvertSharpAutomaticUYVY_SSE2));
  t.Put(F::Sharp, M::Automatic, L::Planar, VELVANE_ROUTINE(ConvertSharpAutomaticPlanar_SSE2));
  t.Put(F::Sharp, M::Adaptive, L::YUY2, VELVANE_ROUTINE(ConvertSharpAdaptiveYUY2_SSE2));
  t.Put(F::Sharp, M::Adaptive, L::UYVY, VELVANE_ROUTINE(ConvertSharpAdaptiveUYVY_SSE2));
  t.Put(F::Sharp, M::Adaptive, L::Planar, VELVANE_ROUTINE(ConvertSharpAdaptivePlanar_SSE2));
  // Test shows the detector's marks, the same with either filter.
  t.Put(F::Sharp, M::Test, L::YUY2, VELVANE_ROUTINE(ConvertTestYUY2_SSE2));
  t.Put(F::Sharp, M::Test, L::UYVY, VELVANE_ROUTINE(ConvertTestUYVY_SSE2));
  t.Put(F::Sharp, M::Test, L::Planar, VELVANE_ROUTINE(ConvertTestPlanar_SSE2));
  return t;
}

}  // namespace

const RoutineTable* Sse2Routines() {
  static const RoutineTable table = FillSse2Table();
  return &table;
}

}  // namespace velvane
