// SPDX-License-Identifier: MIT
#include "tools/io/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

constexpr size_t kRandomLetters = 6;

// "." + base + ".velvane-", the start of a temporary's name: hidden,
// recognisably ours, and cut from the base (between whole UTF-8 characters)
// so that with its letters it never exceeds the directory's longest name,
// however long the output's name is.
std::string TemporaryPrefix(const std::string& base, size_t nameMax) {
  static const std::string kTag = ".velvane-";
  const size_t overhead = 1 + kTag.size() + kRandomLetters;
  size_t keep = base.size();
  if (keep + overhead > nameMax) {
    keep = nameMax > overhead ? nameMax - overhead : 0;
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
  }
  return "." + base.substr(0, keep) + kTag;
}

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string TemporaryName(const std::string& base, size_t nameMax) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // Unpredictability is not needed: O_EXCL and linkat refuse a name that
  // exists.
  static uint64_t counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t x = uint64_t(now.tv_nsec) ^ (uint64_t(now.tv_sec) << 30) ^ (uint64_t(getpid()) << 40) ^
               (++counter * 0x9E3779B97F4A7C15ull);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  std::string name = TemporaryPrefix(base, nameMax);
  for (size_t i = 0; i < kRandomLetters; ++i, x /= 62) name += kLetters[x % 62];
  return name;
}

// Whether `name` is one that TemporaryName gives for the prefix.
bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + kRandomLetters || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (size_t i = prefix.size(); i < name.size(); ++i)
    if (!IsLetterOrDigit(name[i])) return false;
  return true;
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The error of a rename that would have replaced what stands at the name,
// which is not a regular file.
int NotReplaceable(mode_t mode) { return S_ISDIR(mode) ? EISDIR : EEXIST; }

bool NamedTemporariesForced() {
  const char* value = std::getenv("VELVANE_TEST_NAMED_TEMPORARIES");
  return value && std::strcmp(value, "1") == 0;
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
  directory_ = directory;
  nameMax_ = limit > 0 && size_t(limit) < kNameBytes - 1 ? size_t(limit) : kNameBytes - 1;
  finalName_ = base;
  RemoveStaleTemporaries();
  if (NamedTemporariesForced() || !CreateUnnamed()) {
    const Status status = CreateNamed();
    if (!status.ok()) return status;
  }

  const int fd = fileno(file_);
  // A file that is replaced keeps its owner and group where the system lets
  // this user give them (root may; others keep only a group they belong
  // to), then its permissions, which a change of owner would clear; a new
  // one gets those of a plain create (0666 less the umask). The set-user-ID,
  // set-group-ID and sticky bits are not carried over: a program made
  // privileged for its old contents must not stay so for new ones, and a
  // change of owner would clear the first two anyway.
  if (target.kind == OutputTarget::Kind::kRegular) {
    if (fchown(fd, target.owner, target.group) != 0) {
      [[maybe_unused]] const int kept = fchown(fd, uid_t(-1), target.group);
    }
    fchmod(fd, target.mode & (S_IRWXU | S_IRWXG | S_IRWXO));
  }
  return Status::Ok();
}

// A temporary is left behind only by a run that was killed outright. Each
// run holds an exclusive flock on its temporary from before the temporary
// has a name (an unnamed file) or from just after (a named one, which then
// checks that its name is still its own), until the output has its name.
// So a file of this output's pattern that can be locked is no run's: it is
// removed, while its name still leads to the file that was locked. Others
// are left alone: not regular files, files this user cannot open, and all
// of them where the file system has no locks.
void OutputFile::RemoveStaleTemporaries() const {
  const int listed = openat(directory_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* list = fdopendir(listed);
  if (!list) {
    close(listed);
    return;
  }
  const std::string prefix = TemporaryPrefix(finalName_, nameMax_);
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(list))
    if (IsTemporaryName(entry->d_name, prefix)) stale.push_back(entry->d_name);
  closedir(list);
  for (const std::string& name : stale) {
    struct stat seen {}, opened {}, locked {};
    // Looked at before it is opened: opening a device or a pipe could block
    // or act on it.
    if (fstatat(directory_, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(seen.st_mode)) {
      continue;
    }
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = openat(directory_, name.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES) fd = openat(directory_, name.c_str(), O_WRONLY | kFlags);
    if (fd < 0) continue;
    if (fstat(fd, &opened) == 0 && SameInode(seen, opened) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(directory_, name.c_str(), &locked, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameInode(opened, locked)) {
      unlinkat(directory_, name.c_str(), 0);
    }
    close(fd);
  }
}

bool OutputFile::CreateUnnamed() {
#if defined(O_TMPFILE) && defined(__linux__)
  const int fd = openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return false;  // not offered here: a named temporary instead
  // The file is given its name through /proc/self/fd at the end (or by
  // AT_EMPTY_PATH where that is allowed): without /proc, a named temporary.
  struct stat own {}, seen {};
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (fstat(fd, &own) != 0 || stat(proc.c_str(), &seen) != 0 || !SameInode(own, seen)) {
    close(fd);
    return false;
  }
  // Locked before it has a name, so that no other run takes it for stale
  // when it has a hidden one.
  flock(fd, LOCK_EX | LOCK_NB);
  file_ = fdopen(fd, "wb");
  if (!file_) {
    close(fd);
    return false;
  }
  return true;
#else
  return false;
#endif
}

Status OutputFile::CreateNamed() {
  int fd = -1;
  int error = EEXIST;
  {
    SignalsHeld held;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      const std::string name = TemporaryName(finalName_, nameMax_);
      fd = openat(directory_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        error = errno;
        if (error != EEXIST) break;
        continue;
      }
      // The name is visible before the lock is taken: a run removing stale
      // temporaries may take the file in between, and then removes it. (A
      // file system without locks leaves it to the name check.)
      struct stat own {}, seen {};
      const bool taken = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      if (taken || fstat(fd, &own) != 0 ||
          fstatat(directory_, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
          !SameInode(own, seen)) {
        close(fd);
        fd = -1;
        continue;
      }
      temporary_ = name;
      slot_ = Register(directory_, name);
    }
  }
  if (fd < 0) {
    const Status failure = Failure("create", error);
    Discard();
    return failure;
  }
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error = errno;
    close(fd);
    const Status failure = Failure("create", error);
    Discard();
    return failure;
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
  // A temporary's descriptor outlives its stream: Publish() links it and
  // compares it with what it finds, and it holds the temporary's lock until
  // the output has its name. Closing the stream still reports what a close
  // does (a file system that writes back on every close).
  if (directory_ >= 0) {
    finished_ = fcntl(fileno(file_), F_DUPFD_CLOEXEC, 3);
    if (finished_ < 0) {
      const Status failure = Failure("write", errno);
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

// Gives the unnamed temporary `name` in the directory; EEXIST where
// something has that name.
int OutputFile::LinkUnnamed(const std::string& name) const {
  int linked = -1;
#ifdef AT_EMPTY_PATH
  linked = linkat(finished_, "", directory_, name.c_str(), AT_EMPTY_PATH);
#endif
  if (linked != 0 && errno != EEXIST) {
    const std::string proc = "/proc/self/fd/" + std::to_string(finished_);
    linked = linkat(AT_FDCWD, proc.c_str(), directory_, name.c_str(), AT_SYMLINK_FOLLOW);
  }
  return linked == 0 ? 0 : errno;
}

// Called with signals held, as is everything until the name is gone again
// (Settle() or RemoveTemporary()), so that no handler need know of it.
int OutputFile::LinkHidden() {
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string name = TemporaryName(finalName_, nameMax_);
    error = LinkUnnamed(name);
    if (error == 0) temporary_ = name;
  }
  return error;
}

// Called with signals held. What stands at the name may change between the
// look and the link or rename: both fail rather than replace what came
// meanwhile, and the name is looked at again.
int OutputFile::Publish() {
  if (directory_ < 0) return 0;
  int error = EEXIST;
  for (int attempt = 0; attempt < 10; ++attempt) {
    struct stat there {};
    if (fstatat(directory_, finalName_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return errno;
      error = PublishNew();
      if (error != EEXIST) return error;
    } else {
      if (!S_ISREG(there.st_mode)) return NotReplaceable(there.st_mode);
      error = PublishOver();
      if (error != ENOENT) return error;
    }
  }
  return error;
}

// Where nothing has the name: an unnamed temporary is linked to it, never
// having had a name of its own; a named one is renamed without replacing.
int OutputFile::PublishNew() {
  if (temporary_.empty()) {
    if (const int error = LinkUnnamed(finalName_)) return error;
    created_ = true;
    return 0;
  }
  int renamed = -1;
#ifdef RENAME_NOREPLACE
  renamed = renameat2(directory_, temporary_.c_str(), directory_, finalName_.c_str(),
                      RENAME_NOREPLACE);
  if (renamed != 0 && errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (renamed != 0 &&
      renameat(directory_, temporary_.c_str(), directory_, finalName_.c_str()) != 0) {
    return errno;
  }
  created_ = true;
  ForgetTemporary();
  return 0;
}

// Over an old file: the two swap names, so that Restore() can put the old
// one back, and what came back is checked, since the name may have been
// taken by a directory or the like since the look.
int OutputFile::PublishOver() {
  if (temporary_.empty()) {
    if (const int error = LinkHidden()) return error;
  }
#ifdef RENAME_EXCHANGE
  if (renameat2(directory_, temporary_.c_str(), directory_, finalName_.c_str(),
                RENAME_EXCHANGE) == 0) {
    struct stat back {};
    const int error = fstatat(directory_, temporary_.c_str(), &back, AT_SYMLINK_NOFOLLOW) != 0
                          ? errno
                      : S_ISREG(back.st_mode) ? 0
                                              : NotReplaceable(back.st_mode);
    if (error == 0) {
      swapped_ = true;
      return 0;
    }
    if (renameat2(directory_, temporary_.c_str(), directory_, finalName_.c_str(),
                  RENAME_EXCHANGE) != 0) {
      // Left where it went: the temporary's name is given up, so that
      // nothing removes what now has it, and the new file is taken off
      // the output's name by Restore().
      ForgetTemporary();
      created_ = true;
    }
    return error;
  }
  // ENOENT: the old file went meanwhile. EINVAL: the file system cannot
  // swap; then a plain rename over the file that the look found.
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (renameat(directory_, temporary_.c_str(), directory_, finalName_.c_str()) != 0) return errno;
  created_ = true;
  ForgetTemporary();
  return 0;
}

// Called with signals held: undoes Publish(). A swap is swapped back, which
// leaves the new file at temporary_ for RemoveTemporary(); a new file is
// taken off the name if the name still leads to it.
void OutputFile::Restore() {
#ifdef RENAME_EXCHANGE
  if (swapped_) {
    renameat2(directory_, temporary_.c_str(), directory_, finalName_.c_str(), RENAME_EXCHANGE);
  }
#endif
  struct stat own {}, there {};
  if (created_ && fstat(finished_, &own) == 0 &&
      fstatat(directory_, finalName_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameInode(own, there)) {
    unlinkat(directory_, finalName_.c_str(), 0);
  }
  swapped_ = created_ = false;
}

// Called with signals held, once every output is in place: removes the old
// file that a swap left at the temporary's name.
void OutputFile::Settle() {
  if (swapped_) unlinkat(directory_, temporary_.c_str(), 0);
  ForgetTemporary();
  swapped_ = created_ = false;
  if (finished_ >= 0) close(finished_);
  finished_ = -1;
  CloseDirectory();
}

// Called with signals held: the temporary's name is no longer this run's to
// remove, on a signal or otherwise.
void OutputFile::ForgetTemporary() {
  Unregister(slot_);
  slot_ = -1;
  temporary_.clear();
}

// Called with signals held.
void OutputFile::RemoveTemporary() {
  if (temporary_.empty()) return;
  unlinkat(directory_, temporary_.c_str(), 0);
  ForgetTemporary();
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
    for (size_t i = 0; i < count; ++i)
      if (files[i]) files[i]->RemoveTemporary();
  }
  discardAll();
  return failure;
}

void OutputFile::Discard() {
  if (file_ && !standardOutput_) std::fclose(file_);
  if (file_ && standardOutput_) std::fflush(file_);
  file_ = nullptr;
  if (finished_ >= 0) close(finished_);
  finished_ = -1;
  written_ = 0;
  preallocated_ = -1;
  swapped_ = created_ = false;
  if (!temporary_.empty()) {
    SignalsHeld held;
    RemoveTemporary();
  }
  CloseDirectory();
}

void OutputFile::CloseDirectory() {
  if (directory_ >= 0) close(directory_);
  directory_ = -1;
}

}  // namespace velvane::cli
