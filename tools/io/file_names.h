// SPDX-License-Identifier: MIT
// What the file names of the command line lead to: where an output name
// ends once its symbolic links are followed, and whether two names are one
// file.
#pragma once

#include <sys/types.h>

#include <string>

#include "tools/options.h"
#include "tools/status.h"

namespace velvane::cli {

struct OutputTarget {
  enum class Kind {
    kMissing,     // nothing there yet: created beside `path`
    kRegular,     // an existing regular file, replaced as a whole
    kDirectory,   // not writable as a file
    kInPlace,     // a device, pipe or socket, written where it is
    kDescriptor,  // an open descriptor of this process (/dev/stdout, /dev/fd/N)
  };
  Kind kind = Kind::kMissing;
  std::string path;     // the name at the end of the links
  mode_t mode = 0;      // kRegular: the file's mode
  uid_t owner = 0;      // kRegular: the file's owner and group
  gid_t group = 0;
  int descriptor = -1;  // kDescriptor
};

// Follows `path` through its symbolic links, each relative to the directory
// of the link, until a name that is not a link. A link of /proc (such as
// /dev/stdout's /proc/self/fd/1) stands for an open file rather than a name,
// so it ends the walk there. Returns 0 or an errno value.
int ResolveOutput(const std::string& path, OutputTarget* target);

std::string DirectoryOf(const std::string& path);
std::string BaseOf(const std::string& path);

// Refuses, as a usage error, a command line whose input, output and preview
// are not three different files, however they are spelt: another spelling,
// a hard or a symbolic link, or "-" for a standard stream that is the file.
// Devices such as /dev/null may be named more than once.
Status CheckDistinctFiles(const Options& options);

}  // namespace velvane::cli
