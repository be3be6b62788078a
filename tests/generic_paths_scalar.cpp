// SPDX-License-Identifier: MIT
// The scalar set's generic path (tests/generic_paths.h).
#include "kernels/scalar_kernels.h"
#include "tests/generic_paths.h"

namespace velvane_test {

GenericFrames ScalarGenericFrames() {
  using K = velvane::scalar::Kernels;
  return GenericFramesOf<PlainFrames<K, K, true>>();
}

}  // namespace velvane_test
