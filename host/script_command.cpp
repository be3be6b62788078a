// SPDX-License-Identifier: MIT
#include "host/script_command.h"

#include "host/velvane_filter.h"

namespace velvane::host {

namespace {

// Lets a script restore the filter's settings: the host reaches this table through the script
// object, and ScriptConfig writes the arguments straight into the filter object behind the
// activation.
const ScriptMethod kScriptMethods[] = {
    {&ScriptConfig, "Config", "0iii"},
    {nullptr, nullptr, nullptr},
};

ScriptObject g_scriptObject = {nullptr, kScriptMethods, nullptr};

}  // namespace

void VELVANE_HOSTCALL ScriptConfig(ScriptInterpreter*, FilterActivation* activation,
                                   ScriptValue* arguments, int32_t) {
  // The signature makes the host pass exactly three integers.
  auto& filter = static_cast<TAMRO_Velvane&>(*FilterIn(activation->instanceData));
  Settings& settings = filter.data.settings;
  // Clamping only makes the value fit a byte: 300 becomes 255 and -5 becomes 0.
  settings.outputFormat = ClampToByte(arguments[0].integer);
  settings.convertMode = ClampToByte(arguments[1].integer);
  settings.threshold = ClampToByte(arguments[2].integer);
}

ScriptObject* VelvaneScriptObject() { return &g_scriptObject; }

}  // namespace velvane::host
