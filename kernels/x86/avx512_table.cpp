// SPDX-License-Identifier: MIT
// The AVX-512 table: the routines AVX-512 (F, BW) provides, one line per
// cell. Every cell left out runs the AVX2 routine. Compiled without vector
// flags: it only takes addresses.
#include <iterator>

#include "kernels/routine_listing.h"
#include "kernels/sharp_converters.h"
#include "kernels/x86/field_shift_x86.h"
#include "kernels/x86/word_avx512_routines.h"

namespace velvane {

namespace {

// Maps cells to the converters that fill them on AVX-512 processors, then hands the list out as
// one shared set of tables. A cell is named by mode, layout, filter and siting; entries without a
// fifth value take the listing's default siting. The list is checked while compiling, and
// Avx512Tables() turns it into a SetTables on its first call. The 27 cells without Siting::Top are
// mirrored by 27 with it, so a change to one half usually needs its twin. One routine may fill
// several cells: ConvertTestP210_AVX512 stands under both Bilinear and Sharp.
constexpr RoutineListing kAvx512Routines[] = {
    // Bytes, sharp filter.
    {Mode::Progressive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveYUY2_AVX512)},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveUYVY_AVX512)},
    {Mode::Progressive, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar_AVX512)},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedYUY2_AVX512)},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedUYVY_AVX512)},
    {Mode::Interlaced, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar_AVX512)},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticYUY2_AVX512)},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticUYVY_AVX512)},
    {Mode::Automatic, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar_AVX512)},
    // Words, sharp filter.
    {Mode::Progressive, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar16_AVX512)},
    {Mode::Progressive, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveP210_AVX512)},
    {Mode::Progressive, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveV210_AVX512)},
    {Mode::Interlaced, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar16_AVX512)},
    {Mode::Interlaced, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedP210_AVX512)},
    {Mode::Interlaced, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedV210_AVX512)},
    // Words, Automatic and Test of both filters (sharp Test runs the bilinear
    // Test routine, as on AVX2).
    {Mode::Automatic, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticPlanar16_AVX512)},
    {Mode::Automatic, Layout::P210, Filter::Bilinear, VELVANE_ROUTINE(ConvertAutomaticP210_AVX512)},
    {Mode::Automatic, Layout::V210, Filter::Bilinear, VELVANE_ROUTINE(ConvertAutomaticV210_AVX512)},
    {Mode::Test, Layout::Planar16, Filter::Bilinear, VELVANE_ROUTINE(ConvertTestPlanar16_AVX512)},
    {Mode::Test, Layout::P210, Filter::Bilinear, VELVANE_ROUTINE(ConvertTestP210_AVX512)},
    {Mode::Test, Layout::V210, Filter::Bilinear, VELVANE_ROUTINE(ConvertTestV210_AVX512)},
    {Mode::Automatic, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar16_AVX512)},
    {Mode::Automatic, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticP210_AVX512)},
    {Mode::Automatic, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticV210_AVX512)},
    {Mode::Test, Layout::Planar16, Filter::Sharp, VELVANE_ROUTINE(ConvertTestPlanar16_AVX512)},
    {Mode::Test, Layout::P210, Filter::Sharp, VELVANE_ROUTINE(ConvertTestP210_AVX512)},
    {Mode::Test, Layout::V210, Filter::Sharp, VELVANE_ROUTINE(ConvertTestV210_AVX512)},
    // Words at the top siting, Automatic and Test of both filters.
    {Mode::Automatic, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTopAutomaticPlanar16_AVX512), Siting::Top},
    {Mode::Automatic, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTopAutomaticP210_AVX512), Siting::Top},
    {Mode::Automatic, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTopAutomaticV210_AVX512), Siting::Top},
    {Mode::Test, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTopTestPlanar16_AVX512), Siting::Top},
    {Mode::Test, Layout::P210, Filter::Bilinear, VELVANE_ROUTINE(ConvertTopTestP210_AVX512),
     Siting::Top},
    {Mode::Test, Layout::V210, Filter::Bilinear, VELVANE_ROUTINE(ConvertTopTestV210_AVX512),
     Siting::Top},
    {Mode::Automatic, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopAutomaticPlanar16_AVX512), Siting::Top},
    {Mode::Automatic, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopAutomaticP210_AVX512), Siting::Top},
    {Mode::Automatic, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpTopAutomaticV210_AVX512), Siting::Top},
    {Mode::Test, Layout::Planar16, Filter::Sharp, VELVANE_ROUTINE(ConvertTopTestPlanar16_AVX512),
     Siting::Top},
    {Mode::Test, Layout::P210, Filter::Sharp, VELVANE_ROUTINE(ConvertTopTestP210_AVX512),
     Siting::Top},
    {Mode::Test, Layout::V210, Filter::Sharp, VELVANE_ROUTINE(ConvertTopTestV210_AVX512),
     Siting::Top},
    // Words at the top siting, sharp filter.
    {Mode::Progressive, Layout::Planar16, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressivePlanar16_AVX512),
     Siting::Top},
    {Mode::Progressive, Layout::P210, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressiveP210_AVX512),
     Siting::Top},
    {Mode::Progressive, Layout::V210, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressiveV210_AVX512),
     Siting::Top},
    {Mode::Interlaced, Layout::Planar16, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedPlanar16_AVX512),
     Siting::Top},
    {Mode::Interlaced, Layout::P210, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedP210_AVX512),
     Siting::Top},
    {Mode::Interlaced, Layout::V210, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedV210_AVX512),
     Siting::Top},
    // Bytes at the top siting, sharp filter.
    {Mode::Progressive, Layout::YUY2, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressiveYUY2_AVX512),
     Siting::Top},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressiveUYVY_AVX512),
     Siting::Top},
    {Mode::Progressive, Layout::Planar, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressivePlanar_AVX512),
     Siting::Top},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedYUY2_AVX512),
     Siting::Top},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedUYVY_AVX512),
     Siting::Top},
    {Mode::Interlaced, Layout::Planar, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedPlanar_AVX512),
     Siting::Top},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopAutomaticYUY2_AVX512),
     Siting::Top},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopAutomaticUYVY_AVX512),
     Siting::Top},
    {Mode::Automatic, Layout::Planar, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopAutomaticPlanar_AVX512),
     Siting::Top},
};
// The list is constexpr so that this check can run in the compiler: a bad entry stops the build
// and costs nothing at run time. Siting has to count as part of the cell, since Progressive, YUY2,
// Sharp is listed once without a siting and once with Siting::Top, and the two are different
// cells. Leaving a cell out is no error here: Mode::Test with Layout::YUY2 has no entry, and the
// list still passes.
static_assert(IsWellFormedList(kAvx512Routines), "a routine of the wrong kind, or a cell twice");

}  // namespace

// Takes no arguments and gives every caller the same read-only tables, built from kAvx512Routines.
// The body tests no processor feature, and fetching the tables runs none of the listed converters,
// only takes their addresses. Calling a converter found through them is another matter: it needs a
// processor with AVX-512 F and BW, so that must be settled before a routine from here is run.
const SetTables* Avx512Tables() {
  // A function-local static is initialized once, when control first reaches it, and the language
  // makes simultaneous first calls wait for that one initialization. It also spares callers any
  // dependence on the order in which other files' globals are set up. std::size takes the count
  // from the array type, 54 at present, so a new entry needs no second edit; it would not compile
  // on a plain pointer. The two deciders travel with the converters as the last argument, which
  // the VBMI table's call does without.
  static const SetTables tables = TablesOf("AVX512", kAvx512Routines, std::size(kAvx512Routines),
               VELVANE_DECIDERS(DecideFieldShift_AVX512, DecideFieldShiftWords_AVX512));
  // The object has static storage, so the address stays valid after the return and is the same on
  // each call. It is never null, and the caller must not delete it.
  return &tables;
}

}  // namespace velvane
