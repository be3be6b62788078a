// SPDX-License-Identifier: MIT
// 10-bit frames: every mode in every word layout, scalar, SSE2, AVX2 and
// AVX-512 (a path this machine would run as a lower one is left out), and
// 16-bit planar Progressive and Interlaced with either filter, against a
// memcpy that reads the 4:2:0 words and writes a planar 4:2:2 frame of words
// (every luma row once, every chroma row twice, each output row from its
// source row), the same bytes as the planar cells move. P210 writes as many
// bytes, V210 two thirds of them (16 bytes per 6 pixels).
//
// A 1920x1080 frame of words is 6 MB in and 8 MB out: a last-level cache of
// 16 MB holds none of it from one frame to the next, one of 32 MB all of it,
// so the same frame over and over would time the memory on one machine and
// the cache on another. Every word cell, memcpy10 included, therefore cycles
// through a ring of frames (sources and destinations) of at least 128 MB,
// so that a frame comes back only after far more bytes than a cache holds,
// as each frame of a stream arrives fresh.
#include "bench/word_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/cpu_features.h"
#include "core/routine_choice.h"
#include "core/word_converter.h"

namespace velvane_bench {
namespace {

using velvane::InstructionSet;
using velvane::LimitTo;

// Even sizes: the chroma planes below come out at exactly 960 by 540, and each chroma row serves
// two luma rows.
constexpr int32_t kWidth = 1920, kHeight = 1080;

// One plane of words or bytes, on pages, rows on 64 bytes.
struct WordPlane {
  // The pitch rounds a row up to a multiple of 64, so 100 bytes take 128. The allocation rounds up
  // to whole pages because aligned_alloc wants a size that is a multiple of its alignment: 3840 x
  // 1080 = 4147200 bytes take 1013 pages. Members initialise in declaration order, so pitch must
  // stay declared ahead of bytes.
  explicit WordPlane(int32_t rowBytes, int32_t rows)
      : pitch((rowBytes + 63) / 64 * 64),
        bytes(static_cast<uint8_t*>(std::aligned_alloc(4096, (size_t(pitch) * rows + 4095) / 4096 * 4096)),
              &std::free),
        rowBytes(rowBytes) {
    // Writing to the pages here gets them mapped before a timed loop first reaches them.
    std::memset(bytes.get(), 0, size_t(pitch) * rows);
  }
  // The offset is computed in size_t, in bytes, so callers that want words cast the result.
  uint8_t* Row(int32_t r) const { return bytes.get() + size_t(r) * pitch; }

  int32_t pitch;
  std::unique_ptr<uint8_t, void (*)(void*)> bytes;
  int32_t rowBytes;
};

struct WordSource {
  WordSource(int32_t bits, uint32_t seed) : y(2 * kWidth, kHeight), u(2 * cw, ch), v(2 * cw, ch) {
    std::mt19937 rng(seed);
    const uint32_t maximum = (1u << bits) - 1;
    for (WordPlane* p : {&y, &u, &v}) {
      const int32_t rows = p == &y ? kHeight : ch;
      for (int32_t r = 0; r < rows; ++r) {
        uint16_t* row = reinterpret_cast<uint16_t*>(p->Row(r));
        for (int32_t x = 0; x < p->rowBytes / 2; ++x) row[x] = static_cast<uint16_t>(rng() & maximum);
      }
    }
  }
  static constexpr int32_t cw = (kWidth + 1) / 2, ch = (kHeight + 1) / 2;
  WordPlane y, u, v;
};

// The frames of the ring: 128 MB of sources and planar destinations, four
// times this machine's 32 MB last-level cache and more than most others
// have (the cache size the system reports cannot be trusted in a virtual
// machine: here it says 384 MB).
constexpr size_t kRingBytes = size_t(128) << 20;
constexpr size_t kFrameBytes =
    size_t(kHeight) * 2 * kWidth + size_t(WordSource::ch) * 4 * WordSource::cw +  // source
    size_t(kHeight) * (2 * kWidth + 4 * WordSource::cw);                          // destination
constexpr int32_t kRingFrames = int32_t((kRingBytes + kFrameBytes - 1) / kFrameBytes);

// The ring of sources of a depth, each frame of its own random samples.
const std::vector<std::unique_ptr<WordSource>>& Sources(int32_t bits) {
  static std::vector<std::unique_ptr<WordSource>> rings[2];
  std::vector<std::unique_ptr<WordSource>>& ring = rings[bits == 16];
  for (int32_t i = int32_t(ring.size()); i < kRingFrames; ++i)
    ring.push_back(std::make_unique<WordSource>(bits, uint32_t(bits * kRingFrames + i)));
  return ring;
}

struct LayoutInfo {
  int32_t output;
  const char* name;
};
constexpr LayoutInfo kLayouts[] = {{velvane::LayoutNumber(velvane::Layout::Planar16), "Planar"},
                                   {velvane::LayoutNumber(velvane::Layout::P210), "P210"},
                                   {velvane::LayoutNumber(velvane::Layout::V210), "V210"}};
struct WordPathInfo {
  int32_t path;
  const char* name;
  InstructionSet set;
};
constexpr WordPathInfo kWordPaths[] = {
    {LimitTo(InstructionSet::Scalar), "scalar", InstructionSet::Scalar},
    {LimitTo(InstructionSet::Sse2), "sse2", InstructionSet::Sse2},
    {LimitTo(InstructionSet::Avx2), "avx2", InstructionSet::Avx2},
    {LimitTo(InstructionSet::Avx512), "avx512", InstructionSet::Avx512}};

// Paths this machine would run as a lower one are left out rather than timed
// under a wrong name (the scalar, SSE2 and AVX2 paths keep their cells).
bool Runs(const WordPathInfo& path) {
  return path.set != InstructionSet::Avx512 ||
         velvane::BestInstructionSet(path.set, velvane::DetectCpuFeatures()) == path.set;
}

// Indexed by the mode number, so the order must follow the mode values 0 to 4.
constexpr const char* kModeNames[] = {"Progressive", "Interlaced", "Automatic", "Test", "Adaptive"};

// Runs one whole frame per iteration; bytes is the count for a single frame and is multiplied by
// the iterations afterwards.
void Time(benchmark::State& state, const std::function<void()>& run, size_t bytes) {
  for (auto _ : state) {
    run();
    // Makes the compiler assume the written memory is read, so it cannot drop the stores of a
    // frame nobody looks at.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

}  // namespace

void RegisterWordBenchmarks() {
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  benchmark::RegisterBenchmark((size + "/memcpy10").c_str(), [](benchmark::State& state) {
    const auto& sources = Sources(10);
    std::vector<std::unique_ptr<WordPlane>> y, u, v;
    for (int32_t i = 0; i < kRingFrames; ++i) {
      y.push_back(std::make_unique<WordPlane>(2 * kWidth, kHeight));
      u.push_back(std::make_unique<WordPlane>(2 * WordSource::cw, kHeight));
      v.push_back(std::make_unique<WordPlane>(2 * WordSource::cw, kHeight));
    }
    int32_t i = 0;
    Time(
        state,
        [&] {
          const WordSource& s = *sources[i];
          for (int32_t r = 0; r < kHeight; ++r) {
            std::memcpy(y[i]->Row(r), s.y.Row(r), size_t(s.y.rowBytes));
            std::memcpy(u[i]->Row(r), s.u.Row(r / 2), size_t(s.u.rowBytes));
            std::memcpy(v[i]->Row(r), s.v.Row(r / 2), size_t(s.v.rowBytes));
          }
          i = (i + 1) % kRingFrames;
        },
        size_t(kHeight) * (2 * kWidth + 4 * WordSource::cw));
  });
  // Every 10-bit cell; 16-bit planar Progressive and Interlaced, where the
  // sharp filter weighs samples less an offset.
  struct Cell {
    int32_t bits;
    bool sharp;
    LayoutInfo layout;
    int mode;
    WordPathInfo path;
  };
  std::vector<Cell> cells;
  for (bool sharp : {false, true})
    for (const LayoutInfo& layout : kLayouts)
      for (int mode = 0; mode < 5; ++mode)
        for (const WordPathInfo& path : kWordPaths) cells.push_back({10, sharp, layout, mode, path});
  for (bool sharp : {false, true})
    for (int mode = 0; mode < 2; ++mode)
      for (const WordPathInfo& path : kWordPaths) cells.push_back({16, sharp, kLayouts[0], mode, path});
  for (const Cell& c : cells) {
    if (!Runs(c.path)) continue;
    const std::string name = size + "/velvane" + std::to_string(c.bits) +
                             (c.sharp ? "-sharp/" : "/") + c.layout.name + "/" +
                             kModeNames[c.mode] + "/" + c.path.name;
    benchmark::RegisterBenchmark(name.c_str(), [c](benchmark::State& state) {
      const auto& sources = Sources(c.bits);
      const velvane::Layout l = velvane::WordLayoutAt(c.layout.output - 2);
      velvane::WordConverter converter({kWidth, kHeight, c.bits, c.layout.output, c.mode, 4,
                                        c.path.path,
                                        velvane::FilterNumber(c.sharp ? velvane::Filter::Sharp
                                                                     : velvane::Filter::Bilinear)});
      std::vector<std::unique_ptr<WordPlane>> d;
      std::vector<velvane::WordFramePlanes> frames;
      size_t bytes = 0;
      for (int32_t i = 0; i < kRingFrames; ++i) {
        WordPlane* planes[3] = {};
        for (int p = 0; p < velvane::WordDestinationPlanes(l); ++p) {
          d.push_back(std::make_unique<WordPlane>(
              int32_t(velvane::WordDestinationRowBytes(l, kWidth, p)), kHeight));
          planes[p] = d.back().get();
          if (i == 0) bytes += size_t(planes[p]->rowBytes) * kHeight;
        }
        const WordSource& s = *sources[i];
        frames.push_back(velvane::WordFramePlanes{
            {reinterpret_cast<const uint16_t*>(s.y.Row(0)),
             reinterpret_cast<const uint16_t*>(s.u.Row(0)),
             reinterpret_cast<const uint16_t*>(s.v.Row(0))},
            {s.y.pitch, s.u.pitch, s.v.pitch},
            {planes[0]->Row(0), planes[1] ? planes[1]->Row(0) : nullptr,
             planes[2] ? planes[2]->Row(0) : nullptr},
            {planes[0]->pitch, planes[1] ? planes[1]->pitch : 0,
             planes[2] ? planes[2]->pitch : 0}});
        if (converter.status() != velvane::ConverterStatus::Ok ||
            converter.Convert(frames.back()) != velvane::ConverterStatus::Ok) {
          std::fprintf(stderr, "velvane refused the benchmark's %d-bit frame\n", int(c.bits));
          std::abort();
        }
      }
      int32_t i = 0;
      Time(
          state,
          [&] {
            converter.Convert(frames[i]);
            i = (i + 1) % kRingFrames;
          },
          bytes);
    });
  }
}

}  // namespace velvane_bench
