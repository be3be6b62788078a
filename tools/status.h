// SPDX-License-Identifier: MIT
// Outcome of a step of the command-line tool: success, or a failure with the
// message for standard error and the process exit status it calls for.
#pragma once

#include <string>
#include <utility>

namespace velvane::cli {

enum ExitStatus : int {
  kExitOk = 0,
  kExitInputError = 1,  // bad or unreadable input, unwritable output
  kExitUsageError = 2,  // bad command line
};

class Status {
 public:
  static Status Ok() { return Status(kExitOk, std::string()); }
  static Status InputError(std::string message) {
    return Status(kExitInputError, std::move(message));
  }
  static Status UsageError(std::string message) {
    return Status(kExitUsageError, std::move(message));
  }

  bool ok() const { return exitStatus_ == kExitOk; }
  int exitStatus() const { return exitStatus_; }
  const std::string& message() const { return message_; }

 private:
  Status(int exitStatus, std::string message)
      : exitStatus_(exitStatus), message_(std::move(message)) {}

  int exitStatus_;
  std::string message_;
};

// Makes untrusted bytes safe to quote in a message: printable ASCII stays,
// everything else becomes \xNN, and text beyond `limit` bytes is cut with "...".
std::string Quote(const char* data, size_t size, size_t limit = 40);
inline std::string Quote(const std::string& text, size_t limit = 40) {
  return Quote(text.data(), text.size(), limit);
}

}  // namespace velvane::cli
