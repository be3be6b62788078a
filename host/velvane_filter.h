// SPDX-License-Identifier: MIT
// The filter object: one per use of the filter in the host's chain.
#pragma once

#include <cstdint>

#include "core/velvane_data.h"
#include "host/kit/video_filter.h"
#include "kernels/weight_tables.h"

class TAMRO_Velvane : public VDXVideoFilter {
 public:
  // Settings at their defaults, no flag lines; the tables are filled by
  // Initialise.
  TAMRO_Velvane() noexcept {}
  // The copy holds no flag lines until its own start.
  TAMRO_Velvane(const TAMRO_Velvane& other) noexcept
      : VDXVideoFilter(other), tables(other.tables), instructionSet(other.instructionSet), data(other.data) {}
  ~TAMRO_Velvane() override;

  bool Initialise() override;
  // Format negotiation: planar 4:2:0 in, the layout of outputFormat out.
  uint32_t DescribeOutput() override;
  // Checks the host and the pictures, builds the plan, allocates the flag
  // lines and chooses the routines from the host's SSE2 flag. On any refusal the filter stays
  // stopped and the host's error call is made.
  void Start() override;
  // Converts the current frame if the filter is started.
  void Run() override;
  void End() override;
  // The configuration dialog, owned by `parentWindow`: true only when the
  // user pressed OK. A dialog that could not be shown changes nothing and
  // counts as cancelled.
  bool Configure(void* parentWindow) override;
  void SettingString(char* buffer, int32_t size) override;
  void ScriptString(char* buffer, int32_t size) override;

  // Started: a start succeeded and no end has followed. Only then are the
  // plan and the flag lines in use.
  bool started() const { return data.flagLines.line[0] != nullptr; }

  // Held for the instance layout; the routines compute their blends.
  velvane::WeightTables tables;
  // The routine table chosen at start (a velvane::InstructionSet): scalar,
  // SSE2 where the host's flags give it, AVX2 (and AVX-512) where they give
  // SSE2 and the processor and the system have AVX2 (and AVX-512).
  uint8_t instructionSet = 0;
  TAMRO_VelvaneData data;

 private:
  // Raises the host's error, naming the first reason this start must not
  // go on, and returns false.
  bool CheckStart(const velvane::host::Pixmap& source,
                  const velvane::host::Pixmap& destination) const;
};

namespace velvane::host {

// The filter's own texts.
constexpr const char kFilterName[] = "Velvane v1.0.0";
constexpr const char kFilterDescription[] = "Convertion Planar420 to 422 mode. [SSE] Optimised.";
constexpr const char kFilterMaker[] = "TAMRO";
constexpr const char kVersionError[] = "This virtualdub version doesn't support this filter !";
constexpr const char kSizeError[] = "Size must be at least 4x8 !";

}  // namespace velvane::host

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(TAMRO_Velvane) == 1720, "the 32-bit filter object is 1720 bytes");
static_assert(velvane::host::InstanceDataSize<TAMRO_Velvane>() == 1724,
              "the 32-bit instance data is 1724 bytes");
#endif
