// SPDX-License-Identifier: MIT
// AllocationTrace on Windows. A DLL's heap calls go through its import table
// to the C library's DLL, never to the program's own malloc, so the trace
// points the module's imports of malloc and free at the functions below.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/host/allocation_record.h"
#include "tests/host/allocation_trace.h"
#include "tests/host/test_host.h"

namespace {

using MallocFunction = void*(__cdecl*)(size_t);
using FreeFunction = void(__cdecl*)(void*);

MallocFunction g_realMalloc = nullptr;
FreeFunction g_realFree = nullptr;

void* __cdecl TracedMalloc(size_t size) {
  return velvane_test::TracedMallocCall(size, g_realMalloc);
}

void __cdecl TracedFree(void* pointer) { velvane_test::TracedFreeCall(pointer, g_realFree); }

// Replaces the import `function` of `module` and returns what it was (null
// when the module does not import it).
void* PatchImport(HMODULE module, const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  void* original = nullptr;
  for (auto* dll = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       dll->Name != 0; ++dll) {
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(name->Name), function) != 0) continue;
      DWORD protection;
      VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE, &protection);
      original = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection, &protection);
    }
  }
  return original;
}

void PatchModuleOnce() {
  if (g_realMalloc) return;
  HMODULE module = static_cast<HMODULE>(velvane_test::LoadedModule::Get().library);
  g_realMalloc = reinterpret_cast<MallocFunction>(
      PatchImport(module, "malloc", reinterpret_cast<void*>(&TracedMalloc)));
  g_realFree = reinterpret_cast<FreeFunction>(
      PatchImport(module, "free", reinterpret_cast<void*>(&TracedFree)));
  if (!g_realMalloc || !g_realFree) {
    std::fputs("allocation trace: the module imports no malloc or free\n", stderr);
    std::abort();
  }
}

}  // namespace

namespace velvane_test {

AllocationTrace::AllocationTrace(int failingCall) {
  PatchModuleOnce();
  StartAllocationTrace(failingCall);
}

}  // namespace velvane_test
