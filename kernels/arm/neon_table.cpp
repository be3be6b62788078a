// SPDX-License-Identifier: MIT
// The NEON table: the routines NEON provides, one line per cell. A cell
// left out runs the routine of the set below (the scalar one).
#include <iterator>

#include "kernels/arm/neon_routines.h"
#include "kernels/routine_listing.h"
#include "kernels/sharp_converters.h"

namespace velvane {

namespace {

// Mode, layout, filter and siting together name a cell, and no two rows may share all four. Rows
// that end at the routine leave the siting at its default, which can't be Siting::Top: the top
// rows would then repeat their cells and fail the check below. Packed and planar routines take
// different argument lists, so a row's layout must fit its routine. The array is constexpr so that
// the assertion can read it while compiling.
constexpr RoutineListing kNeonRoutines[] = {
    // Bytes, bilinear filter.
    {Mode::Progressive, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveYUY2_NEON)},
    {Mode::Progressive, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressiveUYVY_NEON)},
    {Mode::Progressive, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertProgressivePlanar_NEON)},
    {Mode::Interlaced, Layout::YUY2, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedYUY2_NEON)},
    {Mode::Interlaced, Layout::UYVY, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedUYVY_NEON)},
    {Mode::Interlaced, Layout::Planar, Filter::Bilinear,
     VELVANE_ROUTINE(ConvertInterlacedPlanar_NEON)},

    // Bytes, sharp filter.
    {Mode::Progressive, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveYUY2_NEON)},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressiveUYVY_NEON)},
    {Mode::Progressive, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpProgressivePlanar_NEON)},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedYUY2_NEON)},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedUYVY_NEON)},
    {Mode::Interlaced, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpInterlacedPlanar_NEON)},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticYUY2_NEON)},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticUYVY_NEON)},
    {Mode::Automatic, Layout::Planar, Filter::Sharp,
     VELVANE_ROUTINE(ConvertSharpAutomaticPlanar_NEON)},
    // Bytes at the top siting, bilinear filter.
    {Mode::Progressive, Layout::YUY2, Filter::Bilinear, VELVANE_ROUTINE(ConvertTopProgressiveYUY2_NEON),
     Siting::Top},
    {Mode::Progressive, Layout::UYVY, Filter::Bilinear, VELVANE_ROUTINE(ConvertTopProgressiveUYVY_NEON),
     Siting::Top},
    {Mode::Progressive, Layout::Planar, Filter::Bilinear, VELVANE_ROUTINE(ConvertTopProgressivePlanar_NEON),
     Siting::Top},
    {Mode::Interlaced, Layout::YUY2, Filter::Bilinear, VELVANE_ROUTINE(ConvertTopInterlacedYUY2_NEON),
     Siting::Top},
    {Mode::Interlaced, Layout::UYVY, Filter::Bilinear, VELVANE_ROUTINE(ConvertTopInterlacedUYVY_NEON),
     Siting::Top},
    {Mode::Interlaced, Layout::Planar, Filter::Bilinear, VELVANE_ROUTINE(ConvertTopInterlacedPlanar_NEON),
     Siting::Top},
    // Bytes at the top siting, sharp filter.
    {Mode::Progressive, Layout::YUY2, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressiveYUY2_NEON),
     Siting::Top},
    {Mode::Progressive, Layout::UYVY, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressiveUYVY_NEON),
     Siting::Top},
    {Mode::Progressive, Layout::Planar, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopProgressivePlanar_NEON),
     Siting::Top},
    {Mode::Interlaced, Layout::YUY2, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedYUY2_NEON),
     Siting::Top},
    {Mode::Interlaced, Layout::UYVY, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedUYVY_NEON),
     Siting::Top},
    {Mode::Interlaced, Layout::Planar, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopInterlacedPlanar_NEON),
     Siting::Top},
    {Mode::Automatic, Layout::YUY2, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopAutomaticYUY2_NEON),
     Siting::Top},
    {Mode::Automatic, Layout::UYVY, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopAutomaticUYVY_NEON),
     Siting::Top},
    {Mode::Automatic, Layout::Planar, Filter::Sharp, VELVANE_ROUTINE(ConvertSharpTopAutomaticPlanar_NEON),
     Siting::Top},
};
// A mistake in the list stops the build here instead of showing up as a wrong picture at run time.
// For example, a second row for Progressive, YUY2, Bilinear at Siting::Top would repeat a cell,
// and a planar routine in a YUY2 row would be of the wrong kind.
static_assert(IsWellFormedList(kNeonRoutines), "NEON list: a routine of the wrong kind or a cell twice");

}  // namespace

// The caller gets a pointer to an object with static storage: it must not free it, and every call
// returns the same address.
const SetTables* NeonTables() {
  // A local static is initialised once, even if several threads make the first call together, and
  // later calls skip TablesOf. std::size takes the count from the array itself, so adding or
  // removing a row needs no edit here.
  static const SetTables tables = TablesOf("NEON", kNeonRoutines, std::size(kNeonRoutines));
  return &tables;
}

}  // namespace velvane
