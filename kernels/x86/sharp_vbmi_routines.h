// SPDX-License-Identifier: MIT
// The sharp filter's packed frame routines that pack with AVX-512 VBMI byte
// permutes; the rest of each routine is the AVX-512 one. They exist in builds
// with the AVX-512 set; call them only where the processor has VBMI as well.
#pragma once

#include "kernels/routine_table.h"

namespace velvane {

void ConvertSharpProgressiveYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpProgressiveUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpInterlacedUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpAutomaticUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS);

void ConvertSharpTopProgressiveYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopProgressiveUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopInterlacedUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS);
void ConvertSharpTopAutomaticUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS);

}  // namespace velvane
