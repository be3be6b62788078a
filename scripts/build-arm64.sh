#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit ARM Linux with Debian's aarch64 cross compiler into
# build/arm64 (or the folder given): the library, the command-line converter,
# the GStreamer element and the tests that scripts/test-arm64.sh runs under
# emulation. GoogleTest is built first from Debian's sources
# (/usr/src/googletest) with the same compiler; the element builds against
# the private root of Debian's arm64 GStreamer that scripts/arm64-gst-root.sh
# makes (build/arm64-gst-root). Left out: the plug-in, a Windows module
# whose native build only serves the x86 tests. Further arguments go to
# CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/arm64}
shift $(( $# > 0 ? 1 : 0 ))
jobs=${VELVANE_JOBS:-$(nproc)}

bash scripts/install-deps.sh

toolchain=$PWD/cmake/aarch64-linux-gnu.cmake
gst_root=$(bash scripts/arm64-gst-root.sh)
gtest=$(mkdir -p "$out" && cd "$out" && pwd)/googletest
cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
cmake --build "$gtest/build" -j "$jobs" --target install >/dev/null

cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DVELVANE_ARM64_PREFIX="$gtest/install" -DCMAKE_PREFIX_PATH="$gtest/install" \
  -DVELVANE_ARM64_GST_ROOT="$gst_root" \
  -DCMAKE_BUILD_TYPE=Release -DVELVANE_WERROR=ON -DVELVANE_BUILD_GST=ON -DVELVANE_BUILD_HOST=OFF "$@"
cmake --build "$out" -j "$jobs"
