// SPDX-License-Identifier: MIT
#include "kernels/words/word_rows.h"

#include <cstring>

namespace velvane {

namespace {

// Finishes rows of 16-bit samples one column at a time from a given start column, and prepares
// what those loops work on: the depth's limits, the parts of a scratch block and the row pointers
// of a scheduled line. Filter, blend and detector loops clamp each source sample to the depth's
// maximum before using it. The packers clamp luma only, and the select loop copies as it is, so
// both depend on earlier steps having clamped their input. The loops keep no state between calls;
// a middle line passes its detector result on through the flag lines in its rows.
constexpr size_t kPartAlignment = 64;

// Rounds up to the next multiple of 64: 65 gives 128, while 64 and 0 stay as they are.
size_t Aligned(size_t bytes) { return (bytes + kPartAlignment - 1) / kPartAlignment * kPartAlignment; }

// One block per 48 chroma columns, the last possibly partial: 960 columns give 20 blocks, 961 give
// 21.
int32_t AdaptiveWordBlocks(int32_t chromaWidth) { return (chromaWidth + 47) / 48; }

// Fires when m stands out from both vertical neighbours p and n, in the same
// direction, by at least t: the byte detector on words.
inline bool CombTestWords(uint32_t p, uint32_t m, uint32_t n, uint32_t t) {
  // The order tests come before the unsigned subtractions, which would otherwise wrap to huge
  // values and pass the threshold. They are strict, so equal samples do not fire even with t at 0.
  const bool above = p > m && n > m && p - m >= t && n - m >= t;
  const bool below = p < m && n < m && m - p >= t && m - n >= t;
  return above | below;
}

// Either plane alone sets the flag. Clamping first keeps stray bits above the sample depth from
// looking like a difference.
inline uint8_t CombFlagWords(const WordCombRows& r, int32_t x, const WordDepth& d) {
  const uint16_t M = d.maximum;
  const bool u = CombTestWords(ClampWord(r.u[0][x], M), ClampWord(r.u[1][x], M),
                               ClampWord(r.u[2][x], M), d.threshold);
  const bool v = CombTestWords(ClampWord(r.v[0][x], M), ClampWord(r.v[1][x], M),
                               ClampWord(r.v[2][x], M), d.threshold);
  return static_cast<uint8_t>(u | v);
}

}  // namespace

WordDepth MakeWordDepth(int32_t bits, uint32_t threshold) {
  WordDepth d;
  d.bits = bits;
  d.maximum = static_cast<uint16_t>((1u << bits) - 1);
  // The threshold is given on the 8-bit scale and shifted to the sample depth: 8 becomes 32 at 10
  // bits. The cap at 255 keeps the result within 16 bits at every depth from 8 to 16; fewer than 8
  // bits would make the shift count negative.
  d.threshold = static_cast<uint16_t>((threshold > 255 ? 255 : threshold) << (bits - 8));
  return d;
}

// The sum must match the parts CarveWordScratch lays out: three flag lines, four word rows, then
// the decisions. For 1920 x 1080, cw is 960 and there are 20 blocks, so 2880 + 7680 + 10816 =
// 21376 bytes.
size_t WordScratchBytes(int32_t width, int32_t height) {
  const size_t cw = static_cast<size_t>((width + 1) >> 1);
  const size_t blocks = static_cast<size_t>(AdaptiveWordBlocks((width + 1) >> 1));
  // A whole number of parts' alignment, so that a block placed to end on a
  // page boundary keeps its parts aligned.
  return 3 * Aligned(cw) + 4 * Aligned(2 * cw) + Aligned(static_cast<size_t>((height + 1) / 2) * blocks);
}

// Only hands out pointers into the caller's block, which must hold WordScratchBytes bytes and
// outlive them. The parts are 64-byte aligned only if scratch itself is.
WordScratchParts CarveWordScratch(uint8_t* scratch, int32_t width) {
  const size_t cw = static_cast<size_t>((width + 1) >> 1);
  WordScratchParts p;
  uint8_t* at = scratch;
  for (uint8_t*& line : p.flags.line) {
    line = at;
    at += Aligned(cw);
  }
  p.rowU = reinterpret_cast<uint16_t*>(at);
  at += Aligned(2 * cw);
  p.rowV = reinterpret_cast<uint16_t*>(at);
  at += Aligned(2 * cw);
  p.fieldU = reinterpret_cast<uint16_t*>(at);
  at += Aligned(2 * cw);
  p.fieldV = reinterpret_cast<uint16_t*>(at);
  at += Aligned(2 * cw);
  p.decisions = at;
  return p;
}

WordCombRows WordCombRowsOf(const CombLines& l) {
  WordCombRows r;
  for (int i = 0; i < 3; ++i) {
    r.u[i] = reinterpret_cast<const uint16_t*>(l.u[i]);
    r.v[i] = reinterpret_cast<const uint16_t*>(l.v[i]);
  }
  return r;
}

WordMiddleRows WordMiddleRowsOf(const MiddleLine& m, const WordChroma& c) {
  WordMiddleRows r;
  r.nearU = WordRow(c.u, c.pitchU, m.progressiveNear);
  r.farU = WordRow(c.u, c.pitchU, m.progressiveFar);
  r.nearV = WordRow(c.v, c.pitchV, m.progressiveNear);
  r.farV = WordRow(c.v, c.pitchV, m.progressiveFar);
  r.aU = WordRow(c.u, c.pitchU, m.interlacedA);
  r.bU = WordRow(c.u, c.pitchU, m.interlacedB);
  r.aV = WordRow(c.v, c.pitchV, m.interlacedA);
  r.bV = WordRow(c.v, c.pitchV, m.interlacedB);
  r.interlaced = m.interlaced;
  r.flagA = m.flagA;
  r.flagB = m.flagB;
  r.computed = m.computed;
  // The comb rows are needed only by a line that computes flags; otherwise they stay null and must
  // not be read.
  r.comb = m.computed != nullptr ? WordCombRowsOf(m.comb) : WordCombRows{};
  return r;
}

void BlendWordsTail(Blend blend, const uint16_t* a, const uint16_t* b, uint16_t* dst,
                    int32_t first, int32_t count, uint16_t maximum) {
  // Copy leaves before the loop because the loop loads b[x] whatever the blend is, and b need not
  // be readable for Copy.
  if (blend == Blend::Copy) {
    ClampWordsTail(a, dst, first, count, maximum);
    return;
  }
  for (int32_t x = first; x < count; ++x)
    dst[x] = WordMix(blend, ClampWord(a[x], maximum), ClampWord(b[x], maximum));
}

void AverageWordsTail(const uint16_t* a, const uint16_t* b, uint16_t* dst, int32_t first,
                      int32_t count, uint16_t maximum) {
  for (int32_t x = first; x < count; ++x)
    dst[x] = static_cast<uint16_t>(
        (uint32_t{ClampWord(a[x], maximum)} + ClampWord(b[x], maximum) + 1) >> 1);
}

void SharpWordsTail(const WordSharpRows& rows, const SharpKernel& kernel, uint16_t* dst,
                    int32_t first, int32_t count, uint16_t maximum) {
  for (int32_t x = first; x < count; ++x) {
    // 32 is half of the divisor 64, so the shift rounds to nearest. A negative sum becomes 0
    // before any shift, and the upper limit is applied after it: at 10 bits, a sum of 70000 gives
    // 1093 and is stored as 1023.
    int32_t sum = 32;
    for (int32_t i = 0; i < kSharpTaps; ++i)
      sum += kernel.weight[i] * int32_t{ClampWord(rows.row[i][x], maximum)};
    const int32_t value = sum < 0 ? 0 : sum >> 6;
    dst[x] = static_cast<uint16_t>(value > maximum ? maximum : value);
  }
}

void SelectWordsTail(const uint8_t* flagA, const uint8_t* flagB, const uint16_t* field,
                     uint16_t* dst, int32_t first, int32_t count) {
  // Columns with both flags clear are not written, so dst must already hold the value to keep
  // there.
  for (int32_t x = first; x < count; ++x)
    if ((flagA[x] | flagB[x]) != 0) dst[x] = field[x];
}

void ClampWordsTail(const uint16_t* src, uint16_t* dst, int32_t first, int32_t count,
                    uint16_t maximum) {
  for (int32_t x = first; x < count; ++x) dst[x] = ClampWord(src[x], maximum);
}

void CombFlagsWordsTail(const WordCombRows& rows, uint8_t* flags, int32_t first, int32_t count,
                        const WordDepth& depth) {
  for (int32_t x = first; x < count; ++x) flags[x] = CombFlagWords(rows, x, depth);
}

void MiddleWordsTail(bool marker, const WordMiddleRows& r, uint16_t* dstU, uint16_t* dstV,
                     int32_t first, int32_t count, const WordDepth& depth) {
  const uint16_t M = depth.maximum;
  const uint16_t markerValue = WordMarker(depth);
  for (int32_t x = first; x < count; ++x) {
    // Stored before the flags are read: where flagA or flagB is the line being computed, the test
    // below must see this column's new flag, not an old one.
    if (r.computed != nullptr) r.computed[x] = CombFlagWords(r.comb, x, depth);
    const bool flagged = (r.flagA[x] | r.flagB[x]) != 0;
    // The progressive value is worked out for every column, so the near and far rows must be
    // readable even where flags are set. With near 100 and far 200 it is (300 + 200 + 2) >> 2 =
    // 125.
    uint16_t u = WordMix(Blend::Mix31, ClampWord(r.nearU[x], M), ClampWord(r.farU[x], M));
    uint16_t v = WordMix(Blend::Mix31, ClampWord(r.nearV[x], M), ClampWord(r.farV[x], M));
    if (flagged) {
      if (marker) {
        u = v = markerValue;
      } else {
        // The schedule's blend decides the weights: a = 100 and b = 200 give 163 with Mix35 and
        // 113 with Mix71.
        u = WordMix(r.interlaced, ClampWord(r.aU[x], M), ClampWord(r.bU[x], M));
        v = WordMix(r.interlaced, ClampWord(r.aV[x], M), ClampWord(r.bV[x], M));
      }
    }
    dstU[x] = u;
    dstV[x] = v;
  }
}

void TopMiddleWordsTail(bool marker, const WordTopMiddleRows& r, uint16_t* dstU,
                        uint16_t* dstV, int32_t first, int32_t count, const WordDepth& depth) {
  const uint16_t M = depth.maximum;
  const uint16_t markerValue = WordMarker(depth);
  // A pair holding the same row twice returns the clamped sample unchanged, since (2s + 1) >> 1 is
  // s, so copied lines need no branch.
  auto average = [M](const uint16_t* const rows[2], int32_t x) {
    return static_cast<uint16_t>(
        (uint32_t{ClampWord(rows[0][x], M)} + ClampWord(rows[1][x], M) + 1) >> 1);
  };
  for (int32_t x = first; x < count; ++x) {
    // As in MiddleWordsTail, the new flag has to be in place before flagA and flagB are read.
    if (r.computed != nullptr) r.computed[x] = CombFlagWords(r.comb, x, depth);
    const bool flagged = (r.flagA[x] | r.flagB[x]) != 0;
    if (!flagged) {
      dstU[x] = average(r.frameU, x);
      dstV[x] = average(r.frameV, x);
    } else if (marker) {
      dstU[x] = dstV[x] = markerValue;
    } else {
      dstU[x] = average(r.fieldU, x);
      dstV[x] = average(r.fieldV, x);
    }
  }
}

void PackV210Tail(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                  int32_t firstGroup, int32_t width, uint16_t maximum) {
  const int32_t cw = (width + 1) >> 1;
  // Rounds up, so a partial last group is written too: width 8 gives 2 groups.
  const int32_t groups = (width + 5) / 6;
  // Width 7 has cw = 4, so luma 7 repeats y[6] to complete the fourth pair, and luma 8 to 11 of
  // the second group are 0.
  auto luma = [&](int32_t i) -> uint32_t {
    if (i < width) return ClampWord(y[i], maximum);
    return i < 2 * cw ? ClampWord(y[width - 1], maximum) : 0;
  };
  // Chroma is neither clamped nor masked, so a value above 10 bits would spill into the
  // neighbouring field of the word.
  auto chroma = [&](const uint16_t* c, int32_t j) -> uint32_t { return j < cw ? c[j] : 0; };
  // Writes the low byte first whatever the host's byte order, and needs no alignment of dst.
  auto store = [](uint8_t* p, uint32_t word) {
    p[0] = static_cast<uint8_t>(word);
    p[1] = static_cast<uint8_t>(word >> 8);
    p[2] = static_cast<uint8_t>(word >> 16);
    p[3] = static_cast<uint8_t>(word >> 24);
  };
  for (int32_t g = firstGroup; g < groups; ++g) {
    // A group takes six luma samples and three chroma pairs, twelve 10-bit fields packed three to
    // a word into 16 bytes.
    const int32_t i = 6 * g, j = 3 * g;
    uint8_t* out = dst + 16 * static_cast<intptr_t>(g);
    store(out + 0, chroma(u, j) | luma(i) << 10 | chroma(v, j) << 20);
    store(out + 4, luma(i + 1) | chroma(u, j + 1) << 10 | luma(i + 2) << 20);
    store(out + 8, chroma(v, j + 1) | luma(i + 3) << 10 | chroma(u, j + 2) << 20);
    store(out + 12, luma(i + 4) | chroma(v, j + 2) << 10 | luma(i + 5) << 20);
  }
  const int64_t rowBytes = V210RowBytes(width);
  // Padding starts after the last group written, by this call or before it. It is cleared even
  // when no group was left to pack, which is why WordKernelSet::PackV210 calls this function
  // unconditionally.
  for (int64_t b = 16 * int64_t{groups > firstGroup ? groups : firstGroup}; b < rowBytes; ++b)
    dst[b] = 0;
}

int32_t PackV210Groups(const uint16_t* y, const uint16_t* u, const uint16_t* v, uint8_t* dst,
                       int32_t width, uint16_t maximum) {
  // Rounds down, so every sample read lies inside the row and needs no edge test. The count is
  // relative to the pointers passed: with width 20 and two groups already done, the caller passes
  // width 8, gets 1 and resumes the tail at group 3.
  const int32_t groups = width / 6;
  for (int32_t g = 0; g < groups; ++g) {
    const uint16_t* yy = y + 6 * g;
    const uint16_t* uu = u + 3 * g;
    const uint16_t* vv = v + 3 * g;
    auto Y = [&](int i) -> uint32_t { return ClampWord(yy[i], maximum); };
    const uint32_t words[4] = {
        uint32_t{uu[0]} | Y(0) << 10 | uint32_t{vv[0]} << 20,
        Y(1) | uint32_t{uu[1]} << 10 | Y(2) << 20,
        uint32_t{vv[1]} | Y(3) << 10 | uint32_t{uu[2]} << 20,
        Y(4) | uint32_t{vv[2]} << 10 | Y(5) << 20,
    };
    uint8_t* out = dst + 16 * static_cast<intptr_t>(g);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // On a little-endian host the words already have the stored byte order, and memcpy accepts an
    // unaligned dst.
    std::memcpy(out, words, 16);
#else
    for (int i = 0; i < 4; ++i) {
      out[4 * i] = static_cast<uint8_t>(words[i]);
      out[4 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
      out[4 * i + 2] = static_cast<uint8_t>(words[i] >> 16);
      out[4 * i + 3] = static_cast<uint8_t>(words[i] >> 24);
    }
#endif
  }
  return groups;
}

void PackP210LumaTail(const uint16_t* y, uint16_t* dstY, int32_t first, int32_t width,
                      const WordDepth& depth) {
  // At 10 bits the shift is 6 and the maximum 1023 becomes 65472; at 16 bits samples are not
  // moved.
  const int shift = 16 - depth.bits;
  for (int32_t x = first; x < width; ++x)
    dstY[x] = static_cast<uint16_t>(ClampWord(y[x], depth.maximum) << shift);
}

void PackP210ChromaTail(const uint16_t* u, const uint16_t* v, uint16_t* dstUV, int32_t firstPair,
                        int32_t cw, const WordDepth& depth) {
  const int shift = 16 - depth.bits;
  for (int32_t x = firstPair; x < cw; ++x) {
    // Chroma must already be within the maximum: at 10 bits, 1024 << 6 is 65536, which the cast
    // would turn into 0.
    dstUV[2 * x] = static_cast<uint16_t>(u[x] << shift);
    dstUV[2 * x + 1] = static_cast<uint16_t>(v[x] << shift);
  }
}

}  // namespace velvane
