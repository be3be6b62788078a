#include "core/cpu_features.h"

// GCC, Clang and MinGW all ship <cpuid.h>; __get_cpuid also checks that the
// processor has cpuid at all, which matters on 32-bit x86.
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define VELVANE_HAVE_CPUID 1
#endif

namespace velvane {

CpuFeatures DetectCpuFeatures() {
  CpuFeatures features;
#if defined(VELVANE_HAVE_CPUID)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) features.sse2 = (edx & bit_SSE2) != 0;
#endif
  return features;
}

}  // namespace velvane
