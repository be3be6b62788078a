// The AVX2 table. Compiled without vector flags: it only takes addresses.
// Cells left empty run the SSE2 entry of the same cell.
#include "kernels/routine_table.h"
#include "kernels/sharp_converters.h"
#include "kernels/x86/avx2_routines.h"

namespace velvane {

namespace {

using F = RoutineFilter;
using M = RoutineMode;
using L = RoutineLayout;

RoutineTable FillAvx2Table() {
  RoutineTable t;
  t.instructionSet = "AVX2";
  t.Put(F::Bilinear, M::Progressive, L::YUY2, VELVANE_ROUTINE(ConvertProgressiveYUY2_AVX2));
  t.Put(F::Bilinear, M::Progressive, L::UYVY, VELVANE_ROUTINE(ConvertProgressiveUYVY_AVX2));
  t.Put(F::Bilinear, M::Progressive, L::Planar, VELVANE_ROUTINE(ConvertProgressivePlanar_AVX2));
  t.Put(F::Bilinear, M::Interlaced, L::YUY2, VELVANE_ROUTINE(ConvertInterlacedYUY2_AVX2));
  t.Put(F::Bilinear, M::Interlaced, L::UYVY, VELVANE_ROUTINE(ConvertInterlacedUYVY_AVX2));
  t.Put(F::Bilinear, M::Interlaced, L::Planar, VELVANE_ROUTINE(ConvertInterlacedPlanar_AVX2));
  t.Put(F::Bilinear, M::Automatic, L::YUY2, VELVANE_ROUTINE(ConvertAutomaticYUY2_AVX2));
  t.Put(F::Bilinear, M::Automatic, L::UYVY, VELVANE_ROUTINE(ConvertAutomaticUYVY_AVX2));
  t.Put(F::Bilinear, M::Automatic, L::Planar, VELVANE_ROUTINE(ConvertAutomaticPlanar_AVX2));
  t.Put(F::Bilinear, M::Test, L::YUY2, VELVANE_ROUTINE(ConvertTestYUY2_AVX2));
  t.Put(F::Bilinear, M::Test, L::UYVY, VELVANE_ROUTINE(ConvertTestUYVY_AVX2));
  t.Put(F::Bilinear, M::Test, L::Planar, VELVANE_ROUTINE(ConvertTestPlanar_AVX2));
  t.Put(F::Bilinear, M::Adaptive, L::YUY2, VELVANE_ROUTINE(ConvertAdaptiveYUY2_AVX2));
  t.Put(F::Bilinear, M::Adaptive, L::UYVY, VELVANE_ROUTINE(ConvertAdaptiveUYVY_AVX2));
  t.Put(F::Bilinear, M::Adaptive, L::Planar, VELVANE_ROUTINE(ConvertAdaptivePlanar_AVX2));
  t.Put(F::Sharp, M::Progressive, L::YUY2, VELVANE_ROUTINE(ConvertSharpProgressiveYUY2_AVX2));
  t.Put(F::Sharp, M::Progressive, L::UYVY, VELVANE_ROUTINE(ConvertSharpProgressiveUYVY_AVX2));
  t.Put(F::Sharp, M::Progressive, L::Planar, VELVANE_ROUTINE(ConvertSharpProgressivePlanar_AVX2));
  t.Put(F::Sharp, M::Interlaced, L::YUY2, VELVANE_ROUTINE(ConvertSharpInterlacedYUY2_AVX2));
  t.Put(F::Sharp, M::Interlaced, L::UYVY, VELVANE_ROUTINE(ConvertSharpInterlacedUYVY_AVX2));
  t.Put(F::Sharp, M::Interlaced, L::Planar, VELVANE_ROUTINE(ConvertSharpInterlacedPlanar_AVX2));
  t.Put(F::Sharp, M::Automatic, L::YUY2, VELVANE_ROUTINE(ConvertSharpAutomaticYUY2_AVX2));
  t.Put(F::Sharp, M::Automatic, L::UYVY, VELVANE_ROUTINE(ConvertSharpAutomaticUYVY_AVX2));
  t.Put(F::Sharp, M::Automatic, L::Planar, VELVANE_ROUTINE(ConvertSharpAutomaticPlanar_AVX2));
  t.Put(F::Sharp, M::Test, L::YUY2, VELVANE_ROUTINE(ConvertTestYUY2_AVX2));
  t.Put(F::Sharp, M::Test, L::UYVY, VELVANE_ROUTINE(ConvertTestUYVY_AVX2));
  t.Put(F::Sharp, M::Test, L::Planar, VELVANE_ROUTINE(ConvertTestPlanar_AVX2));
  t.Put(F::Sharp, M::Adaptive, L::YUY2, VELVANE_ROUTINE(ConvertSharpAdaptiveYUY2_AVX2));
  t.Put(F::Sharp, M::Adaptive, L::UYVY, VELVANE_ROUTINE(ConvertSharpAdaptiveUYVY_AVX2));
  t.Put(F::Sharp, M::Adaptive, L::Planar, VELVANE_ROUTINE(ConvertSharpAdaptivePlanar_AVX2));
  return t;
}

}  // namespace

const RoutineTable* Avx2Routines() {
  static const RoutineTable table = FillAvx2Table();
  return &table;
}

}  // namespace velvane
