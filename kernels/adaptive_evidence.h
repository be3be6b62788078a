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
// Chroma pair m (destination lines 2m and 2m + 1) is decided per block of 16
// chroma columns from the block and its two neighbours:
//
//   chroma misfits: U and V at source chroma lines m - 1, m, m + 1 (those
//                   that exist), every column of the three blocks;
//   luma misfits:   luma line 2m, the luma columns of the three blocks.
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
// The code below is compiled once per instruction set. A file built for SSE2
// defines VELVANE_KERNEL_ISA as sse2 before it includes this header, so that
// its copies of these inline functions live in a namespace of their own and
// never stand in for the plain ones that other files call.
#pragma once

#include <cstdint>
#include <cstring>

#include "kernels/flag_lines.h"

#ifndef VELVANE_KERNEL_ISA
#define VELVANE_KERNEL_ISA plain
#endif

namespace velvane::VELVANE_KERNEL_ISA {

constexpr int32_t kAdaptiveBlock = 16;  // chroma columns per decision
constexpr uint32_t kAdaptiveFloor = 16;

inline int32_t AdaptiveBlocks(int32_t chromaWidth) {
  return (chromaWidth + kAdaptiveBlock - 1) / kAdaptiveBlock;
}

inline const uint8_t* RowOfPlane(const uint8_t* first, int32_t pitch, int32_t row) {
  return first + static_cast<intptr_t>(row) * pitch;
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
  for (int32_t i = 0; i < 5; ++i) r.row[i] = RowOfPlane(first, pitch, MirrorLine(n - 2 + i, lines));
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

// Chroma misfits per block of the last three source chroma lines, U and V
// together, two 16-bit sums (at most 16 * 2 * 255) per block. Line k lives in
// slot k % 3. The slots are the first chromaWidth bytes of the three flag
// lines, which hold 4 bytes per block whenever the picture is at least 7
// pixels wide; narrower pictures have a single block, kept here.
class ChromaMisfitRing {
 public:
  ChromaMisfitRing(FlagLines flags, int32_t chromaWidth) {
    const bool fits = 4 * AdaptiveBlocks(chromaWidth) <= chromaWidth;
    for (int32_t i = 0; i < 3; ++i) slot_[i] = fits ? flags.line[i] : local_[i];
  }
  ChromaMisfitRing(const ChromaMisfitRing&) = delete;
  ChromaMisfitRing& operator=(const ChromaMisfitRing&) = delete;

  void Store(int32_t k, int32_t block, const Misfits& m) {
    const uint16_t sums[2] = {static_cast<uint16_t>(m.frame), static_cast<uint16_t>(m.field)};
    std::memcpy(slot_[k % 3] + 4 * block, sums, 4);
  }
  Misfits Load(int32_t k, int32_t block) const {
    uint16_t sums[2];
    std::memcpy(sums, slot_[k % 3] + 4 * block, 4);
    Misfits m;
    m.frame = sums[0];
    m.field = sums[1];
    return m;
  }

 private:
  uint8_t* slot_[3];
  uint8_t local_[3][4];
};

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

// Runs the pairs of a frame: fills the ring line by line through
// `lineMisfits(k, ring)` and `lumaMisfits(n, block)`, decides every block and
// hands it to `writeBlock(m, block, interlaced)`, which writes destination
// lines 2m and 2m + 1 (if it exists) for the block's columns.
template <class ChromaLineFn, class LumaBlockFn, class WriteBlockFn>
void RunAdaptivePairs(const AdaptiveSource& s, ChromaMisfitRing& ring, ChromaLineFn lineMisfits,
                      LumaBlockFn lumaMisfits, WriteBlockFn writeBlock) {
  const int32_t blocks = AdaptiveBlocks(s.chromaWidth);
  lineMisfits(0, ring);
  for (int32_t m = 0; m < s.chromaLines; ++m) {
    if (m + 1 < s.chromaLines) lineMisfits(m + 1, ring);
    const int32_t firstLine = m > 0 ? m - 1 : 0;
    const int32_t lastLine = m + 1 < s.chromaLines ? m + 1 : m;
    // Luma misfits of blocks b - 1, b and b + 1; the next block's are
    // computed one step ahead.
    Misfits lumaBefore, lumaHere = lumaMisfits(2 * m, 0), lumaAfter;
    for (int32_t b = 0; b < blocks; ++b) {
      lumaAfter = b + 1 < blocks ? lumaMisfits(2 * m, b + 1) : Misfits();
      Misfits luma = lumaBefore;
      luma.Add(lumaHere);
      luma.Add(lumaAfter);
      Misfits chroma;
      for (int32_t k = firstLine; k <= lastLine; ++k) {
        for (int32_t n = b > 0 ? b - 1 : 0; n <= b + 1 && n < blocks; ++n) {
          chroma.Add(ring.Load(k, n));
        }
      }
      writeBlock(m, b, ChoosesInterlaced(chroma, luma));
      lumaBefore = lumaHere;
      lumaHere = lumaAfter;
    }
  }
}

}  // namespace velvane::VELVANE_KERNEL_ISA
