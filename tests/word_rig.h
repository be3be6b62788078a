// SPDX-License-Identifier: MIT
// The guarded planes of one word picture and the calls of the word tables'
// entries on them, for the word twin tests: every run fills the destination
// and the scratch with fresh garbage, so a sample left unwritten, or scratch
// read before it is written, shows as a mismatch; then every sentinel is
// checked. Word tables are listed by instruction set, so a new table is
// tested without new test code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/routine_choice.h"
#include "kernels/words/word_table.h"
#include "tests/frame_rig.h"
#include "tests/guarded_planes.h"
#include "tests/word_reference.h"

namespace velvane_test {

struct WordTableInfo {
  velvane::InstructionSet set;
  const char* name;
  const velvane::WordRoutineTable* table;  // null when not built
};

// The vector word table of `set` as the kernels expose it; null when not
// built.
const velvane::WordRoutineTable* WordTableOf(velvane::InstructionSet set);

// The vector word tables this build has, whether this processor runs them
// or not.
std::vector<WordTableInfo> BuiltWordTables();

// Those this processor runs (by the compiler's own check): the ones a
// converter may choose.
std::vector<WordTableInfo> ProcessorWordTables();

// Those the twin tests run here: as ProcessorWordTables(), less any set
// that VELVANE_TESTS_WITHOUT leaves out (tests/vector_tables.h).
std::vector<WordTableInfo> RunnableWordTables();

// Runs one word table entry at `bits` (threshold 4) on planes whose rows
// start on 64 bytes plus `offset`, every pitch a multiple of 64 and padding
// on both sides of every row, as a host's large frame buffers are laid out
// (the AVX-512 sharp routines stream their stores where such a frame is
// large enough and its rows sit on 64 bytes). The scratch starts as garbage.
// Returns every byte of the destination planes, padding included, so that a
// byte written outside a row shows as a difference.
std::vector<uint8_t> RunWordOnPaddedPlanes(const velvane::WordRoutineEntry& entry,
                                           WordShape shape, const WordFrame420& source, int bits,
                                           int32_t offset);

class WordRig {
 public:
  WordRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  void LoadSource(const WordFrame420& source);

  // Runs one table entry at `bits` with the 0..255 threshold and returns
  // what it wrote in the destination of `shape`.
  WordImage Run(const velvane::WordRoutineEntry& entry, WordShape shape, int bits,
                uint32_t threshold, const std::string& what);

  ::testing::AssertionResult SourceIntact() const;

 private:
  int32_t width_;
  int32_t height_;
  RigConfig config_;
  std::mt19937 rng_;
  std::unique_ptr<GuardedPlane> source_[3];
  std::unique_ptr<GuardedPlane> destination_[3][3];  // by shape, by plane
  std::unique_ptr<GuardedPlane> scratch_;
  WordFrame420 loaded_;
};

}  // namespace velvane_test
