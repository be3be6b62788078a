// SPDX-License-Identifier: MIT
// The SSE2 table: the routines SSE2 provides, one line per cell. A cell
// left out runs the routine of the set below. Compiled without vector
// flags: it only takes addresses.
#include <iterator>

#include "kernels/routine_listing.h"
#include "kernels/sharp_converters.h"
#include "kernels/x86/sse2_routines.h"
#include "kernels/x86/word_sse2_routines.h"

namespace velvane {

namespace {

// Lists, for each pairing of mode, layout and filter, the SSE2 routine that converts a frame, then
// turns the list into two lookup tables, one for byte layouts and one for word layouts. The list
// is constant data checked while compiling. Sse2Tables builds the tables from it on first use, and
// the two public functions hand out pointers into that one object. Five modes, six layouts and two
// filters make 60 rows, so no pairing is left to fall through. The rows carry no siting, and the
// ConvertTop routines are not among them.
constexpr RoutineListing kSse2Routines[] = {
    // Bytes, bilinear filter.
    {Mode::Progressive, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveYUY2_SSE2)},
    {Mode::Progressive, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveUYVY_SSE2)},
    {Mode::Progressive, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressivePlanar_SSE2)},
    {Mode::Interlaced, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedYUY2_SSE2)},
    {Mode::Interlaced, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedUYVY_SSE2)},
    {Mode::Interlaced, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedPlanar_SSE2)},
    {Mode::Automatic, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticYUY2_SSE2)},
    {Mode::Automatic, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticUYVY_SSE2)},
    {Mode::Automatic, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticPlanar_SSE2)},
    {Mode::Test, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestYUY2_SSE2)},
    {Mode::Test, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestUYVY_SSE2)},
    {Mode::Test, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestPlanar_SSE2)},
    {Mode::Adaptive, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveYUY2_SSE2)},
    {Mode::Adaptive, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveUYVY_SSE2)},
    {Mode::Adaptive, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptivePlanar_SSE2)},
    // Bytes, sharp filter (Test: the bilinear Test routines, which show the same marks).
    {Mode::Progressive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveYUY2_SSE2)},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveUYVY_SSE2)},
    {Mode::Progressive, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar_SSE2)},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedYUY2_SSE2)},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedUYVY_SSE2)},
    {Mode::Interlaced, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar_SSE2)},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticYUY2_SSE2)},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticUYVY_SSE2)},
    {Mode::Automatic, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar_SSE2)},
    {Mode::Test, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestYUY2_SSE2)},
    {Mode::Test, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestUYVY_SSE2)},
    {Mode::Test, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestPlanar_SSE2)},
    {Mode::Adaptive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveYUY2_SSE2)},
    {Mode::Adaptive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveUYVY_SSE2)},
    {Mode::Adaptive, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptivePlanar_SSE2)},
    // Words, bilinear filter.
    {Mode::Progressive, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressivePlanar16_SSE2)},
    {Mode::Progressive, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveP210_SSE2)},
    {Mode::Progressive, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveV210_SSE2)},
    {Mode::Interlaced, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedPlanar16_SSE2)},
    {Mode::Interlaced, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedP210_SSE2)},
    {Mode::Interlaced, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedV210_SSE2)},
    {Mode::Automatic, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticPlanar16_SSE2)},
    {Mode::Automatic, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticP210_SSE2)},
    {Mode::Automatic, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAutomaticV210_SSE2)},
    {Mode::Test, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestPlanar16_SSE2)},
    {Mode::Test, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestP210_SSE2)},
    {Mode::Test, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertTestV210_SSE2)},
    {Mode::Adaptive, Layout::Planar16, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptivePlanar16_SSE2)},
    {Mode::Adaptive, Layout::P210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveP210_SSE2)},
    {Mode::Adaptive, Layout::V210, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertAdaptiveV210_SSE2)},
    // Words, sharp filter (Test as for bytes).
    {Mode::Progressive, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar16_SSE2)},
    {Mode::Progressive, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveP210_SSE2)},
    {Mode::Progressive, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveV210_SSE2)},
    {Mode::Interlaced, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar16_SSE2)},
    {Mode::Interlaced, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedP210_SSE2)},
    {Mode::Interlaced, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedV210_SSE2)},
    {Mode::Automatic, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar16_SSE2)},
    {Mode::Automatic, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticP210_SSE2)},
    {Mode::Automatic, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticV210_SSE2)},
    {Mode::Test, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestPlanar16_SSE2)},
    {Mode::Test, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestP210_SSE2)},
    {Mode::Test, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertTestV210_SSE2)},
    {Mode::Adaptive, Layout::Planar16, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptivePlanar16_SSE2)},
    {Mode::Adaptive, Layout::P210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveP210_SSE2)},
    {Mode::Adaptive, Layout::V210, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAdaptiveV210_SSE2)},
};
// The list is constexpr so that this check can run while compiling: a bad row stops the build
// instead of reaching a frame. Rows are easy to copy and forget to edit. If a second row also said
// Progressive, YUY2, Bilinear, the cell would be there twice and the build would fail here.
// Pointing two different cells at one routine is allowed, as the Test rows of the two filters do.
static_assert(IsWellFormedList(kSse2Routines), "a routine of the wrong kind, or a cell twice");

// Holds the tables in a function-local static, so they are built on the first call, whichever of
// the two public functions makes it, and not at program start. Code that runs during the start-up
// of another source file can therefore ask for them without depending on initialization order. C++
// guarantees that the initialization runs once even when several threads arrive together, and
// later calls just return the finished object.
const SetTables& Sse2Tables() {
  // std::size takes the row count from the array itself, so a row added to or removed from the
  // list needs no second edit here. The object is const, so after this line it can be read from
  // several threads without a lock.
  static const SetTables tables = TablesOf("SSE2", kSse2Routines, std::size(kSse2Routines));
  // Returning a reference is sound because the static outlives the call. A plain local here would
  // leave both public functions with pointers to a dead object.
  return tables;
}

}  // namespace

// Points at the byte half of the shared object, so the result is not null, stays the same on each
// call and must not be freed by the caller. The processor is not tested here: getting the table is
// harmless anywhere, but running a routine from it needs SSE2.
const RoutineTable* Sse2Routines() { return &Sse2Tables().bytes; }
// The word half of the same object, under the same ownership rules. Whichever of the two functions
// is called first also builds the other's half.
const WordRoutineTable* Sse2WordRoutines() { return &Sse2Tables().words; }

}  // namespace velvane
