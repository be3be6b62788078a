// An output that appears whole or not at all.
//
// A named file is written to a temporary file beside it and renamed over it
// by Commit(); until then nothing at the name changes, and Discard(), the
// destructor or a fatal signal removes the temporary. Standard output ("-")
// and an existing device or pipe are written in place.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "tools/status.h"

namespace velvane::cli {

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

  std::string path_;
  std::string what_;
  std::string temporary_;  // empty when writing in place
  std::FILE* file_ = nullptr;
  bool standardOutput_ = false;
  int slot_ = -1;  // entry in the signal-time cleanup list
};

// Makes SIGINT, SIGTERM and SIGHUP remove the temporaries of open outputs
// before the process ends, and turns SIGPIPE into a write error.
void InstallOutputCleanup();

}  // namespace velvane::cli
