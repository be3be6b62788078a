// SPDX-License-Identifier: MIT
// Helpers of the command-line tests: scratch directories, running velvane
// and ffmpeg as child processes, and building YUV4MPEG2 streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velvane::clitest {

// Path of the velvane executable under test.
const char* VelvanePath();
// Path of ffmpeg found at configure time, or "" when there was none.
const char* FfmpegPath();
// Path of x264 found at configure time, or "" when there was none.
const char* X264Path();

// A fresh directory, removed with everything in it at destruction.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Names in the directory, sorted, hidden files included.
  std::vector<std::string> List() const { return ListOf(path_); }
  static std::vector<std::string> ListOf(const std::string& path);

 private:
  std::string path_;
};

struct RunResult {
  int exitStatus = -1;  // 128 + signal when killed by a signal
  std::string out;      // standard output, unless sent to a file
  std::string err;
};

// How a child process is started; everything not set is as a shell would
// give it: default signal dispositions, no signal blocked, no core files.
struct Launch {
  std::string program = VelvanePath();
  std::vector<std::string> args;
  std::string stdinPath = "/dev/null";
  std::string stdoutPath;     // "": captured into RunResult::out
  bool appendStdout = false;  // open stdoutPath for appending, as >> does
  int stdinFd = -1;           // when set, used instead of stdinPath
  int stdoutFd = -1;          // when set, used instead of stdoutPath
  int stderrFd = -1;          // when set, standard error goes there
  std::vector<int> closed;    // of 0, 1 and 2: closed when the program starts
  std::vector<int> ignored;   // signals ignored when the program starts
  std::string directory;      // working directory; "" keeps the test's
  uint64_t addressSpace = 0;  // RLIMIT_AS in bytes; 0 leaves it
  uint64_t fileSize = 0;      // RLIMIT_FSIZE in bytes; 0 leaves it
  int user = -1;              // user and group to run as (needs root); -1 keeps the test's
  int group = -1;
};

// Forks and starts `launch`; the caller waits for the returned process.
int StartLaunch(const Launch& launch);
// Starts `launch` and waits for it.
RunResult RunLaunch(const Launch& launch);

// Runs `program` with `args`, standard input from `stdinPath` and standard
// output into `stdoutPath` (captured in RunResult::out when empty).
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& stdinPath = "/dev/null",
                     const std::string& stdoutPath = "");
// Whether the ffmpeg found when the build was configured is there.
bool HaveFfmpeg();
// Fails the test where it is not.
#define REQUIRE_FFMPEG()                                                                \
  do {                                                                                  \
    if (!::velvane::clitest::HaveFfmpeg()) {                                            \
      FAIL() << "ffmpeg was not found when the build was configured: install Debian's " \
                "ffmpeg package and configure again; these tests need it";              \
    }                                                                                   \
  } while (0)
// Runs that ffmpeg quietly, overwriting its outputs, with `args`.
RunResult Ffmpeg(const std::vector<std::string>& args);

inline RunResult RunVelvane(const std::vector<std::string>& args,
                            const std::string& stdinPath = "/dev/null",
                            const std::string& stdoutPath = "") {
  return RunProgram(VelvanePath(), args, stdinPath, stdoutPath);
}

struct TerminalRun {
  int exitStatus = -1;  // 128 + signal when killed by a signal
  std::string screen;   // what velvane wrote to the terminal, "\r\n" line ends
};

// Runs velvane with standard output and standard error on a new
// pseudo-terminal, its controlling terminal, and standard input from a
// pipe that is given `stdinData` and then closed.
TerminalRun RunOnTerminal(const std::vector<std::string>& args, const std::string& stdinData = "");

// Whether files made in `directory` may be written without a name first
// (O_TMPFILE), as velvane writes its temporaries where it can.
bool OffersUnnamedFiles(const std::string& directory);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
bool FileExists(const std::string& path);

// 4:2:0 frame bytes: Y, U, V planes without padding.
size_t Frame420Size(int32_t width, int32_t height);
// Random bytes, the same for the same seed.
std::string RandomBytes(size_t size, uint32_t seed);

// "YUV4MPEG2 W.. H.. " + tags + "\n", then each frame as "FRAME" + its tags
// ("" for none, else with a leading space) + "\n" + its bytes.
std::string Y4mStream(int32_t width, int32_t height, const std::string& tags,
                      const std::vector<std::string>& frames,
                      const std::vector<std::string>& frameTags = {});

}  // namespace velvane::clitest
