// SPDX-License-Identifier: MIT
// The AVX-512 VBMI table: the routines that need VBMI besides AVX-512 F, BW
// and VL, one line per cell. Every cell left out runs the AVX-512 routine.
// Compiled without vector flags: it only takes addresses.
#include <iterator>

#include "kernels/routine_listing.h"
#include "kernels/x86/sharp_vbmi_routines.h"

namespace velvane {

namespace {

constexpr RoutineListing kAvx512VbmiRoutines[] = {
    // Bytes, sharp filter: the packed cells, which spend their time packing.
    {Mode::Progressive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveYUY2_AVX512VBMI)},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveUYVY_AVX512VBMI)},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedYUY2_AVX512VBMI)},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedUYVY_AVX512VBMI)},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticYUY2_AVX512VBMI)},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticUYVY_AVX512VBMI)},
    // The same at the top siting.
    {Mode::Progressive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopProgressiveYUY2_AVX512VBMI), Siting::Top},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopProgressiveUYVY_AVX512VBMI), Siting::Top},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopInterlacedYUY2_AVX512VBMI), Siting::Top},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopInterlacedUYVY_AVX512VBMI), Siting::Top},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopAutomaticYUY2_AVX512VBMI), Siting::Top},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopAutomaticUYVY_AVX512VBMI), Siting::Top},
};
static_assert(IsWellFormedList(kAvx512VbmiRoutines),
              "a routine of the wrong kind, or a cell twice");

}  // namespace

const SetTables* Avx512VbmiTables() {
  static const SetTables tables =
      TablesOf("AVX512VBMI", kAvx512VbmiRoutines, std::size(kAvx512VbmiRoutines));
  return &tables;
}

}  // namespace velvane
