// SPDX-License-Identifier: MIT
// velvane on a terminal: frames are never written to one, whatever the
// output's name; the progress line's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_support.h"
#include "tools/console.h"

namespace velvane::clitest {
namespace {

// Runs the velvane program on a terminal for a table of command lines that would put a stream or
// picture there, and expects exit status 1, a matching message and no frame data on the screen.
// Then it calls the progress text function directly with fixed counts and seconds, so no clock is
// involved. The two tests share no state; the first keeps its inputs in a scratch directory, whose
// listing afterwards shows whether an output was created.
TEST(CliTerminal, RefusesToWriteFramesToATerminal) {
  ScratchDirectory dir;
  const std::string frame(Frame420Size(16, 16), '\x10');
  WriteFile(dir.File("in.y4m"), Y4mStream(16, 16, "Ip", {frame, frame}));
  // At 10 bits each sample takes two bytes, so the bytes of two 8-bit frames make up one frame
  // here.
  WriteFile(dir.File("in10.y4m"), Y4mStream(16, 16, "Ip C420p10", {frame + frame}));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"@IN", "-"},
       "velvane: refusing to write raw frames to a terminal: give an output file, or pipe them "
       "on, e.g. '| ffplay -f rawvideo -pixel_format yuyv422 -video_size WxH -'\r\n"},
      {{"-q", "-f", "uyvy", "@IN", "-"}, "'| ffplay -f rawvideo -pixel_format uyvy422 -video_size"},
      {{"-f", "planar422", "-", "-"}, "-pixel_format yuv422p -video_size"},
      {{"-f", "v210", "@IN10", "-"}, "'| ffplay -f v210 -video_size WxH -'"},
      {{"--y4m", "@IN", "-"},
       "velvane: refusing to write a YUV4MPEG2 stream to a terminal: give an output file, or "
       "pipe it on, e.g. '| ffplay -'\r\n"},
      {{"@IN", "/dev/tty"}, "velvane: refusing to write raw frames to a terminal"},
      {{"@IN", "/dev/stdout"}, "velvane: refusing to write raw frames to a terminal"},
      {{"--preview", "/dev/tty", "@IN", "@OUT"},
       "velvane: refusing to write the preview's PNG picture to a terminal"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    // The scratch paths are known only at run time, so the table holds placeholders that are
    // replaced here; other arguments pass unchanged.
    for (const std::string& a : c.args)
      args.push_back(a == "@IN"     ? dir.File("in.y4m")
                     : a == "@IN10" ? dir.File("in10.y4m")
                     : a == "@OUT"  ? dir.File("out.yuv")
                                    : a);
    SCOPED_TRACE(::testing::PrintToString(args));
    const TerminalRun run = RunOnTerminal(args, std::string("YUV4MPEG2 W16 H16\nFRAME\n") + frame);
    EXPECT_EQ(run.exitStatus, 1) << run.screen;
    EXPECT_NE(run.screen.find(c.message), std::string::npos) << run.screen;
    // The search is case-sensitive: the refusals say "frames" in lower case, so only the stream's
    // own marker would match.
    EXPECT_EQ(run.screen.find("FRAME"), std::string::npos) << run.screen;
    EXPECT_EQ(run.screen.find('\x10'), std::string::npos) << "frame bytes on the terminal";
  }
  // The preview case names a real output file, so this also shows that a refused run creates none.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"in.y4m", "in10.y4m"}));
}

// Frames, rate, time since the start, and the time left at that rate where
// the total is known; whole seconds, hours from an hour on.
TEST(CliProgress, TextTellsFramesRateAndTimes) {
  struct Case {
    int64_t done, total;
    double seconds;
    const char* text;
  };
  // With 120 of 500 frames done in 2.5 s the rate is 48 fps, and the other 380 need 7.9 s, shown
  // as 0:08, while the elapsed 2.5 s is cut to 0:02. No rate appears at zero seconds, no time left
  // while no frame is done or the total is -1, and a count past the total leaves 0:00.
  const Case cases[] = {
      {0, 500, 0.0, "frame 0 of 500, 0:00 elapsed"},
      {0, 500, 0.3, "frame 0 of 500, 0.0 fps, 0:00 elapsed"},
      {120, 500, 2.5, "frame 120 of 500, 48.0 fps, 0:02 elapsed, 0:08 left"},
      {120, -1, 2.5, "frame 120, 48.0 fps, 0:02 elapsed"},
      {3, 3, 0.004, "frame 3 of 3, 750.0 fps, 0:00 elapsed, 0:00 left"},
      {25, 100, 61.9, "frame 25 of 100, 0.4 fps, 1:01 elapsed, 3:06 left"},
      {90000, 180000, 3725.0, "frame 90000 of 180000, 24.2 fps, 1:02:05 elapsed, 1:02:05 left"},
      {12, 10, 1.0, "frame 12 of 10, 12.0 fps, 0:01 elapsed, 0:00 left"},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::ProgressText(c.done, c.total, c.seconds), c.text);
}

}  // namespace
}  // namespace velvane::clitest
