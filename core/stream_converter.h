// SPDX-License-Identifier: MIT
// A converter of a stream of 8-bit frames: frames are pushed in order and
// taken, converted, in the same order. Every mode of the frame converter
// converts a frame as it is pushed; the motion mode (docs/motion.md) needs
// the frame after, so frame f is ready once frame f + 1 is pushed, or at a
// flush:
//
//   push    0    1    2    3   flush
//   ready   -    0    1    2   3        (motion: one frame late)
//   ready   0    1    2    3   -        (every other mode)
//
// Frames are copied in at the push and out at the take, so neither holds on
// to the caller's memory. Everything is allocated when the stream is made,
// but the queue of converted frames that wait to be taken, which grows at a
// push when the caller takes fewer than it pushes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/converter.h"
#include "core/flag_line_memory.h"
#include "core/routine_choice.h"
#include "kernels/motion_chroma.h"

namespace velvane {

// The mode number of the motion-compensated chroma, next to the frame
// converter's ConvertMode values; only a stream converts in it.
constexpr int32_t ModeMotion = 5;

// One frame's source planes (Y, U, V) or destination planes (the packed
// plane, or Y, U, V), each an address and a signed pitch in bytes.
struct StreamPlanes {
  const uint8_t* planes[3];
  int32_t pitches[3];
};
struct StreamDestination {
  uint8_t* planes[3];
  int32_t pitches[3];
};

class StreamConverter {
 public:
  // The frame converter's setup, with ModeMotion allowed. Motion takes the
  // sharp filter and the centre siting only: a setup in motion mode starts
  // with the sharp filter whatever its filter says, and one with the top
  // siting is refused with MotionSetting.
  explicit StreamConverter(const ConverterSetup& setup);
  StreamConverter(const StreamConverter&) = delete;
  StreamConverter& operator=(const StreamConverter&) = delete;

  ConverterStatus status() const { return status_; }

  // Apply to the frames pushed from then on; a refused value changes
  // nothing. Motion with the bilinear filter or the top siting, in either
  // order, is refused with MotionSetting.
  ConverterStatus SetMode(int32_t mode);
  ConverterStatus SetThreshold(int32_t threshold);
  ConverterStatus SetFilter(int32_t filter);
  ConverterStatus SetSiting(int32_t siting);

  // Copies in the next frame of width x height pixels (the stream's own
  // size, else SizeChanged) and converts what it makes ready. A refused
  // push changes nothing.
  ConverterStatus Push(int32_t width, int32_t height, const StreamPlanes& source);
  // Writes the oldest ready frame and drops it; NoFrame when none is ready.
  ConverterStatus Take(const StreamDestination& destination);
  // Ends the stream: a frame waiting for its next converts as the last
  // frame, and the next push starts a new stream.
  ConverterStatus Flush();
  // Drops every frame held, ready or waiting: the next push starts a new
  // stream.
  void Reset();

  // Converts one frame in motion mode from its source and its neighbours'
  // (null for the one missing before the first frame or after the last),
  // writing OutputBytes() bytes to `out`, rows packed as Take writes them
  // with tight pitches: the bytes the stream gives that frame. Holds
  // nothing and leaves the queue as it is, so that frames may convert apart
  // and in any order. NeedsStream unless the stream is in motion mode;
  // OutOfMemory when the vector routines' scratch cannot be had.
  ConverterStatus ConvertMotionFrame(const MotionSource* before, const MotionSource& frame,
                                     const MotionSource* after, uint8_t* out);
  // Bytes of one converted frame, rows packed tight.
  size_t OutputBytes() const;

  int32_t ready() const { return static_cast<int32_t>(ready_.size()); }
  int32_t mode() const { return mode_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  InstructionSet instructionSet() const { return converter_.instructionSet(); }
  // The frame routine of the current mode; "MotionChroma" for motion.
  const char* routineName() const;

 private:
  // A 4:2:0 frame copied in, rows packed tight.
  struct SourceFrame {
    std::vector<uint8_t> bytes;
    MotionSource Motion(int32_t width, int32_t height) const;
  };

  ConverterStatus CheckDestination(const StreamDestination& destination) const;
  // Makes sure the pool holds `count` output buffers and the queue room for
  // as many more; false when out of memory (what was got is kept).
  bool Room(size_t count);
  std::vector<uint8_t> FromPool();
  void Recycle(std::vector<uint8_t>* buffer);
  void ConvertMotion(const MotionSource* before, const MotionSource& own, const MotionSource* after,
                     uint8_t* out);
  void ConvertMotion(const SourceFrame* before, const SourceFrame& frame, const SourceFrame* after,
                     std::vector<uint8_t>* out);
  void ConvertNow(const StreamPlanes& source, std::vector<uint8_t>* out);
  FramePlanes Into(const uint8_t* const source[3], const int32_t sourcePitches[3],
                   uint8_t* out) const;

  Converter converter_;  // every mode but motion, and the motion tail lines
  ConverterStatus status_ = ConverterStatus::Ok;
  int32_t width_ = 0, height_ = 0, layout_ = OutputYUY2;
  int32_t mode_ = ModeProgressive;
  int32_t filter_ = FilterNumber(Filter::Bilinear);
  int32_t siting_ = SitingNumber(Siting::Centre);
  FieldShiftDecider decide_ = nullptr;

  // The frames around the one waiting: slot numbers into frames_.
  SourceFrame frames_[3];
  int32_t previous_ = -1;  // the frame before the waiting one (or the last pushed)
  int32_t waiting_ = -1;   // a motion frame waiting for its next
  MotionWorkspace workspace_;
  DecisionMemory decisions_;
  std::vector<uint8_t> motionChroma_;  // U then V, planar 4:2:2 of the motion lines

  std::vector<std::vector<uint8_t>> ready_;  // oldest first
  std::vector<std::vector<uint8_t>> pool_;
};

}  // namespace velvane
