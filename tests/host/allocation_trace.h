// SPDX-License-Identifier: MIT
// Watches the heap calls of the whole process, the loaded module's included:
// the test host defines malloc and free itself and exports them, so the
// module's calls bind to them. While a trace is active every malloc and free
// is recorded and one chosen malloc call can be made to fail.
#pragma once

#include <cstddef>
#include <vector>

namespace velvane_test {

class AllocationTrace {
 public:
  // failingCall: the malloc call, counted from 1, that returns null; 0 for none.
  explicit AllocationTrace(int failingCall = 0);
  ~AllocationTrace();
  AllocationTrace(const AllocationTrace&) = delete;
  AllocationTrace& operator=(const AllocationTrace&) = delete;

  struct Call {
    size_t size;
    void* result;
  };
  // Calls made so far, in order (the first few hundred).
  std::vector<Call> mallocs() const;
  // Non-null pointers passed to free, in order.
  std::vector<void*> frees() const;
};

}  // namespace velvane_test
