// SPDX-License-Identifier: MIT
// How an instruction set names its routines: one table file per set
// (kernels/scalar_table.cpp, kernels/x86/sse2_table.cpp, ...) lists, one line
// per cell, the routine the set provides there under its full name. The
// scalar list covers every cell; a vector list may leave cells out, and a
// converter runs the routine of the set below there (core/routine_choice.h).
#pragma once

#include <cstddef>

#include "kernels/adaptive_decision.h"
#include "kernels/layout.h"
#include "kernels/motion_chroma.h"
#include "kernels/routine_table.h"
#include "kernels/words/word_table.h"

namespace velvane {

// One line of a set's list: a cell and its routine. The routine's type tells
// which kind it is: packed (YUY2, UYVY), planar (Planar) or words.
struct RoutineListing {
  Mode mode;
  Layout layout;
  Filter filter;
  PackedRoutine packed = nullptr;
  PlanarRoutine planar = nullptr;
  WordRoutine word = nullptr;
  const char* name = nullptr;
  Siting siting = Siting::Centre;

  // A line without a siting is a centre-sited cell.
  constexpr RoutineListing(Mode m, Layout l, Filter f, PackedRoutine r, const char* n,
                           Siting s = Siting::Centre)
      : mode(m), layout(l), filter(f), packed(r), name(n), siting(s) {}
  constexpr RoutineListing(Mode m, Layout l, Filter f, PlanarRoutine r, const char* n,
                           Siting s = Siting::Centre)
      : mode(m), layout(l), filter(f), planar(r), name(n), siting(s) {}
  constexpr RoutineListing(Mode m, Layout l, Filter f, WordRoutine r, const char* n,
                           Siting s = Siting::Centre)
      : mode(m), layout(l), filter(f), word(r), name(n), siting(s) {}

  // Whether the routine is of the kind its layout takes.
  constexpr bool FitsLayout() const {
    if (IsWordLayout(layout)) return word != nullptr;
    return layout == Layout::Planar ? planar != nullptr : packed != nullptr;
  }
};

// A routine with its own name, for a line of a list.
#define VELVANE_ROUTINE(routine) &routine, #routine

// Every routine of the list fits its layout and no cell is listed twice:
// each table file asserts this of its list at compile time.
template <size_t N>
constexpr bool IsWellFormedList(const RoutineListing (&lines)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (!lines[i].FitsLayout()) return false;
    for (size_t j = 0; j < i; ++j)
      if (lines[j].mode == lines[i].mode && lines[j].layout == lines[i].layout &&
          lines[j].filter == lines[i].filter && lines[j].siting == lines[i].siting)
        return false;
  }
  return true;
}

// Whether the list has a line for every cell of one siting, of the byte or
// of the word layouts (a well-formed list has at most one per cell).
template <size_t N>
constexpr bool CoversEveryCell(const RoutineListing (&lines)[N], Siting siting, bool words) {
  size_t found = 0;
  for (size_t i = 0; i < N; ++i)
    if (lines[i].siting == siting && IsWordLayout(lines[i].layout) == words) ++found;
  return found == size_t{kFilters} * kModes * (words ? kWordLayouts : kByteLayouts);
}

// A set's own tables, from its list: the listed cells hold their routines,
// every other cell stays empty; and Adaptive's deciders, where the set has
// its own; and the motion estimate's routines, where it has its own.
struct SetTables {
  RoutineTable bytes;
  WordRoutineTable words;
  FieldShiftDeciders deciders;
  MotionRoutines motion;
};
SetTables TablesOf(const char* instructionSet, const RoutineListing* lines, size_t count,
                   FieldShiftDeciders deciders = {}, MotionRoutines motion = {});

// A set's deciders and the byte decider's name, for a table file.
#define VELVANE_DECIDERS(bytes, words) FieldShiftDeciders{&bytes, &words, #bytes}
// A set's motion routines and the search's name, for a table file.
#define VELVANE_MOTION(prefilter, cost, search, rebuild) \
  MotionRoutines{&prefilter, &cost, &search, &rebuild, #search}

// Each set's own tables, filled once on first use from its table file. The
// scalar ones are always there; a vector set's are null where this build
// lacks the set (running them is the caller's business: ask the processor
// first).
const SetTables& ScalarTables();
const SetTables* Sse2Tables();
const SetTables* Avx2Tables();
const SetTables* Avx512Tables();
const SetTables* NeonTables();
// The AVX-512 routines that also need VBMI (null where the build lacks
// AVX-512).
const SetTables* Avx512VbmiTables();

}  // namespace velvane
