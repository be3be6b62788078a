// SPDX-License-Identifier: MIT
// Bad input and bad command lines: the message on standard error, the exit
// status, and nothing left behind at the output's name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/cli_support.h"

namespace velvane::clitest {
namespace {

// A 4:2:0 picture of 4x8 takes 32 luma bytes and two 2x4 chroma planes of 8 bytes each, hence 48.
// The message tests quote this size back, as in "30 of its 48 bytes".
const std::string kFrame(48, '\x80');  // one 4x8 frame
// Two whole frames, numbered 0 and 1 in messages, so whatever a test appends is met as frame 2. It
// is built from kFrame during static initialization and has to stay below it in this file.
const std::string kGood = "YUV4MPEG2 W4 H8 F25:1 It\nFRAME\n" + kFrame + "FRAME\n" + kFrame;

// One run of velvane and what it must report. The @ names are expanded by Substitute in both args
// and message, because the scratch directory differs from case to case.
struct ErrorCase {
  const char* name;
  std::string input;              // written to in.y4m
  std::vector<std::string> args;  // @IN, @OUT, @Y4M, @PNG, @DIR: paths in the scratch dir
  int exitStatus;
  // Looked up as a substring right after "velvane: ", so a case may give only the start of the
  // text. A message that ends in a newline also pins down where the line stops.
  std::string message;
};

// Status 2 goes with command lines that are refused for their options or names, and status 1 with
// input, output or preview that fails once velvane works on it. The MP4 and AVI inputs pass an
// explicit length of 16 since they hold NUL bytes, at which a plain literal would be cut short.
// The MP4 literal is also split after \x20, because the f of "ftyp" is a hex digit and would be
// read as part of the escape. A wrong signature is quoted by its first ten bytes, with unprintable
// ones as \x escapes.
std::vector<ErrorCase> Cases() {
  return {
      {"empty input", "", {"@IN", "@OUT"}, 1, "input is empty: no YUV4MPEG2 header"},
      {"wrong signature",
       "RIFF1234WAVEfmt ",
       {"@IN", "@OUT"},
       1,
       "not a YUV4MPEG2 stream: it starts with 'RIFF1234WA'"},
      // Other formats get the pipe through ffmpeg that makes them a stream.
      {"a Matroska file",
       std::string("\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01\x42\xf7\x81\x01"),
       {"@IN", "@OUT"},
       1,
       "not a YUV4MPEG2 stream: it starts with '\\x1aE\\xdf\\xa3\\x9fB\\x86\\x81\\x01B' (a "
       "Matroska or WebM file); ffmpeg turns video files into one: ffmpeg -i @IN -f "
       "yuv4mpegpipe - | velvane - @OUT"},
      {"an MP4 file",
       std::string("\0\0\0\x20" "ftypisom\0\0\x02\0", 16),
       {"-q", "@IN", "-"},
       1,
       "not a YUV4MPEG2 stream: it starts with '\\x00\\x00\\x00 ftypis' (an MP4 or QuickTime "
       "file); ffmpeg turns video files into one: ffmpeg -i @IN -f yuv4mpegpipe - | velvane - "
       "-\n"},
      {"an AVI file",
       std::string("RIFF\x10\0\0\0" "AVI LIST", 16),
       {"@IN", "@Y4M"},
       1,
       "not a YUV4MPEG2 stream: it starts with 'RIFF\\x10\\x00\\x00\\x00AV' (an AVI file); "
       "ffmpeg turns video files into one: ffmpeg -i @IN -f yuv4mpegpipe - | velvane - @Y4M"},
      {"text",
       "Hello, world!\n",
       {"@IN", "@OUT"},
       1,
       "not a YUV4MPEG2 stream: it starts with 'Hello, wor'; ffmpeg turns video files into one: "
       "ffmpeg -i @IN"},
      {"no width",
       "YUV4MPEG2 H8\nFRAME\n" + kFrame,
       {"@IN", "@OUT"},
       1,
       "stream header has no width (W tag)"},
      {"no height",
       "YUV4MPEG2 W4\nFRAME\n" + kFrame,
       {"@IN", "@OUT"},
       1,
       "stream header has no height (H tag)"},
      {"too narrow",
       "YUV4MPEG2 W2 H8\nFRAME\n" + kFrame,
       {"@IN", "@OUT"},
       1,
       "picture size 2x8 is too small: at least 4x8 is needed"},
      {"too short",
       "YUV4MPEG2 W4 H6\nFRAME\n" + kFrame,
       {"@IN", "@OUT"},
       1,
       "picture size 4x6 is too small"},
      {"absurdly large",
       "YUV4MPEG2 W100000 H100000\nFRAME\n",
       {"@IN", "@OUT"},
       1,
       "picture size 100000x100000 is too large: at most 16384 on a side"},
      {"chroma 4:2:2",
       "YUV4MPEG2 W4 H8 C422\nFRAME\n" + kFrame,
       {"@IN", "@OUT"},
       1,
       "chroma format 'C422' is not supported: the input must be 4:2:0"},
      {"XYSCSS names 4:4:4 and there is no C tag",
       "YUV4MPEG2 W4 H8 XYSCSS=444\nFRAME\n" + kFrame,
       {"@IN", "@OUT"},
       1,
       "chroma format 'XYSCSS=444' is not supported: the input must be 4:2:0"},
      {"chroma 4:2:2 at 10 bits",
       "YUV4MPEG2 W4 H8 C422p10\n",
       {"@IN", "@OUT"},
       1,
       "chroma format 'C422p10' is not supported"},
      {"a depth ffmpeg does not write",
       "YUV4MPEG2 W4 H8 C420p11\n",
       {"@IN", "@OUT"},
       1,
       "chroma format 'C420p11' is not supported"},
      {"bad FRAME line",
       kGood + "FRAMEX\n" + kFrame,
       {"@IN", "@OUT"},
       1,
       "bad FRAME line before frame 2: 'FRAMEX'"},
      {"truncated last frame",
       kGood + "FRAME\n" + kFrame.substr(0, 30),
       {"@IN", "@Y4M"},
       1,
       "truncated frame 2: it has 30 of its 48 bytes"},
      {"unknown option", kGood, {"--colour", "@IN", "@OUT"}, 2, "unknown option '--colour'"},
      {"unknown format", kGood, {"-f", "nv12", "@IN", "@OUT"}, 2, "unknown format 'nv12'"},
      {"unknown mode", kGood, {"--mode", "weave", "@IN", "@OUT"}, 2, "unknown mode 'weave'"},
      {"threshold too big",
       kGood,
       {"-t", "300", "@IN", "@OUT"},
       2,
       "threshold 300 is outside 0..255"},
      {"thread count not a number",
       kGood,
       {"-j", "two", "@IN", "@OUT"},
       2,
       "thread count 'two' is not a whole number in 0..64"},
      {"thread count too big",
       kGood,
       {"--threads=65", "@IN", "@OUT"},
       2,
       "thread count 65 is outside 0..64"},
      {"threshold not a number",
       kGood,
       {"-t", "four", "@IN", "@OUT"},
       2,
       "threshold 'four' is not a whole number in 0..255"},
      {"packed into .y4m", kGood, {"-f", "yuy2", "@IN", "@Y4M"}, 2, "format yuy2 cannot go into"},
      {"missing output", kGood, {"@IN"}, 2, "missing OUTPUT"},
      {"empty output name", kGood, {"@IN", ""}, 2, "the output name is empty"},
      {"empty input name", kGood, {"", "@OUT"}, 2, "the input name is empty"},
      {"--y4m with a packed format",
       kGood,
       {"--y4m", "-f", "uyvy", "@IN", "-"},
       2,
       "format uyvy cannot go into a YUV4MPEG2 stream (--y4m)"},
      {"missing input file",
       kGood,
       {"@DIR/nothing.y4m", "@OUT"},
       1,
       "cannot open input '@DIR/nothing.y4m': No such file or directory"},
      {"input is a directory",
       kGood,
       {"@DIR", "@OUT"},
       1,
       "cannot read input '@DIR': Is a directory"},
      {"output directory missing",
       kGood,
       {"@IN", "@DIR/no/such/dir/out.yuv"},
       1,
       "cannot create output '@DIR/no/such/dir/out.yuv': No such file or directory"},
      {"output below a file",
       kGood,
       {"@IN", "@DIR/in.y4m/out.yuv"},
       1,
       "cannot create output '@DIR/in.y4m/out.yuv': Not a directory"},
      {"output is a directory",
       kGood,
       {"@IN", "@DIR"},
       1,
       "cannot write output '@DIR': Is a directory"},
      {"preview frame past the end",
       kGood,
       {"--preview", "@PNG", "--preview-frame", "2", "@IN", "@OUT"},
       1,
       "no preview: --preview-frame 2 is past the end of the stream, which has 2 frames (0 to 1)"},
      {"preview on a full device",
       Y4mStream(128, 96, "", {RandomBytes(Frame420Size(128, 96), 8)}),
       {"--preview", "/dev/full", "@IN", "@OUT"},
       1,
       "cannot write preview '/dev/full': Write Error: No space left on device"},
      {"preview unwritable",
       kGood,
       {"--preview", "@DIR/no/p.png", "@IN", "@OUT"},
       1,
       "cannot create preview '@DIR/no/p.png'"},
  };
}

// Takes its text by value, edits that copy and returns it; text without an @ name comes back
// unchanged. None of the names is a prefix of another, so the order of the table does not matter
// for telling them apart.
std::string Substitute(std::string text, const ScratchDirectory& dir) {
  const std::pair<std::string, std::string> names[] = {
      {"@Y4M", dir.File("out.y4m")}, {"@OUT", dir.File("out.yuv")}, {"@PNG", dir.File("p.png")},
      {"@IN", dir.File("in.y4m")},   {"@DIR", dir.path()},
  };
  for (const auto& [from, to] : names) {
    // The search resumes behind the inserted path, not at its start, so a path that happened to
    // contain the same name could not be expanded forever. With the directory /tmp/x,
    // "@DIR/in.y4m" matches at 0, becomes "/tmp/x/in.y4m", and the next search starts at 6.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  return text;
}

TEST(CliErrors, EachBadInputIsNamedAndLeavesNoOutput) {
  for (const ErrorCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A fresh directory for each case, so the listing at the end shows what this run left and
    // nothing from an earlier one.
    ScratchDirectory dir;
    // Written even when the arguments name some other input, which lets every case expect the same
    // final listing.
    WriteFile(dir.File("in.y4m"), c.input);
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(Substitute(a, dir));
    const RunResult r = RunVelvane(args);
    EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
    // A find rather than a comparison of the whole text, so other output may surround the message.
    EXPECT_NE(r.err.find("velvane: " + Substitute(c.message, dir)), std::string::npos) << r.err;
    // Only a refused command line has to point the user to the help text.
    if (c.exitStatus == 2) {
      EXPECT_NE(r.err.find("velvane --help"), std::string::npos);
    }
    EXPECT_EQ(r.out, "");
    // Covers the output, a preview and a temporary file at once: any extra name in the directory
    // fails the case.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"in.y4m"});
  }
}

// Names of one file in two roles are refused before anything is written,
// however they are spelt.
TEST(CliErrors, OneFileInTwoRolesIsRefused) {
  struct Case {
    const char* name;
    // Names are created inside the scratch directory in the order given. A target that starts with
    // "=" makes a hard link to the rest of the text; any other target makes a symbolic link, which
    // may dangle.
    std::vector<std::pair<std::string, std::string>> links;  // name, target; "=" hard
    std::vector<std::string> args;                           // relative to the scratch dir
    // An empty string leaves both streams as Launch sets them by default.
    const char* standardStream;  // "stdin" or "stdout": in.y4m is that stream
    std::string message;
  };
  // The cases cover files that exist and files that do not. For "./o.png" and "o.png", or p.png
  // linked to a missing o.raw, there is no file to compare yet, so the clash must be found from
  // where the names lead.
  const Case cases[] = {
      {"the same name",
       {},
       {"in.y4m", "in.y4m"},
       "",
       "the output would overwrite the input 'in.y4m'"},
      {"another spelling",
       {},
       {"in.y4m", "./in.y4m"},
       "",
       "the output './in.y4m' would overwrite the input 'in.y4m': they are the same file"},
      {"an absolute spelling",
       {},
       {"in.y4m", "@DIR//in.y4m"},
       "",
       "the output '@DIR//in.y4m' would overwrite the input 'in.y4m'"},
      {"a hard link",
       {{"hard.y4m", "=in.y4m"}},
       {"in.y4m", "hard.y4m"},
       "",
       "the output 'hard.y4m' would overwrite the input 'in.y4m'"},
      {"a symbolic link",
       {{"link.y4m", "in.y4m"}},
       {"link.y4m", "in.y4m"},
       "",
       "the output 'in.y4m' would overwrite the input 'link.y4m'"},
      {"standard input",
       {},
       {"-", "in.y4m"},
       "stdin",
       "the output 'in.y4m' would overwrite the input (standard input): they are the same file"},
      {"standard output",
       {},
       {"in.y4m", "-"},
       "stdout",
       "the output (standard output) would overwrite the input 'in.y4m'"},
      {"preview over the input",
       {},
       {"--preview", "./in.y4m", "in.y4m", "o.raw"},
       "",
       "the preview './in.y4m' would overwrite the input 'in.y4m'"},
      {"preview over the input through a link",
       {{"p.png", "in.y4m"}},
       {"--preview", "p.png", "in.y4m", "o.raw"},
       "",
       "the preview 'p.png' would overwrite the input 'in.y4m'"},
      {"preview and output not there yet",
       {},
       {"--preview", "./o.png", "in.y4m", "o.png"},
       "",
       "the preview './o.png' and the output 'o.png' are the same file"},
      {"preview a dangling link to the output",
       {{"p.png", "./o.raw"}},
       {"--preview", "p.png", "in.y4m", "o.raw"},
       "",
       "the preview 'p.png' and the output 'o.raw' are the same file"},
      {"preview a hard link of the existing output",
       {{"o.raw", "=old.raw"}},
       {"--preview", "old.raw", "in.y4m", "o.raw"},
       "",
       "the preview 'old.raw' and the output 'o.raw' are the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    WriteFile(dir.File("in.y4m"), kGood);
    // Present in every case but named by just the last one, where o.raw is a hard link to it. Its
    // contents show whether a refused run wrote through either name.
    WriteFile(dir.File("old.raw"), "old contents");
    for (const auto& [name, target] : c.links) {
      if (target[0] == '=') {
        // link() resolves names against the test's own working directory, so both need the scratch
        // path; substr(1) drops the "=" marker.
        ASSERT_EQ(link(dir.File(target.substr(1)).c_str(), dir.File(name).c_str()), 0);
      } else {
        // The target is stored as written. The system resolves a relative one from the directory
        // that holds the link, so "in.y4m" needs no scratch path.
        ASSERT_EQ(symlink(target.c_str(), dir.File(name).c_str()), 0);
      }
    }
    // Taken after the links are made, so that they count as expected entries.
    const std::vector<std::string> before = dir.List();
    Launch launch;
    for (const std::string& a : c.args) launch.args.push_back(Substitute(a, dir));
    // The relative names in args are meant from here, and the messages must repeat them as they
    // were spelt.
    launch.directory = dir.path();
    if (std::string(c.standardStream) == "stdin") launch.stdinPath = dir.File("in.y4m");
    if (std::string(c.standardStream) == "stdout") {
      launch.stdoutPath = dir.File("in.y4m");
      // The input must still hold kGood when velvane starts and also afterwards, so standard
      // output is attached for appending rather than by replacing the file.
      launch.appendStdout = true;
    }
    const RunResult r = RunLaunch(launch);
    EXPECT_EQ(r.exitStatus, 2) << r.err;
    EXPECT_NE(r.err.find("velvane: " + Substitute(c.message, dir)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("velvane --help"), std::string::npos);
    // The listing compares names alone; the two checks below it look at the contents.
    EXPECT_EQ(dir.List(), before);
    EXPECT_TRUE(ReadFile(dir.File("in.y4m")) == kGood);
    EXPECT_EQ(ReadFile(dir.File("old.raw")), "old contents");
  }

  // A device may be named twice.
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"), kGood);
  // Both spellings lead to the null device, here as preview and as output. Sharing it loses
  // nothing, so the run has to succeed, unlike the same pairing of regular files above.
  const RunResult r =
      RunVelvane({"-q", "--preview", "/dev/../dev/null", dir.File("in.y4m"), "/dev/null"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(dir.List(), std::vector<std::string>{"in.y4m"});
}

TEST(CliErrors, BadStandardInputIsNamedAsSuch) {
  ScratchDirectory dir;
  // A header with no frame after it, so the chroma format has to be refused on the header alone.
  WriteFile(dir.File("in.y4m"), "YUV4MPEG2 W4 H8 C444\n");
  const RunResult r = RunVelvane({"-", dir.File("out.yuv")}, dir.File("in.y4m"));
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("velvane: chroma format 'C444' is not supported"), std::string::npos)
      << r.err;
  EXPECT_EQ(dir.List(), std::vector<std::string>{"in.y4m"});
}

// The pipe that a message shows reads back as the names given: quoted
// where a shell would split them, standard input as -, and no name taken
// for an option.
TEST(CliErrors, AnotherFormatShowsThePipeWithTheNamesAsGiven) {
  ScratchDirectory dir;
  const std::string mkv("\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01\x42\xf7\x81\x01");
  WriteFile(dir.File("my clip.mkv"), mkv);
  struct Case {
    std::vector<std::string> args;
    std::string stdinPath;
    std::string pipe;
  };
  // The first case has a space in the input name and a quote in the output name, which is shown by
  // closing the quotes, adding \' and opening them again. In the second, "--" lets -out.yuv
  // through as a name; the pipe shown has no "--", so it writes ./-out.yuv to keep the name from
  // reading as an option.
  const Case cases[] = {
      {{dir.File("my clip.mkv"), "it's.yuv"}, "/dev/null",
       "ffmpeg -i '" + dir.File("my clip.mkv") +
           "' -f yuv4mpegpipe - | velvane - 'it'\\''s.yuv'\n"},
      {{"-", "--", "-out.yuv"}, dir.File("my clip.mkv"),
       "ffmpeg -i - -f yuv4mpegpipe - | velvane - ./-out.yuv\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Launch launch;
    launch.args = c.args;
    launch.stdinPath = c.stdinPath;
    launch.directory = dir.path();  // where the relative names would be
    const RunResult r = RunLaunch(launch);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("(a Matroska or WebM file); ffmpeg turns video files into one: " + c.pipe),
              std::string::npos)
        << r.err;
  }
  // Checked once after both runs. The relative output names would have landed in this directory.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"my clip.mkv"});
}

TEST(CliErrors, AFailedRunKeepsTheOldOutputUntouched) {
  ScratchDirectory dir;
  // Two whole frames come before the cut, and frame 2 has 5 of its 48 bytes, so the failure
  // arrives when there is already good data to convert.
  WriteFile(dir.File("in.y4m"), kGood + "FRAME\n" + kFrame.substr(0, 5));
  WriteFile(dir.File("out.yuv"), "old contents");
  WriteFile(dir.File("p.png"), "old picture");
  const RunResult r =
      RunVelvane({"--preview", dir.File("p.png"), dir.File("in.y4m"), dir.File("out.yuv")});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(ReadFile(dir.File("out.yuv")), "old contents");
  EXPECT_EQ(ReadFile(dir.File("p.png")), "old picture");
  // The old files keep their contents, and no temporary file may sit beside them.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.y4m", "out.yuv", "p.png"}));
}

TEST(CliErrors, StandardOutputStopsAtTheLastWholeFrame) {
  ScratchDirectory dir;
  // One byte short of a frame, the closest a truncated frame can come to being whole.
  WriteFile(dir.File("in.y4m"), kGood + "FRAME\n" + kFrame.substr(0, 47));
  const RunResult r = RunVelvane({"-f", "uyvy", dir.File("in.y4m"), "-"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("truncated frame 2: it has 47 of its 48 bytes"), std::string::npos);
  // Bytes sent to standard output cannot be taken back, so the frames before the failure stay.
  // UYVY takes 2 bytes a pixel: 4 * 8 * 2 = 64 for each frame, and nothing of the third may
  // follow.
  EXPECT_EQ(r.out.size(), 2u * 64u);  // two whole 4x8 UYVY frames
}

TEST(CliErrors, WriteFailuresAreReported) {
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"), kGood);
  // /dev/full opens normally and fails each write with "No space left on device", which exercises
  // the write path rather than the opening of the output.
  RunResult r = RunVelvane({dir.File("in.y4m"), "/dev/full"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("cannot write output '/dev/full': No space left on device"),
            std::string::npos)
      << r.err;
  r = RunVelvane({dir.File("in.y4m"), "-"}, "/dev/null", "/dev/full");
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("cannot write to standard output: No space left on device"),
            std::string::npos)
      << r.err;
}

// A failure midway, read or write, on several threads: the same message,
// status and standard output as on one thread, and no file left behind.
TEST(CliThreads, FailuresMidStreamAreTheSameOnEveryThreadCount) {
  constexpr int32_t w = 64, h = 48;
  std::vector<std::string> frames;
  // A different seed for each frame gives each its own contents, so frames written in the wrong
  // order would show when outputs are compared.
  for (int i = 0; i < 12; ++i) frames.push_back(RandomBytes(Frame420Size(w, h), 40 + i));
  const std::string whole = Y4mStream(w, h, "It", frames);
  const size_t frameOut = size_t(w) * h * 2;  // YUY2
  const std::string frameLine = "FRAME\n";
  const size_t headerBytes = whole.find('\n') + 1;
  // The marker line and the picture: 6 + 64 * 48 * 3 / 2 = 6 + 4608 = 4614 bytes.
  const size_t perFrame = frameLine.size() + frames[0].size();
  // The stream cut `bytes` into frame `frame`.
  auto cut = [&](int frame, size_t bytes) {
    return whole.substr(0, headerBytes + size_t(frame) * perFrame + bytes);
  };

  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> args;  // @IN, @OUT, @Y4M, @PNG, @DIR as in Cases()
    const char* stdoutTo;           // "": captured; "full": /dev/full; "closed pipe"
    int exitStatus;
    std::string message;
    // Bytes captured from standard output, 0 when the output goes to a file or the stream is sent
    // elsewhere. Nine whole YUY2 frames make 9 * 6144 = 55296.
    size_t stdoutBytes;
  };
  const Case cases[] = {
      {"bad FRAME line",
       cut(7, 0) + "FRAMEX\n" + frames[7],
       {"@IN", "@OUT"},
       "",
       1,
       "bad FRAME line before frame 7: 'FRAMEX'",
       0},
      {"truncated frame to standard output",
       cut(9, frameLine.size() + 100),
       {"@IN", "-"},
       "",
       1,
       "truncated frame 9: it has 100 of its 4608 bytes",
       9 * frameOut},
      {"truncated FRAME line, .y4m output", cut(5, 3), {"@IN", "@Y4M"}, "", 1,
       "truncated FRAME line before frame 5: 'FRA'", 0},
      {"truncated frame with a preview before it",
       cut(9, frameLine.size() + 1),
       {"--preview", "@PNG", "--preview-frame", "4", "@IN", "@OUT"},
       "",
       1,
       "truncated frame 9",
       0},
      {"preview frame past the end",
       whole,
       {"--preview", "@PNG", "--preview-frame", "12", "@IN", "@OUT"},
       "",
       1,
       "no preview: --preview-frame 12 is past the end of the stream, which has 12 frames (0 to "
       "11)",
       0},
      {"a full device", whole, {"@IN", "/dev/full"}, "", 1,
       "cannot write output '/dev/full': No space left on device", 0},
      {"standard output on a full device", whole, {"@IN", "-"}, "full", 1,
       "cannot write to standard output: No space left on device", 0},
      {"standard output a pipe nobody reads", whole, {"@IN", "-"}, "closed pipe", 1,
       "cannot write to standard output: Broken pipe", 0},
  };
  for (const Case& c : cases) {
    // Holds the result of the run with one thread, which the others are measured against. "1" must
    // therefore stay first in the list of thread counts.
    RunResult first;
    for (const char* threads : {"1", "2", "8"}) {
      SCOPED_TRACE(std::string(c.name) + ", -j " + threads);
      ScratchDirectory dir;
      WriteFile(dir.File("in.y4m"), c.input);
      Launch launch;
      launch.args = {"-q", "-j", threads};
      for (const std::string& a : c.args) launch.args.push_back(Substitute(a, dir));
      int pipeEnds[2] = {-1, -1};
      if (std::string(c.stdoutTo) == "full") launch.stdoutPath = "/dev/full";
      if (std::string(c.stdoutTo) == "closed pipe") {
        ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
        // With the read end closed before the launch, the pipe has no reader from the start and
        // the first write to it fails, whatever the timing.
        close(pipeEnds[0]);
        launch.stdoutFd = pipeEnds[1];
      }
      const RunResult r = RunLaunch(launch);
      // The test's own copy of the write end; the test stays negative, and nothing is closed, in
      // cases that made no pipe.
      if (pipeEnds[1] >= 0) close(pipeEnds[1]);
      EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
      // rfind with position 0 can match only at the start, so this asks that the message comes
      // first on standard error. Under -q no note may precede it.
      EXPECT_EQ(r.err.rfind("velvane: " + Substitute(c.message, dir), 0), 0u) << r.err;
      EXPECT_EQ(r.out.size(), c.stdoutBytes);
      // This also holds for the case with a preview of frame 4: that frame is complete, but the
      // failure at frame 9 must still leave no p.png.
      EXPECT_EQ(dir.List(), std::vector<std::string>{"in.y4m"});
      if (std::string(threads) == "1") {
        first = r;
      } else {
        EXPECT_EQ(r.exitStatus, first.exitStatus);
        EXPECT_EQ(Substitute(r.err, dir), Substitute(first.err, dir));
        // A plain truth check, since EXPECT_EQ would print both binary streams when they differ.
        EXPECT_TRUE(r.out == first.out);
      }
    }
  }
}

// A write that fails while the input pipe stays open and quiet: velvane
// stops at once, as on one thread, rather than wait for more input.
TEST(CliThreads, AFailedWriteEndsTheRunWhileTheInputWaits) {
  // If velvane ends before the test has written its frame, the write should fail with an error the
  // assertion can report, not kill the test program by signal.
  signal(SIGPIPE, SIG_IGN);
  for (const char* threads : {"1", "2", "8"}) {
    SCOPED_TRACE(std::string("-j ") + threads);
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ScratchDirectory dir;
    Launch launch;
    launch.args = {"-q", "-j", threads, "-", "/dev/full"};
    launch.stdinFd = in[0];
    // A file rather than a pipe, so the message can be read after the process has ended and nobody
    // has to drain it meanwhile.
    const int err = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    launch.stderrFd = err;
    const pid_t pid = StartLaunch(launch);
    // Leaves velvane as the only reader of the pipe, so a write after its end fails instead of
    // filling a pipe nobody empties.
    close(in[0]);
    close(err);
    // One complete frame, enough to make velvane write. The bytes fit into a default Linux pipe,
    // so the test does not block while sending them.
    const std::string start = Y4mStream(64, 48, "Ip", {RandomBytes(Frame420Size(64, 48), 9)});
    ASSERT_EQ(write(in[1], start.data(), start.size()), ssize_t(start.size()));
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 2000 && !ended; ++i) {  // up to 20 s
      // With WNOHANG, waitpid returns 0 while the process still runs and its pid once it has been
      // reaped, so the loop must not wait for it again after that.
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) usleep(10000);
    }
    if (!ended) {
      kill(pid, SIGKILL);
      // Reaps the killed process before the assertion below can leave the test.
      waitpid(pid, &status, 0);
    }
    // The write end stays open until here. velvane never sees the end of its input during the
    // wait, so only the failed write can have ended it.
    close(in[1]);
    ASSERT_TRUE(ended) << "velvane kept waiting for input after the write failed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    // The whole of standard error is compared, so the failure must be reported exactly once
    // however many threads meet it.
    EXPECT_EQ(ReadFile(dir.File("err")),
              "velvane: cannot write output '/dev/full': No space left on device\n");
  }
}

// A conversion stopped by a signal midway removes its temporary file.
TEST(CliErrors, AnInterruptedRunLeavesNoOutput) {
  signal(SIGPIPE, SIG_IGN);
  ScratchDirectory dir;
  int in[2], err[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(err), 0);
  const std::string out = dir.File("out.yuv");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(err[1], 2);
    // These pipes are not close-on-exec, so the child drops all four originals and keeps just the
    // copies at 0 and 2.
    for (int fd : {in[0], in[1], err[0], err[1]}) close(fd);
    execl(VelvanePath(), VelvanePath(), "-", out.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves without running the exit handlers and flushing the
    // buffers that the child copied from the test program.
    _exit(127);
  }
  close(in[0]);
  // Without this the test would hold a write end itself, and the read loop below would never see
  // the end of the stream if velvane died early.
  close(err[1]);
  const std::string start = "YUV4MPEG2 W4 H8 Ip\nFRAME\n" + kFrame;
  ASSERT_EQ(write(in[1], start.data(), start.size()), ssize_t(start.size()));
  // The note that names the output comes once its temporary file exists.
  std::string said;
  char c;
  // Reads one byte at a time and stops at the phrase, because a further read could block: velvane
  // is then waiting for input and may have no more to say. The end of the stream also stops it,
  // and the assertion then shows what was said.
  while (said.find("writing yuy2 raw frames") == std::string::npos && read(err[0], &c, 1) == 1)
    said += c;
  ASSERT_NE(said.find("writing yuy2 raw frames"), std::string::npos) << said;
  // The temporary: unnamed where the file system offers it, else hidden.
  EXPECT_EQ(dir.List().size(), OffersUnnamedFiles(dir.path()) ? 0u : 1u);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  // Closed only after the process is reaped; an earlier close would end the input and could let
  // the conversion finish before the signal took effect.
  close(in[1]);
  close(err[0]);
  // velvane must die from SIGTERM itself, so that its parent sees an interruption, and not exit
  // with a status of its own after cleaning up.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(dir.List(), std::vector<std::string>{});
}

}  // namespace
}  // namespace velvane::clitest
