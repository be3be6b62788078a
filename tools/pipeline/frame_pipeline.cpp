// SPDX-License-Identifier: MIT
#include "tools/pipeline/frame_pipeline.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

namespace velvane::cli {
namespace {

// Beyond a few frames per worker the pool stops growing once it holds this
// much, so that very large pictures do not multiply into gigabytes.
constexpr size_t kPoolBytes = size_t{512} << 20;

// One slot being read, one per worker being converted, one being written and
// one ready for the next free worker.
size_t SlotLimit(int workers, size_t slotBytes) {
  const size_t wanted = size_t(workers) + 3;
  const size_t affordable = std::max<size_t>(3, kPoolBytes / std::max<size_t>(slotBytes, 1));
  return std::min(wanted, affordable);
}

// Threads started while this is held begin with the signals blocked that
// other processes send, so that those reach the calling thread, whose
// signal masks guard its temporaries. Faults stay open: a fault raised on a
// thread that blocks it would end the process without the cleanup.
class SignalsBlockedForNewThreads {
 public:
  SignalsBlockedForNewThreads() {
    sigset_t blocked;
    sigfillset(&blocked);
    for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS}) sigdelset(&blocked, fault);
    pthread_sigmask(SIG_BLOCK, &blocked, &saved_);
  }
  ~SignalsBlockedForNewThreads() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsBlockedForNewThreads(const SignalsBlockedForNewThreads&) = delete;
  SignalsBlockedForNewThreads& operator=(const SignalsBlockedForNewThreads&) = delete;

 private:
  sigset_t saved_;
};

// A thread with a small stack: the stages need little, and the default of
// several megabytes a thread would, under an address-space limit
// (ulimit -v), crowd out the frames.
class SmallStackThread {
 public:
  SmallStackThread() = default;
  SmallStackThread(const SmallStackThread&) = delete;
  SmallStackThread& operator=(const SmallStackThread&) = delete;
  ~SmallStackThread() { Join(); }

  // False when the system refuses the thread.
  bool Start(std::function<void()> body) {
    std::unique_ptr<std::function<void()>> task(new (std::nothrow)
                                                    std::function<void()>(std::move(body)));
    if (!task) return false;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_attr_setstacksize(&attributes, kStackBytes);
    const int error = pthread_create(&id_, &attributes, &Enter, task.get());
    pthread_attr_destroy(&attributes);
    if (error != 0) return false;
    task.release();  // the thread's now
    started_ = true;
    return true;
  }

  void Join() {
    if (started_) pthread_join(id_, nullptr);
    started_ = false;
  }

  static constexpr size_t kStackBytes = size_t{1} << 20;

 private:
  static void* Enter(void* task) {
    const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(task));
    (*body)();
    return nullptr;
  }

  pthread_t id_{};
  bool started_ = false;
};

}  // namespace

void FreeBytes::operator()(uint8_t* bytes) const {
  if (mapped != 0) {
    munmap(bytes, mapped);
  } else {
    std::free(bytes);
  }
}

FrameBuffer AllocateFrameBuffer(size_t bytes) {
  constexpr size_t kHugePage = size_t{2} << 20;
  if (bytes >= kHugePage) {
    // Whole huge pages on a huge page's boundary, so that the advice covers
    // this buffer alone: map a huge page more and cut the ends off.
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* mapping = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return FrameBuffer(nullptr, FreeBytes{});
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start) munmap(mapping, aligned - start);
    const size_t tail = kHugePage - (aligned - start);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + rounded), tail);
    uint8_t* memory = reinterpret_cast<uint8_t*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return FrameBuffer(memory, FreeBytes{rounded});
  }
  return FrameBuffer(static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 1)), FreeBytes{});
}

bool RoomFor(size_t bytes) {
  // Mapped but never touched: it costs address space only while it exists.
  void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  munmap(probe, bytes);
  return true;
}

int DefaultThreadCount() {
  int count = 0;
#ifdef CPU_COUNT
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) count = CPU_COUNT(&set);
#endif
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(count, 1, kMaxDefaultThreads);
}

Cancellation::~Cancellation() {
  for (int fd : fds_)
    if (fd >= 0) close(fd);
}

bool Cancellation::Open() {
  if (fds_[0] >= 0) return true;
  return pipe2(fds_, O_CLOEXEC | O_NONBLOCK) == 0;
}

void Cancellation::Cancel() {
  if (fds_[1] < 0) return;
  const char byte = 1;
  // Nonblocking: once one byte is in the pipe, more change nothing.
  [[maybe_unused]] const ssize_t written = write(fds_[1], &byte, 1);
}

// The shared state of a threaded run. Every queue holds at most the pool's
// slots and is reserved to that size beforehand, so that no step taken
// under the lock allocates.
class FramePipeline::Threads {
 public:
  Threads(FramePipeline& pipeline, FrameStages& stages, Cancellation& cancel, size_t limit)
      : pipeline_(pipeline), stages_(stages), cancel_(cancel), limit_(limit) {
    pipeline_.slots_.reserve(limit);
    free_.reserve(limit);
    toConvert_.reserve(limit);
    converted_.reserve(limit);
    for (const std::unique_ptr<FrameSlot>& slot : pipeline_.slots_) free_.push_back(slot.get());
  }
  Threads(const Threads&) = delete;
  Threads& operator=(const Threads&) = delete;
  ~Threads() { Stop(); }

  // Starts the workers and then the reader; false, with none left running
  // and nothing read, when the system refuses a thread.
  bool Start(int workers) {
    threads_ = std::vector<SmallStackThread>(size_t(workers) + 1);
    SignalsBlockedForNewThreads blocked;
    bool started = true;
    for (int w = 0; w < workers && started; ++w) started = threads_[size_t(w)].Start([this, w] {
      Work(w);
    });
    // Threads are an option: they must not take what the run needs.
    started = started && RoomFor(kHeadroomBytes + SmallStackThread::kStackBytes);
    if (started) readerStarted_ = started = threads_.back().Start([this] { ReadFrames(); });
    if (!started) Stop();
    return started;
  }

  // Writes frames in order until the stream ends or a stage fails.
  Status WriteFrames() {
    for (int64_t next = 0;; ++next) {
      FrameSlot* slot = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        frameDone_.wait(lock, [&] {
          slot = TakeConverted(next);
          return slot != nullptr || readEnd_ == next;
        });
        if (!slot) return readStatus_;
      }
      // A failure here stops the run; its slot is given back either way.
      struct GiveBack {
        Threads* threads;
        FrameSlot* slot;
        ~GiveBack() { threads->Release(slot); }
      } giveBack{this, slot};
      Status status = stages_.Write(*slot);
      if (!status.ok()) return status;
    }
  }

  // Stops every thread, the reader even while it waits for input, and
  // waits for them. Frames not yet written are dropped.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    slotFreed_.notify_all();
    frameDone_.notify_all();
    // Only a reader that exists is cancelled: the input stays readable for
    // a run on the calling thread after the threads were refused.
    if (readerStarted_) cancel_.Cancel();
    for (SmallStackThread& thread : threads_) thread.Join();
  }

 private:
  void ReadFrames() {
    for (int64_t index = 0;; ++index) {
      FrameSlot* slot = TakeFreeSlot();
      if (!slot) return;
      bool end = false;
      Status status = Status::Ok();
      try {
        status = stages_.Read(slot, &end);
      } catch (const std::bad_alloc&) {
        status = Status::InputError("out of memory");
      } catch (const std::exception& e) {
        status = Status::InputError(e.what());
      }
      std::lock_guard<std::mutex> lock(mutex_);
      if (!status.ok() || end) {
        readStatus_ = status;
        readEnd_ = index;
        free_.push_back(slot);
        frameDone_.notify_all();
        return;
      }
      slot->index = index;
      toConvert_.push_back(slot);
      work_.notify_one();
    }
  }

  void Work(int worker) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] { return stopping_ || !toConvert_.empty(); });
      if (stopping_) return;
      FrameSlot* slot = toConvert_.front();
      toConvert_.erase(toConvert_.begin());
      lock.unlock();
      stages_.Convert(worker, slot);
      lock.lock();
      converted_.push_back(slot);
      frameDone_.notify_all();
    }
  }

  // A free slot, a new one while the pool may grow, or null once stopping.
  FrameSlot* TakeFreeSlot() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (stopping_) return nullptr;
      if (!free_.empty()) {
        FrameSlot* slot = free_.back();
        free_.pop_back();
        return slot;
      }
      if (pipeline_.slots_.size() < limit_) {
        std::unique_ptr<FrameSlot> slot = pipeline_.NewSlot(true);
        if (slot) {
          pipeline_.slots_.push_back(std::move(slot));
          return pipeline_.slots_.back().get();
        }
        limit_ = pipeline_.slots_.size();  // short of memory: make do with these
        continue;
      }
      slotFreed_.wait(lock);
    }
  }

  // Called with the lock held.
  FrameSlot* TakeConverted(int64_t index) {
    for (auto it = converted_.begin(); it != converted_.end(); ++it) {
      if ((*it)->index == index) {
        FrameSlot* slot = *it;
        converted_.erase(it);
        return slot;
      }
    }
    return nullptr;
  }

  void Release(FrameSlot* slot) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      free_.push_back(slot);
    }
    slotFreed_.notify_one();
  }

  FramePipeline& pipeline_;
  FrameStages& stages_;
  Cancellation& cancel_;
  std::vector<SmallStackThread> threads_;
  bool readerStarted_ = false;

  std::mutex mutex_;
  std::condition_variable work_;       // toConvert_ has a frame, or stopping
  std::condition_variable frameDone_;  // a frame converted, reading ended, or stopping
  std::condition_variable slotFreed_;  // free_ has a slot, or stopping
  size_t limit_;
  std::vector<FrameSlot*> free_;
  std::vector<FrameSlot*> toConvert_;  // in stream order
  std::vector<FrameSlot*> converted_;  // in the order the workers finish
  bool stopping_ = false;
  int64_t readEnd_ = -1;  // the index at which reading ended, once it has
  Status readStatus_ = Status::Ok();
};

FramePipeline::FramePipeline(size_t sourceBytes, size_t destinationBytes)
    : sourceBytes_(sourceBytes), destinationBytes_(destinationBytes) {}

FramePipeline::~FramePipeline() = default;

std::unique_ptr<FrameSlot> FramePipeline::NewSlot(bool keepHeadroom) const {
  std::unique_ptr<FrameSlot> slot(new (std::nothrow) FrameSlot);
  if (!slot) return nullptr;
  slot->source = AllocateFrameBuffer(sourceBytes_);
  slot->destination = AllocateFrameBuffer(destinationBytes_);
  if (!slot->source || !slot->destination) return nullptr;
  if (keepHeadroom && !RoomFor(kHeadroomBytes)) return nullptr;
  return slot;
}

bool FramePipeline::Reserve() {
  if (!slots_.empty()) return true;
  std::unique_ptr<FrameSlot> slot = NewSlot(false);
  if (!slot) return false;
  slots_.push_back(std::move(slot));
  return true;
}

Status FramePipeline::Run(FrameStages& stages, int workers, Cancellation* cancel) {
  threadsStarted_ = false;
  if (workers > 1 && cancel && cancel->descriptor() >= 0) {
    Threads threads(*this, stages, *cancel,
                    SlotLimit(workers, sourceBytes_ + destinationBytes_));
    if (threads.Start(workers)) {
      threadsStarted_ = true;
      return threads.WriteFrames();
    }
  }
  return RunInOrder(stages);
}

Status FramePipeline::RunInOrder(FrameStages& stages) {
  FrameSlot* slot = slots_.front().get();
  for (int64_t index = 0;; ++index) {
    bool end = false;
    Status status = stages.Read(slot, &end);
    if (!status.ok() || end) return status;
    slot->index = index;
    stages.Convert(0, slot);
    status = stages.Write(*slot);
    if (!status.ok()) return status;
  }
}

}  // namespace velvane::cli
