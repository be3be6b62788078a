// SPDX-License-Identifier: MIT
#include "core/converter.h"

#include <cstdlib>

#include "core/convert_frame.h"
#include "core/cpu_features.h"
#include "core/picture.h"
#include "core/picture_limits.h"

namespace velvane {

namespace {

// Checks a setup once, reserves all scratch memory and picks an instruction set, then checks and
// converts one frame per call. The constructor leaves its verdict in status_, and the setters and
// Convert return that verdict unchanged unless it is Ok. Size, layout and instruction set are
// fixed from then on, while mode, threshold, filter and siting are read afresh for each frame. The
// plan is cached and rebuilt when a frame brings other pitches. Scratch memory is shared between
// calls, so they must not overlap.
PictureGeometry SourceGeometry(int32_t width, int32_t height, const int32_t pitches[3]) {
  return {width, height, {pitches[0], pitches[1], pitches[2]}};
}

// Zeroes the pitches a packed layout ignores, so stray values there reach neither the fit checks
// nor the plan.
PictureGeometry DestinationGeometry(int32_t width, int32_t height, int32_t outputFormat,
                                    const int32_t pitches[3]) {
  if (outputFormat != OutputPlanar422) return {width, height, {pitches[0], 0, 0}};
  return {width, height, {pitches[0], pitches[1], pitches[2]}};
}

}  // namespace

bool IsConverterMode(int32_t mode) { return mode >= ModeProgressive && mode <= ModeAdaptive; }

bool IsThreshold(int32_t threshold) { return threshold >= 0 && threshold <= 255; }

bool IsFilter(int32_t filter) {
  return filter == FilterNumber(Filter::Bilinear) || filter == FilterNumber(Filter::Sharp);
}

Filter FilterOf(int32_t filter) {
  // Any number but Sharp's becomes Bilinear, so IsFilter has to run first or a wrong number would
  // pass unnoticed.
  return filter == FilterNumber(Filter::Sharp) ? Filter::Sharp : Filter::Bilinear;
}

bool IsSiting(int32_t siting) {
  return siting == SitingNumber(Siting::Centre) || siting == SitingNumber(Siting::Top);
}

Siting SitingOf(int32_t siting) {
  // Falls back to Centre in the same way, so IsSiting has to run first.
  return siting == SitingNumber(Siting::Top) ? Siting::Top : Siting::Centre;
}

const char* ConverterStatusText(ConverterStatus status) {
  switch (status) {
    case ConverterStatus::Ok:
      return "no error";
    case ConverterStatus::NullArgument:
      return "the converter, or the place for it, is a null pointer";
    case ConverterStatus::NullPlane:
      return "a plane address the layout needs is null: the source needs Y, U and V, a planar "
             "destination Y, U and V, P210 dst_y and dst_u, and YUY2, UYVY and V210 dst_y only";
    case ConverterStatus::TooSmall:
      return "the picture is smaller than 4 by 8";
    case ConverterStatus::TooLarge:
      return "the picture is too large: a plane would hold 2 GB or more";
    case ConverterStatus::UnknownLayout:
      return "the output layout is not one of the converter's: 0 (YUY2), 1 (UYVY) or 2 (planar "
             "4:2:2) for bytes, 2 (planar), 3 (P210) or 4 (V210) for words";
    case ConverterStatus::UnknownMode:
      return "the mode is not 0 (Progressive), 1 (Interlaced), 2 (Automatic), 3 (Test), 4 "
             "(Adaptive) or 5 (motion, for streams only)";
    case ConverterStatus::BadThreshold:
      return "the threshold is outside 0..255";
    case ConverterStatus::UnknownInstructionSet:
      return "the path is not 0 (automatic), 1 (scalar), 2 (SSE2), 3 (AVX2), 4 (AVX512) or 5 "
             "(NEON)";
    case ConverterStatus::BadPitch:
      return "a pitch or plane address does not fit: a word plane has an odd pitch or address, "
             "a destination pitch is shorter than its row (the rows would overlap), or a plane "
             "spans 2 GB or more";
    case ConverterStatus::OutOfMemory:
      return "out of memory";
    case ConverterStatus::UnknownFilter:
      return "the filter is not 0 (bilinear) or 1 (sharp)";
    case ConverterStatus::BadDepth:
      return "the sample depth does not fit: words hold 9 to 16 bits, P210 and V210 10 bits "
             "only, a converter of bytes takes velvane_convert, one of words "
             "velvane_convert16, and a stream takes 8 bits only";
    case ConverterStatus::UnknownSiting:
      return "the chroma siting is not 0 (centre) or 1 (top)";
    case ConverterStatus::NeedsStream:
      return "the motion mode needs the frames around each frame: it converts through a stream "
             "(velvane_stream_create), not a frame at a time";
    case ConverterStatus::MotionSetting:
      return "the motion mode takes the sharp filter and the centre siting only";
    case ConverterStatus::SizeChanged:
      return "the frame's size is not the stream's: flush the stream, take its frames and make "
             "a new stream for the new size";
    case ConverterStatus::NoFrame:
      return "no converted frame is ready: push the next frame, or flush the stream";
  }
  // Reached only by a value outside the enum, since each listed status returns above. With no
  // default label, compilers that check enum switches can point out a status added without a text.
  return "unknown status";
}

Converter::Converter(const ConverterSetup& setup) {
  status_ = Check(setup);
  if (status_ != ConverterStatus::Ok) return;
  width_ = setup.width;
  height_ = setup.height;
  // These casts rely on Check having passed: the format is one of the byte layouts and the mode
  // and threshold are in range.
  layout_ = static_cast<Layout>(setup.outputFormat);
  mode_ = static_cast<Mode>(setup.convertMode);
  threshold_ = static_cast<uint8_t>(setup.threshold);
  filter_ = FilterOf(setup.filter);
  siting_ = SitingOf(setup.siting);
  // The scalar routines use (width + 1) / 2 bytes of each line.
  if (!flagLines_.Allocate(ChromaWidth(width_)) ||
      !decisionMemory_.Allocate(width_, height_, true)) {
    status_ = ConverterStatus::OutOfMemory;
    return;
  }
  const InstructionSet best =
      BestInstructionSet(InstructionSetLimit(setup.instructionSetLimit), DetectCpuFeatures());
  // The picture can lower the choice: a planar one 14 wide has chroma 7 wide and runs scalar. The
  // routines and the decider below both follow this final set, not the processor's best.
  set_ = InstructionSetForPicture(best, setup.outputFormat == OutputPlanar422,
                                  ChromaWidth(width_));
  routines_ = &RoutinesFor(set_);
  decide_ = FieldShiftDecidersFor(set_).bytes;
  // The plan waits for the first frame's pitches: no frame passes its checks
  // with the all-zero pitches held until then.
}

// The order of the tests decides which status a setup with several faults gets. Size comes first,
// so a 0 by 0 setup ends as TooSmall, and the plane sums at the end see only positive sizes and a
// known layout.
ConverterStatus Converter::Check(const ConverterSetup& setup) const {
  if (setup.width < kMinPictureWidth || setup.height < kMinPictureHeight)
    return ConverterStatus::TooSmall;
  if (setup.outputFormat < OutputYUY2 || setup.outputFormat > OutputPlanar422)
    return ConverterStatus::UnknownLayout;
  if (!IsConverterMode(setup.convertMode)) return ConverterStatus::UnknownMode;
  if (!IsThreshold(setup.threshold)) return ConverterStatus::BadThreshold;
  if (!IsInstructionSetLimit(setup.instructionSetLimit))
    return ConverterStatus::UnknownInstructionSet;
  if (!IsFilter(setup.filter)) return ConverterStatus::UnknownFilter;
  if (!IsSiting(setup.siting)) return ConverterStatus::UnknownSiting;
  // Rows packed tight are the least any frame of this size needs.
  const int32_t w = setup.width, h = setup.height;
  // Widened before adding, because a width of 2147483647 plus 1 would overflow 32 bits.
  const int64_t cw = (int64_t{w} + 1) >> 1;
  const int32_t format = setup.outputFormat;
  // The destination is tested apart from the source because its planes can be larger: a packed row
  // takes about twice the bytes of a luma row. Plane 2 has the size of plane 1 and needs no test
  // of its own.
  const bool fits = PlaneFits(w, h, w) && PlaneFits(cw, (int64_t{h} + 1) >> 1, cw) &&
                    PlaneFits(DestinationRowBytes(format, w, 0), h, 0) &&
                    PlaneFits(DestinationRowBytes(format, w, 1), h, 0);
  return fits ? ConverterStatus::Ok : ConverterStatus::TooLarge;
}

// Looked up at each call, so a changed setting needs nothing rebuilt. A refused converter can be
// asked too, since routines_ starts at the scalar table.
const RoutineEntry& Converter::routine() const {
  return routines_->At(filter_, mode_, layout_, siting_);
}

ConverterStatus Converter::SetMode(int32_t mode) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsConverterMode(mode)) return ConverterStatus::UnknownMode;
  mode_ = static_cast<Mode>(mode);
  return ConverterStatus::Ok;
}

ConverterStatus Converter::SetThreshold(int32_t threshold) {
  if (status_ != ConverterStatus::Ok) return status_;
  // Must come before the narrowing cast, which would turn 256 into 0.
  if (!IsThreshold(threshold)) return ConverterStatus::BadThreshold;
  threshold_ = static_cast<uint8_t>(threshold);
  return ConverterStatus::Ok;
}

ConverterStatus Converter::SetFilter(int32_t filter) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsFilter(filter)) return ConverterStatus::UnknownFilter;
  // In Adaptive the filter steers the decider as well as the choice of routine.
  filter_ = FilterOf(filter);
  return ConverterStatus::Ok;
}

ConverterStatus Converter::SetSiting(int32_t siting) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsSiting(siting)) return ConverterStatus::UnknownSiting;
  siting_ = SitingOf(siting);
  return ConverterStatus::Ok;
}

// Looks only at the planes the layout uses, and tests addresses before pitches, so a frame wrong
// in both reports NullPlane.
ConverterStatus Converter::CheckFrame(const FramePlanes& frame) const {
  const bool planar = layout_ == Layout::Planar;
  const int destinationPlanes = planar ? 3 : 1;
  for (const uint8_t* plane : frame.source) {
    if (plane == nullptr) return ConverterStatus::NullPlane;
  }
  for (int p = 0; p < destinationPlanes; ++p) {
    if (frame.destination[p] == nullptr) return ConverterStatus::NullPlane;
  }
  const PictureGeometry destination =
      DestinationGeometry(width_, height_, layoutNumber(), frame.destinationPitches);
  if (!SourceFits(SourceGeometry(width_, height_, frame.sourcePitches)) ||
      !DestinationFits(destination, layoutNumber()))
    return ConverterStatus::BadPitch;
  // Destination rows that overlap would overwrite one another.
  for (int p = 0; p < destinationPlanes; ++p) {
    // Held in 64 bits because a pitch may be negative, and negating -2147483648 would overflow 32
    // bits. The magnitude is what must cover a row, whichever way the rows run.
    const int64_t pitch = frame.destinationPitches[p];
    if ((pitch < 0 ? -pitch : pitch) < DestinationRowBytes(layoutNumber(), width_, p))
      return ConverterStatus::BadPitch;
  }
  return ConverterStatus::Ok;
}

ConverterStatus Converter::Convert(const FramePlanes& frame) {
  if (status_ != ConverterStatus::Ok) return status_;
  const ConverterStatus check = CheckFrame(frame);
  if (check != ConverterStatus::Ok) return check;

  const bool planar = layout_ == Layout::Planar;
  // The pitches a packed layout ignores count as 0, so a caller's changing leftovers there do not
  // force a new plan.
  const int32_t pitches[6] = {frame.sourcePitches[0],
                              frame.sourcePitches[1],
                              frame.sourcePitches[2],
                              frame.destinationPitches[0],
                              planar ? frame.destinationPitches[1] : 0,
                              planar ? frame.destinationPitches[2] : 0};
  bool samePitches = true;
  // Pitches are the only input of the plan that can change between frames, so comparing these six
  // is enough.
  for (int i = 0; i < 6; ++i) samePitches = samePitches && pitches[i] == planPitches_[i];
  if (!samePitches) {
    for (int i = 0; i < 6; ++i) planPitches_[i] = pitches[i];
    // The first three entries are the source's pitches, and those from index 3 the destination's.
    plan_ = BuildConversionPlan(
        SourceGeometry(width_, height_, planPitches_),
        DestinationGeometry(width_, height_, layoutNumber(), planPitches_ + 3), layoutNumber());
  }
  // A local copy, so the decision pointer set below lasts for this frame only.
  FlagLines lines = flagLines_.lines();
  if (mode_ == Mode::Adaptive) {
    // Has to finish before ConvertFrame, whose routine is handed the decisions through lines. The
    // sums are only working space for this call.
    decide_(frame.source[0], plan_.source.pitches[0], width_, height_, filter_ == Filter::Sharp,
            decisionMemory_.sums(), decisionMemory_.decisions());
    lines.decisions = decisionMemory_.decisions();
  }
  // Planes a packed layout ignores are passed as null, so the caller's unchecked addresses go no
  // further.
  ConvertFrame(routine(), lines, plan_, threshold_, frame.source[0], frame.source[1],
               frame.source[2], frame.destination[0], planar ? frame.destination[1] : nullptr,
               planar ? frame.destination[2] : nullptr);
  return ConverterStatus::Ok;
}

}  // namespace velvane
