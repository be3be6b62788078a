// SPDX-License-Identifier: MIT
// Guard-page planes for converter tests.
//
// A GuardedPlane is `rows` rows of `bytesPerRow` sample bytes. Every row has
// a slot of its own, one pitch long, and next to each row lies an inaccessible
// page, so any read or write one byte outside the row's samples on that side
// faults at once (SIGSEGV ends the test binary, which fails the test):
//
//   GuardAfter:   [ sentinel ... | row samples ][ no access ]   next slot ...
//   GuardBefore:  [ no access ][ row samples | sentinel ... ]   next slot ...
//
// The rest of each slot holds a position-dependent sentinel pattern, so a
// stray write on the other side of the row is found by SentinelsIntact().
// Row -1 and row `rows` fall on inaccessible memory as well. With
// pitchSign < 0 row 0 lies in the last slot in memory and the pitch is
// negative, as in a bottom-up picture. extraGuardPages widens the guard (and
// so the pitch) by whole pages, which lets the planes of one picture have
// different pitches.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace velvane_test {

enum class Placement { GuardAfter, GuardBefore };

const char* PlacementName(Placement placement);

class GuardedPlane {
 public:
  GuardedPlane(int32_t rows, int32_t bytesPerRow, Placement placement, int pitchSign,
               int32_t extraGuardPages = 0);
  ~GuardedPlane();
  GuardedPlane(const GuardedPlane&) = delete;
  GuardedPlane& operator=(const GuardedPlane&) = delete;

  int32_t rows() const { return rows_; }
  int32_t bytesPerRow() const { return bytesPerRow_; }
  int32_t pitch() const { return pitch_; }
  // First sample of row 0, the address a converter is handed.
  uint8_t* base() const { return row(0); }
  uint8_t* row(int32_t r) const;

  // Sample bytes only; the sentinels are never touched by these.
  void Fill(uint8_t value);
  void FillRandom(std::mt19937& rng);
  // `samples` holds rows * bytesPerRow bytes, row after row.
  void Write(const std::vector<uint8_t>& samples);
  std::vector<uint8_t> Read() const;

  // Checks every spare byte of every slot against the sentinel pattern and
  // names the first damaged byte otherwise.
  ::testing::AssertionResult SentinelsIntact() const;

 private:
  int32_t rows_;
  int32_t bytesPerRow_;
  Placement placement_;
  int pitchSign_;
  int32_t pitch_;
  size_t page_;
  size_t accessible_;  // accessible bytes of one slot: row plus sentinels
  size_t slot_;        // pitch magnitude
  size_t mapped_;
  uint8_t* mapping_;
  std::vector<uint8_t> pattern_;  // sentinel bytes of one accessible region

  uint8_t* AccessibleStart(int32_t slot) const;
  size_t RowOffsetInAccessible() const;
};

// Names what the test is doing, for the message printed if a guard page is
// hit (the fault ends the process before gtest can report anything).
void SetCrashContext(const std::string& context);

}  // namespace velvane_test
