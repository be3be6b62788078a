#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds for 32-bit Windows and runs those tests under Wine on a
# virtual display: frames against the native build's bytes, the test host
# driving the real TAMRO_Velvane.vdf, the real dialog clicked and typed into
# as a user would, the plug-in's exports and imports, and the download, whose
# unzipped plug-in the test host loads. Writes a picture of the dialog to
# build/windows/dialog.png.
#
#   scripts/test-windows.sh [NATIVE_BUILD_DIR]   (default build/release)
#
# The native folder is configured as every script configures build/release
# (scripts/configure-release.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release}
out=build/windows

bash scripts/install-deps.sh

# What the native build makes of the same frames, and the demo clip.
bash scripts/configure-release.sh "$native"
cmake --build "$native" -j "$(nproc)" --target velvane_wine_reference
mkdir -p "$out"
"$native/tests/windows/velvane_wine_reference" "$out/native-frame-digests.txt" "$out/demo-frames.yuv"

bash scripts/build-windows.sh "$out"

rm -f "$out/dialog.bmp" "$out/dialog.png"
bash scripts/wine-session.sh "$out/wineprefix" \
  ctest --test-dir "$out" --output-on-failure --no-tests=error

ffmpeg -loglevel error -y -i "$out/dialog.bmp" "$out/dialog.png"
echo "Picture of the dialog: $out/dialog.png"
