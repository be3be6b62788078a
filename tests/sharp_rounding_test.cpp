// SPDX-License-Identifier: MIT
// The AVX2 and AVX-512 sharp row kernels round their 16-bit sums by
// multiplying with 512 in vpmulhrsw instead of adding 32 and shifting by 6.
// This checks the two equal for every one of the 65536 sums, on the
// instructions themselves, for each set whose routines the tests can run
// here (see tests/vector_tables.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/vector_tables.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELVANE_ROUNDING_X86 1
#endif

namespace {

#ifdef VELVANE_ROUNDING_X86
// Every 16-bit value once, as the sums a row kernel may hold.
std::vector<int16_t> EverySum() {
  std::vector<int16_t> s(65536);
  for (int32_t i = 0; i < 65536; ++i) s[i] = static_cast<int16_t>(i - 32768);
  return s;
}

__attribute__((target("avx2"))) void RoundAvx2(const int16_t* in, int16_t* out, size_t n) {
  const __m256i scale = _mm256_set1_epi16(512);
  for (size_t i = 0; i < n; i += 16) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_mulhrs_epi16(s, scale));
  }
}

__attribute__((target("avx512f,avx512bw"))) void RoundAvx512(const int16_t* in, int16_t* out,
                                                              size_t n) {
  const __m512i scale = _mm512_set1_epi16(512);
  for (size_t i = 0; i < n; i += 32)
    _mm512_storeu_si512(out + i, _mm512_mulhrs_epi16(_mm512_loadu_si512(in + i), scale));
}

struct RoundingCase {
  velvane::InstructionSet set;
  void (*round)(const int16_t*, int16_t*, size_t);
};
#endif

TEST(SharpRounding, MultiplyBy512EqualsAddAndShiftForEverySum) {
#ifdef VELVANE_ROUNDING_X86
  const RoundingCase cases[] = {
      {velvane::InstructionSet::Avx2, RoundAvx2},
      {velvane::InstructionSet::Avx512, RoundAvx512},
  };
  const std::vector<int16_t> sums = EverySum();
  int32_t ran = 0;
  for (const RoundingCase& c : cases) {
    const std::string why = velvane_test::WhyNotRunnable(c.set);
    if (!why.empty()) {
      std::printf("[ NOT RUN  ] SharpRounding %s: %s\n", velvane::InstructionSetName(c.set),
                  why.c_str());
      continue;
    }
    std::vector<int16_t> got(sums.size());
    c.round(sums.data(), got.data(), sums.size());
    int32_t wrong = 0;
    for (size_t i = 0; i < sums.size(); ++i) {
      const int32_t want = (int32_t{sums[i]} + 32) >> 6;
      if (got[i] != want && ++wrong <= 3)
        ADD_FAILURE() << velvane::InstructionSetName(c.set) << ": sum " << sums[i]
                      << " rounds to " << got[i] << ", not " << want;
    }
    EXPECT_EQ(wrong, 0) << velvane::InstructionSetName(c.set);
    ++ran;
  }
  if (ran == 0) GTEST_SKIP() << "neither the AVX2 nor the AVX-512 routines can run here";
#else
  GTEST_SKIP() << "AVX2 and AVX-512 exist only on x86 processors";
#endif
}

}  // namespace
