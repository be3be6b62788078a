// SPDX-License-Identifier: MIT
#include "tests/word_rig.h"

#include <cstring>

#include "kernels/adaptive_decision.h"
#include "kernels/words/word_rows.h"

#include "tests/vector_tables.h"

namespace velvane_test {

namespace {

// Calls word routines on prepared memory and returns the bytes they wrote, for comparison with a
// reference or another routine. A WordRig allocates guarded planes for every shape once;
// LoadSource must come before Run, since it fills both the source planes and the copy that
// Adaptive's decisions and SourceIntact read. Each Run refills destination and scratch with
// garbage, calls the entry, checks the sentinels and collects the planes into a WordImage.
// RunWordOnPaddedPlanes works apart from the rig on its own aligned buffers, and the table lists
// supply the entries to run.
std::vector<uint8_t> BytesOfWords(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> bytes(2 * words.size());
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

// 0 means that the shape has no such plane, and callers then allocate none. The other values must
// match the rowBytes that WordImageOf sets, or the comparison fails on size before looking at a
// byte.
int32_t DestinationRowBytes(WordShape shape, int32_t width, int plane) {
  const int32_t cw = ChromaWidthOf(width);
  switch (shape) {
    case WordShape::Planar16: return plane == 0 ? 2 * width : 2 * cw;
    case WordShape::P210: return plane == 0 ? 2 * width : plane == 1 ? 4 * cw : 0;
    case WordShape::V210: return plane == 0 ? (width + 47) / 48 * 128 : 0;
  }
  return 0;
}

}  // namespace

// Null covers both a set that is not listed and a listed one without a word table; the lists below
// drop such sets, so their entries have a table.
const velvane::WordRoutineTable* WordTableOf(velvane::InstructionSet set) {
  for (const VectorSet& s : VectorSets())
    if (s.set == set) return s.words;
  return nullptr;
}

std::vector<WordTableInfo> BuiltWordTables() {
  std::vector<WordTableInfo> tables;
  for (const VectorSet& set : VectorSets())
    if (const velvane::WordRoutineTable* table = WordTableOf(set.set))
      tables.push_back({set.set, set.name, table});
  return tables;
}

std::vector<WordTableInfo> ProcessorWordTables() {
  std::vector<WordTableInfo> tables;
  for (const WordTableInfo& t : BuiltWordTables())
    if (ProcessorHas(t.set)) tables.push_back(t);
  return tables;
}

// Starts from the runnable sets rather than from BuiltWordTables, so exclusions made there carry
// over. The list may be empty, and tests have to allow for that.
std::vector<WordTableInfo> RunnableWordTables() {
  std::vector<WordTableInfo> tables;
  for (const VectorSet* set : RunnableVectorSets())
    if (const velvane::WordRoutineTable* table = WordTableOf(set->set))
      tables.push_back({set->set, set->name, table});
  return tables;
}

WordRig::WordRig(int32_t width, int32_t height, const RigConfig& config, uint32_t seed)
    : width_(width), height_(height), config_(config), rng_(seed) {
  const int32_t cw = ChromaWidthOf(width), ch = ChromaLinesOf(height);
  const Placement at = config.placement;
  // Extra guard pages, so that no two planes share a pitch.
  source_[0] = std::make_unique<GuardedPlane>(height, 2 * width, at, config.sourceSign[0], 0);
  source_[1] = std::make_unique<GuardedPlane>(ch, 2 * cw, at, config.sourceSign[1], 1);
  source_[2] = std::make_unique<GuardedPlane>(ch, 2 * cw, at, config.sourceSign[2], 2);
  // All shapes get their planes up front, so one rig and one loaded source can serve runs of each
  // shape in turn.
  for (WordShape shape : kAllWordShapes) {
    for (int p = 0; p < 3; ++p) {
      const int32_t bytes = DestinationRowBytes(shape, width, p);
      // The pointer stays null, which is how Run knows that the plane is absent.
      if (bytes == 0) continue;
      destination_[static_cast<int>(shape)][p] =
          std::make_unique<GuardedPlane>(height, bytes, at, config.destinationSign[p], 3 + p);
    }
  }
  // A single row as long as the whole scratch, with its placement fixed whatever the config says.
  scratch_ = std::make_unique<GuardedPlane>(
      1, static_cast<int32_t>(velvane::WordScratchBytes(width, height)), Placement::GuardAfter, 1,
      0);
}

// The frame must have the rig's own width and height, because the planes were sized in the
// constructor.
void WordRig::LoadSource(const WordFrame420& source) {
  loaded_ = source;
  source_[0]->Write(BytesOfWords(source.y));
  source_[1]->Write(BytesOfWords(source.u));
  source_[2]->Write(BytesOfWords(source.v));
}

WordImage WordRig::Run(const velvane::WordRoutineEntry& entry, WordShape shape, int bits,
                       uint32_t threshold, const std::string& what) {
  SetCrashContext(what + " at " + SizeName(width_, height_) + ", " + std::to_string(bits) +
                  " bits, " + Describe(config_));
  std::unique_ptr<GuardedPlane>* d = destination_[static_cast<int>(shape)];
  for (int p = 0; p < 3; ++p)
    if (d[p]) d[p]->FillRandom(rng_);
  // Has to come before the decisions are written below, since they live inside the scratch and
  // would be overwritten. The generator runs on between calls, so two runs start from different
  // garbage.
  scratch_->FillRandom(rng_);
  // Adaptive's decisions are the caller's to write, as the converter does:
  // those of the loaded frame's luma, with the distances of the routine's
  // filter (its name says which).
  const std::string name = entry.name != nullptr ? entry.name : "";
  if (name.find("Adaptive") != std::string::npos) {
    std::vector<velvane::FieldShiftSums> sums(velvane::FieldShiftScratchSize(width_, height_));
    // Reads the contiguous copy, not the guarded plane, hence the pitch of exactly 2 * width_
    // bytes.
    velvane::DecideFieldShiftWords(loaded_.y.data(), 2 * width_, width_, height_, bits,
                                   name.find("Sharp") != std::string::npos, sums.data(),
                                   velvane::CarveWordScratch(scratch_->base(), width_).decisions);
  }
  const velvane::WordDepth depth = velvane::MakeWordDepth(bits, threshold);
  auto words = [](const GuardedPlane& plane) {
    return reinterpret_cast<const uint16_t*>(plane.base());
  };
  // Planes the shape lacks are passed as null with pitch 0; plane 0 exists in every shape.
  entry.routine(words(*source_[0]), words(*source_[1]), words(*source_[2]),
                d[0]->base(), d[1] ? d[1]->base() : nullptr, d[2] ? d[2]->base() : nullptr,
                width_, height_, source_[0]->pitch(), source_[1]->pitch(), source_[2]->pitch(),
                d[0]->pitch(), d[1] ? d[1]->pitch() : 0, d[2] ? d[2]->pitch() : 0, depth,
                scratch_->base());
  WordImage image;
  image.rows = height_;
  for (int p = 0; p < 3; ++p) {
    if (!d[p]) continue;
    EXPECT_TRUE(d[p]->SentinelsIntact()) << "destination plane " << p;
    // Ends as the plane count because a shape's planes are numbered from 0 without gaps.
    image.planes = p + 1;
    image.rowBytes[p] = d[p]->bytesPerRow();
    image.bytes[p] = d[p]->Read();
  }
  EXPECT_TRUE(scratch_->SentinelsIntact()) << "scratch";
  SetCrashContext("(between runs)");
  return image;
}

std::vector<uint8_t> RunWordOnPaddedPlanes(const velvane::WordRoutineEntry& entry,
                                           WordShape shape, const WordFrame420& source, int bits,
                                           int32_t offset) {
  constexpr int32_t kPad = 64;
  struct Plane {
    std::vector<uint8_t> storage;
    uint8_t* base = nullptr;  // on 64 bytes
    uint8_t* first = nullptr;
    int32_t pitch = 0;
    int32_t rows = 0;
  };
  auto make = [](int32_t bytes, int32_t rows, int32_t at) {
    Plane p;
    p.rows = rows;
    // Leaves 64 bytes before the row and at least 64 after it, then rounds up: a 74-byte row gets
    // pitch 256. The shift `at` eats into the right padding, so it should not exceed 64.
    p.pitch = (bytes + 2 * kPad + 63) / 64 * 64;
    // The extra 64 bytes leave room to move the base up to an aligned address. The fill is one
    // fixed value, so that untouched padding compares equal between two runs.
    p.storage.assign(static_cast<size_t>(p.pitch) * rows + 64, 0xC3);
    // The outer remainder turns a step of 64 into 0 when the storage is already aligned; an
    // address 16 past a boundary moves up by 48.
    p.base = p.storage.data() + (64 - reinterpret_cast<uintptr_t>(p.storage.data()) % 64) % 64;
    p.first = p.base + kPad + at;
    // Base and first point into the vector's heap buffer, which a move hands over intact. Copying
    // a Plane would leave them pointing into the other one's storage.
    return p;
  };
  const int32_t w = source.width, h = source.height;
  const int32_t cw = source.chromaWidth(), ch = source.chromaLines();
  Plane src[3] = {make(2 * w, h, 0), make(2 * cw, ch, 0), make(2 * cw, ch, 0)};
  const std::vector<uint16_t>* words[3] = {&source.y, &source.u, &source.v};
  for (int p = 0; p < 3; ++p) {
    const int32_t count = p == 0 ? w : cw;
    // The frame's rows are contiguous while the plane's are a pitch apart, so each row is copied
    // on its own.
    for (int32_t r = 0; r < src[p].rows; ++r)
      std::memcpy(src[p].first + static_cast<intptr_t>(r) * src[p].pitch,
                  words[p]->data() + static_cast<size_t>(r) * count,
                  2 * static_cast<size_t>(count));
  }
  Plane dst[3];
  for (int p = 0; p < 3; ++p) {
    const int32_t bytes = DestinationRowBytes(shape, w, p);
    // Only destinations take the offset; sources always start on 64 bytes. A skipped plane keeps
    // its null pointers and pitch 0, which the call passes on as they are.
    if (bytes > 0) dst[p] = make(bytes, h, offset);
  }
  std::vector<uint8_t> scratch(velvane::WordScratchBytes(w, h));
  // Seeded by the size alone, so runs at one size begin with identical scratch: 100 x 28 gives
  // seed 3128.
  std::mt19937 rng(static_cast<uint32_t>(w * 31 + h));
  for (uint8_t& b : scratch) b = static_cast<uint8_t>(rng());
  auto at = [](const Plane& p) { return reinterpret_cast<const uint16_t*>(p.first); };
  entry.routine(at(src[0]), at(src[1]), at(src[2]), dst[0].first, dst[1].first, dst[2].first, w,
                h, src[0].pitch, src[1].pitch, src[2].pitch, dst[0].pitch, dst[1].pitch,
                dst[2].pitch, velvane::MakeWordDepth(bits, 4), scratch.data());
  std::vector<uint8_t> all;
  // Copies from the aligned base, not from the start of the storage, because the slack before it
  // varies with the allocation.
  for (const Plane& d : dst)
    if (d.base != nullptr)
      all.insert(all.end(), d.base, d.base + static_cast<size_t>(d.pitch) * d.rows);
  return all;
}

::testing::AssertionResult WordRig::SourceIntact() const {
  const std::vector<uint16_t>* expected[3] = {&loaded_.y, &loaded_.u, &loaded_.v};
  for (int p = 0; p < 3; ++p) {
    ::testing::AssertionResult sentinels = source_[p]->SentinelsIntact();
    // Sentinels are checked before contents, and the first plane that fails ends the check.
    if (!sentinels) return sentinels << " (source plane " << p << ")";
    if (source_[p]->Read() != BytesOfWords(*expected[p]))
      return ::testing::AssertionFailure() << "source plane " << p << " was written";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace velvane_test
