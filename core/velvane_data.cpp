// SPDX-License-Identifier: MIT
#include "core/velvane_data.h"

#include "core/flag_line_memory.h"

// Ties the flag lines' memory to the record's lifetime, so the destructor frees whatever
// AllocateFlagLines obtained.
TAMRO_VelvaneData::TAMRO_VelvaneData() : plan(), settings(), flagLines{{nullptr, nullptr, nullptr}} {}

// Copying the pointers instead would make both destructors free the same lines.
TAMRO_VelvaneData::TAMRO_VelvaneData(const TAMRO_VelvaneData& other)
    : plan(other.plan), settings(other.settings), flagLines{{nullptr, nullptr, nullptr}} {}

TAMRO_VelvaneData::~TAMRO_VelvaneData() { FreeFlagLines(); }

bool TAMRO_VelvaneData::AllocateFlagLines(int32_t bytes) {
  return velvane::AllocateFlagLines(&flagLines, bytes);
}

void TAMRO_VelvaneData::FreeFlagLines() { velvane::FreeFlagLines(&flagLines); }
