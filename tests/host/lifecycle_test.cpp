// SPDX-License-Identifier: MIT
// The filter's life as the host drives it: negotiation, start and its
// refusals, run, end, copy and destroy, with both kinds of error call.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "tests/host/allocation_trace.h"
#include "tests/host/test_host.h"
#include "tests/vector_tables.h"

namespace velvane_test {
namespace {

using velvane::Settings;

// Output format 0, convert mode 0 and threshold 4, as the HostCreate test confirms for a new
// filter.
constexpr Settings kDefaults{};

// Both messages are compared whole, so the space before the exclamation mark counts.
const char kVersionMessage[] = "This virtualdub version doesn't support this filter !";
const char kSizeMessage[] = "Size must be at least 4x8 !";

// A filter with its settings, negotiated for a source of the given size and
// attached to that source and a destination in the negotiated format (YUY2
// when negotiation named none of the three).
struct Rig {
  // The order matters: the settings decide what negotiation answers, and the answer decides the
  // destination's format. The filter is left unstarted, so that each test can choose when, and
  // under which trace, Start runs.
  Rig(TestHost& host, int32_t width, int32_t height, const Settings& settings = kDefaults)
      : source(width, height, velvane::FormatPlanar420), filter(host) {
    filter.Config(settings);
    flags = filter.Negotiate(source);
    const int32_t format = filter.dstLayout.format;
    // After a refused negotiation, or with an output format outside the list, the layout still
    // names planar 4:2:0. A YUY2 destination is attached then, so Start can be called and its
    // refusal observed.
    const bool named = format == velvane::FormatYUY2 || format == velvane::FormatUYVY ||
                       format == velvane::FormatPlanar422;
    destination = std::make_unique<HostPicture>(width, height,
                                                named ? format : velvane::FormatYUY2);
    filter.Attach(source, *destination);
    frame = Crop(DemoFrame(4), width, height);
    source.Load(frame);
  }

  HostPicture source;
  FilterInstance filter;
  std::unique_ptr<HostPicture> destination;
  uint32_t flags = 0;
  Frame420 frame;

  const TAMRO_Velvane& object() const { return filter.object(); }
  // The state expected after End and after each refused start: no line is left allocated or
  // dangling.
  bool holdsNoFlagLines() const {
    const auto& lines = object().data.flagLines.line;
    return lines[0] == nullptr && lines[1] == nullptr && lines[2] == nullptr;
  }
  ::testing::AssertionResult Converts(const Settings& settings) {
    return RunMatches(filter, source, *destination, frame, settings, 7);
  }
  ::testing::AssertionResult WritesNothing() {
    return RunWritesNothing(filter, source, *destination);
  }
};

// ---------------------------------------------------------------- negotiation

TEST(HostNegotiation, NamesTheDestinationFormatOfOutputFormat) {
  struct Case {
    int32_t outputFormat;
    int32_t format;  // the destination layout's format afterwards
  };
  // 3 and 5 are outside the list: the host's proposal (the source's format) stays.
  const Case cases[] = {{0, 11}, {1, 10}, {2, 14}, {3, 15}, {5, 15}};
  TestHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE("outputFormat " + std::to_string(c.outputFormat));
    FilterInstance filter(host);
    filter.Config(c.outputFormat, 0, 4);
    HostPicture source(36, 20, velvane::FormatPlanar420);
    // Output formats 3 and 5 get the same answer as the good ones. It is Start that refuses them.
    EXPECT_EQ(filter.Negotiate(source), 5u);
    EXPECT_EQ(filter.dstLayout.format, c.format);
    // Negotiation clears the proposed pitch and sets offset 64 and depth 0, also where it names no
    // format. The size passes through unchanged.
    EXPECT_EQ(filter.dstLayout.pitches[0], 0);
    EXPECT_EQ(filter.dstLayout.width, 36);
    EXPECT_EQ(filter.dstLayout.height, 20);
    EXPECT_EQ(filter.dstBitmap.bufferOffset, 64u);
    EXPECT_EQ(filter.dstBitmap.depth, 0);
  }
  EXPECT_EQ(host.errorCalls(), 0);
}

TEST(HostNegotiation, RefusesOldHostsAndSourcesThatAreNotPlanar420) {
  struct Case {
    int32_t apiVersion;
    int32_t sourceFormat;
  };
  // Each case breaks one condition only: an old API with the right source format, then a new
  // enough API with the wrong one.
  for (const Case c : {Case{11, velvane::FormatPlanar420}, Case{12, velvane::FormatPlanar422}}) {
    SCOPED_TRACE("API " + std::to_string(c.apiVersion) + ", source format " +
                 std::to_string(c.sourceFormat));
    TestHost host(c.apiVersion);
    FilterInstance filter(host);
    HostPicture source(16, 8, c.sourceFormat);
    EXPECT_EQ(filter.Negotiate(source), 0xFFFFFFFFu);
    // Nothing of the host's proposal changed.
    EXPECT_EQ(filter.dstLayout.format, c.sourceFormat);
    EXPECT_EQ(filter.dstLayout.pitches[0], source.layout().pitches[0]);
    // Depth 24 and offset 0 are the proposal's own values; a negotiation that succeeds leaves 0
    // and 64 in their place.
    EXPECT_EQ(filter.dstBitmap.depth, 24);
    EXPECT_EQ(filter.dstBitmap.bufferOffset, 0u);
  }
}

// ----------------------------------------------------------- start refusals

class HostStart : public ::testing::TestWithParam<ErrorStyle> {};

// Runs each HostStart case twice, with an error call that unwinds out of the filter and with one
// that returns into it. The filter must end up in the same state both ways.
INSTANTIATE_TEST_SUITE_P(ErrorCalls, HostStart,
                         ::testing::Values(ErrorStyle::Unwind, ErrorStyle::Return),
                         [](const ::testing::TestParamInfo<ErrorStyle>& info) {
                           return info.param == ErrorStyle::Unwind ? "Unwinding" : "Returning";
                         });

TEST_P(HostStart, AdmitsFourByEightAndRefusesSmallerWithTheSizeMessage) {
  struct Case {
    int32_t width, height;
    bool starts;
  };
  // The two refused sizes are each one short in a single dimension, which pins both limits
  // exactly.
  for (const Case c : {Case{4, 8, true}, Case{3, 8, false}, Case{4, 7, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TestHost host(12, GetParam());
    Rig rig(host, c.width, c.height);
    rig.filter.Start();
    if (c.starts) {
      EXPECT_EQ(host.errorCalls(), 0);
      EXPECT_TRUE(rig.object().started());
      EXPECT_TRUE(rig.Converts(kDefaults));
      rig.filter.End();
    } else {
      // Comparing the whole list also proves that there was just one error call.
      EXPECT_EQ(host.errors, std::vector<std::string>{kSizeMessage});
      EXPECT_EQ(host.outOfMemoryCalls, 0);
      EXPECT_TRUE(rig.holdsNoFlagLines());
      EXPECT_TRUE(rig.WritesNothing());
    }
  }
}

TEST_P(HostStart, RefusesAnOldHostWithTheVersionMessageAndNeverConverts) {
  // The Rig's negotiation is refused for this version already, but the Rig ignores that and
  // attaches pictures, so Start has to refuse on its own account.
  TestHost host(11, GetParam());
  Rig rig(host, 32, 16);
  rig.filter.Start();
  EXPECT_EQ(host.errors, std::vector<std::string>{kVersionMessage});
  EXPECT_TRUE(rig.holdsNoFlagLines());
  EXPECT_TRUE(rig.WritesNothing());
  // Counted again after the run: a filter that never started skips frames silently instead of
  // repeating the error.
  EXPECT_EQ(host.errorCalls(), 1);
}

TEST_P(HostStart, OutOfMemoryOnTheSecondFlagLineFreesTheFirst) {
  TestHost host(12, GetParam());
  Rig rig(host, 40, 16);
  std::vector<AllocationTrace::Call> mallocs;
  std::vector<void*> frees;
  {
    // The count begins here, so call 2 is the second malloc made within Start. Nothing else may
    // allocate between this line and Start, or another call would fail.
    AllocationTrace trace(2);
    rig.filter.Start();
    // The record is copied out while the trace lives, into vectors declared outside the block,
    // because the trace ends at the closing brace and the checks should not be recorded.
    mallocs = trace.mallocs();
    frees = trace.frees();
  }
  // Running out of memory has an error call of its own, so the list of messages must stay empty.
  EXPECT_EQ(host.outOfMemoryCalls, 1);
  EXPECT_TRUE(host.errors.empty());
  EXPECT_TRUE(rig.holdsNoFlagLines());
  // All three lines were asked for, of the destination's width; the second
  // failed, and the two that came were freed, third first.
  ASSERT_GE(mallocs.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mallocs[i].size, 40u) << "malloc " << i + 1;
  EXPECT_NE(mallocs[0].result, nullptr);
  EXPECT_EQ(mallocs[1].result, nullptr);
  EXPECT_NE(mallocs[2].result, nullptr);
  // At least two and not exactly two: the trace sees the whole process, so other frees may follow
  // those of the filter.
  ASSERT_GE(frees.size(), 2u);
  EXPECT_EQ(frees[0], mallocs[2].result);
  EXPECT_EQ(frees[1], mallocs[0].result);
  EXPECT_TRUE(rig.WritesNothing());
}

TEST_P(HostStart, RefusesSettingsOutsideTheirListsNamingTheValue) {
  struct Case {
    Settings settings;
    const char* message;
  };
  // Settings are output format, convert mode and threshold. Each case has one value outside its
  // list and the other two acceptable, so the message can only come from that one.
  const Case cases[] = {
      {{5, 0, 4}, "Output format must be 0 (YUY2), 1 (UYVY) or 2 (Planar 4:2:2), not 5 !"},
      {{3, 1, 4}, "Output format must be 0 (YUY2), 1 (UYVY) or 2 (Planar 4:2:2), not 3 !"},
      {{0, 7, 4},
       "Convert mode must be 0 (Progressive), 1 (Interlaced), 2 (Automatic) or 3 (Test), not 7 !"},
      {{1, 255, 4},
       "Convert mode must be 0 (Progressive), 1 (Interlaced), 2 (Automatic) or 3 (Test), "
       "not 255 !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestHost host(12, GetParam());
    Rig rig(host, 32, 16, c.settings);
    EXPECT_EQ(rig.flags, 5u);  // negotiation answers as ever
    rig.filter.Start();
    EXPECT_EQ(host.errors, std::vector<std::string>{c.message});
    EXPECT_TRUE(rig.holdsNoFlagLines());
    EXPECT_TRUE(rig.WritesNothing());
  }
}

TEST_P(HostStart, RefusesPicturesOtherThanTheNegotiatedOnes) {
  struct Case {
    int32_t sourceFormat, destinationFormat, destinationWidth, destinationHeight;
    const char* message;
  };
  // Format 15 is planar 4:2:0, 11 is YUY2 and 14 is planar 4:2:2. The cases spoil the source
  // format, the destination format, the height and the width in turn, leaving the rest valid.
  const Case cases[] = {
      {14, 11, 16, 8, "Source format 14 is not planar 4:2:0 !"},
      {15, 15, 16, 8, "Destination format 15 is not YUY2, UYVY or planar 4:2:2 !"},
      {15, 11, 16, 10, "Destination size 16x10 differs from the source's 16x8 !"},
      {15, 14, 18, 8, "Destination size 18x8 differs from the source's 16x8 !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TestHost host(12, GetParam());
    FilterInstance filter(host);
    HostPicture source(16, 8, c.sourceFormat);
    HostPicture destination(c.destinationWidth, c.destinationHeight, c.destinationFormat);
    // Negotiation is skipped, so the refusal has to come from Start's own look at the attached
    // pictures.
    filter.Attach(source, destination);
    filter.Start();
    EXPECT_EQ(host.errors, std::vector<std::string>{c.message});
    EXPECT_FALSE(filter.object().started());
  }
}

TEST_P(HostStart, RefusesPicturesWhoseByteCountsOverflow32Bits) {
  // Start reads only sizes, formats and pitches, so these pictures need no memory.
  struct Case {
    int32_t width, height, format;
    int32_t sourcePitch0, destinationPitch0;
    bool starts;
  };
  // In numbers, 46341 * 46340 = 2147441940, just below 2^31. The packed picture takes 4 * 23171 *
  // 46340 = 4294976560 bytes, which cut to 32 bits would be 9264 and pass for a small size.
  const int32_t big = 46341;  // big * (big - 1) fits in 31 bits; 4 * ((big + 1) / 2) * (big - 1) does not
  // The first size, 65536 * 65536, would wrap to 0 in 32 bits. In the pitch cases the picture is a
  // mere 16x8, so only a check that includes the pitch can refuse it: eight rows 2^30 bytes apart
  // span more than 7 * 2^30 bytes.
  const Case cases[] = {
      {65536, 65536, 14, 65536, 65536, false},     // luma size 2^32
      {big, big - 1, 11, big, 2 * (big + 1), false},  // packed size beyond 2^31
      {big, big - 1, 14, big, big, true},            // planar size just fits
      {16, 8, 11, INT32_MIN + 1, 32, false},          // source modulo and span
      {16, 8, 11, 16, 1 << 30, false},                // destination span
      {16, 8, 14, -16, -16, true},                    // bottom-up rows are fine
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " format " +
                 std::to_string(c.format) + " pitches " + std::to_string(c.sourcePitch0) + ", " +
                 std::to_string(c.destinationPitch0));
    TestHost host(12, GetParam());
    FilterInstance filter(host);
    // Chroma rows are half the width, rounded up: 46341 luma samples go with 23171 chroma samples.
    const int32_t cw = (c.width + 1) / 2;
    const vh::Pixmap source = {{nullptr, nullptr, nullptr}, c.width, c.height,
                               {c.sourcePitch0, cw, cw}, velvane::FormatPlanar420};
    // Only planar 4:2:2 (14) has chroma planes of its own; the packed formats get pitch 0 for
    // planes 1 and 2.
    const vh::Pixmap destination = {{nullptr, nullptr, nullptr}, c.width, c.height,
                                    {c.destinationPitch0, c.format == 14 ? cw : 0,
                                     c.format == 14 ? cw : 0},
                                    c.format};
    filter.AttachPixmaps(source, destination);
    filter.Start();
    if (c.starts) {
      EXPECT_EQ(host.errorCalls(), 0);
      EXPECT_TRUE(filter.object().started());
      // Ended without a run, since the planes are null and a conversion would go through them.
      filter.End();
    } else {
      EXPECT_EQ(host.errors, std::vector<std::string>{
                                 "Size " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) +
                                 " is too large: every plane, pitches included, must span less "
                                 "than 2 GB !"});
      EXPECT_FALSE(filter.object().started());
    }
  }
}

// ------------------------------------------------------------ start and run

// Bit 5 of the host's flags gives SSE2; then the plug-in takes AVX2 where
// the processor has it as well.
TEST(HostStartSse2, FlagIsBit5OfTheProcessorFlags) {
  struct Case {
    uint32_t processorFlags;
    bool sse2;
  };
  // 0x20 is bit 5 alone and 0x1F is all the bits below it, so neither a lower bit nor a merely
  // nonzero word can pass for the flag.
  for (const Case c : {Case{0x20, true}, Case{0x3F, true}, Case{0x1F, false}, Case{0, false}}) {
    SCOPED_TRACE("processor flags " + std::to_string(c.processorFlags));
    TestHost host;
    host.processorFlags = c.processorFlags;
    Rig rig(host, 16, 8);
    rig.filter.Start();
    // With the flag set, the expected set depends on the processor the test runs on; without it,
    // the answer is scalar on every machine.
    EXPECT_EQ(rig.object().instructionSet,
              static_cast<uint8_t>(c.sse2 ? ExpectedSetWithHostSse2()
                                          : velvane::InstructionSet::Scalar));
    EXPECT_EQ(host.errorCalls(), 0);
  }
}

TEST(HostRun, ConvertsNothingUnlessStarted) {
  TestHost host;
  Rig rig(host, 24, 12, {1, 1, 4});
  EXPECT_TRUE(rig.WritesNothing()) << "before the first start";
  rig.filter.Start();
  EXPECT_TRUE(rig.Converts({1, 1, 4}));
  rig.filter.End();
  EXPECT_TRUE(rig.holdsNoFlagLines());
  EXPECT_TRUE(rig.WritesNothing()) << "after end";

  // After a failed start, even one that followed a good one.
  rig.filter.Start();
  // Mode 9 is outside the list and makes the second start fail, although the filter was running
  // until then.
  rig.filter.Config(1, 9, 4);
  rig.filter.Start();
  EXPECT_EQ(host.errors.size(), 1u);
  // The good mode is put back so that the failed start is the only reason left for writing
  // nothing. With mode 9 still set, a bad mode at run could explain it as well.
  rig.filter.Config(1, 1, 4);
  EXPECT_TRUE(rig.WritesNothing()) << "after a failed start";
  // Still the one error from Start; the skipped run adds none.
  EXPECT_EQ(host.errors.size(), 1u);
}

// The plan of a start holds the plug-in's layout codes: planar 4:2:0 (6)
// twice, then the destination's, YUY2 2, UYVY 3, planar 4:2:2 5.
TEST(HostStart, ThePlanHoldsThePlugInsLayoutCodes) {
  // Indexed by output format, whose order is YUY2, UYVY, planar 4:2:2.
  const uint32_t destinationCodes[] = {2, 3, 5};
  for (uint8_t layout = 0; layout < 3; ++layout) {
    SCOPED_TRACE("output format " + std::to_string(layout));
    TestHost host;
    Rig rig(host, 16, 8, {layout, 0, 4});
    rig.filter.Start();
    ASSERT_TRUE(rig.object().started());
    // One code per byte, lowest first: for YUY2 the word is 6 + (6 << 8) + (2 << 16) = 0x020606.
    EXPECT_EQ(rig.object().data.plan.layoutCodes, 6u | 6u << 8 | destinationCodes[layout] << 16);
    EXPECT_EQ(host.errorCalls(), 0);
  }
}

TEST(HostRun, ASecondStartWithoutEndFreesTheOldFlagLines) {
  TestHost host;
  Rig rig(host, 24, 12, {0, 2, 4});
  rig.filter.Start();
  // A copy of the three pointers, taken because the next Start replaces them in the object.
  const velvane::FlagLines old = rig.object().data.flagLines;
  std::vector<void*> frees;
  {
    AllocationTrace trace;
    rig.filter.Start();
    frees = trace.frees();
  }
  // The new lines are not required to differ from the old, as the allocator may hand out the same
  // addresses again. The trace leaves out null pointers, so finding each line also shows that the
  // first start had allocated it.
  for (uint8_t* line : old.line)
    EXPECT_NE(std::find(frees.begin(), frees.end(), line), frees.end());
  EXPECT_TRUE(rig.object().started());
  EXPECT_TRUE(rig.Converts({0, 2, 4}));
  EXPECT_EQ(host.errorCalls(), 0);
}

TEST(HostRun, AModeOutsideItsListSetAfterStartIsAnErrorAtRun) {
  for (ErrorStyle style : {ErrorStyle::Unwind, ErrorStyle::Return}) {
    TestHost host(12, style);
    Rig rig(host, 24, 12, {2, 1, 4});
    rig.filter.Start();
    // Mode 4 is one past the last valid mode. It is set without a new start, so the run is the
    // first to see it.
    rig.filter.Config(2, 4, 4);
    EXPECT_TRUE(rig.WritesNothing());
    // One message, so the run reported the mode once and Start had reported nothing.
    EXPECT_EQ(host.errors,
              std::vector<std::string>{"Convert mode must be 0 (Progressive), 1 (Interlaced), "
                                       "2 (Automatic) or 3 (Test), not 4 !"});
    // Still started: the next good mode converts.
    rig.filter.Config(2, 3, 4);
    EXPECT_TRUE(rig.Converts({2, 3, 4}));
  }
}

TEST(HostRun, ModeAndThresholdApplyFromTheNextFrameOutputFormatFromTheNextStart) {
  TestHost host;
  Rig rig(host, 64, 24, {1, 0, 4});
  // The later steps pass output format 1 to Converts, which is only right if the destination
  // really is UYVY, so the test stops here otherwise.
  ASSERT_EQ(rig.destination->format(), velvane::FormatUYVY);
  rig.filter.Start();
  EXPECT_TRUE(rig.Converts({1, 0, 4}));
  // No Start between the changes: each Converts has to see the mode and threshold set just before
  // it.
  rig.filter.Config(1, 3, 2);
  EXPECT_TRUE(rig.Converts({1, 3, 2}));
  rig.filter.Config(1, 2, 30);
  EXPECT_TRUE(rig.Converts({1, 2, 30}));
  // The plan keeps the negotiated UYVY layout until negotiation and start.
  rig.filter.Config(0, 1, 30);
  // The output format expected is still 1 although Config has just set 0, while the new mode 1
  // already applies.
  EXPECT_TRUE(rig.Converts({1, 1, 30}));
  EXPECT_EQ(host.errorCalls(), 0);
}

TEST(HostCopy, ACopyOwnsFlagLinesOnlyAfterItsOwnStart) {
  TestHost host;
  // Bit 5 is clear, so the original and later the copy both start with the scalar routines.
  host.processorFlags = 0x1F;
  Rig original(host, 48, 16, {2, 2, 9});
  original.filter.Start();
  // Kept to show after each step that nothing done to the copy has moved or cleared the original's
  // lines.
  const velvane::FlagLines originalLines = original.object().data.flagLines;

  FilterInstance copy(host, original.filter, host.otherFunctions());
  const TAMRO_Velvane& o = original.object();
  const TAMRO_Velvane& c = copy.object();
  // The copy is given a different function table from the original's, so this shows that it stores
  // the one it was handed.
  EXPECT_EQ(c.functions, &host.otherFunctions());
  // Until its first callback the copy still points to the original's activation; the check after
  // Negotiate below shows the change.
  EXPECT_EQ(c.activation, &original.filter.activation());
  EXPECT_EQ(std::memcmp(&c.tables, &o.tables, sizeof(o.tables)), 0);
  EXPECT_EQ(c.instructionSet, o.instructionSet);
  EXPECT_EQ(std::memcmp(&c.data.plan, &o.data.plan, sizeof(o.data.plan)), 0);
  EXPECT_EQ(c.data.settings.outputFormat, 2);
  EXPECT_EQ(c.data.settings.convertMode, 2);
  EXPECT_EQ(c.data.settings.threshold, 9);
  // The plan came along but the lines did not. Had their pointers been copied, both filters would
  // free the same memory.
  EXPECT_FALSE(c.started());
  for (uint8_t* line : c.data.flagLines.line) EXPECT_EQ(line, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o.data.flagLines.line[i], originalLines.line[i]);

  // The copy's own pictures; its first callback hands it its own activation.
  HostPicture source(48, 16, velvane::FormatPlanar420);
  EXPECT_EQ(copy.Negotiate(source), 5u);
  EXPECT_EQ(c.activation, &copy.activation());
  HostPicture destination(48, 16, copy.dstLayout.format);
  copy.Attach(source, destination);
  const Frame420 frame = Crop(DemoFrame(5), 48, 16);
  source.Load(frame);
  // The copied plan alone must not be enough to convert.
  EXPECT_TRUE(RunWritesNothing(copy, source, destination)) << "copy before its own start";
  copy.Start();
  ASSERT_TRUE(c.started());
  // Compares each pair, not just equal indices, since a line shared at another position would be
  // freed twice as well.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NE(c.data.flagLines.line[i], originalLines.line[j]);

  // Ending the copy leaves the original's lines; destroying the original
  // leaves the copy's (a freed line in use would be caught on the next run).
  copy.End();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o.data.flagLines.line[i], originalLines.line[i]);
  // Converting, and not just comparing pointers, shows that the original's lines are still usable
  // after the copy freed its own.
  EXPECT_TRUE(original.Converts({2, 2, 9}));
  copy.Start();
  const velvane::FlagLines copyLines = c.data.flagLines;
  // The reverse case: the copy is started and the original goes away, with the copy's line
  // pointers noted beforehand.
  original.filter.Destroy();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(c.data.flagLines.line[i], copyLines.line[i]);
  EXPECT_TRUE(RunMatches(copy, source, destination, frame, {2, 2, 9}, 3));
  EXPECT_EQ(host.errorCalls(), 0);
}

TEST(HostDestroy, FreesTheFlagLinesOfAStartedFilter) {
  TestHost host;
  auto rig = std::make_unique<Rig>(host, 16, 8);
  rig->filter.Start();
  // Saved first, because the object cannot be asked for its lines once it is destroyed.
  const velvane::FlagLines lines = rig->object().data.flagLines;
  std::vector<void*> frees;
  {
    AllocationTrace trace;
    rig->filter.Destroy();
    frees = trace.frees();
  }
  // An exact comparison: Destroy frees these three lines, last to first, and nothing else.
  EXPECT_EQ(frees, (std::vector<void*>{lines.line[2], lines.line[1], lines.line[0]}));
  // Destroy leaves the address word null.
  EXPECT_EQ(*static_cast<void**>(rig->filter.instanceData()), nullptr);
}

#ifndef _WIN32
// Natively the module's dialog runs on the stand-in dialog services, where
// nobody is at the box: it is closed as by its close button, which cancels.
// (Under Wine the real dialog opens; tests/windows drives it through this
// callback.)
TEST(HostConfigure, ABoxClosedByNobodyIsCancelledAndChangesNothing) {
  TestHost host;
  FilterInstance filter(host);
  filter.Config(1, 2, 10);
  // A cancelled box answers 1, and the script string below must still show the settings made
  // before it opened.
  EXPECT_EQ(filter.Configure(), 1);
  EXPECT_EQ(filter.ScriptString(), "Config(1, 2, 10)");
  EXPECT_EQ(filter.object().activation, &filter.activation());
}
#endif

TEST(HostSerialise, StoresAndReadsNothing) {
  TestHost host;
  FilterInstance filter(host);
  unsigned char buffer[16];
  // The fill serves both calls: a byte stored by Serialise would stand out, and a Deserialise that
  // read the buffer would find values unlike the defaults and change the settings.
  std::memset(buffer, 0x5A, sizeof(buffer));
  EXPECT_EQ(filter.Serialise(buffer, sizeof(buffer)), 0);
  EXPECT_EQ(filter.Deserialise(buffer, sizeof(buffer)), 0);
  for (unsigned char b : buffer) EXPECT_EQ(b, 0x5A);
  // The defaults of a new filter, so Deserialise took nothing from the buffer.
  EXPECT_EQ(filter.ScriptString(), "Config(0, 0, 4)");
}

TEST(HostCreate, BuildsTheObjectRightBehindItsAddressWord) {
  TestHost host;
  FilterInstance filter(host);
  // Creation reports success with 0.
  EXPECT_EQ(filter.createResult, 0);
  const TAMRO_Velvane& object = filter.object();  // checks the placement
  EXPECT_EQ(object.activation, &filter.activation());
  EXPECT_EQ(object.functions, &host.functions());
  EXPECT_FALSE(object.started());
  EXPECT_EQ(object.data.settings.outputFormat, 0);
  EXPECT_EQ(object.data.settings.convertMode, 0);
  EXPECT_EQ(object.data.settings.threshold, 4);
  velvane::WeightTables tables;
  // Filled here independently and compared byte for byte, so the object's tables must be complete
  // before any negotiation or start.
  tables.Fill();
  EXPECT_EQ(std::memcmp(&object.tables, &tables, sizeof(tables)), 0);
}

}  // namespace
}  // namespace velvane_test
