// SPDX-License-Identifier: MIT
// The sharp filter's packed Automatic frame routines on AVX-512 with VBMI:
// the AVX-512 row steps, packed by vpermt2b (kernels/x86/sharp_vbmi_packing.h).
// Progressive and Interlaced: sharp_scheduled_vbmi_avx512.cpp.
#include "kernels/x86/sharp_vbmi_routines.h"
#include "kernels/x86/sharp_vbmi_packing.h"

namespace velvane {

void ConvertSharpAutomaticYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<VbmiRows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<VbmiRows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}

// Top siting.
void ConvertSharpTopAutomaticYUY2_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<VbmiRows, Layout::YUY2, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticUYVY_AVX512VBMI(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<VbmiRows, Layout::UYVY, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}

}  // namespace velvane
