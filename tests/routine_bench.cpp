// SPDX-License-Identifier: MIT
// `velvane_tests --bench`: times every cell of every set that runs here at
// 1920x1080, each against the memcpy of each of its output rows from a
// source row of the same length, measured in turn with the routine in the
// same run, so that the ratio holds on a busy machine too. Best of several
// runs each; cells that share a routine with another cell are timed once.
#include "tests/routine_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/routine_choice.h"
#include "kernels/flag_lines.h"
#include "kernels/layout.h"
#include "kernels/routine_table.h"
#include "kernels/words/word_rows.h"
#include "kernels/words/word_table.h"
#include "tests/frame_rig.h"
#include "tests/vector_tables.h"

namespace velvane_test {

namespace {

// Runs conversion routines over one shared set of random planes and prints each one's best time
// beside that of a plain copy. RunRoutineBench builds a Frame once, then walks the routine tables
// of each runnable set and hands a cell to TimeCell only if its routine has not yet been timed in
// that set; TimeDeciders handles the step that makes Adaptive's decisions. Both take their samples
// through BestMilliseconds, alternating copy and routine. The Frame is filled once and passed by
// reference throughout, so all sets read the same input, while destinations are allocated anew for
// each cell.
constexpr int32_t kWidth = 1920, kHeight = 1080, kChromaWidth = kWidth / 2;
constexpr int32_t kChromaLines = kHeight / 2;
constexpr int kRuns = 9;

// Rows of `bytes` each, `rows` of them, with a pitch rounded up to 64.
struct Plane {
  int32_t bytes = 0, rows = 0, pitch = 0;
  std::vector<uint8_t> data;
  Plane() = default;
  // Rounds up to whole 64-byte steps: 1920 bytes stay 1920, while 1921 would give 1984.
  Plane(int32_t b, int32_t r) : bytes(b), rows(r), pitch((b + 63) / 64 * 64) {
    // The 64 spare bytes leave room for first() to move the start forward by up to 63 bytes
    // without the last row running past the end.
    data.resize(static_cast<size_t>(pitch) * rows + 64);
  }
  // The first 64-byte boundary in the data: a start 16 bytes past one moves on by 48, and the
  // outer remainder turns 64 into 0 for a start already on one. The pointer is computed from the
  // current storage, so take it again after the plane is assigned to.
  uint8_t* first() {
    const auto at = reinterpret_cast<uintptr_t>(data.data());
    return data.data() + (64 - at % 64) % 64;
  }
};

// The destination planes of a layout at 1080p: bytes a row, by plane.
std::vector<int32_t> RowBytes(velvane::Layout layout) {
  // The length of the list is also the number of destination planes, which TimeCell relies on. A
  // packed row holds 4 bytes for each chroma column, so 960 columns make 3840 bytes.
  switch (layout) {
    case velvane::Layout::YUY2:
    case velvane::Layout::UYVY: return {4 * kChromaWidth};
    case velvane::Layout::Planar: return {kWidth, kChromaWidth, kChromaWidth};
    case velvane::Layout::Planar16: return {2 * kWidth, 2 * kChromaWidth, 2 * kChromaWidth};
    case velvane::Layout::P210: return {2 * kWidth, 4 * kChromaWidth};
    case velvane::Layout::V210: return {static_cast<int32_t>(velvane::V210RowBytes(kWidth))};
  }
  return {};
}

template <typename Call>
double BestMilliseconds(Call&& call) {
  // Starts above any real time, so the first run always replaces it. The minimum is kept because
  // interruptions by other work can only lengthen a run.
  double best = 1e30;
  for (int r = 0; r < kRuns; ++r) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

struct Frame {
  Plane source[3];       // bytes
  Plane wordSource[3];   // 16-bit samples
  Plane copySource[3];   // as large as the widest destination row
  std::vector<uint8_t> flags[3];
  std::vector<uint8_t> scratch;
  std::vector<uint8_t> decisions;  // Adaptive's, for the byte routines

  Frame() {
    std::mt19937 rng(1080);
    const int32_t bytes[3] = {kWidth, kChromaWidth, kChromaWidth};
    for (int p = 0; p < 3; ++p) {
      const int32_t rows = p == 0 ? kHeight : kChromaLines;
      source[p] = Plane(bytes[p], rows);
      wordSource[p] = Plane(2 * bytes[p], rows);
      // Fills the whole buffer, padding and spare bytes included, so the rows hold random samples
      // wherever first() makes them begin.
      for (uint8_t& b : source[p].data) b = static_cast<uint8_t>(rng());
      for (size_t i = 0; i + 1 < wordSource[p].data.size(); i += 2) {
        // Keeps samples within 0 to 1023, the range of the 10 bits that TimeCell and TimeDeciders
        // pass on.
        const uint16_t w = static_cast<uint16_t>(rng() & 1023);
        std::memcpy(&wordSource[p].data[i], &w, 2);
      }
      // Rows of 7680 bytes, twice a 3840-byte YUY2 row, and full picture height for each plane,
      // since destination chroma has 1080 lines and not the 540 of the source.
      copySource[p] = Plane(4 * kWidth, kHeight);
      for (uint8_t& b : copySource[p].data) b = static_cast<uint8_t>(rng());
      flags[p].assign(static_cast<size_t>(kChromaWidth), 0);
    }
    scratch.assign(velvane::WordScratchBytes(kWidth, kHeight), 0);
    decisions = velvane_test::DecisionPattern(kWidth, kHeight, 0);
    // Byte routines get the decisions through FlagLines, word routines through their scratch, so
    // the same pattern is stored in both. The scratch must have its final size first, because the
    // carved pointer leads into it.
    std::copy(decisions.begin(), decisions.end(),
              velvane::CarveWordScratch(scratch.data(), kWidth).decisions);
  }
};

// Times one cell's routine and the row copies of its layout, in turn.
void TimeCell(Frame& f, const char* set, const std::string& cell, const char* name,
              velvane::Layout layout, const velvane::RoutineEntry* bytes,
              const velvane::WordRoutineEntry* words) {
  const std::vector<int32_t> rowBytes = RowBytes(layout);
  Plane dst[3];
  for (size_t p = 0; p < rowBytes.size(); ++p) dst[p] = Plane(rowBytes[p], kHeight);
  // Taken only after every plane is allocated, since assigning a plane replaces its storage.
  // Planes the layout lacks stay null with a pitch of 0.
  uint8_t* d[3] = {dst[0].first(), rowBytes.size() > 1 ? dst[1].first() : nullptr,
                   rowBytes.size() > 2 ? dst[2].first() : nullptr};
  const velvane::FlagLines flags{{f.flags[0].data(), f.flags[1].data(), f.flags[2].data()},
                                 f.decisions.data()};
  const velvane::WordDepth depth = velvane::MakeWordDepth(10, 4);
  auto routine = [&] {
    if (words != nullptr) {
      // Word pitches are in bytes although the pointers are to 16-bit samples: 3840 for luma, not
      // 1920.
      words->routine(reinterpret_cast<const uint16_t*>(f.wordSource[0].first()),
                     reinterpret_cast<const uint16_t*>(f.wordSource[1].first()),
                     reinterpret_cast<const uint16_t*>(f.wordSource[2].first()), d[0], d[1],
                     d[2], kWidth, kHeight, f.wordSource[0].pitch, f.wordSource[1].pitch,
                     f.wordSource[2].pitch, dst[0].pitch, dst[1].pitch, dst[2].pitch, depth,
                     f.scratch.data());
    } else if (bytes->planar != nullptr) {
      // The planar signature takes for luma the gap between the end of one row and the start of
      // the next, here 1920 - 1920 = 0, but for chroma the full pitch.
      bytes->planar(f.source[0].first(), f.source[1].first(), f.source[2].first(), d[0], d[1],
                    d[2], kWidth, kChromaWidth, kChromaWidth, kHeight,
                    f.source[0].pitch - kWidth, f.source[1].pitch, f.source[2].pitch,
                    dst[0].pitch - kWidth, dst[1].pitch, dst[2].pitch, 4, flags);
    } else {
      bytes->packed(f.source[0].first(), f.source[1].first(), f.source[2].first(), d[0], kWidth,
                    kHeight, f.source[0].pitch, f.source[1].pitch, f.source[2].pitch,
                    dst[0].pitch, 4, flags);
    }
  };
  auto copy = [&] {
    // Copies as many bytes as the routine's layout has in its rows: Planar moves 1920 + 960 + 960
    // = 3840 a line, the same as YUY2.
    for (size_t p = 0; p < rowBytes.size(); ++p) {
      const uint8_t* s = f.copySource[p].first();
      for (int32_t r = 0; r < kHeight; ++r)
        std::memcpy(d[p] + static_cast<ptrdiff_t>(r) * dst[p].pitch,
                    s + static_cast<ptrdiff_t>(r) * f.copySource[p].pitch,
                    static_cast<size_t>(rowBytes[p]));
    }
  };
  routine();  // warms the caches and the pages
  copy();
  double best = 1e30, bestCopy = 1e30;
  // Three rounds of nine runs give the 27 that the heading announces. Switching between copy and
  // routine lets a slow spell of the machine fall on both, which keeps the ratio steady.
  for (int round = 0; round < 3; ++round) {
    bestCopy = std::min(bestCopy, BestMilliseconds(copy));
    best = std::min(best, BestMilliseconds(routine));
  }
  // The last figure is routine time over copy time: 2.4 ms against 0.8 ms prints x3.00.
  std::printf("%-7s %-26s %-38s %8.3f ms  memcpy %7.3f ms  x%.2f\n", set, cell.c_str(), name,
              best, bestCopy, best / bestCopy);
}

// Times Adaptive's deciders of a set (the converters run one before each
// Adaptive frame) against the memcpy of the rows of a YUY2 frame.
void TimeDeciders(Frame& f, const char* set, const velvane::FieldShiftDeciders& deciders) {
  std::vector<velvane::FieldShiftSums> sums(velvane::FieldShiftScratchSize(kWidth, kHeight));
  // A separate output, so the deciders leave the frame's fixed decision pattern untouched for the
  // cells timed afterwards.
  std::vector<uint8_t> decisions(f.decisions.size());
  const std::vector<int32_t> rowBytes = RowBytes(velvane::Layout::YUY2);
  Plane dst(rowBytes[0], kHeight);
  auto copy = [&] {
    for (int32_t r = 0; r < kHeight; ++r)
      std::memcpy(dst.first() + static_cast<ptrdiff_t>(r) * dst.pitch,
                  f.copySource[0].first() + static_cast<ptrdiff_t>(r) * f.copySource[0].pitch,
                  static_cast<size_t>(rowBytes[0]));
  };
  auto bytes = [&] {
    deciders.bytes(f.source[0].first(), f.source[0].pitch, kWidth, kHeight, true, sums.data(),
                   decisions.data());
  };
  auto words = [&] {
    deciders.words(reinterpret_cast<const uint16_t*>(f.wordSource[0].first()),
                   f.wordSource[0].pitch, kWidth, kHeight, 10, true, sums.data(),
                   decisions.data());
  };
  for (int w = 0; w < 2; ++w) {
    // The first pass times the byte decider, the second the word decider, each against the same
    // copy of 3840 x 1080 bytes.
    const auto decide = [&] { w == 0 ? bytes() : words(); };
    decide();
    copy();
    double best = 1e30, bestCopy = 1e30;
    for (int round = 0; round < 3; ++round) {
      bestCopy = std::min(bestCopy, BestMilliseconds(copy));
      best = std::min(best, BestMilliseconds(decide));
    }
    std::printf("%-7s %-26s %-38s %8.3f ms  memcpy %7.3f ms  x%.2f\n", set,
                w == 0 ? "Adaptive decision" : "Adaptive decision, words",
                "(memcpy of YUY2 rows)", best, bestCopy, best / bestCopy);
  }
}

// Indexed by the numeric value of Layout, and the next table by that of Mode, so the order must
// follow the enums.
const char* const kLayoutNames[] = {"YUY2", "UYVY", "Planar", "Planar16", "P210", "V210"};
const char* const kModeNames[] = {"Progressive", "Interlaced", "Automatic", "Test", "Adaptive"};

}  // namespace

int RunRoutineBench() {
  std::printf("Every cell at %dx%d, best of %d runs, against the memcpy of its rows\n", kWidth,
              kHeight, 3 * kRuns);
  // Scalar is put in by hand and comes first; the loop below adds the vector sets that can run and
  // prints the reason for the others.
  std::vector<velvane::InstructionSet> sets = {velvane::InstructionSet::Scalar};
  for (const VectorSet& s : VectorSets()) {
    const std::string why = WhyNotRunnable(s.set);
    if (why.empty())
      sets.push_back(s.set);
    else
      std::printf("[ NOT RUN  ] %s routine table: %s\n", s.name, why.c_str());
  }
  Frame frame;
  for (velvane::InstructionSet set : sets) {
    const char* setName = velvane::InstructionSetName(set);
    const velvane::RoutineTable* bytes = velvane::OwnRoutines(set);
    const velvane::WordRoutineTable* words = velvane::OwnWordRoutines(set);
    // Starts empty for each set, so sharing is detected within a set only.
    std::vector<const void*> timed;
    const velvane::FieldShiftDeciders deciders = velvane::FieldShiftDecidersFor(set);
    // A set whose byte decider is the scalar one is passed over, as it would repeat a measurement
    // already printed.
    if (set == velvane::InstructionSet::Scalar ||
        deciders.bytes != velvane::FieldShiftDecidersFor(velvane::InstructionSet::Scalar).bytes)
      TimeDeciders(frame, setName, deciders);
    for (int s = 0; s < velvane::kSitings; ++s) {
      const auto siting = static_cast<velvane::Siting>(s);
      for (int f = 0; f < velvane::kFilters; ++f) {
        for (int m = 0; m < velvane::kModes; ++m) {
          for (int l = 0; l < velvane::kByteLayouts + velvane::kWordLayouts; ++l) {
            const auto filter = static_cast<velvane::Filter>(f);
            const auto mode = static_cast<velvane::Mode>(m);
            const auto layout = static_cast<velvane::Layout>(l);
            const velvane::RoutineEntry* b = nullptr;
            const velvane::WordRoutineEntry* w = nullptr;
            const void* routine = nullptr;
            const char* name = nullptr;
            if (velvane::IsWordLayout(layout)) {
              // A set may have no table of this kind, or a table with gaps; both are skipped
              // without a line.
              if (words == nullptr || !words->At(filter, mode, layout, siting).present()) continue;
              w = &words->At(filter, mode, layout, siting);
              routine = reinterpret_cast<const void*>(w->routine);
              name = w->name;
            } else {
              if (bytes == nullptr || !bytes->At(filter, mode, layout, siting).present()) continue;
              b = &bytes->At(filter, mode, layout, siting);
              // An entry holds either a packed or a planar routine; its address serves as the key
              // for spotting repeats.
              routine = b->packed ? reinterpret_cast<const void*>(b->packed)
                                  : reinterpret_cast<const void*>(b->planar);
              name = b->name;
            }
            // The first cell in loop order gives a shared routine its label, so centre siting
            // comes before top and the first filter before Sharp.
            if (std::find(timed.begin(), timed.end(), routine) != timed.end()) continue;
            timed.push_back(routine);
            // For example, s = 1, f = 1, m = 1, l = 5 gives "Top Sharp Interlaced V210".
            const std::string cell = std::string(s == 1 ? "Top " : "") +
                                     (f == 1 ? "Sharp " : "") + kModeNames[m] + " " +
                                     kLayoutNames[l];
            TimeCell(frame, setName, cell, name != nullptr ? name : "(unnamed)", layout, b, w);
          }
        }
      }
    }
  }
  // Sets that cannot run do not change the exit code.
  return 0;
}

}  // namespace velvane_test
