#include "tests/twin_rig.h"

#include "tests/guarded_planes.h"

namespace velvane_test {

TwinRig::TwinRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed,
                 int32_t flagGuardPages)
    : rng_(seed), planes_(width, height, config, flagGuardPages) {}

TwinCall TwinRig::Prepare(Layout layout, const std::string& what) {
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
                  planes_.flagLines()};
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

namespace velvane_test {

std::vector<VectorEntry> RunnableVectorEntries(std::initializer_list<Mode> modes,
                                               velvane::RoutineFilter filter) {
  std::vector<VectorEntry> entries;
  for (const VectorSet* set : RunnableVectorSets()) {
    for (Mode mode : modes) {
      for (Layout layout : kAllLayouts) {
        const auto f = filter;
        const auto m = static_cast<velvane::RoutineMode>(mode);
        const auto l = static_cast<velvane::RoutineLayout>(layout);
        const velvane::RoutineEntry& vector = set->table->At(f, m, l);
        if (!vector.present()) continue;
        entries.push_back({set, mode, layout, &vector, &velvane::ScalarRoutines().At(f, m, l),
                           vector.name != nullptr ? vector.name : "(unnamed)"});
      }
    }
  }
  return entries;
}

void CallEntry(const velvane::RoutineEntry& entry, const TwinCall& c, uint32_t threshold) {
  if (entry.planar != nullptr) {
    entry.planar(c.y, c.u, c.v, c.dy, c.du, c.dv, c.width, c.cw, c.cw, c.height, c.srcModulo,
                 c.pu, c.pv, c.dstModulo, c.dpu, c.dpv, threshold, c.flags);
  } else {
    ASSERT_NE(entry.packed, nullptr) << "an empty table entry";
    entry.packed(c.y, c.u, c.v, c.d, c.width, c.height, c.py, c.pu, c.pv, c.dp, threshold,
                 c.flags);
  }
}

}  // namespace velvane_test
