#include "core/convert_frame.h"

#include "core/picture.h"

namespace velvane {

namespace {

const RoutineEntry kNoRoutine{};

}  // namespace

const RoutineEntry& RoutineForFrame(const RoutineTable& table, const ConversionPlan& plan,
                                    const Settings& settings, RoutineFilter filter) {
  if (settings.convertMode > ModeAdaptive) return kNoRoutine;
  RoutineLayout layout;
  switch (plan.dstLayout()) {
    case LayoutYUY2:
      layout = RoutineLayout::YUY2;
      break;
    case LayoutUYVY:
      layout = RoutineLayout::UYVY;
      break;
    case LayoutPlanar422:
      layout = RoutineLayout::Planar;
      break;
    default:
      return kNoRoutine;
  }
  return table.At(filter, static_cast<RoutineMode>(settings.convertMode), layout);
}

void ConvertFrame(const RoutineTable& table, FlagLines flagLines, const ConversionPlan& plan,
                  const Settings& settings, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU, uint8_t* dstV,
                  RoutineFilter filter) {
  const ImageGeometry& src = plan.source;
  if (src.heights[0] == 0 || src.widths[0] == 0) return;
  const RoutineEntry& entry = RoutineForFrame(table, plan, settings, filter);
  if (entry.packed != nullptr) {
    entry.packed(srcY, srcU, srcV, dstY, src.widths[0], src.heights[0], src.pitches[0],
                 src.pitches[1], src.pitches[2], plan.destination.pitches[0], settings.threshold,
                 flagLines);
  } else if (entry.planar != nullptr) {
    const ImageGeometry& dst = plan.destination;
    entry.planar(srcY, srcU, srcV, dstY, dstU, dstV, src.widths[0], src.widths[1],
                 src.widths[2], src.heights[0], src.modulos[0], src.pitches[1], src.pitches[2],
                 dst.modulos[0], dst.pitches[1], dst.pitches[2], settings.threshold, flagLines);
  }
}

}  // namespace velvane
