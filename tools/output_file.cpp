#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "tools/file_names.h"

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
  const std::string directoryName = DirectoryOf(target.path);
  // Names are made relative to the directory, so that a path near the
  // system's length limit gets a temporary as well as a short one does.
  const int directory = open(directoryName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return Failure("create", errno);
  const long limit = pathconf(directoryName.c_str(), _PC_NAME_MAX);
  const size_t nameMax =
      limit > 0 && size_t(limit) < kNameBytes - 1 ? size_t(limit) : kNameBytes - 1;

  int fd = -1;
  int error = 0;
  {
    SignalsHeld held;
    std::string name;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      name = TemporaryName(base, nameMax);
      fd = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd >= 0) {
      directory_ = directory;
      temporary_ = name;
      finalName_ = base;
      slot_ = Register(directory, name);
    } else {
      error = errno;
    }
  }
  if (fd < 0) {
    close(directory);
    return Failure("create", error);
  }
  // A file that is replaced keeps its permissions; a new one gets those of
  // a plain create (0666 less the umask), as openat gave it.
  if (target.kind == OutputTarget::Kind::kRegular) {
    fchmod(fd, target.mode & (S_IRWXU | S_IRWXG | S_IRWXO));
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
    int error = 0;
    {
      SignalsHeld held;
      if (renameat(directory_, temporary_.c_str(), directory_, finalName_.c_str()) == 0) {
        Unregister(slot_);
        slot_ = -1;
        temporary_.clear();
      } else {
        error = errno;
      }
    }
    if (error != 0) {
      const Status failure = Failure("write", error);
      Discard();
      return failure;
    }
  }
  CloseDirectory();
  return Status::Ok();
}

void OutputFile::Discard() {
  if (file_ && !standardOutput_) std::fclose(file_);
  if (file_ && standardOutput_) std::fflush(file_);
  file_ = nullptr;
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
