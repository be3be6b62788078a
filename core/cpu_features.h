// SPDX-License-Identifier: MIT
// The processor features that the vector routines can use, read once by the
// programs that choose an instruction set (the plug-in takes the host's flags
// for SSE2).
#pragma once

namespace velvane {

struct CpuFeatures {
  bool sse2 = false;
  // The processor has AVX2 and the operating system saves the 256-bit
  // registers (cpuid and xgetbv agree).
  bool avx2 = false;
  // AVX-512 F, BW and VL, with AVX2, and the operating system saves the
  // opmask and 512-bit registers (XCR0 bits 5 to 7 besides 1 and 2).
  bool avx512 = false;
  // AVX-512 VBMI (byte permutes), told on its own for the routines that use it.
  bool avx512vbmi = false;
  // Advanced SIMD: true on every aarch64 processor.
  bool neon = false;
};

// Asks the processor (cpuid on x86); on aarch64 only NEON is on, and every
// feature is off elsewhere.
CpuFeatures DetectCpuFeatures();

}  // namespace velvane
