# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu). Libraries come from the cross toolchain's root
# (/usr/aarch64-linux-gnu) and from Debian's arm64 multiarch packages; a
# further prefix of arm64 builds (GoogleTest, built by
# scripts/build-arm64.sh) is given as VELVANE_ARM64_PREFIX, and a private
# root of Debian's arm64 GStreamer and GLib, unpacked from their .debs by
# scripts/arm64-gst-root.sh, as VELVANE_ARM64_GST_ROOT (for the element).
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

# The compiler checks configure projects of their own, which read this file
# again: they get the same folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELVANE_ARM64_PREFIX VELVANE_ARM64_GST_ROOT)

if(VELVANE_ARM64_GST_ROOT)
  # pkg-config reads the private root only, and puts the root before the
  # paths its files name.
  set(ENV{PKG_CONFIG_LIBDIR}
      ${VELVANE_ARM64_GST_ROOT}/usr/lib/${VELVANE_CROSS_TRIPLE}/pkgconfig:${VELVANE_ARM64_GST_ROOT}/usr/share/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${VELVANE_ARM64_GST_ROOT})
  # The linker finds there the libraries that GStreamer's libraries need.
  set(velvane_rpath_link
      "-Wl,-rpath-link,${VELVANE_ARM64_GST_ROOT}/usr/lib/${VELVANE_CROSS_TRIPLE}:${VELVANE_ARM64_GST_ROOT}/lib/${VELVANE_CROSS_TRIPLE}")
  set(CMAKE_EXE_LINKER_FLAGS_INIT ${velvane_rpath_link})
  set(CMAKE_SHARED_LINKER_FLAGS_INIT ${velvane_rpath_link})
  set(CMAKE_MODULE_LINKER_FLAGS_INIT ${velvane_rpath_link})
else()
  # pkg-config reads the arm64 multiarch folders only.
  set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${VELVANE_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
endif()

find_program(VELVANE_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64)
if(VELVANE_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELVANE_QEMU_AARCH64} -L /usr/${VELVANE_CROSS_TRIPLE})
  if(VELVANE_ARM64_GST_ROOT)
    # The loader finds GStreamer's libraries, and theirs, in the private root.
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E
         "LD_LIBRARY_PATH=${VELVANE_ARM64_GST_ROOT}/usr/lib/${VELVANE_CROSS_TRIPLE}:${VELVANE_ARM64_GST_ROOT}/lib/${VELVANE_CROSS_TRIPLE}")
  endif()
endif()
