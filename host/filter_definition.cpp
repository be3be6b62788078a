// SPDX-License-Identifier: MIT
#include "host/filter_definition.h"

#include "host/script_command.h"
#include "host/velvane_filter.h"
#include "host/kit/video_filter.h"

namespace velvane::host {

namespace {

// The host's registration of our filter, kept for its removal.
FilterHandle* g_registered = nullptr;

}  // namespace

FilterDefinition& VelvaneFilterDefinition() {
  // Built on the first call and kept from then on, so the address given to addFilter stays valid
  // while the host's lists link through the record.
  static FilterDefinition definition = MakeFilterDefinition<TAMRO_Velvane>(
      kFilterName, kFilterDescription, kFilterMaker, VelvaneScriptObject());
  return definition;
}

int32_t InitModule(ModuleHandle* module, const FilterFunctions* functions, int32_t* apiVersion,
                   int32_t* compatVersion) {
  g_registered = functions->addFilter(module, &VelvaneFilterDefinition(),
                                      static_cast<int32_t>(sizeof(FilterDefinition)));
  // Must come before the next line, which overwrites the host's version in the same word.
  KeepHostApiVersion(*apiVersion);
  *apiVersion = kHostApiVersion;
  *compatVersion = kHostApiCompatVersion;
  return 0;
}

void DeinitModule(ModuleHandle*, const FilterFunctions* functions) {
  // The handle is null before init, after a refused registration and after an earlier removal.
  if (!g_registered) return;
  functions->removeFilter(g_registered);
  g_registered = nullptr;
}

}  // namespace velvane::host
