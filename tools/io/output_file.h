// SPDX-License-Identifier: MIT
// An output that appears whole or not at all.
//
// A named file is written to a temporary file beside it and renamed over it
// at the end; until then nothing at the name changes, and Discard(), the
// destructor or a signal that ends the process removes the temporary. Where
// the file system offers unnamed files (O_TMPFILE), the temporary has no
// name while it is written: a new output is linked straight to its name, so
// that not even SIGKILL leaves anything behind, and one that replaces an old
// file gets a hidden name only for the instant of the exchange. Elsewhere the
// temporary has a hidden name, .NAME.velvane-XXXXXX, from the start. Each
// temporary is locked (flock) by its run, so that a later run on the same
// output can tell a stale one, left by SIGKILL, from one in use and remove
// it. Whatever stands at the name at the end and is not a regular file (a
// directory, a socket, a link put there meanwhile) is never moved: the
// commit fails instead.
//
// A file that is replaced keeps its permissions but not its set-user-ID,
// set-group-ID and sticky bits, and where the system allows, its owner and
// group; one that the user may not write is refused as the system would
// refuse to open it. Symbolic links are followed: what they point at is
// written, and the links stay. Standard output ("-"), an existing device or
// pipe, and a descriptor of the process named as /dev/stdout or /dev/fd/N
// are written in place.
//
// For tests: VELVANE_TEST_NAMED_TEMPORARIES=1 in the environment makes every
// temporary a named one, as on a file system without unnamed files.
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
  // Finishes the file and renames it into place: CommitAll of this one.
  Status Commit();
  void Discard();

  std::FILE* file() const { return file_; }
  bool isStandardOutput() const { return standardOutput_; }
  // The temporary's descriptor, -1 when writing in place.
  int temporaryDescriptor() const;

  // Allocates `bytes` of a temporary file before they are written, where
  // the file system offers that, so that the writes only fill it; silently
  // nothing elsewhere, for standard output and in-place files, and beyond
  // the process's file size limit. The file is cut to what was written when
  // it is finished, so the final bytes do not depend on the guess.
  void Preallocate(int64_t bytes);
  int64_t bytesWritten() const { return written_; }

 private:
  friend Status CommitAll(OutputFile* const* files, size_t count);

  Status Failure(const std::string& action, int error) const;
  Status CreateTemporary(const OutputTarget& target);
  bool CreateUnnamed();
  Status CreateNamed();
  // Removes hidden temporaries of this output's name that no run holds.
  void RemoveStaleTemporaries() const;
  // Writes out what is buffered and closes the stream, keeping the finished
  // temporary's descriptor (and its lock) for Publish(); on failure
  // discards it.
  Status Finish();
  // Gives the finished temporary the output's name: by a link or a rename
  // that replaces nothing where the name is free, else by swapping it with
  // the old file, which then holds the temporary's name until Settle() or
  // Restore(). Returns 0 or an errno value.
  int Publish();
  int PublishNew();
  int PublishOver();
  int LinkUnnamed(const std::string& name) const;
  int LinkHidden();
  void Restore();
  void Settle();
  void ForgetTemporary();
  void RemoveTemporary();
  void CloseDirectory();

  std::string path_;
  std::string what_;
  int directory_ = -1;     // the target's directory, while a temporary exists
  size_t nameMax_ = 0;     // the longest name that directory_ takes
  std::string finalName_;  // the target's name in directory_
  std::string temporary_;  // the temporary's name in directory_; "" while unnamed
  bool swapped_ = false;   // published by swapping: the old file is at temporary_
  bool created_ = false;   // published where nothing stood, or by a plain rename
  int finished_ = -1;      // the temporary's descriptor once its stream is closed
  std::FILE* file_ = nullptr;
  bool standardOutput_ = false;
  int slot_ = -1;              // entry in the signal-time cleanup list
  int64_t written_ = 0;        // bytes given to Write
  int64_t preallocated_ = -1;  // bytes allocated by Preallocate, -1 when none
};

// Finishes every one of `files` (null entries skipped), then renames them
// all into place. Any failure, of writing out, of closing or of a rename,
// leaves every name as it was before the run and discards every temporary;
// the first failure is returned.
Status CommitAll(OutputFile* const* files, size_t count);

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
