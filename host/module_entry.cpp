// SPDX-License-Identifier: MIT
// The module's two exports, the only names the host looks up in it.
#include "host/filter_definition.h"

using namespace velvane::host;

VELVANE_MODULE_EXPORT int32_t VELVANE_HOSTCALL VirtualdubFilterModuleInit2(
    ModuleHandle* module, const FilterFunctions* functions, int32_t* apiVersion,
    int32_t* compatVersion) {
  return InitModule(module, functions, apiVersion, compatVersion);
}

VELVANE_MODULE_EXPORT void VELVANE_HOSTCALL VirtualdubFilterModuleDeinit(
    ModuleHandle* module, const FilterFunctions* functions) {
  DeinitModule(module, functions);
}
