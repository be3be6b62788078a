// SPDX-License-Identifier: MIT
// Command-line parsing: what each option sets, and the usage errors.
#include "tools/options.h"

#include "core/converter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velvane::cli {
namespace {

using Args = std::vector<std::string>;

// Feeds argument lists, without a program name, to ParseCommandLine and checks the Options it
// fills in or the usage error it returns. The first two tests read the fields directly: first the
// defaults that depend on the output name, then each option's value. The test of GNU forms instead
// turns the parsed Options into one line of text with Changed, so a row also fails when an option
// sets something it should not. The last test covers refused command lines, by exit status and
// message. Most checks run over tables, so a new case is usually one more row.
TEST(CliOptions, DefaultsFollowTheOutputName) {
  struct Case {
    Args args;
    Layout format;
    bool y4m;
  };
  // Without -f, an output name ending in .y4m, in either case, selects Planar and the stream
  // header; other names get YUY2. Only the end of the name counts, so dir.y4m/out stays YUY2.
  // Asking for planar422 does not by itself turn on y4m, as the out.yuv row shows, while --y4m
  // does change the default format to Planar, even for out.raw.
  const Case cases[] = {
      {{"in.y4m", "out.yuv"}, Layout::YUY2, false},
      {{"in.y4m", "out.y4m"}, Layout::Planar, true},
      {{"in.y4m", "OUT.Y4M"}, Layout::Planar, true},
      {{"-", "-"}, Layout::YUY2, false},
      {{"-f", "uyvy", "-", "out.raw"}, Layout::UYVY, false},
      {{"--format=planar422", "in.y4m", "out.y4m"}, Layout::Planar, true},
      {{"-fplanar422", "in.y4m", "out.yuv"}, Layout::Planar, false},
      {{"in.y4m", "dir.y4m/out"}, Layout::YUY2, false},
      {{"--y4m", "in.y4m", "-"}, Layout::Planar, true},
      {{"--y4m", "in.y4m", "out.raw"}, Layout::Planar, true},
      {{"-f", "planar422", "--y4m", "-", "out.y4m"}, Layout::Planar, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    Options o;
    const Status s = ParseCommandLine(c.args, &o);
    // ASSERT leaves the whole test at the first row that fails to parse, so the checks below never
    // read Options from a failed parse.
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(o.format, c.format);
    EXPECT_EQ(o.y4mOutput, c.y4m);
    // No row gives a mode, threshold or filter, so these three must keep their defaults whatever
    // the output name is. An absent mode is an empty optional, not some particular mode.
    EXPECT_FALSE(o.mode.has_value());
    EXPECT_EQ(o.threshold, 4);
    EXPECT_EQ(o.filter, Filter::Sharp);
  }
}

TEST(CliOptions, EveryOptionInEveryForm) {
  // One object serves every parse in this test. Apart from the default thread count, each check
  // reads only fields that the latest arguments set.
  Options o;
  // The format comes after both operands here, so options must still be recognised once INPUT and
  // OUTPUT have been seen.
  ASSERT_TRUE(ParseCommandLine({"-m", "test", "-t", "0", "--no-simd", "-q", "--preview", "p.png",
                                "--preview-frame=7", "in.y4m", "out.uyvy", "--format", "uyvy"},
                               &o)
                  .ok());
  // Comparing an optional with a plain value is false when it is empty, so this checks both that a
  // mode was given and which one.
  EXPECT_EQ(o.mode, ModeTest);
  // 0 and, further down, 255 are the two ends of the accepted range; the usage errors try 256 and
  // -1 just outside it.
  EXPECT_EQ(o.threshold, 0);
  EXPECT_EQ(o.instructionSetLimit, LimitTo(InstructionSet::Scalar));
  EXPECT_TRUE(o.quiet);
  EXPECT_EQ(o.previewPath, "p.png");
  EXPECT_EQ(o.previewFrame, 7);
  EXPECT_EQ(o.input, "in.y4m");
  EXPECT_EQ(o.output, "out.uyvy");
  EXPECT_EQ(o.format, Layout::UYVY);

  // The rows mix the ways to pass a value: after '=', attached to the short letter, and as the
  // next argument. The operands a and b are there because a conversion without them is a usage
  // error.
  const std::pair<Args, ConvertMode> modes[] = {
      {{"--mode=progressive", "a", "b"}, ModeProgressive},
      {{"-minterlaced", "a", "b"}, ModeInterlaced},
      {{"--mode", "automatic", "a", "b"}, ModeAutomatic},
      {{"-m", "test", "a", "b"}, ModeTest},
      {{"-m", "adaptive", "a", "b"}, ModeAdaptive},
      {{"-m", "motion", "a", "b"}, kModeMotion},
  };
  for (const auto& [args, mode] : modes) {
    ASSERT_TRUE(ParseCommandLine(args, &o).ok()) << args[0];
    EXPECT_EQ(o.mode, mode) << args[0];
  }
  ASSERT_TRUE(ParseCommandLine({"--filter", "bilinear", "a", "b"}, &o).ok());
  EXPECT_EQ(o.filter, Filter::Bilinear);
  ASSERT_TRUE(ParseCommandLine({"--filter=sharp", "a", "b"}, &o).ok());
  EXPECT_EQ(o.filter, Filter::Sharp);
  ASSERT_TRUE(ParseCommandLine({"--threshold", "255", "a", "b"}, &o).ok());
  EXPECT_EQ(o.threshold, 255);
  ASSERT_TRUE(ParseCommandLine({"a", "b"}, &o).ok());
  EXPECT_EQ(o.threads, 0);  // one per processor
  // 64 is the largest count accepted, and an explicit 0 means the same as leaving the option out.
  // When -j is repeated the last one counts, so 8 then 2 gives 2.
  const std::pair<Args, int> threads[] = {
      {{"-j", "1", "a", "b"}, 1},          {{"-j3", "a", "b"}, 3},
      {{"--threads=64", "a", "b"}, 64},    {{"--threads", "0", "a", "b"}, 0},
      {{"-j", "8", "-j", "2", "a", "b"}, 2},
  };
  for (const auto& [args, count] : threads) {
    ASSERT_TRUE(ParseCommandLine(args, &o).ok()) << args[1];
    EXPECT_EQ(o.threads, count) << args[1];
  }
  // After "--" a leading dash no longer starts an option, so -odd-name becomes the input.
  ASSERT_TRUE(ParseCommandLine({"--", "-odd-name", "b"}, &o).ok());
  EXPECT_EQ(o.input, "-odd-name");
  // With --demo no operands are needed, and a threshold or --no-simd may go with it; a mode or
  // --y4m may not, as the usage errors show.
  ASSERT_TRUE(ParseCommandLine({"--demo", "d", "-t", "9", "--no-simd"}, &o).ok());
  EXPECT_EQ(o.demoDirectory, "d");
  EXPECT_EQ(o.threshold, 9);
  ASSERT_TRUE(ParseCommandLine({"-h"}, &o).ok());
  EXPECT_TRUE(o.help);
  ASSERT_TRUE(ParseCommandLine({"--version"}, &o).ok());
  EXPECT_TRUE(o.version);
}

// What a parse set, beyond the defaults, in a few words.
std::string Changed(const Options& o) {
  // The parts come out in the fixed order of the calls below, not in the order of the arguments,
  // and expected texts must follow it: -qj2 -fuyvy gives "quiet format=uyvy threads=2".
  std::string text;
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
  if (o.quiet) add("quiet");
  if (o.mode) add(std::string("mode=") + ModeName(*o.mode));
  // Tests formatGiven because format also changes with the output name or --y4m. A run with --y4m
  // alone therefore shows "y4m" and no format.
  if (o.formatGiven) add(std::string("format=") + OutputFormatName(o));
  // The 4 repeats the parser's default and must change with it. An explicit -t 4 leaves no trace
  // in the text.
  if (o.threshold != 4) add("threshold=" + std::to_string(o.threshold));
  if (o.threads != 0) add("threads=" + std::to_string(o.threads));
  // Indexed by the numeric value of the limit, so the order must match those values: --no-simd has
  // to land on "none", entry 1. A higher limit needs an entry here, or the index runs past the
  // end.
  const char* const paths[] = {"automatic", "none", "sse2", "avx2", "avx512"};
  if (o.instructionSetLimit != kAnyInstructionSet)
    add(std::string("simd=") + paths[o.instructionSetLimit]);
  if (o.filter != Filter::Sharp) add(std::string("filter=") + FilterName(o.filter));
  // Auto is held as an empty optional, so giving auto after top clears the earlier choice and
  // nothing is shown.
  if (o.siting) add(std::string("chroma-siting=") + SitingName(*o.siting));
  if (!o.previewPath.empty()) add("preview=" + o.previewPath);
  if (o.previewFrame != 0) add("preview-frame=" + std::to_string(o.previewFrame));
  if (!o.demoDirectory.empty()) add("demo=" + o.demoDirectory);
  if (o.y4mOutput) add("y4m");
  if (o.help) add("help");
  if (o.version) add("version");
  if (!o.input.empty() || !o.output.empty()) add(o.input + " -> " + o.output);
  return text;
}

// Short options bundled, values attached or after '=', long names cut to
// any unambiguous start, options among the operands: as in GNU tools.
TEST(CliOptions, TheFormsOfGnuTools) {
  struct Case {
    Args args;
    const char* set;
  };
  // In a bundle, the first letter that takes a value uses up the rest: -qmadaptive is -q and then
  // -m with "adaptive". --thres and --threa are the shortest starts that tell --threshold from
  // --threads. In the last row "--" is the value of -f, not the end of the options, so the parse
  // fails on the format.
  const Case cases[] = {
      {{"-qm", "adaptive", "a", "b"}, "quiet mode=adaptive a -> b"},
      {{"-qmadaptive", "a", "b"}, "quiet mode=adaptive a -> b"},
      {{"-qj2", "-fuyvy", "a", "b"}, "quiet format=uyvy threads=2 a -> b"},
      {{"-qt", "9", "-hq"}, "quiet threshold=9 help"},
      {{"--form=uyvy", "--thres", "9", "--threa=3", "--mo", "test", "a", "b"},
       "mode=test format=uyvy threshold=9 threads=3 a -> b"},
      {{"--no", "--fil=bilinear", "a", "b"}, "simd=none filter=bilinear a -> b"},
      {{"--chroma-siting", "top", "a", "b"}, "chroma-siting=top a -> b"},
      {{"--chroma-siting=centre", "a", "b"}, "chroma-siting=centre a -> b"},
      {{"--ch=top", "a", "b"}, "chroma-siting=top a -> b"},
      // auto is the default, and the last value counts.
      {{"--chroma-siting", "auto", "a", "b"}, "a -> b"},
      {{"--chroma-siting", "top", "--chroma-siting=auto", "a", "b"}, "a -> b"},
      {{"--chroma-siting", "centre", "-q", "--chroma-s", "top", "a", "b"},
       "quiet chroma-siting=top a -> b"},
      {{"--demo", "d", "--chroma-siting", "top"}, "chroma-siting=top demo=d"},
      {{"--si=none", "--y4", "a", "-"}, "simd=none y4m a -> -"},
      {{"--qui", "--preview=p.png", "--preview-f", "2", "a", "b"},
       "quiet preview=p.png preview-frame=2 a -> b"},
      // A whole name is no abbreviation of a longer one.
      {{"--preview", "p.png", "a", "b"}, "preview=p.png a -> b"},
      {{"--de", "d"}, "demo=d"},
      {{"--he"}, "help"},
      {{"--vers"}, "version"},
      {{"a", "-q", "b", "-m", "test"}, "quiet mode=test a -> b"},
      {{"-q", "--", "-a", "--b"}, "quiet -a -> --b"},
      {{"-", "-f", "--", "b"}, "unknown format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Options o;
    const Status s = ParseCommandLine(c.args, &o);
    // Rows carry no flag for success or failure. A successful parse must match the whole text, a
    // failed one must contain it in its message, so a row with the wrong outcome fails either way.
    if (s.ok()) {
      EXPECT_EQ(Changed(o), c.set);
    } else {
      EXPECT_NE(s.message().find(c.set), std::string::npos) << s.message();
    }
  }
  // The order of options and operands stays free where the environment
  // asks getopt for POSIX order.
  setenv("POSIXLY_CORRECT", "1", 1);
  Options o;
  // In POSIX order parsing would stop at a, and -q would become a third operand.
  const Status s = ParseCommandLine({"a", "b", "-q"}, &o);
  // Removed before the ASSERT, which returns on failure and would leave the variable set for later
  // tests in this process.
  unsetenv("POSIXLY_CORRECT");
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(Changed(o), "quiet a -> b");
}

TEST(CliOptions, UsageErrorsNameTheOptionAndTheValue) {
  struct Case {
    Args args;
    const char* message;
  };
  // A value may begin with a dash: -1 after -t is read as the threshold and then refused. 256 is a
  // number outside the range, whereas a run of digits too long to convert is reported as not a
  // whole number.
  const Case cases[] = {
      {{}, "missing INPUT and OUTPUT"},
      {{"in.y4m"}, "missing OUTPUT"},
      {{"a", "b", "c"}, "unexpected argument 'c'"},
      {{"--frobnicate", "a", "b"}, "unknown option '--frobnicate'"},
      {{"-x", "a", "b"}, "unknown option '-x'"},
      {{"-qv", "a", "b"}, "unknown option '-v' in '-qv'"},
      {{"-q5", "a", "b"}, "unknown option '-5' in '-q5'"},
      {{"--t", "1", "a", "b"}, "option '--t' is ambiguous: it could be --threshold or --threads"},
      {{"--pre", "p.png", "a", "b"},
       "option '--pre' is ambiguous: it could be --preview or --preview-frame"},
      {{"--f=yuy2", "a", "b"}, "option '--f' is ambiguous: it could be --format or --filter"},
      {{"--=x", "a", "b"}, "unknown option '--=x'"},
      {{"--qui=yes", "a", "b"}, "option --quiet takes no value"},
      {{"a", "b", "-qj"}, "option -j needs a value"},
      {{"a", "b", "--form"}, "option --format needs a value"},
      {{"a", "b", "--preview-f"}, "option --preview-frame needs a value"},
      {{"--quiet=yes", "a", "b"}, "option --quiet takes no value"},
      {{"a", "b", "--format"}, "option --format needs a value"},
      {{"-f", "rgb", "a", "b"}, "unknown format 'rgb': expected yuy2, uyvy, planar422, v210 or p210"},
      {{"-m", "fast", "a", "b"}, "unknown mode 'fast'"},
      {{"--filter", "lanczos", "a", "b"}, "unknown filter 'lanczos': expected bilinear or sharp"},
      {{"--chroma-siting", "left", "a", "b"},
       "unknown chroma siting 'left': expected auto, centre or top"},
      {{"--chroma-siting", "Top", "a", "b"}, "unknown chroma siting 'Top'"},
      {{"--chroma-siting", "center", "a", "b"}, "unknown chroma siting 'center'"},
      {{"--chroma-siting=", "a", "b"}, "unknown chroma siting ''"},
      {{"a", "b", "--chroma-siting"}, "option --chroma-siting needs a value"},
      {{"-t", "256", "a", "b"}, "threshold 256 is outside 0..255"},
      {{"-t", "-1", "a", "b"}, "threshold '-1' is not a whole number in 0..255"},
      {{"-t", "4x", "a", "b"}, "threshold '4x' is not a whole number"},
      {{"-t", "", "a", "b"}, "threshold '' is not a whole number"},
      {{"-t", "99999999999999999999999", "a", "b"}, "is not a whole number in 0..255"},
      {{"-j", "65", "a", "b"}, "thread count 65 is outside 0..64"},
      {{"-j", "-1", "a", "b"}, "thread count '-1' is not a whole number in 0..64"},
      {{"--threads=", "a", "b"}, "thread count '' is not a whole number"},
      {{"--threads", "2.5", "a", "b"}, "thread count '2.5' is not a whole number"},
      {{"a", "b", "-j"}, "option -j needs a value"},
      {{"-f", "yuy2", "a", "b.y4m"}, "format yuy2 cannot go into 'b.y4m'"},
      {{"-f", "uyvy", "a", "b.Y4M"}, "format uyvy cannot go into"},
      {{"-f", "v210", "a", "b.y4m"},
       "format v210 cannot go into a YUV4MPEG2 stream: it holds planar 4:2:2 only (leave out the "
       ".y4m ending of the output name for raw v210 frames)"},
      {{"--y4m", "-f", "p210", "a", "-"}, "format p210 cannot go into a YUV4MPEG2 stream"},
      {{"--preview-frame", "3", "a", "b"}, "--preview-frame needs --preview"},
      {{"--preview", "p.png", "--preview-frame", "x", "a", "b"}, "preview frame 'x'"},
      {{"--preview", "b", "a", "b"}, "the preview and the output are the same file 'b'"},
      {{"--preview", "a", "a", "b"}, "the preview would overwrite the input 'a'"},
      {{"--demo", "d", "a"}, "--demo takes no INPUT or OUTPUT"},
      {{"--demo", "d", "-m", "test"}, "--demo makes its own clip"},
      {{"--demo="}, "--demo needs a directory"},
      {{"--demo", "d", "--y4m"}, "--demo makes its own clip"},
      {{"--y4m", "-f", "yuy2", "a", "-"}, "format yuy2 cannot go into a YUV4MPEG2 stream (--y4m)"},
      {{"--y4m=yes", "a", "b"}, "option --y4m takes no value"},
      {{"a", ""}, "the output name is empty"},
      {{"", "b"}, "the input name is empty"},
      {{"a", "a"}, "the output would overwrite the input 'a'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    Options o;
    const Status s = ParseCommandLine(c.args, &o);
    EXPECT_EQ(s.exitStatus(), kExitUsageError);
    // Looks for a part of the message, so a row may give only the piece that matters, such as
    // "format uyvy cannot go into" without the file name.
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
  }
}

}  // namespace
}  // namespace velvane::cli
