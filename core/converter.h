// One converter for one picture size and output layout: the weight tables,
// the data record (plan, settings, flag lines) and the choice of path, set up
// once and checked at the edge, then a frame per call. The library's C
// interface, the command-line tool and the benchmarks all convert through it.
#pragma once

#include <cstdint>

#include "core/conversion_plan.h"
#include "core/convert_frame.h"
#include "core/settings.h"
#include "core/velvane_data.h"
#include "kernels/flag_lines.h"
#include "kernels/weight_tables.h"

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
  UnknownPath = 8,
  BadPitch = 9,
  OutOfMemory = 10,
  UnknownFilter = 11,
};

// A sentence for each status; a value outside the list gets one that says so.
const char* ConverterStatusText(ConverterStatus status);

// How the modes run: the SSE2 routines when the processor has SSE2 and the
// build carries them, or always the scalar ones.
enum VectorPath : int32_t {
  PathAutomatic = 0,
  PathScalar = 1,
};

// The vertical chroma filter: the plug-in's blends of two lines, or the
// 6-tap kernels of kernels/sharp_filter.h. The values are those of the C
// interface's velvane_filter.
enum VerticalFilter : int32_t {
  FilterBilinear = 0,
  FilterSharp = 1,
};

// Plain integers, so that values from outside are checked, never wrapped.
struct ConverterSetup {
  int32_t width = 0;
  int32_t height = 0;
  int32_t outputFormat = OutputYUY2;
  int32_t convertMode = ModeProgressive;
  int32_t threshold = 4;
  int32_t path = PathAutomatic;
  int32_t filter = FilterBilinear;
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
  // Checks the setup, fills the tables, allocates the flag lines and chooses
  // the path. A converter whose status() is not Ok converts nothing.
  explicit Converter(const ConverterSetup& setup);
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  ConverterStatus status() const { return status_; }

  // Take effect from the next frame; a refused value changes nothing.
  ConverterStatus SetMode(int32_t mode);
  ConverterStatus SetThreshold(int32_t threshold);
  ConverterStatus SetFilter(int32_t filter);

  // Checks the planes and pitches, then converts the whole frame, or writes
  // nothing and says why. One call at a time: the flag lines are scratch.
  ConverterStatus Convert(const FramePlanes& frame);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  const Settings& settings() const { return data_.settings; }
  int32_t filter() const { return filter_; }
  // Whether the modes run SSE2 routines (a planar frame with chroma narrower
  // than 8 still goes scalar, but for Adaptive).
  bool vectorPath() const { return sse2_; }
  // The instruction set of the sharp filter's routines: AVX2 where the build,
  // the processor and the operating system have it, else as vectorPath().
  SharpPath sharpPath() const { return sharpPath_; }
  // The scratch lines of Automatic, Test and Adaptive, (width + 1) / 2 bytes
  // each.
  FlagLines flagLines() const { return data_.flagLines; }

 private:
  ConverterStatus Check(const ConverterSetup& setup) const;
  ConverterStatus CheckFrame(const FramePlanes& frame) const;

  WeightTables tables_;
  TAMRO_VelvaneData data_;
  ConverterStatus status_ = ConverterStatus::Ok;
  bool sse2_ = false;
  SharpPath sharpPath_ = SharpPath::Scalar;
  int32_t filter_ = FilterBilinear;
  int32_t width_ = 0;
  int32_t height_ = 0;
  // The pitches the plan was last built for: source Y, U, V, destination 0, 1, 2.
  int32_t planPitches_[6] = {};
};

// One frame with these tables and flag lines, as the plug-in's run and
// Converter::Convert make it (see ConvertFrame in core/convert_frame.h).
void ConvertFrame(const WeightTables& tables, const FlagLines& flagLines,
                  const ConversionPlan& plan, const Settings& settings, bool sse2,
                  const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV, uint8_t* dstY,
                  uint8_t* dstU, uint8_t* dstV);

}  // namespace velvane
