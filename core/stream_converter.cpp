// SPDX-License-Identifier: MIT
#include "core/stream_converter.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/picture.h"
#include "core/picture_limits.h"

namespace velvane {

namespace {

// The frame converter's setup: motion is made as Progressive with the sharp
// filter, which the motion tail lines and a later change of mode start from.
ConverterSetup FrameSetup(const ConverterSetup& setup) {
  // Works on a copy, so the constructor can still read the mode the caller asked for from its own
  // setup.
  ConverterSetup frame = setup;
  if (setup.convertMode == ModeMotion) {
    frame.convertMode = ModeProgressive;
    frame.filter = FilterNumber(Filter::Sharp);
  }
  return frame;
}

// Each row is addressed from the first by a signed pitch, so bottom-up pictures work, and padding
// between rows is left untouched.
void CopyRows(const uint8_t* from, ptrdiff_t fromPitch, uint8_t* to, ptrdiff_t toPitch, size_t bytes,
              int32_t rows) {
  for (int32_t r = 0; r < rows; ++r) std::memcpy(to + r * toPitch, from + r * fromPitch, bytes);
}

}  // namespace

// The planes lie back to back as Y, U, V with no padding. A 5 x 9 frame has 45 luma bytes and 3 *
// 5 = 15 per chroma plane, so U starts at 45 and V at 60. The pointers lead into `bytes` and hold
// until the slot is refilled.
MotionSource StreamConverter::SourceFrame::Motion(int32_t width, int32_t height) const {
  const int32_t cw = ChromaWidth(width);
  const size_t luma = static_cast<size_t>(width) * height;
  const size_t chroma = static_cast<size_t>(cw) * ((height + 1) / 2);
  MotionSource s;
  s.luma = bytes.data();
  s.u = bytes.data() + luma;
  s.v = bytes.data() + luma + chroma;
  s.lumaPitch = width;
  s.chromaPitch = cw;
  return s;
}

// Failures are reported through status_, which the setters, Push, Take, Flush and
// ConvertMotionFrame test first; after a failed construction they return that status and do
// nothing else.
StreamConverter::StreamConverter(const ConverterSetup& setup) : converter_(FrameSetup(setup)) {
  status_ = converter_.status();
  if (status_ != ConverterStatus::Ok) return;
  if (setup.convertMode == ModeMotion && setup.siting != SitingNumber(Siting::Centre)) {
    status_ = ConverterStatus::MotionSetting;
    return;
  }
  width_ = setup.width;
  height_ = setup.height;
  layout_ = setup.outputFormat;
  mode_ = setup.convertMode;
  filter_ = setup.convertMode == ModeMotion ? FilterNumber(Filter::Sharp) : setup.filter;
  siting_ = setup.siting;
  decide_ = FieldShiftDecidersFor(converter_.instructionSet()).bytes;
  workspace_.routines = MotionRoutinesFor(converter_.instructionSet());
  // The motion routines take whole groups of 4 lines (at least 2 of them).
  const int32_t motionHeight = height_ & ~3;
  const int32_t cw = ChromaWidth(width_);
  // Chroma rows round up, as in SourceFrame::Motion and Push; the three must agree on this layout.
  const size_t sourceBytes = static_cast<size_t>(width_) * height_ +
                             2 * static_cast<size_t>(cw) * ((height_ + 1) / 2);
  // Sized once here, so Push can copy into a slot without allocating.
  try {
    for (SourceFrame& frame : frames_) frame.bytes.assign(sourceBytes, 0);
    workspace_.Reserve(width_, motionHeight);
    motionChroma_.assign(2 * static_cast<size_t>(cw) * motionHeight, 0);
  } catch (const std::bad_alloc&) {
    status_ = ConverterStatus::OutOfMemory;
    return;
  }
  // Room(1) puts the first output buffer in the pool, so a shortage shows up here and not at the
  // first frame.
  if (!decisions_.Allocate(width_, motionHeight, true) || !Room(1)) {
    status_ = ConverterStatus::OutOfMemory;
    return;
  }
}

// Motion is recorded here and not passed to converter_, which does not run it as a mode; any other
// value is left to converter_ to judge, and mode_ follows only if it accepts. A frame already
// waiting is still converted as motion at the next push or flush.
ConverterStatus StreamConverter::SetMode(int32_t mode) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (mode == ModeMotion) {
    if (filter_ != FilterNumber(Filter::Sharp) || siting_ != SitingNumber(Siting::Centre))
      return ConverterStatus::MotionSetting;
    mode_ = mode;
    return ConverterStatus::Ok;
  }
  const ConverterStatus status = converter_.SetMode(mode);
  if (status == ConverterStatus::Ok) mode_ = mode;
  return status;
}

// Goes straight to converter_ with no copy here, unlike mode, filter and siting: ConvertMotion
// changes those three for its tail lines but leaves the threshold alone.
ConverterStatus StreamConverter::SetThreshold(int32_t threshold) {
  if (status_ != ConverterStatus::Ok) return status_;
  return converter_.SetThreshold(threshold);
}

// Only stores the value; ConvertNow hands it to converter_ before the next conversion. SetSiting
// works the same way.
ConverterStatus StreamConverter::SetFilter(int32_t filter) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsFilter(filter)) return ConverterStatus::UnknownFilter;
  if (mode_ == ModeMotion && filter != FilterNumber(Filter::Sharp))
    return ConverterStatus::MotionSetting;
  filter_ = filter;
  return ConverterStatus::Ok;
}

ConverterStatus StreamConverter::SetSiting(int32_t siting) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (!IsSiting(siting)) return ConverterStatus::UnknownSiting;
  if (mode_ == ModeMotion && siting != SitingNumber(Siting::Centre))
    return ConverterStatus::MotionSetting;
  siting_ = siting;
  return ConverterStatus::Ok;
}

const char* StreamConverter::routineName() const {
  if (mode_ == ModeMotion) return "RebuildMotionChroma";
  const char* name = converter_.routine().name;
  return name != nullptr ? name : "";
}

// A 5 x 8 frame takes (5 + 3 + 3) * 8 = 88 bytes planar and 12 * 8 = 96 packed.
size_t StreamConverter::OutputBytes() const {
  size_t bytes = 0;
  const int planes = layout_ == OutputPlanar422 ? 3 : 1;
  for (int p = 0; p < planes; ++p)
    bytes += static_cast<size_t>(DestinationRowBytes(layout_, width_, p)) * height_;
  return bytes;
}

// Does all the growing that the coming conversions need, so that FromPool finds a buffer and the
// push_back onto ready_ does not throw. Call it before any stream state changes. A partial success
// only leaves spare buffers or capacity behind.
bool StreamConverter::Room(size_t count) {
  try {
    while (pool_.size() < count) pool_.emplace_back(OutputBytes());
    ready_.reserve(ready_.size() + count);
    // Every buffer can go back to the pool without the pool growing.
    pool_.reserve(pool_.size() + ready_.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Takes the buffer's storage and leaves an empty vector in its place; the caller must still remove
// that one from ready_.
void StreamConverter::Recycle(std::vector<uint8_t>* buffer) {
  // Room keeps space for every buffer in the pool; should a failed Room have
  // left less, the buffer is freed instead.
  try {
    pool_.push_back(std::move(*buffer));
  } catch (const std::bad_alloc&) {
    std::vector<uint8_t>().swap(*buffer);
  }
}

// The pool must not be empty: Push and Flush call Room first. The contents are left over from
// earlier use, so a conversion has to write the whole frame.
std::vector<uint8_t> StreamConverter::FromPool() {
  std::vector<uint8_t> buffer = std::move(pool_.back());
  pool_.pop_back();
  return buffer;
}

// Describes `out` with the packing that OutputBytes counts and Take reads back. Planar chroma has
// height_ rows here, not half as in the source, because the output is 4:2:2.
FramePlanes StreamConverter::Into(const uint8_t* const source[3], const int32_t sourcePitches[3],
                                  uint8_t* out) const {
  FramePlanes frame{{source[0], source[1], source[2]},
                    {sourcePitches[0], sourcePitches[1], sourcePitches[2]},
                    {out, nullptr, nullptr},
                    {static_cast<int32_t>(DestinationRowBytes(layout_, width_, 0)), 0, 0}};
  if (layout_ == OutputPlanar422) {
    const int32_t cw = ChromaWidth(width_);
    frame.destination[1] = out + static_cast<size_t>(width_) * height_;
    frame.destination[2] = frame.destination[1] + static_cast<size_t>(cw) * height_;
    frame.destinationPitches[1] = frame.destinationPitches[2] = cw;
  }
  return frame;
}

// The three settings are applied for each frame because a motion frame with tail lines leaves
// converter_ in Interlaced, and because SetFilter and SetSiting only store their values.
void StreamConverter::ConvertNow(const StreamPlanes& source, std::vector<uint8_t>* out) {
  converter_.SetMode(mode_);
  converter_.SetFilter(filter_);
  converter_.SetSiting(siting_);
  converter_.Convert(Into(source.planes, source.pitches, out->data()));
}

void StreamConverter::ConvertMotion(const SourceFrame* before, const SourceFrame& frame,
                                    const SourceFrame* after, std::vector<uint8_t>* out) {
  // These views live on the stack and are passed by address, which is enough because the call
  // below finishes with them before returning.
  MotionSource previous, next;
  if (before != nullptr) previous = before->Motion(width_, height_);
  if (after != nullptr) next = after->Motion(width_, height_);
  ConvertMotion(before != nullptr ? &previous : nullptr, frame.Motion(width_, height_),
                after != nullptr ? &next : nullptr, out->data());
}

// Uses the same workspace_, decisions_ and motionChroma_ as the stream, so calls on one converter
// must not overlap with each other or with a Push or Flush. On OutOfMemory the contents of `out`
// are not to be used.
ConverterStatus StreamConverter::ConvertMotionFrame(const MotionSource* before,
                                                    const MotionSource& frame,
                                                    const MotionSource* after, uint8_t* out) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (mode_ != ModeMotion) return ConverterStatus::NeedsStream;
  try {
    ConvertMotion(before, frame, after, out);
  } catch (const std::bad_alloc&) {
    return ConverterStatus::OutOfMemory;
  }
  return ConverterStatus::Ok;
}

// Works in a fixed order: tail lines, motion estimate, field decisions, chroma rebuild, packing.
// The rebuild takes the workspace passed to the estimate and the map that decide_ fills, so it has
// to come after both.
void StreamConverter::ConvertMotion(const MotionSource* b, const MotionSource& own,
                                    const MotionSource* a, uint8_t* out) {
  const int32_t cw = ChromaWidth(width_);
  const int32_t motionHeight = height_ & ~3;
  if (motionHeight != height_) {
    // The lines past the last whole group of 4 take the sharp Interlaced
    // value; the lines above are overwritten below.
    converter_.SetMode(ModeInterlaced);
    converter_.SetFilter(FilterNumber(Filter::Sharp));
    converter_.SetSiting(SitingNumber(Siting::Centre));
    const uint8_t* planes[3] = {own.luma, own.u, own.v};
    const int32_t pitches[3] = {own.lumaPitch, own.chromaPitch, own.chromaPitch};
    converter_.Convert(Into(planes, pitches, out));
  }
  EstimateFrameMotion(b, own, a, width_, motionHeight, &workspace_);
  decide_(own.luma, own.lumaPitch, width_, motionHeight, true, decisions_.sums(),
          decisions_.decisions());
  uint8_t* mu = motionChroma_.data();
  // V follows motionHeight rows of U, as motionChroma_ was sized, not height_ rows as in the
  // output.
  uint8_t* mv = mu + static_cast<size_t>(cw) * motionHeight;
  RebuildMotionChroma(b, own, a, width_, motionHeight, decisions_.decisions(), &workspace_, mu, mv,
                      cw);

  // Luma copied, chroma from the rebuild, packed as the layout says.
  uint8_t* base = out;
  if (layout_ == OutputPlanar422) {
    CopyRows(own.luma, own.lumaPitch, base, width_, static_cast<size_t>(width_), motionHeight);
    // Plane offsets use the full height_ while only motionHeight rows are copied, so the tail rows
    // that converter_ wrote at the end of each plane survive.
    uint8_t* u = base + static_cast<size_t>(width_) * height_;
    uint8_t* v = u + static_cast<size_t>(cw) * height_;
    CopyRows(mu, cw, u, cw, static_cast<size_t>(cw), motionHeight);
    CopyRows(mv, cw, v, cw, static_cast<size_t>(cw), motionHeight);
    return;
  }
  const bool yuy2 = layout_ == OutputYUY2;
  // Must equal DestinationRowBytes for the packed layouts, since Take steps through the buffer
  // with that.
  const size_t rowBytes = 4 * static_cast<size_t>(cw);
  for (int32_t r = 0; r < motionHeight; ++r) {
    const uint8_t* y = own.luma + static_cast<ptrdiff_t>(r) * own.lumaPitch;
    const uint8_t* u = mu + static_cast<size_t>(r) * cw;
    const uint8_t* v = mv + static_cast<size_t>(r) * cw;
    uint8_t* row = base + r * rowBytes;
    for (int32_t c = 0; c < cw; ++c) {
      const uint8_t y0 = y[2 * c];
      // An odd width's last pair repeats its one luma sample.
      const uint8_t y1 = 2 * c + 1 < width_ ? y[2 * c + 1] : y0;
      uint8_t* q = row + 4 * c;
      if (yuy2) {
        q[0] = y0, q[1] = u[c], q[2] = y1, q[3] = v[c];
      } else {
        q[0] = u[c], q[1] = y0, q[2] = v[c], q[3] = y1;
      }
    }
  }
}

// Everything that can refuse the frame is checked before previous_, waiting_ or ready_ changes.
// The frame is then copied into a free slot, a waiting frame is converted with it as its next, and
// the new frame either waits in turn or is converted at once.
ConverterStatus StreamConverter::Push(int32_t width, int32_t height, const StreamPlanes& source) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (width != width_ || height != height_) return ConverterStatus::SizeChanged;
  for (const uint8_t* plane : source.planes) {
    if (plane == nullptr) return ConverterStatus::NullPlane;
  }
  if (!SourceFits({width_, height_, {source.pitches[0], source.pitches[1], source.pitches[2]}}))
    return ConverterStatus::BadPitch;
  // Concerns the new frame only: one already waiting is converted as motion below even if the mode
  // has changed since it was pushed.
  const bool motion = mode_ == ModeMotion;
  // The waiting frame becomes ready; a frame of another mode converts now.
  if (!Room((waiting_ >= 0 ? 1u : 0u) + (motion ? 0u : 1u))) return ConverterStatus::OutOfMemory;

  // At most two of the three slots are taken, so the search ends by slot 2: with previous_ = 0 and
  // waiting_ = 1 it picks 2.
  int32_t slot = 0;
  while (slot == previous_ || slot == waiting_) ++slot;
  const int32_t cw = ChromaWidth(width_), ch = (height_ + 1) / 2;
  uint8_t* y = frames_[slot].bytes.data();
  uint8_t* u = y + static_cast<size_t>(width_) * height_;
  uint8_t* v = u + static_cast<size_t>(cw) * ch;
  // Copied in every mode, not just motion: this frame may be the next of the waiting one, or the
  // one before if the following push is in motion mode.
  CopyRows(source.planes[0], source.pitches[0], y, width_, static_cast<size_t>(width_), height_);
  CopyRows(source.planes[1], source.pitches[1], u, cw, static_cast<size_t>(cw), ch);
  CopyRows(source.planes[2], source.pitches[2], v, cw, static_cast<size_t>(cw), ch);

  if (waiting_ >= 0) {
    std::vector<uint8_t> out = FromPool();
    // The vector motion routines take scratch of their own; without it the
    // push is refused and the stream stays as it was (the slot was free).
    try {
      ConvertMotion(previous_ >= 0 ? &frames_[previous_] : nullptr, frames_[waiting_],
                    &frames_[slot], &out);
    } catch (const std::bad_alloc&) {
      // previous_ and waiting_ are still unchanged, so the same frame can be pushed again and will
      // reuse the slot.
      Recycle(&out);
      return ConverterStatus::OutOfMemory;
    }
    ready_.push_back(std::move(out));
    // The frame just converted becomes the neighbour before the new one, and the slot of the older
    // previous frame falls free for the next push.
    previous_ = waiting_;
    waiting_ = -1;
  }
  if (motion) {
    waiting_ = slot;
  } else {
    std::vector<uint8_t> out = FromPool();
    // Reads the caller's planes directly, not the copy in the slot. It comes after the waiting
    // frame has gone to ready_, which keeps the output in push order.
    ConvertNow(source, &out);
    ready_.push_back(std::move(out));
    // Remembered so that a switch to motion at the next push has a frame before it.
    previous_ = slot;
  }
  return ConverterStatus::Ok;
}

// The waiting frame is converted with no next frame. If memory runs out it stays waiting, so the
// flush can be tried again; with nothing waiting the call only forgets the previous frame.
ConverterStatus StreamConverter::Flush() {
  if (status_ != ConverterStatus::Ok) return status_;
  if (waiting_ >= 0) {
    if (!Room(1)) return ConverterStatus::OutOfMemory;
    std::vector<uint8_t> out = FromPool();
    try {
      ConvertMotion(previous_ >= 0 ? &frames_[previous_] : nullptr, frames_[waiting_], nullptr,
                    &out);
    } catch (const std::bad_alloc&) {
      Recycle(&out);
      return ConverterStatus::OutOfMemory;
    }
    ready_.push_back(std::move(out));
  }
  // Clearing previous_ too keeps the next stream's first frame from using this stream's last one
  // as its neighbour.
  previous_ = waiting_ = -1;
  return ConverterStatus::Ok;
}

// Output buffers go back to the pool for reuse; clear() then drops the emptied vectors. The source
// slots keep their bytes, but nothing refers to them any more.
void StreamConverter::Reset() {
  for (std::vector<uint8_t>& buffer : ready_) Recycle(&buffer);
  ready_.clear();
  previous_ = waiting_ = -1;
}

// Looks only at the planes the layout uses: one for packed output, three for planar.
ConverterStatus StreamConverter::CheckDestination(const StreamDestination& destination) const {
  const int planes = layout_ == OutputPlanar422 ? 3 : 1;
  for (int p = 0; p < planes; ++p) {
    if (destination.planes[p] == nullptr) return ConverterStatus::NullPlane;
  }
  const PictureGeometry geometry =
      layout_ == OutputPlanar422
          ? PictureGeometry{width_, height_,
                            {destination.pitches[0], destination.pitches[1], destination.pitches[2]}}
          : PictureGeometry{width_, height_, {destination.pitches[0], 0, 0}};
  if (!DestinationFits(geometry, layout_)) return ConverterStatus::BadPitch;
  for (int p = 0; p < planes; ++p) {
    const int64_t pitch = destination.pitches[p];
    // DestinationFits bounds the sizes but accepts a pitch shorter than a row, which would make
    // rows overlap. Width 5 in YUY2 needs a pitch of at least 12 or at most -12.
    if ((pitch < 0 ? -pitch : pitch) < DestinationRowBytes(layout_, width_, p))
      return ConverterStatus::BadPitch;
  }
  return ConverterStatus::Ok;
}

ConverterStatus StreamConverter::Take(const StreamDestination& destination) {
  if (status_ != ConverterStatus::Ok) return status_;
  if (ready_.empty()) return ConverterStatus::NoFrame;
  // Checked before anything is written or removed, so after a refusal the frame stays at the front
  // and can be taken again.
  const ConverterStatus check = CheckDestination(destination);
  if (check != ConverterStatus::Ok) return check;
  const uint8_t* from = ready_.front().data();
  const int planes = layout_ == OutputPlanar422 ? 3 : 1;
  for (int p = 0; p < planes; ++p) {
    const size_t rowBytes = static_cast<size_t>(DestinationRowBytes(layout_, width_, p));
    CopyRows(from, static_cast<ptrdiff_t>(rowBytes), destination.planes[p], destination.pitches[p],
             rowBytes, height_);
    // Moves on to the next plane; each has height_ rows at a tight pitch, matching the offsets set
    // by Into and ConvertMotion.
    from += rowBytes * height_;
  }
  // Must come before the erase, which would otherwise free the buffer instead of returning it to
  // the pool.
  Recycle(&ready_.front());
  ready_.erase(ready_.begin());
  return ConverterStatus::Ok;
}

}  // namespace velvane
