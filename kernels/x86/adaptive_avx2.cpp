// SPDX-License-Identifier: MIT
// Adaptive mode, AVX2, from the frame's decisions (kernels/adaptive_blocks.h).
// A line whose blocks all chose alike is written by the row kernels of
// Progressive and Interlaced mode. Any other line blends both candidates of
// every vector in the byte domain and keeps, per block, the chosen one, so
// that the choices cost no branches. Bytes that no whole vector covers go
// through the scalar formulas, so the output is the scalar twin's.
#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "kernels/adaptive_blocks.h"
#include "kernels/frame_schedule.h"
#include "kernels/line_schedule.h"
#include "kernels/line_tails.h"
#include "kernels/x86/avx2_kernels.h"
#include "kernels/x86/avx2_routines.h"
#include "kernels/x86/blend_avx2.h"
#include "kernels/x86/split_pairs_avx2.h"

// The per-vector steps of a mixed line are called from several places of
// its loop; left to itself the compiler makes calls of them, which costs
// more than the step.
#if defined(__GNUC__)
#define VELVANE_AVX2_STEP inline __attribute__((always_inline))
#else
#define VELVANE_AVX2_STEP __forceinline
#endif

namespace velvane::avx2 {
namespace {

constexpr int32_t kBlock = kAdaptiveBlock;  // chroma columns per decision

// The byte mask of a block's choice: all ones for interlaced.
inline char MaskOf(uint8_t choice) { return choice != 0 ? static_cast<char>(-1) : 0; }

// 0 or 1 when every block chose progressive or interlaced, -1 when they
// differ.
inline int UniformChoice(const uint8_t* choices, int32_t blocks) {
  for (int32_t b = 1; b < blocks; ++b)
    if ((choices[b] != 0) != (choices[0] != 0)) return -1;
  return choices[0] != 0 ? 1 : 0;
}

// The source rows of one destination line's recipe. A copy line names no
// second line; its tails read line a twice.
struct RecipeRows {
  LineRecipe recipe;
  const uint8_t* ua;
  const uint8_t* ub;
  const uint8_t* va;
  const uint8_t* vb;
};

RecipeRows RowsOfRecipe(const AdaptiveSource& s, LineRecipe r) {
  const int32_t b = r.blend == Blend::Copy ? r.a : r.b;
  return {r, RowAt(s.u, s.pitchU, r.a), RowAt(s.u, s.pitchU, b),
          RowAt(s.v, s.pitchV, r.a), RowAt(s.v, s.pitchV, b)};
}

// N samples of a chroma row by a blend, in the byte domain.
template <Blend B, class V, class LoadFn>
inline V Samples(const uint8_t* a, const uint8_t* b, LoadFn load) {
  if (B == Blend::Copy) return load(a);
  if (B == Blend::Mix31) return Mix31Formula::Bytes(load(a), load(b));
  if (B == Blend::Mix35) return Mix35Formula::Bytes(load(a), load(b));
  return Mix71Formula::Bytes(load(a), load(b));
}

inline __m256i SelectBytes(__m256i mask, __m256i set, __m256i clear) {
  return _mm256_blendv_epi8(clear, set, mask);
}
inline __m128i SelectBytes(__m128i mask, __m128i set, __m128i clear) {
  return _mm_blendv_epi8(clear, set, mask);
}

// How one line picks between its candidates: Bytes(interlaced, pa, pb, ia,
// ib, load) gives P of the progressive rows where `interlaced` is clear and
// I of the interlaced rows where it is set.
template <Blend P, Blend I>
struct EitherBlend {
  template <class V, class LoadFn>
  static V Bytes(V interlaced, const uint8_t* pa, const uint8_t* pb, const uint8_t* ia,
                 const uint8_t* ib, LoadFn load) {
    return SelectBytes(interlaced, Samples<I, V>(ia, ib, load), Samples<P, V>(pa, pb, load));
  }
};

// Most lines away from the frame's edges share a row between the two
// candidates, as in Automatic mode. A Mix71 line weighs the same nearer
// line a most in both, so they differ only in the innermost operand:
//   Mix31(a, b) = up(a, ~up(~a, ~b)),  Mix71(a, c) = up(a, ~up(~a, up(~a, ~c))).
struct SharedNearer {
  template <class V, class LoadFn>
  static V Bytes(V interlaced, const uint8_t* a, const uint8_t* b, const uint8_t*,
                 const uint8_t* c, LoadFn load) {
    const V nearer = load(a), na = Complement(nearer);
    const V inner = SelectBytes(interlaced, Up(na, Complement(load(c))), Complement(load(b)));
    return Up(nearer, Complement(Up(na, inner)));
  }
};
// A Mix35 line shares the farther line f: Mix31(n, f) = up(n, ~up(~n, ~f)),
// Mix35(o, f) = up(f, ~up(~o, up(~o, ~f))).
struct SharedFarther {
  template <class V, class LoadFn>
  static V Bytes(V interlaced, const uint8_t* n, const uint8_t* f, const uint8_t* o,
                 const uint8_t*, LoadFn load) {
    const V near = load(n), far = load(f);
    const V nf = Complement(far), no = Complement(load(o));
    const V inner = SelectBytes(interlaced, Up(no, Up(no, nf)), Up(Complement(near), nf));
    return Up(SelectBytes(interlaced, far, near), Complement(inner));
  }
};

template <class C>
VELVANE_AVX2_STEP __m256i Chosen32(__m256i interlaced, const uint8_t* pa, const uint8_t* pb,
                        const uint8_t* ia, const uint8_t* ib) {
  return C::Bytes(interlaced, pa, pb, ia, ib, [](const uint8_t* q) { return Load32(q); });
}
template <class C, int N>
VELVANE_AVX2_STEP __m128i ChosenHalf(__m128i interlaced, const uint8_t* pa, const uint8_t* pb,
                          const uint8_t* ia, const uint8_t* ib) {
  return C::Bytes(interlaced, pa, pb, ia, ib,
                  [](const uint8_t* q) { return N == 16 ? Load16(q) : Load8(q); });
}

// The choice mask of 32 columns from x: x lies in block x / 48, x + 16 ..
// x + 31 in block (x + 16) / 48, since blocks start on multiples of 16.
inline __m256i ChoiceMask32(const uint8_t* choices, int32_t x) {
  return _mm256_set_m128i(_mm_set1_epi8(MaskOf(choices[(x + 16) / kBlock])),
                          _mm_set1_epi8(MaskOf(choices[x / kBlock])));
}
inline __m128i ChoiceMask16(const uint8_t* choices, int32_t x) {
  return _mm_set1_epi8(MaskOf(choices[x / kBlock]));
}

template <Layout O, class C, bool kStream>
VELVANE_AVX2_STEP void PackChosen32(__m256i mask, const uint8_t* luma, const RecipeRows& p,
                         const RecipeRows& i, int32_t x, uint8_t* out) {
  const __m256i u = Chosen32<C>(mask, p.ua + x, p.ub + x, i.ua + x, i.ub + x);
  const __m256i v = Chosen32<C>(mask, p.va + x, p.vb + x, i.va + x, i.vb + x);
  const uint8_t* y = luma + 2 * x;
  StoreSplitPairs<O, kStream>(out + 4 * x, LoadHalves(y, y + 32), _mm256_unpacklo_epi8(u, v),
                              LoadHalves(y + 16, y + 48), _mm256_unpackhi_epi8(u, v));
}

template <Layout O, class C, int N>
VELVANE_AVX2_STEP void PackChosenHalf(const uint8_t* choices, const uint8_t* luma, const RecipeRows& p,
                           const RecipeRows& i, int32_t x, uint8_t* out) {
  const __m128i mask = ChoiceMask16(choices, x);
  const __m128i u = ChosenHalf<C, N>(mask, p.ua + x, p.ub + x, i.ua + x, i.ub + x);
  const __m128i v = ChosenHalf<C, N>(mask, p.va + x, p.vb + x, i.va + x, i.vb + x);
  StorePairs16<O>(out + 4 * x, Load16(luma + 2 * x), _mm_unpacklo_epi8(u, v));
  if (N == 16) StorePairs16<O>(out + 4 * x + 32, Load16(luma + 2 * x + 16), _mm_unpackhi_epi8(u, v));
}

// A packed line whose blocks differ: whole vectors over the pairs with two
// luma samples of their own, then the scalar tail with its block's recipe.
template <Layout O, class C, bool kStream>
void PackMixedLine(const uint8_t* luma, const RecipeRows& p, const RecipeRows& i,
                   const uint8_t* choices, uint8_t* out, int32_t width) {
  const int32_t pairs = width >> 1;
  int32_t x = 0;
  // Two blocks per pass of three vectors: the middle vector straddles them.
  for (; x + 2 * kBlock <= pairs; x += 2 * kBlock) {
    const uint8_t first = choices[x / kBlock], second = choices[x / kBlock + 1];
    const __m128i a = _mm_set1_epi8(MaskOf(first));
    const __m128i b = _mm_set1_epi8(MaskOf(second));
    PackChosen32<O, C, kStream>(_mm256_set_m128i(a, a), luma, p, i, x, out);
    PackChosen32<O, C, kStream>(_mm256_set_m128i(b, a), luma, p, i, x + 32, out);
    PackChosen32<O, C, kStream>(_mm256_set_m128i(b, b), luma, p, i, x + 64, out);
  }
  for (; x + 32 <= pairs; x += 32)
    PackChosen32<O, C, kStream>(ChoiceMask32(choices, x), luma, p, i, x, out);
  if (x + 16 <= pairs) {
    PackChosenHalf<O, C, 16>(choices, luma, p, i, x, out);
    x += 16;
  }
  if (x + 8 <= pairs) {
    PackChosenHalf<O, C, 8>(choices, luma, p, i, x, out);
    x += 8;
  }
  // At most 8 columns from a multiple of 8 remain: all in one block.
  if (x < (width + 1) >> 1) {
    const RecipeRows& r = choices[x / kBlock] ? i : p;
    PackLineTail(O, r.recipe.blend, luma, r.ua, r.ub, r.va, r.vb, out, x, width);
  }
}

template <class C, bool kStream>
void ChromaMixedRow(const uint8_t* pa, const uint8_t* pb, const uint8_t* ia, const uint8_t* ib,
                    Blend pBlend, Blend iBlend, const uint8_t* choices, uint8_t* out,
                    int32_t count) {
  int32_t x = 0;
  for (; x + 2 * kBlock <= count; x += 2 * kBlock) {
    const uint8_t first = choices[x / kBlock], second = choices[x / kBlock + 1];
    const __m128i a = _mm_set1_epi8(MaskOf(first));
    const __m128i b = _mm_set1_epi8(MaskOf(second));
    Store32<kStream>(out + x, Chosen32<C>(_mm256_set_m128i(a, a), pa + x, pb + x, ia + x, ib + x));
    Store32<kStream>(out + x + 32, Chosen32<C>(_mm256_set_m128i(b, a), pa + x + 32,
                                                   pb + x + 32, ia + x + 32, ib + x + 32));
    Store32<kStream>(out + x + 64, Chosen32<C>(_mm256_set_m128i(b, b), pa + x + 64,
                                                   pb + x + 64, ia + x + 64, ib + x + 64));
  }
  for (; x + 32 <= count; x += 32)
    Store32<kStream>(out + x,
                     Chosen32<C>(ChoiceMask32(choices, x), pa + x, pb + x, ia + x, ib + x));
  if (x + 16 <= count) {
    Store16(out + x, ChosenHalf<C, 16>(ChoiceMask16(choices, x), pa + x, pb + x, ia + x, ib + x));
    x += 16;
  }
  if (x + 8 <= count) {
    Store8(out + x, ChosenHalf<C, 8>(ChoiceMask16(choices, x), pa + x, pb + x, ia + x, ib + x));
    x += 8;
  }
  if (x < count) {
    if (choices[x / kBlock])
      ChromaRowTail(iBlend, ia, ib, out, x, count);
    else
      ChromaRowTail(pBlend, pa, pb, out, x, count);
  }
}

template <class C, bool kStream>
void ChromaMixedLine(const RecipeRows& p, const RecipeRows& i, const uint8_t* choices,
                     uint8_t* u, uint8_t* v, int32_t count) {
  ChromaMixedRow<C, kStream>(p.ua, p.ub, i.ua, i.ub, p.recipe.blend, i.recipe.blend, choices,
                                u, count);
  ChromaMixedRow<C, kStream>(p.va, p.vb, i.va, i.vb, p.recipe.blend, i.recipe.blend, choices,
                                v, count);
}

// At the top siting both candidates average two rows (a copy averages its
// row with itself): pavgb each, then the choice.
struct EitherAverage {
  template <class V, class LoadFn>
  static V Bytes(V interlaced, const uint8_t* pa, const uint8_t* pb, const uint8_t* ia,
                 const uint8_t* ib, LoadFn load) {
    return SelectBytes(interlaced, Up(load(ia), load(ib)), Up(load(pa), load(pb)));
  }
};

// Calls fn(C) with the way the line picks between its candidates:
// progressive lines blend Mix31 or copy, interlaced ones Mix35 or Mix71 or
// copy.
template <bool kTop, class Fn>
inline void WithChoice(const RecipeRows& p, const RecipeRows& i, Fn&& fn) {
  if constexpr (kTop) {
    fn(EitherAverage());
    return;
  }
  const Blend pb = p.recipe.blend, ib = i.recipe.blend;
  if (pb == Blend::Mix31 && ib == Blend::Mix71 && p.recipe.a == i.recipe.a) {
    fn(SharedNearer());
  } else if (pb == Blend::Mix31 && ib == Blend::Mix35 && p.recipe.b == i.recipe.b) {
    fn(SharedFarther());
  } else {
    auto withInterlaced = [&](auto pTag) {
      constexpr Blend P = decltype(pTag)::value;
      switch (ib) {
        case Blend::Copy: fn(EitherBlend<P, Blend::Copy>()); break;
        case Blend::Mix35: fn(EitherBlend<P, Blend::Mix35>()); break;
        default: fn(EitherBlend<P, Blend::Mix71>()); break;
      }
    };
    if (pb == Blend::Copy)
      withInterlaced(std::integral_constant<Blend, Blend::Copy>());
    else
      withInterlaced(std::integral_constant<Blend, Blend::Mix31>());
  }
}

// Runs the frame: each pair's choices, then its destination lines through
// writeLine(line, progressive rows, interlaced rows, choices, uniform); kTop
// takes the top siting's recipes (the choices do not depend on the siting).
template <bool kTop, class WriteLineFn>
void RunAdaptiveFrame(const AdaptiveSource& s, FlagLines flags, WriteLineFn writeLine) {
  const int32_t blocks = AdaptiveBlocks(s.chromaWidth);
  for (int32_t m = 0; m < s.chromaLines; ++m) {
    const uint8_t* choices = PairDecisions(flags, m, blocks);
    const int uniform = UniformChoice(choices, blocks);
    for (int32_t d = 2 * m; d < 2 * m + 2 && d < s.height; ++d)
      writeLine(d,
                RowsOfRecipe(s, kTop ? ProgressiveTopRecipe(d, s.chromaLines)
                                     : ProgressiveRecipe(d, s.chromaLines)),
                RowsOfRecipe(s, kTop ? InterlacedTopRecipe(d, s.chromaLines)
                                     : InterlacedRecipe(d, s.chromaLines)),
                choices, uniform);
  }
}

template <Layout O, bool kStream, bool kTop>
void ConvertAdaptivePacked(VELVANE_PACKED_PARAMETERS) {
  (void)threshold;
  using K = Kernels<kStream>;
  const AdaptiveSource s{srcY,      srcU,  srcV,   srcPitchY,        srcPitchU,
                         srcPitchV, width, height, (width + 1) >> 1, (height + 1) >> 1};
  const ChromaSource chroma{srcU, srcV, srcPitchU, srcPitchV};
  RunAdaptiveFrame<kTop>(s, flagLines, [&](int32_t d, const RecipeRows& p, const RecipeRows& i,
                                     const uint8_t* choices, int uniform) {
    const uint8_t* luma = RowAt(srcY, srcPitchY, d);
    uint8_t* out = RowAt(dst, dstPitch, d);
    if (uniform >= 0) {
      ScheduledPackedLine<K, O>(uniform ? i.recipe : p.recipe, luma, chroma, out, width);
      return;
    }
    WithChoice<kTop>(p, i, [&](auto choice) {
      PackMixedLine<O, decltype(choice), kStream>(luma, p, i, choices, out, width);
    });
  });
}

template <bool kStream, bool kTop>
void ConvertAdaptivePlanar(VELVANE_PLANAR_PARAMETERS) {
  (void)threshold, (void)chromaWidthV;
  using K = Kernels<kStream>;
  const int32_t chromaWidth = chromaWidthU;
  const AdaptiveSource s{srcY,      srcU,  srcV,   width + srcModuloY, srcPitchU,
                         srcPitchV, width, height, chromaWidth,        (height + 1) >> 1};
  const int32_t dstPitchY = width + dstModuloY;
  RunAdaptiveFrame<kTop>(s, flagLines, [&](int32_t d, const RecipeRows& p, const RecipeRows& i,
                                     const uint8_t* choices, int uniform) {
    // Luma row by row while the decision has it in cache; the bytes are
    // those of a plane copy.
    K::CopyLuma(RowAt(srcY, s.pitchY, d), RowAt(dstY, dstPitchY, d), width, 1, 0,
                0);
    uint8_t* u = RowAt(dstU, dstPitchU, d);
    uint8_t* v = RowAt(dstV, dstPitchV, d);
    if (uniform >= 0) {
      const LineRecipe r = uniform ? i.recipe : p.recipe;
      ScheduledChromaRow<K>(r, srcU, srcPitchU, u, chromaWidth);
      ScheduledChromaRow<K>(r, srcV, srcPitchV, v, chromaWidth);
      return;
    }
    WithChoice<kTop>(p, i, [&](auto choice) {
      ChromaMixedLine<decltype(choice), kStream>(p, i, choices, u, v, chromaWidth);
    });
  });
}

template <Layout O, bool kTop = false>
void ConvertAdaptivePackedFrame(VELVANE_PACKED_PARAMETERS) {
  const int64_t bytes = int64_t{4} * ((width + 1) >> 1) * height;
  uint8_t* const rows[1] = {dst};
  const int32_t pitches[1] = {dstPitch};
  if (StreamsFrame(bytes, rows, pitches, 1)) {
    ConvertAdaptivePacked<O, true, kTop>(VELVANE_PACKED_ARGUMENTS);
    EndStreaming();
  } else {
    ConvertAdaptivePacked<O, false, kTop>(VELVANE_PACKED_ARGUMENTS);
  }
}

template <bool kTop>
void ConvertAdaptivePlanarFrame(VELVANE_PLANAR_PARAMETERS) {
  const int64_t bytes = (int64_t{width} + chromaWidthU + chromaWidthV) * height;
  uint8_t* const rows[3] = {dstY, dstU, dstV};
  const int32_t pitches[3] = {width + dstModuloY, dstPitchU, dstPitchV};
  if (StreamsFrame(bytes, rows, pitches, 3)) {
    ConvertAdaptivePlanar<true, kTop>(VELVANE_PLANAR_ARGUMENTS);
    EndStreaming();
  } else {
    ConvertAdaptivePlanar<false, kTop>(VELVANE_PLANAR_ARGUMENTS);
  }
}

}  // namespace
}  // namespace velvane::avx2

namespace velvane {

void ConvertAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertAdaptivePackedFrame<Layout::YUY2>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertAdaptivePackedFrame<Layout::UYVY>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertAdaptivePlanarFrame<false>(VELVANE_PLANAR_ARGUMENTS);
}

// Top siting: the top recipes, the same choices.
void ConvertTopAdaptiveYUY2_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertAdaptivePackedFrame<Layout::YUY2, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAdaptiveUYVY_AVX2(VELVANE_PACKED_PARAMETERS) {
  avx2::ConvertAdaptivePackedFrame<Layout::UYVY, true>(VELVANE_PACKED_ARGUMENTS);
}

void ConvertTopAdaptivePlanar_AVX2(VELVANE_PLANAR_PARAMETERS) {
  avx2::ConvertAdaptivePlanarFrame<true>(VELVANE_PLANAR_ARGUMENTS);
}

}  // namespace velvane
