// The converter's choice of the SSE2 routines: the processor's, unless
// --no-simd asks for scalar code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vector_tables.h"
#include "tests/cli/cli_support.h"
#include "tools/pipeline/frame_converter.h"

namespace velvane::clitest {
namespace {

TEST(CliSimdChoice, FollowsTheProcessorUnlessNoSimd) {
  EXPECT_EQ(cli::UseSse2(false), velvane_test::ExpectedBestSet() != InstructionSet::Scalar);
  EXPECT_FALSE(cli::UseSse2(true));
}

// The progress note names the vector path when it is taken.
TEST(CliSimdChoice, TheNoteSaysWhichPathRan) {
  if (velvane_test::ExpectedBestSet() == InstructionSet::Scalar)
    GTEST_SKIP() << "no vector table can run here: " << velvane_test::NotRunnableText();
  ScratchDirectory dir;
  WriteFile(dir.File("in.y4m"), Y4mStream(16, 8, "Ip", {RandomBytes(Frame420Size(16, 8), 5)}));
  const RunResult simd = RunVelvane({"-m", "interlaced", dir.File("in.y4m"), "-"});
  const RunResult scalar = RunVelvane({"--no-simd", "-m", "interlaced", dir.File("in.y4m"), "-"});
  ASSERT_EQ(simd.exitStatus, 0) << simd.err;
  ASSERT_EQ(scalar.exitStatus, 0) << scalar.err;
  EXPECT_NE(simd.err.find("(SSE2)"), std::string::npos) << simd.err;
  EXPECT_EQ(scalar.err.find("(SSE2)"), std::string::npos) << scalar.err;
}

}  // namespace
}  // namespace velvane::clitest
