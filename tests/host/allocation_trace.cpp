// SPDX-License-Identifier: MIT
#include "tests/host/allocation_trace.h"

#include <cstdlib>

#include "tests/host/allocation_record.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELVANE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELVANE_TEST_ASAN 1
#endif

// The allocator underneath: AddressSanitizer's when it is linked in (its own
// malloc and free are weak, so these definitions take their place), else the
// C library's.
#if defined(VELVANE_TEST_ASAN)
extern "C" void* __interceptor_malloc(size_t size);
extern "C" void __interceptor_free(void* pointer);
#define VELVANE_REAL_MALLOC __interceptor_malloc
#define VELVANE_REAL_FREE __interceptor_free
#else
extern "C" void* __libc_malloc(size_t size) noexcept;
extern "C" void __libc_free(void* pointer) noexcept;
#define VELVANE_REAL_MALLOC __libc_malloc
#define VELVANE_REAL_FREE __libc_free
#endif

extern "C" void* malloc(size_t size) noexcept {
  return velvane_test::TracedMallocCall(size, VELVANE_REAL_MALLOC);
}

extern "C" void free(void* pointer) noexcept {
  velvane_test::TracedFreeCall(pointer, VELVANE_REAL_FREE);
}

namespace velvane_test {

AllocationTrace::AllocationTrace(int failingCall) { StartAllocationTrace(failingCall); }

}  // namespace velvane_test
