// SPDX-License-Identifier: MIT
// Whole-frame conversion speed: every cell of velvane's routine tables, the
// conversions a user would pick instead, a memcpy that moves the bytes of
// one conversion (the baseline) and a copy of the same bytes with streaming
// stores (the memory's limit), on the same frames in one run; and at 4K the
// frames per second of 1, 4, 8 and 12 threads, each converting frames of its
// own (both filters, on AVX2 and AVX-512), against as many threads copying.
// bench/run.sh runs it and prints each time as a multiple of the memcpy.
//
// Names are SIZE/WHO/...: SIZE/velvane/LAYOUT/MODE/{scalar,sse2,avx2,avx512} (the
// converter's path; the label names the routine it ran),
// SIZE/velvane-sharp/LAYOUT/MODE/{scalar,sse2,avx2,avx512} (the same with the sharp
// filter; Test is left out, its frame is the bilinear one),
// 1920x1080/velvane{,-sharp}-top/{YUY2,planar}/Progressive/PATH (the top
// siting, beside the centre cells of the same run), SIZE/memcpy,
// SIZE/stream-copy, 1920x1080/velvane-motion/{estimate,rebuild,frame}/PATH, SIZE/libyuv/LAYOUT,
// 3840x2160/velvane{,-sharp}-off16/LAYOUT/{Progressive,Interlaced}/{avx2,avx512}
// (destination rows 16 bytes past 64), SIZE/swscale/LAYOUT, SIZE/zimg/{progressive,fields}. A peer's counters say whether its bytes
// equal velvane's output for the same layout (Progressive; Interlaced for
// zimg per field): equal (1 or 0), differing (share of bytes) and max_difference.
#include <benchmark/benchmark.h>

#include <emmintrin.h>

#include <cmath>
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
#include "bench/word_bench.h"
#include "core/converter.h"
#include "core/cpu_features.h"
#include "core/routine_choice.h"
#include "kernels/adaptive_decision.h"
#include "kernels/motion_chroma.h"
#include "kernels/routine_listing.h"
#if VELVANE_EXPECT_AVX2 || VELVANE_EXPECT_AVX512
#include "kernels/x86/field_shift_x86.h"
#endif

namespace velvane_bench {
namespace {

using velvane::InstructionSet;
using velvane::LimitTo;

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
  // `offset` moves every destination row that many bytes past its place
  // (the destination then needs a row to spare).
  Velvane(const Source& source, Destination& destination, uint8_t mode, int32_t path,
          velvane::Filter filter = velvane::Filter::Bilinear,
          velvane::Siting siting = velvane::Siting::Centre, int32_t offset = 0)
      : converter_({source.width(), source.height(), OutputFormatOf(destination.layout()), mode,
                    4, path, velvane::FilterNumber(filter), velvane::SitingNumber(siting)}) {
    const bool planar = destination.layout() == Layout::Planar;
    planes_ = {{source[0].data, source[1].data, source[2].data},
               {source[0].pitch, source[1].pitch, source[2].pitch},
               {destination[0].data + offset, planar ? destination[1].data + offset : nullptr,
                planar ? destination[2].data + offset : nullptr},
               {destination[0].pitch, planar ? destination[1].pitch : 0,
                planar ? destination[2].pitch : 0}};
    if (converter_.status() != velvane::ConverterStatus::Ok ||
        converter_.Convert(planes_) != velvane::ConverterStatus::Ok) {
      std::fprintf(stderr, "velvane refused the benchmark's frame\n");
      std::abort();
    }
  }

  void Run() { converter_.Convert(planes_); }
  const char* routine() const { return converter_.routine().name; }
  velvane::InstructionSet instructionSet() const { return converter_.instructionSet(); }

 private:
  velvane::Converter converter_;
  velvane::FramePlanes planes_;
};

void Time(benchmark::State& state, const std::function<void()>& convert, size_t bytesOut) {
  for (auto _ : state) {
    convert();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytesOut));
}

struct PathInfo {
  int32_t path;
  velvane::InstructionSet set;
  const char* name;
};
constexpr PathInfo kPaths[] = {{LimitTo(InstructionSet::Scalar), InstructionSet::Scalar, "scalar"},
                               {LimitTo(InstructionSet::Sse2), InstructionSet::Sse2, "sse2"},
                               {LimitTo(InstructionSet::Avx2), InstructionSet::Avx2, "avx2"},
                               {LimitTo(InstructionSet::Avx512), InstructionSet::Avx512,
                                "avx512"}};

// The paths this machine runs as themselves; a path it would run as a lower
// one is left out rather than timed under a wrong name.
bool Runs(const PathInfo& path) {
  return velvane::BestInstructionSet(path.set, velvane::DetectCpuFeatures()) == path.set;
}

void RegisterVelvane(const Size& size, velvane::Filter filter) {
  const bool sharp = filter == velvane::Filter::Sharp;
  for (Layout layout : kLayouts) {
    for (const ModeInfo& mode : kModes) {
      if (sharp && mode.mode == velvane::ModeTest) continue;
      for (const PathInfo& path : kPaths) {
        if (!Runs(path)) continue;
        const std::string name = size.Name() + (sharp ? "/velvane-sharp/" : "/velvane/") +
                                 LayoutName(layout) + "/" + mode.name + "/" + path.name;
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
          const Source& source = SourceFor(size);
          Destination destination(layout, size.width, size.height);
          Velvane velvane(source, destination, mode.mode, path.path, filter);
          state.SetLabel(velvane.routine());
          Time(state, [&] { velvane.Run(); }, destination.SampleBytes());
        });
      }
    }
  }
}

// Progressive and Interlaced at 4K with every destination row 16 bytes past
// a 64-byte boundary, as a caller's malloc gives them (a block 16 bytes past
// a page, rows of a multiple of 64 bytes): named as the aligned cells with
// "-off16", so that bench/ratios.py lists them beside those.
void RegisterMisaligned(const Size& size) {
  for (velvane::Filter filter : {velvane::Filter::Bilinear, velvane::Filter::Sharp}) {
    for (Layout layout : kLayouts) {
      for (const ModeInfo& mode : {kModes[0], kModes[1]}) {
        for (const PathInfo& path : {kPaths[2], kPaths[3]}) {
          if (!Runs(path)) continue;
          const std::string name = size.Name() +
                                   (filter == velvane::Filter::Sharp ? "/velvane-sharp-off16/"
                                                                     : "/velvane-off16/") +
                                   LayoutName(layout) + "/" + mode.name + "/" + path.name;
          benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
            const Source& source = SourceFor(size);
            // A row more than the frame needs, for the rows moved by 16 bytes.
            Destination destination(layout, size.width, size.height + 1);
            Velvane velvane(source, destination, mode.mode, path.path, filter,
                            velvane::Siting::Centre, 16);
            state.SetLabel(velvane.routine());
            const size_t rows = static_cast<size_t>(size.height);
            Time(state, [&] { velvane.Run(); },
                 destination.SampleBytes() / (rows + 1) * rows);
          });
        }
      }
    }
  }
}

// The top siting's Progressive cells of both filters, packed and planar,
// named as the centre ones with "-top", so that bench/ratios.py lists them
// beside the centre cells of the same run.
void RegisterTopSited(const Size& size) {
  for (velvane::Filter filter : {velvane::Filter::Bilinear, velvane::Filter::Sharp}) {
    for (Layout layout : {Layout::YUY2, Layout::Planar}) {
      for (const PathInfo& path : kPaths) {
        if (!Runs(path)) continue;
        const std::string name = size.Name() +
                                 (filter == velvane::Filter::Sharp ? "/velvane-sharp-top/"
                                                                   : "/velvane-top/") +
                                 LayoutName(layout) + "/Progressive/" + path.name;
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
          const Source& source = SourceFor(size);
          Destination destination(layout, size.width, size.height);
          Velvane velvane(source, destination, velvane::ModeProgressive, path.path, filter,
                          velvane::Siting::Top);
          state.SetLabel(velvane.routine());
          Time(state, [&] { velvane.Run(); }, destination.SampleBytes());
        });
      }
    }
  }
}

// Copies rows with streaming stores: aligned 16-byte vectors around the
// caches, the row's last bytes by memcpy; then a fence.
void StreamCopy(uint8_t* dst, const uint8_t* src, size_t bytes) {
  size_t x = 0;
  if (reinterpret_cast<uintptr_t>(dst) % 16 == 0) {
    for (; x + 64 <= bytes; x += 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 32));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 48));
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), a);
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x + 16), b);
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x + 32), c);
      _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x + 48), d);
    }
  }
  std::memcpy(dst + x, src + x, bytes - x);
}

// The bytes of one conversion: every luma row once, every chroma row twice,
// as a planar frame.
template <class Copy>
void CopyFrame(const Source& source, Destination& destination, Copy copy) {
  for (int32_t r = 0; r < source.height(); ++r) {
    copy(destination[0].Row(r), source[0].Row(r), size_t(source[0].bytesPerRow));
    copy(destination[1].Row(r), source[1].Row(r / 2), size_t(source[1].bytesPerRow));
    copy(destination[2].Row(r), source[2].Row(r / 2), size_t(source[2].bytesPerRow));
  }
}

void RegisterStreamCopy(const Size& size) {
  benchmark::RegisterBenchmark((size.Name() + "/stream-copy").c_str(),
                               [=](benchmark::State& state) {
    const Source& source = SourceFor(size);
    Destination destination(Layout::Planar, size.width, size.height);
    Time(
        state,
        [&] {
          CopyFrame(source, destination, StreamCopy);
          _mm_sfence();
        },
        destination.SampleBytes());
  });
}

// Frames per second of `threads` threads, each converting (or copying) 4K
// frames of its own, as the command-line tool's workers do.
void RegisterThreads(const Size& size) {
  for (int threads : {1, 4, 8, 12}) {
    const std::string prefix = size.Name() + "/threads/" + std::to_string(threads) + "/";
    benchmark::RegisterBenchmark((prefix + "memcpy").c_str(), [=](benchmark::State& state) {
      const Source source(size.width, size.height, 1 + state.thread_index());
      Destination destination(Layout::Planar, size.width, size.height);
      for (auto _ : state) {
        CopyFrame(source, destination, [](uint8_t* d, const uint8_t* s, size_t n) {
          std::memcpy(d, s, n);
        });
        benchmark::ClobberMemory();
      }
      state.SetItemsProcessed(state.iterations());
    })->Threads(threads)->UseRealTime();
    // AVX2 and AVX-512 where the machine runs them, else SSE2.
    std::vector<PathInfo> paths;
    for (const PathInfo& path : {kPaths[2], kPaths[3]})
      if (Runs(path)) paths.push_back(path);
    if (paths.empty()) paths.push_back(kPaths[1]);
    for (velvane::Filter filter : {velvane::Filter::Bilinear, velvane::Filter::Sharp}) {
      for (Layout layout : {Layout::YUY2, Layout::Planar}) {
        for (const ModeInfo& mode : {kModes[0], kModes[1]}) {
          for (const PathInfo& path : paths) {
            const std::string name =
                prefix + (filter == velvane::Filter::Sharp ? "velvane-sharp/" : "velvane/") +
                LayoutName(layout) + "/" + mode.name + "/" + path.name;
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
              const Source source(size.width, size.height, 1 + state.thread_index());
              Destination destination(layout, size.width, size.height);
              Velvane velvane(source, destination, mode.mode, path.path, filter);
              state.SetLabel(velvane.routine());
              for (auto _ : state) {
                velvane.Run();
                benchmark::ClobberMemory();
              }
              state.SetItemsProcessed(state.iterations());
            })->Threads(threads)->UseRealTime();
          }
        }
      }
    }
  }
}

// The baseline: reads the 4:2:0 planes and writes a 4:2:2 frame of the same
// bytes with memcpy, row by row.
void RegisterMemcpy(const Size& size) {
  benchmark::RegisterBenchmark((size.Name() + "/memcpy").c_str(), [=](benchmark::State& state) {
    const Source& source = SourceFor(size);
    Destination destination(Layout::Planar, size.width, size.height);
    Time(
        state,
        [&] {
          CopyFrame(source, destination, [](uint8_t* d, const uint8_t* s, size_t n) {
            std::memcpy(d, s, n);
          });
        },
        destination.SampleBytes());
  });
}

// Adaptive's decision from how far the fields stand apart, alone: the
// frame's luma to one byte a pair and block, as bytes and as 10-bit words
// (the byte luma shifted up, random low bits), timed against the memcpy of
// the same size. The scalar routine and each vector set this machine runs.
void RegisterDecision(const Size& size) {
  using Bytes = void (*)(const uint8_t*, int32_t, int32_t, int32_t, bool, velvane::FieldShiftSums*, uint8_t*);
  using Words = void (*)(const uint16_t*, int32_t, int32_t, int32_t, int32_t, bool, velvane::FieldShiftSums*,
                         uint8_t*);
  struct DecisionPath {
    const char* name;
    InstructionSet set;
    Bytes bytes;
    Words words;
  };
  std::vector<DecisionPath> paths = {
      {"scalar", InstructionSet::Scalar, velvane::DecideFieldShift, velvane::DecideFieldShiftWords}};
#if VELVANE_EXPECT_AVX2
  paths.push_back({"avx2", InstructionSet::Avx2, velvane::DecideFieldShift_AVX2,
                   velvane::DecideFieldShiftWords_AVX2});
#endif
#if VELVANE_EXPECT_AVX512
  paths.push_back({"avx512", InstructionSet::Avx512, velvane::DecideFieldShift_AVX512,
                   velvane::DecideFieldShiftWords_AVX512});
#endif
  for (const DecisionPath& path : paths) {
    if (velvane::BestInstructionSet(path.set, velvane::DetectCpuFeatures()) != path.set) continue;
    for (const bool words : {false, true}) {
      const std::string name =
          size.Name() + "/velvane-decision/" + (words ? "words10/" : "bytes/") + path.name;
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        const PlaneRef& luma = SourceFor(size)[0];
        const int32_t w = size.width, h = size.height;
        std::vector<velvane::FieldShiftSums> scratch(velvane::FieldShiftScratchSize(w, h));
        std::vector<uint8_t> decisions(static_cast<size_t>((h + 1) / 2) * velvane::FieldShiftBlocks(w));
        std::vector<uint16_t> wordLuma(static_cast<size_t>(w) * h);
        uint32_t seed = 12345;
        for (int32_t n = 0; n < h; ++n)
          for (int32_t x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            wordLuma[static_cast<size_t>(n) * w + x] =
                static_cast<uint16_t>((luma.data[static_cast<ptrdiff_t>(n) * luma.pitch + x] << 2) | (seed >> 30));
          }
        Time(
            state,
            [&] {
              if (words)
                path.words(wordLuma.data(), 2 * w, w, h, 10, false, scratch.data(), decisions.data());
              else
                path.bytes(luma.data, luma.pitch, w, h, false, scratch.data(), decisions.data());
            },
            static_cast<size_t>(w) * h);
      });
    }
  }
}

// The motion-compensated chroma's routines on the middle frame of three of
// a pan (2 pixels across and 1 frame line down per field period, a smooth
// texture with a little noise), timed against the memcpy of the same size:
// SIZE/velvane-motion/estimate/PATH (the four estimates),
// SIZE/velvane-motion/rebuild/PATH (both chroma planes from them) and
// SIZE/velvane-motion/frame/PATH (estimate, the set's Adaptive decision and
// rebuild: what a frame of the mode costs). The plain routines and each set
// with motion routines of its own that this machine runs; the label names
// the search.
void RegisterMotion(const Size& size) {
  struct MotionPath {
    const char* name;
    InstructionSet set;
    const velvane::SetTables* tables;
  };
  const MotionPath paths[] = {{"scalar", InstructionSet::Scalar, &velvane::ScalarTables()},
                              {"sse2", InstructionSet::Sse2, velvane::Sse2Tables()},
                              {"avx2", InstructionSet::Avx2, velvane::Avx2Tables()},
                              {"avx512", InstructionSet::Avx512, velvane::Avx512Tables()}};
  for (const MotionPath& path : paths) {
    if (path.tables == nullptr || path.tables->motion.estimate == nullptr) continue;
    if (velvane::BestInstructionSet(path.set, velvane::DetectCpuFeatures()) != path.set) continue;
    for (const char* stage : {"estimate", "rebuild", "frame"}) {
      const std::string name = size.Name() + "/velvane-motion/" + stage + "/" + path.name;
      const velvane::MotionRoutines routines = path.tables->motion;
      const InstructionSet set = path.set;
      const std::string which = stage;
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        const int32_t w = size.width, h = size.height, cw = (w + 1) / 2;
        // Frames f = 0, 1, 2: the top field at instant 2f, the bottom at 2f + 1.
        std::vector<uint8_t> frames[3];
        velvane::MotionSource sources[3];
        uint32_t seed = 777;
        for (int32_t f = 0; f < 3; ++f) {
          std::vector<uint8_t>& frame = frames[f];
          frame.resize(static_cast<size_t>(w) * h + 2 * static_cast<size_t>(cw) * (h / 2));
          for (int32_t n = 0; n < h; ++n)
            for (int32_t x = 0; x < w; ++x) {
              const double t = 2 * f + (n & 1), px = x + 2 * t, py = n + t;
              seed = seed * 1664525u + 1013904223u;
              const double v = 128 + 50 * std::sin(px * 0.071 + py * 0.023) + 40 * std::sin(py * 0.11 - px * 0.031) +
                               20 * std::cos(px * 0.23) + static_cast<double>(seed >> 30);
              frame[static_cast<size_t>(n) * w + x] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
          for (size_t i = static_cast<size_t>(w) * h; i < frame.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            frame[i] = static_cast<uint8_t>(seed >> 24);
          }
          sources[f].luma = frame.data();
          sources[f].u = frame.data() + static_cast<size_t>(w) * h;
          sources[f].v = sources[f].u + static_cast<size_t>(cw) * (h / 2);
          sources[f].lumaPitch = w;
          sources[f].chromaPitch = cw;
        }
        velvane::MotionWorkspace workspace;
        workspace.Reserve(w, h);
        workspace.routines = routines;
        const velvane::FieldShiftDecider decide = velvane::FieldShiftDecidersFor(set).bytes;
        std::vector<velvane::FieldShiftSums> sums(velvane::FieldShiftScratchSize(w, h));
        std::vector<uint8_t> decisions(static_cast<size_t>((h + 1) / 2) * velvane::FieldShiftBlocks(w));
        std::vector<uint8_t> chroma(2 * static_cast<size_t>(cw) * h);
        auto estimate = [&] { velvane::EstimateFrameMotion(&sources[0], sources[1], &sources[2], w, h, &workspace); };
        auto rebuild = [&] {
          velvane::RebuildMotionChroma(&sources[0], sources[1], &sources[2], w, h, decisions.data(), &workspace,
                                       chroma.data(), chroma.data() + static_cast<size_t>(cw) * h, cw);
        };
        auto decideFrame = [&] { decide(sources[1].luma, w, w, h, true, sums.data(), decisions.data()); };
        estimate();
        decideFrame();
        Time(
            state,
            [&] {
              if (which == "estimate") {
                estimate();
              } else if (which == "rebuild") {
                rebuild();
              } else {
                estimate();
                decideFrame();
                rebuild();
              }
            },
            static_cast<size_t>(w) * h * 2);
        state.SetLabel(routines.name);
      });
    }
  }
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
  Velvane(source, ours, mode, velvane::kAnyInstructionSet).Run();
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
    RegisterStreamCopy(size);
    if (size.width >= 1920) RegisterDecision(size);
    if (size.width == 1920) RegisterMotion(size);
    RegisterVelvane(size, velvane::Filter::Bilinear);
    RegisterVelvane(size, velvane::Filter::Sharp);
    for (Layout layout : kLayouts) {
      const std::string l = LayoutName(layout);
      RegisterPeer(size, "libyuv/" + l, layout, velvane::ModeProgressive, MakeLibyuv, false);
      RegisterPeer(size, "swscale/" + l, layout, velvane::ModeProgressive, MakeSwscale, false);
    }
    RegisterPeer(size, "zimg/progressive", Layout::Planar, velvane::ModeProgressive, MakeZimg,
                 false);
    RegisterPeer(size, "zimg/fields", Layout::Planar, velvane::ModeInterlaced, MakeZimg, true);
  }
  RegisterTopSited(kSizes[1]);
  RegisterMisaligned(kSizes[2]);
  RegisterThreads(kSizes[2]);
  RegisterWordBenchmarks();
}

}  // namespace
}  // namespace velvane_bench

int main(int argc, char** argv) {
  velvane_bench::RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const velvane::CpuFeatures features = velvane::DetectCpuFeatures();
  benchmark::AddCustomContext("sse2", features.sse2 ? "yes" : "no");
  benchmark::AddCustomContext("avx2", features.avx2 ? "yes" : "no");
  benchmark::AddCustomContext("avx512", features.avx512 ? "yes" : "no");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
