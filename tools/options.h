// SPDX-License-Identifier: MIT
// The command line of velvane.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/converter.h"
#include "core/settings.h"
#include "core/stream_converter.h"
#include "tools/pipeline/frame_converter.h"
#include "tools/status.h"

namespace velvane::cli {

// -m motion: converted through a stream (core/stream_converter.h), each
// frame from its own source and its two neighbours'.
constexpr ConvertMode kModeMotion = static_cast<ConvertMode>(ModeMotion);

// The most worker threads that -j accepts.
constexpr int kMaxThreads = 64;

struct Options {
  std::string input;                 // path, or "-" for standard input
  std::string output;                // path, or "-" for standard output
  bool y4mOutput = false;            // --y4m, or an output name ending in .y4m
  // YUY2, UYVY or Planar, resolved: given, or the default for the output.
  Layout format = Layout::YUY2;
  bool formatGiven = false;  // -f was given (a stream of words changes the default)
  // -f v210 or p210 (format is then planar422); Planar16 otherwise, the
  // layout of a stream of words without them.
  Layout wordLayout = Layout::Planar16;
  std::optional<ConvertMode> mode;   // unset: the stream's interlace tags choose
  uint8_t threshold = 4;
  Filter filter = Filter::Sharp;  // --filter
  // --chroma-siting centre or top; unset (auto): the stream's chroma tag
  // chooses.
  std::optional<Siting> siting;
  // An instruction-set limit (core/routine_choice.h): --simd
  // none|sse2|avx2|avx512|neon (--no-simd is none), or any set when neither is
  // given.
  int32_t instructionSetLimit = kAnyInstructionSet;
  int threads = 0;  // worker threads; 0: one per processor, up to a few
  bool quiet = false;
  std::string previewPath;  // empty: no preview
  int64_t previewFrame = 0;
  std::string demoDirectory;  // non-empty: run the demo instead of converting
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name. Usage errors come back with
// exit status 2 and a message naming the option and the value.
Status ParseCommandLine(const std::vector<std::string>& args, Options* options);

bool IsY4mName(const std::string& path);
const char* FormatName(Layout format);
// The -f name of what the options write: yuy2, uyvy, planar422, v210 or p210.
const char* OutputFormatName(const Options& options);
const char* ModeName(ConvertMode mode);
const char* FilterName(Filter filter);
const char* SitingName(Siting siting);  // "centre" or "top"

std::string HelpText();
std::string VersionText();

}  // namespace velvane::cli
