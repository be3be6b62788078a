// SPDX-License-Identifier: MIT
// The NEON set's generic path (tests/generic_paths.h): its comb steps have
// no top-sited middle lines, whose cells run the scalar routines.
#include "kernels/arm/comb_kernels_neon.h"
#include "kernels/arm/neon_kernels.h"
#include "tests/generic_paths.h"

namespace velvane_test {

GenericFrames NeonGenericFrames() {
  using velvane::neon::CombKernels;
  using velvane::neon::Kernels;
  return GenericFramesOf<PlainFrames<Kernels, CombKernels, false>>();
}

}  // namespace velvane_test
