// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace velvane {

enum OutputFormat : uint8_t {
  OutputYUY2 = 0,
  OutputUYVY = 1,
  OutputPlanar422 = 2,
};

enum ConvertMode : uint8_t {
  ModeProgressive = 0,
  ModeInterlaced = 1,
  ModeAutomatic = 2,
  ModeTest = 3,
  // Not one of the plug-in's modes: its settings never hold it, and its
  // start and run refuse it. The command-line tool and the library offer it.
  ModeAdaptive = 4,
};

// The user's three settings, stored as given: consumers ignore values outside
// the lists above.
struct Settings {
  uint8_t outputFormat = OutputYUY2;
  uint8_t convertMode = ModeProgressive;
  uint8_t threshold = 4;
};

static_assert(sizeof(Settings) == 3, "three bytes");

}  // namespace velvane
