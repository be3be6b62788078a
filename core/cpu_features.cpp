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
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return features;
  features.sse2 = (edx & bit_SSE2) != 0;
  // AVX2 needs the YMM state enabled by the operating system (xgetbv, XCR0
  // bits 1 and 2), which OSXSAVE says may be asked for.
  const bool osxsave = (ecx & bit_OSXSAVE) != 0 && (ecx & bit_AVX) != 0;
  if (!osxsave || __get_cpuid_max(0, nullptr) < 7) return features;
  unsigned xcr0Low = 0, xcr0High = 0;
  __asm__("xgetbv" : "=a"(xcr0Low), "=d"(xcr0High) : "c"(0));
  if ((xcr0Low & 6) != 6) return features;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  features.avx2 = (ebx & bit_AVX2) != 0;
#endif
  return features;
}

}  // namespace velvane
