// SPDX-License-Identifier: MIT
// The PSNR of the chroma quality measurement.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bench/quality/plane_error.h"

namespace {

using velvane_quality::PlaneError;

TEST(QualityPsnr, KnownAnswers) {
  const std::vector<uint8_t> a = {0, 10, 200, 255};
  PlaneError same;
  same.Add(a.data(), a.data(), a.size());
  EXPECT_TRUE(std::isinf(same.Psnr()));

  // Off by one everywhere: 10 log10(255^2) dB.
  const std::vector<uint8_t> b = {1, 9, 201, 254};
  PlaneError one;
  one.Add(a.data(), b.data(), a.size());
  EXPECT_NEAR(one.Psnr(), 48.1308, 1e-4);

  // Errors are pooled over samples, not averaged as PSNRs: one sample off by
  // 2 among four gives a mean squared error of 1, as above.
  const std::vector<uint8_t> c = {0, 10, 202, 255};
  PlaneError pooled;
  pooled.Add(a.data(), c.data(), a.size());
  EXPECT_NEAR(pooled.Psnr(), 48.1308, 1e-4);
  pooled.Add(same);
  EXPECT_NEAR(pooled.Psnr(), 10 * std::log10(255.0 * 255.0 / 0.5), 1e-9);

  const std::vector<uint8_t> zeros(4, 0), full(4, 255);
  PlaneError worst;
  worst.Add(zeros.data(), full.data(), zeros.size());
  EXPECT_NEAR(worst.Psnr(), 0.0, 1e-12);
}

}  // namespace
