// Whole-frame drivers of the SSE2 paths, shared by the files compiled with
// -msse2 (and included by no other file).
//
// Every destination line follows the line schedule of its mode (one recipe
// per line, kernels/line_schedule.h), exactly as in the scalar converters.
// A blended line goes to the row kernel for its whole steps and to the
// scalar tail for the rest; a copied line to the pack primitive, whose last
// odd pair the tail writes too.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernels/line_schedule.h"
#include "kernels/line_tails.h"
#include "kernels/packed_order.h"
#include "kernels/row_primitives.h"

namespace velvane::sse2 {

using PackedKernel = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, const uint8_t*,
                              const uint8_t*, uint8_t*, uint32_t);
using ChromaKernel = void (*)(const uint8_t*, const uint8_t*, uint8_t*, uint32_t);
using RecipeFn = LineRecipe (*)(int32_t line, int32_t chromaLines);

template <class Byte>
inline Byte* RowAt(Byte* first, int32_t pitch, int32_t row) {
  return first + static_cast<intptr_t>(row) * pitch;
}

// One packed line by its recipe. KernelFor(blend) names the packed kernel of
// a blend the recipe gives.
template <PackedOrder O, class KernelFor>
inline void PackLine(LineRecipe r, KernelFor kernelFor, const uint8_t* luma, const uint8_t* srcU,
                     const uint8_t* srcV, int32_t srcPitchU, int32_t srcPitchV, uint8_t* out,
                     int32_t width) {
  const uint8_t* ua = RowAt(srcU, srcPitchU, r.a);
  const uint8_t* va = RowAt(srcV, srcPitchV, r.a);
  if (r.blend == Blend::Copy) {
    const int32_t wholePairs = width >> 1;
    if (wholePairs > 0) {
      if (O == PackedOrder::YUY2)
        PackRowYUY2(luma, ua, va, out, wholePairs);
      else
        PackRowUYVY(luma, ua, va, out, wholePairs);
    }
    PackLineTail(O, Blend::Copy, luma, ua, ua, va, va, out, wholePairs, width);
    return;
  }
  const uint8_t* ub = RowAt(srcU, srcPitchU, r.b);
  const uint8_t* vb = RowAt(srcV, srcPitchV, r.b);
  const uint32_t steps = static_cast<uint32_t>(width >> 2);
  if (steps > 0) kernelFor(r.blend)(luma, ua, ub, va, vb, out, steps);
  PackLineTail(O, r.blend, luma, ua, ub, va, vb, out, 2 * (width >> 2), width);
}

template <PackedOrder O, class KernelFor>
inline void ConvertPackedFrame(RecipeFn recipe, KernelFor kernelFor, const uint8_t* srcY,
                               const uint8_t* srcU, const uint8_t* srcV, uint8_t* dst,
                               int32_t width, int32_t height, int32_t srcPitchY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstPitch) {
  const int32_t chromaLines = (height + 1) >> 1;
  for (int32_t d = 0; d < height; ++d)
    PackLine<O>(recipe(d, chromaLines), kernelFor, RowAt(srcY, srcPitchY, d), srcU, srcV,
                srcPitchU, srcPitchV, RowAt(dst, dstPitch, d), width);
}

template <class KernelFor>
inline void ChromaRow(LineRecipe r, KernelFor kernelFor, const uint8_t* first, int32_t pitch,
                      uint8_t* dst, int32_t count) {
  const uint8_t* a = RowAt(first, pitch, r.a);
  if (r.blend == Blend::Copy) {
    std::memcpy(dst, a, static_cast<size_t>(count));
    return;
  }
  const uint8_t* b = RowAt(first, pitch, r.b);
  const uint32_t steps = static_cast<uint32_t>(count >> 3);
  if (steps > 0) kernelFor(r.blend)(a, b, dst, steps);
  ChromaRowTail(r.blend, a, b, dst, 8 * (count >> 3), count);
}

// The luma plane first, then U before V on each line. A chroma width below 8
// leaves the kernels no step: the tail writes the whole row.
template <class KernelFor>
inline void ConvertPlanarFrame(RecipeFn recipe, KernelFor kernelFor, const uint8_t* srcY,
                               const uint8_t* srcU, const uint8_t* srcV, uint8_t* dstY,
                               uint8_t* dstU, uint8_t* dstV, int32_t width, int32_t chromaWidthU,
                               int32_t chromaWidthV, int32_t height, int32_t srcModuloY,
                               int32_t srcPitchU, int32_t srcPitchV, int32_t dstModuloY,
                               int32_t dstPitchU, int32_t dstPitchV) {
  CopyLumaPlane(srcY, dstY, width, height, srcModuloY, dstModuloY);
  const int32_t chromaLines = (height + 1) >> 1;
  for (int32_t d = 0; d < height; ++d) {
    const LineRecipe r = recipe(d, chromaLines);
    ChromaRow(r, kernelFor, srcU, srcPitchU, RowAt(dstU, dstPitchU, d), chromaWidthU);
    ChromaRow(r, kernelFor, srcV, srcPitchV, RowAt(dstV, dstPitchV, d), chromaWidthV);
  }
}

}  // namespace velvane::sse2
