// SPDX-License-Identifier: MIT
// Per-frame dispatch: the routine of the settings' mode and output layout,
// from a table chosen beforehand, converts the frame on the plan's geometry.
#pragma once

#include <cstdint>

#include "core/conversion_plan.h"
#include "core/settings.h"
#include "kernels/flag_lines.h"
#include "kernels/routine_table.h"

namespace velvane {

// The entry of `table` for these settings; an entry with no routine for an
// output layout or a mode outside its list.
const RoutineEntry& RoutineForFrame(const RoutineTable& table, const Settings& settings,
                                    Filter filter = Filter::Bilinear,
                                    Siting siting = Siting::Centre);

// The plan must be built for settings.outputFormat. For a packed
// destination dstY is the packed plane and dstU, dstV are ignored. A plan
// of zero size, an unknown layout or mode writes nothing.
// `table` is complete (see RoutinesFor in core/routine_choice.h), so every
// valid frame is converted; which table only chooses how, never whether.
// The filter is the plug-in's bilinear one and the siting its centre one
// unless asked (the plug-in never asks).
void ConvertFrame(const RoutineTable& table, FlagLines flagLines, const ConversionPlan& plan,
                  const Settings& settings, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                  Filter filter = Filter::Bilinear, Siting siting = Siting::Centre);

// The same with the routine chosen: `entry` converts the frame (an entry
// without a routine writes nothing), the comb tests at `threshold`.
void ConvertFrame(const RoutineEntry& entry, FlagLines flagLines, const ConversionPlan& plan,
                  uint8_t threshold, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV);

}  // namespace velvane
