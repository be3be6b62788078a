// Runs whole frames through ConvertFrame on guarded planes, and the frame
// helpers the converter tests share.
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

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  const RigConfig& config() const { return config_; }

  void LoadSource(const Frame420& source);

  // The plan for this rig's planes and a destination layout.
  velvane::ConversionPlan Plan(Layout layout) const;
  static velvane::Settings SettingsFor(Layout layout, Mode mode, uint8_t threshold);

  // Fills the destination of `layout` with garbage, makes a converter (sse2:
  // the automatic path, else scalar), fills its flag lines as asked, converts
  // the frame once, then checks that no sentinel of the destination changed
  // (a failure is recorded, the run goes on) and returns the destination.
  Frame422 Run(Mode mode, Layout layout, uint8_t threshold, bool sse2 = false,
               FlagFill flagFill = FlagFill::Random);
  // ConvertFrame itself with a plan and settings of the caller's choice, for
  // dispatch tests, on the rig's guarded flag lines; the destination is
  // filled with `fill` first.
  Frame422 RunWith(const velvane::ConversionPlan& plan, const velvane::Settings& settings,
                   bool sse2, Layout layout, uint8_t fill);

  // Source planes must never be written.
  ::testing::AssertionResult SourceIntact() const;

 private:
  void FillFlags(FlagFill flagFill);
  void FillDestination(Layout layout);
  // Reads the destination back after the sentinel checks (and those of the
  // rig's flag lines, when the run used them).
  Frame422 Collect(Layout layout, bool rigFlagLines);

  int32_t width_;
  int32_t height_;
  RigConfig config_;
  std::mt19937 rng_;
  velvane::WeightTables tables_;
  std::unique_ptr<GuardedPlane> source_[3];
  std::unique_ptr<GuardedPlane> packed_;
  std::unique_ptr<GuardedPlane> planar_[3];
  std::unique_ptr<GuardedPlane> flags_;
  Frame420 loaded_;
};

// Exact comparison, naming the first differing byte (plane, line, byte).
::testing::AssertionResult FramesEqual(const Frame422& expected, const Frame422& actual);

// Content generators. Luma is random in every case.
// Random: every chroma sample uniform in 0..255.
Frame420 RandomFrame(int32_t width, int32_t height, std::mt19937& rng);
// Comb-prone: per column, chroma alternates between the fields with a random
// amplitude (0 to about 3 x 12), with runs of flat, ramp, full-range and
// 0/255 lines mixed in, U and V chosen independently; the detector fires on
// a fair share of samples at small thresholds.
Frame420 CombedFrame(int32_t width, int32_t height, std::mt19937& rng);
// Chroma inside [low, high] only.
Frame420 BoundedFrame(int32_t width, int32_t height, int low, int high, std::mt19937& rng);

}  // namespace velvane_test
