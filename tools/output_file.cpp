#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace velvane::cli {
namespace {

// Temporaries that a signal handler must remove. Fixed storage, since the
// handler may only call async-signal-safe functions.
constexpr int kSlots = 8;
constexpr size_t kPathBytes = 4096;
char gTemporaries[kSlots][kPathBytes];
volatile std::sig_atomic_t gInUse[kSlots];

int Register(const std::string& path) {
  if (path.size() >= kPathBytes) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (!gInUse[i]) {
      std::memcpy(gTemporaries[i], path.c_str(), path.size() + 1);
      gInUse[i] = 1;
      return i;
    }
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) gInUse[slot] = 0;
}

extern "C" void RemoveTemporariesAndDie(int signal) {
  for (int i = 0; i < kSlots; ++i)
    if (gInUse[i]) unlink(gTemporaries[i]);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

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

}  // namespace

void InstallOutputCleanup() {
  for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, RemoveTemporariesAndDie);
  std::signal(SIGPIPE, SIG_IGN);
}

Status OutputFile::Failure(const std::string& action, int error) const {
  if (standardOutput_) {
    return Status::InputError("cannot " + action + " to standard output: " + std::strerror(error));
  }
  return Status::InputError("cannot " + action + " " + what_ + " " + Quote(path_, 200) + ": " +
                            std::strerror(error));
}

Status OutputFile::Open(const std::string& path, const std::string& what) {
  Discard();
  path_ = path;
  what_ = what;
  if (path == "-") {
    standardOutput_ = true;
    file_ = stdout;
    return Status::Ok();
  }
  standardOutput_ = false;
  if (path.empty() || path.back() == '/') return Failure("write", EISDIR);
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Failure("write", EISDIR);
    if (!S_ISREG(st.st_mode)) {
      file_ = std::fopen(path.c_str(), "wb");
      if (!file_) return Failure("open", errno);
      return Status::Ok();
    }
  }
  std::string pattern = DirectoryOf(path) + "/." + BaseOf(path) + ".velvane-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return Failure("create", errno);
  temporary_ = name.data();
  slot_ = Register(temporary_);
  // mkstemp makes the file private; give it the mode a plain create would.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  if (!file_) {
    const int error = errno;
    close(fd);
    Discard();
    return Failure("create", error);
  }
  return Status::Ok();
}

Status OutputFile::Write(const void* data, size_t size) {
  if (size == 0) return Status::Ok();
  if (std::fwrite(data, 1, size, file_) != size) return Failure("write", errno ? errno : EIO);
  return Status::Ok();
}

Status OutputFile::Commit() {
  if (!file_) return Status::Ok();
  if (std::fflush(file_) != 0) {
    const Status failure = Failure("write", errno ? errno : EIO);
    Discard();
    return failure;
  }
  if (standardOutput_) {
    file_ = nullptr;
    return Status::Ok();
  }
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) {
    const Status failure = Failure("write", errno ? errno : EIO);
    Discard();
    return failure;
  }
  if (!temporary_.empty()) {
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
      const Status failure = Failure("write", errno);
      Discard();
      return failure;
    }
    Unregister(slot_);
    slot_ = -1;
    temporary_.clear();
  }
  return Status::Ok();
}

void OutputFile::Discard() {
  if (file_ && !standardOutput_) std::fclose(file_);
  if (file_ && standardOutput_) std::fflush(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
  Unregister(slot_);
  slot_ = -1;
}

}  // namespace velvane::cli
