#include "tests/host/allocation_trace.h"

#include <cstdlib>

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

namespace {

// Plain globals only: malloc runs before any constructor and inside them.
constexpr int kRecorded = 512;
bool g_tracing = false;
int g_failingCall = 0;
int g_mallocCount = 0;
int g_freeCount = 0;
velvane_test::AllocationTrace::Call g_mallocs[kRecorded];
void* g_frees[kRecorded];

}  // namespace

extern "C" void* malloc(size_t size) noexcept {
  if (!g_tracing) return VELVANE_REAL_MALLOC(size);
  const int call = ++g_mallocCount;
  void* result = call == g_failingCall ? nullptr : VELVANE_REAL_MALLOC(size);
  if (call <= kRecorded) g_mallocs[call - 1] = {size, result};
  return result;
}

extern "C" void free(void* pointer) noexcept {
  if (g_tracing && pointer && g_freeCount < kRecorded) g_frees[g_freeCount++] = pointer;
  VELVANE_REAL_FREE(pointer);
}

namespace velvane_test {

AllocationTrace::AllocationTrace(int failingCall) {
  g_failingCall = failingCall;
  g_mallocCount = 0;
  g_freeCount = 0;
  g_tracing = true;
}

AllocationTrace::~AllocationTrace() {
  g_tracing = false;
  g_failingCall = 0;
}

std::vector<AllocationTrace::Call> AllocationTrace::mallocs() const {
  const bool tracing = g_tracing;
  g_tracing = false;  // the vector's own memory stays out of the record
  const int n = g_mallocCount < kRecorded ? g_mallocCount : kRecorded;
  std::vector<Call> calls(g_mallocs, g_mallocs + n);
  g_tracing = tracing;
  return calls;
}

std::vector<void*> AllocationTrace::frees() const {
  const bool tracing = g_tracing;
  g_tracing = false;
  std::vector<void*> pointers(g_frees, g_frees + g_freeCount);
  g_tracing = tracing;
  return pointers;
}

}  // namespace velvane_test
