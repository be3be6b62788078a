// SPDX-License-Identifier: MIT
// Calls the routines of the tables directly on the guarded planes of one
// picture, for the twin tests: each run fills the flag lines (when the rig
// has them) and the destination with fresh garbage, so a byte left
// unwritten, or a flag read before it is written, shows as a mismatch; then
// it checks every sentinel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include <initializer_list>
#include <vector>

#include "kernels/flag_lines.h"
#include "kernels/routine_table.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/vector_tables.h"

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
};

// Runs one table entry on the call's planes (the flag lines and the
// threshold go to every routine, as the converter hands them on).
void CallEntry(const velvane::RoutineEntry& entry, const TwinCall& c, uint32_t threshold);

// One entry of a vector table that can run here, with the scalar entry of
// its cell.
struct VectorEntry {
  const VectorSet* set;
  Mode mode;
  Layout layout;
  Siting siting;
  const velvane::RoutineEntry* vector;
  const velvane::RoutineEntry* scalar;
  std::string name;  // the vector routine's
};

// Every present entry of the vector table of `set` for these modes (none
// where the build lacks the table); a cell a table leaves empty is no entry
// (its converter runs the entry below). The bilinear cells unless another
// filter is asked for, at the centre siting unless others are.
std::vector<VectorEntry> VectorEntriesOf(
    velvane::InstructionSet set, std::initializer_list<Mode> modes,
    velvane::Filter filter = velvane::Filter::Bilinear,
    std::initializer_list<Siting> sitings = {Siting::Centre});

// A twin test of the entries of one vector set for some modes (and a
// filter), run once per set: skipped, with the reason, where the set's table
// cannot run here or has no entries of its own for those modes.
class VectorEntryTest : public PerVectorSet {
 protected:
  VectorEntryTest(std::initializer_list<Mode> modes,
                  velvane::Filter filter = velvane::Filter::Bilinear,
                  std::initializer_list<Siting> sitings = {Siting::Centre})
      : modes_(modes), filter_(filter), sitings_(sitings) {}
  void SetUp() override;
  const std::vector<VectorEntry>& entries() const { return entries_; }

 private:
  std::vector<Mode> modes_;
  velvane::Filter filter_;
  std::vector<Siting> sitings_;
  std::vector<VectorEntry> entries_;
};

// Runs one table entry on planes whose rows start on 32 bytes plus
// `offset`, with every pitch a multiple of 64 and sentinel bytes on both
// sides of every row, as a host's large frame buffers are laid out (the
// vector routines stream their stores where such a frame is large enough and
// its rows sit on their grid: 32 bytes for AVX2, 64 for AVX-512). The flag lines start as garbage. Returns every
// byte of the destination planes, padding included, so that a byte written
// outside a row shows as a difference.
std::vector<uint8_t> RunOnPaddedPlanes(const velvane::RoutineEntry& entry, Layout layout,
                                       const Frame420& source, int32_t offset,
                                       uint32_t threshold);

// Exact comparison of two runs' bytes, naming the first that differs.
::testing::AssertionResult SameBytes(const std::vector<uint8_t>& expected,
                                     const std::vector<uint8_t>& got);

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
    call(Prepare(layout, what));
    return Finish(layout);
  }

  // Source planes must never be written.
  ::testing::AssertionResult SourceIntact() const { return planes_.SourceIntact(); }

 private:
  TwinCall Prepare(Layout layout, const std::string& what);
  Frame422 Finish(Layout layout);

  std::mt19937 rng_;
  GuardedFrame planes_;
};

}  // namespace velvane_test
