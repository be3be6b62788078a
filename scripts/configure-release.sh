#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures the optimised GCC build that the scripts share, build/release
# (or the folder given, relative to the caller's folder): warnings as errors
# and the benchmarks on, with the same compilers whichever script comes
# first, so that no script's configure undoes another's.
#
#   scripts/configure-release.sh [BUILD_DIR]
#
# A folder configured with other compilers or another generator is first
# emptied of its cache: CMake would drop that cache by itself, and with it
# every option given on the same command line, keeping its defaults instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build/release}

cc=$(command -v gcc)
cxx=$(command -v g++)

cached() {  # NAME: the value of NAME in the folder's cache, or nothing
  sed -n "s/^$1:[A-Z]*=//p" "$dir/CMakeCache.txt"
}
if [ -f "$dir/CMakeCache.txt" ] &&
  { [ "$(cached CMAKE_C_COMPILER)" != "$cc" ] || [ "$(cached CMAKE_CXX_COMPILER)" != "$cxx" ] ||
    [ "$(cached CMAKE_GENERATOR)" != Ninja ]; }; then
  echo "configure-release.sh: $dir was configured with other compilers or another generator; configuring it afresh" >&2
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELVANE_WERROR=ON \
  -DVELVANE_BUILD_BENCH=ON -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx"
