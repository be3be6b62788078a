// SPDX-License-Identifier: MIT
#include "tools/io/output_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>

#include "tools/io/file_names.h"

#ifndef O_PATH
#define O_PATH O_RDONLY
#endif

namespace velvane::cli {
namespace {

// Temporaries that a signal handler must remove: a directory descriptor and
// a name in it, in fixed storage, since the handler may only call
// async-signal-safe functions.
constexpr int kSlots = 8;
constexpr size_t kNameBytes = 256;  // NAME_MAX and its terminator
struct Slot {
  int directory;
  char name[kNameBytes];
};
Slot gSlots[kSlots];
volatile std::sig_atomic_t gInUse[kSlots];
struct sigaction gPrevious[NSIG];

int Register(int directory, const std::string& name) {
  if (name.size() >= kNameBytes) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (!gInUse[i]) {
      gSlots[i].directory = directory;
      std::memcpy(gSlots[i].name, name.c_str(), name.size() + 1);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      gInUse[i] = 1;
      return i;
    }
  }
  return -1;
}

void Unregister(int slot) {
  if (slot >= 0) gInUse[slot] = 0;
}

// A fault raised by the processor (not sent by kill) comes back as soon as
// the handler returns, now to the previous handler.
bool IsFault(int signal, const siginfo_t* info) {
  return (signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE) && info &&
         info->si_code > 0;
}

extern "C" void RemoveTemporariesAndDie(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  for (int i = 0; i < kSlots; ++i)
    if (gInUse[i]) unlinkat(gSlots[i].directory, gSlots[i].name, 0);
  sigaction(signal, &gPrevious[signal], nullptr);
  // Blocked until the handler returns, then acted on as if never caught.
  if (!IsFault(signal, info)) raise(signal);
  errno = savedErrno;
}

// Holds back every signal while a temporary is made, renamed or removed, so
// that the cleanup list always agrees with the directory when a handler runs.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// The catchable signals whose default action ends the process, besides the
// real-time ones.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE,    SIGUSR1,
    SIGSEGV,   SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGSYS, SIGVTALRM, SIGPROF,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// "." + base + ".velvane-" + 6 letters: hidden, recognisably ours, and cut
// from the base (between whole UTF-8 characters) so that it never exceeds
// the directory's longest name, however long the output's name is.
std::string TemporaryName(const std::string& base, size_t nameMax) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static const std::string kTag = ".velvane-";
  constexpr size_t kRandom = 6;
  const size_t overhead = 1 + kTag.size() + kRandom;
  size_t keep = base.size();
  if (keep + overhead > nameMax) {
    keep = nameMax > overhead ? nameMax - overhead : 0;
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
  }
  // Unpredictability is not needed: O_EXCL refuses a name that exists.
  static uint64_t counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t x = uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 30) ^ (uint64_t(getpid()) << 40) ^
               (++counter * 0x9E3779B97F4A7C15ull);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  std::string name = "." + base.substr(0, keep) + kTag;
  for (size_t i = 0; i < kRandom; ++i, x /= 62) name += kLetters[x % 62];
  return name;
}

}  // namespace

void InstallOutputCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_sigaction = RemoveTemporariesAndDie;
  action.sa_flags = SA_SIGINFO;
  sigfillset(&action.sa_mask);
  auto install = [&action](int signal) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0) return;
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) return;
    gPrevious[signal] = old;
    sigaction(signal, &action, nullptr);
  };
  for (int signal : kEndingSignals) install(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal);
  std::signal(SIGPIPE, SIG_IGN);
}

bool OpenStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, since those below it are open.
    const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened != fd) {
      if (opened >= 0) close(opened);
      return false;
    }
  }
  return true;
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
  standardOutput_ = false;
  if (path == "-") {
    standardOutput_ = true;
    file_ = stdout;
    return Status::Ok();
  }
  if (path.empty() || path.back() == '/') return Failure("write", EISDIR);
  OutputTarget target;
  if (const int error = ResolveOutput(path, &target)) return Failure("create", error);
  switch (target.kind) {
    case OutputTarget::Kind::kDirectory:
      return Failure("write", EISDIR);
    case OutputTarget::Kind::kDescriptor: {
      // A copy of the descriptor keeps its offset and its append mode, as
      // the shell's redirection meant them.
      const int fd = fcntl(target.descriptor, F_DUPFD_CLOEXEC, 3);
      if (fd < 0) return Failure("open", errno);
      file_ = fdopen(fd, "wb");
      if (!file_) {
        const int error = errno;
        close(fd);
        return Failure("open", error);
      }
      return Status::Ok();
    }
    case OutputTarget::Kind::kInPlace:
      file_ = std::fopen(target.path.c_str(), "wb");
      if (!file_) return Failure("open", errno);
      return Status::Ok();
    case OutputTarget::Kind::kRegular:
    case OutputTarget::Kind::kMissing:
      break;
  }
  return CreateTemporary(target);
}

Status OutputFile::CreateTemporary(const OutputTarget& target) {
  const std::string base = BaseOf(target.path);
  if (base.empty() || base == "." || base == "..") return Failure("write", EISDIR);
  // Replacing a file is refused where writing it would be: the system's own
  // answer for this user, root included (who may write a read-only file).
  if (target.kind == OutputTarget::Kind::kRegular &&
      faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
    return Failure("open", errno);
  }
  const std::string directoryName = DirectoryOf(target.path);
  // Names are made relative to the directory, so that a path near the
  // system's length limit gets a temporary as well as a short one does.
  const int directory = open(directoryName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return Failure("create", errno);
  const long limit = pathconf(directoryName.c_str(), _PC_NAME_MAX);
  const size_t nameMax =
      limit > 0 && size_t(limit) < kNameBytes - 1 ? size_t(limit) : kNameBytes - 1;
  finalName_ = base;
  if (!CreateUnnamed(directory)) {
    const Status status = CreateNamed(directory, nameMax);
    if (!status.ok()) return status;
  }
  directory_ = directory;
  nameMax_ = nameMax;

  const int fd = fileno(file_);
  // A file that is replaced keeps its owner and group where the system lets
  // this user give them (root may; others keep only a group they belong
  // to), then its permissions, which a change of owner would clear; a new
  // one gets those of a plain create (0666 less the umask).
  if (target.kind == OutputTarget::Kind::kRegular) {
    if (fchown(fd, target.owner, target.group) != 0) {
      [[maybe_unused]] const int kept = fchown(fd, uid_t(-1), target.group);
    }
    fchmod(fd, target.mode & (S_IRWXU | S_IRWXG | S_IRWXO));
  }
  return Status::Ok();
}

bool OutputFile::CreateUnnamed(int directory) {
#if defined(O_TMPFILE) && defined(__linux__)
  const int fd = openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;  // not offered here: a named temporary instead
  // The file is given its name through /proc/self/fd at the end (or by
  // AT_EMPTY_PATH where that is allowed): without /proc, a named temporary.
  struct stat own {}, seen {};
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (fstat(fd, &own) != 0 || stat(proc.c_str(), &seen) != 0 || own.st_dev != seen.st_dev ||
      own.st_ino != seen.st_ino) {
    close(fd);
    return false;
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    close(fd);
    return false;
  }
  unnamed_ = true;
  return true;
#else
  (void)directory;
  return false;
#endif
}

Status OutputFile::CreateNamed(int directory, size_t nameMax) {
  int fd = -1;
  int error = 0;
  {
    SignalsHeld held;
    std::string name;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      name = TemporaryName(finalName_, nameMax);
      fd = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd >= 0) {
      directory_ = directory;
      temporary_ = name;
      slot_ = Register(directory, name);
    } else {
      error = errno;
    }
  }
  if (fd < 0) {
    close(directory);
    return Failure("create", error);
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error = errno;
    close(fd);
    Discard();
    return Failure("create", error);
  }
  return Status::Ok();
}

int OutputFile::temporaryDescriptor() const {
  return file_ && directory_ >= 0 ? fileno(file_) : -1;
}

Status OutputFile::Write(const void* data, size_t size) {
  if (size == 0) return Status::Ok();
  if (std::fwrite(data, 1, size, file_) != size) return Failure("write", errno ? errno : EIO);
  written_ += int64_t(size);
  return Status::Ok();
}

void OutputFile::Preallocate(int64_t bytes) {
#ifdef __linux__
  const int fd = temporaryDescriptor();
  if (fd < 0 || bytes <= 0 || preallocated_ >= 0) return;
  // Past the limit the allocation would end the process with SIGXFSZ where
  // the writes would have failed one by one: leave those to the writes.
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      uint64_t(bytes) > uint64_t(limit.rlim_cur)) {
    return;
  }
  // On tmpfs an allocation is the zeroing of every page, which the writes
  // would do anyway as they go: measured, a run took 5 to 10% longer with
  // it. Elsewhere (ext4: a third less time) the blocks are reserved without
  // being written.
  struct statfs fs {};
  if (fstatfs(fd, &fs) == 0 && fs.f_type == TMPFS_MAGIC) return;
  // fallocate, not posix_fallocate, which would write zeros where the file
  // system cannot allocate: a failure of any kind leaves the writes to
  // allocate as they go.
  if (fallocate(fd, 0, 0, off_t(bytes)) == 0) preallocated_ = bytes;
#else
  (void)bytes;
#endif
}

Status OutputFile::Finish() {
  if (!file_) return Status::Ok();
  if (std::fflush(file_) != 0) {
    const Status failure = Failure("write", errno ? errno : EIO);
    Discard();
    return failure;
  }
  if (preallocated_ >= 0 && preallocated_ != written_ &&
      ftruncate(fileno(file_), off_t(written_)) != 0) {
    const Status failure = Failure("write", errno);
    Discard();
    return failure;
  }
  if (standardOutput_) {
    file_ = nullptr;
    return Status::Ok();
  }
  if (unnamed_) {
    // A hidden name for the finished file, removed like any temporary's.
    const int fd = fileno(file_);
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    int error = 0;
    {
      SignalsHeld held;
      std::string name;
      for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(finalName_, nameMax_);
        int linked = -1;
#ifdef AT_EMPTY_PATH
        linked = linkat(fd, "", directory_, name.c_str(), AT_EMPTY_PATH);
#endif
        if (linked != 0 && errno != EEXIST)
          linked = linkat(AT_FDCWD, proc.c_str(), directory_, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked == 0) {
          error = 0;
          break;
        }
        error = errno;
        if (error != EEXIST) break;
      }
      if (error == 0) {
        unnamed_ = false;
        temporary_ = name;
        slot_ = Register(directory_, name);
      }
    }
    if (error != 0) {
      const Status failure = Failure("write", error);
      Discard();
      return failure;
    }
  }
  std::FILE* file = file_;
  file_ = nullptr;
  if (std::fclose(file) != 0) {
    const Status failure = Failure("write", errno ? errno : EIO);
    Discard();
    return failure;
  }
  return Status::Ok();
}

// Called with signals held.
int OutputFile::Publish() {
  if (temporary_.empty()) return 0;
#ifdef RENAME_EXCHANGE
  if (renameat2(directory_, temporary_.c_str(), directory_, finalName_.c_str(),
                RENAME_EXCHANGE) == 0) {
    swapped_ = true;
    return 0;
  }
  // ENOENT: nothing at the name to swap with; EINVAL: the file system
  // cannot swap. Both take the plain rename.
  if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (renameat(directory_, temporary_.c_str(), directory_, finalName_.c_str()) != 0) return errno;
  created_ = true;
  Unregister(slot_);
  slot_ = -1;
  return 0;
}

// Called with signals held: undoes Publish(), leaving the new file at
// temporary_ for Discard().
void OutputFile::Restore() {
#ifdef RENAME_EXCHANGE
  if (swapped_) {
    renameat2(directory_, temporary_.c_str(), directory_, finalName_.c_str(), RENAME_EXCHANGE);
  }
#endif
  if (created_ && renameat(directory_, finalName_.c_str(), directory_, temporary_.c_str()) == 0)
    slot_ = Register(directory_, temporary_);
  swapped_ = created_ = false;
}

// Called with signals held, once every output is in place: removes the old
// file that a swap left at the temporary's name.
void OutputFile::Settle() {
  if (swapped_) unlinkat(directory_, temporary_.c_str(), 0);
  Unregister(slot_);
  slot_ = -1;
  temporary_.clear();
  swapped_ = created_ = false;
  CloseDirectory();
}

Status OutputFile::Commit() {
  OutputFile* self = this;
  return CommitAll(&self, 1);
}

Status CommitAll(OutputFile* const* files, size_t count) {
  auto discardAll = [&] {
    for (size_t i = 0; i < count; ++i)
      if (files[i]) files[i]->Discard();
  };
  for (size_t i = 0; i < count; ++i) {
    if (!files[i]) continue;
    const Status status = files[i]->Finish();
    if (!status.ok()) {
      discardAll();
      return status;
    }
  }
  Status failure = Status::Ok();
  {
    SignalsHeld held;
    size_t published = 0;
    for (; published < count; ++published) {
      if (!files[published]) continue;
      if (const int error = files[published]->Publish()) {
        failure = files[published]->Failure("write", error);
        break;
      }
    }
    if (failure.ok()) {
      for (size_t i = 0; i < count; ++i)
        if (files[i]) files[i]->Settle();
      return failure;
    }
    for (size_t i = published; i-- > 0;)
      if (files[i]) files[i]->Restore();
  }
  discardAll();
  return failure;
}

void OutputFile::Discard() {
  if (file_ && !standardOutput_) std::fclose(file_);
  if (file_ && standardOutput_) std::fflush(file_);
  file_ = nullptr;
  written_ = 0;
  preallocated_ = -1;
  unnamed_ = false;
  if (!temporary_.empty()) {
    SignalsHeld held;
    unlinkat(directory_, temporary_.c_str(), 0);
    temporary_.clear();
    Unregister(slot_);
    slot_ = -1;
  }
  CloseDirectory();
}

void OutputFile::CloseDirectory() {
  if (directory_ >= 0) close(directory_);
  directory_ = -1;
}

}  // namespace velvane::cli
