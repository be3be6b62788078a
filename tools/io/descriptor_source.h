// SPDX-License-Identifier: MIT
// The converter's input: a file descriptor read in large calls, which a
// Cancellation can interrupt while it waits for a pipe or a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tools/y4m/y4m.h"

namespace velvane::cli {

class DescriptorSource : public ByteSource {
 public:
  // Does not own `fd`. `name` is what messages call it ("input 'x.y4m'").
  DescriptorSource(int fd, std::string name);

  // Small reads are served from a buffer; a large one goes straight into
  // `data` once the buffer is empty.
  size_t Read(uint8_t* data, size_t size) override;
  bool Failed(std::string* message) const override;
  int64_t KnownSize() const override { return knownSize_; }

  // From now on, a wait for input ends, as a failed read, when `fd` becomes
  // readable. Reads of regular files never wait.
  void CancelWhenReadable(int fd) { cancel_ = fd; }

 private:
  // One read(2) of at most `size` bytes: > 0 bytes, 0 at the end, -1 on error.
  long ReadSome(uint8_t* data, size_t size);
  // Waits until `fd` or the cancellation is readable; false, with errno_
  // set, when cancelled or on error.
  bool WaitReadable();

  int fd_;
  std::string name_;
  int errno_ = 0;
  int64_t knownSize_ = -1;
  bool mayWait_ = false;
  int cancel_ = -1;
  bool ended_ = false;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t begin_ = 0;  // unread bytes of buffer_ are [begin_, end_)
  size_t end_ = 0;
};

// Raises the kernel's buffer of `fd` to about `bytes`, within what the system
// allows, when `fd` is a pipe; does nothing otherwise. Best effort: a pipe
// that keeps its buffer works as before, with more and smaller transfers.
void EnlargePipeBuffer(int fd, size_t bytes);

}  // namespace velvane::cli
