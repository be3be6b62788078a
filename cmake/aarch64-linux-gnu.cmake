# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu). Libraries come from the cross toolchain's root
# (/usr/aarch64-linux-gnu) and from Debian's arm64 multiarch packages; a
# further prefix of arm64 builds (GoogleTest, built by
# scripts/build-arm64.sh) is given as VELVANE_ARM64_PREFIX.
#
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# Test programs run under qemu-aarch64-static, which finds the arm64
# dynamic loader and libraries through QEMU_LD_PREFIX.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VELVANE_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VELVANE_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VELVANE_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VELVANE_CROSS_TRIPLE})

set(CMAKE_FIND_ROOT_PATH /usr/${VELVANE_CROSS_TRIPLE} / ${VELVANE_ARM64_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 multiarch folders only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${VELVANE_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)

find_program(VELVANE_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(VELVANE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELVANE_QEMU_AARCH64} -L /usr/${VELVANE_CROSS_TRIPLE})
endif()
