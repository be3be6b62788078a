// SPDX-License-Identifier: MIT
// One harness over every routine table: each cell a vector set lists, bytes
// and words, every mode, filter and layout, runs against the scalar routine
// of the same cell on the same input, over one table of sizes, both guard
// sides, every pitch sign pattern, thresholds and depths, the destination
// and the scratch filled with garbage before each call. The sets come from
// the converters' own list, so a new set is tested without new test code;
// one test per set, skipped with the reason where the set cannot run here.
// Each test prints one line: how many cells ran, which share a routine with
// another cell, and which the set leaves to the set below.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/routine_choice.h"
#include "kernels/layout.h"
#include "kernels/routine_table.h"
#include "kernels/words/word_table.h"
#include "tests/frame_rig.h"
#include "tests/generic_paths.h"
#include "tests/reference.h"
#include "tests/twin_rig.h"
#include "tests/vector_tables.h"
#include "tests/word_reference.h"
#include "tests/word_rig.h"

namespace velvane_test {
namespace {

using velvane::Filter;

// One cell of a set's own tables with the scalar routine of that cell.
struct Cell {
  velvane::Siting siting = velvane::Siting::Centre;
  Filter filter = Filter::Bilinear;
  Mode mode = Mode::Progressive;
  velvane::Layout layout = velvane::Layout::YUY2;
  const velvane::RoutineEntry* bytes = nullptr;  // the set's and the scalar entry
  const velvane::RoutineEntry* bytesScalar = nullptr;
  const velvane::WordRoutineEntry* words = nullptr;
  const velvane::WordRoutineEntry* wordsScalar = nullptr;
  std::string name;   // the set's routine
  std::string label;  // the cell's dimensions (CellLabel)

  bool word() const { return words != nullptr; }
  Layout byteLayout() const { return static_cast<Layout>(layout); }
  WordShape shape() const { return static_cast<WordShape>(velvane::WordLayoutIndex(layout)); }
  // Only Automatic and Test read the comb threshold.
  bool readsThreshold() const { return mode == Mode::Automatic || mode == Mode::Test; }
};

// A cell by its dimensions, for the summary: "Sharp Test UYVY" at the
// centre siting, "Top Sharp Test UYVY" at the top.
std::string CellLabel(velvane::Siting siting, Filter filter, Mode mode, velvane::Layout layout) {
  static const char* const kLayoutNames[] = {"YUY2", "UYVY", "Planar", "Planar16", "P210", "V210"};
  return std::string(siting == velvane::Siting::Top ? "Top " : "") +
         (filter == Filter::Sharp ? "Sharp " : "") + ModeName(mode) + " " +
         kLayoutNames[static_cast<int>(layout)];
}

// The cells of one set: those it lists, those it shares (a routine already
// listed in another cell, which runs once), and those it leaves to the set
// below.
struct SetCells {
  std::vector<Cell> run;
  std::vector<std::string> shared, leftBelow;
};

// A set's own tables (either may be null: no cell of that kind).
SetCells CellsOf(const velvane::RoutineTable* bytes, const velvane::WordRoutineTable* words) {
  SetCells cells;
  const velvane::RoutineTable& scalar = velvane::ScalarRoutines();
  const velvane::WordRoutineTable& scalarWords = velvane::ScalarWordRoutines();
  std::map<std::pair<const void*, const void*>, std::string> seen;
  // Whether this pair of routines is new; the label of its first cell if not.
  auto firstOf = [&](const void* vector, const void* twin, const std::string& label) {
    auto [at, fresh] = seen.emplace(std::make_pair(vector, twin), label);
    return fresh ? std::string() : at->second;
  };
  for (int s = 0; s < velvane::kSitings; ++s) {
    const auto siting = static_cast<velvane::Siting>(s);
    for (int f = 0; f < velvane::kFilters; ++f) {
      for (int m = 0; m < velvane::kModes; ++m) {
        const auto filter = static_cast<Filter>(f);
        const auto mode = static_cast<velvane::Mode>(m);
        for (int l = 0; l < velvane::kByteLayouts + velvane::kWordLayouts; ++l) {
          const auto layout = static_cast<velvane::Layout>(l);
          const std::string label = CellLabel(siting, filter, static_cast<Mode>(m), layout);
          Cell cell;
          cell.siting = siting;
          cell.label = label;
          cell.filter = filter;
          cell.mode = static_cast<Mode>(m);
          cell.layout = layout;
          const void* vector = nullptr;
          const void* twin = nullptr;
          if (velvane::IsWordLayout(layout)) {
            const velvane::WordRoutineEntry* e =
                words ? &words->At(filter, mode, layout, siting) : nullptr;
            if (e == nullptr || !e->present()) {
              cells.leftBelow.push_back(label);
              continue;
            }
            cell.words = e;
            cell.wordsScalar = &scalarWords.At(filter, mode, layout, siting);
            if (!cell.wordsScalar->present()) {
              ADD_FAILURE() << label << ": a vector cell with no scalar routine to compare with";
              continue;
            }
            vector = reinterpret_cast<const void*>(e->routine);
            twin = reinterpret_cast<const void*>(cell.wordsScalar->routine);
          } else {
            const velvane::RoutineEntry* e =
                bytes ? &bytes->At(filter, mode, layout, siting) : nullptr;
            if (e == nullptr || !e->present()) {
              cells.leftBelow.push_back(label);
              continue;
            }
            cell.bytes = e;
            cell.bytesScalar = &scalar.At(filter, mode, layout, siting);
            if (!cell.bytesScalar->present()) {
              ADD_FAILURE() << label << ": a vector cell with no scalar routine to compare with";
              continue;
            }
            vector = e->packed ? reinterpret_cast<const void*>(e->packed)
                               : reinterpret_cast<const void*>(e->planar);
            const velvane::RoutineEntry& t = *cell.bytesScalar;
            twin = t.packed ? reinterpret_cast<const void*>(t.packed)
                            : reinterpret_cast<const void*>(t.planar);
          }
          const char* name = cell.word() ? cell.words->name : cell.bytes->name;
          cell.name = name != nullptr ? name : label + " (unnamed)";
          const std::string first = firstOf(vector, twin, label);
          if (!first.empty()) {
            cells.shared.push_back(label + " (as " + first + ")");
            continue;
          }
          EXPECT_NE(vector, twin) << cell.name << ": a vector cell holds the scalar routine";
          cells.run.push_back(cell);
        }
      }
    }
  }
  return cells;
}

std::string Joined(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// The edges first (every small size runs all four), then values between.
constexpr uint8_t kThresholds[] = {0, 1, 4, 255, 2, 9, 30, 128};
constexpr uint8_t kWordThresholds[] = {4, 0, 9, 255, 2};

// Content kinds: random chroma, comb-prone, comb patches, steps at the
// threshold, and motion patches (Adaptive's both choices in one line).
Frame420 Content(int kind, int32_t w, int32_t h, uint8_t threshold, std::mt19937& rng) {
  switch (kind % 5) {
    case 0: return RandomFrame(w, h, rng);
    case 1: return CombedFrame(w, h, rng);
    case 2: return PatchedCombFrame(w, h, rng);
    case 3: return ThresholdEdgeFrame(w, h, threshold, rng);
    default: return MotionPatchFrame(w, h, 8 + static_cast<int32_t>(rng() % 90), rng);
  }
}

// A set that lists two cells, both holding one routine whose scalar twin is
// also one: the first runs, the second is named as sharing it, and every
// other cell, of both sitings, is named as left to the set below. A top
// cell runs against the scalar top cell.
TEST(RoutineHarnessCells, NameSharedCellsAndCellsLeftBelow) {
  const velvane::RoutineTable& scalar = velvane::ScalarRoutines();
  velvane::RoutineTable own;
  const velvane::PackedRoutine other =
      scalar.At(Filter::Bilinear, velvane::Mode::Progressive, velvane::Layout::YUY2).packed;
  own.Put(Filter::Bilinear, velvane::Mode::Test, velvane::Layout::UYVY, velvane::Siting::Centre, other, "A");
  own.Put(Filter::Sharp, velvane::Mode::Test, velvane::Layout::UYVY, velvane::Siting::Centre, other, "B");
  const SetCells cells = CellsOf(&own, nullptr);
  ASSERT_EQ(cells.run.size(), 1u);
  EXPECT_EQ(cells.run[0].name, "A");
  EXPECT_EQ(cells.run[0].bytesScalar->name, std::string("ConvertTestUYVY"));
  EXPECT_EQ(Joined(cells.shared), "Sharp Test UYVY (as Test UYVY)");
  const size_t allCells = size_t{velvane::kSitings} * velvane::kFilters * velvane::kModes *
                          (velvane::kByteLayouts + velvane::kWordLayouts);
  ASSERT_EQ(cells.leftBelow.size(), allCells - 2);
  EXPECT_EQ(cells.leftBelow.front(), "Progressive YUY2");
  EXPECT_EQ(cells.leftBelow.back(), "Top Sharp Adaptive V210");

  own.Put(Filter::Sharp, velvane::Mode::Progressive, velvane::Layout::Planar, velvane::Siting::Top,
          scalar.At(Filter::Bilinear, velvane::Mode::Progressive, velvane::Layout::Planar).planar,
          "C");
  const SetCells withTop = CellsOf(&own, nullptr);
  ASSERT_EQ(withTop.run.size(), 2u);
  EXPECT_EQ(withTop.run[1].siting, velvane::Siting::Top);
  EXPECT_EQ(withTop.run[1].bytesScalar->name, std::string("ConvertSharpTopProgressivePlanar"));
}

class RoutineHarness : public PerVectorSet {
 protected:
  void SetUp() override {
    PerVectorSet::SetUp();
    if (IsSkipped()) return;
    cells_ = CellsOf(velvane::OwnRoutines(set()), velvane::OwnWordRoutines(set()));
    for (const Cell& c : cells_.run) (c.word() ? words_ : bytes_).push_back(&c);
    if (cells_.run.empty())
      GTEST_SKIP() << velvane::InstructionSetName(set())
                   << " lists no routine of its own: every cell runs the set below";
  }

  // Runs every byte cell on the rig's source, the cells that read the
  // threshold with `threshold`, the others only when `all`; false once too
  // many frames differed.
  bool CompareBytes(TwinRig& rig, uint8_t threshold, bool all, const std::string& where) {
    for (const Cell* c : bytes_) {
      if (!all && !c->readsThreshold()) continue;
      SCOPED_TRACE(c->name + ", " + where + ", threshold " + std::to_string(threshold));
      auto run = [&](const velvane::RoutineEntry& e, const std::string& what) {
        return rig.Run(c->byteLayout(), what,
                       [&](const TwinCall& call) { CallEntry(e, call, threshold); });
      };
      const Frame422 expected = run(*c->bytesScalar, c->name + " (its scalar twin)");
      if (!Count(FramesEqual(expected, run(*c->bytes, c->name)))) return false;
    }
    EXPECT_TRUE(rig.SourceIntact()) << where;
    return true;
  }

  // The sweep below; returns early once too many frames differed.
  // (GenericPathHarness runs it on other cells.)
  void Sweep();

  bool Count(const ::testing::AssertionResult& same) {
    ++frames_;
    EXPECT_TRUE(same);
    if (!same && ++failures_ >= 20) {
      ADD_FAILURE() << "stopping after 20 mismatching frames";
      return false;
    }
    return true;
  }

  SetCells cells_;
  std::vector<const Cell*> bytes_, words_;
  int frames_ = 0, failures_ = 0;
};
VELVANE_PER_VECTOR_SET(RoutineHarness);

// Every width from 4 to 80 with every height from 8 to 24 (packed lines
// ending 0 to 15 pairs past a whole vector, planar chroma widths below and
// above 8, heights with no, one and several comb groups and tail lines),
// then lines of 81 to 200 pixels (every split into passes of 32, 16 and 8
// columns), then widths of many Adaptive blocks and packed chunks, each with
// partial last blocks and odd widths. Every size runs with the guard after
// the rows and before them and pitch signs positive, negative or mixed; the
// cells that read the threshold run all four thresholds on each size, the
// others run twice (wider sizes take the thresholds between the edges too);
// the flag lines lie next to their guard pages and, every other run, have a
// pitch of their own. Then frames of more than
// 6 MB, which the routines may stream, on padded planes with every row on
// 64 bytes or off it by 16, 36 or 1. Then every word cell at 9 to 16 bits (P210 and V210
// at 10), samples above the maximum in some frames, and the sharp
// Progressive and Interlaced word cells on a frame of more than 6 MB out,
// rows on 64 bytes or off by 16.
TEST_P(RoutineHarness, EveryCellEqualsTheScalarCell) {
  Sweep();
  std::vector<std::string> ran;
  for (const Cell& c : cells_.run) ran.push_back(c.label);
  std::printf("[ NOTE     ] %s: %zu cells ran (%zu bytes, %zu words), %d frames compared: %s; "
              "sharing a routine: %s; left to the set below: %s\n",
              velvane::InstructionSetName(set()), cells_.run.size(), bytes_.size(),
              words_.size(), frames_, Joined(ran).c_str(), Joined(cells_.shared).c_str(),
              Joined(cells_.leftBelow).c_str());
}

// The generic path of every set that has one (tests/generic_paths.h): its
// bilinear byte cells of Progressive, Interlaced, Automatic and Test, both
// sitings, every byte layout, with the fused pack-and-filter steps hidden,
// through the same sweep against the scalar cells; scalar's own generic path
// included. A set the processor cannot run is skipped with the reason; a set
// with no generic cells must have none of those cells of its own either (its
// table leaves them to the set below), or its generic path is missing here.
class GenericPathHarness : public RoutineHarness {
 protected:
  void SetUp() override {
    if (set() != velvane::InstructionSet::Scalar) PerVectorSet::SetUp();
    if (IsSkipped()) return;
    const velvane::RoutineTable* table = GenericRoutines(set());
    if (table == nullptr) return;
    cells_ = CellsOf(table, nullptr);
    for (const Cell& c : cells_.run) bytes_.push_back(&c);
  }
};

// Scalar (where its generic path runs in this build) and every vector set.
std::vector<velvane::InstructionSet> GenericPathSets() {
  int count = 0;
  const velvane::InstructionSet* sets = GenericSets(&count);
  std::vector<velvane::InstructionSet> list;
  if (count > 0 && sets[0] == velvane::InstructionSet::Scalar) list.push_back(sets[0]);
  for (velvane::InstructionSet set : AllVectorSets()) list.push_back(set);
  return list;
}

TEST_P(GenericPathHarness, EveryBilinearCellEqualsTheScalarCell) {
  if (GenericRoutines(set()) == nullptr) {
    const velvane::RoutineTable* own = velvane::OwnRoutines(set());
    ASSERT_NE(own, nullptr);
    int ownCells = 0;
    for (int s = 0; s < velvane::kSitings; ++s)
      for (int m = 0; m < kGenericModes; ++m)
        for (int l = 0; l < velvane::kByteLayouts; ++l)
          ownCells += own->At(Filter::Bilinear, static_cast<velvane::Mode>(m),
                              static_cast<velvane::Layout>(l), static_cast<velvane::Siting>(s))
                          .present();
    EXPECT_EQ(ownCells, 0) << velvane::InstructionSetName(set())
                           << " lists bilinear byte routines of its own but has no generic path "
                              "in tests/generic_paths.cpp";
    std::printf("[ NOTE     ] %s: no bilinear byte kernels of its own (those cells run the set "
                "below), so no generic path\n",
                velvane::InstructionSetName(set()));
    return;
  }
  // Four modes, three layouts, two sitings; NEON has no top-sited comb steps.
  EXPECT_EQ(cells_.run.size(), set() == velvane::InstructionSet::Neon ? 18u : 24u);
  Sweep();
  std::printf("[ NOTE     ] %s generic path: %zu cells ran, %d frames compared\n",
              velvane::InstructionSetName(set()), cells_.run.size(), frames_);
}
INSTANTIATE_TEST_SUITE_P(, GenericPathHarness, ::testing::ValuesIn(GenericPathSets()),
                         VectorSetTestName);

void RoutineHarness::Sweep() {
  std::mt19937 rng(20270103);
  int sizeIndex = 0;
  // Small sizes: four runs a size, two rig configurations.
  for (int32_t h = 8; h <= 24; ++h) {
    for (int32_t w = 4; w <= 80; ++w, ++sizeIndex) {
      for (int half = 0; half < 2; ++half) {
        const RigConfig& config =
            half == 0 ? kRigConfigs[sizeIndex % 3] : kRigConfigs[3 + (sizeIndex + 1) % 3];
        TwinRig rig(w, h, config, static_cast<uint32_t>(rng()), half == 0 ? 0 : 6);
        for (int r = 0; r < 2; ++r) {
          const uint8_t threshold = kThresholds[(sizeIndex + 2 * half + r) % 4];
          rig.LoadSource(Content(sizeIndex + 2 * half + r, w, h, threshold, rng));
          if (!CompareBytes(rig, threshold, r == 0, SizeName(w, h) + ", " + Describe(config)))
            return;
        }
      }
    }
  }
  // Wider lines: one configuration, every threshold.
  for (int32_t h : {12, 21}) {
    for (int32_t w = 81; w <= 200; ++w, ++sizeIndex) {
      const RigConfig& config = kRigConfigs[sizeIndex % 6];
      TwinRig rig(w, h, config, static_cast<uint32_t>(rng()), sizeIndex % 2 ? 0 : 6);
      for (int t = 0; t < 4; ++t) {
        const uint8_t threshold = kThresholds[t + 4 * (sizeIndex % 2)];
        rig.LoadSource(Content(sizeIndex + t, w, h, threshold, rng));
        if (!CompareBytes(rig, threshold, t == 0, SizeName(w, h) + ", " + Describe(config)))
          return;
      }
    }
  }
  // Many blocks and chunks: both guard sides, one threshold each.
  std::vector<std::pair<int32_t, int32_t>> wide;
  for (int32_t w : {95, 96, 97, 98, 111, 112, 113, 127, 128, 129, 143, 144, 145, 190, 191, 192,
                    193, 200, 255, 287, 288, 289, 383, 479, 481, 720, 1023})
    for (int32_t h : {8, 11, 16, 29}) wide.push_back({w, h});
  for (int32_t w : {127, 128, 129, 515, 520, 1030})
    for (int32_t h : {8, 12, 17}) wide.push_back({w, h});
  for (const auto& [w, h] : wide) {
    ++sizeIndex;
    for (int half = 0; half < 2; ++half) {
      const RigConfig& config = kRigConfigs[3 * half + sizeIndex % 3];
      TwinRig rig(w, h, config, static_cast<uint32_t>(rng()), half == 0 ? 0 : 6);
      const uint8_t threshold = kThresholds[(2 * sizeIndex + half) % std::size(kThresholds)];
      rig.LoadSource(Content(half == 0 ? 4 : sizeIndex, w, h, threshold, rng));
      if (!CompareBytes(rig, threshold, true, SizeName(w, h) + ", " + Describe(config))) return;
    }
  }
  // Large frames on padded planes.
  {
    std::mt19937 large(47);
    const Frame420 source = MotionPatchFrame(1802, 1799, 61, large);
    for (const Cell* c : bytes_) {
      // Rows on the grid, off it by 16 (a head of 16 bytes, 48 on 64), by 36
      // (28 bytes either way), and on no 4-byte boundary (packed rows then
      // stay cached, planar ones take a head of 31 or 63).
      for (int32_t offset : {0, 16, 36, 1}) {
        SCOPED_TRACE(c->name + ", 1802x1799, rows " + std::to_string(offset) +
                     " bytes past the 64-byte grid");
        if (!Count(SameBytes(RunOnPaddedPlanes(*c->bytesScalar, c->byteLayout(), source, offset, 4),
                             RunOnPaddedPlanes(*c->bytes, c->byteLayout(), source, offset, 4))))
          return;
      }
    }
  }
  // Words.
  if (!words_.empty()) {
    const int depths[] = {10, 12, 16, 10, 9, 11, 13, 14, 15, 10};
    int index = 0;
    for (int32_t h = 8; h <= 24; ++h) {
      for (int32_t w = 4; w <= 80; ++w, ++index) {
        const int bits = depths[index % std::size(depths)];
        const uint8_t threshold = kWordThresholds[(index + index / 5) % std::size(kWordThresholds)];
        const RigConfig& config = kRigConfigs[index % 6];
        WordRig rig(w, h, config, static_cast<uint32_t>(rng()));
        rig.LoadSource(WordFrameFrom(Content(index % 2 ? 0 : 1, w, h, threshold, rng), bits,
                                     index % 4 == 0, rng));
        for (const Cell* c : words_) {
          if (bits != 10 && c->shape() != WordShape::Planar16) continue;  // 10 bits only
          SCOPED_TRACE(c->name + ", " + SizeName(w, h) + ", " + std::to_string(bits) +
                       " bits, threshold " + std::to_string(threshold) + ", " + Describe(config));
          const WordImage expected =
              rig.Run(*c->wordsScalar, c->shape(), bits, threshold, c->name + " (its scalar twin)");
          if (!Count(WordImagesEqual(expected, rig.Run(*c->words, c->shape(), bits, threshold,
                                                       c->name))))
            return;
        }
        EXPECT_TRUE(rig.SourceIntact()) << SizeName(w, h);
      }
    }
    // The cells that may stream (sharp Progressive and Interlaced) on word
    // frames of more than 6 MB out (V210 too) at 10 bits, samples above the
    // maximum in some places, on padded planes with rows on 64 bytes and off
    // them by 16. The other cells only cost time here, most under emulation.
    std::mt19937 large(53);
    const WordFrame420 source =
        WordFrameFrom(MotionPatchFrame(1802, 1402, 61, large), 10, true, large);
    for (const Cell* c : words_) {
      const bool streams = c->mode == Mode::Progressive || c->mode == Mode::Interlaced;
      if (c->filter != Filter::Sharp || !streams) continue;
      for (int32_t offset : {0, 16}) {
        SCOPED_TRACE(c->name + ", 1802x1402, 10 bits, rows " + std::to_string(offset) +
                     " bytes past the 64-byte grid");
        if (!Count(SameBytes(RunWordOnPaddedPlanes(*c->wordsScalar, c->shape(), source, 10, offset),
                             RunWordOnPaddedPlanes(*c->words, c->shape(), source, 10, offset))))
          return;
      }
    }
  }
}

}  // namespace
}  // namespace velvane_test
