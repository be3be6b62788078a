// SPDX-License-Identifier: MIT
#include "tests/host/test_host.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "core/conversion_plan.h"
#include "core/convert_frame.h"
#include "core/picture.h"
#include "core/velvane_data.h"
#include "kernels/routine_table.h"
#ifdef _WIN32
#include <fstream>

#include "tests/windows/wine_main.h"
#else
#include "tools/demo/demo.h"
#endif

namespace velvane_test {

namespace {

// Ends the whole test program, for states in which no test could go on. Callers count on it not
// returning and use their pointers afterwards without another check. The detail may be null.
void Die(const char* what, const char* detail) {
  std::fprintf(stderr, "test host: %s: %s\n", what, detail ? detail : "");
  std::abort();
}

}  // namespace

const LoadedModule& LoadedModule::Get() {
  // A function-local static, so the module is loaded on first use and shared by each later caller.
  // It is not unloaded here, which keeps the entry points and the module's definition valid
  // between test hosts.
  static const LoadedModule module = [] {
    LoadedModule m;
#ifdef _WIN32
    HMODULE library = LoadLibraryA(VELVANE_MODULE_PATH);
    if (!library) Die("cannot open the module", VELVANE_MODULE_PATH);
    m.library = library;
    m.init = reinterpret_cast<vh::ModuleInitEntry>(
        reinterpret_cast<void*>(GetProcAddress(library, "VirtualdubFilterModuleInit2")));
    m.deinit = reinterpret_cast<vh::ModuleDeinitEntry>(
        reinterpret_cast<void*>(GetProcAddress(library, "VirtualdubFilterModuleDeinit")));
    if (!m.init || !m.deinit) Die("the module lacks an entry point", VELVANE_MODULE_PATH);
#else
    // RTLD_NOW resolves the module's undefined functions at once, so the dialog services it
    // expects from its loader must already be in the process or the load fails. RTLD_LOCAL keeps
    // the module's symbols from serving other libraries.
    m.library = dlopen(VELVANE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!m.library) Die("cannot open the module", dlerror());
    m.init = reinterpret_cast<vh::ModuleInitEntry>(dlsym(m.library, "VirtualdubFilterModuleInit2"));
    m.deinit =
        reinterpret_cast<vh::ModuleDeinitEntry>(dlsym(m.library, "VirtualdubFilterModuleDeinit"));
    if (!m.init || !m.deinit) Die("the module lacks an entry point", dlerror());
#endif
    return m;
  }();
  return module;
}

// GoogleTest finds this by its name and argument type, and uses it to print the style of a
// parameterised test in words.
void PrintTo(ErrorStyle style, std::ostream* out) {
  *out << (style == ErrorStyle::Unwind ? "error calls unwind" : "error calls return");
}

// ---------------------------------------------------------------- TestHost

TestHost* TestHost::current_ = nullptr;

TestHost::TestHost(int32_t apiVersion, ErrorStyle style) : errorStyle(style) {
  // The callbacks are static functions without a context argument and find their host through
  // current_, so two live hosts would mix up their records.
  if (current_) Die("one test host at a time", nullptr);
  // Must come before init, because the module calls AddFilter from inside it and AddFilter
  // dereferences current_.
  current_ = this;
  functions_ = {&AddFilter, &RemoveFilter, &OutOfMemory, &Error, &ProcessorFlags};
  // The same functions in a table at another address, so an instance can be given a table that is
  // not the one used at registration.
  otherFunctions_ = functions_;
  apiVersionBack = apiVersion;
  initResult = LoadedModule::Get().init(module(), &functions_, &apiVersionBack, &compatVersionBack);
  // Set whatever init returned, so the destructor calls deinit after a failed registration too.
  registered_ = true;
}

// deinit may call RemoveFilter, which writes through current_, so the pointer is cleared only
// after unregistering.
TestHost::~TestHost() {
  if (registered_) Unregister();
  current_ = nullptr;
}

// Does not look at registered_ itself: a second call runs deinit again, which the registration
// test relies on. The flag only stops the destructor from adding another call.
void TestHost::Unregister() {
  LoadedModule::Get().deinit(module(), &functions_);
  registered_ = false;
}

vh::ModuleHandle* TestHost::module() const {
  // Only the address of the token matters. It gives the module a non-null handle that belongs to
  // this host, with no real structure behind it.
  return reinterpret_cast<vh::ModuleHandle*>(const_cast<char*>(&moduleToken_));
}

vh::FilterHandle* TestHost::handle() const {
  return reinterpret_cast<vh::FilterHandle*>(const_cast<char*>(&handleToken_));
}

const vh::ScriptMethod* TestHost::ConfigMethod() const {
  if (!definition_ || !definition_->scriptObject) return nullptr;
  // The list has no count; an entry with a null routine ends it. The result is null when nothing
  // is registered or no command is named "Config".
  for (const vh::ScriptMethod* m = definition_->scriptObject->methods; m && m->routine; ++m) {
    if (m->name && std::strcmp(m->name, "Config") == 0) return m;
  }
  return nullptr;
}

vh::FilterHandle* TestHost::AddFilter(vh::ModuleHandle* module, vh::FilterDefinition* definition,
                                      int32_t size) {
  TestHost& host = *current_;
  ++host.addCalls;
  host.addedModule = module;
  host.addedSize = size;
  // Keeps the module's pointer, not a copy, so definition() reads the module's own structure for
  // as long as the host lives.
  host.definition_ = definition;
  return host.handle();
}

void TestHost::RemoveFilter(vh::FilterHandle* filter) {
  ++current_->removeCalls;
  current_->removedHandle = filter;
}

// With the Return style, control goes back into the module after the error call. With Unwind it
// leaves the module's frames, by longjmp on Windows and by an exception elsewhere.
void TestHost::EndErrorCall() {
  if (errorStyle != ErrorStyle::Unwind) return;
#ifdef _WIN32
  // Without a jump target the call simply returns, even in the Unwind style. The value 1 lets the
  // setjmp side tell the jump from its first pass.
  if (unwindTarget_) std::longjmp(*unwindTarget_, 1);
#else
  throw Unwinding{};
#endif
}

void TestHost::OutOfMemory() {
  // Counted first, because EndErrorCall may not come back.
  ++current_->outOfMemoryCalls;
  current_->EndErrorCall();
}

void TestHost::Error(const char* message) {
  // The text is copied at once, so it outlives the module's buffer. A null message is recorded as
  // "(null)", since a std::string cannot be made from a null pointer.
  current_->errors.emplace_back(message ? message : "(null)");
  current_->EndErrorCall();
}

// Read at the time of the call, so a test can change the flags between two calls into the module.
uint32_t TestHost::ProcessorFlags() { return current_->processorFlags; }

// ------------------------------------------------------------- HostPicture

Layout LayoutOfFormat(int32_t format) {
  switch (format) {
    case velvane::FormatYUY2: return Layout::YUY2;
    case velvane::FormatUYVY: return Layout::UYVY;
    case velvane::FormatPlanar422: return Layout::Planar;
    default: Die("not a destination format", std::to_string(format).c_str());
  }
  // Not reached, as Die aborts; it gives the function a return value on every path.
  return Layout::YUY2;
}

// The reverse of LayoutOfFormat for the three destination layouts.
int32_t FormatOfLayout(Layout layout) {
  switch (layout) {
    case Layout::YUY2: return velvane::FormatYUY2;
    case Layout::UYVY: return velvane::FormatUYVY;
    case Layout::Planar: return velvane::FormatPlanar422;
  }
  return 0;
}

HostPicture::HostPicture(int32_t width, int32_t height, int32_t format, int pitchSign,
                         Placement placement)
    : width_(width), height_(height), format_(format), pitchSign_(pitchSign),
      placement_(placement) {
  const int32_t cw = ChromaWidthOf(width);
  // Extra guard pages give every plane a pitch of its own, so a routine
  // that takes the wrong pitch walks off its plane.
  switch (format) {
    case velvane::FormatPlanar420:
      // The last argument is the number of extra guard pages. Source planes take 0 to 2 and
      // destination planes 3 to 5, so the two pictures of a conversion differ in pitch as well.
      planes_[0] = std::make_unique<GuardedPlane>(height, width, placement, pitchSign, 0);
      planes_[1] = std::make_unique<GuardedPlane>(ChromaLinesOf(height), cw, placement, pitchSign, 1);
      planes_[2] = std::make_unique<GuardedPlane>(ChromaLinesOf(height), cw, placement, pitchSign, 2);
      break;
    case velvane::FormatYUY2:
    case velvane::FormatUYVY:
      // A packed line holds two luma bytes, one U and one V for each chroma position, hence 4 *
      // cw: with cw at 160, a line has 640 bytes.
      planes_[0] = std::make_unique<GuardedPlane>(height, 4 * cw, placement, pitchSign, 3);
      break;
    case velvane::FormatPlanar422:
      planes_[0] = std::make_unique<GuardedPlane>(height, width, placement, pitchSign, 3);
      planes_[1] = std::make_unique<GuardedPlane>(height, cw, placement, pitchSign, 4);
      planes_[2] = std::make_unique<GuardedPlane>(height, cw, placement, pitchSign, 5);
      break;
    default:
      Die("no picture of format", std::to_string(format).c_str());
  }
}

// A packed picture has only planes_[0], so the second pointer tells the two kinds apart.
int HostPicture::planeCount() const { return planes_[1] ? 3 : 1; }

vh::Pixmap HostPicture::pixmap() const {
  // Zeroed first, so a packed picture shows null addresses and zero pitches for the planes it
  // lacks. The addresses point into this picture, which must outlive the pixmap.
  vh::Pixmap pixmap = {};
  for (int p = 0; p < planeCount(); ++p) {
    pixmap.planes[p] = planes_[p]->base();
    pixmap.pitches[p] = planes_[p]->pitch();
  }
  pixmap.width = width_;
  pixmap.height = height_;
  pixmap.format = format_;
  return pixmap;
}

vh::PixmapLayout HostPicture::layout() const {
  const vh::Pixmap p = pixmap();
  // Carries size, pitches and format, with zeros in the first field: a filter negotiating its
  // output learns the shape but gets no address.
  return {{0, 0, 0}, p.width, p.height, {p.pitches[0], p.pitches[1], p.pitches[2]}, p.format};
}

// For 4:2:0 pictures, which have all three planes; a packed picture has none behind the second and
// third pointers.
void HostPicture::Load(const Frame420& frame) {
  planes_[0]->Write(frame.y);
  planes_[1]->Write(frame.u);
  planes_[2]->Write(frame.v);
}

Frame422 HostPicture::Read() const {
  // Works for destination formats only, as LayoutOfFormat aborts on any other. Snapshot reads the
  // planes of a source picture.
  Frame422 frame(LayoutOfFormat(format_), width_, height_);
  for (int p = 0; p < planeCount(); ++p) frame.planes[p] = planes_[p]->Read();
  return frame;
}

void HostPicture::FillPattern(uint32_t seed) {
  // One generator runs on through the planes. The same seed and shape give the same bytes, so two
  // pictures filled alike can still be compared where a conversion wrote nothing.
  std::mt19937 rng(seed);
  for (int p = 0; p < planeCount(); ++p) planes_[p]->FillRandom(rng);
}

std::vector<std::vector<uint8_t>> HostPicture::Snapshot() const {
  std::vector<std::vector<uint8_t>> planes;
  for (int p = 0; p < planeCount(); ++p) planes.push_back(planes_[p]->Read());
  return planes;
}

::testing::AssertionResult HostPicture::SentinelsIntact() const {
  for (int p = 0; p < planeCount(); ++p) {
    ::testing::AssertionResult intact = planes_[p]->SentinelsIntact();
    if (!intact) return intact << " (plane " << p << ")";
  }
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------- FilterInstance

void FilterInstance::AllocateBlock() {
  const int32_t size = host_.definition().instanceDataSize;
  // The block begins with an address word that object() reads, so a smaller size could not even
  // hold that.
  if (size < static_cast<int32_t>(sizeof(void*))) Die("instance data too small", nullptr);
  // Exactly the size asked for, and full of garbage as a host's heap is.
  block_.reset(new unsigned char[static_cast<size_t>(size)]);
  std::memset(block_.get(), 0xCD, static_cast<size_t>(size));
  srcBitmap = {};
  dstBitmap = {};
  srcPixmap = {};
  dstPixmap = {};
  srcLayout = {};
  dstLayout = {};
  // The bitmaps point at members of this object. Later assignments to srcPixmap or dstLayout
  // therefore reach the filter without any change to the activation, and the instance must stay
  // where it is in memory.
  srcBitmap.layout = &srcLayout;
  srcBitmap.pixmap = &srcPixmap;
  dstBitmap.layout = &dstLayout;
  dstBitmap.pixmap = &dstPixmap;
  // Filled by position, with the destination bitmap before the source.
  activation_ = {block_.get(), &dstBitmap, &srcBitmap, nullptr};
}

FilterInstance::FilterInstance(TestHost& host) : host_(host) {
  AllocateBlock();
  host_.Enter([&] { createResult = host_.definition().create(&activation_, &host_.functions()); });
  // Only a filter whose create returned 0 is destroyed later. An error call that unwinds out of
  // create leaves createResult unassigned.
  alive_ = createResult == 0;
}

FilterInstance::FilterInstance(TestHost& host, FilterInstance& original,
                               const vh::FilterFunctions& functions)
    : host_(host) {
  AllocateBlock();
  host_.Enter([&] {
    // The copy callback gets the original's activation, the function table for the new filter and
    // the raw block to build in. create is not called for this instance, and since no result is
    // taken, success is assumed below.
    host_.definition().copy(&original.activation_, &functions, block_.get());
  });
  createResult = 0;
  alive_ = true;
}

// Calls back through host_, a reference, so the host must outlive its filters.
FilterInstance::~FilterInstance() {
  if (alive_) Destroy();
}

void FilterInstance::Destroy() {
  host_.Enter([&] { host_.definition().destroy(&activation_, &host_.functions()); });
  // Keeps the destructor from destroying the filter a second time after a test has done so itself.
  alive_ = false;
}

const TAMRO_Velvane& FilterInstance::object() const {
  const void* address = *static_cast<void* const*>(instanceData());
  // With 8-byte pointers the object must start at offset 8 of this very block. After a copy this
  // also catches an address word taken over from the original, which would point into the other
  // instance's block.
  if (address != static_cast<unsigned char*>(instanceData()) + sizeof(void*))
    Die("the filter object is not right behind its address word", nullptr);
  return *static_cast<const TAMRO_Velvane*>(address);
}

void FilterInstance::Config(int32_t outputFormat, int32_t convertMode, int32_t threshold) {
  const vh::ScriptMethod* method = host_.ConfigMethod();
  // A failed ASSERT leaves only this function. The calling test goes on with the settings
  // unchanged, but is marked as failed.
  ASSERT_NE(method, nullptr);
  ASSERT_STREQ(method->signature, "0iii");
  vh::ScriptValue arguments[3] = {{'i', outputFormat}, {'i', convertMode}, {'i', threshold}};
  // One byte that only provides a non-null address. There is no interpreter behind it, so the
  // routine must not use it.
  char interpreter = 0;
  host_.Enter([&] {
    method->routine(reinterpret_cast<vh::ScriptInterpreter*>(&interpreter), &activation_,
                    arguments, 3);
  });
}

void FilterInstance::Config(const velvane::Settings& settings) {
  // The settings are single bytes and already in range, so the clamping in the script command does
  // not alter them.
  Config(settings.outputFormat, settings.convertMode, settings.threshold);
}

uint32_t FilterInstance::Negotiate(const HostPicture& source) {
  srcLayout = source.layout();
  srcBitmap.depth = 0;
  srcBitmap.bufferOffset = 64;
  // The destination starts as the source's layout, but with its own depth and offset. Whatever
  // describeOutput writes stays in dstLayout and dstBitmap for the test to read.
  dstLayout = srcLayout;
  dstBitmap.depth = 24;
  dstBitmap.bufferOffset = 0;
  // Stays 0 if an error call unwinds out of the callback.
  uint32_t flags = 0;
  host_.Enter([&] { flags = host_.definition().describeOutput(&activation_, &host_.functions()); });
  return flags;
}

void FilterInstance::Attach(const HostPicture& source, const HostPicture& destination) {
  AttachPixmaps(source.pixmap(), destination.pixmap());
}

// Takes over the descriptions only, not the pixels, so both pictures must live until the run is
// over. Taking bare pixmaps lets a test pass ones it has altered.
void FilterInstance::AttachPixmaps(const vh::Pixmap& source, const vh::Pixmap& destination) {
  srcPixmap = source;
  dstPixmap = destination;
}

void FilterInstance::Start() {
  host_.Enter([&] { host_.definition().start(&activation_, &host_.functions()); });
}

// Pictures have to be attached first; until then both pixmaps are all zero, with null plane
// addresses.
void FilterInstance::Run() {
  host_.Enter([&] { host_.definition().run(&activation_, &host_.functions()); });
}

void FilterInstance::End() {
  host_.Enter([&] { host_.definition().end(&activation_, &host_.functions()); });
}

int32_t FilterInstance::Configure(void* parentWindow) {
  // Stays -1 if an error call unwinds before the callback returns. Serialise and Deserialise start
  // from the same value.
  int32_t result = -1;
  host_.Enter([&] {
    result = host_.definition().configure(&activation_, &host_.functions(), parentWindow);
  });
  return result;
}

int32_t FilterInstance::Serialise(void* buffer, int32_t size) {
  int32_t result = -1;
  host_.Enter([&] {
    result = host_.definition().serialise(&activation_, &host_.functions(), buffer, size);
  });
  return result;
}

int32_t FilterInstance::Deserialise(const void* buffer, int32_t size) {
  int32_t result = -1;
  host_.Enter([&] {
    result = host_.definition().deserialise(&activation_, &host_.functions(), buffer, size);
  });
  return result;
}

std::vector<char> FilterInstance::SettingStringBuffer(int32_t size) {
  // Guard bytes around the buffer catch a write past either end.
  std::vector<char> buffer(static_cast<size_t>(size) + 2, '#');
  host_.Enter([&] {
    host_.definition().settingString(&activation_, &host_.functions(), buffer.data() + 1, size);
  });
  EXPECT_EQ(buffer.front(), '#');
  EXPECT_EQ(buffer.back(), '#');
  return std::vector<char>(buffer.begin() + 1, buffer.end() - 1);
}

std::vector<char> FilterInstance::ScriptStringBuffer(int32_t size, bool* result) {
  std::vector<char> buffer(static_cast<size_t>(size) + 2, '#');
  bool returned = false;
  host_.Enter([&] {
    returned = host_.definition().scriptString(&activation_, &host_.functions(),
                                               buffer.data() + 1, size);
  });
  // The result pointer is optional. A callback left by an unwinding error call counts as false.
  if (result) *result = returned;
  EXPECT_EQ(buffer.front(), '#');
  EXPECT_EQ(buffer.back(), '#');
  return std::vector<char>(buffer.begin() + 1, buffer.end() - 1);
}

std::vector<char> FilterInstance::ShortStringBuffer() {
  // The callback is not told a size, so the rear guard shows when a text outgrows
  // kShortStringSize.
  std::vector<char> buffer(vh::kShortStringSize + 2, '#');
  host_.Enter([&] {
    host_.definition().shortString(&activation_, &host_.functions(), buffer.data() + 1);
  });
  EXPECT_EQ(buffer.front(), '#');
  EXPECT_EQ(buffer.back(), '#');
  return std::vector<char>(buffer.begin() + 1, buffer.end() - 1);
}

namespace {

std::string TextOf(const std::vector<char>& buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), '\0');
  // Building a string from the raw pointer would read past the end if no terminator was written.
  // This text turns that case into an ordinary mismatch in the test.
  if (end == buffer.end()) return "(unterminated)";
  return std::string(buffer.begin(), end);
}

}  // namespace

std::string FilterInstance::SettingString() { return TextOf(SettingStringBuffer(256)); }

std::string FilterInstance::ScriptString() { return TextOf(ScriptStringBuffer(256)); }

// ------------------------------------------------------------------ frames

Frame420 DemoFrame(int32_t index) {
#ifdef _WIN32
  Frame420 frame(320, 240);
  // For 320 by 240 this is 76800 luma bytes plus twice 19200 chroma bytes, 115200 in all, so frame
  // 2 starts at byte 230400.
  const size_t bytes = frame.y.size() + 2 * frame.u.size();
  std::vector<uint8_t> planes(bytes);
  const std::string path = TestArgument("demo-frames");
  std::ifstream file(path, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(bytes) * index);
  // A missing file, or an index past the last whole frame, makes the read fail and ends here.
  if (!file.read(reinterpret_cast<char*>(planes.data()), static_cast<std::streamsize>(bytes)))
    Die("cannot read a demo frame from", path.c_str());
#else
  const velvane::cli::DemoClip clip;
  std::vector<uint8_t> planes;
  velvane::cli::RenderDemoFrame(clip, index, &planes);
  Frame420 frame(clip.width, clip.height);
#endif
  const size_t luma = frame.y.size(), chroma = frame.u.size();
  // The three copies below split the planes by these sizes, so a buffer of any other length would
  // be read wrongly or past its end.
  if (planes.size() != luma + 2 * chroma) Die("demo frame of unexpected size", nullptr);
  std::copy(planes.begin(), planes.begin() + luma, frame.y.begin());
  std::copy(planes.begin() + luma, planes.begin() + luma + chroma, frame.u.begin());
  std::copy(planes.begin() + luma + chroma, planes.end(), frame.v.begin());
  return frame;
}

// Takes the top left corner. The wanted size must not exceed the frame's, as nothing is checked
// here. Each index uses the line width of its own frame, since the two differ.
Frame420 Crop(const Frame420& frame, int32_t width, int32_t height) {
  Frame420 crop(width, height);
  for (int32_t line = 0; line < height; ++line)
    for (int32_t x = 0; x < width; ++x) crop.y[line * width + x] = frame.y[line * frame.width + x];
  for (int32_t k = 0; k < crop.chromaLines(); ++k) {
    for (int32_t x = 0; x < crop.chromaWidth(); ++x) {
      crop.u[k * crop.chromaWidth() + x] = frame.u[k * frame.chromaWidth() + x];
      crop.v[k * crop.chromaWidth() + x] = frame.v[k * frame.chromaWidth() + x];
    }
  }
  return crop;
}

velvane::Settings SettingsOf(Layout layout, Mode mode, uint8_t threshold) {
  velvane::Settings settings;
  // The casts rely on the enumerators having the numbers the settings use, such as 0 for YUY2.
  settings.outputFormat = static_cast<uint8_t>(layout);
  settings.convertMode = static_cast<uint8_t>(mode);
  settings.threshold = threshold;
  return settings;
}

// Gives the expected result without the module, by calling the core with the scalar routines. The
// two shapes only lend their size, format, pitch sign and placement; the pictures passed in are
// neither read nor written.
Frame422 ConvertFrameDirectly(const Frame420& frame, const HostPicture& sourceShape,
                              const HostPicture& destinationShape,
                              const velvane::Settings& settings, uint32_t fillSeed) {
  HostPicture source(sourceShape.width(), sourceShape.height(), sourceShape.format(),
                     sourceShape.pitchSign(), sourceShape.placement());
  HostPicture destination(destinationShape.width(), destinationShape.height(),
                          destinationShape.format(), destinationShape.pitchSign(),
                          destinationShape.placement());
  source.Load(frame);
  destination.FillPattern(fillSeed);
  const vh::Pixmap s = source.pixmap(), d = destination.pixmap();
  TAMRO_VelvaneData data;
  data.settings = settings;
  // The plan is built from the pitches, so both pictures must exist first, and they must have the
  // pitches of those the module will run on.
  data.plan = velvane::BuildConversionPlan(
      {s.width, s.height, {s.pitches[0], s.pitches[1], s.pitches[2]}},
      {d.width, d.height, {d.pitches[0], d.pitches[1], d.pitches[2]}}, settings.outputFormat);
  // ConvertFrame is handed the flag lines, so they are allocated before it, for the width of the
  // destination.
  if (!data.AllocateFlagLines(d.width)) Die("no memory for flag lines", nullptr);
  velvane::ConvertFrame(velvane::ScalarRoutines(), data.flagLines, data.plan, data.settings,
                        s.planes[0], s.planes[1], s.planes[2], d.planes[0], d.planes[1],
                        d.planes[2]);
  return destination.Read();
}

}  // namespace velvane_test

namespace velvane_test {

::testing::AssertionResult RunMatches(FilterInstance& filter, HostPicture& source,
                                      HostPicture& destination, const Frame420& frame,
                                      const velvane::Settings& settings, uint32_t fillSeed,
                                      const Frame422* reference) {
  // The same seed fills both destinations, so bytes the conversion leaves alone compare equal, and
  // a stray write by only one side shows. The filter must be ready to run, as only attaching and
  // running happen here.
  const Frame422 expected = ConvertFrameDirectly(frame, source, destination, settings, fillSeed);
  source.Load(frame);
  destination.FillPattern(fillSeed);
  filter.AttachPixmaps(source.pixmap(), destination.pixmap());
  filter.Run();
  const Frame422 actual = destination.Read();
  ::testing::AssertionResult same = FramesEqual(expected, actual);
  if (!same) return same << " (module against ConvertFrame)";
  // The reference is optional. It catches an error shared by the module and the core, which the
  // comparison above cannot see.
  if (reference) {
    ::testing::AssertionResult right = FramesEqual(*reference, actual);
    if (!right) return right << " (module against the reference)";
  }
  ::testing::AssertionResult intact = destination.SentinelsIntact();
  if (!intact) return intact << " (destination)";
  intact = source.SentinelsIntact();
  if (!intact) return intact << " (source)";
  // The sentinels only cover the surroundings of the planes, so the source pixels are compared
  // with the frame they were loaded from.
  const std::vector<std::vector<uint8_t>> planes = source.Snapshot();
  if (planes[0] != frame.y || planes[1] != frame.u || planes[2] != frame.v)
    return ::testing::AssertionFailure() << "the source was written";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RunWritesNothing(FilterInstance& filter, HostPicture& source,
                                            HostPicture& destination) {
  // Random bytes rather than zeros, so that a run which clears the destination is noticed as well.
  destination.FillPattern(99);
  const auto before = destination.Snapshot();
  filter.AttachPixmaps(source.pixmap(), destination.pixmap());
  filter.Run();
  if (destination.Snapshot() != before)
    return ::testing::AssertionFailure() << "run wrote into the destination";
  // The snapshots compare the planes themselves; this covers the bytes around them.
  return destination.SentinelsIntact();
}

}  // namespace velvane_test
