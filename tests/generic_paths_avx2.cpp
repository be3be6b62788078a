// SPDX-License-Identifier: MIT
// The AVX2 set's generic path (tests/generic_paths.h), compiled with -mavx2:
// the frames choose streaming or cached stores as the routines do.
#include "kernels/x86/avx2_schedule.h"
#include "kernels/x86/comb_kernels_avx2.h"
#include "tests/generic_paths.h"

namespace velvane_test {
namespace {

using velvane::CombMode;
using velvane::Layout;
using velvane::RecipeFn;
namespace avx2 = velvane::avx2;

// An alias template, not a type: the avx2 converters below receive it unapplied and supply kStream
// themselves, so the wrapper covers both store variants.
template <bool kStream>
using Generic = WithoutFusedSteps<avx2::Kernels<kStream>>;
template <bool kStream>
using GenericComb = WithoutFusedSteps<avx2::CombKernels<kStream>>;

// Shows that the traits do find the fused steps in the unwrapped kernels; otherwise the negated
// checks below could hold for a trait that never matches.
static_assert(velvane::HasPackBlend<avx2::Kernels<true>, Layout::YUY2>::value &&
              velvane::HasPackMiddle<avx2::CombKernels<false>, Layout::UYVY>::value &&
              velvane::HasPackTopMiddle<avx2::CombKernels<true>, Layout::YUY2>::value);
// If the wrapper began forwarding a fused step, the build would stop here instead of the tests
// quietly running the fused path.
static_assert(!velvane::HasPackBlend<Generic<true>, Layout::YUY2>::value &&
              !velvane::HasPackMiddle<GenericComb<false>, Layout::UYVY>::value &&
              !velvane::HasPackTopMiddle<GenericComb<true>, Layout::YUY2>::value);

struct Avx2Frames {
  // With true, GenericFramesOf also fills the top-sited Automatic and Test cells; with false they
  // would stay null and Fill would skip them.
  static constexpr bool kTopComb = true;
  template <Layout O, RecipeFn Recipe>
  static void Packed(VELVANE_PACKED_PARAMETERS) {
    avx2::ConvertPacked<O, Recipe, Generic>(VELVANE_PACKED_ARGUMENTS);
  }
  template <RecipeFn Recipe>
  static void Planar(VELVANE_PLANAR_PARAMETERS) {
    avx2::ConvertPlanar<Recipe, Generic>(VELVANE_PLANAR_ARGUMENTS);
  }
  template <Layout O, CombMode F, bool kTop>
  static void CombPacked(VELVANE_PACKED_PARAMETERS) {
    avx2::ConvertCombPackedFrame<O, F, kTop, GenericComb>(VELVANE_PACKED_ARGUMENTS);
  }
  template <CombMode F, bool kTop>
  static void CombPlanar(VELVANE_PLANAR_PARAMETERS) {
    avx2::ConvertCombPlanarFrame<F, kTop, GenericComb>(VELVANE_PLANAR_ARGUMENTS);
  }
};

}  // namespace

// Has external linkage, unlike the templates above, so other files get the frames only as
// addresses.
GenericFrames Avx2GenericFrames() { return GenericFramesOf<Avx2Frames>(); }

}  // namespace velvane_test
