// Whole-frame conversion speed: every cell of velvane's dispatch table, the
// conversions a user would pick instead, and a memcpy that moves the bytes
// of one conversion as the memory's limit, on the same frames in one run.
// bench/run.sh runs it and prints each time as a multiple of that memcpy.
//
// Names are SIZE/WHO/...: SIZE/velvane/LAYOUT/MODE/{scalar,sse2} (the SSE2
// flag as ConvertFrame is given it), SIZE/velvane-sharp/LAYOUT/MODE/
// {scalar,sse2,avx2} (the sharp filter on that instruction set), SIZE/memcpy, SIZE/libyuv/LAYOUT,
// SIZE/swscale/LAYOUT, SIZE/zimg/{progressive,fields}. A peer's counters say whether its bytes
// equal velvane's output for the same layout (Progressive; Interlaced for
// zimg per field): equal (1 or 0), differing (share of bytes) and max_difference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_frames.h"
#include "bench/peers.h"
#include "core/conversion_plan.h"
#include "core/convert_frame.h"
#include "core/converter.h"
#include "core/cpu_features.h"
#include "core/picture.h"
#include "kernels/scalar_converter.h"
#include "kernels/weight_tables.h"

namespace velvane_bench {
namespace {

struct Size {
  int32_t width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size kSizes[] = {{720, 576}, {1920, 1080}, {3840, 2160}};
constexpr Layout kLayouts[] = {Layout::YUY2, Layout::UYVY, Layout::Planar};

struct ModeInfo {
  uint8_t mode;
  const char* name;
};
constexpr ModeInfo kModes[] = {{velvane::ModeProgressive, "Progressive"},
                               {velvane::ModeInterlaced, "Interlaced"},
                               {velvane::ModeAutomatic, "Automatic"},
                               {velvane::ModeTest, "Test"},
                               {velvane::ModeAdaptive, "Adaptive"}};

const Source& SourceFor(const Size& size) {
  static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<Source>> sources;
  auto& source = sources[{size.width, size.height}];
  if (!source) source = std::make_unique<Source>(size.width, size.height, 1);
  return *source;
}

int32_t OutputFormatOf(Layout layout) {
  switch (layout) {
    case Layout::YUY2: return velvane::OutputYUY2;
    case Layout::UYVY: return velvane::OutputUYVY;
    case Layout::Planar: return velvane::OutputPlanar422;
  }
  return -1;
}

// velvane as the library and the command-line tool run it: one converter,
// and a frame per call.
class Velvane {
 public:
  Velvane(const Source& source, Destination& destination, uint8_t mode, bool sse2)
      : converter_({source.width(), source.height(), OutputFormatOf(destination.layout()), mode,
                    4, sse2 ? velvane::PathAutomatic : velvane::PathScalar}) {
    const bool planar = destination.layout() == Layout::Planar;
    planes_ = {{source[0].data, source[1].data, source[2].data},
               {source[0].pitch, source[1].pitch, source[2].pitch},
               {destination[0].data, planar ? destination[1].data : nullptr,
                planar ? destination[2].data : nullptr},
               {destination[0].pitch, planar ? destination[1].pitch : 0,
                planar ? destination[2].pitch : 0}};
    if (converter_.status() != velvane::ConverterStatus::Ok ||
        converter_.Convert(planes_) != velvane::ConverterStatus::Ok) {
      std::fprintf(stderr, "velvane refused the benchmark's frame\n");
      std::abort();
    }
  }

  void Run() { converter_.Convert(planes_); }

 private:
  velvane::Converter converter_;
  velvane::FramePlanes planes_;
};

void Time(benchmark::State& state, const std::function<void()>& convert, size_t bytesOut);

// The sharp filter on one instruction set, called as the converter calls it.
class VelvaneSharp {
 public:
  VelvaneSharp(const Source& source, Destination& destination, uint8_t mode,
               velvane::SharpPath path)
      : path_(path), source_(source), destination_(destination) {
    tables_.Fill();
    for (auto& line : flagBytes_) line.assign(static_cast<size_t>(source.width()), 0);
    const bool planar = destination.layout() == Layout::Planar;
    const int32_t format = planar ? velvane::FormatPlanar422
                           : destination.layout() == Layout::YUY2 ? velvane::FormatYUY2
                                                                  : velvane::FormatUYVY;
    plan_ = velvane::BuildConversionPlan(
        {source.width(), source.height(), velvane::FormatPlanar420,
         {source[0].pitch, source[1].pitch, source[2].pitch}},
        {source.width(), source.height(), format,
         {destination[0].pitch, planar ? destination[1].pitch : 0,
          planar ? destination[2].pitch : 0}});
    settings_.outputFormat = static_cast<uint8_t>(OutputFormatOf(destination.layout()));
    settings_.convertMode = mode;
    settings_.threshold = 4;
  }

  void Run() {
    const velvane::FlagLines lines{
        {flagBytes_[0].data(), flagBytes_[1].data(), flagBytes_[2].data()}};
    const bool planar = destination_.layout() == Layout::Planar;
    velvane::ConvertSharpFrame(velvane::ScalarConverter(tables_, lines), plan_, settings_, path_,
                               source_[0].data, source_[1].data, source_[2].data,
                               destination_[0].data, planar ? destination_[1].data : nullptr,
                               planar ? destination_[2].data : nullptr);
  }

 private:
  velvane::SharpPath path_;
  const Source& source_;
  Destination& destination_;
  velvane::WeightTables tables_;
  std::vector<uint8_t> flagBytes_[3];
  velvane::ConversionPlan plan_;
  velvane::Settings settings_;
};

void RegisterVelvaneSharp(const Size& size) {
  const velvane::CpuFeatures cpu = velvane::DetectCpuFeatures();
  struct PathInfo {
    velvane::SharpPath path;
    const char* name;
    bool usable;
  };
  const PathInfo paths[] = {
      {velvane::SharpPath::Scalar, "scalar", true},
      {velvane::SharpPath::Sse2, "sse2", velvane::Sse2RoutinesBuilt() && cpu.sse2},
      {velvane::SharpPath::Avx2, "avx2", velvane::Avx2RoutinesBuilt() && cpu.avx2 && cpu.sse2}};
  for (Layout layout : kLayouts) {
    for (const ModeInfo& mode : kModes) {
      if (mode.mode == velvane::ModeTest) continue;  // the bilinear Test frame
      for (const PathInfo& path : paths) {
        if (!path.usable) continue;
        const std::string name = size.Name() + "/velvane-sharp/" + LayoutName(layout) + "/" +
                                 mode.name + "/" + path.name;
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
          const Source& source = SourceFor(size);
          Destination destination(layout, size.width, size.height);
          VelvaneSharp velvane(source, destination, mode.mode, path.path);
          Time(state, [&] { velvane.Run(); }, destination.SampleBytes());
        });
      }
    }
  }
}

void Time(benchmark::State& state, const std::function<void()>& convert, size_t bytesOut) {
  for (auto _ : state) {
    convert();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytesOut));
}

void RegisterVelvane(const Size& size) {
  for (Layout layout : kLayouts) {
    for (const ModeInfo& mode : kModes) {
      for (bool sse2 : {false, true}) {
        const std::string name = size.Name() + "/velvane/" + LayoutName(layout) + "/" +
                                 mode.name + "/" + (sse2 ? "sse2" : "scalar");
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
          const Source& source = SourceFor(size);
          Destination destination(layout, size.width, size.height);
          Velvane velvane(source, destination, mode.mode, sse2);
          Time(state, [&] { velvane.Run(); }, destination.SampleBytes());
        });
      }
    }
  }
}

// Reads the 4:2:0 planes and writes a 4:2:2 frame of the same bytes: every
// luma row once, every chroma row twice, as a planar frame.
void RegisterMemcpy(const Size& size) {
  benchmark::RegisterBenchmark((size.Name() + "/memcpy").c_str(), [=](benchmark::State& state) {
    const Source& source = SourceFor(size);
    Destination destination(Layout::Planar, size.width, size.height);
    Time(
        state,
        [&] {
          for (int32_t r = 0; r < size.height; ++r) {
            std::memcpy(destination[0].Row(r), source[0].Row(r), size_t(source[0].bytesPerRow));
            std::memcpy(destination[1].Row(r), source[1].Row(r / 2),
                        size_t(source[1].bytesPerRow));
            std::memcpy(destination[2].Row(r), source[2].Row(r / 2),
                        size_t(source[2].bytesPerRow));
          }
        },
        destination.SampleBytes());
  });
}

// A peer's bytes against velvane's for the same frame, worked out once.
const Difference& DifferenceFor(const std::string& name, const Size& size, Layout layout,
                                uint8_t mode,
                                Conversion (*make)(const Source&, Destination&, bool),
                                bool option) {
  static std::map<std::string, Difference> known;
  auto found = known.find(name);
  if (found != known.end()) return found->second;
  const Source& source = SourceFor(size);
  Destination ours(layout, size.width, size.height), theirs(layout, size.width, size.height);
  Velvane(source, ours, mode, velvane::DetectCpuFeatures().sse2).Run();
  make(source, theirs, option)();
  return known[name] = Compare(ours, theirs);
}

void RegisterPeer(const Size& size, const std::string& who, Layout layout, uint8_t comparedMode,
                  Conversion (*make)(const Source&, Destination&, bool), bool option) {
  const std::string name = size.Name() + "/" + who;
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    const Difference& d = DifferenceFor(name, size, layout, comparedMode, make, option);
    const Source& source = SourceFor(size);
    Destination destination(layout, size.width, size.height);
    const Conversion convert = make(source, destination, option);
    Time(state, convert, destination.SampleBytes());
    state.counters["equal"] = d.differing == 0 ? 1 : 0;
    state.counters["differing"] = static_cast<double>(d.differing) / static_cast<double>(d.total);
    state.counters["max_difference"] = d.maxAbs;
  });
}

Conversion MakeLibyuv(const Source& s, Destination& d, bool) { return Libyuv(s, d); }
Conversion MakeSwscale(const Source& s, Destination& d, bool) { return Swscale(s, d); }
Conversion MakeZimg(const Source& s, Destination& d, bool perField) {
  return Zimg(s, d, perField);
}

void RegisterAll() {
  for (const Size& size : kSizes) {
    RegisterMemcpy(size);
    RegisterVelvane(size);
    RegisterVelvaneSharp(size);
    for (Layout layout : kLayouts) {
      const std::string l = LayoutName(layout);
      RegisterPeer(size, "libyuv/" + l, layout, velvane::ModeProgressive, MakeLibyuv, false);
      RegisterPeer(size, "swscale/" + l, layout, velvane::ModeProgressive, MakeSwscale, false);
    }
    RegisterPeer(size, "zimg/progressive", Layout::Planar, velvane::ModeProgressive, MakeZimg,
                 false);
    RegisterPeer(size, "zimg/fields", Layout::Planar, velvane::ModeInterlaced, MakeZimg, true);
  }
}

}  // namespace
}  // namespace velvane_bench

int main(int argc, char** argv) {
  velvane_bench::RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("sse2", velvane::DetectCpuFeatures().sse2 ? "yes" : "no");
  benchmark::AddCustomContext("avx2", velvane::DetectCpuFeatures().avx2 ? "yes" : "no");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
