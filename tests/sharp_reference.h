// SPDX-License-Identifier: MIT
// A plain reference of the sharp filter, for comparison with its routines.
// Written apart from kernels/: it finds each destination line's place among
// the chroma lines from the sitings, and weighs six lines around it with the
// weights of that phase, written out here.
#pragma once

#include <cstdint>

#include "tests/reference.h"

namespace velvane_test {

// The whole destination frame with the sharp filter. Automatic and Adaptive
// take their decisions from the bilinear reference (ReferenceMarks,
// ReferenceAdaptiveChoices) at the same siting; Test is the bilinear Test
// frame.
Frame422 SharpReference(const Frame420& source, Mode mode, Layout layout, uint8_t threshold,
                        Siting siting = Siting::Centre);

}  // namespace velvane_test
