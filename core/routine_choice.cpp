// SPDX-License-Identifier: MIT
#include "core/routine_choice.h"

#include <array>

#include "kernels/routine_listing.h"

namespace velvane {

namespace {

// The instruction sets, in the order of InstructionSet: a name, the
// processor's consent and the set's own tables (null where the build lacks
// the set).
struct SetListing {
  const char* name;
  bool (*runsOn)(const CpuFeatures& features);
  const SetTables* (*tables)();
};

// Indexed directly by the InstructionSet value, so a row's position must equal its enumerator.
const SetListing kSets[] = {
    {"scalar", [](const CpuFeatures&) { return true; }, [] { return &ScalarTables(); }},
    {"SSE2", [](const CpuFeatures& f) { return f.sse2; }, &Sse2Tables},
    {"AVX2", [](const CpuFeatures& f) { return f.avx2; }, &Avx2Tables},
    {"AVX512", [](const CpuFeatures& f) { return f.avx512; }, &Avx512Tables},
    {"AVX512VBMI", [](const CpuFeatures& f) { return f.avx512 && f.avx512vbmi; },
     &Avx512VbmiTables},
    {"NEON", [](const CpuFeatures& f) { return f.neon; }, &NeonTables},
};
// Catches a missing or extra row, but not two rows swapped.
static_assert(std::size(kSets) == kInstructionSets, "one listing per instruction set");

// Null for a value outside the enumeration; the callers turn that into a name of "unknown" or an
// absent table.
const SetListing* ListingOf(InstructionSet set) {
  const size_t s = static_cast<size_t>(set);
  return s < std::size(kSets) ? &kSets[s] : nullptr;
}

// The complete table of `set`: the scalar table, then each set up to `set`
// over it, cell by cell where it has a routine of its own.
template <typename Table>
Table ComposeTable(InstructionSet set, const Table* (*own)(InstructionSet)) {
  // The scalar table is dereferenced without a test and supplies every cell that no higher set
  // replaces, so it must exist and be complete.
  Table composed = *own(InstructionSet::Scalar);
  // The composed table carries the name of the set asked for, even where its cells come from lower
  // sets.
  composed.instructionSet = InstructionSetName(set);
  for (int s = 1; s <= static_cast<int>(set); ++s) {
    const Table* table = own(static_cast<InstructionSet>(s));
    if (table == nullptr) continue;
    // This s counts cells and hides the set number of the outer loop, which is why `table` is
    // fetched before it. A cell that is not present keeps what the nearest lower set left there.
    for (size_t s = 0; s < std::size(composed.cells); ++s)
      for (size_t f = 0; f < std::size(composed.cells[s]); ++f)
        for (size_t m = 0; m < std::size(composed.cells[s][f]); ++m)
          for (size_t l = 0; l < std::size(composed.cells[s][f][m]); ++l)
            if (table->cells[s][f][m][l].present())
              composed.cells[s][f][m][l] = table->cells[s][f][m][l];
  }
  return composed;
}

// Every set's complete table, composed once.
template <typename Table>
std::array<Table, kInstructionSets> ComposeTables(const Table* (*own)(InstructionSet)) {
  std::array<Table, kInstructionSets> tables;
  for (int s = 0; s < kInstructionSets; ++s)
    tables[s] = ComposeTable(static_cast<InstructionSet>(s), own);
  return tables;
}

}  // namespace

const char* InstructionSetName(InstructionSet set) {
  const SetListing* listing = ListingOf(set);
  return listing != nullptr ? listing->name : "unknown";
}

// The pointer leads into the set's own SetTables, so nothing is copied; a value outside the list
// and a set the build lacks both give null.
const RoutineTable* OwnRoutines(InstructionSet set) {
  const SetListing* listing = ListingOf(set);
  const SetTables* tables = listing != nullptr ? listing->tables() : nullptr;
  return tables != nullptr ? &tables->bytes : nullptr;
}

const WordRoutineTable* OwnWordRoutines(InstructionSet set) {
  const SetListing* listing = ListingOf(set);
  const SetTables* tables = listing != nullptr ? listing->tables() : nullptr;
  return tables != nullptr ? &tables->words : nullptr;
}

bool InstructionSetBuilt(InstructionSet set) { return OwnRoutines(set) != nullptr; }

InstructionSet BestInstructionSet(InstructionSet limit, const CpuFeatures& features) {
  InstructionSet best = InstructionSet::Scalar;
  // The second bound keeps a limit past the last set from indexing beyond kSets.
  for (int s = 1; s <= static_cast<int>(limit) && s < kInstructionSets; ++s) {
    const InstructionSet set = static_cast<InstructionSet>(s);
    // A set the build lacks is passed over (an aarch64 build has no x86
    // sets below NEON); one the processor lacks ends the climb.
    if (!InstructionSetBuilt(set)) continue;
    // Stopping here rather than skipping keeps the sets below the result usable, since its table
    // falls back on them. With sse2 and avx512 reported but not avx2, an x86 build stays at SSE2.
    if (!kSets[s].runsOn(features)) break;
    best = set;
  }
  return best;
}

InstructionSet InstructionSetForPicture(InstructionSet set, bool planar, int32_t chromaWidth) {
  return planar && chromaWidth < 8 ? InstructionSet::Scalar : set;
}

const RoutineTable& RoutinesFor(InstructionSet set) {
  // Composed for all sets on the first call and kept until the program ends, so the returned
  // reference stays valid and later calls only index.
  static const std::array<RoutineTable, kInstructionSets> tables = ComposeTables(&OwnRoutines);
  const size_t s = static_cast<size_t>(set);
  // A value outside the array gets the scalar table instead of reading past the end.
  return tables[s < tables.size() ? s : 0];
}

const WordRoutineTable& WordRoutinesFor(InstructionSet set) {
  static const std::array<WordRoutineTable, kInstructionSets> tables =
      ComposeTables(&OwnWordRoutines);
  const size_t s = static_cast<size_t>(set);
  return tables[s < tables.size() ? s : 0];
}

FieldShiftDeciders OwnFieldShiftDeciders(InstructionSet set) {
  const SetListing* listing = ListingOf(set);
  const SetTables* tables = listing != nullptr ? listing->tables() : nullptr;
  return tables != nullptr ? tables->deciders : FieldShiftDeciders{};
}

// Walks down from `set` and lets the first non-null routine win, the reverse of ComposeTable,
// which climbs and overwrites. Each member is settled apart, so the result may mix sets: one with
// only a cost routine gives that, and the others come from below.
MotionRoutines MotionRoutinesFor(InstructionSet set) {
  MotionRoutines chosen;
  for (int s = static_cast<int>(set); s >= 0; --s) {
    const SetListing* listing = ListingOf(static_cast<InstructionSet>(s));
    const SetTables* tables = listing != nullptr ? listing->tables() : nullptr;
    if (tables == nullptr) continue;
    const MotionRoutines& own = tables->motion;
    if (chosen.prefilter == nullptr) chosen.prefilter = own.prefilter;
    if (chosen.cost == nullptr) chosen.cost = own.cost;
    // The name travels with the estimate routine alone, so it does not tell which set gave the
    // other members.
    if (chosen.estimate == nullptr && own.estimate != nullptr)
      chosen.estimate = own.estimate, chosen.name = own.name;
    if (chosen.rebuild == nullptr) chosen.rebuild = own.rebuild;
  }
  return chosen;
}

FieldShiftDeciders FieldShiftDecidersFor(InstructionSet set) {
  FieldShiftDeciders chosen;
  for (int s = static_cast<int>(set); s >= 0; --s) {
    const FieldShiftDeciders own = OwnFieldShiftDeciders(static_cast<InstructionSet>(s));
    // The name follows the byte decider; the word decider may come from a different set.
    if (chosen.bytes == nullptr && own.bytes != nullptr) chosen.bytes = own.bytes, chosen.name = own.name;
    if (chosen.words == nullptr) chosen.words = own.words;
  }
  return chosen;
}

}  // namespace velvane
