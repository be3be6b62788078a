// SPDX-License-Identifier: MIT
// The frame routines of one instruction set, in one table.
//
// Every routine converts a whole frame. All packed routines share one
// signature and all planar routines another: the argument lists of the
// modes, each ending in the comb threshold (read by Automatic and Test only)
// and the flag lines (the scratch of Automatic, Test and Adaptive; at least
// (width + 1) / 2 bytes each). Planar routines take luma modulos (pitch
// minus width); Automatic, Test and Adaptive read chromaWidthU for both
// chroma planes, which always have the same width. Every pitch may be
// negative. Width >= 4 and height >= 8 are the caller's promise; nothing is
// checked, allocated or reported.
//
// The scalar table is complete. A vector table leaves null the cells its
// instruction set has no routine for; whoever runs it takes the entry of the
// set below there. Vector routines give the scalar bytes for every size.
#pragma once

#include <cstdint>

#include "kernels/flag_lines.h"
#include "kernels/layout.h"

namespace velvane {

#define VELVANE_PACKED_PARAMETERS                                                           \
  const uint8_t *srcY, const uint8_t *srcU, const uint8_t *srcV, uint8_t *dst, int32_t width, \
      int32_t height, int32_t srcPitchY, int32_t srcPitchU, int32_t srcPitchV,               \
      int32_t dstPitch, uint32_t threshold, FlagLines flagLines
#define VELVANE_PACKED_ARGUMENTS                                                      \
  srcY, srcU, srcV, dst, width, height, srcPitchY, srcPitchU, srcPitchV, dstPitch, \
      threshold, flagLines
#define VELVANE_PLANAR_PARAMETERS                                                          \
  const uint8_t *srcY, const uint8_t *srcU, const uint8_t *srcV, uint8_t *dstY,            \
      uint8_t *dstU, uint8_t *dstV, int32_t width, int32_t chromaWidthU,                  \
      int32_t chromaWidthV, int32_t height, int32_t srcModuloY, int32_t srcPitchU,        \
      int32_t srcPitchV, int32_t dstModuloY, int32_t dstPitchU, int32_t dstPitchV,        \
      uint32_t threshold, FlagLines flagLines
#define VELVANE_PLANAR_ARGUMENTS                                                         \
  srcY, srcU, srcV, dstY, dstU, dstV, width, chromaWidthU, chromaWidthV, height,         \
      srcModuloY, srcPitchU, srcPitchV, dstModuloY, dstPitchU, dstPitchV, threshold,     \
      flagLines

using PackedRoutine = void (*)(VELVANE_PACKED_PARAMETERS);
using PlanarRoutine = void (*)(VELVANE_PLANAR_PARAMETERS);

// The table's dimensions (the layouts are in kernels/layout.h). Modes are
// numbered as the converter's settings number them.
enum class Mode : uint8_t { Progressive, Interlaced, Automatic, Test, Adaptive };
// Bilinear: the plug-in's blends of two chroma lines; Sharp: the 6-tap kernels
// of kernels/sharp_filter.h (its Test cells hold the bilinear Test routines:
// Test shows the comb detector's marks, which the filter does not change).
enum class Filter : uint8_t { Bilinear, Sharp };
// Where chroma line k sits: Centre between luma lines 2k and 2k + 1 (the
// plug-in's siting), Top on luma line 2k (per field: on the field's own line
// 2j). The weights of each filter and siting are in kernels/sharp_filter.h.
enum class Siting : uint8_t { Centre, Top };
constexpr int kModes = 5;
constexpr int kFilters = 2;
constexpr int kSitings = 2;

// A routine and its name (ConvertProgressiveYUY2, ConvertProgressiveYUY2_SSE2,
// ...): a packed or a planar routine, by the layout of its cell.
struct RoutineEntry {
  PackedRoutine packed = nullptr;
  PlanarRoutine planar = nullptr;
  const char* name = nullptr;

  bool present() const { return packed != nullptr || planar != nullptr; }
};

struct RoutineTable {
  const char* instructionSet = nullptr;  // "scalar", "SSE2", "AVX2", "AVX512"
  RoutineEntry cells[kSitings][kFilters][kModes][kByteLayouts];

  const RoutineEntry& At(Filter f, Mode m, Layout l, Siting s = Siting::Centre) const {
    return cells[static_cast<int>(s)][static_cast<int>(f)][static_cast<int>(m)]
                [static_cast<int>(l)];
  }
  RoutineEntry& At(Filter f, Mode m, Layout l, Siting s = Siting::Centre) {
    return cells[static_cast<int>(s)][static_cast<int>(f)][static_cast<int>(m)]
                [static_cast<int>(l)];
  }
  void Put(Filter f, Mode m, Layout l, Siting s, PackedRoutine r, const char* name) {
    RoutineEntry& e = At(f, m, l, s);
    e.packed = r;
    e.name = name;
  }
  void Put(Filter f, Mode m, Layout l, Siting s, PlanarRoutine r, const char* name) {
    RoutineEntry& e = At(f, m, l, s);
    e.planar = r;
    e.name = name;
  }
};

// The scalar table, complete (kernels/scalar_table.cpp). The vector sets'
// tables come with their lists (kernels/routine_listing.h).
const RoutineTable& ScalarRoutines();

}  // namespace velvane
