// SPDX-License-Identifier: MIT
// The record behind AllocationTrace, shared by the platforms' ways of
// catching the module's heap calls. Plain globals only: malloc runs before
// any constructor and inside them.
#pragma once

#include <cstddef>

namespace velvane_test {

using RealMalloc = void* (*)(size_t);
using RealFree = void (*)(void*);

// Makes the call through `real`, or fails it when it is the chosen one, and
// records it while a trace is active.
void* TracedMallocCall(size_t size, RealMalloc real);
void TracedFreeCall(void* pointer, RealFree real);

// Starts a trace with an empty record (see the AllocationTrace constructor).
void StartAllocationTrace(int failingCall);

}  // namespace velvane_test
