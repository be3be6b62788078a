// SPDX-License-Identifier: MIT
#include "tests/cli/cli_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace velvane::clitest {
namespace {

// Empties the directory depth first, since rmdir removes only an empty one. lstat does not follow
// links, so a symbolic link to a directory is unlinked itself and its target keeps its files.
// Errors are ignored.
void RemoveTree(const std::string& path) {
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st;
      if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        RemoveTree(child);
      } else {
        unlink(child.c_str());
      }
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

}  // namespace

const char* VelvanePath() { return VELVANE_EXE; }
const char* FfmpegPath() { return VELVANE_FFMPEG; }

bool HaveFfmpeg() { return FfmpegPath()[0] != '\0' && access(FfmpegPath(), X_OK) == 0; }

RunResult Ffmpeg(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-nostdin", "-loglevel", "error", "-y"};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(FfmpegPath(), all);
}
const char* X264Path() { return VELVANE_X264; }

ScratchDirectory::ScratchDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/velvane-cli-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy of
  // the pattern.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = name.data();
}

ScratchDirectory::~ScratchDirectory() { RemoveTree(path_); }

// Sorted, because readdir promises no order. A directory that cannot be opened gives the same
// empty list as an empty one.
std::vector<std::string> ScratchDirectory::ListOf(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Returns the child's pid without waiting, or -1 when fork fails; the caller has to reap the child
// with waitpid. The child never returns from here: it becomes the program or ends with 127.
int StartLaunch(const Launch& launch) {
  // Everything the child needs is made before the fork.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(launch.program.c_str()));
  for (const std::string& a : launch.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int outFlags = O_WRONLY | O_CREAT | (launch.appendStdout ? O_APPEND : O_TRUNC);

  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int in = launch.stdinFd >= 0 ? launch.stdinFd : open(launch.stdinPath.c_str(), O_RDONLY);
  const int out = launch.stdoutFd >= 0        ? launch.stdoutFd
                  : launch.stdoutPath.empty() ? -1
                                              : open(launch.stdoutPath.c_str(), outFlags, 0644);
  if (in < 0 || (!launch.stdoutPath.empty() && out < 0)) _exit(127);
  dup2(in, 0);
  if (out >= 0) dup2(out, 1);
  if (launch.stderrFd >= 0) dup2(launch.stderrFd, 2);
  for (int fd : {in, out, launch.stderrFd})
    if (fd > 2) close(fd);
  // Comes after the redirections, so a launch can start the program with descriptor 0, 1 or 2
  // closed.
  for (int fd : launch.closed) close(fd);
  // Comes after the opens, so relative input and output paths are taken from the parent's
  // directory, but a relative program path from the new one.
  if (!launch.directory.empty() && chdir(launch.directory.c_str()) != 0) _exit(127);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (launch.addressSpace != 0) {
    const rlimit limit{launch.addressSpace, launch.addressSpace};
    setrlimit(RLIMIT_AS, &limit);
  }
  // Past this limit a write raises SIGXFSZ, or fails with EFBIG if launch.ignored holds that
  // signal.
  if (launch.fileSize != 0) {
    const rlimit limit{launch.fileSize, launch.fileSize};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The group goes first, because a process that has given up root through setuid may no longer
  // change its groups.
  if (launch.group >= 0 && (setgroups(0, nullptr) != 0 || setgid(gid_t(launch.group)) != 0))
    _exit(127);
  if (launch.user >= 0 && setuid(uid_t(launch.user)) != 0) _exit(127);
  // execv keeps ignored signals and the signal mask, so what the parent had is reset before the
  // launch's own list is applied. The calls for SIGKILL and SIGSTOP fail, and their result is not
  // looked at.
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  for (int s : launch.ignored) signal(s, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execv(launch.program.c_str(), argv.data());
  _exit(127);
}

// Output and errors share one pseudo-terminal, collected in screen, while standard input is a pipe
// fed with stdinData.
TerminalRun RunOnTerminal(const std::vector<std::string>& args, const std::string& stdinData) {
  TerminalRun run;
  int in[2];
  if (pipe(in) != 0) return run;
  std::vector<char*> argv = {const_cast<char*>(VelvanePath())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[0]);
    // Held open in the child, this write end would keep the program from ever seeing the end of
    // its own input.
    close(in[1]);
    execv(VelvanePath(), argv.data());
    _exit(127);
  }
  close(in[0]);
  if (pid < 0) {
    close(in[1]);
    return run;
  }
  size_t done = 0;
  while (done < stdinData.size()) {
    const ssize_t n = write(in[1], stdinData.data() + done, stdinData.size() - done);
    if (n <= 0) break;  // velvane stopped reading
    done += size_t(n);
  }
  // Ends the program's input before the read loop, which would otherwise wait on a program still
  // waiting for more.
  close(in[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child has closed the terminal
    run.screen.append(buffer, size_t(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is 128 plus its number, so SIGKILL, 9, gives 137.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

bool OffersUnnamedFiles(const std::string& directory) {
#ifdef O_TMPFILE
  // Tries it in the directory itself, as support depends on the file system. The file has no name,
  // so closing it leaves nothing behind.
  const int fd = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
#else
  (void)directory;
  return false;
#endif
}

// Output the caller has not directed elsewhere goes to files in a scratch directory. They are read
// after waitpid, when the program has ended, and before the return, which deletes the directory.
RunResult RunLaunch(const Launch& launch) {
  ScratchDirectory scratch;
  Launch l = launch;
  const bool captured = l.stdoutPath.empty() && l.stdoutFd < 0;
  if (captured) l.stdoutPath = scratch.File("stdout");
  int err = -1;
  if (l.stderrFd < 0) {
    err = open(scratch.File("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    l.stderrFd = err;
  }
  RunResult result;
  const pid_t pid = StartLaunch(l);
  if (err >= 0) close(err);
  if (pid < 0) {
    result.err = "cannot start " + l.program;
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (captured) result.out = ReadFile(l.stdoutPath);
  if (err >= 0) result.err = ReadFile(scratch.File("stderr"));
  return result;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& stdinPath, const std::string& stdoutPath) {
  Launch launch;
  launch.program = program;
  launch.args = args;
  launch.stdinPath = stdinPath;
  launch.stdoutPath = stdoutPath;
  return RunLaunch(launch);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Luma plus two chroma planes rounded up, at one byte a sample: 5x3 gives 15 + 2 * 3 * 2 = 27.
size_t Frame420Size(int32_t width, int32_t height) {
  const size_t cw = static_cast<size_t>((width + 1) / 2);
  const size_t ch = static_cast<size_t>((height + 1) / 2);
  return static_cast<size_t>(width) * static_cast<size_t>(height) + 2 * cw * ch;
}

std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xff);
  return bytes;
}

// tags gets its leading space here, but a frame tag is appended as it is and must bring its own.
// Frames past the end of frameTags get a bare FRAME line, and frame sizes are not checked against
// width and height.
std::string Y4mStream(int32_t width, int32_t height, const std::string& tags,
                      const std::vector<std::string>& frames,
                      const std::vector<std::string>& frameTags) {
  std::string out = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height);
  if (!tags.empty()) out += " " + tags;
  out += "\n";
  for (size_t i = 0; i < frames.size(); ++i) {
    out += "FRAME";
    if (i < frameTags.size()) out += frameTags[i];
    out += "\n";
    out += frames[i];
  }
  return out;
}

}  // namespace velvane::clitest
