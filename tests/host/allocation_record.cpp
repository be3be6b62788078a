// SPDX-License-Identifier: MIT
#include "tests/host/allocation_record.h"

#include "tests/host/allocation_trace.h"

namespace velvane_test {

namespace {

// Limits each of the two arrays below. They are fixed because recording happens inside malloc and
// free and must not allocate.
constexpr int kRecorded = 512;
bool g_tracing = false;
int g_failingCall = 0;
int g_mallocCount = 0;
int g_freeCount = 0;
AllocationTrace::Call g_mallocs[kRecorded];
void* g_frees[kRecorded];

}  // namespace

void* TracedMallocCall(size_t size, RealMalloc real) {
  if (!g_tracing) return real(size);
  // Counting goes on past the 512 recorded calls, so a later call can still be chosen to fail. The
  // failed call never reaches `real` but is recorded with a null result.
  const int call = ++g_mallocCount;
  void* result = call == g_failingCall ? nullptr : real(size);
  if (call <= kRecorded) g_mallocs[call - 1] = {size, result};
  return result;
}

void TracedFreeCall(void* pointer, RealFree real) {
  if (g_tracing && pointer && g_freeCount < kRecorded) g_frees[g_freeCount++] = pointer;
  real(pointer);
}

void StartAllocationTrace(int failingCall) {
  g_failingCall = failingCall;
  g_mallocCount = 0;
  g_freeCount = 0;
  // Raised last, once the counters are clear.
  g_tracing = true;
}

AllocationTrace::~AllocationTrace() {
  g_tracing = false;
  g_failingCall = 0;
}

std::vector<AllocationTrace::Call> AllocationTrace::mallocs() const {
  const bool tracing = g_tracing;
  g_tracing = false;  // the vector's own memory stays out of the record
  // The malloc count can exceed the array, so it is clamped; g_freeCount stops at the limit by
  // itself.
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
