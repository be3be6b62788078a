// SPDX-License-Identifier: MIT
// The routines velvane runs: the best the build and the processor allow,
// at most those of --simd's set, scalar for --no-simd; and the note says
// which set the converter chose. What is expected comes from the build
// configuration and the compiler's own processor check, not from the code
// under test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/converter.h"
#include "tests/cli/cli_support.h"
#include "tests/vector_tables.h"
#include "tools/pipeline/frame_converter.h"
#include "tools/options.h"

namespace velvane::clitest {
namespace {

// The set a run on `path` must choose here.
InstructionSet Expected(InstructionSet limit) {
  InstructionSet expected = InstructionSet::Scalar;
  for (const velvane_test::VectorSet& v : velvane_test::VectorSets())
    if (v.set <= limit && v.expected && v.processorHas) expected = v.set;
  return expected;
}

// Which processor a named set belongs to.
enum class Family { Any, X86, Aarch64 };

struct SimdCase {
  std::vector<std::string> options;
  int32_t path;
  InstructionSet limit;
  Family family;
};

const SimdCase kCases[] = {
    {{}, kAnyInstructionSet, InstructionSet::Neon, Family::Any},
    {{"--no-simd"}, LimitTo(InstructionSet::Scalar), InstructionSet::Scalar, Family::Any},
    {{"--simd", "none"}, LimitTo(InstructionSet::Scalar), InstructionSet::Scalar, Family::Any},
    {{"--simd=sse2"}, LimitTo(InstructionSet::Sse2), InstructionSet::Sse2, Family::X86},
    {{"--simd", "avx2"}, LimitTo(InstructionSet::Avx2), InstructionSet::Avx2, Family::X86},
    {{"--simd", "avx512"}, LimitTo(InstructionSet::Avx512), InstructionSet::Avx512Vbmi,
     Family::X86},
    {{"--simd", "neon"}, LimitTo(InstructionSet::Neon), InstructionSet::Neon, Family::Aarch64},
};

// SSE2, AVX2 and AVX-512 are x86 sets, NEON an aarch64 one: a build for another
// processor refuses them by name rather than quietly running scalar code.
constexpr Family kBuildFamily =
#if defined(__i386__) || defined(__x86_64__)
    Family::X86;
#elif defined(__aarch64__)
    Family::Aarch64;
#else
    Family::Any;
#endif

bool RefusedHere(const SimdCase& c) {
  return c.family != Family::Any && c.family != kBuildFamily;
}

// The words the refusal of a case's set contains.
const char* RefusalWords(const SimdCase& c) {
  return c.family == Family::X86 ? "x86 only" : "aarch64 only";
}

TEST(CliSimdChoice, OptionsGiveTheirPathAndConvertersTheirSet) {
  for (const SimdCase& c : kCases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"in.y4m", "out.yuv"});
    cli::Options o;
    if (RefusedHere(c)) {
      const cli::Status refused = cli::ParseCommandLine(args, &o);
      EXPECT_FALSE(refused.ok()) << args[0];
      EXPECT_NE(refused.message().find(RefusalWords(c)), std::string::npos)
          << refused.message();
      continue;
    }
    ASSERT_TRUE(cli::ParseCommandLine(args, &o).ok()) << args[0];
    EXPECT_EQ(o.instructionSetLimit, c.path) << args[0];
    cli::FrameConverter converter(64, 16, Layout::YUY2, 4, o.instructionSetLimit);
    ASSERT_TRUE(converter.ok());
    EXPECT_EQ(converter.instructionSet(), Expected(c.limit)) << args[0];
  }
  cli::Options o;
  const cli::Status bad = cli::ParseCommandLine({"--simd", "avx1024", "in.y4m", "out.yuv"}, &o);
  EXPECT_FALSE(bad.ok());
  EXPECT_NE(bad.message().find("avx1024"), std::string::npos) << bad.message();
}

// The note names the set the converter chose, and nothing for scalar code;
// the bytes are the same on every set. 134 columns: the 64-byte AVX-512
// kernels run a whole vector and a masked rest, in the modes the sharp
// filter's AVX-512 table holds; 12 lines give Automatic a middle group.
TEST(CliSimdChoice, TheNoteSaysWhichSetRan) {
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"),
            Y4mStream(134, 12, "Ip", {RandomBytes(Frame420Size(134, 12), 5)}));
  for (const char* mode : {"interlaced", "progressive", "automatic"}) {
    std::vector<std::string> outputs;
    for (const SimdCase& c : kCases) {
      std::vector<std::string> args = c.options;
      args.insert(args.end(), {"-m", mode, dir.File("in.y4m"), "-"});
      const RunResult r = RunVelvane(args);
      outputs.push_back(r.out);
      if (RefusedHere(c)) {
        EXPECT_EQ(r.exitStatus, 2) << r.err;
        EXPECT_NE(r.err.find(RefusalWords(c)), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        continue;
      }
      ASSERT_EQ(r.exitStatus, 0) << r.err;
      const InstructionSet set = Expected(c.limit);
      for (const char* name : {"(SSE2)", "(AVX2)", "(AVX512)", "(AVX512VBMI)", "(NEON)"}) {
        const bool named = std::string(name) == std::string("(") + InstructionSetName(set) + ")";
        EXPECT_EQ(r.err.find(name) != std::string::npos, named) << name << " in: " << r.err;
      }
    }
    // Case 2 is --simd none.
    for (size_t i = 0; i < outputs.size(); ++i) {
      if (RefusedHere(kCases[i])) continue;
      EXPECT_EQ(outputs[i], outputs[2])
          << mode << ": the bytes differ from --simd none with "
          << (kCases[i].options.empty() ? "no option" : kCases[i].options[0]);
    }
  }
}

}  // namespace
}  // namespace velvane::clitest
