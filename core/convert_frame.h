// Per-frame dispatch: one routine, chosen by the plan's destination layout,
// the conversion mode and the SSE2 flag, converts the whole frame.
#pragma once

#include <cstdint>

#include "core/conversion_plan.h"
#include "core/settings.h"
#include "kernels/scalar_converter.h"

namespace velvane {

// For a packed destination dstY is the packed plane and dstU, dstV are
// ignored. A plan of zero size, an unknown layout or mode writes nothing.
//
// sse2 says that the processor has SSE2: Progressive and Interlaced then run
// their vector routines, except where this build has none or a planar chroma
// width is below 8, which run the scalar twin; Adaptive runs its vector
// routines, which take any width, wherever this build has them. The flag
// chooses how a frame is converted, never whether.
void ConvertFrame(const ScalarConverter& filter, const ConversionPlan& plan,
                  const Settings& settings, bool sse2, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV);

}  // namespace velvane
