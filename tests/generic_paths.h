// SPDX-License-Identifier: MIT
// The generic path of each kernel set: its bilinear byte frames built over
// WithoutFusedSteps<K>, which forwards every step of K but the fused
// pack-and-filter ones (PackBlend, PackMiddle, PackTopMiddle), so that every
// packed line makes its chroma into the chunk buffers and packs them, as a
// set without those steps does.
//
// Each set's frames are instantiated in a file of its own, compiled with the
// set's flags (generic_paths_<set>.cpp); that file holds only these
// templates, with internal linkage, and a function that returns their
// addresses, so no inline code built with vector flags reaches the rest of
// the tests.
#pragma once

#include <cstdint>

#include "core/routine_choice.h"
#include "kernels/comb_frame.h"
#include "kernels/frame_schedule.h"
#include "kernels/routine_table.h"

namespace velvane_test {

using velvane::FlagLines;  // named by the routines' parameter lists

// The bilinear byte cells of Progressive, Interlaced, Automatic and Test,
// both sitings: [siting][mode][layout] for YUY2 and UYVY, [siting][mode] for
// planar.
constexpr int kGenericModes = 4;
struct GenericFrames {
  velvane::PackedRoutine packed[velvane::kSitings][kGenericModes][2];
  velvane::PlanarRoutine planar[velvane::kSitings][kGenericModes];
};

GenericFrames ScalarGenericFrames();
GenericFrames Sse2GenericFrames();
GenericFrames Avx2GenericFrames();
GenericFrames NeonGenericFrames();

// The generic cells of `set` as a routine table, or null where this build
// has none for it.
const velvane::RoutineTable* GenericRoutines(velvane::InstructionSet set);

// The sets whose generic cells the tests run in this build, scalar first
// (but in the aarch64 build: see generic_paths.cpp).
const velvane::InstructionSet* GenericSets(int* count);

namespace {

template <class K>
struct WithoutFusedSteps {
  using Cached = WithoutFusedSteps<velvane::ChunkSet<K>>;

  template <velvane::Layout O>
  static int32_t PackCopy(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* dst,
                          int32_t width) {
    return K::template PackCopy<O>(luma, u, v, dst, width);
  }
  static int32_t ChromaBlend(velvane::Blend blend, const uint8_t* a, const uint8_t* b,
                             uint8_t* dst, int32_t count) {
    return K::ChromaBlend(blend, a, b, dst, count);
  }
  static void CopyLuma(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height,
                       int32_t srcModulo, int32_t dstModulo) {
    K::CopyLuma(src, dst, width, height, srcModulo, dstModulo);
  }
  static int32_t CombFlags(const velvane::CombLines& l, uint8_t* flags, int32_t count,
                           uint8_t threshold) {
    return K::CombFlags(l, flags, count, threshold);
  }
  template <velvane::CombMode F, velvane::Blend B, bool kComputes>
  static int32_t ChromaMiddle(const velvane::MiddleLine& m, const velvane::ChromaSource& c,
                              uint8_t* dstU, uint8_t* dstV, int32_t count, uint8_t threshold) {
    return K::template ChromaMiddle<F, B, kComputes>(m, c, dstU, dstV, count, threshold);
  }
  template <velvane::CombMode F, bool kComputes>
  static int32_t ChromaTopMiddle(const velvane::TopMiddleRows& r, uint8_t* dstU, uint8_t* dstV,
                                 int32_t count, uint8_t threshold) {
    return K::template ChromaTopMiddle<F, kComputes>(r, dstU, dstV, count, threshold);
  }
};

// The cells of one set whose frames F gives:
//   F::Packed<O, Recipe>, F::Planar<Recipe>      Progressive and Interlaced
//   F::CombPacked<O, Mode, kTop>, F::CombPlanar<Mode, kTop>
template <class F>
GenericFrames GenericFramesOf() {
  using velvane::CombMode;
  using velvane::Layout;
  GenericFrames g{};
  constexpr int P = 0, I = 1, A = 2, T = 3;
  constexpr int centre = 0, top = 1;
  g.packed[centre][P][0] = F::template Packed<Layout::YUY2, velvane::ProgressiveRecipe>;
  g.packed[centre][P][1] = F::template Packed<Layout::UYVY, velvane::ProgressiveRecipe>;
  g.planar[centre][P] = F::template Planar<velvane::ProgressiveRecipe>;
  g.packed[centre][I][0] = F::template Packed<Layout::YUY2, velvane::InterlacedRecipe>;
  g.packed[centre][I][1] = F::template Packed<Layout::UYVY, velvane::InterlacedRecipe>;
  g.planar[centre][I] = F::template Planar<velvane::InterlacedRecipe>;
  g.packed[top][P][0] = F::template Packed<Layout::YUY2, velvane::ProgressiveTopRecipe>;
  g.packed[top][P][1] = F::template Packed<Layout::UYVY, velvane::ProgressiveTopRecipe>;
  g.planar[top][P] = F::template Planar<velvane::ProgressiveTopRecipe>;
  g.packed[top][I][0] = F::template Packed<Layout::YUY2, velvane::InterlacedTopRecipe>;
  g.packed[top][I][1] = F::template Packed<Layout::UYVY, velvane::InterlacedTopRecipe>;
  g.planar[top][I] = F::template Planar<velvane::InterlacedTopRecipe>;
  g.packed[centre][A][0] = F::template CombPacked<Layout::YUY2, CombMode::Automatic, false>;
  g.packed[centre][A][1] = F::template CombPacked<Layout::UYVY, CombMode::Automatic, false>;
  g.planar[centre][A] = F::template CombPlanar<CombMode::Automatic, false>;
  g.packed[centre][T][0] = F::template CombPacked<Layout::YUY2, CombMode::Test, false>;
  g.packed[centre][T][1] = F::template CombPacked<Layout::UYVY, CombMode::Test, false>;
  g.planar[centre][T] = F::template CombPlanar<CombMode::Test, false>;
  if constexpr (F::kTopComb) {
    g.packed[top][A][0] = F::template CombPacked<Layout::YUY2, CombMode::Automatic, true>;
    g.packed[top][A][1] = F::template CombPacked<Layout::UYVY, CombMode::Automatic, true>;
    g.planar[top][A] = F::template CombPlanar<CombMode::Automatic, true>;
    g.packed[top][T][0] = F::template CombPacked<Layout::YUY2, CombMode::Test, true>;
    g.packed[top][T][1] = F::template CombPacked<Layout::UYVY, CombMode::Test, true>;
    g.planar[top][T] = F::template CombPlanar<CombMode::Test, true>;
  }
  return g;
}

// The frames of a set that chooses no kernel set per frame: K for
// Progressive and Interlaced, CK (K with the comb steps) for Automatic and
// Test; kTop whether the set has top-sited comb steps.
template <class K, class CK, bool kTop>
struct PlainFrames {
  static constexpr bool kTopComb = kTop;
  template <velvane::Layout O, velvane::RecipeFn Recipe>
  static void Packed(VELVANE_PACKED_PARAMETERS) {
    velvane::ConvertScheduledPacked<WithoutFusedSteps<K>, O, Recipe>(VELVANE_PACKED_ARGUMENTS);
  }
  template <velvane::RecipeFn Recipe>
  static void Planar(VELVANE_PLANAR_PARAMETERS) {
    velvane::ConvertScheduledPlanar<WithoutFusedSteps<K>, Recipe>(VELVANE_PLANAR_ARGUMENTS);
  }
  template <velvane::Layout O, velvane::CombMode F, bool kTopSited>
  static void CombPacked(VELVANE_PACKED_PARAMETERS) {
    velvane::ConvertCombPacked<WithoutFusedSteps<CK>, O, F, kTopSited>(VELVANE_PACKED_ARGUMENTS);
  }
  template <velvane::CombMode F, bool kTopSited>
  static void CombPlanar(VELVANE_PLANAR_PARAMETERS) {
    velvane::ConvertCombPlanar<WithoutFusedSteps<CK>, F, kTopSited>(VELVANE_PLANAR_ARGUMENTS);
  }
};

}  // namespace
}  // namespace velvane_test
