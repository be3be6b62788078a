// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace velvane {

// The output layouts of the frame routines. Bytes: YUY2 (pairs Y0 U Y1 V),
// UYVY (U Y0 V Y1) and Planar (Y, U, V planes of 4:2:2). Words
// (kernels/words/word_table.h): Planar16 (Y, U, V planes of 16-bit words),
// P210 and V210. The byte layouts are numbered as the plug-in numbers its
// output formats.
enum class Layout : uint8_t { YUY2, UYVY, Planar, Planar16, P210, V210 };

constexpr int kByteLayouts = 3;  // YUY2, UYVY, Planar
constexpr int kWordLayouts = 3;  // Planar16, P210, V210

constexpr bool IsWordLayout(Layout l) { return l >= Layout::Planar16; }
// A word layout's place among the word layouts (Planar16 0, P210 1, V210 2),
// and back.
constexpr int WordLayoutIndex(Layout l) {
  return static_cast<int>(l) - static_cast<int>(Layout::Planar16);
}
constexpr Layout WordLayoutAt(int index) {
  return static_cast<Layout>(index + static_cast<int>(Layout::Planar16));
}

}  // namespace velvane
