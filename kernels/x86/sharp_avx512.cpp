// SPDX-License-Identifier: MIT
// The sharp filter's Automatic frame routines on AVX-512 F, BW and VL (the
// row steps are in sharp_rows_avx512.h); Progressive and Interlaced:
// sharp_scheduled_avx512.cpp.
#include "kernels/sharp_converters.h"
#include "kernels/x86/sharp_rows_avx512.h"

namespace velvane {

namespace {

using Avx512Rows = Avx512SharpRows<Streams::None>;

}  // namespace

void ConvertSharpAutomaticYUY2_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx512Rows, Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticUYVY_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx512Rows, Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpAutomaticPlanar_AVX512(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<Avx512Rows>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting.
void ConvertSharpTopAutomaticYUY2_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx512Rows, Layout::YUY2, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticUYVY_AVX512(VELVANE_PACKED_PARAMETERS) {
  ConvertSharpAutomaticPackedFrame<Avx512Rows, Layout::UYVY, kSharpTop>(VELVANE_PACKED_ARGUMENTS);
}
void ConvertSharpTopAutomaticPlanar_AVX512(VELVANE_PLANAR_PARAMETERS) {
  ConvertSharpAutomaticPlanarFrame<Avx512Rows, kSharpTop>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
