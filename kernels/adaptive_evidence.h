// SPDX-License-Identifier: MIT
// Adaptive mode: per block of chroma samples, the Progressive or the
// Interlaced value, chosen from how the source lines fit together.
//
// A line of a frame whose two fields show the same picture fits between its
// neighbours in the frame (lines of the other field) better than between its
// neighbours two lines away (lines of its own field). Where the fields were
// taken at different instants and the picture moved, the lines of each field
// still fit each other, but the other field's lines stand apart: combing.
// Two misfits measure this for line n of a plane, with avg(a, b) =
// (a + b + 1) >> 1:
//
//   frame misfit  |p(n) - avg(p(n - 1), p(n + 1))|
//   field misfit  |p(n) - avg(p(n - 2), p(n + 2))|
//
// Line numbers outside the plane are mirrored (-1 is line 1, `lines` is
// line lines - 2), which keeps each line in its own field.
//
// Chroma pair m (destination lines 2m and 2m + 1) is decided per block of 48
// chroma columns (96 pixels; the last block of a line may be narrower):
//
//   chroma misfits: U and V at source chroma lines m - 1, m, m + 1 (those
//                   that exist), every column of the block;
//   luma misfits:   luma line 2m, the luma columns of the block.
//
// Motion covers regions; a block this wide gathers enough evidence to tell
// combing from vertical detail, and only three chroma lines keep the choice
// close to the lines it serves.
//
// Chroma speaks for itself, but a sharp horizontal luma edge fits its frame
// neighbours better than its field neighbours even where the fields differ,
// so luma only joins in when it too points to combing. The block takes the
// interlaced value when
//
//   (chroma field + F) * (min(luma field, luma frame) + F)
//       < (chroma frame + F) * (luma frame + F),
//
// where F = 16 keeps flat blocks (all misfits 0) progressive. Everything else
// takes the progressive value: both are the values of the Progressive and the
// Interlaced mode for that line, edge lines included.
//
// The code below is compiled once per instruction set, so it has internal
// linkage: a copy built with vector flags never stands in for the plain one
// that another file calls.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernels/flag_lines.h"
#include "kernels/row_address.h"

namespace velvane {
namespace {

constexpr int32_t kAdaptiveBlock = 48;  // chroma columns per decision
constexpr uint32_t kAdaptiveFloor = 16;

inline int32_t AdaptiveBlocks(int32_t chromaWidth) {
  return (chromaWidth + kAdaptiveBlock - 1) / kAdaptiveBlock;
}

inline int32_t MirrorLine(int32_t n, int32_t lines) {
  if (n < 0) return -n;
  if (n >= lines) return 2 * (lines - 1) - n;
  return n;
}

inline uint8_t RoundedAverage(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>((a + b + 1) >> 1);
}

inline uint8_t AbsoluteDifference(uint8_t a, uint8_t b) {
  return static_cast<uint8_t>(a > b ? a - b : b - a);
}

struct Misfits {
  uint32_t frame = 0;
  uint32_t field = 0;

  void Add(const Misfits& other) {
    frame += other.frame;
    field += other.field;
  }
};

// The five rows around line n of a plane, mirrored at its edges.
struct FiveRows {
  const uint8_t* row[5];  // n - 2 ... n + 2
};

inline FiveRows RowsAround(const uint8_t* first, int32_t pitch, int32_t n, int32_t lines) {
  FiveRows r;
  for (int32_t i = 0; i < 5; ++i) r.row[i] = RowAt(first, pitch, MirrorLine(n - 2 + i, lines));
  return r;
}

// Misfits of bytes [begin, end) of the middle row.
inline Misfits RowMisfits(const FiveRows& r, int32_t begin, int32_t end) {
  Misfits m;
  for (int32_t x = begin; x < end; ++x) {
    const uint8_t p = r.row[2][x];
    m.frame += AbsoluteDifference(p, RoundedAverage(r.row[1][x], r.row[3][x]));
    m.field += AbsoluteDifference(p, RoundedAverage(r.row[0][x], r.row[4][x]));
  }
  return m;
}

inline bool ChoosesInterlaced(const Misfits& chroma, const Misfits& luma) {
  const uint64_t lumaField = luma.field < luma.frame ? luma.field : luma.frame;
  return (uint64_t{chroma.field} + kAdaptiveFloor) * (lumaField + kAdaptiveFloor) <
         (uint64_t{chroma.frame} + kAdaptiveFloor) * (uint64_t{luma.frame} + kAdaptiveFloor);
}

// Scratch space of one frame: the chroma misfits per block of the last three
// source chroma lines, U and V together, as two 16-bit sums (at most
// 48 * 2 * 255) per block, line k in slot k % 3; and the choices of the
// current pair, one byte per block. They live in the first chromaWidth bytes
// of the three flag lines (slot 0 and the choices share line 0), which hold
// them whenever the picture is at least 9 pixels wide; a narrower one has a
// single block, kept here.
class AdaptiveScratch {
 public:
  AdaptiveScratch(FlagLines flags, int32_t chromaWidth) {
    const int32_t blocks = AdaptiveBlocks(chromaWidth);
    const bool fits = 5 * blocks <= chromaWidth;
    for (int32_t i = 0; i < 3; ++i) slot_[i] = fits ? flags.line[i] : local_[i];
    choices_ = fits ? flags.line[0] + 4 * blocks : local_[3];
  }
  AdaptiveScratch(const AdaptiveScratch&) = delete;
  AdaptiveScratch& operator=(const AdaptiveScratch&) = delete;

  uint8_t* Slot(int32_t k) const { return slot_[k % 3]; }
  uint8_t* choices() const { return choices_; }

 private:
  uint8_t* slot_[3];
  uint8_t* choices_;
  uint8_t local_[4][4];
};

inline void StoreMisfits(uint8_t* slot, int32_t block, const Misfits& m) {
  const uint16_t sums[2] = {static_cast<uint16_t>(m.frame), static_cast<uint16_t>(m.field)};
  std::memcpy(slot + 4 * block, sums, 4);
}

inline void AddStoredMisfits(const uint8_t* slot, int32_t block, Misfits* m) {
  uint16_t sums[2];
  std::memcpy(sums, slot + 4 * block, 4);
  m->frame += sums[0];
  m->field += sums[1];
}

// Source geometry that the decision reads.
struct AdaptiveSource {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
  int32_t pitchY;
  int32_t pitchU;
  int32_t pitchV;
  int32_t width;
  int32_t height;
  int32_t chromaWidth;
  int32_t chromaLines;
};

// Runs the pairs of a frame. `chromaLine(k, slot)` stores the misfits of
// every block of chroma line k; `lumaBlock(n, block)` returns those of one
// block of luma line n; `writePair(m, choices)` writes destination lines 2m
// and 2m + 1 (if it exists) from the pair's choices, 1 for interlaced.
template <class ChromaLineFn, class LumaBlockFn, class WritePairFn>
void RunAdaptivePairs(const AdaptiveSource& s, const AdaptiveScratch& scratch,
                      ChromaLineFn chromaLine, LumaBlockFn lumaBlock, WritePairFn writePair) {
  const int32_t blocks = AdaptiveBlocks(s.chromaWidth);
  uint8_t* choices = scratch.choices();
  chromaLine(0, scratch.Slot(0));
  for (int32_t m = 0; m < s.chromaLines; ++m) {
    const bool below = m + 1 < s.chromaLines;
    if (below) chromaLine(m + 1, scratch.Slot(m + 1));
    const uint8_t* above = m > 0 ? scratch.Slot(m - 1) : nullptr;
    const uint8_t* here = scratch.Slot(m);
    const uint8_t* next = below ? scratch.Slot(m + 1) : nullptr;
    for (int32_t b = 0; b < blocks; ++b) {
      Misfits chroma;
      if (above) AddStoredMisfits(above, b, &chroma);
      AddStoredMisfits(here, b, &chroma);
      if (next) AddStoredMisfits(next, b, &chroma);
      choices[b] = ChoosesInterlaced(chroma, lumaBlock(2 * m, b)) ? 1 : 0;
    }
    writePair(m, static_cast<const uint8_t*>(choices));
  }
}

// Calls fn(first, end, interlaced) for each run of blocks with one choice.
template <class RunFn>
void ForEachRun(const uint8_t* choices, int32_t blocks, RunFn fn) {
  for (int32_t first = 0; first < blocks;) {
    int32_t end = first + 1;
    while (end < blocks && choices[end] == choices[first]) ++end;
    fn(first, end, choices[first] != 0);
    first = end;
  }
}

}  // namespace
}  // namespace velvane
