#include "tests/frame_rig.h"

#include <algorithm>
#include <sstream>

#include "core/conversion_plan.h"
#include "core/converter.h"
#include "core/picture.h"

namespace velvane_test {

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
constexpr int32_t kGuardPagesDestination[3] = {3, 4, 5};

}  // namespace

FrameRig::FrameRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed)
    : width_(width), height_(height), config_(config), rng_(seed) {
  tables_.Fill();
  const int32_t cw = ChromaWidthOf(width);
  const int32_t ch = ChromaLinesOf(height);
  const Placement at = config.placement;
  source_[0] = std::make_unique<GuardedPlane>(height, width, at, config.sourceSign[0],
                                              kGuardPagesSourceY);
  source_[1] = std::make_unique<GuardedPlane>(ch, cw, at, config.sourceSign[1],
                                              kGuardPagesSourceU);
  source_[2] = std::make_unique<GuardedPlane>(ch, cw, at, config.sourceSign[2],
                                              kGuardPagesSourceV);
  packed_ = std::make_unique<GuardedPlane>(height, 4 * cw, at, config.destinationSign[0],
                                           kGuardPagesDestination[0]);
  planar_[0] = std::make_unique<GuardedPlane>(height, width, at, config.destinationSign[0],
                                              kGuardPagesDestination[0]);
  for (int p = 1; p < 3; ++p) {
    planar_[p] = std::make_unique<GuardedPlane>(height, cw, at, config.destinationSign[p],
                                                kGuardPagesDestination[p]);
  }
  // Three lines of exactly (width + 1) / 2 bytes: a flag read or write past
  // the first chroma-width bytes faults.
  flags_ = std::make_unique<GuardedPlane>(3, cw, at, 1);
}

void FrameRig::LoadSource(const Frame420& source) {
  loaded_ = source;
  source_[0]->Write(source.y);
  source_[1]->Write(source.u);
  source_[2]->Write(source.v);
}

velvane::ConversionPlan FrameRig::Plan(Layout layout) const {
  velvane::PictureGeometry source{width_, height_, velvane::FormatPlanar420,
                                  {source_[0]->pitch(), source_[1]->pitch(),
                                   source_[2]->pitch()}};
  velvane::PictureGeometry destination{width_, height_, 0, {0, 0, 0}};
  switch (layout) {
    case Layout::YUY2:
      destination.format = velvane::FormatYUY2;
      destination.pitches[0] = packed_->pitch();
      break;
    case Layout::UYVY:
      destination.format = velvane::FormatUYVY;
      destination.pitches[0] = packed_->pitch();
      break;
    case Layout::Planar:
      destination.format = velvane::FormatPlanar422;
      for (int p = 0; p < 3; ++p) destination.pitches[p] = planar_[p]->pitch();
      break;
  }
  return velvane::BuildConversionPlan(source, destination);
}

velvane::Settings FrameRig::SettingsFor(Layout layout, Mode mode, uint8_t threshold) {
  velvane::Settings settings;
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

void FrameRig::FillFlags(FlagFill flagFill) {
  switch (flagFill) {
    case FlagFill::Random: flags_->FillRandom(rng_); break;
    case FlagFill::Zeros: flags_->Fill(0); break;
    case FlagFill::Ones: flags_->Fill(1); break;
    case FlagFill::AllBitsSet: flags_->Fill(0xFF); break;
  }
}

Frame422 FrameRig::Run(Mode mode, Layout layout, uint8_t threshold, bool sse2,
                       FlagFill flagFill) {
  std::ostringstream context;
  context << width_ << "x" << height_ << " " << ModeName(mode) << " " << LayoutName(layout)
          << " threshold " << int{threshold} << (sse2 ? " sse2" : "") << ", "
          << Describe(config_);
  SetCrashContext(context.str());
  FillDestination(layout);
  const velvane::Settings settings = SettingsFor(layout, mode, threshold);
  velvane::Converter converter({width_, height_, settings.outputFormat, settings.convertMode,
                                settings.threshold,
                                sse2 ? velvane::PathAutomatic : velvane::PathScalar});
  EXPECT_EQ(converter.status(), velvane::ConverterStatus::Ok);
  // The converter's own flag lines get the garbage: no result may depend on it.
  const velvane::FlagLines lines = converter.flagLines();
  const size_t lineBytes = static_cast<size_t>(ChromaWidthOf(width_));
  for (uint8_t* line : lines.line) {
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
      {source_[0]->base(), source_[1]->base(), source_[2]->base()},
      {source_[0]->pitch(), source_[1]->pitch(), source_[2]->pitch()},
      {packed_->base(), nullptr, nullptr},
      {packed_->pitch(), 0, 0}};
  if (layout == Layout::Planar) {
    for (int p = 0; p < 3; ++p) {
      planes.destination[p] = planar_[p]->base();
      planes.destinationPitches[p] = planar_[p]->pitch();
    }
  }
  EXPECT_EQ(converter.Convert(planes), velvane::ConverterStatus::Ok);
  return Collect(layout, false);
}

Frame422 FrameRig::RunWith(const velvane::ConversionPlan& plan, const velvane::Settings& settings,
                           bool sse2, Layout layout, uint8_t fill) {
  SetCrashContext(std::to_string(width_) + "x" + std::to_string(height_) +
                  " with a plan and settings of a dispatch test, " + Describe(config_));
  if (layout == Layout::Planar) {
    for (auto& plane : planar_) plane->Fill(fill);
  } else {
    packed_->Fill(fill);
  }
  FillFlags(FlagFill::Random);
  velvane::FlagLines lines{{flags_->row(0), flags_->row(1), flags_->row(2)}};
  if (layout == Layout::Planar) {
    velvane::ConvertFrame(tables_, lines, plan, settings, sse2, source_[0]->base(),
                          source_[1]->base(), source_[2]->base(), planar_[0]->base(),
                          planar_[1]->base(), planar_[2]->base());
  } else {
    // dstU and dstV are not used for a packed destination.
    velvane::ConvertFrame(tables_, lines, plan, settings, sse2, source_[0]->base(),
                          source_[1]->base(), source_[2]->base(), packed_->base(), nullptr,
                          nullptr);
  }
  return Collect(layout, true);
}

void FrameRig::FillDestination(Layout layout) {
  if (layout == Layout::Planar) {
    for (auto& plane : planar_) plane->FillRandom(rng_);
  } else {
    packed_->FillRandom(rng_);
  }
}

Frame422 FrameRig::Collect(Layout layout, bool rigFlagLines) {
  SetCrashContext("(between runs)");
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
  if (rigFlagLines) {
    EXPECT_TRUE(flags_->SentinelsIntact()) << "flag lines";
  }
  return out;
}

::testing::AssertionResult FrameRig::SourceIntact() const {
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

::testing::AssertionResult FramesEqual(const Frame422& expected, const Frame422& actual) {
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
  RandomLuma(frame, rng);
  for (uint8_t& sample : frame.u) sample = static_cast<uint8_t>(rng());
  for (uint8_t& sample : frame.v) sample = static_cast<uint8_t>(rng());
  return frame;
}

Frame420 CombedFrame(int32_t width, int32_t height, std::mt19937& rng) {
  Frame420 frame(width, height);
  RandomLuma(frame, rng);
  const int32_t cw = frame.chromaWidth();
  const int32_t ch = frame.chromaLines();
  for (int32_t x = 0; x < cw; ++x) {
    CombedColumn(frame.u, cw, ch, x, rng);
    CombedColumn(frame.v, cw, ch, x, rng);
  }
  return frame;
}

Frame420 BoundedFrame(int32_t width, int32_t height, int low, int high, std::mt19937& rng) {
  Frame420 frame(width, height);
  RandomLuma(frame, rng);
  const uint32_t span = static_cast<uint32_t>(high - low + 1);
  auto draw = [&] { return static_cast<uint8_t>(low + static_cast<int>(rng() % span)); };
  for (uint8_t& sample : frame.u) sample = draw();
  for (uint8_t& sample : frame.v) sample = draw();
  return frame;
}

}  // namespace velvane_test
