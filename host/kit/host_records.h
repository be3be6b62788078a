// SPDX-License-Identifier: MIT
// The records through which the editor and a filter module talk: module
// registration, the filter definition with its callbacks, the activation
// handed to every callback, bitmaps and pixmaps, the host's function table,
// the script object and the preview interface.
//
// Words that hold addresses are pointer-sized; every other word is 32 bits.
// On the plug-in's home, 32-bit Windows, that makes every word 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>

// Calling convention of every function that crosses the module boundary.
#if defined(_WIN32) && !defined(_WIN64)
#define VELVANE_HOSTCALL __cdecl
#else
#define VELVANE_HOSTCALL
#endif

// Marks the module's entry points, the only symbols it exports.
#if defined(_WIN32)
#define VELVANE_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define VELVANE_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace velvane::host {

// Opaque to the filter: they only pass through its hands.
struct ModuleHandle;
struct FilterHandle;
struct ScriptInterpreter;

// The host API version the module is written for, and the oldest host API it
// is compatible with.
constexpr int32_t kHostApiVersion = 12;
constexpr int32_t kHostApiCompatVersion = 9;

// Processor flags bit: the processor has SSE2.
constexpr uint32_t kProcessorSSE2 = 0x20;

// Results of the describe-output callback.
constexpr uint32_t kOutputOwnBuffer = 0x1;    // the output goes to a buffer of its own
constexpr uint32_t kOutputAnyFormat = 0x4;    // pixel formats beyond 32-bit RGB are handled
constexpr uint32_t kOutputRefused = 0xFFFFFFFFu;  // the filter cannot handle the input

// A picture in memory: plane 0 (luma or the packed plane), 1 (U), 2 (V).
struct Pixmap {
  uint8_t* planes[3];
  int32_t width;
  int32_t height;
  int32_t pitches[3];
  int32_t format;  // 10 UYVY, 11 YUY2, 14 planar 4:2:2, 15 planar 4:2:0
};

// The shape of a picture within a frame buffer, agreed before any frame
// exists: plane positions are offsets into the buffer. A plane-0 pitch of 0
// lets the host choose the layout for the format.
struct PixmapLayout {
  intptr_t planeOffsets[3];
  int32_t width;
  int32_t height;
  int32_t pitches[3];
  int32_t format;
};

struct Bitmap {
  int32_t depth;          // legacy bit depth; 0 for the pixel formats of the pixmap
  uint32_t bufferOffset;  // where the picture starts in the frame buffer
  PixmapLayout* layout;
  Pixmap* pixmap;
};

// The host's preview window as the filter sees it. Only the ninth operation
// is ever called; the first eight hold their slots.
class FilterPreview {
 public:
  virtual void Reserved1() = 0;
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  virtual void Reserved6() = 0;
  virtual void Reserved7() = 0;
  virtual void Reserved8() = 0;
  // Binds the preview button to `window`; a null window unbinds it.
  virtual void BindPreviewButton(void* window) = 0;

 protected:
  ~FilterPreview() = default;
};

struct FilterActivation {
  void* instanceData;  // first word: the filter object's address; the object follows it
  Bitmap* dst;
  Bitmap* src;
  FilterPreview* preview;  // may be null
};

struct FilterDefinition;

// The host's services. The two error calls may not return (a host may unwind
// out of them): the filter makes itself safe before it calls them, and
// returns at once if they do return. `error` must copy the message before it
// returns or unwinds.
struct FilterFunctions {
  FilterHandle*(VELVANE_HOSTCALL* addFilter)(ModuleHandle* module, FilterDefinition* definition,
                                             int32_t definitionSize);
  void(VELVANE_HOSTCALL* removeFilter)(FilterHandle* filter);
  void(VELVANE_HOSTCALL* outOfMemory)();
  void(VELVANE_HOSTCALL* error)(const char* message);
  uint32_t(VELVANE_HOSTCALL* processorFlags)();
};

// A value handed to a script command; the filter's command takes integers.
struct ScriptValue {
  int32_t type;
  int32_t integer;
};

using ScriptRoutine = void(VELVANE_HOSTCALL*)(ScriptInterpreter* interpreter,
                                              FilterActivation* activation,
                                              ScriptValue* arguments, int32_t count);

// One script command. A list of them ends with an all-null entry.
struct ScriptMethod {
  ScriptRoutine routine;
  const char* name;
  const char* signature;  // result type, then one letter per argument: "0iii"
};

struct ScriptObject {
  const void* lookup;  // null
  const ScriptMethod* methods;
  const void* objects;  // null
};

// The callbacks of a filter definition.
using CreateCallback = int32_t(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*);
using DestroyCallback = void(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*);
using RunCallback = int32_t(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*);
using DescribeOutputCallback = uint32_t(VELVANE_HOSTCALL*)(FilterActivation*,
                                                           const FilterFunctions*);
using ConfigureCallback = int32_t(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*,
                                                     void* parentWindow);
using ShortStringCallback = void(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*,
                                                    char* buffer);
using StartCallback = int32_t(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*);
using EndCallback = int32_t(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*);
using ScriptStringCallback = bool(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*,
                                                     char* buffer, int32_t size);
using SettingStringCallback = void(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*,
                                                      char* buffer, int32_t size);
using SerialiseCallback = int32_t(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*,
                                                     void* buffer, int32_t size);
using DeserialiseCallback = int32_t(VELVANE_HOSTCALL*)(FilterActivation*,
                                                       const FilterFunctions*,
                                                       const void* buffer, int32_t size);
using CopyCallback = void(VELVANE_HOSTCALL*)(FilterActivation*, const FilterFunctions*,
                                             void* destinationInstanceData);

// Size of the text buffer of the short-string callback.
constexpr int32_t kShortStringSize = 80;

// 23 words; the host owns the first three.
struct FilterDefinition {
  FilterDefinition* next;
  FilterDefinition* previous;
  ModuleHandle* module;
  const char* name;
  const char* description;
  const char* maker;
  void* privateData;
  int32_t instanceDataSize;
  CreateCallback create;
  DestroyCallback destroy;
  RunCallback run;
  DescribeOutputCallback describeOutput;
  ConfigureCallback configure;
  ShortStringCallback shortString;
  StartCallback start;
  EndCallback end;
  ScriptObject* scriptObject;
  ScriptStringCallback scriptString;
  SettingStringCallback settingString;
  SerialiseCallback serialise;
  DeserialiseCallback deserialise;
  CopyCallback copy;
  const void* prefetch;  // null: the filter reads only the current frame
};

static_assert(sizeof(FilterDefinition) == 23 * sizeof(void*), "23 words");
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(FilterDefinition) == 92, "the 32-bit definition record is 92 bytes");
#endif

// The module's entry points.
using ModuleInitEntry = int32_t(VELVANE_HOSTCALL*)(ModuleHandle* module,
                                                   const FilterFunctions* functions,
                                                   int32_t* apiVersion, int32_t* compatVersion);
using ModuleDeinitEntry = void(VELVANE_HOSTCALL*)(ModuleHandle* module,
                                                  const FilterFunctions* functions);

}  // namespace velvane::host
