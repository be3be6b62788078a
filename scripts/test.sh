#!/usr/bin/env bash
# Builds everything and runs every test twice: an optimised GCC build, and a
# Clang build under AddressSanitizer and UndefinedBehaviorSanitizer that also
# runs the fuzz targets for a bounded time. Between the two, the 32-bit
# Windows cross build runs its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)

echo "== release build (g++)"
bash scripts/configure-release.sh build/release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure --no-tests=error -j "$jobs"

echo "== 32-bit Windows build (MinGW-w64), tested under Wine"
bash scripts/test-windows.sh build/release

echo "== sanitizer build (clang++, address + undefined)"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELVANE_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELVANE_BUILD_FUZZERS=ON \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$jobs"
