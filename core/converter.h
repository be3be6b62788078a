// SPDX-License-Identifier: MIT
// One converter for one picture size and output layout: the plan, the flag
// lines, Adaptive's decision memory and the choice of instruction set, set
// up once and checked at the edge, then a frame per call. It holds none of the plug-in's records. The
// library's C interface, the command-line tool and the benchmarks all
// convert through it.
#pragma once

#include <cstdint>

#include "core/conversion_plan.h"
#include "core/convert_frame.h"
#include "core/flag_line_memory.h"
#include "core/routine_choice.h"
#include "core/settings.h"
#include "kernels/flag_lines.h"
#include "kernels/routine_table.h"

namespace velvane {

// Why a converter could not be made or a frame not converted. The values are
// those of the C interface's velvane_status.
enum class ConverterStatus : int32_t {
  Ok = 0,
  NullArgument = 1,
  NullPlane = 2,
  TooSmall = 3,
  TooLarge = 4,
  UnknownLayout = 5,
  UnknownMode = 6,
  BadThreshold = 7,
  UnknownInstructionSet = 8,
  BadPitch = 9,
  OutOfMemory = 10,
  UnknownFilter = 11,
  BadDepth = 12,
  UnknownSiting = 13,
  NeedsStream = 14,
  MotionSetting = 15,
  SizeChanged = 16,
  NoFrame = 17,
};

// A sentence for each status; a value outside the list gets one that says so.
const char* ConverterStatusText(ConverterStatus status);

// A layout as the C interface numbers it (velvane_layout): YUY2 0, UYVY 1,
// planar 2 (Planar for bytes, Planar16 for words), P210 3, V210 4. The byte
// layouts' numbers are the plug-in's output formats.
constexpr int32_t LayoutNumber(Layout layout) {
  return IsWordLayout(layout) ? static_cast<int32_t>(layout) - 1 : static_cast<int32_t>(layout);
}

// The vertical chroma filter (Filter) and the chroma siting of the source
// (Siting) as the C interface numbers them (velvane_filter, velvane_siting):
// the values of the table's own enums, kernels/routine_table.h.
constexpr int32_t FilterNumber(Filter filter) { return static_cast<int32_t>(filter); }
constexpr int32_t SitingNumber(Siting siting) { return static_cast<int32_t>(siting); }

// The checks of settings from outside that the byte and the word converter
// share: a mode of the converters (Progressive .. Adaptive), a comb
// threshold (0..255), a filter, a siting, each as the C interface numbers
// it; and the table's filter and siting for valid numbers.
bool IsConverterMode(int32_t mode);
bool IsThreshold(int32_t threshold);
bool IsFilter(int32_t filter);
Filter FilterOf(int32_t filter);
bool IsSiting(int32_t siting);
Siting SitingOf(int32_t siting);

// Plain integers, so that values from outside are checked, never wrapped.
struct ConverterSetup {
  int32_t width = 0;
  int32_t height = 0;
  int32_t outputFormat = OutputYUY2;
  int32_t convertMode = ModeProgressive;
  int32_t threshold = 4;
  int32_t instructionSetLimit = kAnyInstructionSet;  // as routine_choice.h numbers it
  int32_t filter = FilterNumber(Filter::Bilinear);
  int32_t siting = SitingNumber(Siting::Centre);
};

// One frame's planes: the 4:2:0 source (Y, U, V) and the destination (the
// packed plane, or Y, U, V). Pitches are signed; for a packed destination
// planes 1 and 2 and their pitches are ignored.
struct FramePlanes {
  const uint8_t* source[3];
  int32_t sourcePitches[3];
  uint8_t* destination[3];
  int32_t destinationPitches[3];
};

class Converter {
 public:
  // Checks the setup, fills the tables, allocates the flag lines and the
  // memory of Adaptive's decision, and chooses the instruction set. A
  // converter whose status() is not Ok converts nothing.
  explicit Converter(const ConverterSetup& setup);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  ConverterStatus status() const { return status_; }

  // Take effect from the next frame; a refused value changes nothing.
  ConverterStatus SetMode(int32_t mode);
  ConverterStatus SetThreshold(int32_t threshold);
  ConverterStatus SetFilter(int32_t filter);
  ConverterStatus SetSiting(int32_t siting);

  // Checks the planes and pitches, then converts the whole frame, or writes
  // nothing and says why. One call at a time: the flag lines are scratch.
  // Adaptive decides from this frame's luma alone, so a frame's bytes never
  // depend on the frames before it.
  ConverterStatus Convert(const FramePlanes& frame);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Filter filter() const { return filter_; }
  Siting siting() const { return siting_; }
  // The instruction set whose table this converter chose at its making (a
  // planar picture with chroma narrower than 8 runs scalar).
  InstructionSet instructionSet() const { return set_; }
  // The table entry that converts the next frame, with its routine's name.
  const RoutineEntry& routine() const;
  // The scratch lines of Automatic, Test and Adaptive, (width + 1) / 2 bytes
  // each.
  FlagLines flagLines() const { return flagLines_.lines(); }

 private:
  ConverterStatus Check(const ConverterSetup& setup) const;
  ConverterStatus CheckFrame(const FramePlanes& frame) const;

  // The layout's number as the C interface gives it, for the geometry's checks.
  int32_t layoutNumber() const { return LayoutNumber(layout_); }

  ConversionPlan plan_;
  OwnedFlagLines flagLines_;
  DecisionMemory decisionMemory_;
  FieldShiftDecider decide_ = nullptr;
  Layout layout_ = Layout::YUY2;
  Mode mode_ = Mode::Progressive;
  uint8_t threshold_ = 4;
  ConverterStatus status_ = ConverterStatus::Ok;
  InstructionSet set_ = InstructionSet::Scalar;
  const RoutineTable* routines_ = &RoutinesFor(InstructionSet::Scalar);
  Filter filter_ = Filter::Bilinear;
  Siting siting_ = Siting::Centre;
  int32_t width_ = 0;
  int32_t height_ = 0;
  // The pitches the plan was last built for: source Y, U, V, destination 0, 1, 2.
  int32_t planPitches_[6] = {};
};

}  // namespace velvane
