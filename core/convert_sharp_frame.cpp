// The sharp filter's frame dispatch, apart from the bilinear one so that a
// program that converts only bilinear frames (the plug-in) carries none of
// the sharp routines.
#include "core/convert_frame.h"
#include "kernels/sharp_converters.h"

namespace velvane {

namespace {

using PackedRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int32_t,
                               int32_t, int32_t, int32_t, int32_t, int32_t);
using PlanarRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*,
                               uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               int32_t, int32_t, int32_t, int32_t);
using PackedCombRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                   int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t,
                                   FlagLines);
using PlanarCombRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                   uint8_t*, uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                   int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t,
                                   FlagLines);
using PackedAdaptiveRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                       int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       FlagLines);
using PlanarAdaptiveRoutine = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*,
                                       uint8_t*, uint8_t*, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, int32_t, int32_t, int32_t, int32_t, FlagLines);

// The sharp filter's routines of one instruction set; packed ones YUY2, UYVY.
struct SharpRoutines {
  // In each pair, index 0 is YUY2 and index 1 is UYVY. There is no member for Test, which
  // ConvertSharpFrame handles separately.
  PackedRoutine progressive[2], interlaced[2];
  PlanarRoutine progressivePlanar, interlacedPlanar;
  PackedCombRoutine automatic[2];
  PlanarCombRoutine automaticPlanar;
  PackedAdaptiveRoutine adaptive[2];
  PlanarAdaptiveRoutine adaptivePlanar;
};

// The initialisers are matched by position. Progressive and interlaced members have the same
// types, so swapping them would compile and silently convert with the wrong mode.
constexpr SharpRoutines kSharpScalar = {
    {&ConvertSharpProgressiveYUY2, &ConvertSharpProgressiveUYVY},
    {&ConvertSharpInterlacedYUY2, &ConvertSharpInterlacedUYVY},
    &ConvertSharpProgressivePlanar,
    &ConvertSharpInterlacedPlanar,
    {&ConvertSharpAutomaticYUY2, &ConvertSharpAutomaticUYVY},
    &ConvertSharpAutomaticPlanar,
    {&ConvertSharpAdaptiveYUY2, &ConvertSharpAdaptiveUYVY},
    &ConvertSharpAdaptivePlanar};

#if defined(VELVANE_SSE2_PATHS)
// Must list its routines in the same order as the scalar table.
constexpr SharpRoutines kSharpSse2 = {
    {&ConvertSharpProgressiveYUY2_SSE2, &ConvertSharpProgressiveUYVY_SSE2},
    {&ConvertSharpInterlacedYUY2_SSE2, &ConvertSharpInterlacedUYVY_SSE2},
    &ConvertSharpProgressivePlanar_SSE2,
    &ConvertSharpInterlacedPlanar_SSE2,
    {&ConvertSharpAutomaticYUY2_SSE2, &ConvertSharpAutomaticUYVY_SSE2},
    &ConvertSharpAutomaticPlanar_SSE2,
    {&ConvertSharpAdaptiveYUY2_SSE2, &ConvertSharpAdaptiveUYVY_SSE2},
    &ConvertSharpAdaptivePlanar_SSE2};
#else
// A build without the SSE2 routines gets a copy of the scalar table, so choosing by path needs no
// conditional code and finds no null entries.
constexpr SharpRoutines kSharpSse2 = kSharpScalar;
#endif

#if defined(VELVANE_AVX2_PATHS)
constexpr SharpRoutines kSharpAvx2 = {
    {&ConvertSharpProgressiveYUY2_AVX2, &ConvertSharpProgressiveUYVY_AVX2},
    {&ConvertSharpInterlacedYUY2_AVX2, &ConvertSharpInterlacedUYVY_AVX2},
    &ConvertSharpProgressivePlanar_AVX2,
    &ConvertSharpInterlacedPlanar_AVX2,
    {&ConvertSharpAutomaticYUY2_AVX2, &ConvertSharpAutomaticUYVY_AVX2},
    &ConvertSharpAutomaticPlanar_AVX2,
    {&ConvertSharpAdaptiveYUY2_AVX2, &ConvertSharpAdaptiveUYVY_AVX2},
    &ConvertSharpAdaptivePlanar_AVX2};
#else
// Falls back one step, to the SSE2 table, which is itself the scalar one when those routines are
// not built either.
constexpr SharpRoutines kSharpAvx2 = kSharpSse2;
#endif

}  // namespace

// Chooses a table by path, then a routine by layout and mode. It does not ask what the processor
// supports: the caller must pass a path the machine can run, or the first AVX2 instruction on an
// older processor would fault.
void ConvertSharpFrame(const ScalarConverter& filter, const ConversionPlan& plan,
                       const Settings& settings, SharpPath path, const uint8_t* srcY,
                       const uint8_t* srcU, const uint8_t* srcV, uint8_t* dstY, uint8_t* dstU,
                       uint8_t* dstV) {
  const ImageGeometry& src = plan.source;
  const ImageGeometry& dst = plan.destination;
  // An empty picture ends here, before a routine is handed a zero width or height.
  if (src.heights[0] == 0 || src.widths[0] == 0) return;
  // The tables hold no routine for Test and the switches below have no case for it, so it has to
  // be handed over before them.
  if (settings.convertMode == ModeTest) {
    ConvertFrame(filter, plan, settings, path != SharpPath::Scalar, srcY, srcU, srcV, dstY, dstU,
                 dstV);
    return;
  }
  // A path other than Avx2 or Sse2 takes the scalar table.
  const SharpRoutines& r = path == SharpPath::Avx2   ? kSharpAvx2
                           : path == SharpPath::Sse2 ? kSharpSse2
                                                     : kSharpScalar;
  const int32_t w = src.widths[0], h = src.heights[0];
  const uint32_t threshold = settings.threshold;
  // The same scratch lines are passed on every call with this filter, so two frames must not be
  // converted through it at once. Progressive and Interlaced do not receive them.
  const FlagLines scratch = filter.flagLines();
  const int32_t layout = plan.dstLayout();
  if (layout == LayoutYUY2 || layout == LayoutUYVY) {
    // Matches the order of the pairs in SharpRoutines.
    const int i = layout == LayoutYUY2 ? 0 : 1;
    // Packed routines take full pitches for all planes, unlike the planar ones below, which take a
    // modulo for luma.
    const int32_t p0 = src.pitches[0], p1 = src.pitches[1], p2 = src.pitches[2];
    const int32_t dp = dst.pitches[0];
    switch (settings.convertMode) {
      case ModeProgressive:
        r.progressive[i](srcY, srcU, srcV, dstY, w, h, p0, p1, p2, dp);
        return;
      case ModeInterlaced:
        r.interlaced[i](srcY, srcU, srcV, dstY, w, h, p0, p1, p2, dp);
        return;
      case ModeAutomatic:
        // Automatic is the one mode here that takes the comb threshold; Adaptive gets the scratch
        // lines alone.
        r.automatic[i](srcY, srcU, srcV, dstY, w, h, p0, p1, p2, dp, threshold, scratch);
        return;
      case ModeAdaptive:
        r.adaptive[i](srcY, srcU, srcV, dstY, w, h, p0, p1, p2, dp, scratch);
        return;
      default:
        return;
    }
  }
  // Any other layout writes nothing.
  if (layout != LayoutPlanar422) return;
  switch (settings.convertMode) {
    case ModeProgressive:
    // Both modes' routines have one type, so a single call serves them and only the pointer
    // differs. The luma step is a modulo: a 1920-byte row at pitch 2048 passes 128.
    case ModeInterlaced:
      (settings.convertMode == ModeProgressive ? r.progressivePlanar : r.interlacedPlanar)(
          srcY, srcU, srcV, dstY, dstU, dstV, w, src.widths[1], src.widths[2], h, src.modulos[0],
          src.pitches[1], src.pitches[2], dst.modulos[0], dst.pitches[1], dst.pitches[2]);
      return;
    case ModeAutomatic:
      // Takes one chroma width where the two modes above take two; BuildConversionPlan gives U and
      // V the same width, so widths[1] stands for both.
      r.automaticPlanar(srcY, srcU, srcV, dstY, dstU, dstV, w, src.widths[1], h, src.modulos[0],
                        src.pitches[1], src.pitches[2], dst.modulos[0], dst.pitches[1],
                        dst.pitches[2], threshold, scratch);
      return;
    case ModeAdaptive:
      r.adaptivePlanar(srcY, srcU, srcV, dstY, dstU, dstV, w, src.widths[1], h, src.modulos[0],
                       src.pitches[1], src.pitches[2], dst.modulos[0], dst.pitches[1],
                       dst.pitches[2], scratch);
      return;
    default:
      return;
  }
}

// Tells what was compiled in, not what the processor can run. When false, the Avx2 path still
// converts, through the copied table.
bool Avx2RoutinesBuilt() {
#if defined(VELVANE_AVX2_PATHS)
  return true;
#else
  return false;
#endif
}

}  // namespace velvane
