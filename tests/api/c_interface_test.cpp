// SPDX-License-Identifier: MIT
// The C interface against the plain reference for every layout, mode and
// path, on guarded planes with both pitch signs; every refusal and its text;
// failed allocations; and a caller written in C.
#include "velvane/velvane.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/conversion_plan.h"
#include "core/converter.h"
#include "core/routine_choice.h"
#include "core/picture.h"
#include "tests/api/c_caller.h"
#include "tests/frame_rig.h"
#include "tests/guarded_planes.h"
#include "tests/api/allocation_sweep.h"
#include "tests/reference.h"
#include "tests/sharp_reference.h"
#include "tests/vector_tables.h"

namespace velvane_test {
namespace {

// Goes by enumerator name rather than by cast, so the layouts reach the C interface correctly
// whatever the numbers behind the test's own enum. A value outside the enum falls past the switch
// and gives -1, which create refuses as an unknown layout.
int LayoutValue(Layout layout) {
  switch (layout) {
    case Layout::YUY2: return VELVANE_LAYOUT_YUY2;
    case Layout::UYVY: return VELVANE_LAYOUT_UYVY;
    case Layout::Planar: return VELVANE_LAYOUT_PLANAR422;
  }
  return -1;
}

// Translates by name, as LayoutValue does; -1 for a value outside the enum is a mode that both
// create and set_mode refuse. Most tests pass the result on to ReferenceBytes, which turns it back
// into a Mode.
int ModeValue(Mode mode) {
  switch (mode) {
    case Mode::Progressive: return VELVANE_MODE_PROGRESSIVE;
    case Mode::Interlaced: return VELVANE_MODE_INTERLACED;
    case Mode::Automatic: return VELVANE_MODE_AUTOMATIC;
    case Mode::Test: return VELVANE_MODE_TEST;
    case Mode::Adaptive: return VELVANE_MODE_ADAPTIVE;
  }
  return -1;
}

// What the plain reference makes of `source`: every path is held to it.
Frame422 ReferenceBytes(const Frame420& source, Layout layout, int mode, int threshold) {
  // This cast undoes ModeValue only while the test's Mode enumerators carry the same numbers as
  // the VELVANE_MODE constants. The threshold is cut to a byte, so callers must keep it within 0
  // to 255: 256 would silently become 0.
  return Reference(source, static_cast<Mode>(mode), layout, static_cast<uint8_t>(threshold));
}

// Source and destination planes of one size on guard pages, converted
// through the C interface.
class CPlanes : public GuardedFrame {
 public:
  using GuardedFrame::GuardedFrame;

  // Overwrites the destination before converting, so bytes of an earlier frame cannot pass for new
  // output and a byte the converter leaves out keeps the fill value. The status is returned
  // unchecked for the caller to assert, and the caller then fetches the picture with
  // ReadDestination.
  velvane_status Convert(velvane_converter* converter, Layout layout, uint8_t fill) {
    FillDestination(layout, fill);
    if (layout == Layout::Planar) {
      return velvane_convert(converter, source(0).base(), source(0).pitch(), source(1).base(),
                             source(1).pitch(), source(2).base(), source(2).pitch(),
                             planar(0).base(), planar(0).pitch(), planar(1).base(),
                             planar(1).pitch(), planar(2).base(), planar(2).pitch());
    }
    // A packed layout has a single destination, so the U and V destinations go in as null with
    // pitch 0, and the converter must accept that.
    return velvane_convert(converter, source(0).base(), source(0).pitch(), source(1).base(),
                           source(1).pitch(), source(2).base(), source(2).pitch(),
                           packed().base(), packed().pitch(), nullptr, 0, nullptr, 0);
  }
};

// Frees the converter at the end of a scope.
struct Owned {
  // Starts as null so that the destructor has a valid argument even if create never stores
  // anything. A failing ASSERT returns from the test at once, and the destructor then still frees
  // whatever was made.
  velvane_converter* converter = nullptr;
  ~Owned() { velvane_converter_destroy(converter); }
};

// Stops at the first byte that differs. A frame without bytes counts as filled, so the answer says
// something only for a picture that has some.
bool Filled(const Frame422& frame, uint8_t value) {
  for (int p = 0; p < frame.planeCount(); ++p) {
    for (uint8_t byte : frame.planes[p]) {
      if (byte != value) return false;
    }
  }
  return true;
}

TEST(CInterface, FramesEqualTheReferenceInEveryLayoutModeAndPath) {
  struct Size {
    int32_t width, height;
  };
  // Smallest, odd sizes, heights off the multiples of 4, and widths past the
  // vector steps.
  const Size sizes[] = {{4, 8}, {7, 9}, {16, 12}, {33, 18}, {70, 21}};
  std::mt19937 rng(12);
  for (const Size& size : sizes) {
    const Frame420 frame = CombedFrame(size.width, size.height, rng);
    for (const RigConfig& config : kRigConfigs) {
      CPlanes planes(size.width, size.height, config);
      planes.LoadSource(frame);
      for (Layout layout : kAllLayouts) {
        for (Mode mode : kAllModes) {
          for (int path : {VELVANE_PATH_AUTOMATIC, VELVANE_PATH_SCALAR, VELVANE_PATH_SSE2,
                           VELVANE_PATH_AVX2, VELVANE_PATH_AVX512, VELVANE_PATH_NEON}) {
            SCOPED_TRACE(SizeName(size.width, size.height) + " " + LayoutName(layout) + " " +
                         ModeName(mode) + " path " + std::to_string(path) + ", " +
                         Describe(config));
            SetCrashContext("C interface frame");
            Owned owned;
            ASSERT_EQ(velvane_converter_create(size.width, size.height, LayoutValue(layout),
                                               ModeValue(mode), 3, path, &owned.converter),
                      VELVANE_OK);
            ASSERT_EQ(velvane_convert(owned.converter, nullptr, 0, nullptr, 0, nullptr, 0,
                                      nullptr, 0, nullptr, 0, nullptr, 0),
                      VELVANE_ERROR_NULL_PLANE);
            ASSERT_EQ(planes.Convert(owned.converter, layout, 0xA5), VELVANE_OK);
            EXPECT_TRUE(FramesEqual(ReferenceBytes(frame, layout, ModeValue(mode), 3),
                                    planes.ReadDestination(layout)));
          }
        }
      }
      EXPECT_TRUE(planes.SourceIntact());
    }
  }
}

TEST(CInterface, PathChoiceFollowsTheProcessor) {
  Owned automatic, scalar;
  ASSERT_EQ(velvane_converter_create(64, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4,
                                     VELVANE_PATH_AUTOMATIC, &automatic.converter),
            VELVANE_OK);
  // The second converter differs from the first only in its path, so a different answer about
  // vector code can come only from the path choice.
  ASSERT_EQ(velvane_converter_create(64, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4,
                                     VELVANE_PATH_SCALAR, &scalar.converter),
            VELVANE_OK);
  // By the build configuration and the compiler's processor check, not by
  // the probe under test.
  EXPECT_EQ(velvane_converter_uses_simd(automatic.converter) != 0,
            ExpectedBestSet() != velvane::InstructionSet::Scalar);
  EXPECT_EQ(velvane_converter_uses_simd(scalar.converter), 0);
  EXPECT_EQ(velvane_converter_uses_simd(nullptr), 0);
  // The queries have no status to return, so a null converter gets a neutral answer instead: no
  // vector code, an empty routine name, and -1, which is no path that create accepts.
  EXPECT_EQ(velvane_converter_path(nullptr), -1);
  EXPECT_STREQ(velvane_converter_routine(nullptr), "");
}

// Each path runs the set it allows where the build carries it and the
// processor (by the compiler's check) has it, and the routine it reports is
// that set's entry for the cell, or the entry below where the set has none.
TEST(CInterface, EachPathReportsTheSetAndRoutineItRuns) {
  struct PathCase {
    int path;
    velvane::InstructionSet limit;
  };
  const PathCase paths[] = {{VELVANE_PATH_AUTOMATIC, velvane::InstructionSet::Neon},
                            {VELVANE_PATH_SCALAR, velvane::InstructionSet::Scalar},
                            {VELVANE_PATH_SSE2, velvane::InstructionSet::Sse2},
                            {VELVANE_PATH_AVX2, velvane::InstructionSet::Avx2},
                            {VELVANE_PATH_AVX512, velvane::InstructionSet::Avx512Vbmi},
                            {VELVANE_PATH_NEON, velvane::InstructionSet::Neon}};
  for (const PathCase& p : paths) {
    velvane::InstructionSet expected = velvane::InstructionSet::Scalar;
    for (const VectorSet& v : VectorSets())
      if (v.set <= p.limit && v.expected && v.processorHas) expected = v.set;
    const int expectedPath = expected == velvane::InstructionSet::Neon     ? VELVANE_PATH_NEON
                             : expected >= velvane::InstructionSet::Avx512 ? VELVANE_PATH_AVX512
                             : expected == velvane::InstructionSet::Avx2 ? VELVANE_PATH_AVX2
                             : expected == velvane::InstructionSet::Sse2 ? VELVANE_PATH_SSE2
                                                                         : VELVANE_PATH_SCALAR;
    for (Layout layout : kAllLayouts) {
      Owned owned;
      ASSERT_EQ(velvane_converter_create(64, 16, LayoutValue(layout), VELVANE_MODE_PROGRESSIVE,
                                         4, p.path, &owned.converter),
                VELVANE_OK);
      for (Mode mode : kAllModes) {
        SCOPED_TRACE("path " + std::to_string(p.path) + ", " + LayoutName(layout) + ", " +
                     ModeName(mode));
        ASSERT_EQ(velvane_converter_set_mode(owned.converter, ModeValue(mode)), VELVANE_OK);
        EXPECT_EQ(velvane_converter_path(owned.converter), expectedPath);
        EXPECT_EQ(velvane_converter_uses_simd(owned.converter) != 0,
                  expectedPath != VELVANE_PATH_SCALAR);
        const auto f = velvane::Filter::Bilinear;
        const auto m = static_cast<velvane::Mode>(mode);
        const auto l = static_cast<velvane::Layout>(layout);
        const char* name = velvane::ScalarRoutines().At(f, m, l).name;
        for (const VectorSet& v : VectorSets())
          if (v.set <= expected && v.table != nullptr && v.table->At(f, m, l).present())
            name = v.table->At(f, m, l).name;
        EXPECT_STREQ(velvane_converter_routine(owned.converter), name);
      }
    }
  }
}

// One converter through a run of frames whose mode and threshold change in
// between: every frame is made with the settings of its own call.
TEST(CInterface, ModeAndThresholdChangesReachTheNextFrame) {
  const int32_t w = 37, h = 24;
  std::mt19937 rng(7);
  const Frame420 frame = CombedFrame(w, h, rng);
  for (Layout layout : kAllLayouts) {
    SCOPED_TRACE(LayoutName(layout));
    CPlanes planes(w, h, kRigConfigs[2]);
    planes.LoadSource(frame);
    Owned owned;
    ASSERT_EQ(velvane_converter_create(w, h, LayoutValue(layout), VELVANE_MODE_PROGRESSIVE, 4,
                                       VELVANE_PATH_AUTOMATIC, &owned.converter),
              VELVANE_OK);
    struct Step {
      int mode, threshold;
    };
    // The first step repeats the settings from create, and each later one changes exactly one of
    // the two: from {AUTOMATIC, 4} to {AUTOMATIC, 0} only the threshold moves, from {AUTOMATIC,
    // 255} to {TEST, 255} only the mode. A setter without effect is therefore not hidden by the
    // other. Keep this when adding steps.
    const Step steps[] = {{VELVANE_MODE_PROGRESSIVE, 4}, {VELVANE_MODE_AUTOMATIC, 4},
                          {VELVANE_MODE_AUTOMATIC, 0},   {VELVANE_MODE_AUTOMATIC, 255},
                          {VELVANE_MODE_TEST, 255},      {VELVANE_MODE_TEST, 1},
                          {VELVANE_MODE_INTERLACED, 1},  {VELVANE_MODE_PROGRESSIVE, 1}};
    // Gathers the different outputs; equal ones collapse into one entry. Without this count, a
    // picture that looks the same under all settings would let the comparisons pass without
    // testing the setters.
    std::set<std::vector<uint8_t>> distinct;
    for (const Step& step : steps) {
      SCOPED_TRACE("mode " + std::to_string(step.mode) + " threshold " +
                   std::to_string(step.threshold));
      ASSERT_EQ(velvane_converter_set_mode(owned.converter, step.mode), VELVANE_OK);
      ASSERT_EQ(velvane_converter_set_threshold(owned.converter, step.threshold), VELVANE_OK);
      ASSERT_EQ(planes.Convert(owned.converter, layout, 0), VELVANE_OK);
      const Frame422 out = planes.ReadDestination(layout);
      EXPECT_TRUE(
          FramesEqual(ReferenceBytes(frame, layout, step.mode, step.threshold), out));
      // The modes differ in how they make the chroma lines, so planar output is told apart by its
      // U plane. Packed output holds everything in plane 0.
      distinct.insert(out.planes[layout == Layout::Planar ? 1 : 0]);
    }
    // The content makes the threshold matter, so the steps above say something.
    EXPECT_GE(distinct.size(), 5u);
  }
}

// A new converter is bilinear, as in version 1.0; the filter, like the mode,
// reaches the next frame, and the sharp frames are the reference's in every
// layout, mode and path, on guarded planes with both pitch signs.
TEST(CInterface, FilterChangesReachTheNextFrame) {
  const int32_t w = 70, h = 21;
  std::mt19937 rng(17);
  const Frame420 frame = CombedFrame(w, h, rng);
  for (const RigConfig& config : {kRigConfigs[1], kRigConfigs[5]}) {
    CPlanes planes(w, h, config);
    planes.LoadSource(frame);
    for (Layout layout : kAllLayouts) {
      for (int path : {VELVANE_PATH_AUTOMATIC, VELVANE_PATH_SCALAR}) {
        Owned owned;
        ASSERT_EQ(velvane_converter_create(w, h, LayoutValue(layout), VELVANE_MODE_PROGRESSIVE, 3,
                                           path, &owned.converter),
                  VELVANE_OK);
        // Every round makes a bilinear frame, then a sharp one, then switches back. In the first
        // round no filter has been set yet, so its first frame tests the default; in later rounds
        // the first frame tests the return from sharp.
        for (Mode mode : kAllModes) {
          SCOPED_TRACE(std::string(LayoutName(layout)) + " " + ModeName(mode) +
                       (path == VELVANE_PATH_SCALAR ? " scalar, " : " automatic path, ") +
                       Describe(config));
          ASSERT_EQ(velvane_converter_set_mode(owned.converter, ModeValue(mode)), VELVANE_OK);
          ASSERT_EQ(planes.Convert(owned.converter, layout, 0x5A), VELVANE_OK);
          EXPECT_TRUE(FramesEqual(ReferenceBytes(frame, layout, ModeValue(mode), 3),
                                  planes.ReadDestination(layout)));
          ASSERT_EQ(velvane_converter_set_filter(owned.converter, VELVANE_FILTER_SHARP),
                    VELVANE_OK);
          ASSERT_EQ(planes.Convert(owned.converter, layout, 0xA5), VELVANE_OK);
          EXPECT_TRUE(FramesEqual(SharpReference(frame, mode, layout, 3),
                                  planes.ReadDestination(layout)));
          // Without this reset the next mode's first frame would be sharp and would not match the
          // bilinear reference.
          ASSERT_EQ(velvane_converter_set_filter(owned.converter, VELVANE_FILTER_BILINEAR),
                    VELVANE_OK);
        }
      }
    }
    EXPECT_TRUE(planes.SourceIntact());
  }
}

TEST(CInterface, RefusedSetupsSayWhyAndMakeNothing) {
  struct Case {
    int width, height, layout, mode, threshold, path;
    velvane_status expected;
  };
  const Case cases[] = {
      {4, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_OK},
      {3, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_TOO_SMALL},
      {4, 7, VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_TEST, 4, 0, VELVANE_ERROR_TOO_SMALL},
      {0, 0, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_TOO_SMALL},
      {-16, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_TOO_SMALL},
      {16, INT_MIN, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_TOO_SMALL},
      {65536, 32768, VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_PROGRESSIVE, 4, 0,
       VELVANE_ERROR_TOO_LARGE},
      {INT_MAX, 8, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_TOO_LARGE},
      {8, INT_MAX, VELVANE_LAYOUT_UYVY, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_TOO_LARGE},
      // Planar luma would fit 31 bits; the packed rows, twice as long, do not.
      {1 << 26, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_TOO_LARGE},
      {16, 16, 3, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_UNKNOWN_LAYOUT},
      {16, 16, -1, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_UNKNOWN_LAYOUT},
      {16, 16, 256, VELVANE_MODE_PROGRESSIVE, 4, 0, VELVANE_ERROR_UNKNOWN_LAYOUT},
      {16, 16, VELVANE_LAYOUT_YUY2, 6, 4, 0, VELVANE_ERROR_UNKNOWN_MODE},
      {16, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_MOTION, 4, 0, VELVANE_ERROR_NEEDS_STREAM},
      {16, 16, VELVANE_LAYOUT_YUY2, -1, 4, 0, VELVANE_ERROR_UNKNOWN_MODE},
      {16, 16, VELVANE_LAYOUT_YUY2, 256, 4, 0, VELVANE_ERROR_UNKNOWN_MODE},
      {16, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_AUTOMATIC, 256, 0, VELVANE_ERROR_BAD_THRESHOLD},
      {16, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_AUTOMATIC, -1, 0, VELVANE_ERROR_BAD_THRESHOLD},
      {16, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_AUTOMATIC, 255, 6, VELVANE_ERROR_UNKNOWN_PATH},
      {16, 16, VELVANE_LAYOUT_YUY2, VELVANE_MODE_AUTOMATIC, 0, -1, VELVANE_ERROR_UNKNOWN_PATH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " layout " +
                 std::to_string(c.layout) + " mode " + std::to_string(c.mode) + " threshold " +
                 std::to_string(c.threshold) + " path " + std::to_string(c.path));
    velvane_converter* converter = reinterpret_cast<velvane_converter*>(&converter);
    EXPECT_EQ(velvane_converter_create(c.width, c.height, c.layout, c.mode, c.threshold, c.path,
                                       &converter),
              c.expected);
    EXPECT_EQ(converter == nullptr, c.expected != VELVANE_OK);
    velvane_converter_destroy(converter);
  }
  EXPECT_EQ(velvane_converter_create(16, 16, 0, 0, 4, 0, nullptr), VELVANE_ERROR_NULL_ARGUMENT);
}

TEST(CInterface, RefusedFramesWriteNothing) {
  const int32_t w = 20, h = 12, cw = 10;
  std::mt19937 rng(3);
  const Frame420 frame = RandomFrame(w, h, rng);
  for (Layout layout : kAllLayouts) {
    SCOPED_TRACE(LayoutName(layout));
    const bool planar = layout == Layout::Planar;
    CPlanes planes(w, h, kRigConfigs[0]);
    planes.LoadSource(frame);
    Owned owned;
    ASSERT_EQ(velvane_converter_create(w, h, LayoutValue(layout), VELVANE_MODE_INTERLACED, 4,
                                       VELVANE_PATH_AUTOMATIC, &owned.converter),
              VELVANE_OK);
    const uint8_t* src[3] = {planes.source(0).base(), planes.source(1).base(),
                             planes.source(2).base()};
    // Bytes in one row of each destination: 20, 10 and 10 for planar, and 4 * 10 = 40 for packed,
    // whose other two entries are unused. The too-short pitches below are derived from these.
    const int32_t rowBytes[3] = {planar ? w : 4 * cw, planar ? cw : 0, planar ? cw : 0};
    GuardedPlane* dstPlanes[3] = {planar ? &planes.planar(0) : &planes.packed(),
                                  planar ? &planes.planar(1) : nullptr,
                                  planar ? &planes.planar(2) : nullptr};
    struct Frame {
      const char* what;
      const uint8_t* src[3];
      int32_t srcPitch[3];
      uint8_t* dst[3];
      int32_t dstPitch[3];
      velvane_status expected;
    };
    // Each refused frame below is a copy of this one with a single argument spoilt, so the
    // expected status can be traced to that argument. The plane addresses and real pitches are
    // filled in by the two loops that follow.
    Frame good{"", {src[0], src[1], src[2]}, {w, cw, cw}, {}, {}, VELVANE_OK};
    for (int p = 0; p < 3; ++p) {
      good.dst[p] = dstPlanes[p] ? dstPlanes[p]->base() : nullptr;
      good.dstPitch[p] = dstPlanes[p] ? dstPlanes[p]->pitch() : 0;
    }
    for (int p = 0; p < 3; ++p) good.srcPitch[p] = planes.source(p).pitch();
    std::vector<Frame> refused;
    for (int p = 0; p < 3; ++p) {
      Frame f = good;
      f.what = "null source plane";
      f.src[p] = nullptr;
      f.expected = VELVANE_ERROR_NULL_PLANE;
      refused.push_back(f);
    }
    // Only the destinations the layout uses are spoilt. A packed converter ignores the other two,
    // so bad values there would not be refused.
    for (int p = 0; p < (planar ? 3 : 1); ++p) {
      Frame f = good;
      f.what = "null destination plane";
      f.dst[p] = nullptr;
      f.expected = VELVANE_ERROR_NULL_PLANE;
      refused.push_back(f);
      // For packed rows of 40 bytes the first two pitches are 39 and -39, so rows would overlap in
      // either direction. INT_MAX / 4 over 12 rows goes far past 2 GB. INT_MIN has no positive
      // counterpart in 32 bits, so a check that simply negates it would go wrong.
      for (int32_t pitch : {rowBytes[p] - 1, -(rowBytes[p] - 1), 0, INT_MAX / 4, INT_MIN}) {
        // Starts again from the good frame; otherwise the null pointer set above would remain and
        // the expected status would no longer be about the pitch.
        f = good;
        f.what = "destination pitch that overlaps rows or spans 2 GB";
        f.dstPitch[p] = pitch;
        f.expected = VELVANE_ERROR_BAD_PITCH;
        refused.push_back(f);
      }
    }
    for (int p = 0; p < 3; ++p) {
      // Even the chroma planes, with only 6 lines, are stretched too far: 5 steps of 536870911
      // bytes make 2684354555, past the 31-bit limit of 2147483647.
      for (int32_t pitch : {INT_MAX / 4, -(INT_MAX / 4), INT_MIN}) {
        Frame f = good;
        f.what = "source pitch that spans 2 GB";
        f.srcPitch[p] = pitch;
        f.expected = VELVANE_ERROR_BAD_PITCH;
        refused.push_back(f);
      }
    }
    for (const Frame& f : refused) {
      SCOPED_TRACE(f.what);
      // Refilled before each refused call, so a stray write is reported under the frame that
      // caused it and does not carry over to the next.
      for (GuardedPlane* plane : dstPlanes) {
        if (plane) plane->Fill(0x5A);
      }
      EXPECT_EQ(velvane_convert(owned.converter, f.src[0], f.srcPitch[0], f.src[1], f.srcPitch[1],
                                f.src[2], f.srcPitch[2], f.dst[0], f.dstPitch[0], f.dst[1],
                                f.dstPitch[1], f.dst[2], f.dstPitch[2]),
                f.expected);
      EXPECT_TRUE(Filled(planes.ReadDestination(layout), 0x5A)) << "a refused frame was written";
    }
    // A packed destination ignores U and V whatever they hold; the converter
    // still works after every refusal above.
    const Frame422 expected = ReferenceBytes(frame, layout, VELVANE_MODE_INTERLACED, 4);
    uint8_t* ignored = planar ? good.dst[1] : nullptr;
    // For packed layouts the U and V pitches are -7 and INT_MIN, values a planar destination would
    // be refused for, and the call must still succeed. Planar layouts get their real pitches.
    EXPECT_EQ(velvane_convert(owned.converter, good.src[0], good.srcPitch[0], good.src[1],
                              good.srcPitch[1], good.src[2], good.srcPitch[2], good.dst[0],
                              good.dstPitch[0], planar ? good.dst[1] : ignored,
                              planar ? good.dstPitch[1] : -7, good.dst[2],
                              planar ? good.dstPitch[2] : INT_MIN),
              VELVANE_OK);
    EXPECT_TRUE(FramesEqual(expected, planes.ReadDestination(layout)));
  }
}

TEST(CInterface, RefusedSettingsChangeNothing) {
  const int32_t w = 24, h = 16;
  std::mt19937 rng(5);
  const Frame420 frame = CombedFrame(w, h, rng);
  CPlanes planes(w, h, kRigConfigs[1]);
  planes.LoadSource(frame);
  Owned owned;
  ASSERT_EQ(velvane_converter_create(w, h, VELVANE_LAYOUT_UYVY, VELVANE_MODE_TEST, 2,
                                     VELVANE_PATH_SCALAR, &owned.converter),
            VELVANE_OK);
  for (int mode : {6, 7, -1, 256, INT_MAX}) {
    EXPECT_EQ(velvane_converter_set_mode(owned.converter, mode), VELVANE_ERROR_UNKNOWN_MODE)
        << mode;
  }
  EXPECT_EQ(velvane_converter_set_mode(owned.converter, VELVANE_MODE_MOTION),
            VELVANE_ERROR_NEEDS_STREAM);
  for (int threshold : {256, -1, 300, INT_MIN}) {
    EXPECT_EQ(velvane_converter_set_threshold(owned.converter, threshold),
              VELVANE_ERROR_BAD_THRESHOLD)
        << threshold;
  }
  for (int filter : {2, -1, INT_MAX}) {
    EXPECT_EQ(velvane_converter_set_filter(owned.converter, filter), VELVANE_ERROR_UNKNOWN_FILTER)
        << filter;
  }
  ASSERT_EQ(planes.Convert(owned.converter, Layout::UYVY, 0), VELVANE_OK);
  EXPECT_TRUE(FramesEqual(ReferenceBytes(frame, Layout::UYVY, VELVANE_MODE_TEST, 2),
                          planes.ReadDestination(Layout::UYVY)));
}

TEST(CInterface, NullConverterIsRefusedEverywhere) {
  uint8_t plane[64] = {};
  EXPECT_EQ(velvane_converter_set_mode(nullptr, VELVANE_MODE_INTERLACED),
            VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_converter_set_threshold(nullptr, 4), VELVANE_ERROR_NULL_ARGUMENT);
  EXPECT_EQ(velvane_converter_set_filter(nullptr, VELVANE_FILTER_SHARP),
            VELVANE_ERROR_NULL_ARGUMENT);
  // The planes are real memory, so the status must name the null converter and not a null plane.
  EXPECT_EQ(velvane_convert(nullptr, plane, 4, plane, 2, plane, 2, plane, 8, nullptr, 0, nullptr,
                            0),
            VELVANE_ERROR_NULL_ARGUMENT);
  // There is no status to compare; the test passes here if destroying null does nothing and
  // returns.
  velvane_converter_destroy(nullptr);
}

TEST(CInterface, EveryStatusHasItsOwnText) {
  const velvane_status all[] = {
      VELVANE_OK,                   VELVANE_ERROR_NULL_ARGUMENT, VELVANE_ERROR_NULL_PLANE,
      VELVANE_ERROR_TOO_SMALL,      VELVANE_ERROR_TOO_LARGE,     VELVANE_ERROR_UNKNOWN_LAYOUT,
      VELVANE_ERROR_UNKNOWN_MODE,   VELVANE_ERROR_BAD_THRESHOLD, VELVANE_ERROR_UNKNOWN_PATH,
      VELVANE_ERROR_BAD_PITCH,      VELVANE_ERROR_OUT_OF_MEMORY, VELVANE_ERROR_UNKNOWN_FILTER,
      VELVANE_ERROR_BAD_DEPTH,      VELVANE_ERROR_UNKNOWN_SITING, VELVANE_ERROR_NEEDS_STREAM,
      VELVANE_ERROR_MOTION_SETTING, VELVANE_ERROR_SIZE_CHANGED,  VELVANE_ERROR_NO_FRAME};
  std::set<std::string> texts;
  for (velvane_status status : all) {
    const char* text = velvane_status_text(status);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(std::strlen(text), 5u) << status;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), std::size(all));
  EXPECT_STREQ(velvane_status_text(VELVANE_ERROR_TOO_SMALL), "the picture is smaller than 4 by 8");
  for (int unknown : {-1, 18, 1000, INT_MIN}) {
    EXPECT_STREQ(velvane_status_text(unknown), "unknown status") << unknown;
  }
}

// A status that stands for several causes names each of them, so that a
// caller that shows the text tells the user what to mend.
TEST(CInterface, StatusTextsNameEveryCause) {
  const struct {
    velvane_status status;
    std::vector<std::string> phrases;
  } cases[] = {
      {VELVANE_ERROR_BAD_PITCH,
       {"pitch", "odd", "address", "word plane", "shorter than its row", "overlap", "2 GB"}},
      {VELVANE_ERROR_NULL_PLANE, {"null", "planar", "P210", "V210", "YUY2", "UYVY"}},
      {VELVANE_ERROR_UNKNOWN_LAYOUT, {"0 (YUY2)", "1 (UYVY)", "2 (planar", "3 (P210)", "4 (V210)"}},
      {VELVANE_ERROR_BAD_DEPTH,
       {"9 to 16", "10 bits", "velvane_convert,", "velvane_convert16", "stream takes 8 bits"}},
      {VELVANE_ERROR_UNKNOWN_MODE, {"4 (Adaptive)", "5 (motion"}},
      {VELVANE_ERROR_NEEDS_STREAM, {"velvane_stream_create"}},
      {VELVANE_ERROR_MOTION_SETTING, {"sharp", "centre"}},
      {VELVANE_ERROR_TOO_LARGE, {"2 GB"}},
  };
  for (const auto& c : cases) {
    const std::string text = velvane_status_text(c.status);
    for (const std::string& phrase : c.phrases)
      EXPECT_NE(text.find(phrase), std::string::npos)
          << "status " << c.status << " does not say \"" << phrase << "\": " << text;
  }
}

TEST(CInterface, VersionIsTheProjects) {
  EXPECT_STREQ(velvane_version_text(), VELVANE_PROJECT_VERSION);
  // Compares the number the library returns with the one in the header this test was compiled
  // against, so a library and header of different versions are noticed.
  EXPECT_EQ(velvane_version(), VELVANE_VERSION_NUMBER);
  // Rebuilt from the three separate numbers, so raising one of them without the project's version,
  // or the reverse, fails here.
  const std::string text = std::to_string(VELVANE_VERSION_MAJOR) + "." +
                           std::to_string(VELVANE_VERSION_MINOR) + "." +
                           std::to_string(VELVANE_VERSION_PATCH);
  EXPECT_EQ(text, VELVANE_PROJECT_VERSION);
}

// Each allocation of a create fails in turn: the create says out of memory,
// hands back no converter and leaks nothing (the sanitizer build checks).
TEST(CInterface, FailedAllocationsAreReportedAsOutOfMemory) {
  const AllocationSweep sweep = SweepFailingAllocations(8, [](velvane_converter** c) {
    return velvane_converter_create(640, 16, VELVANE_LAYOUT_PLANAR422, VELVANE_MODE_AUTOMATIC, 4,
                                    VELVANE_PATH_AUTOMATIC, c);
  });
  EXPECT_TRUE(sweep.made);
  EXPECT_GE(sweep.refusals, 5)
      << "each of the three flag lines and both parts of Adaptive's decision memory should have "
         "failed once";
}

// The C function returns the number of the step that failed, and the failed comparison prints it:
// 3 means the first packed pair of the bilinear frame was wrong, 5 the chroma of the sharp one.
TEST(CInterface, WorksFromC) { EXPECT_EQ(velvane_test_convert_from_c(), 0); }

}  // namespace
}  // namespace velvane_test
