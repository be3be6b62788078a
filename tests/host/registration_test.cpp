// SPDX-License-Identifier: MIT
// The module as the host first meets it: its exports and its registration.
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "tests/host/test_host.h"

namespace velvane_test {
namespace {

#ifdef _WIN32

// The export table itself is read by the build's objdump (tests/windows).
TEST(ModuleExports, TheEntryPointsAndNothingOfTheLayersBelow) {
  const LoadedModule& module = LoadedModule::Get();
  EXPECT_NE(module.init, nullptr);
  EXPECT_NE(module.deinit, nullptr);
  HMODULE library = static_cast<HMODULE>(module.library);
  // This is the mangled name of velvane::BuildConversionPlan, a function of the core layer. A null
  // result shows that linking that layer into the module does not export it.
  EXPECT_EQ(GetProcAddress(library, "_ZN7velvane19BuildConversionPlanERKNS_15PictureGeometryES2_i"),
            nullptr);
  // The entry point is exported under its plain name only, so looking it up with a leading
  // underscore must fail.
  EXPECT_EQ(GetProcAddress(library, "_VirtualdubFilterModuleInit2"), nullptr);
}

#else

// Runs nm through the shell and collects the third field of each output line. The path is quoted
// so that one with spaces stays a single argument. If the pipe cannot be opened the set is empty,
// which the caller's comparison then reports as a mismatch.
std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  const std::string command = std::string(VELVANE_NM) + " -D --defined-only '" + path + "'";
  std::set<std::string> names;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof(line), pipe)) {
    // "address type name"
    char address[64], type[8], name[900];
    // Each width is one less than its array, leaving room for the terminator. Lines that do not
    // give three fields are skipped.
    if (std::sscanf(line, "%63s %7s %899s", address, type, name) == 3) names.insert(name);
  }
  // A failed nm would otherwise look like a module with few or no exports, so its exit status is
  // checked too.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return names;
}

TEST(ModuleExports, OnlyTheTwoEntryPoints) {
  const std::set<std::string> expected = {"VirtualdubFilterModuleDeinit",
                                          "VirtualdubFilterModuleInit2"};
  // The sets are compared whole, so an extra export fails the test just as a missing one does.
  EXPECT_EQ(DefinedDynamicSymbols(VELVANE_MODULE_PATH), expected);

  // The loader agrees, and code linked in from the other layers stays inside.
  const LoadedModule& module = LoadedModule::Get();
  EXPECT_NE(module.init, nullptr);
  EXPECT_NE(module.deinit, nullptr);
  EXPECT_EQ(dlsym(module.library, "_ZN7velvane19BuildConversionPlanERKNS_15PictureGeometryES2_i"),
            nullptr);
}

// The stand-in dialog services are the test host's: the module defines none
// of them (not even locally) and leaves the dialog calls to its loader.
TEST(ModuleExports, CarriesNothingOfTheStandInDialogServices) {
  // Without -D, nm lists the full symbol table, local symbols included. -C demangles the names, so
  // the searches below can look for a name followed by its opening bracket.
  const std::string command = std::string(VELVANE_NM) + " -C '" + VELVANE_MODULE_PATH + "'";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string all;
  char line[2048];
  while (std::fgets(line, sizeof(line), pipe)) all += line;
  ASSERT_EQ(pclose(pipe), 0) << command;
  EXPECT_EQ(all.find("standin"), std::string::npos);
  for (const char* call : {"DialogBoxParamA(", "EndDialog(", "GetDlgItemInt(", "EnableWindow("}) {
    // The space in front and the bracket behind pin the match to a whole function name, so the
    // tail of a longer name does not count.
    const size_t at = all.find(std::string(" ") + call);
    ASSERT_NE(at, std::string::npos) << call << " is not referenced";
    // If the match is on the first line, rfind gives npos, and npos + 1 wraps to 0, the start of
    // the text.
    const size_t lineStart = all.rfind('\n', at) + 1;
    // For an undefined symbol nm leaves the address blank and prints type U, so the text before
    // the name ends in " U". A defined one has an address and another letter, such as T.
    EXPECT_NE(all.substr(lineStart, at - lineStart).find(" U"), std::string::npos)
        << call << " is defined in the module: " << all.substr(lineStart, at - lineStart + 40);
  }
}

#endif

TEST(ModuleRegistration, AddsOneDefinitionAndWritesTheVersionsBack) {
  // The host puts 11 into apiVersionBack and passes its address to init, so the 12 expected below
  // can only have been written by the module.
  TestHost host(11);
  EXPECT_EQ(host.initResult, 0);
  EXPECT_EQ(host.apiVersionBack, 12);
  EXPECT_EQ(host.compatVersionBack, 9);
  EXPECT_EQ(host.addCalls, 1);
  EXPECT_EQ(host.addedModule, host.module());
  // The module reports the size of its own structure. A difference here would mean that host and
  // module disagree on the layout, and the field checks below would read the wrong places.
  EXPECT_EQ(host.addedSize, static_cast<int32_t>(sizeof(vh::FilterDefinition)));

  const vh::FilterDefinition& d = host.definition();
  EXPECT_EQ(d.next, nullptr);
  EXPECT_EQ(d.previous, nullptr);
  EXPECT_EQ(d.module, nullptr);
  EXPECT_STREQ(d.name, "Velvane v1.0.0");
  EXPECT_STREQ(d.description, "Convertion Planar420 to 422 mode. [SSE] Optimised.");
  EXPECT_STREQ(d.maker, "TAMRO");
  EXPECT_EQ(d.privateData, nullptr);
  // One address word, then the object.
  EXPECT_EQ(d.instanceDataSize, static_cast<int32_t>(sizeof(void*) + sizeof(TAMRO_Velvane)));
  EXPECT_EQ(d.prefetch, nullptr);
  for (const void* callback :
       {reinterpret_cast<const void*>(d.create), reinterpret_cast<const void*>(d.destroy),
        reinterpret_cast<const void*>(d.run), reinterpret_cast<const void*>(d.describeOutput),
        reinterpret_cast<const void*>(d.configure), reinterpret_cast<const void*>(d.shortString),
        reinterpret_cast<const void*>(d.start), reinterpret_cast<const void*>(d.end),
        reinterpret_cast<const void*>(d.scriptString),
        reinterpret_cast<const void*>(d.settingString),
        reinterpret_cast<const void*>(d.serialise), reinterpret_cast<const void*>(d.deserialise),
        reinterpret_cast<const void*>(d.copy)}) {
    EXPECT_NE(callback, nullptr);
  }

  ASSERT_NE(d.scriptObject, nullptr);
  EXPECT_EQ(d.scriptObject->lookup, nullptr);
  EXPECT_EQ(d.scriptObject->objects, nullptr);
  const vh::ScriptMethod* methods = d.scriptObject->methods;
  ASSERT_NE(methods, nullptr);
  // One command, then an entry of nulls that ends the list. ConfigMethod in the test host stops at
  // the null routine, so the list must keep that end.
  EXPECT_NE(methods[0].routine, nullptr);
  EXPECT_STREQ(methods[0].name, "Config");
  EXPECT_STREQ(methods[0].signature, "0iii");
  EXPECT_EQ(methods[1].routine, nullptr);
  EXPECT_EQ(methods[1].name, nullptr);
  EXPECT_EQ(methods[1].signature, nullptr);
}

// Both Unregister calls run the module's deinit. The second must not reach RemoveFilter again, so
// the module has to forget its handle after the first.
TEST(ModuleRegistration, DeinitRemovesTheKeptHandleOnce) {
  TestHost host;
  host.Unregister();
  EXPECT_EQ(host.removeCalls, 1);
  EXPECT_EQ(host.removedHandle, host.handle());
  host.Unregister();
  EXPECT_EQ(host.removeCalls, 1);
}

}  // namespace
}  // namespace velvane_test
