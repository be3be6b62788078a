// Calls a vector routine and its scalar twin directly on the guarded planes
// of one picture, for the SSE2 tests: each run fills the flag lines (when the
// rig has them) and the destination with fresh garbage, so a byte left
// unwritten, or a flag read before it is written, shows as a mismatch; then
// it checks every sentinel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/cpu_features.h"
#include "kernels/flag_lines.h"
#include "kernels/scalar_converter.h"
#include "kernels/weight_tables.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"

// Vector routines cannot run on a processor without SSE2; the test skips.
#define SKIP_WITHOUT_SSE2()                                                            \
  if (!velvane::DetectCpuFeatures().sse2)                                              \
  GTEST_SKIP() << "this processor has no SSE2: the vector routines cannot run here"

namespace velvane_test {

// The operands of one call, named as the routines take them. The packed and
// the planar destination are both given; a routine writes one of them.
struct TwinCall {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
  int32_t py, pu, pv;
  uint8_t* d;  // packed destination
  int32_t dp;
  uint8_t* dy;
  uint8_t* du;
  uint8_t* dv;
  int32_t dpu, dpv;
  int32_t width, height, cw;
  int32_t srcModulo, dstModulo;  // luma pitch minus width, for planar routines
  velvane::FlagLines flags;      // null lines when the rig has none
  const velvane::ScalarConverter& scalar;  // on the rig's tables and flag lines
};

class TwinRig {
 public:
  // flagGuardPages: extra guard pages of the flag lines, or no flag lines.
  TwinRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed,
          int32_t flagGuardPages = GuardedFrame::kNoFlagLines);

  void LoadSource(const Frame420& source) { planes_.LoadSource(source); }

  // Runs `call(const TwinCall&)`, which writes the destination of `layout`,
  // and returns that destination; `what` names the run if a guard page is hit.
  template <typename Call>
  Frame422 Run(Layout layout, const std::string& what, Call&& call) {
    const velvane::ScalarConverter scalar(tables_, planes_.flagLines());
    call(Prepare(layout, what, scalar));
    return Finish(layout);
  }

  // Source planes must never be written.
  ::testing::AssertionResult SourceIntact() const { return planes_.SourceIntact(); }

 private:
  TwinCall Prepare(Layout layout, const std::string& what,
                   const velvane::ScalarConverter& scalar);
  Frame422 Finish(Layout layout);

  std::mt19937 rng_;
  velvane::WeightTables tables_;
  GuardedFrame planes_;
};

}  // namespace velvane_test
