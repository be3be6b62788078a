// SPDX-License-Identifier: MIT
// The module's one filter definition.
#pragma once

#include "host/kit/host_records.h"

namespace velvane::host {

// The record handed to the host at module init; the host links it into its
// lists through the first three words.
FilterDefinition& VelvaneFilterDefinition();

// Module registration, as the two entry points do it.
int32_t InitModule(ModuleHandle* module, const FilterFunctions* functions, int32_t* apiVersion,
                   int32_t* compatVersion);
void DeinitModule(ModuleHandle* module, const FilterFunctions* functions);

}  // namespace velvane::host
