// Whole-frame conversion speed per mode and layout, against a plain copy of
// the same number of bytes as the memory's limit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/convert_frame.h"
#include "core/velvane_data.h"

namespace {

using namespace velvane;

struct Frame {
  int32_t width, height, chromaWidth;
  std::vector<uint8_t> y, u, v;      // 4:2:0 source
  std::vector<uint8_t> dy, du, dv;   // destination, big enough for any layout

  Frame(int32_t w, int32_t h)
      : width(w), height(h), chromaWidth((w + 1) / 2), y(size_t(w) * h),
        u(size_t(chromaWidth) * ((h + 1) / 2)), v(u.size()), dy(size_t(4) * chromaWidth * h),
        du(size_t(chromaWidth) * h), dv(du.size()) {
    std::mt19937 rng(1);
    for (auto* plane : {&y, &u, &v})
      for (auto& b : *plane) b = static_cast<uint8_t>(rng());
  }

  size_t DestinationBytes(uint8_t format) const {
    return format == OutputPlanar422 ? y.size() + 2 * du.size() : dy.size();
  }
};

void BM_Convert(benchmark::State& state) {
  const auto format = static_cast<uint8_t>(state.range(0));
  const auto mode = static_cast<uint8_t>(state.range(1));
  Frame f(1920, 1080);
  WeightTables tables;
  tables.Fill();
  TAMRO_VelvaneData data;
  data.settings.outputFormat = format;
  data.settings.convertMode = mode;
  data.AllocateFlagLines(f.width);
  const int32_t codes[] = {FormatYUY2, FormatUYVY, FormatPlanar422};
  const int32_t dstPitch0 = format == OutputPlanar422 ? f.width : 4 * f.chromaWidth;
  data.plan = BuildConversionPlan(
      {f.width, f.height, FormatPlanar420, {f.width, f.chromaWidth, f.chromaWidth}},
      {f.width, f.height, codes[format], {dstPitch0, f.chromaWidth, f.chromaWidth}});
  const ScalarConverter converter(tables, data.flagLines);
  for (auto _ : state) {
    ConvertFrame(converter, data.plan, data.settings, false, f.y.data(), f.u.data(), f.v.data(),
                 f.dy.data(), f.du.data(), f.dv.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * f.DestinationBytes(format));
}

void BM_MemcpyFrame(benchmark::State& state) {
  Frame f(1920, 1080);
  for (auto _ : state) {
    std::memcpy(f.dy.data(), f.y.data(), f.y.size());
    std::memcpy(f.dy.data() + f.y.size(), f.y.data(), f.y.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * f.y.size());
}

}  // namespace

BENCHMARK(BM_Convert)
    ->ArgNames({"format", "mode"})
    ->ArgsProduct({{OutputYUY2, OutputUYVY, OutputPlanar422},
                   {ModeProgressive, ModeInterlaced, ModeAutomatic, ModeTest}});
BENCHMARK(BM_MemcpyFrame);

BENCHMARK_MAIN();
