// SPDX-License-Identifier: MIT
#include "tests/twin_rig.h"

#include "tests/guarded_planes.h"

#include <cstring>

namespace velvane_test {

// Drives routine-table entries over test planes and hands back what they wrote, so that a vector
// routine can be held against its scalar twin. A rig's run goes through Prepare, the caller's
// routine and Finish, in that order, on planes the rig keeps between runs. One random generator,
// seeded at construction, supplies the garbage for successive runs. VectorEntriesOf pairs vector
// cells with scalar ones, the fixture gathers those pairs at set-up, and CallEntry turns a
// prepared call into either routine signature. RunOnPaddedPlanes works apart from the rig, on
// aligned planes it allocates itself.
TwinRig::TwinRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed,
                 int32_t flagGuardPages)
    : rng_(seed), planes_(width, height, config, flagGuardPages) {}

TwinCall TwinRig::Prepare(Layout layout, const std::string& what) {
  const int32_t width = planes_.width(), height = planes_.height();
  // Set before any plane is touched, so that a crash while filling is also put down to this run.
  SetCrashContext(what + " at " + SizeName(width, height) + ", " + Describe(planes_.config()));
  if (planes_.hasFlagLines()) planes_.flags().FillRandom(rng_);
  planes_.FillDestination(layout, rng_);
  const GuardedPlane& sy = planes_.source(0);
  const GuardedPlane& dy = planes_.planar(0);
  // The initialisers are positional and many neighbours share a type, so their order must follow
  // TwinCall's fields; a swapped pair of pitches would still compile. Luma strides for planar
  // routines go in as modulos: pitch 80 at width 64 gives 16.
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
    // A non-fatal check: the frame is still returned and can be compared.
    EXPECT_TRUE(planes_.flags().SentinelsIntact()) << "flag lines";
  }
  SetCrashContext("(between runs)");
  return out;
}

}  // namespace velvane_test

namespace velvane_test {

std::vector<VectorEntry> VectorEntriesOf(velvane::InstructionSet set,
                                         std::initializer_list<Mode> modes,
                                         velvane::Filter filter,
                                         std::initializer_list<Siting> sitings) {
  std::vector<VectorEntry> entries;
  for (const VectorSet& s : VectorSets()) {
    if (s.set != set || s.table == nullptr) continue;
    for (Siting siting : sitings) {
      for (Mode mode : modes) {
        for (Layout layout : kAllLayouts) {
          const auto f = filter;
          const auto m = static_cast<velvane::Mode>(mode);
          const auto l = static_cast<velvane::Layout>(layout);
          // Siting is mapped by name, while mode and layout are cast, so those two enums must keep
          // the same numbering as the library's.
          const auto at = siting == Siting::Top ? velvane::Siting::Top : velvane::Siting::Centre;
          const velvane::RoutineEntry& vector = s.table->At(f, m, l, at);
          if (!vector.present()) continue;
          // Holds pointers to the set and to both table cells, which must therefore outlive the
          // entry.
          entries.push_back({&s, mode, layout, siting, &vector,
                             &velvane::ScalarRoutines().At(f, m, l, at),
                             vector.name != nullptr ? vector.name : "(unnamed)"});
        }
      }
    }
  }
  return entries;
}

void VectorEntryTest::SetUp() {
  PerVectorSet::SetUp();
  // A skip in the base SetUp returns only from that function, so it has to be tested for here.
  if (IsSkipped()) return;
  std::vector<VectorEntry> entries;
  for (Mode mode : modes_) {
    for (Siting siting : sitings_) {
      // Asking for one mode and one siting at a time orders the entries by mode first; a single
      // call with both lists would order them by siting first.
      const std::vector<VectorEntry> own = VectorEntriesOf(set(), {mode}, filter_, {siting});
      entries.insert(entries.end(), own.begin(), own.end());
    }
  }
  entries_ = entries;
  if (entries_.empty())
    GTEST_SKIP() << "the " << velvane::InstructionSetName(set())
                 << " table has no routines of its own for these modes";
}

void CallEntry(const velvane::RoutineEntry& entry, const TwinCall& c, uint32_t threshold) {
  if (entry.planar != nullptr) {
    entry.planar(c.y, c.u, c.v, c.dy, c.du, c.dv, c.width, c.cw, c.cw, c.height, c.srcModulo,
                 c.pu, c.pv, c.dstModulo, c.dpu, c.dpv, threshold, c.flags);
  } else {
    // A fatal assertion leaves only this function, so the caller carries on with the destination
    // unwritten.
    ASSERT_NE(entry.packed, nullptr) << "an empty table entry";
    entry.packed(c.y, c.u, c.v, c.d, c.width, c.height, c.py, c.pu, c.pv, c.dp, threshold,
                 c.flags);
  }
}

}  // namespace velvane_test

namespace velvane_test {

namespace {

// A plane of `rows` rows of `bytes`, padded on both sides.
struct PaddedPlane {
  static constexpr int32_t kPad = 64;
  std::vector<uint8_t> storage;
  uint8_t* base;  // on 64 bytes; the storage before it varies with the allocation
  // Like base, points into this object's storage; a copy of the struct would still point into the
  // original's.
  uint8_t* first;
  int32_t pitch;
  int32_t rows;

  PaddedPlane(int32_t bytes, int32_t rows_, int32_t offset) : rows(rows_) {
    // Room for both pads, rounded up to a multiple of 64: 15 bytes need 143 and get a pitch of
    // 192.
    pitch = (bytes + 2 * kPad + 63) / 64 * 64;
    storage.assign(static_cast<size_t>(pitch) * rows + 64, 0xC3);
    // The outer remainder leaves an aligned address where it is: an address 16 past a boundary
    // moves by 48, one on a boundary by 0. The 64 spare bytes allocated above cover the shift.
    base = storage.data() + (64 - reinterpret_cast<uintptr_t>(storage.data()) % 64) % 64;
    // The offset eats into the right-hand pad, which may be just 64 bytes, so it must stay below
    // 64 to leave sentinels there.
    first = base + kPad + offset;
  }
  uint8_t* Row(int32_t r) { return first + static_cast<intptr_t>(r) * pitch; }
};

}  // namespace

::testing::AssertionResult SameBytes(const std::vector<uint8_t>& expected,
                                     const std::vector<uint8_t>& got) {
  if (expected.size() != got.size())
    return ::testing::AssertionFailure()
           << "sizes differ: " << expected.size() << " against " << got.size();
  // Equal sizes, checked above, keep the index valid in both vectors.
  size_t first = 0;
  while (first < expected.size() && expected[first] == got[first]) ++first;
  if (first == expected.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "first difference at byte " << first;
}

std::vector<uint8_t> RunOnPaddedPlanes(const velvane::RoutineEntry& entry, Layout layout,
                                       const Frame420& source, int32_t offset,
                                       uint32_t threshold) {
  const int32_t w = source.width, h = source.height;
  const int32_t cw = source.chromaWidth(), ch = source.chromaLines();
  const bool planar = layout == Layout::Planar;
  // Source planes stay at offset 0; only the destinations are shifted.
  PaddedPlane y(w, h, 0), u(cw, ch, 0), v(cw, ch, 0);
  for (int32_t r = 0; r < h; ++r) std::memcpy(y.Row(r), &source.y[size_t(r) * w], size_t(w));
  for (int32_t r = 0; r < ch; ++r) {
    std::memcpy(u.Row(r), &source.u[size_t(r) * cw], size_t(cw));
    std::memcpy(v.Row(r), &source.v[size_t(r) * cw], size_t(cw));
  }
  // A packed row takes four bytes per chroma sample, so cw 8 gives 32 bytes. Planar chroma has a
  // row for every luma line. For packed layouts d1 and d2 shrink to one sentinel row that the
  // routine is not given.
  PaddedPlane d0(planar ? w : 4 * cw, h, offset), d1(cw, planar ? h : 1, offset),
      d2(cw, planar ? h : 1, offset);
  std::vector<uint8_t> flags(3 * size_t(cw));
  // Seeded from the size alone, so both runs of a pair start from the same flag garbage; 64 by 16
  // gives seed 2000.
  std::mt19937 rng(static_cast<uint32_t>(w * 31 + h));
  for (uint8_t& b : flags) b = static_cast<uint8_t>(rng());
  const std::vector<uint8_t> decisions = DecisionPattern(w, h, 0);
  const velvane::FlagLines lines{{flags.data(), flags.data() + cw, flags.data() + 2 * cw},
                                 decisions.data()};
  // Chosen by layout, not by which pointer is set, so the entry must come from a cell of that
  // layout.
  if (planar)
    entry.planar(y.first, u.first, v.first, d0.first, d1.first, d2.first, w, cw, cw, h,
                 y.pitch - w, u.pitch, v.pitch, d0.pitch - w, d1.pitch, d2.pitch, threshold,
                 lines);
  else
    entry.packed(y.first, u.first, v.first, d0.first, w, h, y.pitch, u.pitch, v.pitch, d0.pitch,
                 threshold, lines);
  std::vector<uint8_t> all;
  // Copying starts at the aligned base, so the result does not depend on where the allocation
  // fell. Runs are comparable only at the same layout, size and offset.
  for (PaddedPlane* d : {&d0, &d1, &d2})
    all.insert(all.end(), d->base, d->base + static_cast<size_t>(d->pitch) * d->rows);
  return all;
}

}  // namespace velvane_test
