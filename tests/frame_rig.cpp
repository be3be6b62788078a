// SPDX-License-Identifier: MIT
#include "tests/frame_rig.h"

#include "core/convert_frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>

#include "core/conversion_plan.h"
#include "core/converter.h"
#include "core/picture.h"

namespace velvane_test {

// The mixed rows give each source plane the opposite pitch sign to the destination plane of the
// same index, and the second mixed row inverts the first. Code that applies one plane's direction
// to another therefore shows up under either placement.
const RigConfig kRigConfigs[6] = {
    {Placement::GuardAfter, {1, 1, 1}, {1, 1, 1}},
    {Placement::GuardAfter, {-1, -1, -1}, {-1, -1, -1}},
    {Placement::GuardAfter, {1, -1, 1}, {-1, 1, -1}},
    {Placement::GuardBefore, {1, 1, 1}, {1, 1, 1}},
    {Placement::GuardBefore, {-1, -1, -1}, {-1, -1, -1}},
    {Placement::GuardBefore, {-1, 1, -1}, {1, -1, 1}},
};

std::string Describe(const RigConfig& config) {
  auto sign = [](int s) { return s > 0 ? '+' : '-'; };
  std::ostringstream text;
  text << PlacementName(config.placement) << ", source pitches " << sign(config.sourceSign[0])
       << sign(config.sourceSign[1]) << sign(config.sourceSign[2]) << ", destination pitches "
       << sign(config.destinationSign[0]) << sign(config.destinationSign[1])
       << sign(config.destinationSign[2]);
  return text.str();
}

namespace {

// Extra guard pages per plane, so that no two planes of a run share a pitch
// and a routine that takes the wrong pitch walks off its plane.
constexpr int32_t kGuardPagesSourceY = 0;
constexpr int32_t kGuardPagesSourceU = 1;
constexpr int32_t kGuardPagesSourceV = 2;
// Entry 0 serves both the packed plane and planar Y. They can share it because a run converts into
// one layout, so the two are not destinations of the same run.
constexpr int32_t kGuardPagesDestination[3] = {3, 4, 5};

}  // namespace

std::string SizeName(int32_t width, int32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

GuardedFrame::GuardedFrame(int32_t width, int32_t height, const RigConfig& config,
                           int32_t flagGuardPages)
    : width_(width), height_(height), config_(config) {
  // Chroma sizes come from these helpers rather than from a plain halving, so that odd picture
  // sizes get planes as large as the converter expects.
  const int32_t cw = ChromaWidthOf(width);
  const int32_t ch = ChromaLinesOf(height);
  const Placement at = config.placement;
  source_[0] = std::make_unique<GuardedPlane>(height, width, at, config.sourceSign[0],
                                              kGuardPagesSourceY);
  source_[1] = std::make_unique<GuardedPlane>(ch, cw, at, config.sourceSign[1],
                                              kGuardPagesSourceU);
  source_[2] = std::make_unique<GuardedPlane>(ch, cw, at, config.sourceSign[2],
                                              kGuardPagesSourceV);
  // A packed row holds four bytes for each pair of pixels, two luma and two chroma, so its length
  // follows from the chroma width. With a chroma width of 3 it is 12 bytes.
  packed_ = std::make_unique<GuardedPlane>(height, 4 * cw, at, config.destinationSign[0],
                                           kGuardPagesDestination[0]);
  planar_[0] = std::make_unique<GuardedPlane>(height, width, at, config.destinationSign[0],
                                              kGuardPagesDestination[0]);
  // The 4:2:2 destination halves chroma across but not down, so these planes have the full height
  // where the source chroma planes have ch lines.
  for (int p = 1; p < 3; ++p) {
    planar_[p] = std::make_unique<GuardedPlane>(height, cw, at, config.destinationSign[p],
                                                kGuardPagesDestination[p]);
  }
  // The marker is -1, which leaves 0 free as a real page count: FrameRig passes 0 and does get
  // flag lines.
  if (flagGuardPages != kNoFlagLines) {
    flags_ = std::make_unique<GuardedPlane>(3, cw, at, 1, flagGuardPages);
  }
  // The seed is fixed at 0, so two frames of the same size hold the same map. It is stored as a
  // single row with the guard behind it whatever the config says, since reading too far forward is
  // the mistake to catch.
  const std::vector<uint8_t> decisions = DecisionPattern(width, height, 0);
  decisions_ = std::make_unique<GuardedPlane>(1, static_cast<int32_t>(decisions.size()),
                                              Placement::GuardAfter, 1, 0);
  decisions_->Write(decisions);
}

void GuardedFrame::LoadSource(const Frame420& source) {
  // This copy is what SourceIntact compares against and what RunWith derives Adaptive decisions
  // from, so a source has to be loaded before either is used. Its size must match the
  // constructor's, from which the planes were sized.
  loaded_ = source;
  source_[0]->Write(source.y);
  source_[1]->Write(source.u);
  source_[2]->Write(source.v);
}

// The returned pointers lead into planes this object owns, so they are usable while it lives. The
// decisions pointer is set in both cases, with or without flag lines.
velvane::FlagLines GuardedFrame::flagLines() const {
  if (!flags_) return velvane::FlagLines{{nullptr, nullptr, nullptr}, decisions_->base()};
  return velvane::FlagLines{{flags_->row(0), flags_->row(1), flags_->row(2)},
                            decisions_->base()};
}

std::vector<uint8_t> DecisionPattern(int32_t width, int32_t height, uint32_t seed) {
  // Both counts round up: a pair covers two picture lines and a block 48 chroma samples. A 100 x 5
  // picture has 50 chroma columns, so (50 + 47) / 48 gives 2 blocks, and 3 pairs, for a map of 6
  // bytes.
  const int32_t pairs = (height + 1) / 2, blocks = ((width + 1) / 2 + 47) / 48;
  // Mixing the size into the seed gives different sizes different maps while equal arguments
  // repeat theirs. The arithmetic is unsigned, so a large seed wraps around without undefined
  // behaviour.
  std::mt19937 rng(seed * 7919u + static_cast<uint32_t>(width) * 131u +
                   static_cast<uint32_t>(height));
  std::vector<uint8_t> map(static_cast<size_t>(pairs) * blocks);
  for (int32_t m = 0; m < pairs; ++m) {
    const uint32_t kind = rng() % 4;
    uint8_t choice = static_cast<uint8_t>(rng() & 1);
    for (int32_t b = 0; b < blocks; ++b) {
      // Kinds 0 and 1 keep the pair's choice; the others flip it at random,
      // one of them rarely (long runs).
      if (kind == 2 || (kind == 3 && rng() % 4 == 0)) choice = static_cast<uint8_t>(rng() & 1);
      // Kinds 0 and 1 write their constant and ignore choice. Kind 2 redraws it for each block.
      // Kind 3 redraws one time in four, and half of those draws repeat the old value, so a run
      // ends at a given block with a chance of about one in eight.
      map[static_cast<size_t>(m) * blocks + b] = kind == 0 ? 0 : kind == 1 ? 1 : choice;
    }
  }
  return map;
}

void GuardedFrame::FillDestination(Layout layout, std::mt19937& rng) {
  if (layout == Layout::Planar) {
    for (auto& plane : planar_) plane->FillRandom(rng);
  } else {
    packed_->FillRandom(rng);
  }
}

void GuardedFrame::FillDestination(Layout layout, uint8_t value) {
  if (layout == Layout::Planar) {
    for (auto& plane : planar_) plane->Fill(value);
  } else {
    packed_->Fill(value);
  }
}

Frame422 GuardedFrame::ReadDestination(Layout layout) const {
  Frame422 out(layout, width_, height_);
  if (layout == Layout::Planar) {
    for (int p = 0; p < 3; ++p) {
      EXPECT_TRUE(planar_[p]->SentinelsIntact()) << "destination plane " << p;
      out.planes[p] = planar_[p]->Read();
    }
  } else {
    EXPECT_TRUE(packed_->SentinelsIntact()) << "packed destination";
    out.planes[0] = packed_->Read();
  }
  return out;
}

::testing::AssertionResult GuardedFrame::SourceIntact() const {
  // The sentinel check finds writes beside the samples and the comparison finds changed samples. A
  // write that stores the value already there goes unnoticed.
  const std::vector<uint8_t>* expected[3] = {&loaded_.y, &loaded_.u, &loaded_.v};
  for (int p = 0; p < 3; ++p) {
    ::testing::AssertionResult sentinels = source_[p]->SentinelsIntact();
    if (!sentinels) return sentinels << " (source plane " << p << ")";
    if (source_[p]->Read() != *expected[p]) {
      return ::testing::AssertionFailure() << "source plane " << p << " was written";
    }
  }
  return ::testing::AssertionSuccess();
}

// The rig's own flag lines have no extra guard pages.
FrameRig::FrameRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed)
    : rng_(seed), planes_(width, height, config, 0) {}

velvane::ConversionPlan FrameRig::Plan(Layout layout) const {
  velvane::PictureGeometry source{width(), height(),
                                  {planes_.source(0).pitch(), planes_.source(1).pitch(),
                                   planes_.source(2).pitch()}};
  // A packed destination uses the first pitch alone, so the other two stay 0. The planar branch
  // replaces all three.
  velvane::PictureGeometry destination{width(), height(), {0, 0, 0}};
  if (layout == Layout::Planar) {
    for (int p = 0; p < 3; ++p) destination.pitches[p] = planes_.planar(p).pitch();
  } else {
    destination.pitches[0] = planes_.packed().pitch();
  }
  // Progressive and threshold 0 are placeholders here: the plan takes nothing but the output
  // format from these settings.
  return velvane::BuildConversionPlan(source, destination, SettingsFor(layout, Mode::Progressive, 0).outputFormat);
}

velvane::Settings FrameRig::SettingsFor(Layout layout, Mode mode, uint8_t threshold) {
  velvane::Settings settings;
  // Neither switch has a default branch. A new Layout or Mode value needs a case here, or the
  // field silently keeps the value that Settings starts with.
  switch (layout) {
    case Layout::YUY2: settings.outputFormat = velvane::OutputYUY2; break;
    case Layout::UYVY: settings.outputFormat = velvane::OutputUYVY; break;
    case Layout::Planar: settings.outputFormat = velvane::OutputPlanar422; break;
  }
  switch (mode) {
    case Mode::Progressive: settings.convertMode = velvane::ModeProgressive; break;
    case Mode::Interlaced: settings.convertMode = velvane::ModeInterlaced; break;
    case Mode::Automatic: settings.convertMode = velvane::ModeAutomatic; break;
    case Mode::Test: settings.convertMode = velvane::ModeTest; break;
    case Mode::Adaptive: settings.convertMode = velvane::ModeAdaptive; break;
  }
  settings.threshold = threshold;
  return settings;
}

// This relies on the rig's planes having been built with flag lines, which the FrameRig
// constructor ensures. The random case advances rng_ and so influences the garbage of later runs.
void FrameRig::FillFlags(FlagFill flagFill) {
  switch (flagFill) {
    case FlagFill::Random: planes_.flags().FillRandom(rng_); break;
    case FlagFill::Zeros: planes_.flags().Fill(0); break;
    case FlagFill::Ones: planes_.flags().Fill(1); break;
    case FlagFill::AllBitsSet: planes_.flags().Fill(0xFF); break;
  }
}

Frame422 FrameRig::Run(Mode mode, Layout layout, uint8_t threshold, int32_t path,
                       FlagFill flagFill) {
  std::ostringstream context;
  context << width() << "x" << height() << " " << ModeName(mode) << " " << LayoutName(layout)
          << " threshold " << int{threshold} << " path " << path
          << (filter_ == velvane::Filter::Sharp ? " sharp" : "")
          << (siting_ == Siting::Top ? " top-sited" : "") << ", " << Describe(config());
  // The context is set before any plane is touched and stays in force until Collect replaces it,
  // so it covers the fills as well as the conversion.
  SetCrashContext(context.str());
  // The garbage comes from the rig's own generator, which is not reseeded between runs. The bytes
  // a run starts from therefore depend on the runs before it, and reordering runs changes them.
  planes_.FillDestination(layout, rng_);
  const velvane::Settings settings = SettingsFor(layout, mode, threshold);
  // Each run makes a new converter, so no state carries over from an earlier one. The status
  // checks record a failure without stopping, and the conversion is still attempted.
  velvane::Converter converter({width(), height(), settings.outputFormat, settings.convertMode,
                                settings.threshold, path});
  EXPECT_EQ(converter.status(), velvane::ConverterStatus::Ok);
  EXPECT_EQ(converter.SetFilter(velvane::FilterNumber(filter_)), velvane::ConverterStatus::Ok);
  EXPECT_EQ(converter.SetSiting(velvane::SitingNumber(
                siting_ == Siting::Top ? velvane::Siting::Top : velvane::Siting::Centre)),
            velvane::ConverterStatus::Ok);
  // The converter's own flag lines get the garbage: no result may depend on it.
  const velvane::FlagLines lines = converter.flagLines();
  const size_t lineBytes = static_cast<size_t>(ChromaWidthOf(width()));
  for (uint8_t* line : lines.line) {
    // A converter may hand out null lines, which have nothing to fill. For the others, exactly the
    // chroma width is written, one flag byte per chroma sample.
    if (line == nullptr) continue;
    for (size_t i = 0; i < lineBytes; ++i) {
      switch (flagFill) {
        case FlagFill::Random: line[i] = static_cast<uint8_t>(rng_()); break;
        case FlagFill::Zeros: line[i] = 0; break;
        case FlagFill::Ones: line[i] = 1; break;
        case FlagFill::AllBitsSet: line[i] = 0xFF; break;
      }
    }
  }
  velvane::FramePlanes planes{
      {planes_.source(0).base(), planes_.source(1).base(), planes_.source(2).base()},
      {planes_.source(0).pitch(), planes_.source(1).pitch(), planes_.source(2).pitch()},
      {planes_.packed().base(), nullptr, nullptr},
      {planes_.packed().pitch(), 0, 0}};
  // The struct starts out describing the packed plane. For planar output all three destination
  // slots are overwritten, so no pointer to the packed plane remains.
  if (layout == Layout::Planar) {
    for (int p = 0; p < 3; ++p) {
      planes.destination[p] = planes_.planar(p).base();
      planes.destinationPitches[p] = planes_.planar(p).pitch();
    }
  }
  EXPECT_EQ(converter.Convert(planes), velvane::ConverterStatus::Ok);
  // False because the converter worked on its own flag lines, so the rig's guarded ones were not
  // involved and need no check.
  return Collect(layout, false);
}

Frame422 FrameRig::RunWith(const velvane::ConversionPlan& plan, const velvane::Settings& settings,
                           const velvane::RoutineTable& table, Layout layout,
                           uint8_t fill) {
  SetCrashContext(SizeName(width(), height()) +
                  " with a plan and settings of a dispatch test, " + Describe(config()));
  // A constant fill, unlike the random one in Run, lets the caller predict what an untouched
  // destination looks like, for example when a routine in the table writes nothing.
  planes_.FillDestination(layout, fill);
  FillFlags(FlagFill::Random);
  velvane::FlagLines lines = planes_.flagLines();
  // An Adaptive routine reads the frame's decisions, which a converter takes
  // before it: here those of the loaded source, by the reference's rule.
  std::vector<uint8_t> decisions;
  // The vector is declared outside this block because lines.decisions points into it until
  // ConvertFrame returns. Moving it inside would leave a dangling pointer. In other modes the map
  // from DecisionPattern stays in place.
  if (settings.convertMode == velvane::ModeAdaptive) {
    decisions = ReferenceAdaptiveChoices(planes_.loaded());
    lines.decisions = decisions.data();
  }
  const uint8_t* y = planes_.source(0).base();
  const uint8_t* u = planes_.source(1).base();
  const uint8_t* v = planes_.source(2).base();
  if (layout == Layout::Planar) {
    velvane::ConvertFrame(table, lines, plan, settings, y, u, v, planes_.planar(0).base(),
                          planes_.planar(1).base(), planes_.planar(2).base());
  } else {
    // dstU and dstV are not used for a packed destination.
    velvane::ConvertFrame(table, lines, plan, settings, y, u, v, planes_.packed().base(), nullptr,
                          nullptr);
  }
  return Collect(layout, true);
}

Frame422 FrameRig::Collect(Layout layout, bool rigFlagLines) {
  // The context is reset first, so a crash while reading back or between runs is not blamed on the
  // conversion that has just finished.
  SetCrashContext("(between runs)");
  Frame422 out = planes_.ReadDestination(layout);
  if (rigFlagLines) {
    EXPECT_TRUE(planes_.flags().SentinelsIntact()) << "flag lines";
  }
  return out;
}

::testing::AssertionResult FramesEqual(const Frame422& expected, const Frame422& actual) {
  // The loops below take their bounds from the expected frame and index both frames with them, so
  // a difference in shape must be ruled out before any row is read.
  if (expected.layout != actual.layout || expected.width != actual.width ||
      expected.height != actual.height) {
    return ::testing::AssertionFailure() << "frames of different shape";
  }
  for (int32_t p = 0; p < expected.planeCount(); ++p) {
    const int32_t bytes = expected.bytesPerRow(p);
    for (int32_t line = 0; line < expected.height; ++line) {
      const uint8_t* e = expected.row(p, line);
      const uint8_t* a = actual.row(p, line);
      for (int32_t i = 0; i < bytes; ++i) {
        if (e[i] == a[i]) continue;
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "plane " << p << " line " << line << " byte " << i;
        // In packed layouts the byte index is turned into a pixel pair and a component. Byte 6
        // lies in pair 1 at position 2, which is Y1 in YUY2 and V in UYVY.
        if (expected.layout != Layout::Planar) {
          static const char* const kYUY2[4] = {"Y0", "U", "Y1", "V"};
          static const char* const kUYVY[4] = {"U", "Y0", "V", "Y1"};
          const char* const* names = expected.layout == Layout::YUY2 ? kYUY2 : kUYVY;
          failure << " (pair " << i / 4 << ", " << names[i % 4] << ")";
        }
        failure << ": expected " << int{e[i]} << ", got " << int{a[i]} << "\n  expected line:";
        for (int32_t j = 0; j < bytes; ++j) failure << ' ' << int{e[j]};
        failure << "\n  actual line:  ";
        for (int32_t j = 0; j < bytes; ++j) failure << ' ' << int{a[j]};
        return failure;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

namespace {

uint8_t Clamp(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

void RandomLuma(Frame420& frame, std::mt19937& rng) {
  for (uint8_t& sample : frame.y) sample = static_cast<uint8_t>(rng());
}

// One chroma column of a comb-prone plane.
void CombedColumn(std::vector<uint8_t>& plane, int32_t cw, int32_t ch, int32_t x,
                  std::mt19937& rng) {
  enum Kind { Alternating, Flat, Ramp, Full, Extremes };
  Kind kind = Alternating;
  int base = 128, amplitude = 0, slope = 0;
  for (int32_t k = 0; k < ch; ++k) {
    if (k == 0 || rng() % 4 == 0) {
      const uint32_t pick = rng() % 10;
      kind = pick < 5 ? Alternating : pick < 7 ? Flat : pick < 8 ? Ramp : pick < 9 ? Full
                                                                               : Extremes;
      base = 16 + static_cast<int>(rng() % 224);
      // The amplitude is 0 to 12, tripled one time in four to reach at most 36. Small values keep
      // many differences close to small thresholds.
      amplitude = static_cast<int>(rng() % 13) * (rng() % 4 == 0 ? 3 : 1);
      slope = static_cast<int>(rng() % 11) - 5;
    }
    int value = base;
    switch (kind) {
      case Alternating:
        value = base + (k % 2 ? amplitude : -amplitude) + static_cast<int>(rng() % 3) - 1;
        break;
      case Flat: value = base; break;
      case Ramp: value = base + slope * k; break;
      case Full: value = static_cast<int>(rng() % 256); break;
      case Extremes: value = k % 2 ? 255 : 0; break;
    }
    plane[k * cw + x] = Clamp(value);
  }
}

}  // namespace

Frame420 RandomFrame(int32_t width, int32_t height, std::mt19937& rng) {
  Frame420 frame(width, height);
  // Luma, U and V draw from the generator in this order. Changing the order changes the frame that
  // a given seed produces.
  RandomLuma(frame, rng);
  for (uint8_t& sample : frame.u) sample = static_cast<uint8_t>(rng());
  for (uint8_t& sample : frame.v) sample = static_cast<uint8_t>(rng());
  return frame;
}

Frame420 ColumnFrame(int32_t width, const std::vector<uint8_t>& u, const std::vector<uint8_t>& v,
                     std::mt19937& rng) {
  // The height is twice the number of entries in u, so four entries make an eight-line picture.
  // The vector v must be at least as long as u, as it is indexed by the same k. The random chroma
  // is overwritten below while the luma stays random.
  Frame420 frame = RandomFrame(width, 2 * static_cast<int32_t>(u.size()), rng);
  for (int32_t k = 0; k < frame.chromaLines(); ++k) {
    for (int32_t x = 0; x < frame.chromaWidth(); ++x) {
      frame.U(k, x) = u[k];
      frame.V(k, x) = v[k];
    }
  }
  return frame;
}

int ChromaAt(const Frame422& out, int plane, int32_t line, int32_t x) {
  if (out.layout == Layout::Planar) return out.row(plane, line)[x];
  // Here x counts chroma columns, so each step is a whole four-byte pair. V of column 5 in YUY2 is
  // byte 4 * 5 + 3 = 23. For packed frames every plane number other than 1 selects V, so pass 1 or
  // 2.
  const uint8_t* pair = out.row(0, line) + 4 * x;
  const bool yuy2 = out.layout == Layout::YUY2;
  return plane == 1 ? pair[yuy2 ? 1 : 0] : pair[yuy2 ? 3 : 2];
}

Frame420 CombedFrame(int32_t width, int32_t height, std::mt19937& rng) {
  Frame420 frame(width, height);
  RandomLuma(frame, rng);
  const int32_t cw = frame.chromaWidth();
  const int32_t ch = frame.chromaLines();
  // Each column gets its own patterns, so neighbouring samples on a line can differ in whether the
  // detector fires.
  for (int32_t x = 0; x < cw; ++x) {
    CombedColumn(frame.u, cw, ch, x, rng);
    CombedColumn(frame.v, cw, ch, x, rng);
  }
  return frame;
}

Frame420 BoundedFrame(int32_t width, int32_t height, int low, int high, std::mt19937& rng) {
  Frame420 frame(width, height);
  RandomLuma(frame, rng);
  // Both ends are included: 16 to 240 spans 225 values, and the remainder 0 to 224 is added to 16.
  // The caller must keep low <= high, since an empty range would make the divisor 0, and both
  // within 0..255 for the cast to keep the value.
  const uint32_t span = static_cast<uint32_t>(high - low + 1);
  auto draw = [&] { return static_cast<uint8_t>(low + static_cast<int>(rng() % span)); };
  for (uint8_t& sample : frame.u) sample = draw();
  for (uint8_t& sample : frame.v) sample = draw();
  return frame;
}


// Smooth chroma with a few rectangles where the two fields carry different
// colours, so that the detector fires in patches: whole vectors of flagged
// and of unflagged samples, and vectors that mix both at a patch's edge.
Frame420 PatchedCombFrame(int32_t width, int32_t height, std::mt19937& rng) {
  Frame420 frame = RandomFrame(width, height, rng);
  const int32_t cw = frame.chromaWidth(), ch = frame.chromaLines();
  for (std::vector<uint8_t>* plane : {&frame.u, &frame.v}) {
    // The slope of -2 to 2 applies to x + k, so the gradient runs diagonally and neighbouring
    // lines differ by a few units at most. Far from the origin it can saturate: base 200 and slope
    // 2 reach 280 at x + k = 40, stored as 255.
    const int base = static_cast<int>(rng() % 256), slope = static_cast<int>(rng() % 5) - 2;
    for (int32_t k = 0; k < ch; ++k)
      for (int32_t x = 0; x < cw; ++x)
        (*plane)[k * cw + x] = Clamp(base + slope * (x + k) + static_cast<int>(rng() % 3) - 1);
    for (int patches = 1 + static_cast<int>(rng() % 3); patches > 0; --patches) {
      const int32_t x0 = static_cast<int32_t>(rng() % cw), k0 = static_cast<int32_t>(rng() % ch);
      const int32_t x1 = x0 + 1 + static_cast<int32_t>(rng() % cw);
      // A patch spans at least two lines so that it touches both fields, unless it starts on the
      // last line and is cut off by the plane's edge.
      const int32_t k1 = k0 + 2 + static_cast<int32_t>(rng() % ch);
      // Neighbouring lines are pushed apart by twice this value, up to 78, and 0 leaves the patch
      // as it was. The sign follows the line's position in the plane, so overlapping patches
      // reinforce each other.
      const int amplitude = static_cast<int>(rng() % 40);
      for (int32_t k = k0; k < std::min(k1, ch); ++k)
        for (int32_t x = x0; x < std::min(x1, cw); ++x)
          (*plane)[k * cw + x] = Clamp((*plane)[k * cw + x] + (k % 2 ? amplitude : -amplitude));
    }
  }
  return frame;
}

// Chroma lines that step by 0, t - 1, t or t + 1 up or down from anchors at
// and near the ends of the range, where saturating differences and the
// equality of a difference with the threshold decide.
Frame420 ThresholdEdgeFrame(int32_t width, int32_t height, uint8_t threshold, std::mt19937& rng) {
  Frame420 frame = RandomFrame(width, height, rng);
  const int anchors[] = {0, 1, 2, 128, 253, 254, 255};
  const int t = threshold;
  const int steps[] = {0, t - 1, t, t + 1};
  for (std::vector<uint8_t>* plane : {&frame.u, &frame.v}) {
    for (uint8_t& sample : *plane) {
      // Each sample draws its anchor and step independently of its neighbours, so exact
      // differences of t arise by chance. With t = 10, 128 + 10 = 138 above a plain 128 differs by
      // exactly the threshold, while 254 + 11 is clamped to 255.
      const int step = steps[rng() % 4] * (rng() % 2 ? 1 : -1);
      sample = Clamp(anchors[rng() % std::size(anchors)] + step);
    }
  }
  return frame;
}

// A picture in which each stretch of `stretch` chroma columns is still, or
// shows the two fields of a moving picture (the bottom field's content shifted
// sideways and lit differently), or is noise; smooth shapes in luma and
// chroma give the lines something to fit.
Frame420 MotionPatchFrame(int32_t width, int32_t height, int32_t stretch, std::mt19937& rng) {
  Frame420 frame(width, height);
  const int32_t cw = frame.chromaWidth();
  // The extra entry covers a last, partial stretch: 50 columns in stretches of 16 need index 49 /
  // 16 = 3, hence 4 entries. The stretch must be positive because it is a divisor.
  std::vector<int> kind(static_cast<size_t>(cw / stretch + 1));
  for (int& k : kind) k = static_cast<int>(rng() % 3);  // 0 still, 1 moving, 2 noise
  auto shape = [](double x, double y, double phase) {
    // The result lies between 58 and 198. The offsets added below, at most 50 either way, keep it
    // inside 0..255, so clamp does no more than drop the fraction.
    return 128 + 70 * std::sin(x * 0.21 + phase) * std::cos(y * 0.17 + 0.5 * phase);
  };
  auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  for (int32_t line = 0; line < height; ++line) {
    for (int32_t x = 0; x < width; ++x) {
      // Halving x turns a luma column into its chroma column, so luma and chroma change kind at
      // the same place in the picture.
      const int k = kind[static_cast<size_t>((x / 2) / stretch)];
      const bool moved = k == 1 && line % 2 == 1;
      double value = shape(x + (moved ? 9 : 0), line, 0) + (moved ? 40 : 0);
      if (k == 2) value = static_cast<double>(rng() % 256);
      frame.Y(line, x) = clamp(value);
    }
  }
  for (int32_t c = 0; c < frame.chromaLines(); ++c) {
    for (int32_t x = 0; x < cw; ++x) {
      const int k = kind[static_cast<size_t>(x / stretch)];
      // Chroma line c belongs to the top field when c is even.
      const bool moved = k == 1 && c % 2 == 1;
      // Doubling x and c puts chroma in luma coordinates, so the 9-column shift matches the one in
      // luma. The offset belongs to the shape branch alone and leaves noise as drawn. U is raised
      // and V lowered, so the moved field differs in colour too.
      frame.U(c, x) = clamp(k == 2 ? rng() % 256 : shape(2 * x + (moved ? 9 : 0), 2 * c, 1) +
                                                        (moved ? 50 : 0));
      frame.V(c, x) = clamp(k == 2 ? rng() % 256 : shape(2 * x + (moved ? 9 : 0), 2 * c, 2) -
                                                        (moved ? 50 : 0));
    }
  }
  return frame;
}

}  // namespace velvane_test
