// SPDX-License-Identifier: MIT
// The filter base class of the plug-in kit and the callbacks that reach it.
//
// The host hands every filter instance a block of instance data. The object
// is built in place right behind the block's first word, which holds its
// address:
//
//   [ &object ][ object ........................ ]
//   ^ instance data
//
// Nothing in a filter throws, so no exception of ours ever reaches the host.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "host/kit/host_records.h"

class VDXVideoFilter {
 public:
  VDXVideoFilter() noexcept = default;
  VDXVideoFilter(const VDXVideoFilter&) noexcept = default;
  VDXVideoFilter& operator=(const VDXVideoFilter&) = delete;
  virtual ~VDXVideoFilter();

  // Operations in the order of their slots.
  virtual bool Initialise();
  virtual uint32_t DescribeOutput() = 0;
  virtual void Start() = 0;
  virtual void Run() = 0;
  virtual void End() = 0;
  // True when the user accepted the settings.
  virtual bool Configure(void* parentWindow);
  virtual void SettingString(char* buffer, int32_t size);
  virtual void ScriptString(char* buffer, int32_t size);
  // The settings travel in the script command; nothing else is stored.
  virtual int32_t Serialise(void* buffer, int32_t size);
  virtual int32_t Deserialise(const void* buffer, int32_t size);

  // Refreshed by every callback but create, destroy and copy.
  velvane::host::FilterActivation* activation = nullptr;
  // Set at create and copy.
  const velvane::host::FilterFunctions* functions = nullptr;

 protected:
  // The host's error calls. They may return: callers make the object safe
  // before they report and return at once after.
  void RaiseError(const char* message) const;
  void RaiseOutOfMemory() const;
};

namespace velvane::host {

// The host's API version, kept at module init; 0 before.
int32_t HostApiVersion();
void KeepHostApiVersion(int32_t version);

inline VDXVideoFilter* FilterIn(void* instanceData) {
  return *static_cast<VDXVideoFilter**>(instanceData);
}

// Instance data a filter of type Filter asks for: its address word, then the object.
template <class Filter>
constexpr int32_t InstanceDataSize() {
  static_assert(alignof(Filter) <= alignof(void*), "the object follows one address word");
  return static_cast<int32_t>(sizeof(void*) + sizeof(Filter));
}

// The callbacks that need no knowledge of the filter's type.
void VELVANE_HOSTCALL DestroyFilter(FilterActivation* fa, const FilterFunctions* ff);
int32_t VELVANE_HOSTCALL RunFilter(FilterActivation* fa, const FilterFunctions* ff);
uint32_t VELVANE_HOSTCALL DescribeFilterOutput(FilterActivation* fa, const FilterFunctions* ff);
int32_t VELVANE_HOSTCALL ConfigureFilter(FilterActivation* fa, const FilterFunctions* ff,
                                         void* parentWindow);
void VELVANE_HOSTCALL WriteShortString(FilterActivation* fa, const FilterFunctions* ff,
                                       char* buffer);
int32_t VELVANE_HOSTCALL StartFilter(FilterActivation* fa, const FilterFunctions* ff);
int32_t VELVANE_HOSTCALL EndFilter(FilterActivation* fa, const FilterFunctions* ff);
bool VELVANE_HOSTCALL WriteScriptString(FilterActivation* fa, const FilterFunctions* ff,
                                        char* buffer, int32_t size);
void VELVANE_HOSTCALL WriteSettingString(FilterActivation* fa, const FilterFunctions* ff,
                                         char* buffer, int32_t size);
int32_t VELVANE_HOSTCALL SerialiseFilter(FilterActivation* fa, const FilterFunctions* ff,
                                         void* buffer, int32_t size);
int32_t VELVANE_HOSTCALL DeserialiseFilter(FilterActivation* fa, const FilterFunctions* ff,
                                           const void* buffer, int32_t size);

template <class Filter>
int32_t VELVANE_HOSTCALL CreateFilter(FilterActivation* fa, const FilterFunctions* ff) {
  static_assert(noexcept(Filter()), "building the object must not throw");
  void** block = static_cast<void**>(fa->instanceData);
  Filter* filter = new (block + 1) Filter();
  *block = static_cast<VDXVideoFilter*>(filter);
  filter->activation = fa;
  filter->functions = ff;
  if (filter->Initialise()) return 0;
  filter->~Filter();
  *block = nullptr;
  return 1;
}

// Builds a copy in another block; the copy gets the function table given here
// and holds no buffers of the original.
template <class Filter>
void VELVANE_HOSTCALL CopyFilter(FilterActivation* fa, const FilterFunctions* ff,
                                 void* destinationInstanceData) {
  static_assert(noexcept(Filter(std::declval<const Filter&>())), "copying must not throw");
  const Filter& original = static_cast<const Filter&>(*FilterIn(fa->instanceData));
  void** block = static_cast<void**>(destinationInstanceData);
  Filter* copy = new (block + 1) Filter(original);
  copy->functions = ff;
  *block = static_cast<VDXVideoFilter*>(copy);
}

// A definition record for Filter with every callback filled in.
template <class Filter>
FilterDefinition MakeFilterDefinition(const char* name, const char* description,
                                      const char* maker, ScriptObject* scriptObject) {
  FilterDefinition definition = {};
  definition.name = name;
  definition.description = description;
  definition.maker = maker;
  definition.instanceDataSize = InstanceDataSize<Filter>();
  definition.create = &CreateFilter<Filter>;
  definition.destroy = &DestroyFilter;
  definition.run = &RunFilter;
  definition.describeOutput = &DescribeFilterOutput;
  definition.configure = &ConfigureFilter;
  definition.shortString = &WriteShortString;
  definition.start = &StartFilter;
  definition.end = &EndFilter;
  definition.scriptObject = scriptObject;
  definition.scriptString = &WriteScriptString;
  definition.settingString = &WriteSettingString;
  definition.serialise = &SerialiseFilter;
  definition.deserialise = &DeserialiseFilter;
  definition.copy = &CopyFilter<Filter>;
  return definition;
}

}  // namespace velvane::host
