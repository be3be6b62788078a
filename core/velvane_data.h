// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/conversion_plan.h"
#include "core/settings.h"
#include "kernels/flag_lines.h"

// The record that holds the plan, the settings and the flag lines of one
// filter instance. It owns its flag lines: a copy starts without any.
class TAMRO_VelvaneData {
 public:
  TAMRO_VelvaneData();
  TAMRO_VelvaneData(const TAMRO_VelvaneData& other);
  TAMRO_VelvaneData& operator=(const TAMRO_VelvaneData&) = delete;
  virtual ~TAMRO_VelvaneData();

  // Requests all three lines of `bytes` bytes each before looking at any
  // result. On any failure frees what was allocated, leaves all three null
  // and returns false. Lines held before the call are freed first.
  bool AllocateFlagLines(int32_t bytes);
  // Frees the lines, third first, and sets the pointers to null.
  void FreeFlagLines();

  velvane::ConversionPlan plan;
  velvane::Settings settings;
  velvane::CombFlagLines flagLines;
};
