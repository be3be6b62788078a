// SPDX-License-Identifier: MIT
// Runs a stream of frames through three stages that overlap: one thread
// reads frames in order, worker threads convert them in any order, and the
// calling thread writes them in order.
//
//   reading thread     frame 0  1  2  3  4 ...
//   workers              convert 0, 1, 2 ... side by side
//   calling thread          write 0  1  2 ...  (each waits for its turn)
//
// Frames travel in slots from a small pool that is recycled, so memory stays
// at a few frames per worker whatever the length of the stream. The outcome
// is what a loop of read, convert and write on one thread would give: every
// frame before the first failure written, that failure reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/settings.h"
#include "tools/status.h"
#include "tools/y4m/y4m.h"

namespace velvane::cli {

// The most worker threads that the default takes. Measured file to file in
// tmpfs, two workers already keep up with the writer on every vector path,
// and more only start slower (eight took 3 to 8% longer on a 50-frame
// 1080i clip); four leave room for the costlier modes and slower machines.
constexpr int kMaxDefaultThreads = 4;

// The processors this process may run on, at most kMaxDefaultThreads.
int DefaultThreadCount();

struct FreeBytes {
  size_t mapped = 0;  // bytes mapped for the buffer; 0 when it came from malloc
  void operator()(uint8_t* bytes) const;
};
using FrameBuffer = std::unique_ptr<uint8_t[], FreeBytes>;

// Bytes for a frame, or null when memory is short. Large buffers are mapped
// on their own, so that freeing them gives their address space back at once,
// and laid on huge pages where the system offers them: reading, converting
// and writing then cross a few page-table entries per frame rather than
// thousands.
FrameBuffer AllocateFrameBuffer(size_t bytes);

// What the pool leaves free for the rest of a run (strings, stream buffers,
// messages): it grows, and optional threads and converters are added, only
// while this much address space remains beyond them.
constexpr size_t kHeadroomBytes = size_t{4} << 20;

// True when `bytes` more could be mapped now.
bool RoomFor(size_t bytes);

struct FrameSlot {
  int64_t index = 0;  // in the stream, from 0
  FrameHeader header;
  int64_t lineBytes = 0;  // of the FRAME line as read, end of line included
  ConvertMode mode = ModeProgressive;
  // Motion frames: the source holds the frame before, the frame and the
  // frame after, one after another; at the first or last frame of the
  // stream the missing neighbour's bytes are left as they are.
  bool hasBefore = false;
  bool hasAfter = false;
  bool failed = false;  // set by a conversion that ran out of memory
  FrameBuffer source;
  FrameBuffer destination;
};

class FrameStages {
 public:
  virtual ~FrameStages() = default;
  // Fills `slot` with the next frame, or sets `end` when the stream ends
  // cleanly. On the reading thread, one frame after another.
  virtual Status Read(FrameSlot* slot, bool* end) = 0;
  // Converts slot->source into slot->destination with worker `worker`'s own
  // state. On that worker's thread; must not fail.
  virtual void Convert(int worker, FrameSlot* slot) = 0;
  // Writes the converted frame. On the calling thread, in stream order.
  virtual Status Write(const FrameSlot& slot) = 0;
};

// A flag that a reader waiting for input can watch along with its input:
// the read end of a pipe that becomes readable once Cancel() is called.
class Cancellation {
 public:
  Cancellation() = default;
  Cancellation(const Cancellation&) = delete;
  Cancellation& operator=(const Cancellation&) = delete;
  ~Cancellation();

  // False when the pipe could not be made (no descriptors left).
  bool Open();
  void Cancel();
  // -1 until opened.
  int descriptor() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

class FramePipeline {
 public:
  // Every slot holds a source frame and a destination frame of these sizes.
  FramePipeline(size_t sourceBytes, size_t destinationBytes);
  FramePipeline(const FramePipeline&) = delete;
  FramePipeline& operator=(const FramePipeline&) = delete;
  ~FramePipeline();

  // Allocates the first slot, so that a shortage shows before any output is
  // made; false when memory is short. Later slots are allocated as the
  // stream needs them, and a shortage then only keeps the pool smaller.
  bool Reserve();

  // Frees every slot once the run is over, so that what follows it (the
  // preview's encoding, the commit) has the pool's memory.
  void Release() { slots_.clear(); }

  // Runs every frame through `stages` on `workers` worker threads, with
  // `cancel` (opened) stopping a reader that waits for input. With one
  // worker, or when threads cannot be started, everything runs on the
  // calling thread, one frame after another; threadsStarted() tells which.
  // Call Reserve() first.
  Status Run(FrameStages& stages, int workers, Cancellation* cancel);

  bool threadsStarted() const { return threadsStarted_; }
  // The slots allocated, for tests and notes.
  size_t slotCount() const { return slots_.size(); }

 private:
  class Threads;

  // With `keepHeadroom`, null also when the slot would leave less than
  // kHeadroomBytes free.
  std::unique_ptr<FrameSlot> NewSlot(bool keepHeadroom) const;
  Status RunInOrder(FrameStages& stages);

  size_t sourceBytes_;
  size_t destinationBytes_;
  std::vector<std::unique_ptr<FrameSlot>> slots_;
  bool threadsStarted_ = false;
};

}  // namespace velvane::cli
