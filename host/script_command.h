// SPDX-License-Identifier: MIT
// The script command "Config", through which the host's scripts restore the
// three settings.
#pragma once

#include <cstdint>

#include "host/kit/host_records.h"

namespace velvane::host {

// A script integer as a setting byte: clamped to 0..255, so that an
// out-of-range value lands on the nearer end and never wraps around.
constexpr uint8_t ClampToByte(int32_t value) {
  return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Config(outputFormat, convertMode, threshold), signature "0iii".
void VELVANE_HOSTCALL ScriptConfig(ScriptInterpreter* interpreter, FilterActivation* activation,
                                   ScriptValue* arguments, int32_t count);

// The script object of the filter definition: "Config" and the closing entry.
ScriptObject* VelvaneScriptObject();

}  // namespace velvane::host
