// SPDX-License-Identifier: MIT
// The Progressive and Interlaced frames of the AVX2 paths: the schedules of
// kernels/frame_schedule.h with the AVX2 kernel set that the frame's size
// calls for, streaming (with row heads where the rows are off the 32-byte
// grid) or cached. KS<kStream> is the kernel set (the tests also pass it
// with its fused steps hidden).
#pragma once

#include <cstdint>

#include "kernels/frame_schedule.h"
#include "kernels/routine_table.h"
#include "kernels/x86/avx2_kernels.h"

namespace velvane::avx2 {
namespace {

template <Layout O, RecipeFn Recipe, template <bool> class KS = Kernels>
void ConvertPacked(VELVANE_PACKED_PARAMETERS) {
  const int64_t bytes = int64_t{4} * ((width + 1) >> 1) * height;
  uint8_t* const rows[1] = {dst};
  const int32_t pitches[1] = {dstPitch};
  if (StreamsFrameWithHeads(bytes, rows, pitches, 1, 4)) {
    ConvertScheduledPacked<KS<true>, O, Recipe>(VELVANE_PACKED_ARGUMENTS);
    EndStreaming();
  } else {
    ConvertScheduledPacked<KS<false>, O, Recipe>(VELVANE_PACKED_ARGUMENTS);
  }
}

template <RecipeFn Recipe, template <bool> class KS = Kernels>
void ConvertPlanar(VELVANE_PLANAR_PARAMETERS) {
  const int64_t bytes = (int64_t{width} + chromaWidthU + chromaWidthV) * height;
  uint8_t* const rows[3] = {dstY, dstU, dstV};
  const int32_t pitches[3] = {width + dstModuloY, dstPitchU, dstPitchV};
  if (StreamsFrameWithHeads(bytes, rows, pitches, 3, 1)) {
    ConvertScheduledPlanar<KS<true>, Recipe>(VELVANE_PLANAR_ARGUMENTS);
    EndStreaming();
  } else {
    ConvertScheduledPlanar<KS<false>, Recipe>(VELVANE_PLANAR_ARGUMENTS);
  }
}

}  // namespace
}  // namespace velvane::avx2
