// SPDX-License-Identifier: MIT
#include "tools/options.h"

#include "core/converter.h"

#include <getopt.h>

#include <cctype>
#include <cstring>

#ifndef VELVANE_VERSION
// Turns the argument list into a checked Options, or into a usage error that quotes what the user
// typed. ParseCommandLine runs getopt_long over copies of the arguments: operands are collected,
// refusals go to UnknownOption, and accepted options go to Apply, which fills a draft. After the
// scan, the checks that need several options at once run on that draft, and the output format is
// settled last. The caller's Options is written only on success. The scan uses getopt's global
// variables, so two scans must not overlap.
#define VELVANE_VERSION "unknown"
#endif

// SSE2, AVX2 and AVX-512 exist on x86 processors only, NEON on aarch64 only;
// --simd names the sets of the processor the tool is built for, or none.
#if defined(__i386__) || defined(__x86_64__)
#define VELVANE_X86_SETS 1
#define VELVANE_SIMD_CHOICES "none, sse2, avx2 or avx512"
#else
#define VELVANE_X86_SETS 0
#endif
#if defined(__aarch64__)
#define VELVANE_ARM_SETS 1
#define VELVANE_SIMD_CHOICES "none or neon"
#else
#define VELVANE_ARM_SETS 0
#endif
#if !VELVANE_X86_SETS && !VELVANE_ARM_SETS
#define VELVANE_SIMD_CHOICES "none"
#endif

namespace velvane::cli {
namespace {

// Codes of the options that have no short form.
enum LongOnly : int {
  // Starts above the range of an unsigned char, so that no code here equals a short option's
  // letter; Shown relies on this when it takes a code over 255 for a long-only option.
  kNoSimd = 256,
  kSimd,
  kPreview,
  kPreviewFrame,
  kDemo,
  kVersion,
  kY4m,
  kFilter,
  kChromaSiting,
};

// The flag field is null throughout, so getopt_long returns the last field. Where that is a
// letter, both spellings reach the same case in Apply: "--mode test" and "-m test" both arrive as
// 'm'. The closing entry ends the table for getopt_long, but the loops in this file visit it too
// and therefore test the name for null.
const option kLongOptions[] = {
    {"format", required_argument, nullptr, 'f'},
    {"mode", required_argument, nullptr, 'm'},
    {"threshold", required_argument, nullptr, 't'},
    {"no-simd", no_argument, nullptr, kNoSimd},
    {"simd", required_argument, nullptr, kSimd},
    {"quiet", no_argument, nullptr, 'q'},
    {"preview", required_argument, nullptr, kPreview},
    {"preview-frame", required_argument, nullptr, kPreviewFrame},
    {"demo", required_argument, nullptr, kDemo},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"y4m", no_argument, nullptr, kY4m},
    {"threads", required_argument, nullptr, 'j'},
    {"filter", required_argument, nullptr, kFilter},
    {"chroma-siting", required_argument, nullptr, kChromaSiting},
    {nullptr, 0, nullptr, 0},
};
// '-': operands come back in their place (as code 1), so that every call
// reads from the argument at optind and messages can quote it; ':': a
// missing value comes back as ':', and getopt prints nothing itself.
constexpr char kShortOptions[] = "-:f:m:t:qhj:";

const char* LongName(int code) {
  for (const option& o : kLongOptions)
    if (o.name && o.val == code) return o.name;
  return "?";
}

// The option of `code` as the user wrote it: long or short.
std::string Shown(int code, const std::string& argument) {
  // The code alone cannot tell how an option with two forms was typed, so the start of the
  // argument decides. Code 't' becomes "--threshold" for the argument "--thres" and "-t" for
  // "-qt".
  if (argument.compare(0, 2, "--") == 0 || code > 255) return std::string("--") + LongName(code);
  return std::string("-") + static_cast<char>(code);
}

Status Usage(const std::string& message) { return Status::UsageError(message); }

// A whole decimal number in [low, high]; `what` names it in the message.
Status ParseNumber(const std::string& text, int64_t low, int64_t high, const char* what,
                   int64_t* value) {
  const std::string range = std::to_string(low) + ".." + std::to_string(high);
  // Eighteen digits give at most 999999999999999999, which fits int64_t, so the loop below cannot
  // overflow. Longer text is refused by its length alone, even if it is made of leading zeros.
  if (text.empty() || text.size() > 18) {
    return Usage(std::string(what) + " " + Quote(text) + " is not a whole number in " + range);
  }
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return Usage(std::string(what) + " " + Quote(text) + " is not a whole number in " + range);
    }
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) {
    return Usage(std::string(what) + " " + text + " is outside " + range);
  }
  *value = v;
  // *value is written only on this path, so a caller that passes an uninitialised variable must
  // test the status before reading it.
  return Status::Ok();
}

// Stores one parsed option in the draft *o; when an option with a value is repeated, the last one
// counts. The format goes to a separate optional and --preview-frame also sets a flag, since
// ParseCommandLine must later tell an option left out from one given its default value. Conflicts
// between options are not judged here, because they may come in any order.
Status Apply(int code, const std::string& value, Options* o,
             std::optional<Layout>* format, bool* previewFrameGiven) {
  switch (code) {
    case 'f':
      // Undoes the word layout of an earlier -f. With "-f v210 -f yuy2", V210 would otherwise
      // outlive the second option and OutputFormatName would still say v210.
      o->wordLayout = Layout::Planar16;
      if (value == "yuy2") {
        *format = Layout::YUY2;
      } else if (value == "uyvy") {
        *format = Layout::UYVY;
      } else if (value == "planar422") {
        *format = Layout::Planar;
      } else if (value == "v210" || value == "p210") {
        *format = Layout::Planar;
        o->wordLayout = value == "v210" ? Layout::V210 : Layout::P210;
      } else {
        return Usage("unknown format " + Quote(value) +
                     ": expected yuy2, uyvy, planar422, v210 or p210");
      }
      break;
    case 'm':
      if (value == "progressive") {
        o->mode = ModeProgressive;
      } else if (value == "interlaced") {
        o->mode = ModeInterlaced;
      } else if (value == "automatic") {
        o->mode = ModeAutomatic;
      } else if (value == "test") {
        o->mode = ModeTest;
      } else if (value == "adaptive") {
        o->mode = ModeAdaptive;
      } else if (value == "motion") {
        o->mode = kModeMotion;
      } else {
        return Usage("unknown mode " + Quote(value) +
                     ": expected progressive, interlaced, automatic, test, adaptive or motion");
      }
      break;
    case kFilter:
      if (value == "bilinear") {
        o->filter = Filter::Bilinear;
      } else if (value == "sharp") {
        o->filter = Filter::Sharp;
      } else {
        return Usage("unknown filter " + Quote(value) + ": expected bilinear or sharp");
      }
      break;
    case kChromaSiting:
      if (value == "auto") {
        // Empties the optional, so that a later auto cancels an earlier top; an empty request is
        // what makes ChooseSiting go by the stream's header.
        o->siting.reset();
      } else if (value == "centre") {
        o->siting = Siting::Centre;
      } else if (value == "top") {
        o->siting = Siting::Top;
      } else {
        return Usage("unknown chroma siting " + Quote(value) + ": expected auto, centre or top");
      }
      break;
    case 't': {
      int64_t t;
      Status s = ParseNumber(value, 0, 255, "threshold", &t);
      if (!s.ok()) return s;
      o->threshold = static_cast<uint8_t>(t);
      break;
    }
    case 'j': {
      int64_t n;
      Status s = ParseNumber(value, 0, kMaxThreads, "thread count", &n);
      if (!s.ok()) return s;
      o->threads = static_cast<int>(n);
      break;
    }
    case kNoSimd:
      o->instructionSetLimit = LimitTo(InstructionSet::Scalar);
      break;
    case kSimd:
      // The order of this chain matters: set names of a foreign architecture are caught before the
      // plain name tests, which would accept them on any build. On aarch64, "avx2" stops at the
      // x86 message, "neon" goes on to its own limit, and a name that is not listed reaches the
      // last branch.
      if (value == "none") {
        o->instructionSetLimit = LimitTo(InstructionSet::Scalar);
      } else if (!VELVANE_X86_SETS && (value == "sse2" || value == "avx2" || value == "avx512")) {
        return Usage("instruction set " + Quote(value) +
                     " is x86 only and this velvane is not built for x86: expected "
                     VELVANE_SIMD_CHOICES);
      } else if (!VELVANE_ARM_SETS && value == "neon") {
        return Usage("instruction set " + Quote(value) +
                     " is aarch64 only and this velvane is not built for aarch64: expected "
                     VELVANE_SIMD_CHOICES);
      } else if (value == "sse2") {
        o->instructionSetLimit = LimitTo(InstructionSet::Sse2);
      } else if (value == "avx2") {
        o->instructionSetLimit = LimitTo(InstructionSet::Avx2);
      } else if (value == "avx512") {
        o->instructionSetLimit = LimitTo(InstructionSet::Avx512);
      } else if (value == "neon") {
        o->instructionSetLimit = LimitTo(InstructionSet::Neon);
      } else {
        return Usage("unknown instruction set " + Quote(value) + ": expected " VELVANE_SIMD_CHOICES);
      }
      break;
    case 'q':
      o->quiet = true;
      break;
    case kPreview:
      // An empty previewPath means no preview in the later checks, so "--preview=" would silently
      // count as not given if it were let through.
      if (value.empty()) return Usage("--preview needs a file name");
      o->previewPath = value;
      break;
    case kPreviewFrame: {
      // Zero is a valid frame, so the number cannot show whether the option was given. The flag
      // set below does, and lets ParseCommandLine object to "--preview-frame 0" without --preview.
      Status s = ParseNumber(value, 0, INT32_MAX, "preview frame", &o->previewFrame);
      if (!s.ok()) return s;
      *previewFrameGiven = true;
      break;
    }
    case kDemo:
      if (value.empty()) return Usage("--demo needs a directory");
      o->demoDirectory = value;
      break;
    case kY4m:
      o->y4mOutput = true;
      break;
    case 'h':
      o->help = true;
      break;
    case kVersion:
      o->version = true;
      break;
  }
  return Status::Ok();
}

// What getopt refused in `argument`: an unknown or ambiguous long option, a
// value given to a long option that takes none, or an unknown letter.
Status UnknownOption(const std::string& argument, int code) {
  if (argument.compare(0, 2, "--") == 0) {
    // getopt_long leaves the option's own code in optopt when it knew the name but met a value the
    // option does not take: "--quiet=1" arrives with 'q'. For an unknown or ambiguous name the
    // code is 0.
    if (code != 0) return Usage("option " + Shown(code, argument) + " takes no value");
    // Without an '=', find returns npos, and npos - 2 is still far beyond the length, so substr
    // takes the whole rest. "--thr=8" gives "thr".
    const std::string name = argument.substr(2, argument.find('=') - 2);
    // getopt_long reports unknown and ambiguous names alike, so the prefix match is repeated to
    // tell them apart. "--thr" fits two entries and is listed as "--threshold or --threads". An
    // empty name, as in "--=x", would fit every entry and is kept out.
    std::vector<std::string> candidates;
    for (const option& o : kLongOptions)
      if (o.name && !name.empty() && std::strncmp(o.name, name.c_str(), name.size()) == 0)
        candidates.push_back(std::string("--") + o.name);
    if (candidates.size() > 1) {
      std::string list;
      for (size_t i = 0; i < candidates.size(); ++i)
        list += (i == 0 ? "" : i + 1 == candidates.size() ? " or " : ", ") + candidates[i];
      return Usage("option " + Quote("--" + name) + " is ambiguous: it could be " + list);
    }
    return Usage("unknown option " + Quote(argument));
  }
  const std::string letter = std::string("-") + static_cast<char>(code);
  // In a bundle the letter alone is hard to find, so the argument is added: "-qx" is quoted whole
  // beside -x, while "-x" has size 2 and is not repeated.
  return Usage("unknown option " + Quote(letter) +
               (argument.size() > 2 ? " in " + Quote(argument) : std::string()));
}

}  // namespace

// Letter case is ignored, so CLIP.Y4M counts, and so does a bare ".y4m". Shorter names must leave
// early, since size() - 4 would wrap round.
bool IsY4mName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // tolower takes only EOF and values that an unsigned char can hold; where char is signed, the
  // bytes of a UTF-8 name above 127 would be negative without the inner cast.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".y4m";
}

const char* FormatName(Layout format) {
  switch (format) {
    case Layout::YUY2:
      return "yuy2";
    case Layout::UYVY:
      return "uyvy";
    case Layout::Planar:
      return "planar422";
    default:
      return "?";
  }
}

const char* FilterName(Filter filter) { return filter == Filter::Sharp ? "sharp" : "bilinear"; }

const char* SitingName(Siting siting) { return siting == Siting::Top ? "top" : "centre"; }

const char* OutputFormatName(const Options& options) {
  // The word layout is asked before the format, which Apply sets to Planar for both of these:
  // going by the format would print planar422 for v210.
  if (options.wordLayout == Layout::V210) return "v210";
  if (options.wordLayout == Layout::P210) return "p210";
  return FormatName(options.format);
}

const char* ModeName(ConvertMode mode) {
  if (mode == kModeMotion) return "motion";
  switch (mode) {
    case ModeProgressive:
      return "progressive";
    case ModeInterlaced:
      return "interlaced";
    case ModeAutomatic:
      return "automatic";
    case ModeTest:
      return "test";
    case ModeAdaptive:
      return "adaptive";
  }
  return "?";
}

Status ParseCommandLine(const std::vector<std::string>& args, Options* options) {
  Options o;
  std::optional<Layout> format;
  bool previewFrameGiven = false;
  std::vector<std::string> operands;

  // getopt_long reads C strings; these copies live as long as it runs.
  std::vector<std::string> copies;
  copies.reserve(args.size() + 1);
  copies.push_back("velvane");
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken only once copies is complete, because growth of the vector could move
  // the strings and leave them dangling.
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  optind = 0;  // a fresh scan, also when called again
  opterr = 0;
  for (;;) {
    // Every call starts at the argument at optind, or goes on inside it.
    const int at = optind == 0 ? 1 : optind;
    // Fetched before the call, because getopt_long moves optind past an argument it has finished,
    // while the messages need the one it was reading. Inside a bundle such as -qx optind stays
    // put, so both letters see the same argument. At the end the index reaches argc, hence the
    // empty string.
    const std::string argument = at < argc ? copies[size_t(at)] : std::string();
    const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
    if (code == -1) break;
    if (code == 1) {
      operands.push_back(optarg);
      continue;
    }
    if (code == ':') return Usage("option " + Shown(optopt, argument) + " needs a value");
    if (code == '?') return UnknownOption(argument, optopt);
    // optarg is null for an option without a value, and a std::string must not be built from a
    // null pointer.
    Status s = Apply(code, optarg ? optarg : "", &o, &format, &previewFrameGiven);
    if (!s.ok()) return s;
  }
  // After "--", the rest are operands.
  for (int i = optind; i < argc; ++i) operands.push_back(copies[size_t(i)]);

  // Tested after the scan, so that --help excuses missing operands and conflicting options, but
  // not a misspelt option elsewhere on the line.
  if (o.help || o.version) {
    *options = o;
    return Status::Ok();
  }
  if (!o.demoDirectory.empty()) {
    if (!operands.empty()) return Usage("--demo takes no INPUT or OUTPUT: " + Quote(operands[0]));
    // These are the settings the demo fixes for itself. Options not tested here, such as --filter
    // or --threads, stay in the draft and reach the caller.
    if (o.mode || format || o.y4mOutput || !o.previewPath.empty() || previewFrameGiven) {
      return Usage(
          "--demo makes its own clip and outputs: it takes no --mode, --format, --y4m or "
          "--preview");
    }
    *options = o;
    return Status::Ok();
  }
  if (operands.size() < 2) {
    return Usage(operands.empty() ? "missing INPUT and OUTPUT" : "missing OUTPUT");
  }
  if (operands.size() > 2) return Usage("unexpected argument " + Quote(operands[2]));
  o.input = operands[0];
  o.output = operands[1];
  if (o.input.empty()) {
    return Usage("the input name is empty: give a file, or - for standard input");
  }
  if (o.output.empty()) {
    return Usage("the output name is empty: give a file, or - for standard output");
  }
  // "-" is exempt, since it stands for standard input in one place and standard output in the
  // other. Names are compared as typed, character by character.
  if (o.output == o.input && o.input != "-") {
    return Usage("the output would overwrite the input " + Quote(o.input));
  }
  if (previewFrameGiven && o.previewPath.empty()) {
    return Usage("--preview-frame needs --preview FILE.png");
  }
  // Both names are outputs, so unlike the tests against the input this one makes no exception for
  // "-".
  if (!o.previewPath.empty() && o.previewPath == o.output) {
    return Usage("the preview and the output are the same file " + Quote(o.output));
  }
  if (!o.previewPath.empty() && o.previewPath == o.input && o.input != "-") {
    return Usage("the preview would overwrite the input " + Quote(o.input));
  }
  // Kept apart because the next line merges two grounds for a YUV4MPEG2 stream, the option and the
  // name's ending, and the messages below tell the user which of them to drop.
  const bool y4mAsked = o.y4mOutput;
  o.y4mOutput = y4mAsked || (o.output != "-" && IsY4mName(o.output));
  // Recorded now because o.format gets a value on both paths below, after which a default YUY2
  // would look like a requested one.
  o.formatGiven = format.has_value();
  // Needs a test of its own: v210 and p210 are stored with the format Planar and would pass the
  // format tests that follow.
  if (o.y4mOutput && o.wordLayout != Layout::Planar16) {
    return Usage(std::string("format ") + OutputFormatName(o) +
                 " cannot go into a YUV4MPEG2 stream: it holds planar 4:2:2 only (leave out " +
                 (y4mAsked ? "--y4m" : "the .y4m ending of the output name") +
                 " for raw " + OutputFormatName(o) + " frames)");
  }
  if (o.y4mOutput) {
    // The next test finds the same conflict but gives other advice: "-f yuy2 --y4m" with out.raw
    // is told to leave out --y4m, "-f yuy2" with out.y4m to use another name. This one must come
    // first, as the next would match both.
    if (format && *format != Layout::Planar && y4mAsked) {
      return Usage(std::string("format ") + FormatName(*format) +
                   " cannot go into a YUV4MPEG2 stream (--y4m): it holds planar 4:2:2 only "
                   "(use -f planar422, or leave out --y4m for raw frames)");
    }
    if (format && *format != Layout::Planar) {
      return Usage(std::string("format ") + FormatName(*format) + " cannot go into " +
                   Quote(o.output) +
                   ": a .y4m output holds planar 4:2:2 only (use -f planar422, or an output "
                   "name not ending in .y4m for raw frames)");
    }
    o.format = Layout::Planar;
  } else {
    o.format = format.value_or(Layout::YUY2);
  }
  *options = o;
  return Status::Ok();
}

// The text is kept by hand: names, choices, limits and defaults are not derived from kLongOptions
// or Apply, so a change there must be repeated here. It is the same on every build, which is why
// --simd lists the sets of both architectures while the error messages name only those of the
// build.
std::string HelpText() {
  return "Usage: velvane [options] INPUT OUTPUT\n"
         "       velvane --demo DIR\n"
         "\n"
         "Converts a YUV4MPEG2 stream of 4:2:0 frames (8 bits, or 9 to 16 bits a\n"
         "sample) to 4:2:2 at the same depth. Luma is copied; chroma is upsampled\n"
         "vertically.\n"
         "\n"
         "INPUT   a YUV4MPEG2 file (420jpeg, 420mpeg2, 420paldv or 420; 420p9,\n"
         "        420p10, 420p12, 420p14 or 420p16 in 16-bit little-endian words),\n"
         "        or - for standard input; other video files through ffmpeg:\n"
         "        ffmpeg -i FILE -f yuv4mpegpipe - | velvane - OUTPUT\n"
         "OUTPUT  a name ending in .y4m: a YUV4MPEG2 stream, planar 4:2:2 (C422;\n"
         "        C422p10 and the like for deeper input);\n"
         "        any other name, or - for standard output: raw frames one after\n"
         "        another (ffmpeg: -f rawvideo -pix_fmt yuyv422, uyvy422 or yuv422p),\n"
         "        unless --y4m is given; never a terminal, which velvane refuses\n"
         "\n"
         "Options (short ones may be bundled, as -qm adaptive; a value follows the\n"
         "option, or '=' after a long one; a long one may be cut to any start that\n"
         "names it alone, as --thres 8):\n"
         "  -f, --format FORMAT    yuy2, uyvy or planar422 (default yuy2; planar422\n"
         "                         for a .y4m output, which takes no other); for\n"
         "                         deeper samples planar422 (the default: words, as\n"
         "                         ffmpeg's yuv422p10le), and for 10 bits also v210\n"
         "                         or p210 (raw frames only)\n"
         "      --y4m              write a YUV4MPEG2 stream, planar 4:2:2, whatever\n"
         "                         the OUTPUT name (- included)\n"
         "  -m, --mode MODE        progressive, interlaced, automatic, test,\n"
         "                         adaptive or motion; without it the stream's\n"
         "                         interlace tag chooses: Ip progressive, It or Ib\n"
         "                         interlaced, I? or none adaptive (automatic with\n"
         "                         --filter bilinear), Im each frame by its own I\n"
         "                         tag (automatic where it is unknown). adaptive\n"
         "                         decides per block of samples from how far the\n"
         "                         fields stand apart in luma and has no threshold:\n"
         "                         choose it for material that mixes interlaced and\n"
         "                         progressive parts, or whose kind is unknown.\n"
         "                         motion rebuilds each interlaced field's chroma\n"
         "                         from the neighbouring frames' fields moved by\n"
         "                         the motion of luma (8-bit, sharp filter, centre\n"
         "                         siting only; top field first)\n"
         "      --filter FILTER    sharp (the default): 6-tap kernels, the sharpest\n"
         "                         chroma; bilinear: two chroma lines per output\n"
         "                         line, the bytes of the plug-in. test mode shows\n"
         "                         the same marks with either\n"
         "      --chroma-siting S  auto (the default), centre or top: where the\n"
         "                         input's chroma lines sit. centre: chroma line k\n"
         "                         half-way between lines 2k and 2k+1 (MPEG-2,\n"
         "                         JPEG); top: on line 2k (BT.2020 UHD and HDR).\n"
         "                         auto: top for a 420paldv stream (C420paldv or\n"
         "                         XYSCSS=420PALDV), else centre; streams of 9 to\n"
         "                         16 bits carry no siting, so auto is centre\n"
         "                         there. The chroma columns stay as they are\n"
         "  -t, --threshold N      comb threshold of automatic and test, 0..255\n"
         "                         (default 4)\n"
         "      --simd SET         none, sse2, avx2 or avx512 (x86), none or neon\n"
         "                         (aarch64): the vector routines of at most that\n"
         "                         set (default: the best the processor has); the\n"
         "                         same bytes on every set\n"
         "      --no-simd          the same as --simd none\n"
         "  -j, --threads N        convert N frames at once on N threads, besides one\n"
         "                         that reads and one that writes; 1: everything on\n"
         "                         one thread; 0 or no -j: one per processor, up to\n"
         "                         4; at most 64\n"
         "  -q, --quiet            no notes and no progress line on standard error\n"
         "                         (where it is a terminal, the progress line shows\n"
         "                         the frame, fps, the time elapsed and, for a file,\n"
         "                         the time left)\n"
         "      --preview FILE     also write converted frame N as a PNG picture\n"
         "                         (BT.601; full range where the stream's header\n"
         "                         says XCOLORRANGE=FULL, else limited range)\n"
         "      --preview-frame N  the frame for --preview, counting from 0 (default 0)\n"
         "      --demo DIR         make a synthetic interlaced clip, convert it in all\n"
         "                         four modes and write the clip, the outputs and PNG\n"
         "                         pictures into DIR\n"
         "  -h, --help             show this text\n"
         "      --version          show the version\n"
         "\n"
         "Exit status: 0 done, 1 bad input or output, 2 bad command line.\n";
}

// A build that does not define VELVANE_VERSION prints "velvane unknown".
std::string VersionText() { return std::string("velvane ") + VELVANE_VERSION + "\n"; }

}  // namespace velvane::cli
