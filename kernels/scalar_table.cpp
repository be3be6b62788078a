// SPDX-License-Identifier: MIT
// The scalar table: a routine for every cell, one line each. Every other
// set's table starts from this one.
#include <iterator>

#include "kernels/routine_listing.h"
#include "kernels/scalar_routines.h"
#include "kernels/sharp_converters.h"
#include "kernels/words/word_routines.h"

namespace velvane {

namespace {

// Lists the scalar routines as data and turns the list into the tables callers read. Each row
// pairs a mode, layout and filter with a routine, and compile-time checks reject a malformed or
// incomplete list. On the first request ScalarTables builds one SetTables from the rows and keeps
// it; ScalarRoutines and ScalarWordRoutines return references to its byte and word tables.
constexpr RoutineListing kScalarRoutines[] = {
    // Bytes, bilinear filter.
    {Mode::Progressive, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveYUY2)},
    {Mode::Progressive, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveUYVY)},
    {Mode::Progressive, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressivePlanar)},
    {Mode::Interlaced, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedYUY2)},
    {Mode::Interlaced, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedUYVY)},
    {Mode::Interlaced, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedPlanar)},
    {Mode::Automatic, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticYUY2)},
    {Mode::Automatic, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticUYVY)},
    {Mode::Automatic, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticPlanar)},
    {Mode::Test, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestYUY2)},
    {Mode::Test, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestUYVY)},
    {Mode::Test, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestPlanar)},
    {Mode::Adaptive, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveYUY2)},
    {Mode::Adaptive, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveUYVY)},
    {Mode::Adaptive, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptivePlanar)},
    // Bytes, sharp filter (Test: the bilinear Test routines, which show the same marks).
    {Mode::Progressive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveYUY2)},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveUYVY)},
    {Mode::Progressive, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar)},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedYUY2)},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedUYVY)},
    {Mode::Interlaced, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar)},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticYUY2)},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticUYVY)},
    {Mode::Automatic, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar)},
    {Mode::Test, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestYUY2)},
    {Mode::Test, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestUYVY)},
    {Mode::Test, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestPlanar)},
    {Mode::Adaptive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveYUY2)},
    {Mode::Adaptive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveUYVY)},
    {Mode::Adaptive, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptivePlanar)},
    // Words, bilinear filter.
    {Mode::Progressive, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressivePlanar16)},
    {Mode::Progressive, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveP210)},
    {Mode::Progressive, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveV210)},
    {Mode::Interlaced, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedPlanar16)},
    {Mode::Interlaced, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedP210)},
    {Mode::Interlaced, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedV210)},
    {Mode::Automatic, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticPlanar16)},
    {Mode::Automatic, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticP210)},
    {Mode::Automatic, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticV210)},
    {Mode::Test, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestPlanar16)},
    {Mode::Test, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestP210)},
    {Mode::Test, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestV210)},
    {Mode::Adaptive, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptivePlanar16)},
    {Mode::Adaptive, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveP210)},
    {Mode::Adaptive, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveV210)},
    // Words, sharp filter (Test as for bytes).
    {Mode::Progressive, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar16)},
    {Mode::Progressive, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveP210)},
    {Mode::Progressive, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveV210)},
    {Mode::Interlaced, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar16)},
    {Mode::Interlaced, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedP210)},
    {Mode::Interlaced, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedV210)},
    {Mode::Automatic, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar16)},
    {Mode::Automatic, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticP210)},
    {Mode::Automatic, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticV210)},
    {Mode::Test, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestPlanar16)},
    {Mode::Test, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestP210)},
    {Mode::Test, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestV210)},
    {Mode::Adaptive, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptivePlanar16)},
    {Mode::Adaptive, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveP210)},
    {Mode::Adaptive, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveV210)},
};
// Two rows for one cell would leave it unclear which routine a lookup gets, so a duplicate stops
// the build. One routine may still fill two cells: ConvertTestYUY2 stands under both filters. The
// kind matters because RoutineEntry holds packed and planar pointers separately, and a caller
// picks the pointer by the cell's layout.
static_assert(IsWellFormedList(kScalarRoutines), "a routine of the wrong kind, or a cell twice");
// The list has to fill 5 modes x 2 filters x 3 byte layouts, that is 30 cells. A null cell in a
// vector table is served by the set below, but nothing lies below the scalar set, so a gap here
// would reach the caller as a null pointer. A new mode, filter or byte layout therefore needs its
// rows added above.
static_assert(CoversEveryCell(kScalarRoutines, Siting::Centre, false),
              "the scalar list covers every centre-sited byte cell");
// The last argument turns the check to the word layouts Planar16, P210 and V210, another 30 cells.
// Both checks ask about Siting::Centre, so they prove nothing about top-sited cells.
static_assert(CoversEveryCell(kScalarRoutines, Siting::Centre, true),
              "the scalar list covers every centre-sited word cell");

}  // namespace

// Byte and word tables come from the same list in one step, so the two cannot be built from
// different sets of rows.
const SetTables& ScalarTables() {
  // A function-local static is initialised once, on the first call, and other threads wait until
  // that is done. Code that runs during static initialisation elsewhere can therefore call this
  // without depending on the order of source files. std::size counts the rows from the array, so a
  // new row needs no second edit.
  static const SetTables tables =
      TablesOf("scalar", kScalarRoutines, std::size(kScalarRoutines));
  // The object lives until the program ends, so a caller may keep the reference instead of
  // fetching it for every frame.
  return tables;
}
// For instance, At(Filter::Sharp, Mode::Test, Layout::UYVY) on this table gives the entry of
// ConvertTestUYVY, with the siting defaulting to Centre; its packed pointer is the one to call.
const RoutineTable& ScalarRoutines() { return ScalarTables().bytes; }
// Whichever of the two tables is asked for first, the call builds both.
const WordRoutineTable& ScalarWordRoutines() { return ScalarTables().words; }

}  // namespace velvane
