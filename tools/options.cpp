/*
 * Turns the command line into an Options value and holds the texts and names shown to the user.
 * ParseCommandLine walks the arguments once, looks each option up in kOptions and passes it to
 * Apply, which checks the value and stores it; names of files are collected on the way. Only after
 * the walk are rules that involve several options checked and the output format settled, so the
 * order of options and operands does not matter to those rules. The first error found is returned
 * as a usage error.
 */
#include "tools/options.h"

#include "core/converter.h"

#include <cctype>

#ifndef VELVANE_VERSION
// Stands in when the build defines no version, so that VersionText still has a string to print.
#define VELVANE_VERSION "unknown"
#endif

namespace velvane::cli {
namespace {

// One row of the option table. takesValue decides whether the parser consumes the following
// argument, so a wrong entry would shift the meaning of everything after it.
struct KnownOption {
  char shortName;  // 0: long form only
  const char* longName;
  bool takesValue;
};

// Each longName needs a branch in Apply, which selects by that name: one without a branch would be
// accepted and do nothing, since Apply ends in Ok.
constexpr KnownOption kOptions[] = {
    {'f', "format", true}, {'m', "mode", true},   {'t', "threshold", true},   {0, "no-simd", false},
    {0, "simd", true},
    {'q', "quiet", false}, {0, "preview", true},  {0, "preview-frame", true}, {0, "demo", true},
    {'h', "help", false},  {0, "version", false}, {0, "y4m", false},     {'j', "threads", true},
    {0, "filter", true},
};

Status Usage(const std::string& message) { return Status::UsageError(message); }

// A whole decimal number in [low, high]; `what` names it in the message.
Status ParseNumber(const std::string& text, int64_t low, int64_t high, const char* what,
                   int64_t* value) {
  const std::string range = std::to_string(low) + ".." + std::to_string(high);
  // Eighteen digits reach at most 999999999999999999, which fits in int64_t, so the loop below
  // cannot overflow. Leading zeros count towards the length.
  if (text.empty() || text.size() > 18) {
    return Usage(std::string(what) + " " + Quote(text) + " is not a whole number in " + range);
  }
  int64_t v = 0;
  for (char c : text) {
    // Signs, spaces and decimal points are refused too, so "-1" is reported as not a whole number
    // rather than as out of range.
    if (c < '0' || c > '9') {
      return Usage(std::string(what) + " " + Quote(text) + " is not a whole number in " + range);
    }
    // For "300" v goes 3, 30, 300; a threshold then fails the 0..255 test below, and *value is
    // left untouched.
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) {
    return Usage(std::string(what) + " " + text + " is outside " + range);
  }
  *value = v;
  return Status::Ok();
}

// Stores one option in *o. The format goes to a separate optional and the preview frame sets a
// flag, so that ParseCommandLine can tell a value that was given from a default. A repeated option
// overwrites the earlier one, and --simd and --no-simd share o->path, so the later of the two
// wins.
Status Apply(const KnownOption& known, const std::string& value, Options* o,
             std::optional<OutputFormat>* format, bool* previewFrameGiven) {
  const std::string name = known.longName;
  if (name == "format") {
    // Clears what an earlier -f may have left: in "-f v210 -f yuy2" the packing must not survive
    // into the second format.
    o->packing = WordPacking::kNone;
    if (value == "yuy2") {
      *format = OutputYUY2;
    } else if (value == "uyvy") {
      *format = OutputUYVY;
    } else if (value == "planar422") {
      *format = OutputPlanar422;
    } else if (value == "v210" || value == "p210") {
      *format = OutputPlanar422;
      // Both are planar 4:2:2 as far as OutputFormat goes; the packing alone tells them apart from
      // planar422 and from each other.
      o->packing = value == "v210" ? WordPacking::kV210 : WordPacking::kP210;
    } else {
      return Usage("unknown format " + Quote(value) +
                   ": expected yuy2, uyvy, planar422, v210 or p210");
    }
  } else if (name == "mode") {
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
    } else {
      return Usage("unknown mode " + Quote(value) +
                   ": expected progressive, interlaced, automatic, test or adaptive");
    }
  } else if (name == "filter") {
    if (value == "bilinear") {
      o->filter = FilterBilinear;
    } else if (value == "sharp") {
      o->filter = FilterSharp;
    } else {
      return Usage("unknown filter " + Quote(value) + ": expected bilinear or sharp");
    }
  } else if (name == "threshold") {
    int64_t t;
    Status s = ParseNumber(value, 0, 255, "threshold", &t);
    if (!s.ok()) return s;
    // The range check has kept t within 0..255, so the narrowing loses nothing.
    o->threshold = static_cast<uint8_t>(t);
  } else if (name == "threads") {
    int64_t n;
    Status s = ParseNumber(value, 0, kMaxThreads, "thread count", &n);
    if (!s.ok()) return s;
    o->threads = static_cast<int>(n);
  } else if (name == "no-simd") {
    o->path = PathScalar;
  } else if (name == "simd") {
    if (value == "none") {
      o->path = PathScalar;
    } else if (value == "sse2") {
      o->path = PathSse2;
    } else if (value == "avx2") {
      o->path = PathAvx2;
    } else {
      return Usage("unknown instruction set " + Quote(value) + ": expected none, sse2 or avx2");
    }
  } else if (name == "quiet") {
    o->quiet = true;
  } else if (name == "preview") {
    // An empty previewPath means that no preview was asked for, so "--preview=" would otherwise be
    // dropped silently.
    if (value.empty()) return Usage("--preview needs a file name");
    o->previewPath = value;
  } else if (name == "preview-frame") {
    // Frame 0 is a valid request as well as the documented default, hence the separate flag to
    // record that the option was given.
    Status s = ParseNumber(value, 0, INT32_MAX, "preview frame", &o->previewFrame);
    if (!s.ok()) return s;
    *previewFrameGiven = true;
  } else if (name == "demo") {
    // An empty demoDirectory means an ordinary conversion, both to the checks in ParseCommandLine
    // and to main, so an empty value cannot be let through.
    if (value.empty()) return Usage("--demo needs a directory");
    o->demoDirectory = value;
  } else if (name == "y4m") {
    o->y4mOutput = true;
  } else if (name == "help") {
    o->help = true;
  } else if (name == "version") {
    o->version = true;
  }
  return Status::Ok();
}

}  // namespace

// Tells whether a name ends in .y4m in any mixture of cases, so "CLIP.Y4M" counts, as does the
// bare name ".y4m".
bool IsY4mName(const std::string& path) {
  // Without this test size() - 4 would wrap round for a shorter name and substr would throw.
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // tolower is undefined for negative values other than EOF, which a plain char holding a
  // non-ASCII byte may be; hence the cast to unsigned char.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".y4m";
}

const char* FormatName(OutputFormat format) {
  switch (format) {
    case OutputYUY2:
      return "yuy2";
    case OutputUYVY:
      return "uyvy";
    case OutputPlanar422:
      return "planar422";
  }
  return "?";
}

const char* FilterName(VerticalFilter filter) {
  return filter == FilterSharp ? "sharp" : "bilinear";
}

// Looks at the packing first, because v210 and p210 both carry OutputPlanar422 as their format and
// would otherwise be called planar422.
const char* OutputFormatName(const Options& options) {
  switch (options.packing) {
    case WordPacking::kV210:
      return "v210";
    case WordPacking::kP210:
      return "p210";
    case WordPacking::kNone:
      break;
  }
  return FormatName(options.format);
}

// The names are the spellings that Apply accepts for --mode, so the two lists have to change
// together.
const char* ModeName(ConvertMode mode) {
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

// Works on a local Options and assigns *options only on success, so after an error the caller's
// value is as it was. Help and version are settled first, then the demo, then the operands and the
// output format.
Status ParseCommandLine(const std::vector<std::string>& args, Options* options) {
  Options o;
  std::optional<OutputFormat> format;
  bool previewFrameGiven = false;
  std::vector<std::string> operands;
  bool optionsEnded = false;

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an operand, meaning a standard stream. An empty argument is one too, so that
    // it gets the message about an empty name further down instead of being taken for an option.
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const KnownOption* known = nullptr;
    std::string value;
    bool valueAttached = false;
    std::string shown;  // the option as the user wrote it, for messages
    // arg has at least two characters here, since "-" alone went to the operands.
    if (arg[1] == '-') {
      std::string name = arg.substr(2);
      // Only the first equals sign splits, so "--preview=a=b.png" names the file "a=b.png".
      const size_t equals = name.find('=');
      if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        valueAttached = true;
      }
      // The whole name has to match: abbreviations such as "--thresh" are unknown options.
      for (const KnownOption& s : kOptions)
        if (name == s.longName) known = &s;
      shown = "--" + name;
    } else {
      for (const KnownOption& s : kOptions)
        if (s.shortName != 0 && arg[1] == s.shortName) known = &s;
      shown = arg.substr(0, 2);
      // The rest of a short option is its value: "-t8" gives "8", while "-t=8" gives "=8", which
      // ParseNumber refuses. "-qh" is reported as unknown, since q takes no value.
      if (known && arg.size() > 2) {
        if (!known->takesValue) known = nullptr;  // no bundling of flags
        value = arg.substr(2);
        valueAttached = true;
      }
    }
    if (!known) return Usage("unknown option " + Quote(arg));
    if (known->takesValue && !valueAttached) {
      if (i + 1 >= args.size()) return Usage("option " + shown + " needs a value");
      // The next argument is taken whatever it looks like, so "--preview -" yields "-", and "-m
      // -q" fails as an unknown mode "-q". The increment keeps the loop from reading it again as
      // an argument of its own.
      value = args[++i];
    } else if (!known->takesValue && valueAttached) {
      return Usage("option " + shown + " takes no value");
    }
    Status s = Apply(*known, value, &o, &format, &previewFrameGiven);
    if (!s.ok()) return s;
  }

  // Leaves before the operand checks, so that --help works without INPUT and OUTPUT. The loop has
  // still read every argument, so a bad option beside --help is an error.
  if (o.help || o.version) {
    *options = o;
    return Status::Ok();
  }
  if (!o.demoDirectory.empty()) {
    if (!operands.empty()) return Usage("--demo takes no INPUT or OUTPUT: " + Quote(operands[0]));
    // The filter, threshold, thread, instruction set and quiet options are not in this list and
    // remain allowed with --demo.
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
  // Compares spellings only; main calls CheckDistinctFiles afterwards for links and other
  // spellings of one file. "-" twice is fine, being standard input on one side and standard output
  // on the other.
  if (o.output == o.input && o.input != "-") {
    return Usage("the output would overwrite the input " + Quote(o.input));
  }
  if (previewFrameGiven && o.previewPath.empty()) {
    return Usage("--preview-frame needs --preview FILE.png");
  }
  // "-" is not exempt here, unlike in the tests against the input: as preview and as output it
  // means the same standard output, where picture and frames would mix.
  if (!o.previewPath.empty() && o.previewPath == o.output) {
    return Usage("the preview and the output are the same file " + Quote(o.output));
  }
  if (!o.previewPath.empty() && o.previewPath == o.input && o.input != "-") {
    return Usage("the preview would overwrite the input " + Quote(o.input));
  }
  // Kept apart from o.y4mOutput, which the next line may also set because of the file name, so
  // that the messages below can blame the flag or the name as fits.
  const bool y4mAsked = o.y4mOutput;
  o.y4mOutput = y4mAsked || (o.output != "-" && IsY4mName(o.output));
  // Has to be recorded from the optional: once o.format is filled in, a default yuy2 looks just
  // like one that was asked for.
  o.formatGiven = format.has_value();
  // Needs its own test, because a packed format has OutputPlanar422 in *format and would pass the
  // format tests below.
  if (o.y4mOutput && o.packing != WordPacking::kNone) {
    return Usage(std::string("format ") + OutputFormatName(o) +
                 " cannot go into a YUV4MPEG2 stream: it holds planar 4:2:2 only (leave out " +
                 (y4mAsked ? "--y4m" : "the .y4m ending of the output name") +
                 " for raw " + OutputFormatName(o) + " frames)");
  }
  if (o.y4mOutput) {
    // Says the same as the next test but names --y4m as the cause. With "-f yuy2 in.y4m out.y4m"
    // and no flag, the next one names the output file instead.
    if (format && *format != OutputPlanar422 && y4mAsked) {
      return Usage(std::string("format ") + FormatName(*format) +
                   " cannot go into a YUV4MPEG2 stream (--y4m): it holds planar 4:2:2 only "
                   "(use -f planar422, or leave out --y4m for raw frames)");
    }
    if (format && *format != OutputPlanar422) {
      return Usage(std::string("format ") + FormatName(*format) + " cannot go into " +
                   Quote(o.output) +
                   ": a .y4m output holds planar 4:2:2 only (use -f planar422, or an output "
                   "name not ending in .y4m for raw frames)");
    }
    // By now the format is either absent or planar 4:2:2, so nothing the user asked for is
    // overridden.
    o.format = OutputPlanar422;
  } else {
    // The input has not been opened, so its sample depth is unknown here; formatGiven stays false
    // when this default is used.
    o.format = format.value_or(OutputYUY2);
  }
  *options = o;
  return Status::Ok();
}

// The defaults, ranges and names in this text are written out by hand, so a change to kOptions or
// to the limits in Apply has to be repeated here.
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
         "        or - for standard input\n"
         "OUTPUT  a name ending in .y4m: a YUV4MPEG2 stream, planar 4:2:2 (C422;\n"
         "        C422p10 and the like for deeper input);\n"
         "        any other name, or - for standard output: raw frames one after\n"
         "        another (ffmpeg: -f rawvideo -pix_fmt yuyv422, uyvy422 or yuv422p),\n"
         "        unless --y4m is given\n"
         "\n"
         "Options:\n"
         "  -f, --format FORMAT    yuy2, uyvy or planar422 (default yuy2; planar422\n"
         "                         for a .y4m output, which takes no other); for\n"
         "                         deeper samples planar422 (the default: words, as\n"
         "                         ffmpeg's yuv422p10le), and for 10 bits also v210\n"
         "                         or p210 (raw frames only)\n"
         "      --y4m              write a YUV4MPEG2 stream, planar 4:2:2, whatever\n"
         "                         the OUTPUT name (- included)\n"
         "  -m, --mode MODE        progressive, interlaced, automatic, test or\n"
         "                         adaptive; without it the stream's interlace tag\n"
         "                         chooses: Ip progressive, It or Ib interlaced, I? or\n"
         "                         none adaptive (automatic with --filter bilinear),\n"
         "                         Im each frame by its own I tag (automatic where\n"
         "                         it is unknown). adaptive decides per block of\n"
         "                         samples from luma and chroma and has no threshold:\n"
         "                         choose it for material that mixes interlaced and\n"
         "                         progressive parts, or whose kind is unknown\n"
         "      --filter FILTER    sharp (the default): 6-tap kernels, the sharpest\n"
         "                         chroma; bilinear: two chroma lines per output\n"
         "                         line, the bytes of the plug-in. test mode shows\n"
         "                         the same marks with either\n"
         "  -t, --threshold N      comb threshold of automatic and test, 0..255\n"
         "                         (default 4)\n"
         "      --simd SET         none, sse2 or avx2: the vector routines of at most\n"
         "                         that set (default: the best the processor has);\n"
         "                         the same bytes on every set\n"
         "      --no-simd          the same as --simd none\n"
         "  -j, --threads N        convert N frames at once on N threads, besides one\n"
         "                         that reads and one that writes; 1: everything on\n"
         "                         one thread; 0 or no -j: one per processor, up to\n"
         "                         4; at most 64\n"
         "  -q, --quiet            no notes and no progress line on standard error\n"
         "      --preview FILE     also write converted frame N as a PNG picture\n"
         "                         (BT.601, limited range)\n"
         "      --preview-frame N  the frame for --preview, counting from 0 (default 0)\n"
         "      --demo DIR         make a synthetic interlaced clip, convert it in all\n"
         "                         four modes and write the clip, the outputs and PNG\n"
         "                         pictures into DIR\n"
         "  -h, --help             show this text\n"
         "      --version          show the version\n"
         "\n"
         "Exit status: 0 done, 1 bad input or output, 2 bad command line.\n";
}

// The first literal is made a std::string because two string literals cannot be joined with +.
std::string VersionText() { return std::string("velvane ") + VELVANE_VERSION + "\n"; }

}  // namespace velvane::cli
