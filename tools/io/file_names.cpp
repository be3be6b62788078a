// SPDX-License-Identifier: MIT
#include "tools/io/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace velvane::cli {
namespace {

// As many links as the kernel itself follows in one lookup.
constexpr int kMaxLinks = 40;

bool OnProcFileSystem(const std::string& directory) {
#ifdef __linux__
  struct statfs fs;
  return statfs(directory.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
#else
  (void)directory;
  return false;
#endif
}

// The canonical form of an existing directory, or "" when it has none.
std::string RealDirectory(const std::string& directory) {
  char* real = realpath(directory.c_str(), nullptr);
  if (!real) return std::string();
  std::string result = real;
  std::free(real);
  return result;
}

// N when `path` is entry N of this process's own descriptor table
// (/proc/self/fd/N, /dev/fd/N, /proc/<pid>/fd/N) and N is open; else -1.
int OwnDescriptor(const std::string& path) {
  const std::string base = BaseOf(path);
  if (base.empty() || base.size() > 9) return -1;
  int n = 0;
  for (char c : base) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  const std::string pid = std::to_string(getpid());
  const std::string directory = RealDirectory(DirectoryOf(path));
  // The tool is single-threaded, so its only thread has the process's id.
  if (directory != "/proc/" + pid + "/fd" && directory != "/proc/" + pid + "/task/" + pid + "/fd")
    return -1;
  return fcntl(n, F_GETFD) == -1 ? -1 : n;
}

bool ReadLink(const std::string& path, std::string* target) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return false;
    if (size_t(n) < buffer.size()) {
      target->assign(buffer.data(), size_t(n));
      return true;
    }
    if (buffer.size() >= 65536) {
      errno = ENAMETOOLONG;
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// What a name of the command line is, for telling whether two are one file:
// device and inode of what exists; for a name not there yet, the canonical
// path where it would be made.
struct FileKey {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  std::string path;  // when missing; "" if unknown
};

FileKey KeyOf(const std::string& name, int standardDescriptor, bool mayBeMissing) {
  FileKey key;
  struct stat st;
  const bool found =
      name == "-" ? fstat(standardDescriptor, &st) == 0 : stat(name.c_str(), &st) == 0;
  if (found) {
    key.exists = true;
    key.device = st.st_dev;
    key.inode = st.st_ino;
    key.mode = st.st_mode;
    return key;
  }
  if (name == "-" || !mayBeMissing) return key;
  OutputTarget target;
  if (ResolveOutput(name, &target) != 0 || target.kind != OutputTarget::Kind::kMissing) return key;
  const std::string directory = RealDirectory(DirectoryOf(target.path));
  if (!directory.empty())
    key.path = (directory == "/" ? "" : directory) + "/" + BaseOf(target.path);
  return key;
}

bool SameFile(const FileKey& a, const FileKey& b) {
  if (a.exists && b.exists) {
    return a.device == b.device && a.inode == b.inode && !S_ISCHR(a.mode) && !S_ISBLK(a.mode);
  }
  return !a.exists && !b.exists && !a.path.empty() && a.path == b.path;
}

std::string Shown(const std::string& name, const char* standardStream) {
  return name == "-" ? "(" + std::string(standardStream) + ")" : Quote(name, 200);
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int ResolveOutput(const std::string& path, OutputTarget* target) {
  using Kind = OutputTarget::Kind;
  OutputTarget result;
  std::string name = path;
  for (int links = 0;; ++links) {
    struct stat st;
    if (lstat(name.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      result.kind = Kind::kMissing;
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      result.kind = S_ISREG(st.st_mode)   ? Kind::kRegular
                    : S_ISDIR(st.st_mode) ? Kind::kDirectory
                                          : Kind::kInPlace;
      result.mode = st.st_mode;
      result.owner = st.st_uid;
      result.group = st.st_gid;
      break;
    }
    if (links == kMaxLinks) return ELOOP;
    if (OnProcFileSystem(DirectoryOf(name))) {
      // Its text is no name to write to ("pipe:[123]", or a file that may be
      // opened for appending): write through the link itself.
      result.descriptor = OwnDescriptor(name);
      if (result.descriptor >= 0) {
        result.kind = Kind::kDescriptor;
        break;
      }
      if (stat(name.c_str(), &st) != 0) return errno;
      result.kind = S_ISDIR(st.st_mode) ? Kind::kDirectory : Kind::kInPlace;
      break;
    }
    std::string link;
    if (!ReadLink(name, &link)) return errno;
    if (link.empty()) return ENOENT;
    name = link[0] == '/' ? link : DirectoryOf(name) + "/" + link;
  }
  result.path = name;
  *target = result;
  return 0;
}

Status CheckDistinctFiles(const Options& options) {
  if (!options.demoDirectory.empty()) return Status::Ok();
  const FileKey input = KeyOf(options.input, STDIN_FILENO, false);
  const FileKey output = KeyOf(options.output, STDOUT_FILENO, true);
  const std::string inputName = Shown(options.input, "standard input");
  const std::string outputName = Shown(options.output, "standard output");
  if (SameFile(input, output)) {
    return Status::UsageError("the output " + outputName + " would overwrite the input " +
                              inputName + ": they are the same file");
  }
  if (options.previewPath.empty()) return Status::Ok();
  const FileKey preview = KeyOf(options.previewPath, STDOUT_FILENO, true);
  const std::string previewName = Shown(options.previewPath, "standard output");
  if (SameFile(preview, input)) {
    return Status::UsageError("the preview " + previewName + " would overwrite the input " +
                              inputName + ": they are the same file");
  }
  if (SameFile(preview, output)) {
    return Status::UsageError("the preview " + previewName + " and the output " + outputName +
                              " are the same file");
  }
  return Status::Ok();
}

}  // namespace velvane::cli
