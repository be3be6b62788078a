// SPDX-License-Identifier: MIT
#include "tests/vector_tables.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <string>

#include "core/cpu_features.h"

namespace velvane_test {

namespace {

// Whether VELVANE_TESTS_WITHOUT names `name` among its comma-separated sets.
bool LeftOutByEnvironment(const char* name) {
  const char* list = std::getenv("VELVANE_TESTS_WITHOUT");
  if (list == nullptr) return false;
  std::stringstream items(list);
  for (std::string item; std::getline(items, item, ',');)
    if (item == name) return true;
  return false;
}

// The compiler's own processor check for the sets it knows by name; false
// when it does not know `name` (a set newer than this check, or a processor
// the check does not cover).
bool CompilerKnows(const std::string& name, bool* has) {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_cpu_init();
  if (name == "SSE2") return *has = __builtin_cpu_supports("sse2"), true;
  if (name == "AVX2")
    return *has = __builtin_cpu_supports("sse2") && __builtin_cpu_supports("avx2"), true;
  if (name == "AVX512")
    return *has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                  __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"),
           true;
  if (name == "AVX512VBMI")
    return *has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                  __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                  __builtin_cpu_supports("avx512vbmi"),
           true;
#endif
#if defined(__aarch64__)
  // Advanced SIMD is part of every aarch64 processor.
  if (name == "NEON") return *has = true, true;
#endif
  (void)name;
  (void)has;
  return false;
}

// What the build configuration asks for: the sets with a CMake switch of
// their own are told by it; a set without one is expected where the
// kernels expose it.
bool BuildAsksFor(const std::string& name, bool built) {
  if (name == "SSE2") return VELVANE_EXPECT_SSE2 != 0;
  if (name == "AVX2") return VELVANE_EXPECT_AVX2 != 0;
  if (name == "AVX512" || name == "AVX512VBMI") return VELVANE_EXPECT_AVX512 != 0;
  if (name == "NEON") return VELVANE_EXPECT_NEON != 0;
  return built;
}

VectorSet MakeVectorSet(velvane::InstructionSet set) {
  const char* name = velvane::InstructionSetName(set);
  const velvane::RoutineTable* bytes = velvane::OwnRoutines(set);
  return {set,
          name,
          bytes,
          velvane::OwnWordRoutines(set),
          BuildAsksFor(name, bytes != nullptr),
          ProcessorHas(set),
          LeftOutByEnvironment(name)};
}

}  // namespace

// By the compiler's check where it knows the set; otherwise by the feature
// probe, through the converters' own choice (which also asks for every set
// below).
bool ProcessorHas(velvane::InstructionSet set) {
  if (set == velvane::InstructionSet::Scalar) return true;
  bool has = false;
  if (CompilerKnows(velvane::InstructionSetName(set), &has)) return has;
  return velvane::InstructionSetBuilt(set) &&
         velvane::BestInstructionSet(set, velvane::DetectCpuFeatures()) == set;
}

const std::vector<VectorSet>& VectorSets() {
  static const std::vector<VectorSet> sets = [] {
    std::vector<VectorSet> all;
    for (velvane::InstructionSet set : AllVectorSets()) all.push_back(MakeVectorSet(set));
    return all;
  }();
  return sets;
}

velvane::InstructionSet ExpectedBestSet() {
  velvane::InstructionSet best = velvane::InstructionSet::Scalar;
  for (const VectorSet& s : VectorSets())
    if (s.expected && s.processorHas) best = s.set;
  return best;
}

velvane::InstructionSet ExpectedSetWithHostSse2() {
  if (!VELVANE_EXPECT_SSE2) return velvane::InstructionSet::Scalar;
  if (VELVANE_EXPECT_AVX512 && ProcessorHas(velvane::InstructionSet::Avx512))
    return velvane::InstructionSet::Avx512;
  if (VELVANE_EXPECT_AVX2 && ProcessorHas(velvane::InstructionSet::Avx2))
    return velvane::InstructionSet::Avx2;
  return velvane::InstructionSet::Sse2;
}

std::vector<const VectorSet*> RunnableVectorSets() {
  std::vector<const VectorSet*> runnable;
  if (VectorSets().size() != AllVectorSets().size())
    ADD_FAILURE() << "the tests know " << VectorSets().size() << " vector sets, the converters "
                  << AllVectorSets().size() << ": a set has no entry in VectorSets()";
  for (const VectorSet& s : VectorSets()) {
    if (s.expected && s.table == nullptr)
      ADD_FAILURE() << "the build configuration asks for " << s.name
                    << " but the kernels expose no " << s.name << " table";
    if (!s.expected && s.table != nullptr)
      ADD_FAILURE() << "the kernels expose a " << s.name << " table the build did not ask for";
#if defined(__x86_64__)
    if (s.set == velvane::InstructionSet::Sse2 && !s.processorHas)
      ADD_FAILURE() << "an x86-64 processor without SSE2: the check is broken";
#endif
    if (WhyNotRunnable(s.set).empty()) runnable.push_back(&s);
  }
  // Said once per program, for the run's summary of what did not run.
  static bool said = false;
  for (const VectorSet& s : VectorSets()) {
    const std::string why = WhyNotRunnable(s.set);
    if (!said && !why.empty()) std::printf("[ NOT RUN  ] %s routine table: %s\n", s.name, why.c_str());
  }
  said = true;
  return runnable;
}

std::string WhyNotRunnable(velvane::InstructionSet set) {
  for (const VectorSet& s : VectorSets()) {
    if (s.set != set) continue;
    const std::string name = s.name;
    if (s.table == nullptr) return "this build has no " + name + " table";
    if (!s.processorHas)
      return "this processor lacks " + name + " (by the compiler's check): its table cannot run";
    if (s.leftOut) return name + " is left out by VELVANE_TESTS_WITHOUT";
    return "";
  }
  return "no such vector set";
}

void PerVectorSet::SetUp() {
  RunnableVectorSets();  // fails where the build lacks a table it asks for
  const std::string why = WhyNotRunnable(GetParam());
  if (!why.empty()) GTEST_SKIP() << "the " << velvane::InstructionSetName(GetParam())
                                 << " twins do not run: " << why;
}

std::string VectorSetTestName(const ::testing::TestParamInfo<velvane::InstructionSet>& info) {
  return velvane::InstructionSetName(info.param);
}

std::vector<velvane::InstructionSet> RunnableSets() {
  std::vector<velvane::InstructionSet> sets = {velvane::InstructionSet::Scalar};
  for (const VectorSet* s : RunnableVectorSets()) sets.push_back(s->set);
  return sets;
}

std::vector<velvane::InstructionSet> AllVectorSets() {
  std::vector<velvane::InstructionSet> sets;
  for (int s = 1; s < velvane::kInstructionSets; ++s)
    sets.push_back(static_cast<velvane::InstructionSet>(s));
  return sets;
}

std::string NotRunnableText() {
  std::string text;
  for (const VectorSet& s : VectorSets()) {
    if (!text.empty()) text += "; ";
    text += std::string(s.name) + (s.table == nullptr ? " not in this build" : "") +
            (s.processorHas ? "" : " not on this processor") +
            (s.leftOut ? " left out by VELVANE_TESTS_WITHOUT" : "");
  }
  return text;
}

}  // namespace velvane_test
