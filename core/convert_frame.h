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
// sse2 says that the processor has SSE2: every mode then runs its vector
// routine, except where this build has none, or where a planar chroma width
// below 8 sends Progressive, Interlaced, Automatic and Test to their scalar
// twins (Adaptive's vector routines take any width). The flag chooses how a
// frame is converted, never whether; the bytes are the same either way.
void ConvertFrame(const ScalarConverter& filter, const ConversionPlan& plan,
                  const Settings& settings, bool sse2, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV);

// Whether this build carries the SSE2 routines; without them the sse2 flag
// changes nothing.
bool Sse2RoutinesBuilt();

// The instruction set that the sharp filter's routines run on.
enum class SharpPath { Scalar, Sse2, Avx2 };

// The same frame with the sharp filter (kernels/sharp_converters.h): the
// routine of the plan's layout and the mode, on `path`, which the caller
// chooses from what the build carries and the processor has. Test mode runs
// its bilinear routine (on SSE2 unless the path is scalar): it shows the comb
// detector's marks, which the filter does not change.
void ConvertSharpFrame(const ScalarConverter& filter, const ConversionPlan& plan,
                       const Settings& settings, SharpPath path, const uint8_t* srcY,
                       const uint8_t* srcU, const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                       uint8_t* dstV);

// Whether this build carries the AVX2 routines of the sharp filter.
bool Avx2RoutinesBuilt();

}  // namespace velvane
