// SPDX-License-Identifier: MIT
#include "core/cpu_features.h"

// GCC, Clang and MinGW all ship <cpuid.h>; __get_cpuid also checks that the
// processor has cpuid at all, which matters on 32-bit x86.
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define VELVANE_HAVE_CPUID 1
#endif

namespace velvane {

#if defined(VELVANE_HAVE_CPUID)
namespace {

// The operating system's register-state mask (XCR0). Only called where
// cpuid says the system has enabled xgetbv (OSXSAVE).
unsigned long long ExtendedStateMask() {
  unsigned eax = 0, edx = 0;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(eax), "=d"(edx) : "c"(0));
  return (static_cast<unsigned long long>(edx) << 32) | eax;
}

}  // namespace
#endif

CpuFeatures DetectCpuFeatures() {
  CpuFeatures features;
#if defined(__aarch64__)
  features.neon = true;
#endif
#if defined(VELVANE_HAVE_CPUID)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return features;
  features.sse2 = (edx & bit_SSE2) != 0;
  // AVX2 needs the AVX bit, the system's consent (OSXSAVE, then XMM and YMM
  // state both saved) and the AVX2 bit of leaf 7.
  const bool osSavesYmm = (ecx & bit_OSXSAVE) != 0 && (ecx & bit_AVX) != 0 &&
                          (ExtendedStateMask() & 0x6) == 0x6;
  unsigned maxLeaf = __get_cpuid_max(0, nullptr);
  if (osSavesYmm && maxLeaf >= 7) {
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    features.avx2 = features.sse2 && (ebx & bit_AVX2) != 0;
    // AVX-512 needs the system to save the opmask registers and both halves
    // of the 512-bit state (XCR0 bits 5, 6, 7) besides XMM and YMM (1, 2).
    // Leaf 7: EBX bit 16 AVX512F, 30 AVX512BW, 31 AVX512VL; ECX bit 1 VBMI.
    const unsigned f512 = 1u << 16, bw = 1u << 30, vl = 1u << 31;
    const bool osSavesZmm = (ExtendedStateMask() & 0xE6) == 0xE6;
    features.avx512 = features.avx2 && osSavesZmm && (ebx & (f512 | bw | vl)) == (f512 | bw | vl);
    features.avx512vbmi = features.avx512 && (ecx & (1u << 1)) != 0;
  }
#endif
  return features;
}

}  // namespace velvane
