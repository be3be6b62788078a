// SPDX-License-Identifier: MIT
#include "kernels/routine_listing.h"

namespace velvane {

// Sorts a set's flat list into its word and byte tables, one Put per line, and passes the deciders
// and motion routines through unchanged.
SetTables TablesOf(const char* instructionSet, const RoutineListing* lines, size_t count,
                   FieldShiftDeciders deciders, MotionRoutines motion) {
  SetTables tables;
  tables.deciders = deciders;
  tables.motion = motion;
  tables.bytes.instructionSet = instructionSet;
  tables.words.instructionSet = instructionSet;
  for (size_t i = 0; i < count; ++i) {
    const RoutineListing& l = lines[i];
    // Each listing constructor sets one routine pointer, so what is neither word nor planar is
    // packed.
    if (l.word != nullptr)
      tables.words.Put(l.filter, l.mode, l.layout, l.siting, l.word, l.name);
    else if (l.planar != nullptr)
      tables.bytes.Put(l.filter, l.mode, l.layout, l.siting, l.planar, l.name);
    else
      tables.bytes.Put(l.filter, l.mode, l.layout, l.siting, l.packed, l.name);
  }
  return tables;
}

}  // namespace velvane
