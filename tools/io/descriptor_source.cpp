// SPDX-License-Identifier: MIT
#include "tools/io/descriptor_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace velvane::cli {
namespace {

// Reads a descriptor through a 64 KiB buffer, with waits that can be cancelled. Read drains the
// buffer, then reads straight into the caller's memory or refills; both go through ReadSome, which
// calls WaitReadable where input may block. An error or the end of input is remembered, and
// ReadSome then makes no further system calls.
constexpr size_t kBufferBytes = size_t{64} << 10;

}  // namespace

DescriptorSource::DescriptorSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  struct stat st;
  if (fstat(fd, &st) == 0) {
    if (S_ISREG(st.st_mode)) knownSize_ = st.st_size;
    // If fstat fails, the size stays -1 and the descriptor is not polled ahead of reads.
    mayWait_ = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !S_ISBLK(st.st_mode);
  }
}

bool DescriptorSource::WaitReadable() {
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {cancel_, POLLIN, 0}};
    if (poll(fds, cancel_ >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      errno_ = errno;
      return false;
    }
    // Tested before the input, so cancellation wins when both are ready. A hang-up or error on the
    // input returns true, and the read that follows reports it.
    if (cancel_ >= 0 && fds[1].revents != 0) {
      errno_ = ECANCELED;
      return false;
    }
    return true;
  }
}

long DescriptorSource::ReadSome(uint8_t* data, size_t size) {
  if (errno_ != 0) return -1;
  if (ended_) return 0;
  for (;;) {
    if (mayWait_ && cancel_ >= 0 && !WaitReadable()) return -1;
    const ssize_t n = read(fd_, data, size);
    if (n > 0) return static_cast<long>(n);
    if (n == 0) {
      ended_ = true;
      return 0;
    }
    if (errno == EINTR) continue;
    // A descriptor left nonblocking by whoever handed it over: wait for it.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitReadable()) return -1;
      continue;
    }
    errno_ = errno;
    return -1;
  }
}

size_t DescriptorSource::Read(uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (begin_ < end_) {
      const size_t n = std::min(size - done, end_ - begin_);
      std::memcpy(data + done, buffer_.get() + begin_, n);
      begin_ += n;
      done += n;
      continue;
    }
    // Reached only with the buffer empty, so a direct read cannot overtake buffered bytes.
    if (size - done >= kBufferBytes) {
      const long n = ReadSome(data + done, size - done);
      // Bytes already delivered still count; after a short result, Failed tells an error from the
      // end.
      if (n <= 0) break;
      done += size_t(n);
      continue;
    }
    if (!buffer_) {
      // Without nothrow, lack of memory would throw instead of becoming a failed read.
      buffer_.reset(new (std::nothrow) uint8_t[kBufferBytes]);
      if (!buffer_) {
        errno_ = ENOMEM;
        break;
      }
    }
    const long n = ReadSome(buffer_.get(), kBufferBytes);
    if (n <= 0) break;
    begin_ = 0;
    end_ = size_t(n);
  }
  return done;
}

bool DescriptorSource::Failed(std::string* message) const {
  if (errno_ == 0) return false;
  *message = "cannot read " + name_ + ": " + std::strerror(errno_);
  return true;
}

void EnlargePipeBuffer(int fd, size_t bytes) {
#ifdef F_SETPIPE_SZ
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  // The system's ceiling for processes without special rights.
  size_t ceiling = size_t{1} << 20;
  if (std::FILE* limit = std::fopen("/proc/sys/fs/pipe-max-size", "re")) {
    unsigned long value = 0;
    if (std::fscanf(limit, "%lu", &value) == 1 && value > 0) ceiling = value;
    std::fclose(limit);
  }
  const size_t wanted = bytes < ceiling ? bytes : ceiling;
  const int current = fcntl(fd, F_GETPIPE_SZ);
  // A pipe that is already large enough is left alone, since setting the size could shrink it. The
  // INT32_MAX test keeps the cast below in range.
  if (current < 0 || size_t(current) >= wanted || wanted > size_t(INT32_MAX)) return;
  fcntl(fd, F_SETPIPE_SZ, static_cast<int>(wanted));
#else
  (void)fd;
  (void)bytes;
#endif
}

}  // namespace velvane::cli
