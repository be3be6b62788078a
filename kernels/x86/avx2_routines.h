// SPDX-License-Identifier: MIT
// The AVX2 frame routines (the entries of the AVX2 table, argument
// lists as in kernels/routine_table.h). Declarations only, so plain files
// may include this header; the definitions are compiled with -mavx2 and
// exist only in builds with VELVANE_ENABLE_AVX2. Call them only where the
// processor and the operating system support AVX2.
#pragma once

#include <cstdint>

#include "kernels/routine_table.h"

namespace velvane {

void ConvertProgressiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertProgressiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertProgressivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertInterlacedYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertInterlacedPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertTestYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTestUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTestPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);

// The same at the top siting (bilinear; the sharp ones are in
// kernels/sharp_converters.h).
void ConvertTopProgressiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopProgressiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopProgressivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertTopInterlacedYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopInterlacedUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopInterlacedPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertTopAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertTopTestYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopTestUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopTestPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertTopAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertTopAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
// The bilinear top Automatic, Test and Adaptive cells on the bilinear
// passes of their modes (the ConvertTop... ones above run the six-tap engine).
void ConvertBilinearTopAutomaticYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertBilinearTopAutomaticUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertBilinearTopAutomaticPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertBilinearTopTestYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertBilinearTopTestUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertBilinearTopTestPlanar_AVX2(VELVANE_PLANAR_PARAMETERS);
void ConvertBilinearTopAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertBilinearTopAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS);
void ConvertBilinearTopAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS);

}  // namespace velvane
