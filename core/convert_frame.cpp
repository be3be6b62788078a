// SPDX-License-Identifier: MIT
#include "core/convert_frame.h"

namespace velvane {

// Picks a routine from the table by filter, mode, layout and siting, and calls it on the plan's
// geometry. The settings form of ConvertFrame looks the entry up and hands it to the entry form,
// which makes the call. The lookup casts setting numbers straight to the table's enums, so the
// numberings asserted here must stay equal.
static_assert(static_cast<int>(Layout::YUY2) == OutputYUY2 &&
                  static_cast<int>(Layout::UYVY) == OutputUYVY &&
                  static_cast<int>(Layout::Planar) == OutputPlanar422,
              "the table's layouts are numbered as the output formats");
static_assert(static_cast<int>(Mode::Progressive) == ModeProgressive &&
                  static_cast<int>(Mode::Interlaced) == ModeInterlaced &&
                  static_cast<int>(Mode::Automatic) == ModeAutomatic &&
                  static_cast<int>(Mode::Test) == ModeTest &&
                  static_cast<int>(Mode::Adaptive) == ModeAdaptive,
              "the table's modes are numbered as the settings' modes");

namespace {

// Needs static storage, because RoutineForFrame returns a reference to it.
const RoutineEntry kNoRoutine{};

}  // namespace

const RoutineEntry& RoutineForFrame(const RoutineTable& table, const Settings& settings,
                                    Filter filter, Siting siting) {
  // Numbers above the last mode or layout stop here, before the casts below turn them into table
  // coordinates.
  if (settings.convertMode > ModeAdaptive || settings.outputFormat > OutputPlanar422)
    return kNoRoutine;
  return table.At(filter, static_cast<Mode>(settings.convertMode),
                  static_cast<Layout>(settings.outputFormat), siting);
}

void ConvertFrame(const RoutineTable& table, FlagLines flagLines, const ConversionPlan& plan,
                  const Settings& settings, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                  Filter filter, Siting siting) {
  ConvertFrame(RoutineForFrame(table, settings, filter, siting), flagLines, plan,
               settings.threshold, srcY, srcU, srcV, dstY, dstU, dstV);
}

void ConvertFrame(const RoutineEntry& entry, FlagLines flagLines, const ConversionPlan& plan,
                  uint8_t threshold, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV) {
  const ImageGeometry& src = plan.source;
  if (src.heights[0] == 0 || src.widths[0] == 0) return;
  if (entry.packed != nullptr) {
    entry.packed(srcY, srcU, srcV, dstY, src.widths[0], src.heights[0], src.pitches[0],
                 src.pitches[1], src.pitches[2], plan.destination.pitches[0], threshold, flagLines);
  } else if (entry.planar != nullptr) {
    const ImageGeometry& dst = plan.destination;
    // Planar routines take modulos for luma but pitches for chroma, while packed ones take pitches
    // throughout. All are plain integers, so a swapped pair would still compile and would step
    // through the rows wrongly.
    entry.planar(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0], src.widths[1],
                 src.widths[2], src.heights[0], src.modulos[0], src.pitches[1], src.pitches[2],
                 dst.modulos[0], dst.pitches[1], dst.pitches[2], threshold, flagLines);
  }
}

}  // namespace velvane
