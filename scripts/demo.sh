#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the command-line converter and runs its demo: a synthetic interlaced
# clip converted in all four modes, with a PNG per mode and a side-by-side
# comparison, written to demo-out/ (or the folder given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-demo-out}

bash scripts/install-deps.sh

bash scripts/configure-release.sh build/release
cmake --build build/release -j "$(nproc)" --target velvane
build/release/tools/velvane --demo "$out"
echo "Demo written to $out/ (side-by-side picture: $out/side-by-side.png)"
