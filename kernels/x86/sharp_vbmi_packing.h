// SPDX-License-Identifier: MIT
// The pack of the sharp filter's packed AVX-512 routines by VBMI byte
// permutes (vpermt2b), which pick bytes from two vectors at once: one
// permute interleaves U and V, one more merges luma with them per 64 output
// bytes, six shuffles per 256 bytes where F and BW alone take twelve. For the
// files compiled with VBMI (sharp_vbmi_avx512.cpp,
// sharp_scheduled_vbmi_avx512.cpp); internal linkage, as the row steps.
#pragma once

#include <immintrin.h>

#include "kernels/x86/sharp_rows_avx512.h"

namespace velvane {

namespace {

// The index vectors of the permutes, from where each output byte comes.
struct VbmiIndices {
  alignas(64) uint8_t uv[2][64];         // half h: U and V of pairs 32h .. 32h + 31
  alignas(64) uint8_t packed[2][2][64];  // layout (YUY2, UYVY), quarter k of a half

  constexpr VbmiIndices() : uv(), packed() {
    for (int h = 0; h < 2; ++h)
      for (int j = 0; j < 64; ++j)  // byte j: U (first vector) or V (second) of pair j / 2
        uv[h][j] = static_cast<uint8_t>((j & 1) * 64 + 32 * h + j / 2);
    // Output byte b of quarter k: pair p = 16k + b / 4 of the half, from the
    // half's 64 luma bytes (first vector) and its 64 chroma bytes (second).
    for (int k = 0; k < 2; ++k)
      for (int b = 0; b < 64; ++b) {
        const int p = 16 * k + b / 4, r = b % 4;
        const int luma = 2 * p + r / 2, chroma = 64 + 2 * p + r / 2;
        packed[0][k][b] = static_cast<uint8_t>(r % 2 == 0 ? luma : chroma);  // Y U Y V
        packed[1][k][b] = static_cast<uint8_t>(r % 2 == 0 ? chroma : luma);  // U Y V Y
      }
  }
};
constexpr VbmiIndices kIndices;

inline __m512i Index(const uint8_t (&bytes)[64]) { return _mm512_load_si512(bytes); }

// 64 values of U and of V (in order) and 128 luma bytes into 256 packed bytes.
struct VbmiPacking {
  template <Layout O, bool kTail, bool kStream>
  static void Store(const uint8_t* luma, __m512i u, __m512i v, uint8_t* dst, int32_t pairs) {
    constexpr int o = O == Layout::YUY2 ? 0 : 1;
    for (int32_t h = 0; h < 2; ++h) {
      const __m512i uv = _mm512_permutex2var_epi8(u, Index(kIndices.uv[h]), v);
      const __m512i y = Load64<kTail>(luma + 64 * h, FirstBytes(2 * pairs - 64 * h));
      uint8_t* out = dst + 128 * h;
      Store64<kTail, kStream>(out, _mm512_permutex2var_epi8(y, Index(kIndices.packed[o][0]), uv),
                              FirstBytes(4 * pairs - 128 * h));
      Store64<kTail, kStream>(out + 64,
                              _mm512_permutex2var_epi8(y, Index(kIndices.packed[o][1]), uv),
                              FirstBytes(4 * pairs - 128 * h - 64));
    }
  }
};

using VbmiRows = Avx512SharpRows<Streams::None, VbmiPacking>;

}  // namespace

}  // namespace velvane
