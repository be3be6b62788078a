#include "kernels/routine_table.h"
#include "kernels/scalar_routines.h"
#include "kernels/sharp_converters.h"

namespace velvane {

namespace {

using F = RoutineFilter;
using M = RoutineMode;
using L = RoutineLayout;

RoutineTable FillScalarTable() {
  RoutineTable t;
  t.instructionSet = "scalar";
  t.Put(F::Bilinear, M::Progressive, L::YUY2, VELVANE_ROUTINE(ConvertProgressiveYUY2));
  t.Put(F::Bilinear, M::Progressive, L::UYVY, VELVANE_ROUTINE(ConvertProgressiveUYVY));
  t.Put(F::Bilinear, M::Progressive, L::Planar, VELVANE_ROUTINE(ConvertProgressivePlanar));
  t.Put(F::Bilinear, M::Interlaced, L::YUY2, VELVANE_ROUTINE(ConvertInterlacedYUY2));
  t.Put(F::Bilinear, M::Interlaced, L::UYVY, VELVANE_ROUTINE(ConvertInterlacedUYVY));
  t.Put(F::Bilinear, M::Interlaced, L::Planar, VELVANE_ROUTINE(ConvertInterlacedPlanar));
  t.Put(F::Bilinear, M::Automatic, L::YUY2, VELVANE_ROUTINE(ConvertAutomaticYUY2));
  t.Put(F::Bilinear, M::Automatic, L::UYVY, VELVANE_ROUTINE(ConvertAutomaticUYVY));
  t.Put(F::Bilinear, M::Automatic, L::Planar, VELVANE_ROUTINE(ConvertAutomaticPlanar));
  t.Put(F::Bilinear, M::Test, L::YUY2, VELVANE_ROUTINE(ConvertTestYUY2));
  t.Put(F::Bilinear, M::Test, L::UYVY, VELVANE_ROUTINE(ConvertTestUYVY));
  t.Put(F::Bilinear, M::Test, L::Planar, VELVANE_ROUTINE(ConvertTestPlanar));
  t.Put(F::Bilinear, M::Adaptive, L::YUY2, VELVANE_ROUTINE(ConvertAdaptiveYUY2));
  t.Put(F::Bilinear, M::Adaptive, L::UYVY, VELVANE_ROUTINE(ConvertAdaptiveUYVY));
  t.Put(F::Bilinear, M::Adaptive, L::Planar, VELVANE_ROUTINE(ConvertAdaptivePlanar));
  t.Put(F::Sharp, M::Progressive, L::YUY2, VELVANE_ROUTINE(ConvertSharpProgressiveYUY2));
  t.Put(F::Sharp, M::Progressive, L::UYVY, VELVANE_ROUTINE(ConvertSharpProgressiveUYVY));
  t.Put(F::Sharp, M::Progressive, L::Planar, VELVANE_ROUTINE(ConvertSharpProgressivePlanar));
  t.Put(F::Sharp, M::Interlaced, L::YUY2, VELVANE_ROUTINE(ConvertSharpInterlacedYUY2));
  t.Put(F::Sharp, M::Interlaced, L::UYVY, VELVANE_ROUTINE(ConvertSharpInterlacedUYVY));
  t.Put(F::Sharp, M::Interlaced, L::Planar, VELVANE_ROUTINE(ConvertSharpInterlacedPlanar));
  t.Put(F::Sharp, M::Automatic, L::YUY2, VELVANE_ROUTINE(ConvertSharpAutomaticYUY2));
  t.Put(F::Sharp, M::Automatic, L::UYVY, VELVANE_ROUTINE(ConvertSharpAutomaticUYVY));
  t.Put(F::Sharp, M::Automatic, L::Planar, VELVANE_ROUTINE(ConvertSharpAutomaticPlanar));
  t.Put(F::Sharp, M::Adaptive, L::YUY2, VELVANE_ROUTINE(ConvertSharpAdaptiveYUY2));
  t.Put(F::Sharp, M::Adaptive, L::UYVY, VELVANE_ROUTINE(ConvertSharpAdaptiveUYVY));
  t.Put(F::Sharp, M::Adaptive, L::Planar, VELVANE_ROUTINE(ConvertSharpAdaptivePlanar));
  // Test shows the detector's marks, the same with either filter.
  t.Put(F::Sharp, M::Test, L::YUY2, VELVANE_ROUTINE(ConvertTestYUY2));
  t.Put(F::Sharp, M::Test, L::UYVY, VELVANE_ROUTINE(ConvertTestUYVY));
  t.Put(F::Sharp, M::Test, L::Planar, VELVANE_ROUTINE(ConvertTestPlanar));
  return t;
}

}  // namespace

const RoutineTable& ScalarRoutines() {
  static const RoutineTable table = FillScalarTable();
  return table;
}

}  // namespace velvane
