// SPDX-License-Identifier: MIT
// The guarded planes of one picture, a rig that runs whole frames through
// ConvertFrame on them, and the frame helpers the converter tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/conversion_plan.h"
#include "core/converter.h"
#include "core/settings.h"
#include "kernels/flag_lines.h"
#include "kernels/routine_table.h"
#include "tests/guarded_planes.h"
#include "tests/reference.h"

namespace velvane_test {

// Where the planes of one run sit: the guard side, and the pitch sign of
// each source plane (Y, U, V) and each destination plane (packed or Y, U, V).
struct RigConfig {
  Placement placement;
  int sourceSign[3];
  int destinationSign[3];
};

// Both placements, each with all pitches positive, all negative, and mixed.
extern const RigConfig kRigConfigs[6];
std::string Describe(const RigConfig& config);

// "WxH", for traces.
std::string SizeName(int32_t width, int32_t height);

// Adaptive decisions for routines run without a converter: pair-major, a
// byte per pair and block of a width x height picture, the same for every
// call with the same arguments, so that twins read the same map. Whole pairs
// of 0 and of 1 (the lines that one row kernel writes) and pairs whose
// blocks differ, in runs of every length.
std::vector<uint8_t> DecisionPattern(int32_t width, int32_t height, uint32_t seed);

// The planes of one picture size on guard pages: source Y, U and V, a packed
// and a planar 4:2:2 destination and, when asked for, three flag lines of
// exactly (width + 1) / 2 bytes, so a flag read or write past the first
// chroma-width bytes faults. No two planes of a run share a pitch, so a
// routine that takes the wrong pitch walks off its plane.
class GuardedFrame {
 public:
  static constexpr int32_t kNoFlagLines = -1;

  // flagGuardPages: the extra guard pages of the flag lines, or kNoFlagLines.
  GuardedFrame(int32_t width, int32_t height, const RigConfig& config,
               int32_t flagGuardPages = kNoFlagLines);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  const RigConfig& config() const { return config_; }

  void LoadSource(const Frame420& source);
  const Frame420& loaded() const { return loaded_; }

  GuardedPlane& source(int p) const { return *source_[p]; }
  GuardedPlane& packed() const { return *packed_; }
  GuardedPlane& planar(int p) const { return *planar_[p]; }
  bool hasFlagLines() const { return flags_ != nullptr; }
  GuardedPlane& flags() const { return *flags_; }
  // The three flag lines, or null lines when there are none, with the
  // decisions map of DecisionPattern (on a guard page: a read past the
  // picture's pairs faults).
  velvane::FlagLines flagLines() const;

  // Sample bytes of the destination of `layout` only.
  void FillDestination(Layout layout, std::mt19937& rng);
  void FillDestination(Layout layout, uint8_t value);
  // Checks the sentinels of the destination of `layout` (a failure is
  // recorded, the run goes on) and reads it back.
  Frame422 ReadDestination(Layout layout) const;

  // Source planes must never be written.
  ::testing::AssertionResult SourceIntact() const;

 private:
  int32_t width_;
  int32_t height_;
  RigConfig config_;
  std::unique_ptr<GuardedPlane> source_[3];
  std::unique_ptr<GuardedPlane> packed_;
  std::unique_ptr<GuardedPlane> planar_[3];
  std::unique_ptr<GuardedPlane> flags_;
  std::unique_ptr<GuardedPlane> decisions_;
  Frame420 loaded_;
};

// What flag lines hold before a call.
enum class FlagFill { Random, Zeros, Ones, AllBitsSet };

// Source planes, both destination layouts and the flag lines of one picture
// size, each on its own guarded plane with a pitch of its own. The planes
// are reused for every run; each run first fills the destination and the
// flag lines with fresh garbage, so a byte the converter leaves unwritten
// shows up as a mismatch.
class FrameRig {
 public:
  FrameRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed = 1);

  int32_t width() const { return planes_.width(); }
  int32_t height() const { return planes_.height(); }
  const RigConfig& config() const { return planes_.config(); }

  void LoadSource(const Frame420& source) { planes_.LoadSource(source); }

  // The plan for this rig's planes and a destination layout.
  velvane::ConversionPlan Plan(Layout layout) const;
  static velvane::Settings SettingsFor(Layout layout, Mode mode, uint8_t threshold);

  // Fills the destination of `layout` with garbage, makes a converter on
  // `path` (an instruction-set limit of core/routine_choice.h), fills its
  // flag lines as asked, converts the frame once, then checks that no
  // sentinel of the destination changed (a failure is recorded, the run goes
  // on) and returns the destination.
  Frame422 Run(Mode mode, Layout layout, uint8_t threshold,
               int32_t path = velvane::LimitTo(velvane::InstructionSet::Scalar),
               FlagFill flagFill = FlagFill::Random);
  // The vertical filter of the converters that Run makes (bilinear at first).
  void UseFilter(velvane::Filter filter) { filter_ = filter; }
  // Their chroma siting (centre at first).
  void UseSiting(Siting siting) { siting_ = siting; }
  // ConvertFrame itself with a plan and settings of the caller's choice, for
  // dispatch tests, on the rig's guarded flag lines; the destination is
  // filled with `fill` first.
  Frame422 RunWith(const velvane::ConversionPlan& plan, const velvane::Settings& settings,
                   const velvane::RoutineTable& table, Layout layout, uint8_t fill);

  // Source planes must never be written.
  ::testing::AssertionResult SourceIntact() const { return planes_.SourceIntact(); }

 private:
  void FillFlags(FlagFill flagFill);
  // Reads the destination back after the sentinel checks (and those of the
  // rig's flag lines, when the run used them).
  Frame422 Collect(Layout layout, bool rigFlagLines);

  std::mt19937 rng_;
  GuardedFrame planes_;
  velvane::Filter filter_ = velvane::Filter::Bilinear;
  Siting siting_ = Siting::Centre;
};

// Exact comparison, naming the first differing byte (plane, line, byte).
::testing::AssertionResult FramesEqual(const Frame422& expected, const Frame422& actual);

// Content generators. Luma is random in every case.
// Random: every chroma sample uniform in 0..255.
Frame420 RandomFrame(int32_t width, int32_t height, std::mt19937& rng);
// Chroma lines u[k] and v[k] repeated across the width (2 * u.size() lines),
// for worked examples.
Frame420 ColumnFrame(int32_t width, const std::vector<uint8_t>& u, const std::vector<uint8_t>& v,
                     std::mt19937& rng);
// The U (plane 1) or V (plane 2) sample of column x on an output line, in any
// byte layout.
int ChromaAt(const Frame422& out, int plane, int32_t line, int32_t x);
// Comb-prone: per column, chroma alternates between the fields with a random
// amplitude (0 to about 3 x 12), with runs of flat, ramp, full-range and
// 0/255 lines mixed in, U and V chosen independently; the detector fires on
// a fair share of samples at small thresholds.
Frame420 CombedFrame(int32_t width, int32_t height, std::mt19937& rng);
// Chroma inside [low, high] only.
Frame420 BoundedFrame(int32_t width, int32_t height, int low, int high, std::mt19937& rng);
// Smooth chroma with a few rectangles where the two fields differ, so the
// comb detector fires in patches: whole vectors flagged, unflagged and mixed.
Frame420 PatchedCombFrame(int32_t width, int32_t height, std::mt19937& rng);
// Chroma lines that step by 0, t - 1, t or t + 1 from anchors at and near
// the ends of the range, where saturation and equality with the threshold
// decide.
Frame420 ThresholdEdgeFrame(int32_t width, int32_t height, uint8_t threshold, std::mt19937& rng);
// Stretches of `stretch` chroma columns that are still, show two fields of
// a moving picture, or are noise: Adaptive decides both ways in one line.
Frame420 MotionPatchFrame(int32_t width, int32_t height, int32_t stretch, std::mt19937& rng);

}  // namespace velvane_test
