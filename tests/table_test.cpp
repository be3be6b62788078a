// SPDX-License-Identifier: MIT
// The routine tables themselves, and the converter's choice of one: every
// vector entry is a routine of its own set (never the scalar one it is
// compared with), the scalar table is complete, and a converter on each path
// runs the entry that the build and the processor call for, by the
// compiler's own processor check.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/converter.h"
#include "core/routine_choice.h"
#include "kernels/routine_table.h"
#include "tests/reference.h"
#include "tests/vector_tables.h"

namespace velvane_test {
namespace {

using velvane::LimitTo;

using velvane::InstructionSet;
using velvane::RoutineEntry;
using velvane::RoutineTable;

const RoutineEntry& Cell(const RoutineTable& t, Mode mode, Layout layout) {
  return t.At(velvane::Filter::Bilinear, static_cast<velvane::Mode>(mode),
              static_cast<velvane::Layout>(layout));
}

// "ConvertProgressiveYUY2" and the like, as the routines are named.
std::string CellName(Mode mode, Layout layout) {
  return std::string("Convert") + ModeName(mode) +
         (layout == Layout::Planar ? "Planar" : LayoutName(layout));
}

TEST(RoutineTables, ScalarTableIsCompleteAndNamedAsTheRoutines) {
  const RoutineTable& scalar = velvane::ScalarRoutines();
  EXPECT_STREQ(scalar.instructionSet, "scalar");
  for (Mode mode : kAllModes) {
    for (Layout layout : kAllLayouts) {
      const RoutineEntry& e = Cell(scalar, mode, layout);
      SCOPED_TRACE(CellName(mode, layout));
      EXPECT_EQ(e.planar != nullptr, layout == Layout::Planar);
      EXPECT_EQ(e.packed != nullptr, layout != Layout::Planar);
      ASSERT_NE(e.name, nullptr);
      EXPECT_EQ(std::string(e.name), CellName(mode, layout));
    }
  }
}

// The name of the routine in a cell of either filter and siting: Test's
// sharp cells hold the bilinear Test routines; top cells are
// "ConvertTop..." and "ConvertSharpTop...".
std::string CellName(velvane::Filter filter, Mode mode, Layout layout,
                     velvane::Siting siting = velvane::Siting::Centre) {
  const std::string rest = CellName(mode, layout).substr(std::strlen("Convert"));
  const bool sharp = filter == velvane::Filter::Sharp && mode != Mode::Test;
  return std::string("Convert") + (sharp ? "Sharp" : "") +
         (siting == velvane::Siting::Top ? "Top" : "") + rest;
}

// Every byte cell of the scalar table at the top siting, named so that grep
// from the table line finds its definition.
TEST(RoutineTables, ScalarTopCellsAreCompleteAndNamed) {
  for (velvane::Filter filter : {velvane::Filter::Bilinear, velvane::Filter::Sharp}) {
    for (Mode mode : kAllModes) {
      for (Layout layout : kAllLayouts) {
        const std::string name = CellName(filter, mode, layout, velvane::Siting::Top);
        SCOPED_TRACE(name);
        const RoutineEntry& e =
            velvane::ScalarRoutines().At(filter, static_cast<velvane::Mode>(mode),
                                         static_cast<velvane::Layout>(layout),
                                         velvane::Siting::Top);
        EXPECT_EQ(e.planar != nullptr, layout == Layout::Planar);
        EXPECT_EQ(e.packed != nullptr, layout != Layout::Planar);
        ASSERT_NE(e.name, nullptr);
        EXPECT_EQ(std::string(e.name), name);
      }
    }
  }
}

// A vector entry that pointed at the scalar routine would make every twin
// test compare scalar code with itself: every cell a set's list gives, of
// either filter and siting, holds the set's own routine of that cell.
TEST(RoutineTables, VectorEntriesAreTheirSetsOwnRoutines) {
  for (const VectorSet& set : VectorSets()) {
    if (set.table == nullptr) continue;
    SCOPED_TRACE(set.name);
    EXPECT_STREQ(set.table->instructionSet, set.name);
    for (velvane::Siting siting : {velvane::Siting::Centre, velvane::Siting::Top}) {
      for (velvane::Filter filter : {velvane::Filter::Bilinear, velvane::Filter::Sharp}) {
        for (Mode mode : kAllModes) {
          for (Layout layout : kAllLayouts) {
            const auto f = filter;
            const auto m = static_cast<velvane::Mode>(mode);
            const auto l = static_cast<velvane::Layout>(layout);
            const RoutineEntry& e = set.table->At(f, m, l, siting);
            if (!e.present()) continue;
            const RoutineEntry& scalar = velvane::ScalarRoutines().At(f, m, l, siting);
            const std::string name = CellName(filter, mode, layout, siting);
            SCOPED_TRACE(name);
            EXPECT_EQ(e.planar != nullptr, layout == Layout::Planar);
            EXPECT_EQ(e.packed != nullptr, layout != Layout::Planar);
            ASSERT_NE(e.name, nullptr);
            EXPECT_EQ(std::string(e.name), name + "_" + set.name);
            EXPECT_TRUE(e.packed != scalar.packed || e.planar != scalar.planar);
          }
        }
      }
    }
  }
  // Every table the build should carry is there.
  RunnableVectorSets();
}

// The processor probe against the compiler's own check.
TEST(RoutineChoice, ProbeAgreesWithTheCompilersCheck) {
  const velvane::CpuFeatures features = velvane::DetectCpuFeatures();
  EXPECT_EQ(features.sse2, ProcessorHas(InstructionSet::Sse2));
  EXPECT_EQ(features.avx2, ProcessorHas(InstructionSet::Avx2));
  EXPECT_EQ(features.avx512, ProcessorHas(InstructionSet::Avx512));
#if defined(__i386__) || defined(__x86_64__)
  __builtin_cpu_init();
  EXPECT_EQ(features.avx512vbmi, features.avx512 && __builtin_cpu_supports("avx512vbmi"));
#endif
#if defined(__x86_64__)
  EXPECT_TRUE(features.sse2) << "SSE2 is part of x86-64";
#endif
}

// VBMI is asked for on its own: AVX-512 without it stops at AVX-512, and the
// VBMI bit alone (without F, BW, VL and the system's consent) gives nothing.
TEST(RoutineChoice, VbmiIsCheckedOnItsOwn) {
  struct FeatureCase {
    bool avx512, avx512vbmi;
    InstructionSet best;
  };
  const FeatureCase cases[] = {{true, true, InstructionSet::Avx512Vbmi},
                               {true, false, InstructionSet::Avx512},
                               {false, true, InstructionSet::Avx2}};
  if (!velvane::InstructionSetBuilt(InstructionSet::Avx512Vbmi))
    GTEST_SKIP() << "this build has no AVX-512 tables";
  for (const FeatureCase& c : cases) {
    velvane::CpuFeatures features;
    features.sse2 = features.avx2 = true;
    features.avx512 = c.avx512;
    features.avx512vbmi = c.avx512vbmi;
    SCOPED_TRACE(std::string("avx512 ") + (c.avx512 ? "on" : "off") + ", vbmi " +
                 (c.avx512vbmi ? "on" : "off"));
    for (int32_t path : {velvane::kAnyInstructionSet, LimitTo(InstructionSet::Avx512)})
      EXPECT_EQ(velvane::BestInstructionSet(velvane::InstructionSetLimit(path), features), c.best);
  }
  // Callers know the VBMI set as AVX-512.
  EXPECT_EQ(LimitTo(InstructionSet::Avx512Vbmi), LimitTo(InstructionSet::Avx512));
  EXPECT_FALSE(velvane::IsInstructionSetLimit(LimitTo(InstructionSet::Neon) + 1));
}

// A composed table takes each cell from the highest set that has it.
TEST(RoutineChoice, ComposedTablesFallBackCellByCell) {
  for (InstructionSet set : {InstructionSet::Scalar, InstructionSet::Sse2, InstructionSet::Avx2}) {
    if (!velvane::InstructionSetBuilt(set)) continue;
    const RoutineTable& composed = velvane::RoutinesFor(set);
    SCOPED_TRACE(velvane::InstructionSetName(set));
    for (Mode mode : kAllModes) {
      for (Layout layout : kAllLayouts) {
        const RoutineEntry* expected = &Cell(velvane::ScalarRoutines(), mode, layout);
        for (const VectorSet& v : VectorSets()) {
          if (v.set > set || v.table == nullptr) continue;
          const RoutineEntry& own = Cell(*v.table, mode, layout);
          if (own.present()) expected = &own;
        }
        const RoutineEntry& got = Cell(composed, mode, layout);
        SCOPED_TRACE(CellName(mode, layout));
        EXPECT_EQ(got.packed, expected->packed);
        EXPECT_EQ(got.planar, expected->planar);
        EXPECT_STREQ(got.name, expected->name);
      }
    }
  }
}

// The routine a converter runs for each cell and path: the entry of the
// best set that the path allows, by the build and the compiler's check; the
// scalar one for planar chroma narrower than 8.
TEST(RoutineChoice, ConvertersRunTheEntryTheirPathCallsFor) {
  struct PathCase {
    int32_t path;
    InstructionSet limit;
  };
  const PathCase paths[] = {{velvane::kAnyInstructionSet, InstructionSet::Neon},
                            {LimitTo(InstructionSet::Scalar), InstructionSet::Scalar},
                            {LimitTo(InstructionSet::Sse2), InstructionSet::Sse2},
                            {LimitTo(InstructionSet::Avx2), InstructionSet::Avx2},
                            {LimitTo(InstructionSet::Avx512), InstructionSet::Avx512Vbmi},
                            {LimitTo(InstructionSet::Neon), InstructionSet::Neon}};
  for (const PathCase& p : paths) {
    InstructionSet expectedSet = InstructionSet::Scalar;
    for (const VectorSet& v : VectorSets())
      if (v.set <= p.limit && v.expected && v.processorHas) expectedSet = v.set;
    for (int32_t width : {64, 15}) {
      for (Layout layout : kAllLayouts) {
        const bool narrow = layout == Layout::Planar && (width + 1) / 2 < 8;
        const InstructionSet set = narrow ? InstructionSet::Scalar : expectedSet;
        for (Mode mode : kAllModes) {
          SCOPED_TRACE("path " + std::to_string(p.path) + ", width " + std::to_string(width) +
                       ", " + CellName(mode, layout));
          velvane::Converter converter({width, 16, static_cast<int32_t>(layout),
                                        static_cast<int32_t>(mode), 4, p.path});
          ASSERT_EQ(converter.status(), velvane::ConverterStatus::Ok);
          EXPECT_EQ(converter.instructionSet(), set);
          // The highest set up to `set` with an entry in this cell.
          const RoutineEntry* expected = &Cell(velvane::ScalarRoutines(), mode, layout);
          for (const VectorSet& v : VectorSets())
            if (v.set <= set && v.table != nullptr && Cell(*v.table, mode, layout).present())
              expected = &Cell(*v.table, mode, layout);
          EXPECT_STREQ(converter.routine().name, expected->name);
          EXPECT_EQ(converter.routine().packed, expected->packed);
          EXPECT_EQ(converter.routine().planar, expected->planar);
        }
      }
    }
  }
}

}  // namespace
}  // namespace velvane_test
