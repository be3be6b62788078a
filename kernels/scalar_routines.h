// SPDX-License-Identifier: MIT
// The scalar frame routines, one per mode and layout: the entries of the
// scalar table (see kernels/routine_table.h for the argument lists).
#pragma once

#include <cstdint>

#include "kernels/comb_schedule.h"
#include "kernels/routine_table.h"

namespace velvane {

// Gives one plain function to each pairing of the five modes with the YUY2, UYVY and planar
// layouts, first at the centre siting and then at the top siting. The macros expand to the
// parameter lists of PackedRoutine and PlanarRoutine, so the address of each function fits a
// RoutineEntry directly. The caller supplies the scratch lines as an argument.
void ConvertProgressiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertProgressiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertProgressivePlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertInterlacedYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertAutomaticYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticPlanar(VELVANE_PLANAR_PARAMETERS);
// The scalar table lists the three centre-sited Test routines under both filters, so a change to
// one shows in both.
void ConvertTestYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertTestUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertTestPlanar(VELVANE_PLANAR_PARAMETERS);
// The threshold is there only to keep the common signature, but flagLines must still point to
// scratch space.
void ConvertAdaptiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptivePlanar(VELVANE_PLANAR_PARAMETERS);

// The same at the top siting (kernels/line_schedule.h).
void ConvertTopProgressiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertTopProgressiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertTopProgressivePlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertTopInterlacedYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertTopInterlacedUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertTopInterlacedPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertTopAutomaticYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAutomaticUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertTopAutomaticPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertTopTestYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertTopTestUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertTopTestPlanar(VELVANE_PLANAR_PARAMETERS);
void ConvertTopAdaptiveYUY2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAdaptiveUYVY(VELVANE_PACKED_PARAMETERS);
void ConvertTopAdaptivePlanar(VELVANE_PLANAR_PARAMETERS);

}  // namespace velvane
