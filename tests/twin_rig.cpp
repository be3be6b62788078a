#include "tests/twin_rig.h"

#include "tests/guarded_planes.h"

namespace velvane_test {

TwinRig::TwinRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed,
                 int32_t flagGuardPages)
    : rng_(seed), planes_(width, height, config, flagGuardPages) {
  tables_.Fill();
}

TwinCall TwinRig::Prepare(Layout layout, const std::string& what,
                          const velvane::ScalarConverter& scalar) {
  const int32_t width = planes_.width(), height = planes_.height();
  SetCrashContext(what + " at " + SizeName(width, height) + ", " + Describe(planes_.config()));
  if (planes_.hasFlagLines()) planes_.flags().FillRandom(rng_);
  planes_.FillDestination(layout, rng_);
  const GuardedPlane& sy = planes_.source(0);
  const GuardedPlane& dy = planes_.planar(0);
  return TwinCall{sy.base(),
                  planes_.source(1).base(),
                  planes_.source(2).base(),
                  sy.pitch(),
                  planes_.source(1).pitch(),
                  planes_.source(2).pitch(),
                  planes_.packed().base(),
                  planes_.packed().pitch(),
                  dy.base(),
                  planes_.planar(1).base(),
                  planes_.planar(2).base(),
                  planes_.planar(1).pitch(),
                  planes_.planar(2).pitch(),
                  width,
                  height,
                  ChromaWidthOf(width),
                  sy.pitch() - width,
                  dy.pitch() - width,
                  planes_.flagLines(),
                  scalar};
}

Frame422 TwinRig::Finish(Layout layout) {
  Frame422 out = planes_.ReadDestination(layout);
  if (planes_.hasFlagLines()) {
    EXPECT_TRUE(planes_.flags().SentinelsIntact()) << "flag lines";
  }
  SetCrashContext("(between runs)");
  return out;
}

}  // namespace velvane_test
