// SPDX-License-Identifier: MIT
// The conversion plan, the data record, and the choice of routine per frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>

#include "core/conversion_plan.h"
#include "core/convert_frame.h"
#include "core/converter.h"
#include "core/routine_choice.h"
#include "core/picture.h"
#include "core/velvane_data.h"
#include "tests/frame_rig.h"
#include "tests/reference.h"
#include "tests/vector_tables.h"

namespace velvane_test {
namespace {

using velvane::InstructionSet;
using velvane::LimitTo;

using velvane::ConversionPlan;
using velvane::ImageGeometry;
using velvane::PictureGeometry;

::testing::AssertionResult GeometryEqual(const ImageGeometry& expected,
                                         const ImageGeometry& actual) {
  // Each entry sets one array of the expected geometry beside the same array of the actual one.
  // The pointers lead into the two arguments and carry no length, so the loop bound of 3 below has
  // to match the array size in ImageGeometry.
  struct Field {
    const char* name;
    const int32_t* e;
    const int32_t* a;
  };
  const Field fields[] = {{"planes", expected.planes, actual.planes},
                          {"widths", expected.widths, actual.widths},
                          {"heights", expected.heights, actual.heights},
                          {"pitches", expected.pitches, actual.pitches},
                          {"modulos", expected.modulos, actual.modulos},
                          {"sizes", expected.sizes, actual.sizes}};
  // The first difference ends the comparison, so the order of the table decides what a failure
  // names: a wrong width is reported before the modulo or size that follows from it.
  for (const Field& f : fields) {
    for (int p = 0; p < 3; ++p) {
      if (f.e[p] != f.a[p]) {
        return ::testing::AssertionFailure()
               << f.name << "[" << p << "]: expected " << f.e[p] << ", got " << f.a[p];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// One row of the table below. The two PictureGeometry values are written as width, height and
// three signed pitches; a packed destination uses the first pitch and leaves the others 0.
struct PlanCase {
  const char* name;
  PictureGeometry source;
  PictureGeometry destination;
  // A modulo is the pitch minus the bytes of a row, and a size counts samples without padding. For
  // 7x9 with pitches 8, 4, 4 the luma modulo is 8 - 7 = 1 and the luma size 7 * 9 = 63, not 8 * 9;
  // chroma rounds up to 4x5 and gives 20.
  ImageGeometry expectedSource;
  // A packed destination keeps its width in pixels, but modulo and size count bytes, four to a
  // pair of columns. 7x9 at pitch 20 has 4 pairs or 16 bytes a row, so modulo 20 - 16 = 4 and size
  // 16 * 9 = 144. With a negative pitch the modulo grows in magnitude: -32 - 32 = -64, which steps
  // from the end of one row to the start of the row before it in memory.
  ImageGeometry expectedDestination;
  int32_t layout;  // an OutputFormat, or a value outside them
};

// {planes, widths, heights, pitches, modulos, sizes}
const PlanCase kPlanCases[] = {
    {"16x8 to YUY2, pitch 32",
     {16, 8, {16, 8, 8}},
     {16, 8, {32, 0, 0}},
     {{0, 0, 0}, {16, 8, 8}, {8, 4, 4}, {16, 8, 8}, {0, 0, 0}, {128, 32, 32}},
     {{0, 0, 0}, {16, 0, 0}, {8, 0, 0}, {32, 0, 0}, {0, 0, 0}, {256, 0, 0}},
     velvane::OutputYUY2},
    {"16x8 to YUY2, pitch 40",
     {16, 8, {16, 8, 8}},
     {16, 8, {40, 0, 0}},
     {{0, 0, 0}, {16, 8, 8}, {8, 4, 4}, {16, 8, 8}, {0, 0, 0}, {128, 32, 32}},
     {{0, 0, 0}, {16, 0, 0}, {8, 0, 0}, {40, 0, 0}, {8, 0, 0}, {256, 0, 0}},
     velvane::OutputYUY2},
    {"16x8 to UYVY, pitch 32",
     {16, 8, {16, 8, 8}},
     {16, 8, {32, 0, 0}},
     {{0, 0, 0}, {16, 8, 8}, {8, 4, 4}, {16, 8, 8}, {0, 0, 0}, {128, 32, 32}},
     {{0, 0, 0}, {16, 0, 0}, {8, 0, 0}, {32, 0, 0}, {0, 0, 0}, {256, 0, 0}},
     velvane::OutputUYVY},
    {"16x8 to planar 4:2:2, pitches 16, 8, 8",
     {16, 8, {16, 8, 8}},
     {16, 8, {16, 8, 8}},
     {{0, 0, 0}, {16, 8, 8}, {8, 4, 4}, {16, 8, 8}, {0, 0, 0}, {128, 32, 32}},
     {{0, 0, 0}, {16, 8, 8}, {8, 8, 8}, {16, 8, 8}, {0, 0, 0}, {128, 64, 64}},
     velvane::OutputPlanar422},
    {"7x9 to YUY2, pitch 20",
     {7, 9, {8, 4, 4}},
     {7, 9, {20, 0, 0}},
     {{0, 0, 0}, {7, 4, 4}, {9, 5, 5}, {8, 4, 4}, {1, 0, 0}, {63, 20, 20}},
     {{0, 0, 0}, {7, 0, 0}, {9, 0, 0}, {20, 0, 0}, {4, 0, 0}, {144, 0, 0}},
     velvane::OutputYUY2},
    {"7x9 to UYVY, pitch 16",
     {7, 9, {7, 4, 4}},
     {7, 9, {16, 0, 0}},
     {{0, 0, 0}, {7, 4, 4}, {9, 5, 5}, {7, 4, 4}, {0, 0, 0}, {63, 20, 20}},
     {{0, 0, 0}, {7, 0, 0}, {9, 0, 0}, {16, 0, 0}, {0, 0, 0}, {144, 0, 0}},
     velvane::OutputUYVY},
    {"7x9 to planar 4:2:2, pitches 10, 6, 5",
     {7, 9, {8, 4, 4}},
     {7, 9, {10, 6, 5}},
     {{0, 0, 0}, {7, 4, 4}, {9, 5, 5}, {8, 4, 4}, {1, 0, 0}, {63, 20, 20}},
     {{0, 0, 0}, {7, 4, 4}, {9, 9, 9}, {10, 6, 5}, {3, 2, 1}, {63, 36, 36}},
     velvane::OutputPlanar422},
    {"16x8 bottom-up source and destination",
     {16, 8, {-16, -8, -12}},
     {16, 8, {-32, 0, 0}},
     {{0, 0, 0}, {16, 8, 8}, {8, 4, 4}, {-16, -8, -12}, {-32, -16, -20}, {128, 32, 32}},
     {{0, 0, 0}, {16, 0, 0}, {8, 0, 0}, {-32, 0, 0}, {-64, 0, 0}, {256, 0, 0}},
     velvane::OutputYUY2},
    {"16x8 bottom-up planar destination",
     {16, 8, {16, 8, 8}},
     {16, 8, {-16, -8, -9}},
     {{0, 0, 0}, {16, 8, 8}, {8, 4, 4}, {16, 8, 8}, {0, 0, 0}, {128, 32, 32}},
     {{0, 0, 0}, {16, 8, 8}, {8, 8, 8}, {-16, -8, -9}, {-32, -16, -17}, {128, 64, 64}},
     velvane::OutputPlanar422},
    {"4x8 with pitches of different planes",
     {4, 8, {20, 12, 16}},
     {4, 8, {12, 0, 0}},
     {{0, 0, 0}, {4, 2, 2}, {8, 4, 4}, {20, 12, 16}, {16, 10, 14}, {32, 8, 8}},
     {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}, {4, 0, 0}, {64, 0, 0}},
     velvane::OutputYUY2},
    {"destination of unknown layout 3",
     {16, 8, {16, 8, 8}},
     {16, 8, {16, 8, 8}},
     {{0, 0, 0}, {16, 8, 8}, {8, 4, 4}, {16, 8, 8}, {0, 0, 0}, {128, 32, 32}},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
     3},
    {"destination of unknown layout -1",
     {7, 9, {8, 4, 4}},
     {7, 9, {32, 16, 16}},
     {{0, 0, 0}, {7, 4, 4}, {9, 5, 5}, {8, 4, 4}, {1, 0, 0}, {63, 20, 20}},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
     -1},
};

TEST(BuildConversionPlan, KnownGeometries) {
  for (const PlanCase& c : kPlanCases) {
    SCOPED_TRACE(c.name);
    ConversionPlan plan;
    std::memset(&plan, 0x5A, sizeof(plan));  // a stale plan must be replaced whole
    // The two halves are expected to be independent: for layouts 3 and -1 the source geometry is
    // still filled in, while the destination geometry comes out all zero.
    plan = velvane::BuildConversionPlan(c.source, c.destination, c.layout);
    // EXPECT rather than ASSERT lets one run report both halves of a case, and then go on to the
    // other cases.
    EXPECT_TRUE(GeometryEqual(c.expectedSource, plan.source)) << "source";
    EXPECT_TRUE(GeometryEqual(c.expectedDestination, plan.destination)) << "destination";
    // The plug-in's layout codes are its own to write.
    EXPECT_EQ(plan.layoutCodes, 0u);
  }
}

TEST(VelvaneData, StartsWithDefaultsAndNoFlagLines) {
  static_assert(std::is_polymorphic<TAMRO_VelvaneData>::value, "");
  static_assert(std::has_virtual_destructor<TAMRO_VelvaneData>::value, "");
  const TAMRO_VelvaneData data;
  EXPECT_EQ(data.settings.outputFormat, 0);
  EXPECT_EQ(data.settings.convertMode, 0);
  EXPECT_EQ(data.settings.threshold, 4);
  // Null stands for a line that is not held; FreeFlagLines has to bring the record back to this
  // same state.
  for (uint8_t* line : data.flagLines.line) EXPECT_EQ(line, nullptr);
}

TEST(VelvaneData, AllocatesAndFreesThreeSeparateFlagLines) {
  TAMRO_VelvaneData data;
  ASSERT_TRUE(data.AllocateFlagLines(40));
  for (uint8_t* line : data.flagLines.line) {
    ASSERT_NE(line, nullptr);
    std::memset(line, 0x33, 40);  // the whole line is usable
  }
  // Three comparisons cover each pair of lines. Three pointers into overlapping storage could
  // still differ, but equal ones would mean that two lines share their bytes.
  EXPECT_NE(data.flagLines.line[0], data.flagLines.line[1]);
  EXPECT_NE(data.flagLines.line[1], data.flagLines.line[2]);
  EXPECT_NE(data.flagLines.line[0], data.flagLines.line[2]);
  // A second start replaces the lines (a leak here shows under LeakSanitizer).
  ASSERT_TRUE(data.AllocateFlagLines(7));
  // The second allocation asks for 7 bytes where the first had 40, so the fill must use the new
  // length; 40 here would run past the end.
  for (uint8_t* line : data.flagLines.line) std::memset(line, 0x44, 7);
  data.FreeFlagLines();
  // The pointers must be reset as well as freed, because both the second FreeFlagLines call and
  // the destructor look at them again.
  for (uint8_t* line : data.flagLines.line) EXPECT_EQ(line, nullptr);
  data.FreeFlagLines();  // freeing nothing is harmless
  // Allocating after a free shows that the record can be started again, and it leaves lines in
  // place for the destructor to deal with.
  ASSERT_TRUE(data.AllocateFlagLines(4));
  // Destruction frees what is still held.
}

// Each record owns its flag lines. If a copy took over the pointers, two destructors would free
// the same memory, so a copy has to start with null lines.
TEST(VelvaneData, CopyTakesPlanAndSettingsButNoFlagLines) {
  TAMRO_VelvaneData original;
  // The plan and the settings get values other than the defaults (2, 3 and 77 against 0, 0 and 4),
  // so a copy that was merely default-constructed would fail the comparisons.
  original.plan =
      velvane::BuildConversionPlan({7, 9, {8, 4, 4}}, {7, 9, {10, 6, 5}}, velvane::OutputPlanar422);
  original.settings.outputFormat = 2;
  original.settings.convertMode = 3;
  original.settings.threshold = 77;
  ASSERT_TRUE(original.AllocateFlagLines(7));
  // The addresses are noted before the copy is made, so that the checks at the end can tell the
  // original's own lines from replaced ones.
  uint8_t* const held[3] = {original.flagLines.line[0], original.flagLines.line[1],
                            original.flagLines.line[2]};
  {
    // The inner block ends the copy's life before the original is looked at again; without it the
    // copy's destructor would run only after the last check.
    const TAMRO_VelvaneData copy(original);
    // Comparing bytes covers a field added to the plan later without a change here. It also
    // compares padding bytes, should the plan ever have some.
    EXPECT_EQ(std::memcmp(&copy.plan, &original.plan, sizeof(ConversionPlan)), 0);
    EXPECT_EQ(copy.settings.outputFormat, 2);
    EXPECT_EQ(copy.settings.convertMode, 3);
    EXPECT_EQ(copy.settings.threshold, 77);
    for (uint8_t* line : copy.flagLines.line) EXPECT_EQ(line, nullptr);
  }
  // Destroying the copy left the original's lines alone.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(original.flagLines.line[i], held[i]);
    // Writing to the lines, not just comparing pointers, lets a memory checker notice a line that
    // the copy's destructor had freed.
    std::memset(original.flagLines.line[i], 0x55, 7);
  }
}

// ConvertFrame on guarded planes. Frames of 16x12 have one detecting group.
constexpr uint8_t kUntouched = 0x5C;

::testing::AssertionResult Untouched(const Frame422& frame) {
  // This works only if the frame was run with kUntouched as its fill value, since that value is
  // what marks a byte as unwritten.
  for (int32_t p = 0; p < frame.planeCount(); ++p) {
    for (size_t i = 0; i < frame.planes[p].size(); ++i) {
      if (frame.planes[p][i] != kUntouched) {
        return ::testing::AssertionFailure()
               << "plane " << p << " byte " << i << " written (" << int{frame.planes[p][i]}
               << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(ConvertFrame, WritesNothingForUnknownModeLayoutOrEmptyPlan) {
  struct Case {
    const char* name;
    // Each case spoils a single field of an otherwise valid plan or settings record. The lambdas
    // capture nothing, which is what lets them convert to a plain function pointer.
    void (*change)(ConversionPlan&, velvane::Settings&);
  };
  const Case cases[] = {
      {"convertMode 5", [](ConversionPlan&, velvane::Settings& s) { s.convertMode = 5; }},
      {"convertMode 255", [](ConversionPlan&, velvane::Settings& s) { s.convertMode = 255; }},
      {"outputFormat 3", [](ConversionPlan&, velvane::Settings& s) { s.outputFormat = 3; }},
      {"outputFormat 255", [](ConversionPlan&, velvane::Settings& s) { s.outputFormat = 255; }},
      {"width 0", [](ConversionPlan& p, velvane::Settings&) { p.source.widths[0] = 0; }},
      {"height 0", [](ConversionPlan& p, velvane::Settings&) { p.source.heights[0] = 0; }},
  };
  // A fixed seed gives the same frame on every run, so a failure can be repeated.
  std::mt19937 rng(3);
  FrameRig rig(16, 12, kRigConfigs[0]);
  rig.LoadSource(CombedFrame(16, 12, rng));
  for (const Case& c : cases) {
    for (Layout layout : kAllLayouts) {
      for (Mode mode : kAllModes) {
        for (velvane::InstructionSet set : RunnableSets()) {
          SCOPED_TRACE(std::string(c.name) + ", " + LayoutName(layout) + ", " + ModeName(mode) +
                       ", " + velvane::InstructionSetName(set));
          // Plan and settings are built anew for each run because c.change edits them in place;
          // kept across iterations, a spoiled field would carry over into the next case.
          ConversionPlan plan = rig.Plan(layout);
          velvane::Settings settings = FrameRig::SettingsFor(layout, mode, 4);
          c.change(plan, settings);
          // The layout goes to the rig separately from settings.outputFormat, so the runs with
          // format 3 or 255 still have a destination of a known layout to examine.
          EXPECT_TRUE(Untouched(
              rig.RunWith(plan, settings, velvane::RoutinesFor(set), layout, kUntouched)));
        }
      }
    }
  }
  // One source is loaded for all the runs, so a single check at the end covers every one of them.
  EXPECT_TRUE(rig.SourceIntact());
}

// Every complete table that can run here converts the whole frame in every
// cell, the narrow planar chroma (7) that a converter would send to the
// scalar table included.
TEST(ConvertFrame, EveryTableConvertsEveryCellCompletely) {
  std::mt19937 rng(5);
  // Both widths are odd, so the last pair of a packed row has one luma column of its own: 13
  // columns make 7 pairs and 37 make 19.
  const int32_t sizes[][2] = {{13, 14}, {37, 22}};
  for (const auto& size : sizes) {
    for (const RigConfig& config : kRigConfigs) {
      FrameRig rig(size[0], size[1], config);
      // The generator runs on from one configuration to the next, so each gets a different
      // picture. The order of the loops is thus part of what decides the test data.
      const Frame420 source = CombedFrame(size[0], size[1], rng);
      rig.LoadSource(source);
      for (velvane::InstructionSet set : RunnableSets()) {
        for (Layout layout : kAllLayouts) {
          for (Mode mode : kAllModes) {
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + ", " +
                         LayoutName(layout) + ", " + ModeName(mode) + ", " + Describe(config) +
                         ", " + velvane::InstructionSetName(set));
            const uint8_t threshold = 3;
            // The table is handed straight to the rig, which leaves a converter's own choice of
            // routines out of the test.
            const Frame422 out = rig.RunWith(rig.Plan(layout),
                                             FrameRig::SettingsFor(layout, mode, threshold),
                                             velvane::RoutinesFor(set), layout, kUntouched);
            // Every table is held against the reference rather than against another table, so an
            // error shared by two tables still shows.
            EXPECT_TRUE(FramesEqual(Reference(source, mode, layout, threshold), out));
          }
        }
      }
      EXPECT_TRUE(rig.SourceIntact());
    }
  }
}

// The UYVY routines get the same arguments as the YUY2 ones, so their output
// is the YUY2 output with the bytes of every pair reordered.
TEST(ConvertFrame, UyvyIsYuy2Reordered) {
  std::mt19937 rng(13);
  for (const RigConfig& config : kRigConfigs) {
    FrameRig rig(7, 13, config);
    rig.LoadSource(CombedFrame(7, 13, rng));
    for (Mode mode : kAllModes) {
      SCOPED_TRACE(std::string(ModeName(mode)) + ", " + Describe(config));
      // Both runs use the same loaded source, mode and threshold 2, so the byte order is the one
      // thing that may differ between them.
      const Frame422 yuy2 = rig.Run(mode, Layout::YUY2, 2);
      const Frame422 uyvy = rig.Run(mode, Layout::UYVY, 2);
      // The loop below indexes both planes by the size of the first, so it must not start if the
      // sizes differ.
      ASSERT_EQ(yuy2.planes[0].size(), uyvy.planes[0].size());
      // Four bytes hold two luma samples and one U and V: Y0 U Y1 V in YUY2, U Y0 V Y1 in UYVY.
      // Each byte therefore trades places with its neighbour, 0 with 1 and 2 with 3.
      for (size_t i = 0; i < yuy2.planes[0].size(); i += 4) {
        const uint8_t* a = &yuy2.planes[0][i];
        const uint8_t* b = &uyvy.planes[0][i];
        ASSERT_TRUE(b[0] == a[1] && b[1] == a[0] && b[2] == a[3] && b[3] == a[2])
            << "pair at byte " << i;
      }
    }
  }
}

// Planar Progressive and Interlaced take a chroma width per plane, planar
// Automatic, Test and Adaptive one chroma width (the U plane's) for both.
TEST(ConvertFrame, PlanarChromaWidthsReachTheRoutines) {
  std::mt19937 rng(17);
  // An odd width rounds the chroma width up: 11 luma columns give cw = 6, so a narrowed plane has
  // 5 columns.
  const int32_t w = 11, h = 12, cw = ChromaWidthOf(w);
  FrameRig rig(w, h, kRigConfigs[4]);
  // Chroma and luma avoid the fill byte, so an unwritten sample shows.
  const Frame420 source = BoundedFrame(w, h, 16, 235, rng);
  rig.LoadSource(source);
  struct Narrowed {
    int32_t widthU, widthV;
  };
  // Narrowing one plane at a time, in both directions, tells a routine that takes the U width for
  // both planes from one that takes the V width or the smaller of the two.
  for (const Narrowed& n : {Narrowed{cw, cw - 1}, Narrowed{cw - 1, cw}}) {
    for (Mode mode : kAllModes) {
      SCOPED_TRACE(std::string(ModeName(mode)) + ", chroma widths " + std::to_string(n.widthU) +
                   " and " + std::to_string(n.widthV));
      const bool oneWidth =
          mode == Mode::Automatic || mode == Mode::Test || mode == Mode::Adaptive;
      // Only the source widths of the plan are changed; the output frame keeps all cw columns, so
      // a column left out is still there to be checked.
      ConversionPlan plan = rig.Plan(Layout::Planar);
      plan.source.widths[1] = n.widthU;
      plan.source.widths[2] = n.widthV;
      const Frame422 out = rig.RunWith(plan, FrameRig::SettingsFor(Layout::Planar, mode, 4),
                                       velvane::ScalarRoutines(), Layout::Planar, 0);
      // Columns inside the narrowed width are unaffected for these modes and
      // contents; the last column is written only where its width reaches.
      Frame422 expected = Reference(source, mode, Layout::Planar, 4);
      // With widths 5 and 6, Progressive is expected to write 5 columns of U and 6 of V, but
      // Automatic 5 of each. With widths 6 and 5, Automatic writes 6 columns of V although the V
      // width says 5.
      const int32_t written[3] = {w, n.widthU, oneWidth ? n.widthU : n.widthV};
      for (int p = 1; p < 3; ++p) {
        for (int32_t line = 0; line < h; ++line) {
          // Columns beyond the written width are set to 0, the fill value passed to RunWith above;
          // the two have to change together. Luma, plane 0, is skipped because its width was not
          // narrowed.
          for (int32_t x = written[p]; x < cw; ++x) expected.row(p, line)[x] = 0;
        }
      }
      EXPECT_TRUE(FramesEqual(expected, out));
    }
  }
}

// A plane of `rows` rows of `bytes` at a signed pitch, in storage three
// times its size with the rows in the middle third, so that a converter
// that kept a stale pitch writes wrong bytes rather than outside the storage.
struct PitchedPlane {
  std::vector<uint8_t> storage;
  // Points to picture row 0, which for a negative pitch is the last row in memory. It leads into
  // this object's own storage, so a copied PitchedPlane would still write to the original's rows;
  // hand it on by pointer or reference.
  uint8_t* first = nullptr;
  int32_t pitch = 0, bytes = 0, rows = 0;

  PitchedPlane(int32_t rowBytes, int32_t rowCount, int32_t signedPitch, uint8_t fill)
      : pitch(signedPitch), bytes(rowBytes), rows(rowCount) {
    const size_t span = static_cast<size_t>(std::abs(pitch)) * static_cast<size_t>(rows);
    storage.assign(3 * span, fill);
    // At pitch 78 with 20 rows the span is 1560 bytes and row 0 starts at byte 1560. At pitch -78
    // it starts at 1560 + 1560 - 78 = 3042, and row 19 lands at 3042 - 19 * 78 = 1560, so both
    // directions fill exactly the middle third.
    first = storage.data() + span + (pitch < 0 ? span - std::abs(pitch) : 0);
  }
  // The row number is widened to a signed type before the multiplication, so a negative pitch
  // gives a negative offset instead of wrapping around.
  uint8_t* Row(int32_t r) { return first + static_cast<intptr_t>(r) * pitch; }
};

// Converts `frame` with `converter` on planes of these pitches (source Y,
// U, V; destination 0, 1, 2) and returns the destination.
Frame422 ConvertWithPitches(velvane::Converter& converter, const Frame420& frame, Layout layout,
                            const int32_t pitches[6]) {
  const int32_t w = frame.width, h = frame.height, cw = frame.chromaWidth();
  const int32_t ch = frame.chromaLines();
  // The rows are copied one by one since the frame is tightly packed while these planes have gaps,
  // or run upwards. The fills 1, 2 and 3 differ from plane to plane, so bytes read from the gaps
  // are not the same in each.
  PitchedPlane sy(w, h, pitches[0], 1), su(cw, ch, pitches[1], 2), sv(cw, ch, pitches[2], 3);
  for (int32_t r = 0; r < h; ++r) std::memcpy(sy.Row(r), &frame.y[size_t(r) * w], size_t(w));
  for (int32_t r = 0; r < ch; ++r) {
    std::memcpy(su.Row(r), &frame.u[size_t(r) * cw], size_t(cw));
    std::memcpy(sv.Row(r), &frame.v[size_t(r) * cw], size_t(cw));
  }
  Frame422 out(layout, w, h);
  const bool planar = layout == Layout::Planar;
  PitchedPlane d0(out.bytesPerRow(0), h, pitches[3], 0xA7);
  // A packed layout has no second or third plane. These then shrink to one byte a row at pitch 1
  // merely to be valid objects, and the converter receives null and pitch 0 in their place.
  PitchedPlane d1(planar ? cw : 1, h, planar ? pitches[4] : 1, 0xA7);
  PitchedPlane d2(planar ? cw : 1, h, planar ? pitches[5] : 1, 0xA7);
  const velvane::FramePlanes planes{{sy.first, su.first, sv.first},
                                    {pitches[0], pitches[1], pitches[2]},
                                    {d0.first, planar ? d1.first : nullptr,
                                     planar ? d2.first : nullptr},
                                    {pitches[3], planar ? pitches[4] : 0,
                                     planar ? pitches[5] : 0}};
  // ASSERT would not compile here, because it returns without a value and this function returns a
  // frame. After a failed conversion the 0xA7 fill is returned, and the caller's comparison is
  // reached as well.
  EXPECT_EQ(converter.Convert(planes), velvane::ConverterStatus::Ok);
  PitchedPlane* destination[3] = {&d0, &d1, &d2};
  // Reading back through Row drops the gaps and the direction of the rows, so results made at
  // different pitches can be compared directly.
  for (int p = 0; p < out.planeCount(); ++p)
    for (int32_t r = 0; r < h; ++r)
      std::memcpy(out.row(p, r), destination[p]->Row(r), size_t(out.bytesPerRow(p)));
  return out;
}

// A converter keeps its plan while the pitches stay; changing any one of
// them alone between frames (larger, or the other sign) must give what a
// fresh converter gives, and the reference, on every path.
TEST(Converter, ChangingAnyOnePitchAloneBetweenFramesIsHonoured) {
  const int32_t w = 70, h = 20, cw = ChromaWidthOf(w);
  std::mt19937 rng(23);
  const Frame420 frame = CombedFrame(w, h, rng);
  for (Layout layout : kAllLayouts) {
    const bool planar = layout == Layout::Planar;
    // With w = 70 and cw = 35 the pitches are 78, 40, 46, then 73 for planar or 152 for packed,
    // then 42 and 44. All six differ, so a pitch applied to the wrong plane gives wrong bytes.
    const int32_t base[6] = {w + 8, cw + 5, cw + 11, planar ? w + 3 : 4 * cw + 12, cw + 7, cw + 9};
    // Packed layouts use the three source pitches and one destination pitch; entries 4 and 5 never
    // reach the converter, so changing them would test nothing.
    const int changeable = planar ? 6 : 4;
    for (Mode mode : {Mode::Progressive, Mode::Automatic}) {
      for (int32_t path : {LimitTo(InstructionSet::Scalar), velvane::kAnyInstructionSet}) {
        const Frame422 expected = Reference(frame, mode, layout, 4);
        // This converter lives through all the pitch changes of one layout, mode and path. The
        // conversion at the base pitches right after it gives it a plan that can become stale.
        velvane::Converter reused({w, h, static_cast<int32_t>(layout),
                                   static_cast<int32_t>(mode), 4, path});
        ASSERT_EQ(reused.status(), velvane::ConverterStatus::Ok);
        EXPECT_TRUE(FramesEqual(expected, ConvertWithPitches(reused, frame, layout, base)));
        for (int i = 0; i < changeable; ++i) {
          for (int change : {0, 1}) {
            int32_t pitches[6];
            // Starting from the base each time keeps the change to a single pitch.
            std::copy(base, base + 6, pitches);
            // The first change turns 78 into 94, the second into -78. The latter keeps the
            // distance between rows, so a converter that compared pitches without their sign would
            // miss it.
            pitches[i] = change == 0 ? pitches[i] + 16 : -pitches[i];
            SCOPED_TRACE(std::string(LayoutName(layout)) + " " + ModeName(mode) + " path " +
                         std::to_string(path) + ", pitch " + std::to_string(i) + " " +
                         std::to_string(base[i]) + " -> " + std::to_string(pitches[i]));
            velvane::Converter fresh({w, h, static_cast<int32_t>(layout),
                                      static_cast<int32_t>(mode), 4, path});
            const Frame422 first = ConvertWithPitches(fresh, frame, layout, pitches);
            // The fresh converter is checked against the reference before the reused one is
            // compared with it. If only the next check fails, the kept plan is to blame and not
            // the handling of that pitch.
            EXPECT_TRUE(FramesEqual(expected, first));
            EXPECT_TRUE(FramesEqual(first, ConvertWithPitches(reused, frame, layout, pitches)));
            // And back, which must not keep the changed plan either.
            EXPECT_TRUE(FramesEqual(expected, ConvertWithPitches(reused, frame, layout, base)));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace velvane_test
