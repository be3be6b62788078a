// SPDX-License-Identifier: MIT
// The AVX2 table: the routines AVX2 provides, one line per cell. A cell
// left out runs the routine of the set below. Compiled without vector
// flags: it only takes addresses.
#include <iterator>

#include "kernels/routine_listing.h"
#include "kernels/sharp_converters.h"
#include "kernels/x86/avx2_routines.h"
#include "kernels/x86/word_avx2_routines.h"

namespace velvane {

namespace {

// Binds a mode, a layout and a filter to one AVX2 routine per row, and hands the result out as two
// tables, one for bytes and one for words. The rows pass a compile-time check, the first request
// turns them into a single SetTables, and the two accessors at the end return pointers into it.
// Five modes, six layouts and two filters give 60 rows, grouped by sample size and then by filter.
// The Test routines stand under both filters, so a change to one of them shows in two cells. No
// row runs a conversion or looks at the processor.
constexpr RoutineListing kAvx2Routines[] = {
    // Bytes, bilinear filter.
    {Mode::Progressive, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveYUY2_AVX2)},
    {Mode::Progressive, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveUYVY_AVX2)},
    {Mode::Progressive, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressivePlanar_AVX2)},
    {Mode::Interlaced, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedYUY2_AVX2)},
    {Mode::Interlaced, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedUYVY_AVX2)},
    {Mode::Interlaced, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedPlanar_AVX2)},
    {Mode::Automatic, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticYUY2_AVX2)},
    {Mode::Automatic, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticUYVY_AVX2)},
    {Mode::Automatic, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticPlanar_AVX2)},
    {Mode::Test, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestYUY2_AVX2)},
    {Mode::Test, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestUYVY_AVX2)},
    {Mode::Test, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestPlanar_AVX2)},
    {Mode::Adaptive, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveYUY2_AVX2)},
    {Mode::Adaptive, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveUYVY_AVX2)},
    {Mode::Adaptive, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptivePlanar_AVX2)},
    // Bytes, sharp filter (Test: the bilinear Test routines, which show the same marks).
    {Mode::Progressive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveYUY2_AVX2)},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveUYVY_AVX2)},
    {Mode::Progressive, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar_AVX2)},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedYUY2_AVX2)},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedUYVY_AVX2)},
    {Mode::Interlaced, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar_AVX2)},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticYUY2_AVX2)},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticUYVY_AVX2)},
    {Mode::Automatic, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar_AVX2)},
    {Mode::Test, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestYUY2_AVX2)},
    {Mode::Test, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestUYVY_AVX2)},
    {Mode::Test, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestPlanar_AVX2)},
    {Mode::Adaptive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveYUY2_AVX2)},
    {Mode::Adaptive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveUYVY_AVX2)},
    {Mode::Adaptive, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptivePlanar_AVX2)},
    // Words, bilinear filter.
    {Mode::Progressive, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressivePlanar16_AVX2)},
    {Mode::Progressive, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveP210_AVX2)},
    {Mode::Progressive, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveV210_AVX2)},
    {Mode::Interlaced, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedPlanar16_AVX2)},
    {Mode::Interlaced, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedP210_AVX2)},
    {Mode::Interlaced, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedV210_AVX2)},
    {Mode::Automatic, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticPlanar16_AVX2)},
    {Mode::Automatic, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticP210_AVX2)},
    {Mode::Automatic, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticV210_AVX2)},
    {Mode::Test, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestPlanar16_AVX2)},
    {Mode::Test, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestP210_AVX2)},
    {Mode::Test, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestV210_AVX2)},
    {Mode::Adaptive, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptivePlanar16_AVX2)},
    {Mode::Adaptive, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveP210_AVX2)},
    {Mode::Adaptive, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveV210_AVX2)},
    // Words, sharp filter (Test as for bytes).
    {Mode::Progressive, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar16_AVX2)},
    {Mode::Progressive, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveP210_AVX2)},
    {Mode::Progressive, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveV210_AVX2)},
    {Mode::Interlaced, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar16_AVX2)},
    {Mode::Interlaced, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedP210_AVX2)},
    {Mode::Interlaced, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedV210_AVX2)},
    {Mode::Automatic, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar16_AVX2)},
    {Mode::Automatic, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticP210_AVX2)},
    {Mode::Automatic, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticV210_AVX2)},
    {Mode::Test, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestPlanar16_AVX2)},
    {Mode::Test, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestP210_AVX2)},
    {Mode::Test, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestV210_AVX2)},
    {Mode::Adaptive, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptivePlanar16_AVX2)},
    {Mode::Adaptive, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveP210_AVX2)},
    {Mode::Adaptive, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveV210_AVX2)},
};
// The check runs while compiling, which is why the list has to be constexpr. A second row for
// Progressive, YUY2 and Bilinear would stop the build, and so would a routine whose argument list
// does not suit its layout's kind. One routine in two different cells is allowed:
// ConvertTestYUY2_AVX2 serves both Bilinear and Sharp. A dropped row is not among the faults the
// message names; it shows only in that cell running the lower set's routine.
static_assert(IsWellFormedList(kAvx2Routines), "a routine of the wrong kind, or a cell twice");

// The tables are built on the first call, and the language makes that initialization happen once
// even when several threads arrive together. Being local to the function, they are also ready for
// a caller that runs during another file's static initialization, where a namespace-scope object
// might not be constructed yet. The row count comes from std::size, so a row added to the list is
// passed on without a second edit. Both accessors below go through this function and therefore
// always see the same listing.
const SetTables& Avx2Tables() {
  static const SetTables tables = TablesOf("AVX2", kAvx2Routines, std::size(kAvx2Routines));
  return tables;
}

}  // namespace

// The pointer leads into the function's static object, so it is never null, stays the same from
// call to call and must not be freed. Getting the table needs no AVX2, but calling a routine from
// it does: nothing here tests for it, so the caller has to do so first.
const RoutineTable* Avx2Routines() { return &Avx2Tables().bytes; }
// The word half covers Planar16, P210 and V210, and lives in the same object as the byte half.
// Whichever accessor is called first builds both, so their order does not matter. Ownership and
// the processor requirement are as for the byte table.
const WordRoutineTable* Avx2WordRoutines() { return &Avx2Tables().words; }

}  // namespace velvane
