// SPDX-License-Identifier: MIT
#include "core/velvane_data.h"

#include <cstdlib>

TAMRO_VelvaneData::TAMRO_VelvaneData() : plan(), settings(), flagLines{{nullptr, nullptr, nullptr}} {}

TAMRO_VelvaneData::TAMRO_VelvaneData(const TAMRO_VelvaneData& other)
    : plan(other.plan), settings(other.settings), flagLines{{nullptr, nullptr, nullptr}} {}

TAMRO_VelvaneData::~TAMRO_VelvaneData() { FreeFlagLines(); }

bool TAMRO_VelvaneData::AllocateFlagLines(int32_t bytes) {
  FreeFlagLines();
  const size_t size = bytes > 0 ? static_cast<size_t>(bytes) : 1;
  for (uint8_t*& line : flagLines.line) line = static_cast<uint8_t*>(std::malloc(size));
  if (flagLines.line[0] && flagLines.line[1] && flagLines.line[2]) return true;
  FreeFlagLines();
  return false;
}

void TAMRO_VelvaneData::FreeFlagLines() {
  for (int i = 2; i >= 0; --i) {
    std::free(flagLines.line[i]);
    flagLines.line[i] = nullptr;
  }
}
