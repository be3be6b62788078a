// An output that appears whole or not at all.
//
// A named file is written to a temporary file beside it and renamed over it
// by Commit(); until then nothing at the name changes, and Discard(), the
// destructor or a signal that ends the process removes the temporary.
// Symbolic links are followed: what they point at is written, and the links
// stay. Standard output ("-"), an existing device or pipe, and a descriptor
// of the process named as /dev/stdout or /dev/fd/N are written in place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "tools/status.h"

namespace velvane::cli {

struct OutputTarget;

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Discard(); }

  // `what` names the output in messages ("output", "preview").
  Status Open(const std::string& path, const std::string& what);
  Status Write(const void* data, size_t size);
  Status Commit();
  void Discard();

  std::FILE* file() const { return file_; }
  bool isStandardOutput() const { return standardOutput_; }

 private:
  Status Failure(const std::string& action, int error) const;
  Status CreateTemporary(const OutputTarget& target);
  void CloseDirectory();

  std::string path_;
  std::string what_;
  int directory_ = -1;     // the target's directory, while a temporary exists
  std::string finalName_;  // the target's name in directory_
  std::string temporary_;  // the temporary's name in directory_; empty when writing in place
  std::FILE* file_ = nullptr;
  bool standardOutput_ = false;
  int slot_ = -1;  // entry in the signal-time cleanup list
};

// Makes every signal whose default action ends the process remove the
// temporaries of open outputs first, then end the process as that signal
// would; signals ignored on entry (as under nohup) stay ignored. SIGPIPE is
// ignored, so that a closed pipe is a write error with a message.
void InstallOutputCleanup();

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// no file opened later takes one of their numbers. It is opened the wrong
// way round (standard input for writing, the others for reading), so that
// using such a stream fails instead of silently reading or writing nothing.
// False if a descriptor could not be filled.
bool OpenStandardDescriptors();

}  // namespace velvane::cli
