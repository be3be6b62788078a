// The vector routine tables as the tests see them: which this build should
// carry (told by the build configuration) and which this processor can run
// (told by the compiler's own processor check, never by the probe under
// test). A test of the vector paths runs every table that can run here, so
// a new table is tested without new test code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/routine_choice.h"
#include "kernels/routine_table.h"

namespace velvane_test {

struct VectorSet {
  velvane::InstructionSet set;
  const char* name;
  const velvane::RoutineTable* table;  // as the kernels expose it; null when not built
  bool expected;                       // the build configuration asks for it
  bool processorHas;                   // __builtin_cpu_supports, cpu and system
};

// SSE2 and AVX2, in that order.
const std::vector<VectorSet>& VectorSets();

// Whether the processor can run `set`, by the compiler's check (Scalar: yes).
bool ProcessorHas(velvane::InstructionSet set);

// The best set a converter on the automatic path must choose here, from the
// build configuration and the compiler's check alone.
velvane::InstructionSet ExpectedBestSet();

// The set the plug-in must choose when the host's flags give SSE2: SSE2 if
// built, AVX2 where also built and the processor has it.
velvane::InstructionSet ExpectedSetWithHostSse2();

// The tables that can run here. Adds a failure where the build lacks a table
// its configuration asks for, and on x86-64, where SSE2 is part of the
// architecture, where the processor seems to lack it.
std::vector<const VectorSet*> RunnableVectorSets();

// Scalar, then the sets of RunnableVectorSets().
std::vector<velvane::InstructionSet> RunnableSets();

// What the skipped sets are and why, for the skip message.
std::string NotRunnableText();

}  // namespace velvane_test

// Vector routines cannot run where no table can; the test skips and says why.
#define SKIP_WITHOUT_VECTOR_TABLES()                                            \
  if (::velvane_test::RunnableVectorSets().empty())                             \
  GTEST_SKIP() << "no vector table can run here: " << ::velvane_test::NotRunnableText()
