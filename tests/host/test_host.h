// SPDX-License-Identifier: MIT
// A test host that does with the plug-in module what the editor does: it
// opens the module with the system loader, registers it through its init
// export with a function table of its own, allocates instance data of the
// size the definition asks for, and drives the filter through the
// definition's callbacks and script command only.
//
// The filter object lives in the host's instance data, so tests may look at
// its members there (flag lines, SSE2 flag) without calling into the module.
#pragma once

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "host/format_codes.h"
#include "host/kit/host_records.h"
#include "host/velvane_filter.h"
#include "tests/frame_rig.h"
#include "tests/guarded_planes.h"
#include "tests/reference.h"

namespace velvane_test {

namespace vh = velvane::host;

// The module as the system loader opened it, once per process.
struct LoadedModule {
  static const LoadedModule& Get();
  void* library = nullptr;
  vh::ModuleInitEntry init = nullptr;
  vh::ModuleDeinitEntry deinit = nullptr;
};

// What the host's error calls do: unwind back to the host's own code, as the
// editor does, or return to the filter.
enum class ErrorStyle { Unwind, Return };
void PrintTo(ErrorStyle style, std::ostream* out);

class TestHost {
 public:
  explicit TestHost(int32_t apiVersion = vh::kHostApiVersion,
                    ErrorStyle style = ErrorStyle::Unwind);
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // The deinit export; the destructor calls it when a test has not.
  void Unregister();

  // Makes one call into the module. An error call that unwinds ends it here.
  template <class Call>
  void Enter(Call&& call);

  vh::ModuleHandle* module() const;
  vh::FilterHandle* handle() const;
  const vh::FilterFunctions& functions() const { return functions_; }
  // Another table with the same services, for the copy callback.
  const vh::FilterFunctions& otherFunctions() const { return otherFunctions_; }
  vh::FilterDefinition& definition() const { return *definition_; }
  // The "Config" entry of the definition's method list, or null.
  const vh::ScriptMethod* ConfigMethod() const;

  // What the module did at registration.
  int32_t initResult = -1;
  int32_t apiVersionBack = 0;
  int32_t compatVersionBack = 0;
  int addCalls = 0;
  vh::ModuleHandle* addedModule = nullptr;
  int32_t addedSize = 0;
  int removeCalls = 0;
  vh::FilterHandle* removedHandle = nullptr;

  // Services the filter asks for.
  uint32_t processorFlags = 0x1F;
  ErrorStyle errorStyle;
  std::vector<std::string> errors;
  int outOfMemoryCalls = 0;
  int errorCalls() const { return static_cast<int>(errors.size()) + outOfMemoryCalls; }

 private:
  struct Unwinding {};
#ifdef _WIN32
  // A Windows module carries its own copy of the unwinder, which knows none
  // of the host's frames: an error call that unwinds jumps back to Enter
  // instead, passing over the module's frames as a host built with another
  // compiler does.
  std::jmp_buf* unwindTarget_ = nullptr;
#endif

  static vh::FilterHandle* VELVANE_HOSTCALL AddFilter(vh::ModuleHandle* module,
                                                      vh::FilterDefinition* definition,
                                                      int32_t size);
  static void VELVANE_HOSTCALL RemoveFilter(vh::FilterHandle* filter);
  static void VELVANE_HOSTCALL OutOfMemory();
  static void VELVANE_HOSTCALL Error(const char* message);
  static uint32_t VELVANE_HOSTCALL ProcessorFlags();
  void EndErrorCall();

  static TestHost* current_;
  char moduleToken_ = 0;
  char handleToken_ = 0;
  vh::FilterFunctions functions_;
  vh::FilterFunctions otherFunctions_;
  vh::FilterDefinition* definition_ = nullptr;
  bool registered_ = false;
};

template <class Call>
void TestHost::Enter(Call&& call) {
#ifdef _WIN32
  std::jmp_buf target;
  std::jmp_buf* const outer = unwindTarget_;
  unwindTarget_ = &target;
  if (setjmp(target) == 0) call();
  unwindTarget_ = outer;
#else
  try {
    call();
  } catch (const Unwinding&) {
  }
#endif
}

Layout LayoutOfFormat(int32_t format);
int32_t FormatOfLayout(Layout layout);

// A picture the host allocates in a format (15 for a source, 10, 11 or 14
// for a destination), every plane on guard pages with a pitch of its own.
class HostPicture {
 public:
  HostPicture(int32_t width, int32_t height, int32_t format, int pitchSign = 1,
              Placement placement = Placement::GuardAfter);

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  int32_t format() const { return format_; }
  int pitchSign() const { return pitchSign_; }
  Placement placement() const { return placement_; }
  int planeCount() const;
  vh::Pixmap pixmap() const;
  vh::PixmapLayout layout() const;

  void Load(const Frame420& frame);
  Frame422 Read() const;
  // The same seed gives the same bytes in pictures of the same shape.
  void FillPattern(uint32_t seed);
  // Every plane byte, for checking that nothing was written.
  std::vector<std::vector<uint8_t>> Snapshot() const;
  ::testing::AssertionResult SentinelsIntact() const;

 private:
  int32_t width_;
  int32_t height_;
  int32_t format_;
  int pitchSign_;
  Placement placement_;
  std::unique_ptr<GuardedPlane> planes_[3];
};

// One use of the filter: its instance data, activation and bitmaps.
class FilterInstance {
 public:
  // Calls create.
  explicit FilterInstance(TestHost& host);
  // Calls copy on `original`, handing it `functions`.
  FilterInstance(TestHost& host, FilterInstance& original, const vh::FilterFunctions& functions);
  ~FilterInstance();
  FilterInstance(const FilterInstance&) = delete;
  FilterInstance& operator=(const FilterInstance&) = delete;

  int32_t createResult = -1;
  void Destroy();

  void* instanceData() const { return block_.get(); }
  vh::FilterActivation& activation() { return activation_; }
  // The filter object in the instance data, looked at, never called.
  const TAMRO_Velvane& object() const;

  // The script command, through the definition's method list.
  void Config(int32_t outputFormat, int32_t convertMode, int32_t threshold);
  void Config(const velvane::Settings& settings);

  // Sets the source layout, proposes the same layout for the destination
  // and asks the filter; the destination layout then holds its answer.
  uint32_t Negotiate(const HostPicture& source);
  // The pictures of the next start and frames.
  void Attach(const HostPicture& source, const HostPicture& destination);
  void AttachPixmaps(const vh::Pixmap& source, const vh::Pixmap& destination);

  void Start();
  void Run();
  void End();
  // The configure callback with `parentWindow` as the dialog's owner.
  int32_t Configure(void* parentWindow = nullptr);
  int32_t Serialise(void* buffer, int32_t size);
  int32_t Deserialise(const void* buffer, int32_t size);

  // The strings, written into a buffer of `size` bytes that is otherwise
  // filled with '#'; the whole buffer comes back.
  std::vector<char> SettingStringBuffer(int32_t size);
  std::vector<char> ScriptStringBuffer(int32_t size, bool* result = nullptr);
  std::vector<char> ShortStringBuffer();
  std::string SettingString();
  std::string ScriptString();

  vh::Bitmap srcBitmap;
  vh::Bitmap dstBitmap;
  vh::Pixmap srcPixmap;
  vh::Pixmap dstPixmap;
  vh::PixmapLayout srcLayout;
  vh::PixmapLayout dstLayout;

 private:
  void AllocateBlock();

  TestHost& host_;
  std::unique_ptr<unsigned char[]> block_;
  vh::FilterActivation activation_;
  bool alive_ = false;
};

// The command-line tool's demo clip, frame `index` (0 to 7), 320 by 240, or
// its top-left corner of the given size. The Windows build reads the frames
// that the native build wrote (--demo-frames=FILE).
Frame420 DemoFrame(int32_t index);
Frame420 Crop(const Frame420& frame, int32_t width, int32_t height);

velvane::Settings SettingsOf(Layout layout, Mode mode, uint8_t threshold);

// What ConvertFrame makes of `frame` with the scalar table on pictures
// shaped like the given ones, the destination first filled with the pattern
// of `fillSeed`: every path the module takes must give these bytes.
Frame422 ConvertFrameDirectly(const Frame420& frame, const HostPicture& sourceShape,
                              const HostPicture& destinationShape,
                              const velvane::Settings& settings, uint32_t fillSeed);

// Runs one frame through the filter and compares it with the scalar
// ConvertFrame's frame for the same pictures and settings (and, when
// `reference` is given, with that too); checks that no byte outside the
// planes and no source byte changed.
::testing::AssertionResult RunMatches(FilterInstance& filter, HostPicture& source,
                                      HostPicture& destination, const Frame420& frame,
                                      const velvane::Settings& settings, uint32_t fillSeed,
                                      const Frame422* reference = nullptr);

// Runs one frame and checks that the destination was left as it was.
::testing::AssertionResult RunWritesNothing(FilterInstance& filter, HostPicture& source,
                                            HostPicture& destination);

}  // namespace velvane_test
