// SPDX-License-Identifier: MIT
#include "core/word_converter.h"

#include <cstdint>
#include <cstdlib>

#include "core/cpu_features.h"
#include "core/picture_limits.h"
#include "kernels/words/word_rows.h"

namespace velvane {

namespace {

// Converts frames of 9- to 16-bit samples held in words, with size, depth and layout settled at
// construction. The constructor validates the setup, allocates the scratch memory and picks the
// routines; a failure stays in status_, and the setters and Convert return it from then on. The
// setters change mode, threshold, filter or siting, and Convert looks its routine up from the
// current values, so a change applies from the next frame. Convert checks the planes first, and in
// Adaptive mode runs the decider before the routine.
Layout LayoutOf(int32_t number) {
  if (number == LayoutNumber(Layout::P210)) return Layout::P210;
  if (number == LayoutNumber(Layout::V210)) return Layout::V210;
  return Layout::Planar16;
}

}  // namespace

// Pairs with the malloc in the constructor; unique_ptr's default deleter would call delete, which
// is undefined for such memory.
void WordConverter::FreeScratch::operator()(uint8_t* p) const { std::free(p); }

int32_t WordDestinationPlanes(Layout layout) {
  switch (layout) {
    case Layout::Planar16:
      return 3;
    case Layout::P210:
      return 2;
    case Layout::V210:
      return 1;
    default:
      return 0;
  }
}

// An odd width rounds the chroma up: width 5 gives cw = 3, so Planar16 rows take 10, 6 and 6
// bytes, and P210 rows 10 and 12. The 64-bit arithmetic keeps 2 * w from overflowing for large
// widths.
int64_t WordDestinationRowBytes(Layout layout, int32_t width, int plane) {
  const int64_t w = width, cw = (w + 1) >> 1;
  switch (layout) {
    case Layout::Planar16:
      return plane == 0 ? 2 * w : 2 * cw;
    case Layout::P210:
      return plane == 0 ? 2 * w : plane == 1 ? 4 * cw : 0;
    case Layout::V210:
      return plane == 0 ? V210RowBytes(w) : 0;
    default:
      return 0;
  }
}

WordConverter::WordConverter(const WordConverterSetup& setup) {
  // Must come first: the casts, the depth and the scratch size below all rely on values that have
  // passed it.
  status_ = Check(setup);
  if (status_ != ConverterStatus::Ok) return;
  width_ = setup.width;
  height_ = setup.height;
  layout_ = LayoutOf(setup.layout);
  mode_ = static_cast<Mode>(setup.convertMode);
  filter_ = FilterOf(setup.filter);
  siting_ = SitingOf(setup.siting);
  threshold_ = static_cast<uint32_t>(setup.threshold);
  depth_ = MakeWordDepth(setup.bits, threshold_);
  // malloc, as the byte converter's flag lines: never an exception.
  scratch_.reset(static_cast<uint8_t*>(std::malloc(WordScratchBytes(width_, height_))));
  // Returning here leaves routines_ and decide_ null, which is why Convert tests status_ before
  // using either.
  if (!scratch_ || !decisionMemory_.Allocate(width_, height_, false)) {
    status_ = ConverterStatus::OutOfMemory;
    return;
  }
  // The highest set up to the limit that has word routines of its own, so
  // that the set reported is the one whose routines run.
  set_ = BestInstructionSet(InstructionSetLimit(setup.instructionSetLimit), DetectCpuFeatures());
  // Steps down one enumerator at a time, so it relies on their order. Scalar ends the search
  // without being asked for a table of its own, and the decider is then chosen for the lowered set
  // too.
  while (set_ != InstructionSet::Scalar && OwnWordRoutines(set_) == nullptr)
    set_ = static_cast<InstructionSet>(static_cast<int>(set_) - 1);
  routines_ = &WordRoutinesFor(set_);
  decide_ = FieldShiftDecidersFor(set_).words;
}

ConverterStatus WordConverter::Check(const WordConverterSetup& setup) const {
  if (setup.width < kMinPictureWidth || setup.height < kMinPictureHeight)
    return ConverterStatus::TooSmall;
  // LayoutOf turns an unknown number into Planar16, so this range check has to precede its use
  // below.
  if (setup.layout < LayoutNumber(Layout::Planar16) || setup.layout > LayoutNumber(Layout::V210))
    return ConverterStatus::UnknownLayout;
  if (setup.bits < kMinWordBits || setup.bits > kMaxWordBits) return ConverterStatus::BadDepth;
  // The 10-bit layouts of post-production hold 10 bits only.
  if (setup.layout != LayoutNumber(Layout::Planar16) && setup.bits != 10)
    return ConverterStatus::BadDepth;
  if (!IsConverterMode(setup.convertMode)) return ConverterStatus::UnknownMode;
  if (!IsThreshold(setup.threshold)) return ConverterStatus::BadThreshold;
  if (!IsInstructionSetLimit(setup.instructionSetLimit))
    return ConverterStatus::UnknownInstructionSet;
  if (!IsFilter(setup.filter)) return ConverterStatus::UnknownFilter;
  if (!IsSiting(setup.siting)) return ConverterStatus::UnknownSiting;
  const int64_t w = setup.width, h = setup.height;
  const int64_t cw = (w + 1) >> 1;
  const Layout layout = LayoutOf(setup.layout);
  // Tests the size with the tightest pitch, the row itself; CheckFrame repeats the test with each
  // frame's real pitches. Source chroma has half the rows, rounded up, while destination chroma
  // has a row for every line.
  bool fits = PlaneFits(2 * w, h, 2 * w) && PlaneFits(2 * cw, (h + 1) >> 1, 2 * cw);
  for (int p = 0; p < WordDestinationPlanes(layout); ++p) {
    const int64_t row = WordDestinationRowBytes(layout, setup.width, p);
    fits = fits && PlaneFits(row, h, row);
  }
  return fits ? ConverterStatus::Ok : ConverterStatus::TooLarge;
}

// Valid only while status() is Ok, since a failed construction leaves routines_ null.
const WordRoutineEntry& WordConverter::routine() const {
  return routines_->At(filter_, mode_, layout_, siting_);
}

// A refused value changes neither the mode nor status_, so the converter stays usable with its
// earlier settings. The other setters behave the same way.
ConverterStatus WordConverter::SetMode(int32_t mode) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsConverterMode(mode)) return ConverterStatus::UnknownMode;
  mode_ = static_cast<Mode>(mode);
  return ConverterStatus::Ok;
}

ConverterStatus WordConverter::SetThreshold(int32_t threshold) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsThreshold(threshold)) return ConverterStatus::BadThreshold;
  threshold_ = static_cast<uint32_t>(threshold);
  // depth_ is derived from the threshold as well as the bits, so it is rebuilt, or the routines
  // would go on using the old threshold.
  depth_ = MakeWordDepth(depth_.bits, threshold_);
  return ConverterStatus::Ok;
}

ConverterStatus WordConverter::SetFilter(int32_t filter) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsFilter(filter)) return ConverterStatus::UnknownFilter;
  filter_ = FilterOf(filter);
  return ConverterStatus::Ok;
}

ConverterStatus WordConverter::SetSiting(int32_t siting) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsSiting(siting)) return ConverterStatus::UnknownSiting;
  siting_ = SitingOf(siting);
  return ConverterStatus::Ok;
}

ConverterStatus WordConverter::CheckFrame(const WordFramePlanes& frame) const {
  for (const uint16_t* plane : frame.source) {
    if (plane == nullptr) return ConverterStatus::NullPlane;
  }
  const int planes = WordDestinationPlanes(layout_);
  for (int p = 0; p < planes; ++p) {
    if (frame.destination[p] == nullptr) return ConverterStatus::NullPlane;
  }
  // Word planes are read and written as uint16_t, so every row of one must
  // start on an even address: an even first address and an even pitch.
  auto oddWords = [](const void* plane, int64_t pitch) {
    // Compares with != 0 because the remainder of a negative odd pitch is -1, not 1.
    return reinterpret_cast<uintptr_t>(plane) % 2 != 0 || pitch % 2 != 0;
  };
  const int64_t w = width_, h = height_, cw = (w + 1) >> 1, ch = (h + 1) >> 1;
  for (int p = 0; p < 3; ++p) {
    const int64_t pitch = frame.sourcePitches[p];
    const int64_t row = p == 0 ? 2 * w : 2 * cw;
    if (oddWords(frame.source[p], pitch) || !PlaneFits(row, p == 0 ? h : ch, pitch))
      return ConverterStatus::BadPitch;
  }
  // Planar and P210 rows are words; V210 rows are bytes, written without
  // any alignment, so they may start anywhere.
  const bool words = layout_ != Layout::V210;
  for (int p = 0; p < planes; ++p) {
    const int64_t pitch = frame.destinationPitches[p];
    const int64_t row = WordDestinationRowBytes(layout_, width_, p);
    // Rows closer together than their length would overwrite each other. The magnitude counts, so
    // for a 20-byte row a pitch of -20 passes this comparison and 18 fails.
    if ((pitch < 0 ? -pitch : pitch) < row || !PlaneFits(row, h, pitch))
      return ConverterStatus::BadPitch;
    if (words && oddWords(frame.destination[p], pitch)) return ConverterStatus::BadPitch;
  }
  return ConverterStatus::Ok;
}

ConverterStatus WordConverter::Convert(const WordFramePlanes& frame) {
  if (status_ != ConverterStatus::Ok) return status_;
  const ConverterStatus check = CheckFrame(frame);
  if (check != ConverterStatus::Ok) return check;
  const bool planar = layout_ == Layout::Planar16;
  const bool p210 = layout_ == Layout::P210;
  // Fills the decisions part of the scratch that the routine below receives, so it has to run
  // first.
  if (mode_ == Mode::Adaptive)
    decide_(frame.source[0], frame.sourcePitches[0], width_, height_, depth_.bits,
            filter_ == Filter::Sharp, decisionMemory_.sums(),
            CarveWordScratch(scratch_.get(), width_).decisions);
  // Planes the layout lacks go in as null with pitch 0, whatever the caller left there, because
  // CheckFrame does not examine them.
  routine().routine(frame.source[0], frame.source[1], frame.source[2], frame.destination[0],
                    planar || p210 ? frame.destination[1] : nullptr,
                    planar ? frame.destination[2] : nullptr, width_, height_,
                    frame.sourcePitches[0], frame.sourcePitches[1], frame.sourcePitches[2],
                    frame.destinationPitches[0], planar || p210 ? frame.destinationPitches[1] : 0,
                    planar ? frame.destinationPitches[2] : 0, depth_, scratch_.get());
  return ConverterStatus::Ok;
}

}  // namespace velvane
