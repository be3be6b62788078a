// SPDX-License-Identifier: MIT
// The SSE2 set's generic path (tests/generic_paths.h), compiled with -msse2.
#include "kernels/x86/sse2_kernels.h"
#include "tests/generic_paths.h"

namespace velvane_test {

using velvane::Layout;
using velvane::sse2::Kernels;

// The routines keep the fused steps that the hidden ones stand for.
static_assert(velvane::HasPackBlend<Kernels, Layout::YUY2>::value &&
              velvane::HasPackMiddle<Kernels, Layout::UYVY>::value &&
              velvane::HasPackTopMiddle<Kernels, Layout::YUY2>::value);
static_assert(!velvane::HasPackBlend<WithoutFusedSteps<Kernels>, Layout::YUY2>::value &&
              !velvane::HasPackMiddle<WithoutFusedSteps<Kernels>, Layout::UYVY>::value &&
              !velvane::HasPackTopMiddle<WithoutFusedSteps<Kernels>, Layout::YUY2>::value);

GenericFrames Sse2GenericFrames() { return GenericFramesOf<PlainFrames<Kernels, Kernels, true>>(); }

}  // namespace velvane_test
