# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's MinGW-w64 compiler
# (g++-mingw-w64-i686). The C and C++ runtimes are linked statically, so the
# plug-in and the test programs need no DLL but the system's own.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
#
# Code generation stays at the compiler's default for i686 (no SSE, x87
# floating point): only sources that ask for SSE2 get -msse2.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(VELVANE_MINGW_PREFIX i686-w64-mingw32)
# The POSIX thread model: its C++ library has std::mutex and std::thread,
# which GoogleTest needs; linked statically like the rest.
set(CMAKE_C_COMPILER ${VELVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VELVANE_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${VELVANE_MINGW_PREFIX}-objdump CACHE FILEPATH "objdump for PE files")

set(CMAKE_FIND_ROOT_PATH /usr/${VELVANE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(velvane_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${velvane_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${velvane_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${velvane_static_runtime}")

# Test programs run under Wine (see scripts/wine-env.sh for its setting).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
