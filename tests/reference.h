// SPDX-License-Identifier: MIT
// A plain reference of the 4:2:0 to 4:2:2 line rules, for comparison with the
// converters. It is written independently of kernels/ on purpose: no header
// of it is included and every output line has its own formula here.
//
// Frames are contiguous, row after row, with no padding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velvane_test {

enum class Mode : uint8_t { Progressive, Interlaced, Automatic, Test, Adaptive };
enum class Layout : uint8_t { YUY2, UYVY, Planar };
// Where chroma line k sits: Centre between picture lines 2k and 2k + 1, Top
// on line 2k (in each field on the field's own line 2j).
enum class Siting : uint8_t { Centre, Top };

const char* SitingName(Siting siting);
constexpr Siting kAllSitings[] = {Siting::Centre, Siting::Top};

const char* ModeName(Mode mode);
const char* LayoutName(Layout layout);

constexpr Mode kAllModes[] = {Mode::Progressive, Mode::Interlaced, Mode::Automatic, Mode::Test,
                              Mode::Adaptive};
// The plug-in's modes; it refuses Adaptive.
constexpr Mode kPlugInModes[] = {Mode::Progressive, Mode::Interlaced, Mode::Automatic, Mode::Test};
constexpr Layout kAllLayouts[] = {Layout::YUY2, Layout::UYVY, Layout::Planar};

inline int32_t ChromaWidthOf(int32_t width) { return (width + 1) >> 1; }
inline int32_t ChromaLinesOf(int32_t height) { return (height + 1) >> 1; }

// Planar 4:2:0: luma width x height, U and V ChromaWidthOf x ChromaLinesOf.
struct Frame420 {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> y, u, v;

  Frame420() = default;
  Frame420(int32_t w, int32_t h);
  int32_t chromaWidth() const { return ChromaWidthOf(width); }
  int32_t chromaLines() const { return ChromaLinesOf(height); }
  uint8_t& Y(int32_t line, int32_t x) { return y[line * width + x]; }
  uint8_t& U(int32_t k, int32_t x) { return u[k * chromaWidth() + x]; }
  uint8_t& V(int32_t k, int32_t x) { return v[k * chromaWidth() + x]; }
};

// 4:2:2 output. Packed layouts use plane 0 only (height lines of
// 4 * chromaWidth bytes); planar uses luma width x height and chroma
// chromaWidth x height.
struct Frame422 {
  Layout layout = Layout::YUY2;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> planes[3];

  Frame422() = default;
  Frame422(Layout l, int32_t w, int32_t h);
  int32_t planeCount() const { return layout == Layout::Planar ? 3 : 1; }
  int32_t bytesPerRow(int32_t plane) const;
  uint8_t* row(int32_t plane, int32_t line) {
    return planes[plane].data() + line * bytesPerRow(plane);
  }
  const uint8_t* row(int32_t plane, int32_t line) const {
    return planes[plane].data() + line * bytesPerRow(plane);
  }
};

// The whole destination frame for a mode and layout. The threshold matters
// for Automatic and Test only.
Frame422 Reference(const Frame420& source, Mode mode, Layout layout, uint8_t threshold,
                   Siting siting = Siting::Centre);

// The comb detector on three vertically adjacent samples.
bool ReferenceCombTest(int p, int m, int n, int t);

// Comb flags f(k, x), chromaLines x chromaWidth, 1 where the detector fires
// in U or in V. Defined for 1 <= k <= chromaLines - 2; 0 on the first and
// last chroma line.
std::vector<uint8_t> ReferenceCombFlags(const Frame420& source, uint8_t threshold);

// height x chromaWidth, 1 where Automatic mode takes the interlaced formula
// instead of the progressive one (and Test mode paints a marker): in the
// middle lines, where a flag is set on a chroma line that the progressive
// value lies on or between. Centre: line 2k + 1 reads f(k) and f(k + 1),
// line 2k + 2 the same two. Top: line 2k reads f(k), line 2k + 1 f(k) and
// f(k + 1).
std::vector<uint8_t> ReferenceMarks(const Frame420& source, uint8_t threshold,
                                    Siting siting = Siting::Centre);

// Adaptive mode's choice, pairs x blocks (chromaLines x ((chromaWidth + 47)
// / 48)): 1 where destination lines 2m and 2m + 1 take the interlaced value
// in the 48 chroma columns of the block; the distances of the sharp filter
// where asked.
std::vector<uint8_t> ReferenceAdaptiveChoices(const Frame420& source, bool sharp = false);

// Lines that detect: 4 .. 4 * ((height >> 2) - 1) - 1; empty below 12.
bool IsMiddleLine(int32_t height, int32_t line);

}  // namespace velvane_test
