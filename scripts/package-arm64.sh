#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the arm64 Debian packages (libvelvane1, libvelvane-dev, velvane,
# gstreamer1.0-velvane) on this amd64 Debian machine with Debian's cross
# compiler, and has lintian check them: no error, no warning.
#
#   scripts/package-arm64.sh [OUT_DIR]   (default build/arm64-deb)
#
# The packages and lintian's report (lintian.txt) land in OUT_DIR, built by
# dpkg-buildpackage -a arm64 from a copy of the source tree in
# OUT_DIR/velvane. GStreamer's arm64 development packages cannot be
# installed beside the amd64 ones, so the build takes them from the private
# root that scripts/arm64-gst-root.sh unpacks (build profile
# pkg.velvane.gst-root, debian/control); dpkg-buildpackage checks every
# other build dependency as installed for arm64 or for this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/arm64-deb}

bash scripts/install-deps.sh
command -v aarch64-linux-gnu-g++ >/dev/null || { echo "no aarch64-linux-gnu-g++ (g++-aarch64-linux-gnu)" >&2; exit 1; }
gst_root=$(bash scripts/arm64-gst-root.sh)
# The build dependencies that the profile drops, checked against the root.
dropped=0
while read -r name relation version; do
  file=$(awk -F_ -v n="$name" '$1 == n' "$gst_root/debs.list")
  [ -n "$file" ] || { echo "the arm64 root has no $name" >&2; exit 1; }
  have=$(dpkg-deb -f "$gst_root/debs/$file" Version)
  dpkg --compare-versions "$have" "$relation" "$version" ||
    { echo "the arm64 root has $name $have; debian/control asks for ($relation $version)" >&2; exit 1; }
  dropped=$((dropped + 1))
done < <(sed -n 's/^[[:space:]]*\([a-z0-9.+-]*\) (\([<>=]*\) \([^)]*\)) <!pkg\.velvane\.gst-root>.*/\1 \2 \3/p' \
           debian/control)
[ "$dropped" -gt 0 ] || { echo "debian/control drops no versioned build dependency under pkg.velvane.gst-root" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/velvane"
out=$(cd "$out" && pwd)
# dpkg-buildpackage builds in the tree it is given and writes the packages
# beside it: a copy keeps the work tree clean.
tar --exclude=./build --exclude=./.git --exclude=./demo-out -cf - . | tar -C "$out/velvane" -xf -

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
jobs=${VELVANE_JOBS:-$(nproc)}
[ "$jobs" -le 4 ] || jobs=4
# The packages' build runs no tests (debian/rules): nocheck, and Debian's
# cross profile, say so to debhelper.
(cd "$out/velvane" && VELVANE_GST_ROOT=$gst_root DEB_BUILD_OPTIONS="parallel=$jobs nocheck" \
  CC=aarch64-linux-gnu-gcc CXX=aarch64-linux-gnu-g++ \
  dpkg-buildpackage -a arm64 -Pcross,nocheck,pkg.velvane.gst-root -b -us -uc) >"$out/build.log" 2>&1 ||
  { tail -n 40 "$out/build.log"; echo "dpkg-buildpackage -a arm64 failed (log: $out/build.log)" >&2; exit 1; }

changes=$out/velvane_${version}_arm64.changes
status=0
lintian --fail-on error,warning --tag-display-limit 0 "$changes" >"$out/lintian.txt" 2>&1 || status=$?
if [ $status -ne 0 ] || grep -qE '^[EW]: ' "$out/lintian.txt"; then
  cat "$out/lintian.txt"
  echo "lintian reports errors or warnings (exit status $status)" >&2
  exit 1
fi
ls "$out"/*_"${version}"_arm64.deb
