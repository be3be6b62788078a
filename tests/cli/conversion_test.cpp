// SPDX-License-Identifier: MIT
// velvane's frames against ConvertFrame's own bytes for the same input, in
// every mode and layout, and the choice of mode from the stream's tags.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/conversion_plan.h"
#include "core/convert_frame.h"
#include "core/converter.h"
#include "core/velvane_data.h"
#include "kernels/adaptive_decision.h"
#include "kernels/routine_table.h"
#include "tests/cli/cli_support.h"

namespace velvane::clitest {
namespace {

// One output layout under test: the value given to -f, the enumerator given to ConvertFrame and
// the extension of the output file. kPlanar and kY4m agree in the first two, so the extension is
// what tells them apart: it makes velvane write a stream, and Expected reads it to decide whether
// to add the header and FRAME lines.
struct Layout {
  const char* format;  // velvane's name
  OutputFormat output;
  const char* extension;
};

constexpr Layout kYuy2{"yuy2", OutputYUY2, "yuy2"};
constexpr Layout kUyvy{"uyvy", OutputUYVY, "uyvy"};
constexpr Layout kPlanar{"planar422", OutputPlanar422, "yuv"};
constexpr Layout kY4m{"planar422", OutputPlanar422, "y4m"};

// The order has to follow the numeric values of ConvertMode. The tests index this array with a
// ConvertMode and also cast an index back to one, so a swapped pair would run velvane in one mode
// and compare it with another.
const char* const kModeNames[] = {"progressive", "interlaced", "automatic", "test", "adaptive"};

// Converts one tightly packed 4:2:0 frame with ConvertFrame at a filter and
// siting, scalar, through planes with padded rows
// (so that the tool's own plane arithmetic is not reused), and returns the
// 4:2:2 frame tightly packed.
std::string ReferenceFrame(const std::string& frame, int32_t w, int32_t h, OutputFormat format,
                           ConvertMode mode, uint8_t threshold, Filter filter,
                           Siting siting = Siting::Centre) {
  // Chroma sizes round up, so an odd last column or row still has a chroma sample: 37x23 gives
  // 19x12.
  const int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
  // The three strides differ from the row widths and from each other, so a stride used for the
  // wrong plane moves the samples. For a width of 37 they are 42, 22 and 26 bytes.
  const int32_t sp[3] = {w + 5, cw + 3, cw + 7};
  // Padding keeps a fill of its own in each plane (1, 2 and 3), as the copies below write just the
  // picture part of each row.
  std::vector<uint8_t> sy(size_t(sp[0]) * h, 1), su(size_t(sp[1]) * ch, 2),
      sv(size_t(sp[2]) * ch, 3);
  const uint8_t* in = reinterpret_cast<const uint8_t*>(frame.data());
  // The input has no gaps between rows while the planes do, so each row is copied on its own; `in`
  // then steps over the whole tight plane to reach the next one.
  for (int32_t r = 0; r < h; ++r) std::memcpy(&sy[size_t(r) * sp[0]], in + size_t(r) * w, w);
  in += size_t(w) * h;
  for (int32_t r = 0; r < ch; ++r) std::memcpy(&su[size_t(r) * sp[1]], in + size_t(r) * cw, cw);
  in += size_t(cw) * ch;
  for (int32_t r = 0; r < ch; ++r) std::memcpy(&sv[size_t(r) * sp[2]], in + size_t(r) * cw, cw);

  const bool planar = format == OutputPlanar422;
  // A packed row takes four bytes for each pair of pixels, two luma and two chroma, so its length
  // follows cw and not w: at a width of 37 it is 76 bytes, and the stride is 88. The second and
  // third strides are 0 there because everything goes into the first plane.
  const int32_t dp[3] = {planar ? w + 9 : 4 * cw + 12, planar ? cw + 2 : 0, planar ? cw + 4 : 0};
  // The extra byte keeps du and dv from being empty when their stride is 0, so that data() points
  // at real storage. The 0xEE fill stays visible in the returned frame wherever ConvertFrame
  // leaves a byte of a row unwritten.
  std::vector<uint8_t> dy(size_t(dp[0]) * h, 0xEE), du(size_t(dp[1]) * h + 1, 0xEE),
      dv(size_t(dp[2]) * h + 1, 0xEE);

  TAMRO_VelvaneData data;
  // The plan is built from the padded strides, so the planes passed to ConvertFrame below must be
  // these ones with this same format.
  data.plan = BuildConversionPlan({w, h, {sp[0], sp[1], sp[2]}}, {w, h, {dp[0], dp[1], dp[2]}},
                                  format);
  data.settings.outputFormat = format;
  data.settings.convertMode = mode;
  data.settings.threshold = threshold;
  // The flag lines have to be allocated before they are copied into `lines`. This is an EXPECT
  // because gtest's ASSERT macros return without a value and cannot be used in a function that
  // returns a string.
  EXPECT_TRUE(data.AllocateFlagLines(w));
  FlagLines lines = data.flagLines;
  // Adaptive reads the frame's decisions, which the tool's converter takes
  // first.
  std::vector<FieldShiftSums> sums(FieldShiftScratchSize(w, h));
  // One row of block decisions serves two picture rows, rounded up: a height of 23 needs 12 rows
  // of FieldShiftBlocks(w) entries.
  std::vector<uint8_t> decisions(static_cast<size_t>((h + 1) / 2) * FieldShiftBlocks(w));
  // The decisions are taken from luma alone and depend on the filter, so they are made here with
  // the same filter that ConvertFrame gets. In the other modes lines.decisions stays as
  // AllocateFlagLines left it.
  if (mode == ModeAdaptive) {
    DecideFieldShift(sy.data(), sp[0], w, h, filter == Filter::Sharp, sums.data(),
                     decisions.data());
    lines.decisions = decisions.data();
  }
  ConvertFrame(ScalarRoutines(), lines, data.plan, data.settings, sy.data(), su.data(),
               sv.data(), dy.data(), du.data(), dv.data(),
               filter, siting);

  std::string out;
  // Only the picture part of each row is returned, without the stride's padding. For an odd width
  // the packed row keeps its full last pair: 37 pixels give 76 bytes, against 37 bytes of planar
  // luma.
  const int32_t row0 = planar ? w : 4 * cw;
  for (int32_t r = 0; r < h; ++r)
    out.append(reinterpret_cast<const char*>(&dy[size_t(r) * dp[0]]), row0);
  // Planar 4:2:2 chroma has as many rows as luma, hence h and not ch here; the order is all of U,
  // then all of V.
  if (planar) {
    for (int32_t r = 0; r < h; ++r)
      out.append(reinterpret_cast<const char*>(&du[size_t(r) * dp[1]]), cw);
    for (int32_t r = 0; r < h; ++r)
      out.append(reinterpret_cast<const char*>(&dv[size_t(r) * dp[2]]), cw);
  }
  return out;
}

// Frame i is seeded with seed + i, so the frames of one stream come from different seeds and a
// frame written out of order shows up, while a rerun with the same arguments gives the same
// stream.
std::vector<std::string> RandomFrames(int32_t w, int32_t h, int count, uint32_t seed) {
  std::vector<std::string> frames;
  for (int i = 0; i < count; ++i) frames.push_back(RandomBytes(Frame420Size(w, h), seed + i));
  return frames;
}

// What velvane should write: raw frames one after another, or a 4:2:2
// YUV4MPEG2 stream with `header` and each frame's tags; the sharp filter
// unless told otherwise, as velvane's default.
std::string Expected(const std::vector<std::string>& frames, int32_t w, int32_t h,
                     const Layout& layout, const std::vector<ConvertMode>& modes, uint8_t threshold,
                     const std::string& header = "", const std::vector<std::string>& tags = {},
                     Filter filter = Filter::Sharp, Siting siting = Siting::Centre) {
  // For the raw layouts the header and the frame tags are ignored, so callers can pass the same
  // arguments for each layout.
  const bool y4m = std::string(layout.extension) == "y4m";
  std::string out = y4m ? header : "";
  for (size_t i = 0; i < frames.size(); ++i) {
    // A tag list shorter than the stream is allowed: the frames past its end get a bare FRAME
    // line.
    if (y4m) out += "FRAME" + (i < tags.size() ? tags[i] : std::string()) + "\n";
    // The modes repeat over the stream, so one entry serves all frames and five entries give frame
    // 16 the entry at index 1. The list must not be empty, since its size is the divisor.
    out += ReferenceFrame(frames[i], w, h, layout.output, modes[i % modes.size()], threshold,
                          filter, siting);
  }
  return out;
}

TEST(CliConversion, FramesEqualConvertFrameInEveryModeAndLayout) {
  struct Size {
    int32_t w, h;
  };
  // 37x23 is odd both ways and exercises the rounding of chroma, and 4x8 has rows of just two
  // chroma samples.
  const Size sizes[] = {{64, 48}, {37, 23}, {4, 8}, {18, 12}};
  for (const Size& size : sizes) {
    ScratchDirectory dir;
    const std::vector<std::string> frames = RandomFrames(size.w, size.h, 3, 7 * size.w);
    WriteFile(dir.File("in.y4m"),
              Y4mStream(size.w, size.h, "F25:1 It A1:1 C420jpeg XYSCSS=420JPEG", frames));
    // The C and XYSCSS tags of the input come out as a single C422, while the rate, interlace and
    // aspect tags are carried over as they were.
    const std::string header = "YUV4MPEG2 W" + std::to_string(size.w) + " H" +
                               std::to_string(size.h) + " F25:1 It A1:1 C422\n";
    for (const Layout& layout : {kYuy2, kUyvy, kPlanar, kY4m}) {
      for (int mode = 0; mode < static_cast<int>(std::size(kModeNames)); ++mode) {
        // No --filter is the sharp filter.
        for (const char* filter : {"bilinear", "sharp", ""}) {
          SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " + layout.format +
                       "." + layout.extension + " " + kModeNames[mode] + " " +
                       (*filter ? filter : "(no --filter)"));
          // The name depends on the layout alone, so each run replaces the output of the run
          // before it. The directory listing at the end of the loop relies on that.
          const std::string out = dir.File(std::string("out.") + layout.extension);
          std::vector<std::string> args = {"-q", "-f", layout.format, "-m", kModeNames[mode]};
          if (*filter) args.insert(args.end(), {"--filter", filter});
          args.insert(args.end(), {dir.File("in.y4m"), out});
          const RunResult r = RunVelvane(args);
          ASSERT_EQ(r.exitStatus, 0) << r.err;
          EXPECT_EQ(r.err, "");
          // No -t is passed, so the threshold of 4 given here is velvane's default. An empty
          // filter name falls to Sharp in the comparison, like "sharp" itself.
          const std::string expected =
              Expected(frames, size.w, size.h, layout, {static_cast<ConvertMode>(mode)}, 4, header,
                       {}, std::string(filter) == "bilinear" ? Filter::Bilinear : Filter::Sharp);
          // The comparison sits inside EXPECT_TRUE so that a mismatch prints the short message and
          // not two whole binary streams.
          EXPECT_TRUE(ReadFile(out) == expected) << "output differs from ConvertFrame's bytes";
        }
      }
    }
    // The list includes hidden files, so a temporary left behind by any of the runs above would
    // fail here, as would an output under an unexpected name.
    EXPECT_EQ(dir.List(),
              (std::vector<std::string>{"in.y4m", "out.uyvy", "out.y4m", "out.yuv", "out.yuy2"}));
  }
}

// Frames converted on several workers come out in stream order, each in its
// own mode, with the same bytes as on one thread: every mode and layout, a
// mixed stream, an odd size, more frames than the pool has slots.
TEST(CliThreads, BytesDoNotDependOnTheThreadCount) {
  struct Size {
    int32_t w, h;
  };
  // One way of choosing modes: a fixed -m value with a single entry in `modes`, or an empty option
  // with the mode expected for each frame in turn.
  struct Modes {
    const char* option;  // -m value; "" lets the mixed stream's frame tags choose
    std::vector<ConvertMode> modes;
  };
  const Modes cases[] = {
      {"progressive", {ModeProgressive}},
      {"interlaced", {ModeInterlaced}},
      {"automatic", {ModeAutomatic}},
      {"test", {ModeTest}},
      {"", {ModeProgressive, ModeInterlaced, ModeAutomatic, ModeInterlaced, ModeAutomatic}},
  };
  constexpr int kFrames = 17;
  std::vector<std::string> frameTags;
  // These are the interlace tags of the frames, in step with the five modes of the last case
  // above: frame i takes entry i % 5 of both. The last letter decides: p gives progressive, i
  // interlaced, and ? or no tag automatic. Reordering one list means reordering the other.
  const char* const kChroma[] = {" Itip", " Itii", "", " Ibbi", " Ibp?"};
  // The number in the Xn tag makes each FRAME line unique, so a tag attached to the wrong frame is
  // caught in the .y4m output even where two frames share a mode.
  for (int i = 0; i < kFrames; ++i) frameTags.push_back(kChroma[i % 5] + std::string(" Xn=") +
                                                        std::to_string(i));
  for (const Size& size : {Size{64, 48}, Size{37, 23}}) {
    ScratchDirectory dir;
    const std::vector<std::string> frames = RandomFrames(size.w, size.h, kFrames, 3 * size.h);
    WriteFile(dir.File("in.y4m"), Y4mStream(size.w, size.h, "Im F25:1", frames, frameTags));
    // The input names no chroma sampling, so C422 is added after the tags it does have.
    const std::string header = "YUV4MPEG2 W" + std::to_string(size.w) + " H" +
                               std::to_string(size.h) + " Im F25:1 C422\n";
    for (const Layout& layout : {kYuy2, kUyvy, kPlanar, kY4m}) {
      for (const Modes& c : cases) {
        // The expected bytes are worked out once per layout and mode, outside the thread loop, so
        // each thread count is held to the same string.
        const std::string expected =
            Expected(frames, size.w, size.h, layout, c.modes, 6, header, frameTags);
        for (const char* threads : {"1", "2", "3", "8"}) {
          SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " +
                       layout.format + "." + layout.extension + " " +
                       (*c.option ? c.option : "per frame") + " -j " + threads);
          const std::string out = dir.File(std::string("out.") + layout.extension);
          // The threshold of 6 differs from the default of 4, so a worker that converted with
          // default settings would give other bytes in the modes that use it.
          std::vector<std::string> args = {"-q", "-j", threads, "-t", "6", "-f", layout.format};
          if (*c.option) args.insert(args.end(), {"-m", c.option});
          args.insert(args.end(), {dir.File("in.y4m"), out});
          const RunResult r = RunVelvane(args);
          ASSERT_EQ(r.exitStatus, 0) << r.err;
          EXPECT_TRUE(ReadFile(out) == expected) << "output differs from ConvertFrame's bytes";
        }
      }
    }
  }
}

// By default a file gets no more workers than it has frames; -j gets what it
// asks for.
TEST(CliThreads, TheDefaultTakesNoMoreWorkersThanAFileHasFrames) {
  ScratchDirectory dir;
  WriteFile(dir.File("one.y4m"), Y4mStream(64, 48, "Ip", RandomFrames(64, 48, 1, 1)));
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  // -j 0 asks for the default, so it is limited by the single frame like a run without -j, while
  // -j 3 is taken as it stands.
  const Case cases[] = {
      {{"@IN", "-"}, "converting on 1 thread\n"},
      {{"-j", "0", "@IN", "-"}, "converting on 1 thread\n"},
      {{"-j", "3", "@IN", "-"}, "converting on 3 threads\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args;
    // @IN stands for the input path, which is known once the scratch directory exists.
    for (const std::string& a : c.args) args.push_back(a == "@IN" ? dir.File("one.y4m") : a);
    const RunResult r = RunVelvane(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The frames go to standard output and the notes to standard error, so the thread count can be
    // read from r.err; -q would remove it.
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

// Without -j a file of several frames gets one worker per processor that
// velvane may use, up to 4, and no more than it has frames.
TEST(CliThreads, WithoutJOnePerProcessorUpToFourAndNoMoreThanTheFrames) {
  int processors = 0;
  cpu_set_t set;
  // The affinity mask counts the processors this process may run on, which can be fewer than the
  // machine has, and a child process inherits it. If the call fails the hardware count is used,
  // and that may be 0 when unknown, which leads to the skip below.
  if (sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
  if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  if (processors < 2) {
    GTEST_SKIP() << "this process may use one processor only: the default is one thread there, "
                    "the same as -j 1, so the default cannot be told apart";
  }
  ScratchDirectory dir;
  for (int frames : {2, 3, 6}) {
    // The smallest of the three limits wins: with 8 processors the streams of 2, 3 and 6 frames
    // get 2, 3 and 4 workers, and with 2 processors each of them gets 2.
    const int expected = std::min({processors, 4, frames});
    SCOPED_TRACE(std::to_string(frames) + " frames, " + std::to_string(processors) +
                 " processors");
    WriteFile(dir.File("in.y4m"), Y4mStream(64, 48, "Ip", RandomFrames(64, 48, frames, 5)));
    const RunResult r = RunVelvane({dir.File("in.y4m"), "-"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The plural "threads" holds for each case because the skip above and the smallest stream keep
    // the expected count at 2 or more.
    EXPECT_NE(r.err.find(", converting on " + std::to_string(expected) + " threads\n"),
              std::string::npos)
        << r.err;
  }
}

TEST(CliConversion, NoSimdGivesTheSameBytesAsTheDefault) {
  ScratchDirectory dir;
  const std::vector<std::string> frames = RandomFrames(72, 40, 2, 99);
  WriteFile(dir.File("in.y4m"), Y4mStream(72, 40, "It", frames));
  for (const Layout& layout : {kYuy2, kUyvy, kPlanar}) {
    for (const char* mode : kModeNames) {
      SCOPED_TRACE(std::string(layout.format) + " " + mode);
      const RunResult simd =
          RunVelvane({"-q", "-f", layout.format, "-m", mode, dir.File("in.y4m"), "-"});
      const RunResult scalar =
          RunVelvane({"-q", "--no-simd", "-f", layout.format, "-m", mode, dir.File("in.y4m"), "-"});
      ASSERT_EQ(simd.exitStatus, 0) << simd.err;
      ASSERT_EQ(scalar.exitStatus, 0) << scalar.err;
      // Two frames of 40 rows with 36 pixel pairs of 4 bytes make 11520 bytes. Planar 4:2:2 comes
      // to the same total, so one number fits the three layouts. The check also keeps two empty
      // outputs from passing as equal.
      EXPECT_EQ(simd.out.size(), 2 * 4u * 36 * 40);
      EXPECT_TRUE(simd.out == scalar.out);
    }
  }
}

TEST(CliConversion, ThresholdReachesAutomaticAndTest) {
  ScratchDirectory dir;
  const std::vector<std::string> frames = RandomFrames(32, 24, 2, 5);
  WriteFile(dir.File("in.y4m"), Y4mStream(32, 24, "", frames));
  for (ConvertMode mode : {ModeAutomatic, ModeTest}) {
    // 0 and 255 are the ends of the range that uint8_t can hold, and 4 is the default.
    for (uint8_t threshold : {0, 4, 40, 255}) {
      SCOPED_TRACE(std::string(kModeNames[mode]) + " " + std::to_string(threshold));
      const RunResult r = RunVelvane(
          {"-q", "-m", kModeNames[mode], "-t", std::to_string(threshold), dir.File("in.y4m"), "-"});
      ASSERT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_TRUE(r.out == Expected(frames, 32, 24, kYuy2, {mode}, threshold));
      // Random chroma combs almost everywhere: the threshold must matter.
      if (threshold != 4) {
        // Without this a run that ignored -t could pass as long as the reference ignored the
        // threshold too. At 4 the two sides would be the same conversion, so that value is left
        // out.
        EXPECT_FALSE(r.out == Expected(frames, 32, 24, kYuy2, {mode}, 4));
      }
    }
  }
}

TEST(CliConversion, TheInterlaceTagChoosesTheMode) {
  // A stream header, the tags of its frames, and what should follow from them: the modes used for
  // the reference and a piece of text that must appear among velvane's notes.
  struct Case {
    const char* tags;
    std::vector<std::string> frameTags;
    std::vector<ConvertMode> modes;  // per frame, repeated
    const char* note;
    Filter filter;
  };
  const Case cases[] = {
      {"Ip", {}, {ModeProgressive}, "mode progressive, from the stream's interlace tag Ip",
       Filter::Sharp},
      {"It", {}, {ModeInterlaced}, "mode interlaced, from the stream's interlace tag It",
       Filter::Sharp},
      {"Ib", {}, {ModeInterlaced}, "mode interlaced, from the stream's interlace tag Ib",
       Filter::Sharp},
      {"I?", {}, {ModeAdaptive}, "mode adaptive, since the stream's interlace tag I?",
       Filter::Sharp},
      {"", {}, {ModeAdaptive}, "mode adaptive, since the stream has no interlace tag",
       Filter::Sharp},
      // The bilinear filter keeps the plug-in's Automatic for material of unknown kind.
      {"I?",
       {},
       {ModeAutomatic},
       "mode automatic (threshold 4), since the stream's interlace tag I?",
       Filter::Bilinear},
      {"",
       {},
       {ModeAutomatic},
       "mode automatic (threshold 4), since the stream has no interlace tag",
       Filter::Bilinear},
      {"Im",
       {" Itip", " Itii", "", " Ibp?"},
       {ModeProgressive, ModeInterlaced, ModeAutomatic, ModeAutomatic},
       "4 frames converted: 1 progressive, 1 interlaced, 2 automatic",
       Filter::Sharp},
      {"Im",
       {" Itip", " Itii", "", " Ibp?"},
       {ModeProgressive, ModeInterlaced, ModeAutomatic, ModeAutomatic},
       "4 frames converted: 1 progressive, 1 interlaced, 2 automatic",
       Filter::Bilinear},
      // Frame tags count only in a mixed stream.
      {"Ip", {" Itii", " Itii", " Itii", " Itii"}, {ModeProgressive}, "mode progressive",
       Filter::Sharp},
  };
  for (const Case& c : cases) {
    const bool bilinear = c.filter == Filter::Bilinear;
    SCOPED_TRACE(std::string(c.tags) + (bilinear ? " --filter bilinear" : ""));
    ScratchDirectory dir;
    // The mixed cases need exactly four frames: they have four frame tags and four modes, and
    // their note counts one progressive, one interlaced and two automatic.
    const std::vector<std::string> frames = RandomFrames(16, 16, 4, 3);
    WriteFile(dir.File("in.y4m"), Y4mStream(16, 16, c.tags, frames, c.frameTags));
    // There is no -q because the notes are checked below, and no -t, so Automatic runs at the
    // default threshold that its notes quote.
    std::vector<std::string> args = {"-f", "planar422"};
    if (bilinear) args.insert(args.end(), {"--filter", "bilinear"});
    args.insert(args.end(), {dir.File("in.y4m"), dir.File("out.y4m")});
    const RunResult r = RunVelvane(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(bilinear ? "filter bilinear" : "filter sharp"), std::string::npos) << r.err;
    // The space is added just when there are tags, as a stream without them must give "YUV4MPEG2
    // W16 H16 C422" with single spaces.
    const std::string header =
        std::string("YUV4MPEG2 W16 H16") + (*c.tags ? " " : "") + c.tags + " C422\n";
    // Frame tags are expected in the output even in the Ip case, where they have no say in the
    // mode: they are carried through regardless.
    EXPECT_TRUE(ReadFile(dir.File("out.y4m")) ==
                Expected(frames, 16, 16, kY4m, c.modes, 4, header, c.frameTags, c.filter));
  }
}

// The stream's chroma tag chooses the siting, top for 420paldv alone, and
// --chroma-siting overrides it; the frames are the scalar cells' at that
// siting, and differ from the other siting's (the chroma varies vertically).
TEST(CliConversion, ChromaSitingFollowsTheTagUnlessAsked) {
  // The note is matched after the words "chroma siting ". The plain 420 case ends its note with a
  // line break, since the text up to "420" would also match a longer tag such as 420jpeg.
  const struct Case {
    const char* tags;
    std::vector<std::string> args;
    Siting siting;
    const char* note;
  } cases[] = {
      {"C420paldv Ip", {}, Siting::Top, "top, from the stream's tag 420paldv"},
      // ffmpeg's header for -chroma_sample_location topleft.
      {"Ip C420paldv XYSCSS=420PALDV", {}, Siting::Top, "top, from the stream's tag 420paldv"},
      {"XYSCSS=420PALDV Ip", {}, Siting::Top, "top, from the stream's tag 420paldv"},
      {"C420paldv It", {"--filter", "bilinear"}, Siting::Top, "top, from the stream's tag"},
      {"C420paldv Ib", {"-m", "adaptive"}, Siting::Top, "top, from the stream's tag"},
      {"C420jpeg Ip", {}, Siting::Centre, "centre, from the stream's tag 420jpeg"},
      {"C420mpeg2 It", {}, Siting::Centre, "centre, from the stream's tag 420mpeg2"},
      {"C420 Ip", {}, Siting::Centre, "centre, from the stream's tag 420\n"},
      {"XYSCSS=420MPEG2 Ip", {}, Siting::Centre, "centre, from the stream's tag 420mpeg2"},
      {"Ip", {}, Siting::Centre, "centre, since the stream has no chroma tag"},
      // A C tag, where there is one, names the sampling (and the siting).
      {"C420mpeg2 XYSCSS=420PALDV Ip", {}, Siting::Centre, "centre, from the stream's tag 420mpeg2"},
      {"C420paldv Ip", {"--chroma-siting", "centre"}, Siting::Centre,
       "centre, as asked by --chroma-siting"},
      {"C420jpeg It", {"--chroma-siting=top"}, Siting::Top, "top, as asked by --chroma-siting"},
      {"Ip", {"--chroma-siting", "top", "--filter", "bilinear"}, Siting::Top, "top, as asked"},
      {"C420paldv Ip", {"--chroma-siting", "auto"}, Siting::Top, "top, from the stream's tag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tags) + " " + ::testing::PrintToString(c.args));
    ScratchDirectory dir;
    const std::vector<std::string> frames = RandomFrames(18, 14, 2, 41);
    WriteFile(dir.File("in.y4m"), Y4mStream(18, 14, c.tags, frames));
    std::vector<std::string> args = c.args;
    // The case's own options come first and the common ones after them, with the input and output
    // names last.
    args.insert(args.end(), {"-f", "planar422", dir.File("in.y4m"), "-"});
    const RunResult r = RunVelvane(args);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find(std::string("chroma siting ") + c.note), std::string::npos) << r.err;
    const bool bilinear =
        std::find(c.args.begin(), c.args.end(), "bilinear") != c.args.end();
    const Filter filter = bilinear ? Filter::Bilinear : Filter::Sharp;
    // A space on both sides lets " Ip " be found as a whole tag at the start, middle or end of the
    // header: "Ip" alone becomes " Ip ".
    const std::string tags = std::string(" ") + c.tags + " ";
    // The mode is worked out from the case: an explicit adaptive wins, an Ip tag means
    // progressive, and the remaining headers carry It or Ib, which mean interlaced. A new case
    // with another interlace tag would need a branch of its own.
    const ConvertMode mode = std::find(c.args.begin(), c.args.end(), "adaptive") != c.args.end()
                                 ? ModeAdaptive
                             : tags.find(" Ip ") != std::string::npos ? ModeProgressive
                                                                       : ModeInterlaced;
    const Siting other = c.siting == Siting::Top ? Siting::Centre : Siting::Top;
    EXPECT_TRUE(r.out == Expected(frames, 18, 14, kPlanar, {mode}, 4, "", {}, filter, c.siting));
    // The other siting has to give different bytes, or the check above would pass even if velvane
    // ignored the siting.
    EXPECT_FALSE(r.out == Expected(frames, 18, 14, kPlanar, {mode}, 4, "", {}, filter, other));
  }
}

TEST(CliConversion, ModeOptionOverridesTheTags) {
  ScratchDirectory dir;
  const std::vector<std::string> frames = RandomFrames(16, 16, 2, 11);
  WriteFile(dir.File("in.y4m"), Y4mStream(16, 16, "Im", frames, {" Itip", " Itii"}));
  // The frame tags of this mixed stream would give one progressive and one interlaced frame. With
  // -m both must come out in Test, at the threshold of 9 instead of the default.
  const RunResult r = RunVelvane({"-m", "test", "-t", "9", dir.File("in.y4m"), "-"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.err.find("mode test (threshold 9), as asked by --mode"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out == Expected(frames, 16, 16, kYuy2, {ModeTest}, 9));
}

TEST(CliConversion, PipesFromStandardInputToStandardOutput) {
  ScratchDirectory dir;
  const std::vector<std::string> frames = RandomFrames(40, 30, 3, 21);
  WriteFile(dir.File("in.y4m"), Y4mStream(40, 30, "It C420mpeg2", frames));
  // The first "-" reads the stream from the file opened as standard input, and the second sends
  // raw frames to the captured standard output. No mode is given, so the It tag must still be read
  // from a pipe-style input.
  const RunResult r = RunVelvane({"-q", "-f", "uyvy", "-", "-"}, dir.File("in.y4m"));
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(r.out == Expected(frames, 40, 30, kUyvy, {ModeInterlaced}, 4));
}

// --y4m writes the same YUV4MPEG2 stream as a .y4m name, wherever it goes.
TEST(CliConversion, Y4mOptionWritesAStreamWhateverTheName) {
  ScratchDirectory dir;
  const std::vector<std::string> frames = RandomFrames(22, 14, 3, 31);
  WriteFile(dir.File("in.y4m"), Y4mStream(22, 14, "F30000:1001 Ib XYSCSS=420MPEG2", frames));
  const std::string expected = Expected(frames, 22, 14, kY4m, {ModeInterlaced}, 4,
                                        "YUV4MPEG2 W22 H14 F30000:1001 Ib C422\n");
  // No -f is passed: the .y4m name by itself selects the stream and its planar 4:2:2 samples. The
  // next two runs get the same bytes from --y4m, on standard output and under a name ending in
  // .raw.
  RunResult r = RunVelvane({"-q", dir.File("in.y4m"), dir.File("out.y4m")});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(ReadFile(dir.File("out.y4m")) == expected);
  r = RunVelvane({"-q", "--y4m", dir.File("in.y4m"), "-"});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(r.out == expected);
  r = RunVelvane({"--y4m", "-", dir.File("out.raw")}, dir.File("in.y4m"));
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.err.find("writing a planar 4:2:2 YUV4MPEG2 stream to '"), std::string::npos) << r.err;
  EXPECT_TRUE(ReadFile(dir.File("out.raw")) == expected);
}

TEST(CliConversion, NotesSayWhatWasReadAndChosen) {
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"), Y4mStream(8, 8, "C420paldv Ib", RandomFrames(8, 8, 1, 1)));
  RunResult r = RunVelvane({dir.File("in.y4m"), dir.File("out.yuv")});
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The .yuv name does not change the sample layout: raw 8-bit output without -f is yuy2, and the
  // note says so.
  for (const char* note :
       {"8x8 4:2:0 (420paldv), Ib", "chroma siting top, from the stream's tag 420paldv\n",
        "mode interlaced", "writing yuy2 raw frames to", "1 frames converted"}) {
    EXPECT_NE(r.err.find(note), std::string::npos) << note << "\n" << r.err;
  }
  // The input has one frame, yet -j 3 must report 3 threads, since the limit by frame count
  // applies to the default alone.
  for (const auto& [threads, note] : {std::pair<const char*, const char*>{"1", "on 1 thread\n"},
                                      {"3", "on 3 threads\n"}}) {
    r = RunVelvane({"-j", threads, dir.File("in.y4m"), dir.File("out.yuv")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.err.find(std::string(", converting ") + note), std::string::npos) << r.err;
  }
  r = RunVelvane({"--quiet", dir.File("in.y4m"), dir.File("out.yuv")});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.err, "");
  // Not a terminal: no progress line.
  EXPECT_EQ(RunVelvane({dir.File("in.y4m"), dir.File("out.yuv")}).err.find("\r"),
            std::string::npos);
}

TEST(CliConversion, HelpAndVersion) {
  RunResult r = RunVelvane({"--help"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_NE(r.out.find("Usage: velvane [options] INPUT OUTPUT"), std::string::npos);
  // Each option is looked for by its long name anywhere in the help text, so the list has to be
  // extended by hand when an option is added.
  for (const char* option : {"--format", "--y4m", "--mode", "--chroma-siting", "--threshold", "--simd", "--no-simd", "--threads",
                             "--quiet", "--preview", "--preview-frame", "--demo", "--version"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  r = RunVelvane({"--version"});
  EXPECT_EQ(r.exitStatus, 0);
  // VELVANE_VERSION must be a string literal: it is joined to its neighbours when the file is
  // compiled.
  EXPECT_EQ(r.out, "velvane " VELVANE_VERSION "\n");
}

}  // namespace
}  // namespace velvane::clitest
