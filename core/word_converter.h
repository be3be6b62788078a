// SPDX-License-Identifier: MIT
// A converter for samples of 9 to 16 bits in 16-bit words: one picture
// size, depth and word layout (kernels/words/word_table.h), checked at its
// making, then a frame per call, as core/converter.h does for bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "core/converter.h"
#include "core/flag_line_memory.h"
#include "core/routine_choice.h"
#include "kernels/words/word_table.h"

namespace velvane {

constexpr int32_t kMinWordBits = 9;
constexpr int32_t kMaxWordBits = 16;

struct WordConverterSetup {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 10;
  int32_t layout = LayoutNumber(Layout::Planar16);  // as the C interface numbers it
  int32_t convertMode = ModeProgressive;
  int32_t threshold = 4;
  int32_t instructionSetLimit = kAnyInstructionSet;
  int32_t filter = FilterNumber(Filter::Bilinear);
  int32_t siting = SitingNumber(Siting::Centre);
};

// One frame's planes. Source: Y, U, V words; destination: Planar16 Y, U, V
// words, P210 Y words and the interleaved U V words, V210 plane 0 only.
// Pitches are in bytes and signed; those of word planes (the source, and
// the Planar16 and P210 destinations), and their addresses, even.
struct WordFramePlanes {
  const uint16_t* source[3];
  int32_t sourcePitches[3];
  uint8_t* destination[3];
  int32_t destinationPitches[3];
};

// Destination planes a word layout writes, and the bytes of a row of each.
int32_t WordDestinationPlanes(Layout layout);
int64_t WordDestinationRowBytes(Layout layout, int32_t width, int plane);

class WordConverter {
 public:
  explicit WordConverter(const WordConverterSetup& setup);
  WordConverter(const WordConverter&) = delete;
  WordConverter& operator=(const WordConverter&) = delete;

  ConverterStatus status() const { return status_; }
  ConverterStatus SetMode(int32_t mode);
  ConverterStatus SetThreshold(int32_t threshold);
  ConverterStatus SetFilter(int32_t filter);
  ConverterStatus SetSiting(int32_t siting);
  // Checks the planes and pitches, then converts the whole frame, or writes
  // nothing and says why. One call at a time: the scratch is shared.
  ConverterStatus Convert(const WordFramePlanes& frame);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t bits() const { return depth_.bits; }
  Layout layout() const { return layout_; }
  Mode mode() const { return mode_; }
  Siting siting() const { return siting_; }
  // The instruction set whose word routines this converter runs: the best
  // the limit and the processor allow that has a word table.
  InstructionSet instructionSet() const { return set_; }
  const WordRoutineEntry& routine() const;

 private:
  ConverterStatus Check(const WordConverterSetup& setup) const;
  ConverterStatus CheckFrame(const WordFramePlanes& frame) const;

  ConverterStatus status_ = ConverterStatus::Ok;
  int32_t width_ = 0;
  int32_t height_ = 0;
  Layout layout_ = Layout::Planar16;
  Mode mode_ = Mode::Progressive;
  uint32_t threshold_ = 4;
  Filter filter_ = Filter::Bilinear;
  Siting siting_ = Siting::Centre;
  WordDepth depth_;
  InstructionSet set_ = InstructionSet::Scalar;
  const WordRoutineTable* routines_ = nullptr;
  struct FreeScratch {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t, FreeScratch> scratch_;
  // Adaptive's decider and its scratch; the decisions map is the routines'
  // scratch's last part.
  DecisionMemory decisionMemory_;
  FieldShiftWordsDecider decide_ = nullptr;
};

}  // namespace velvane
