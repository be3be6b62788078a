// SPDX-License-Identifier: MIT
// Frames flow through: memory stays flat whatever the stream's length; and
// the progress line appears on a terminal only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/cli_support.h"

namespace velvane::clitest {
namespace {

// Writes all of `data` to `fd`; false when the reader went away.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

struct PipedRun {
  int exitStatus = -1;
  long maxResidentKb = 0;
};

// Feeds `frames` copies of `frame` through a pipe into velvane on
// `threads` workers, which writes to /dev/null, and reports its peak
// resident memory.
PipedRun PipeFrames(int32_t w, int32_t h, const std::string& frame, int frames,
                    const char* threads) {
  signal(SIGPIPE, SIG_IGN);
  int in[2];
  EXPECT_EQ(pipe(in), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(VelvanePath(), VelvanePath(), "-m", "progressive", "-j", threads, "-", "-",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  bool written =
      WriteAll(in[1], "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " Ip\n");
  const std::string chunk = "FRAME\n" + frame;
  for (int i = 0; i < frames && written; ++i) written = WriteAll(in[1], chunk);
  close(in[1]);
  PipedRun run;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  EXPECT_TRUE(written) << "velvane stopped reading";
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.maxResidentKb = usage.ru_maxrss;
  return run;
}

TEST(CliStreaming, MemoryStaysAtAFewFramesWhateverTheLength) {
  const int32_t w = 720, h = 576;
  const std::string frame = RandomBytes(Frame420Size(w, h), 17);
  const long frameKb = long(frame.size() / 1024);
  const long slotKb = frameKb + long(w) * h * 2 / 1024;  // a frame in and a YUY2 frame out
  const PipedRun shortRun = PipeFrames(w, h, frame, 4, "1");
  ASSERT_EQ(shortRun.exitStatus, 0);
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const PipedRun longRun =
        PipeFrames(w, h, frame, 160, std::to_string(threads).c_str());  // about 100 MB
    ASSERT_EQ(longRun.exitStatus, 0);
    // A converter that held the stream would grow by 160 frames; allow a
    // few, and on several threads a few in and out per thread, plus a
    // megabyte per thread for its stack and the allocator's (and, under the
    // sanitizers, their runtime's) per-thread caches.
    const long allowed = threads == 1 ? 4 * frameKb : (threads + 4) * slotKb + threads * 1024L;
    EXPECT_LT(longRun.maxResidentKb - shortRun.maxResidentKb, allowed)
        << "short run " << shortRun.maxResidentKb << " KB, long run " << longRun.maxResidentKb
        << " KB, frame " << frameKb << " KB";
  }
}

// Pipes on either side get a buffer of about a frame, within the system's
// ceiling for ordinary processes.
TEST(CliStreaming, PipesGetAFramesWorthOfBuffer) {
  signal(SIGPIPE, SIG_IGN);
  long ceiling = 0;
  if (std::FILE* f = std::fopen("/proc/sys/fs/pipe-max-size", "r")) {
    if (std::fscanf(f, "%ld", &ceiling) != 1) ceiling = 0;
    std::fclose(f);
  }
  if (ceiling <= 65536) GTEST_SKIP() << "the system allows no pipe larger than 64 KB";
  const int32_t w = 720, h = 576;
  const long frameBytes = long(Frame420Size(w, h));
  int in[2], out[2], err[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  ASSERT_LE(fcntl(in[1], F_GETPIPE_SZ), 65536);
  ASSERT_LE(fcntl(out[0], F_GETPIPE_SZ), 65536);
  Launch launch;
  launch.args = {"-j", "2", "-", "-"};
  launch.stdinFd = in[0];
  launch.stdoutFd = out[1];
  launch.stderrFd = err[1];
  const pid_t pid = StartLaunch(launch);
  for (int fd : {in[0], out[1], err[1]}) close(fd);
  const std::string header = "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + "\n";
  ASSERT_EQ(write(in[1], header.data(), header.size()), ssize_t(header.size()));
  // The note on the output comes once both pipes are set up.
  std::string said;
  char c;
  while (said.find("writing yuy2") == std::string::npos && read(err[0], &c, 1) == 1) said += c;
  EXPECT_NE(said.find("writing yuy2"), std::string::npos) << said;
  const long wanted = std::min(frameBytes, ceiling);
  EXPECT_GE(fcntl(in[1], F_GETPIPE_SZ), wanted);
  EXPECT_GE(fcntl(out[0], F_GETPIPE_SZ), std::min(long(w) * h * 2, ceiling));
  for (int fd : {in[1], out[0], err[0]}) close(fd);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Runs velvane with standard error on a terminal and returns what it showed.
std::string ShownOnTerminal(const std::vector<std::string>& args, const std::string& stdinData) {
  const TerminalRun run = RunOnTerminal(args, stdinData);
  EXPECT_EQ(run.exitStatus, 0) << run.screen;
  return run.screen;
}

TEST(CliProgress, ShownOnATerminalOnly) {
  ScratchDirectory dir;
  const std::vector<std::string> frames(3, std::string(Frame420Size(16, 16), '\x40'));
  const std::string stream = Y4mStream(16, 16, "It", frames);
  WriteFile(dir.File("in.y4m"), stream);

  // A file: the total is known, and so the time left.
  std::string screen = ShownOnTerminal({dir.File("in.y4m"), dir.File("out.yuy2")}, "");
  EXPECT_NE(screen.find("\rvelvane: frame 3 of 3, "), std::string::npos) << screen;
  EXPECT_TRUE(std::regex_search(
      screen, std::regex("\rvelvane: frame 3 of 3, [0-9.]+ fps, [0-9]+:[0-9]{2} elapsed, 0:00 "
                         "left\x1b\\[K")))
      << screen;
  EXPECT_NE(screen.find("3 frames converted"), std::string::npos) << screen;

  // A pipe: frames done, no total.
  screen = ShownOnTerminal({"-", dir.File("out.yuy2")}, stream);
  EXPECT_NE(screen.find("\rvelvane: frame 3, "), std::string::npos) << screen;
  EXPECT_TRUE(std::regex_search(
      screen, std::regex("\rvelvane: frame 3, [0-9.]+ fps, [0-9]+:[0-9]{2} elapsed\x1b\\[K")))
      << screen;
  EXPECT_EQ(screen.find(" of "), std::string::npos) << screen;
  EXPECT_EQ(screen.find(" left"), std::string::npos) << screen;

  // Quiet: nothing at all.
  screen = ShownOnTerminal({"-q", dir.File("in.y4m"), dir.File("out.yuy2")}, "");
  EXPECT_EQ(screen, "");
}

}  // namespace
}  // namespace velvane::clitest
