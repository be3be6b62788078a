// Per-frame dispatch: one routine, chosen by the plan's destination layout,
// the conversion mode and the SSE2 flag, converts the whole frame.
#pragma once

#include <cstdint>

#include "core/conversion_plan.h"
#include "core/settings.h"
#include "kernels/scalar_converter.h"

namespace velvane {

// Whether this build carries the SSE2 routines for Progressive and Interlaced.
// Until it does, the SSE2 cells of the dispatch table convert nothing, so
// callers pass sse2 only when this holds.
constexpr bool kSse2PathsBuilt = false;

// For a packed destination dstY is the packed plane and dstU, dstV are
// ignored. A plan of zero size, an unknown layout or mode writes nothing.
void ConvertFrame(const ScalarConverter& filter, const ConversionPlan& plan,
                  const Settings& settings, bool sse2, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV);

}  // namespace velvane
