// SPDX-License-Identifier: MIT
#include "host/kit/video_filter.h"

// Carries the host's calls to the filter object. Apart from destroy, each callback here finds the
// object through the address word of the instance data, stores the current activation in it and
// calls the matching virtual method, turning the result into the host's convention where the two
// differ. The methods defined on the class are defaults for a filter that has nothing to set up,
// configure, describe or store.
VDXVideoFilter::~VDXVideoFilter() = default;

bool VDXVideoFilter::Initialise() { return true; }

// ConfigureFilter turns this false into 1, the same answer as settings the user did not accept.
bool VDXVideoFilter::Configure(void*) { return false; }

void VDXVideoFilter::SettingString(char*, int32_t) {}

void VDXVideoFilter::ScriptString(char*, int32_t) {}

int32_t VDXVideoFilter::Serialise(void*, int32_t) { return 0; }

int32_t VDXVideoFilter::Deserialise(const void*, int32_t) { return 0; }

// Needs the function table, which CreateFilter sets only after construction, so the default
// constructor must not report errors; Initialise may.
void VDXVideoFilter::RaiseError(const char* message) const { functions->error(message); }

void VDXVideoFilter::RaiseOutOfMemory() const { functions->outOfMemory(); }

namespace velvane::host {

namespace {

int32_t g_hostApiVersion = 0;

// The object of a callback, told which activation the host is working with.
VDXVideoFilter& Refreshed(FilterActivation* fa) {
  // Reads through the address word unchecked, so these callbacks need a block whose create
  // succeeded.
  VDXVideoFilter& filter = *FilterIn(fa->instanceData);
  filter.activation = fa;
  return filter;
}

}  // namespace

int32_t HostApiVersion() { return g_hostApiVersion; }

void KeepHostApiVersion(int32_t version) { g_hostApiVersion = version; }

void VELVANE_HOSTCALL DestroyFilter(FilterActivation* fa, const FilterFunctions*) {
  // A failed create leaves the address word null.
  VDXVideoFilter* filter = FilterIn(fa->instanceData);
  if (!filter) return;
  // The object was built in place inside the instance data, so only its destructor runs and no
  // memory is freed. Clearing the word afterwards turns a repeated destroy into a no-op.
  filter->~VDXVideoFilter();
  *static_cast<void**>(fa->instanceData) = nullptr;
}

int32_t VELVANE_HOSTCALL RunFilter(FilterActivation* fa, const FilterFunctions*) {
  Refreshed(fa).Run();
  return 0;
}

uint32_t VELVANE_HOSTCALL DescribeFilterOutput(FilterActivation* fa, const FilterFunctions*) {
  return Refreshed(fa).DescribeOutput();
}

int32_t VELVANE_HOSTCALL ConfigureFilter(FilterActivation* fa, const FilterFunctions*,
                                         void* parentWindow) {
  // The host's sense is inverted: 0 means accepted, 1 means not.
  return Refreshed(fa).Configure(parentWindow) ? 0 : 1;
}

void VELVANE_HOSTCALL WriteShortString(FilterActivation* fa, const FilterFunctions*,
                                       char* buffer) {
  // This callback receives no size, so the fixed size of its buffer bounds the script string.
  Refreshed(fa).ScriptString(buffer, kShortStringSize);
}

int32_t VELVANE_HOSTCALL StartFilter(FilterActivation* fa, const FilterFunctions*) {
  Refreshed(fa).Start();
  return 0;
}

int32_t VELVANE_HOSTCALL EndFilter(FilterActivation* fa, const FilterFunctions*) {
  Refreshed(fa).End();
  return 0;
}

bool VELVANE_HOSTCALL WriteScriptString(FilterActivation* fa, const FilterFunctions*,
                                        char* buffer, int32_t size) {
  Refreshed(fa).ScriptString(buffer, size);
  return true;
}

void VELVANE_HOSTCALL WriteSettingString(FilterActivation* fa, const FilterFunctions*,
                                         char* buffer, int32_t size) {
  Refreshed(fa).SettingString(buffer, size);
}

int32_t VELVANE_HOSTCALL SerialiseFilter(FilterActivation* fa, const FilterFunctions*,
                                         void* buffer, int32_t size) {
  return Refreshed(fa).Serialise(buffer, size);
}

int32_t VELVANE_HOSTCALL DeserialiseFilter(FilterActivation* fa, const FilterFunctions*,
                                           const void* buffer, int32_t size) {
  return Refreshed(fa).Deserialise(buffer, size);
}

}  // namespace velvane::host
