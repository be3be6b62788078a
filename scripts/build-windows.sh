#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds for 32-bit Windows with MinGW-w64 into build/windows (or the
# folder given): the libraries, the plug-in, the tests that run under Wine,
# and the download, velvane-<version>-win32.zip (the plug-in, readme.txt and
# LICENSE.txt). Further arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/windows}
shift $(( $# > 0 ? 1 : 0 ))

bash scripts/install-deps.sh

cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVELVANE_WERROR=ON -DVELVANE_BUILD_TOOLS=OFF "$@"
cmake --build "$out" -j "$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$out/CMakeCache.txt")
echo "Plug-in: $out/host/TAMRO_Velvane.vdf; download: $out/velvane-$version-win32.zip"
