// SPDX-License-Identifier: MIT
// The vector routine tables as the tests see them: which this build should
// carry (told by the build configuration) and which this processor can run
// (told by the compiler's own processor check, never by the probe under
// test, for every set that check knows; a set it does not know yet is
// asked of the probe). A test of the vector paths runs every table that can run here, so
// a new table is tested without new test code; a twin sweep is one test per
// set, and the test of a set that cannot run here is skipped with the
// reason, so that the run lists it among the tests that did not run.
//
// VELVANE_TESTS_WITHOUT=AVX2 (names of sets, comma-separated) makes the
// twin tests treat those sets as absent from the processor, to try them as
// on a processor without; the converters and the tests of their choice still
// see the real processor.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/routine_choice.h"
#include "kernels/routine_table.h"
#include "kernels/words/word_table.h"

namespace velvane {
// Test names and messages show a set by its name.
inline void PrintTo(InstructionSet set, std::ostream* out) { *out << InstructionSetName(set); }
}  // namespace velvane

namespace velvane_test {

struct VectorSet {
  velvane::InstructionSet set;
  const char* name;
  const velvane::RoutineTable* table;       // as the kernels expose it; null when not built
  const velvane::WordRoutineTable* words;  // the same for words
  bool expected;                       // the build configuration asks for it
  bool processorHas;                   // __builtin_cpu_supports, cpu and system
  bool leftOut;                        // named in VELVANE_TESTS_WITHOUT
};

// Every set above scalar, in the order of the converters' list.
const std::vector<VectorSet>& VectorSets();

// Whether the processor can run `set`, by the compiler's check (Scalar: yes).
bool ProcessorHas(velvane::InstructionSet set);

// The best set a converter on the automatic path must choose here, from the
// build configuration and the compiler's check alone.
velvane::InstructionSet ExpectedBestSet();

// The set the plug-in must choose when the host's flags give SSE2: SSE2 if
// built, AVX2 (or AVX512) where also built and the processor has it.
velvane::InstructionSet ExpectedSetWithHostSse2();

// The tables that can run here (and are not left out). Adds a failure where
// the build lacks a table its configuration asks for, and on x86-64, where
// SSE2 is part of the architecture, where the processor seems to lack it.
// Prints a note, once, naming the sets it leaves out and why.
std::vector<const VectorSet*> RunnableVectorSets();

// Why the twin tests cannot run `set`'s table here, or "" when they can.
std::string WhyNotRunnable(velvane::InstructionSet set);

// A twin test run once per vector set, named by it ("SuiteName.Test/AVX2");
// where that set's table cannot run here it is skipped and says why (after
// the checks of RunnableVectorSets()).
class PerVectorSet : public ::testing::TestWithParam<velvane::InstructionSet> {
 protected:
  void SetUp() override;
  velvane::InstructionSet set() const { return GetParam(); }
};
std::string VectorSetTestName(const ::testing::TestParamInfo<velvane::InstructionSet>& info);

// Scalar, then the sets of RunnableVectorSets().
std::vector<velvane::InstructionSet> RunnableSets();

// What the skipped sets are and why, for the skip message.
std::string NotRunnableText();

// Every instruction set above scalar, in order (SSE2, AVX2, AVX512).
std::vector<velvane::InstructionSet> AllVectorSets();

}  // namespace velvane_test

// Instantiates the tests of a PerVectorSet suite for every vector set.
#define VELVANE_PER_VECTOR_SET(suite)                                                  \
  INSTANTIATE_TEST_SUITE_P(, suite, ::testing::ValuesIn(::velvane_test::AllVectorSets()), \
                           ::velvane_test::VectorSetTestName)
