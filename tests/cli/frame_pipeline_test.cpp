// SPDX-License-Identifier: MIT
// The frame pipeline in-process: frames come out in stream order whatever
// order the workers finish in, the first failure in stream order is the one
// reported, the pool stays small, and a failed write stops a reader that
// waits for input.
#include "tools/pipeline/frame_pipeline.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/io/descriptor_source.h"

namespace velvane::cli {
namespace {

// Size of both the source and the destination buffer of a slot here, and of one frame in the pipe
// test, so a Convert loop over it touches each byte of a frame.
constexpr size_t kFrameBytes = 64;

// Frame i's source bytes are all i; Convert adds 1 after a random delay, so
// that workers finish out of order; Write records what it got.
class CountingStages : public FrameStages {
 public:
  // A failure index of -1 never matches, since frame numbers start at 0, and so turns that failure
  // off.
  CountingStages(int64_t frames, int64_t failReadAt, int64_t failWriteAt)
      : frames_(frames), failReadAt_(failReadAt), failWriteAt_(failWriteAt) {}

  Status Read(FrameSlot* slot, bool* end) override {
    // Tested before the end of the stream, so a failure placed at index frames_ would be reported
    // instead of a normal end.
    if (read_ == failReadAt_) return Status::InputError("read failed at " + std::to_string(read_));
    *end = read_ == frames_;
    if (*end) return Status::Ok();
    // The mask keeps the value at 127 or less, so Convert's added 1 cannot overflow: frame 39
    // holds 39 and becomes 40, frame 128 holds 0 again.
    std::memset(slot->source.get(), int(read_ & 0x7f), kFrameBytes);
    // The mode follows from the frame number, which lets Write check that it stayed with its frame
    // through a recycled slot.
    slot->mode = static_cast<ConvertMode>(read_ % 4);
    ++read_;
    return Status::Ok();
  }

  void Convert(int worker, FrameSlot* slot) override {
    int delay = 0;
    {
      // Convert runs on several workers at once, and both the set and the random engine need the
      // lock. It is released before the sleep, so that the delays overlap and frames can overtake
      // each other.
      std::lock_guard<std::mutex> lock(mutex_);
      workers_.insert(worker);
      delay = std::uniform_int_distribution<int>(0, 300)(random_);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    for (size_t i = 0; i < kFrameBytes; ++i) slot->destination[i] = uint8_t(slot->source[i] + 1);
    const int now = ++converting_;
    int peak = peakConverting_.load();
    // A failed exchange reloads peak, so the loop ends once this thread has stored its count or
    // another has stored one at least as high.
    while (now > peak && !peakConverting_.compare_exchange_weak(peak, now)) {
    }
    --converting_;
  }

  Status Write(const FrameSlot& slot) override {
    EXPECT_TRUE(std::this_thread::get_id() == caller_) << "write off the calling thread";
    EXPECT_EQ(slot.mode, static_cast<ConvertMode>(slot.index % 4));
    // Recorded before the failure test, so the failing frame counts as written: a failure at 17
    // leaves 18 entries.
    written_.push_back(slot.destination[0]);
    for (size_t i = 1; i < kFrameBytes; ++i) EXPECT_EQ(slot.destination[i], slot.destination[0]);
    if (slot.index == failWriteAt_) {
      return Status::InputError("write failed at " + std::to_string(slot.index));
    }
    return Status::Ok();
  }

  std::vector<uint8_t> written_;
  std::set<int> workers_;
  std::atomic<int> converting_{0};
  std::atomic<int> peakConverting_{0};

 private:
  // Taken at construction, so the stages must be built on the thread that calls Run.
  const std::thread::id caller_ = std::this_thread::get_id();
  const int64_t frames_, failReadAt_, failWriteAt_;
  // Not guarded by the mutex: Read calls must not overlap.
  int64_t read_ = 0;
  std::mutex mutex_;
  std::mt19937 random_{5};
};

// The byte Write should record for each of the first count frames: 1 for frame 0, 128 for frame
// 127, then 1 again for frame 128.
std::vector<uint8_t> FirstFrames(int64_t count) {
  std::vector<uint8_t> bytes;
  for (int64_t i = 0; i < count; ++i) bytes.push_back(uint8_t((i & 0x7f) + 1));
  return bytes;
}

TEST(FramePipeline, WritesInStreamOrderAndReportsTheFirstFailure) {
  struct Case {
    const char* name;
    int64_t frames, failReadAt, failWriteAt;
    // A failing read writes only the frames before it, 23 for a failure at 23, while a failing
    // write includes its own frame.
    int64_t expectedWrites;
    const char* message;  // "" for success
  };
  const Case cases[] = {
      {"whole stream", 40, -1, -1, 40, ""},
      {"empty stream", 0, -1, -1, 0, ""},
      {"read fails at the first frame", 40, 0, -1, 0, "read failed at 0"},
      {"read fails midway", 40, 23, -1, 23, "read failed at 23"},
      {"write fails midway", 40, -1, 17, 18, "write failed at 17"},
      {"write fails at the first frame", 40, -1, 0, 1, "write failed at 0"},
      {"write fails before the read failure", 40, 30, 12, 13, "write failed at 12"},
      {"read fails before the write failure", 40, 9, 12, 9, "read failed at 9"},
      {"write fails at the last frame", 40, -1, 39, 40, "write failed at 39"},
  };
  for (const Case& c : cases) {
    for (int workers : {1, 2, 3, 8}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(workers) + " workers");
      CountingStages stages(c.frames, c.failReadAt, c.failWriteAt);
      FramePipeline pipeline(kFrameBytes, kFrameBytes);
      ASSERT_TRUE(pipeline.Reserve());
      Cancellation cancel;
      ASSERT_TRUE(cancel.Open());
      const Status status = pipeline.Run(stages, workers, &cancel);
      EXPECT_EQ(pipeline.threadsStarted(), workers > 1);
      EXPECT_EQ(status.ok(), *c.message == '\0');
      EXPECT_EQ(status.message(), c.message);
      EXPECT_EQ(stages.written_, FirstFrames(c.expectedWrites));
      // A few slots per worker, recycled; one slot and one worker in order.
      EXPECT_LE(pipeline.slotCount(), size_t(workers) + 3);
      if (workers == 1) {
        EXPECT_EQ(pipeline.slotCount(), 1u);
      }
      // Read without the lock, which relies on no Convert still running once Run has returned.
      EXPECT_LE(stages.workers_.size(), size_t(workers));
      EXPECT_LE(stages.peakConverting_.load(), workers);
      // Limited to runs that write all 40 frames, because a stream that stops early may be over
      // before a second worker gets a frame.
      if (workers > 1 && c.expectedWrites == 40) {
        EXPECT_GT(stages.workers_.size(), 1u) << "one worker did everything";
      }
    }
  }
}

// Reads frames of kFrameBytes from a descriptor, as the converter's reader
// reads a pipe; every write fails.
class PipeStages : public FrameStages {
 public:
  explicit PipeStages(DescriptorSource& source) : source_(source) {}
  Status Read(FrameSlot* slot, bool* end) override {
    const size_t got = source_.Read(slot->source.get(), kFrameBytes);
    std::string message;
    // Asked before the byte count is judged, so that a failed read is not taken for the end of
    // input.
    if (source_.Failed(&message)) return Status::InputError(message);
    *end = got == 0;
    // Zero bytes is a clean end, while 1 to 63 bytes means that the input stopped inside a frame.
    if (got != 0 && got != kFrameBytes) return Status::InputError("truncated");
    return Status::Ok();
  }
  void Convert(int, FrameSlot*) override {}
  Status Write(const FrameSlot&) override { return Status::InputError("no space left"); }

 private:
  DescriptorSource& source_;
};

TEST(FramePipeline, AFailedWriteStopsAReaderThatWaitsForInput) {
  for (int workers : {2, 8}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    // Three frames, and the pipe stays open: the reader then waits for more.
    const std::string frames(3 * kFrameBytes, 'x');
    // These 192 bytes fit in the pipe's buffer, so the write completes although nothing reads yet.
    ASSERT_EQ(write(fds[1], frames.data(), frames.size()), ssize_t(frames.size()));
    DescriptorSource source(fds[0], "input");
    Cancellation cancel;
    ASSERT_TRUE(cancel.Open());
    // Needs the opened cancellation, whose descriptor becoming readable is what wakes a reader
    // blocked on the empty pipe.
    source.CancelWhenReadable(cancel.descriptor());
    PipeStages stages(source);
    FramePipeline pipeline(kFrameBytes, kFrameBytes);
    ASSERT_TRUE(pipeline.Reserve());
    const auto start = std::chrono::steady_clock::now();
    const Status status = pipeline.Run(stages, workers, &cancel);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    // The write of frame 0 fails ahead of the interrupted read in stream order, so its message is
    // the one expected.
    EXPECT_EQ(status.message(), "no space left");
    // The write end stays open until Run has returned; closed earlier, it would give the reader an
    // end of input instead of a wait.
    close(fds[0]);
    close(fds[1]);
  }
}

TEST(FramePipeline, DefaultThreadCountIsBounded) {
  const int n = DefaultThreadCount();
  EXPECT_GE(n, 1);
  EXPECT_LE(n, kMaxDefaultThreads);
}

}  // namespace
}  // namespace velvane::cli
