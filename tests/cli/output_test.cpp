// SPDX-License-Identifier: MIT
// Where the output goes and what is left behind: symbolic links followed,
// permissions, owner and group kept, files the user may not write refused,
// the output and the preview committed together, names as long as the
// system allows, closed standard descriptors, signals and running out of
// memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/cli_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELVANE_UNDER_ASAN 1
#endif
#endif

namespace velvane::clitest {
namespace {

// Two 16x8 frames; their YUY2 bytes come from velvane on standard output.
std::string TwoFrames() {
  return Y4mStream(16, 8, "It",
                   {RandomBytes(Frame420Size(16, 8), 1), RandomBytes(Frame420Size(16, 8), 2)});
}

std::string Converted(const std::string& input) {
  const RunResult r = RunVelvane({"-q", input, "-"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out.size(), 2u * 16 * 8 * 2);
  return r.out;
}

std::string LinkText(const std::string& path) {
  char buffer[4096];
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string("(not a link)") : std::string(buffer, size_t(n));
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

// The user that tests run velvane as to see what a user other than root
// meets, and the group of that user alone.
constexpr int kNobody = 65534;

// Replaces "@DIR" in `text` by the scratch directory.
std::string InDir(std::string text, const ScratchDirectory& dir) {
  const size_t at = text.find("@DIR");
  if (at != std::string::npos) text.replace(at, 4, dir.path());
  return text;
}

TEST(CliOutput, SymbolicLinksAreFollowedAndStay) {
  struct Case {
    const char* name;
    std::vector<std::string> directories;
    std::vector<std::pair<std::string, std::string>> links;  // name, text
    const char* existing;                                    // written before the run; "" for none
    const char* output;
    const char* result;  // where the bytes land; "" when not checked
  };
  const Case cases[] = {
      {"to an existing file",
       {},
       {{"link.raw", "target.raw"}},
       "target.raw",
       "link.raw",
       "target.raw"},
      {"to a missing file", {}, {{"link.raw", "target.raw"}}, "", "link.raw", "target.raw"},
      {"absolute", {}, {{"link.raw", "@DIR/target.raw"}}, "target.raw", "link.raw", "target.raw"},
      {"a chain of relative links across directories",
       {"a", "b"},
       {{"a/link.raw", "../b/middle.raw"}, {"b/middle.raw", "target.raw"}},
       "b/target.raw",
       "a/link.raw",
       "b/target.raw"},
      {"to a device", {}, {{"null.raw", "/dev/null"}}, "", "null.raw", ""},
  };
  const std::string input = TwoFrames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), input);
    for (const std::string& d : c.directories) ASSERT_EQ(mkdir(dir.File(d).c_str(), 0755), 0);
    for (const auto& [name, text] : c.links)
      ASSERT_EQ(symlink(InDir(text, dir).c_str(), dir.File(name).c_str()), 0);
    if (*c.existing) WriteFile(dir.File(c.existing), "old contents");
    const std::vector<std::string> before = dir.List();

    const RunResult r = RunVelvane({"-q", dir.File("in.y4m"), dir.File(c.output)});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    if (*c.result) {
      EXPECT_TRUE(ReadFile(dir.File(c.result)) == Converted(dir.File("in.y4m")));
    }
    for (const auto& [name, text] : c.links) EXPECT_EQ(LinkText(dir.File(name)), InDir(text, dir));
    std::vector<std::string> after = before;
    if (*c.result && !*c.existing && std::string(c.result).find('/') == std::string::npos) {
      after.push_back(c.result);
      std::sort(after.begin(), after.end());
    }
    EXPECT_EQ(dir.List(), after);
    for (const std::string& d : c.directories) {
      for (const std::string& name : ScratchDirectory::ListOf(dir.File(d)))
        EXPECT_NE(name[0], '.') << "left behind: " << d << "/" << name;
    }
  }
}

// A link of the test's own to this process's standard output stands for
// /dev/stdout: the bytes go through the descriptor as the shell set it up.
TEST(CliOutput, ALinkToStandardOutputWritesThroughIt) {
  struct Case {
    const char* linkText;
    const char* redirection;  // what follows velvane's command in the shell
    std::string before;       // got.raw before the run
  };
  const Case cases[] = {
      {"/proc/self/fd/1", "> got.raw", ""},
      {"/dev/fd/1", "> got.raw", ""},
      {"/proc/self/fd/1", ">> got.raw", "kept at the start"},
      {"/dev/fd/1", "| cat > got.raw", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.linkText) + " " + c.redirection);
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), TwoFrames());
    if (!c.before.empty()) WriteFile(dir.File("got.raw"), c.before);
    ASSERT_EQ(symlink(c.linkText, dir.File("out.raw").c_str()), 0);
    Launch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", std::string("'") + VelvanePath() + "' -q in.y4m out.raw " + c.redirection};
    launch.directory = dir.path();
    const RunResult r = RunLaunch(launch);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(ReadFile(dir.File("got.raw")) == c.before + Converted(dir.File("in.y4m")));
    EXPECT_EQ(LinkText(dir.File("out.raw")), c.linkText);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"got.raw", "in.y4m", "out.raw"}));
  }
}

TEST(CliOutput, AReplacedFileKeepsItsPermissions) {
  const mode_t mask = umask(022);
  umask(mask);
  struct Case {
    const char* name;
    bool exists;
    mode_t mode;  // of the existing file
    bool throughLink;
  };
  const Case cases[] = {
      {"rw-r-----", true, 0640, false},     {"rw----r--", true, 0604, false},
      {"r--r--r--", true, 0444, false},     {"rwx------", true, 0700, false},
      {"through a link", true, 0600, true}, {"new file", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Others than root may not write a read-only file: refused, below.
    if (c.mode == 0444 && geteuid() != 0) continue;
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), TwoFrames());
    if (c.exists) {
      WriteFile(dir.File("out.raw"), "old contents");
      ASSERT_EQ(chmod(dir.File("out.raw").c_str(), c.mode), 0);
    }
    if (c.throughLink) {
      ASSERT_EQ(symlink("out.raw", dir.File("link.raw").c_str()), 0);
    }
    const RunResult r =
        RunVelvane({"-q", dir.File("in.y4m"), dir.File(c.throughLink ? "link.raw" : "out.raw")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(ReadFile(dir.File("out.raw")) == Converted(dir.File("in.y4m")));
    EXPECT_EQ(ModeOf(dir.File("out.raw")), c.exists ? c.mode : 0666 & ~mask);
  }
}

// What the system answers for this user decides whether a file may be
// replaced, as opening it for writing would: a read-only file is refused to
// others than root, and so is another user's file without write permission
// for this one; the file stays as it was. (Root may write any file, so root
// replaces a read-only one, above.) As root, the refused cases run as
// another user.
TEST(CliOutput, AFileTheUserMayNotWriteIsRefused) {
  const bool root = geteuid() == 0;
  struct Case {
    const char* name;
    mode_t mode;
    bool othersFile;  // owned by root while velvane runs as another user
  };
  const Case cases[] = {
      {"own file, read-only", 0444, false},
      {"own file, read-only, through a link", 0444, false},
      {"another user's file, readable only", 0644, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.othersFile && !root) continue;  // needs root to make the file
    ScratchDirectory dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    WriteFile(dir.File("in.y4m"), TwoFrames());
    WriteFile(dir.File("out.raw"), "old contents");
    if (root && !c.othersFile) {
      ASSERT_EQ(chown(dir.File("out.raw").c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(dir.File("out.raw").c_str(), c.mode), 0);
    std::string named = dir.File("out.raw");
    if (std::string(c.name).find("link") != std::string::npos) {
      ASSERT_EQ(symlink("out.raw", dir.File("link.raw").c_str()), 0);
      named = dir.File("link.raw");
    }
    const std::vector<std::string> before = dir.List();
    Launch launch;
    launch.args = {"-q", dir.File("in.y4m"), named};
    if (root) launch.user = launch.group = kNobody;
    const RunResult r = RunLaunch(launch);
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err, "velvane: cannot open output '" + named + "': Permission denied\n");
    EXPECT_EQ(ReadFile(dir.File("out.raw")), "old contents");
    EXPECT_EQ(ModeOf(dir.File("out.raw")), c.mode);
    EXPECT_EQ(dir.List(), before);
  }
}

// Root keeps another user's file theirs; a user other than root cannot give
// a file away, so a file of root's that this user may write becomes the
// user's, with the user's group, and keeps its permissions.
TEST(CliOutput, AReplacedFileKeepsItsOwnerAndGroupWhereTheSystemAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "owners other than the user's own need root to set up";
  struct Case {
    const char* name;
    int fileOwner;  // owner and group of the old file
    int runAs;      // -1: root
    int expectedOwner;
    mode_t mode;
  };
  const Case cases[] = {
      {"root replaces another user's file", kNobody, -1, kNobody, 0640},
      {"root replaces another user's read-only file", kNobody, -1, kNobody, 0444},
      {"a user replaces root's file that anyone may write", 0, kNobody, kNobody, 0666},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    WriteFile(dir.File("in.y4m"), TwoFrames());
    WriteFile(dir.File("out.raw"), "old contents");
    ASSERT_EQ(chown(dir.File("out.raw").c_str(), c.fileOwner, c.fileOwner), 0);
    ASSERT_EQ(chmod(dir.File("out.raw").c_str(), c.mode), 0);
    Launch launch;
    launch.args = {"-q", dir.File("in.y4m"), dir.File("out.raw")};
    launch.user = launch.group = c.runAs;
    const RunResult r = RunLaunch(launch);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(ReadFile(dir.File("out.raw")) == Converted(dir.File("in.y4m")));
    const struct stat st = StatOf(dir.File("out.raw"));
    EXPECT_EQ(int(st.st_uid), c.expectedOwner);
    EXPECT_EQ(int(st.st_gid), c.expectedOwner);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.y4m", "out.raw"}));
  }
}

// The output's name gets a new file; another hard link of the old one keeps
// the old contents.
TEST(CliOutput, AHardLinkOfTheOutputKeepsTheOldFile) {
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"), TwoFrames());
  WriteFile(dir.File("out.raw"), "old contents");
  ASSERT_EQ(link(dir.File("out.raw").c_str(), dir.File("other.raw").c_str()), 0);
  const RunResult r = RunVelvane({"-q", dir.File("in.y4m"), dir.File("out.raw")});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(ReadFile(dir.File("out.raw")) == Converted(dir.File("in.y4m")));
  EXPECT_EQ(ReadFile(dir.File("other.raw")), "old contents");
  EXPECT_EQ(StatOf(dir.File("other.raw")).st_nlink, 1u);
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.y4m", "other.raw", "out.raw"}));
}

// Where one of the output and the preview cannot be written whole, neither
// takes its name: both old files stay, and no temporary is left.
TEST(CliOutput, TheOutputAndThePreviewAppearTogetherOrNotAtAll) {
  const std::string input = Y4mStream(64, 64, "Ip", {RandomBytes(Frame420Size(64, 64), 7)});
  constexpr uint64_t kLimit = 10000;  // above the 8192 bytes of output, below the preview
  {
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), input);
    const RunResult r = RunVelvane(
        {"-q", "--preview", dir.File("p.png"), dir.File("in.y4m"), dir.File("out.yuv")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    ASSERT_EQ(ReadFile(dir.File("out.yuv")).size(), 8192u);
    ASSERT_GT(ReadFile(dir.File("p.png")).size(), kLimit);
  }
  struct Case {
    const char* name;
    std::string preview, output;
    uint64_t fileSize;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"the preview on a full device", "/dev/full", "@DIR/out.yuv", 0,
       {"cannot write preview '/dev/full': ", "No space left on device"}},
      {"the preview beyond the file size limit", "@DIR/p.png", "@DIR/out.yuv", kLimit,
       {"cannot write preview '@DIR/p.png': ", "File too large"}},
      {"the output on a full device", "@DIR/p.png", "/dev/full", 0,
       {"cannot write output '/dev/full': No space left on device"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), input);
    WriteFile(dir.File("out.yuv"), "prior");
    WriteFile(dir.File("p.png"), "prior picture");
    Launch launch;
    launch.args = {"-q", "--preview", InDir(c.preview, dir), dir.File("in.y4m"),
                   InDir(c.output, dir)};
    launch.fileSize = c.fileSize;
    launch.ignored = {SIGXFSZ};  // a write past the limit fails instead of ending the process
    const RunResult r = RunLaunch(launch);
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    for (const std::string& part : c.said)
      EXPECT_NE(r.err.find(InDir(part, dir)), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir.File("out.yuv")), "prior");
    EXPECT_EQ(ReadFile(dir.File("p.png")), "prior picture");
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.y4m", "out.yuv", "p.png"}));
  }
}

// A rename that fails after another output has taken its name puts that
// one back: in a sticky directory a user may write, but not rename over,
// another user's file. The preview, another user's there, is renamed last;
// the output, new or the user's own, is undone.
TEST(CliOutput, AFailedRenameUndoesTheOtherOutput) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root to set up";
  for (const bool outputExisted : {false, true}) {
    SCOPED_TRACE(outputExisted ? "the output replaced a file" : "the output was new");
    ScratchDirectory dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
    WriteFile(dir.File("in.y4m"), TwoFrames());
    WriteFile(dir.File("p.png"), "root's picture");
    ASSERT_EQ(chmod(dir.File("p.png").c_str(), 0666), 0);
    if (outputExisted) {
      WriteFile(dir.File("out.raw"), "old contents");
      ASSERT_EQ(chown(dir.File("out.raw").c_str(), kNobody, kNobody), 0);
    }
    const std::vector<std::string> before = dir.List();
    Launch launch;
    launch.args = {"-q", "--preview", dir.File("p.png"), dir.File("in.y4m"), dir.File("out.raw")};
    launch.user = launch.group = kNobody;
    const RunResult r = RunLaunch(launch);
    EXPECT_EQ(r.exitStatus, 1) << r.err;
    EXPECT_EQ(r.err,
              "velvane: cannot write preview '" + dir.File("p.png") + "': Operation not permitted\n");
    EXPECT_EQ(ReadFile(dir.File("p.png")), "root's picture");
    if (outputExisted) {
      EXPECT_EQ(ReadFile(dir.File("out.raw")), "old contents");
    }
    EXPECT_EQ(dir.List(), before);
  }
}

// A file output is allocated up front from the input's size (on file
// systems other than tmpfs), as if every frame were as long as the first,
// and cut to what was written at the end: its bytes are those that a pipe
// to standard output carries, where nothing is allocated, whether the guess
// was too large, too small or right; and a cut input fails as it does
// through a pipe, leaving the old file.
TEST(CliOutput, APreallocatedOutputEndsAtWhatWasWritten) {
  std::vector<std::string> frames;
  for (uint32_t i = 0; i < 3; ++i) frames.push_back(RandomBytes(Frame420Size(64, 32), 80 + i));
  const std::string longer = " XLONGER=frame-line";
  struct Case {
    const char* name;
    std::vector<std::string> frameTags;
    size_t cut;  // bytes cut off the end of the input
  };
  const Case cases[] = {
      {"frames alike", {}, 0},
      {"later frame lines longer", {"", longer, longer}, 0},
      {"the first frame line longer", {longer, "", ""}, 0},
      {"the input cut in its last frame", {}, 1000},
  };
  for (const Case& c : cases) {
    for (const bool y4m : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (y4m ? ", .y4m" : ", raw"));
      ScratchDirectory dir;
      std::string input = Y4mStream(64, 32, "Ip", frames, c.frameTags);
      input.resize(input.size() - c.cut);
      WriteFile(dir.File("in.y4m"), input);
      const std::string out = dir.File(y4m ? "out.y4m" : "out.raw");
      WriteFile(out, "old contents");
      const RunResult piped = RunVelvane({"-q", "--y4m", "-", "-"}, dir.File("in.y4m"));
      const RunResult raw = RunVelvane({"-q", "-", "-"}, dir.File("in.y4m"));
      const RunResult r = RunVelvane({"-q", dir.File("in.y4m"), out});
      EXPECT_EQ(r.exitStatus, c.cut ? 1 : 0) << r.err;
      EXPECT_EQ(r.exitStatus, piped.exitStatus);
      EXPECT_EQ(r.err, piped.err);
      if (c.cut) {
        EXPECT_EQ(ReadFile(out), "old contents");
      } else {
        EXPECT_TRUE(ReadFile(out) == (y4m ? piped.out : raw.out))
            << ReadFile(out).size() << " bytes, " << (y4m ? piped.out : raw.out).size()
            << " through a pipe";
      }
      EXPECT_EQ(dir.List().size(), 2u);
    }
  }
}

TEST(CliOutput, AnyValidNameWorks) {
  const std::string input = TwoFrames();
  struct Case {
    const char* name;
    std::string file;  // in the scratch directory
  };
  std::string accented;
  while (accented.size() < 248) accented += "\xc3\xa9";  // é
  const Case cases[] = {
      {"255 bytes, the longest", std::string(251, 'n') + ".raw"},
      {"240 bytes", std::string(236, 'n') + ".raw"},
      {"239 bytes", std::string(235, 'n') + ".raw"},
      {"255 bytes of two-byte characters", accented + "abc.raw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.file.size() >= 239 && c.file.size() <= 255) << c.file.size();
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), input);
    for (const char* preview : {"", "--preview"}) {
      std::vector<std::string> args = {"-q", dir.File("in.y4m"), dir.File(c.file)};
      // The preview takes the long name, the output a short one.
      if (*preview) args = {"-q", "--preview", dir.File(c.file), dir.File("in.y4m"), "/dev/null"};
      const RunResult r = RunVelvane(args);
      ASSERT_EQ(r.exitStatus, 0) << r.err;
      std::vector<std::string> expected = {c.file, "in.y4m"};
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(dir.List(), expected);
    }
  }

  // A path at the system's limit of 4095 bytes: nested directories of up
  // to 250 bytes each, then a name of 128 to 255 bytes.
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"), input);
  std::string deep = dir.path();
  while (4095 - deep.size() - 1 > 255) {
    deep += "/" + std::string(std::min<size_t>(250, 4095 - deep.size() - 1 - 129), 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  const std::string name = std::string(4095 - deep.size() - 1 - 4, 'n') + ".raw";
  const std::string out = deep + "/" + name;
  ASSERT_EQ(out.size(), 4095u);
  const RunResult r = RunVelvane({"-q", dir.File("in.y4m"), out});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(ReadFile(out) == Converted(dir.File("in.y4m")));
  EXPECT_EQ(ScratchDirectory::ListOf(deep), std::vector<std::string>{name});
}

// Standard descriptors that are closed when velvane starts: no file it opens
// takes their place, and using one of them is an error, never silent.
TEST(CliOutput, ClosedStandardDescriptors) {
  struct Case {
    const char* name;
    std::vector<int> closed;
    std::vector<std::string> args;  // @IN, @OUT in the scratch directory
    bool stdinFromInput;
    int exitStatus;
    const char* message;  // on standard error, when it is open
    bool outputWritten;
  };
  const Case cases[] = {
      {"standard error", {2}, {"-", "@OUT"}, true, 0, "", true},
      {"standard error, empty input", {2}, {"/dev/null", "@OUT"}, false, 1, "", false},
      {"standard output, writing a file", {1}, {"@IN", "@OUT"}, false, 0, "", true},
      {"standard output, writing -",
       {1},
       {"@IN", "-"},
       false,
       1,
       "cannot write to standard output: Bad file descriptor",
       false},
      {"standard input, reading -",
       {0},
       {"-", "@OUT"},
       false,
       1,
       "cannot read input standard input: Bad file descriptor",
       false},
      {"all three", {0, 1, 2}, {"@IN", "@OUT"}, false, 0, "", true},
      {"standard output, --help",
       {1},
       {"--help"},
       false,
       1,
       "cannot write to standard output: Bad file descriptor",
       false},
  };
  const std::string input = TwoFrames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), input);
    Launch launch;
    for (const std::string& a : c.args) {
      launch.args.push_back(a == "@IN"    ? dir.File("in.y4m")
                            : a == "@OUT" ? dir.File("out.raw")
                                          : a);
    }
    if (c.stdinFromInput) launch.stdinPath = dir.File("in.y4m");
    launch.closed = c.closed;
    const RunResult r = RunLaunch(launch);
    EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    if (c.outputWritten) {
      EXPECT_TRUE(ReadFile(dir.File("out.raw")) == Converted(dir.File("in.y4m")))
          << ReadFile(dir.File("out.raw")).size() << " bytes";
      EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.y4m", "out.raw"}));
    } else {
      EXPECT_EQ(dir.List(), std::vector<std::string>{"in.y4m"});
    }
  }
}

// A conversion from a pipe that has written its first frame and waits for
// more: both temporaries (output and preview) exist, and the process reads,
// on a thread of its own.
struct Waiting {
  pid_t pid = -1;
  int input = -1;   // velvane's standard input
  int errors = -1;  // velvane's standard error
};

Waiting StartWaiting(const ScratchDirectory& dir, const std::string& output,
                     const std::vector<int>& ignored = {}) {
  Waiting w;
  int in[2], err[2];
  EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
  EXPECT_EQ(pipe2(err, O_CLOEXEC), 0);
  Launch launch;
  launch.args = {"-j", "3", "--preview", "p.png", "-", output};
  launch.directory = dir.path();
  launch.stdinFd = in[0];
  launch.stderrFd = err[1];
  launch.ignored = ignored;
  w.pid = StartLaunch(launch);
  close(in[0]);
  close(err[1]);
  w.input = in[1];
  w.errors = err[0];
  const std::string start = Y4mStream(16, 8, "Ip", {RandomBytes(Frame420Size(16, 8), 3)});
  EXPECT_EQ(write(w.input, start.data(), start.size()), ssize_t(start.size()));
  // The note that names the output comes once both temporaries exist.
  std::string said;
  char c;
  while (said.find("writing yuy2 raw frames") == std::string::npos && read(w.errors, &c, 1) == 1)
    said += c;
  EXPECT_NE(said.find("writing yuy2 raw frames"), std::string::npos) << said;
  return w;
}

// Waits at most 30 s for the run to end; one that is still there then is
// killed, and the test fails saying so rather than waiting for the runner.
int Finish(Waiting& w) {
  close(w.input);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 3000 && ended == 0; ++i) {
    ended = waitpid(w.pid, &status, WNOHANG);
    if (ended == 0) usleep(10000);
  }
  if (ended == 0) {
    ADD_FAILURE() << "velvane did not end within 30 s of the signal";
    kill(w.pid, SIGKILL);
    waitpid(w.pid, &status, 0);
  }
  close(w.errors);
  return status;
}

TEST(CliOutput, EverySignalThatEndsTheProcessRemovesTheTemporaries) {
  signal(SIGPIPE, SIG_IGN);
#ifdef VELVANE_UNDER_ASAN
  // The sanitizer's own handler for a sent SIGSEGV, SIGBUS or SIGFPE writes a
  // report, which can deadlock when the signal lands inside its allocator;
  // what is tested here is our cleanup and the chaining to the earlier
  // handler, so the child leaves these signals to the system.
  const char* given = getenv("ASAN_OPTIONS");
  const std::string saved = given ? given : "";
  setenv("ASAN_OPTIONS",
         (saved + (saved.empty() ? "" : ":") + "handle_segv=0:handle_sigbus=0:handle_sigfpe=0")
             .c_str(),
         1);
  struct RestoreOptions {
    std::string value;
    bool had;
    ~RestoreOptions() {
      if (had) setenv("ASAN_OPTIONS", value.c_str(), 1);
      else unsetenv("ASAN_OPTIONS");
    }
  } restore{saved, given != nullptr};
#endif
  struct Case {
    int signal;
  };
  const Case cases[] = {
      {SIGHUP},  {SIGINT},   {SIGQUIT}, {SIGTERM}, {SIGUSR1}, {SIGUSR2}, {SIGALRM}, {SIGXCPU},
      {SIGXFSZ}, {SIGVTALRM}, {SIGPROF}, {SIGPOLL}, {SIGPWR},  {SIGSYS},  {SIGTRAP}, {SIGABRT},
      {SIGRTMIN}, {SIGRTMAX}, {SIGSEGV}, {SIGBUS},  {SIGFPE},  {SIGILL},
  };
  const std::string longName = std::string(251, 'n') + ".raw";
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    ScratchDirectory dir;
    Waiting w = StartWaiting(dir, longName);
    const std::vector<std::string> temporaries = dir.List();
    // Unnamed files where the file system offers them, else hidden names.
    ASSERT_EQ(temporaries.size(), OffersUnnamedFiles(dir.path()) ? 0u : 2u);
    for (const std::string& name : temporaries) EXPECT_EQ(name[0], '.') << name;
    kill(w.pid, c.signal);
    const int status = Finish(w);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal) << strsignal(WTERMSIG(status));
    EXPECT_EQ(dir.List(), std::vector<std::string>{});
  }
}

// Unnamed temporaries leave nothing behind even when the process is killed
// outright, and the old files stay.
TEST(CliOutput, UnnamedTemporariesLeaveNothingAfterSigkill) {
  signal(SIGPIPE, SIG_IGN);
  ScratchDirectory dir;
  if (!OffersUnnamedFiles(dir.path())) {
    GTEST_SKIP() << "the file system of " << dir.path() << " offers no unnamed files";
  }
  WriteFile(dir.File("out.raw"), "old contents");
  WriteFile(dir.File("p.png"), "old picture");
  Waiting w = StartWaiting(dir, "out.raw");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"out.raw", "p.png"}));
  kill(w.pid, SIGKILL);
  const int status = Finish(w);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"out.raw", "p.png"}));
  EXPECT_EQ(ReadFile(dir.File("out.raw")), "old contents");
  EXPECT_EQ(ReadFile(dir.File("p.png")), "old picture");
}

// As under nohup: a signal ignored when velvane starts is not made fatal.
TEST(CliOutput, SignalsIgnoredOnEntryStayIgnored) {
  signal(SIGPIPE, SIG_IGN);
  ScratchDirectory dir;
  Waiting w = StartWaiting(dir, "out.raw", {SIGHUP, SIGINT});
  kill(w.pid, SIGHUP);
  kill(w.pid, SIGINT);
  const std::string more = "FRAME\n" + RandomBytes(Frame420Size(16, 8), 4);
  EXPECT_EQ(write(w.input, more.data(), more.size()), ssize_t(more.size()));
  const int status = Finish(w);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"out.raw", "p.png"}));
  EXPECT_EQ(ReadFile(dir.File("out.raw")).size(), 2u * 16 * 8 * 2);
}

// The kernel's own SIGXFSZ, when the output outgrows the file size limit.
TEST(CliOutput, AFileSizeLimitLeavesNoTemporary) {
  ScratchDirectory dir;
  const std::vector<std::string> frames(3, RandomBytes(Frame420Size(320, 240), 5));
  WriteFile(dir.File("in.y4m"), Y4mStream(320, 240, "Ip", frames));
  Launch launch;
  launch.args = {"-q", dir.File("in.y4m"), dir.File("out.raw")};
  launch.fileSize = 100000;  // less than one 320x240 YUY2 frame
  const RunResult r = RunLaunch(launch);
  EXPECT_EQ(r.exitStatus, 128 + SIGXFSZ) << r.err;
  EXPECT_EQ(dir.List(), std::vector<std::string>{"in.y4m"});
}

// Address space limits from too little for two 4K frames to enough for the
// preview too: every run either succeeds or says it ran out of memory, with
// status 1 and nothing left behind; none aborts. The frame pool grows only
// into what the run does not need, so at every limit the outcome is the
// same on one thread as on two or eight.
TEST(CliOutput, RunningOutOfMemoryEndsWithAMessageAndLeavesNothing) {
#ifdef VELVANE_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit tried here; "
                  "the release build runs this test";
#endif
  ScratchDirectory dir;
  const int32_t w = 3840, h = 2160;
  // Flat but for a stripe, so that the preview's encoding is quick.
  std::string frame(Frame420Size(w, h), '\x50');
  frame.replace(0, 65536, RandomBytes(65536, 6));
  WriteFile(dir.File("in.y4m"), Y4mStream(w, h, "Ip", {frame}));
  bool started = false, previewFailed = false, succeeded = false;
  for (uint64_t megabytes = 4; megabytes <= 512 && !succeeded; megabytes += 2) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    RunResult first;
    for (const char* threads : {"1", "2", "8"}) {
      SCOPED_TRACE(std::string("-j ") + threads);
      Launch launch;
      launch.args = {"-q",          "-j", threads, "--preview", dir.File("p.png"),
                     dir.File("in.y4m"), dir.File("out.raw")};
      launch.addressSpace = megabytes << 20;
      const RunResult r = RunLaunch(launch);
      if (r.exitStatus == 127 &&
          r.err.find("error while loading shared libraries") != std::string::npos) {
        ASSERT_FALSE(started) << r.err;
        break;  // too little for the program to load at all
      }
      if (threads == std::string("1")) {
        first = r;
      } else {
        EXPECT_EQ(r.exitStatus, first.exitStatus);
        EXPECT_EQ(r.err, first.err);
      }
      started = true;
      ASSERT_TRUE(r.exitStatus == 0 || r.exitStatus == 1) << r.exitStatus << " " << r.err;
      if (r.exitStatus == 1) {
        EXPECT_EQ(r.err.rfind("velvane: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("memory"), std::string::npos) << r.err;
        previewFailed |=
            r.err.find("out of memory for the preview picture of 3840x2160") != std::string::npos;
        EXPECT_EQ(dir.List(), std::vector<std::string>{"in.y4m"});
      } else {
        succeeded = true;
        EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.y4m", "out.raw", "p.png"}));
        ASSERT_EQ(unlink(dir.File("out.raw").c_str()), 0);
        ASSERT_EQ(unlink(dir.File("p.png").c_str()), 0);
      }
    }
  }
  EXPECT_TRUE(previewFailed) << "no limit fell between the frames and the preview picture";
  EXPECT_TRUE(succeeded);
}

// Address space limits around what the worker threads need: where the
// system refuses them, the frames are converted on the calling thread, and
// the input pipe, which the threads would have read, is read whole.
TEST(CliOutput, RefusedThreadsLeaveTheRunOnOneThread) {
#ifdef VELVANE_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit tried here; "
                  "the release build runs this test";
#endif
  std::vector<std::string> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(RandomBytes(Frame420Size(64, 48), 60 + i));
  const std::string input = Y4mStream(64, 48, "Ip", frames);  // fits in a pipe's buffer
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"), input);
  const RunResult reference = RunVelvane({"-q", "-j", "1", dir.File("in.y4m"), "-"});
  ASSERT_EQ(reference.exitStatus, 0) << reference.err;
  bool started = false, refused = false, threaded = false;
  for (uint64_t megabytes = 4; megabytes <= 256 && !threaded; ++megabytes) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(write(in[1], input.data(), input.size()), ssize_t(input.size()));
    close(in[1]);
    Launch launch;
    launch.args = {"-j", "8", "-", "-"};
    launch.stdinFd = in[0];
    launch.addressSpace = megabytes << 20;
    const RunResult r = RunLaunch(launch);
    close(in[0]);
    if (!started && r.exitStatus == 127 &&
        r.err.find("error while loading shared libraries") != std::string::npos) {
      continue;
    }
    started = true;
    ASSERT_TRUE(r.exitStatus == 0 || r.exitStatus == 1) << r.exitStatus << " " << r.err;
    if (r.exitStatus == 1) {
      EXPECT_NE(r.err.find("memory"), std::string::npos) << r.err;
      continue;
    }
    EXPECT_TRUE(r.out == reference.out);
    if (r.err.find("the system refused more threads") != std::string::npos) {
      refused = true;
    } else if (r.err.find("converting on 8 threads") == std::string::npos) {
      // Fewer converters than threads asked for: what was left beyond the
      // margin the run keeps took only some.
      EXPECT_NE(r.err.find(" thread"), std::string::npos) << r.err;
    } else {
      threaded = true;
      EXPECT_NE(r.err.find("converting on 8 threads"), std::string::npos) << r.err;
    }
  }
  EXPECT_TRUE(refused) << "no limit fell between one thread and nine";
  EXPECT_TRUE(threaded);
}

}  // namespace
}  // namespace velvane::clitest
