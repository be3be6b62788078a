#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Run by deb_test.sh inside the scratch root, as root, in a clean
# environment: installs the packages with apt, as a user would, and uses
# them with no run path, LD_LIBRARY_PATH, PKG_CONFIG_PATH, CMAKE_PREFIX_PATH
# or GST_PLUGIN_PATH: the program, C programs built from the library guide's example
# and the consumer/ sources through pkg-config and find_package, and a
# pipeline through the element in the system's plug-in folder. Then removes
# them again.
#   deb_installed_checks.sh SCRATCH_DIR C_COMPILER VERSION LIB_DEB DEV_DEB PROGRAM_DEB GST_DEB
set -euo pipefail
scratch=$1 cc=$2 version=$3
shift 3
debs=("$@")
packages=(libvelvane1 libvelvane-dev velvane gstreamer1.0-velvane)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=/usr/lib/$multiarch
work=$scratch/installed
mkdir -p "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }
# grep that reads all of its input: with pipefail, grep -q quitting early
# would fail the pipeline when the writer then dies of SIGPIPE.
has() { grep "$@" > /dev/null; }

echo "== apt install"
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | has 'install ok installed'; then
    fail "$package was installed before the test"
  fi
done
dpkg-query -W -f='${Package}\n' | sort > "$work/before"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  "${debs[@]}" > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
# Every dependency is a package of this distribution that the machine has.
dpkg-query -W -f='${Package}\n' | sort > "$work/after"
added=$(comm -13 "$work/before" "$work/after" | tr '\n' ' ')
[ "$added" = "$(printf '%s\n' "${packages[@]}" | sort | tr '\n' ' ')" ] \
  || fail "apt installed $added"
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status} ${Version}' "$package" | has -x "install ok installed $version" \
    || fail "$package is not installed at $version"
done
# The trigger ran ldconfig: the loader's cache knows the library.
cached=$(ldconfig -p | sed -n 's/^[[:space:]]*libvelvane\.so\.1 (.*) => //p')
[ -n "$cached" ] && [ "$(realpath "$cached")" = "$(realpath "$libdir/libvelvane.so.1")" ] \
  || fail "the loader's cache has no libvelvane.so.1 of the package: ${cached:-none}"

echo "== the program"
velvane --version | has -x "velvane $version" || fail "velvane --version: $(velvane --version)"
[ "$(man -w velvane)" = /usr/share/man/man1/velvane.1.gz ] || fail "man finds no velvane page"
# One flat 16x8 frame through the program stays flat.
{
  printf 'YUV4MPEG2 W16 H8 F25:1 Ip C420jpeg\nFRAME\n'
  head -c $((16 * 8 + 2 * 8 * 4)) /dev/zero | tr '\0' '\200'
} > "$work/in.y4m"
velvane -q -f uyvy "$work/in.y4m" "$work/out.uyvy"
[ "$(stat -c %s "$work/out.uyvy")" -eq $((16 * 8 * 2)) ] || fail "output size"
[ -z "$(tr -d '\200' < "$work/out.uyvy")" ] || fail "a flat frame did not stay flat"

# Each program needs libvelvane.so.1, has no run path and runs.
run_linked() {
  readelf -d "$1" | has 'NEEDED.*\[libvelvane\.so\.1\]' || fail "$1 does not need libvelvane.so.1"
  if readelf -d "$1" | has -E 'R(UN)?PATH'; then fail "$1 has a run path"; fi
  "$1" || fail "$1 failed"
}

echo "== pkg-config"
[ "$(pkg-config --modversion velvane)" = "$version" ] || fail "velvane.pc's version"
[ "$(realpath "$(pkg-config --variable=libdir velvane)")" = "$libdir" ] \
  || fail "velvane.pc's libdir is $(pkg-config --variable=libdir velvane)"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror "$scratch/readme_example.c" -o "$work/readme_example" \
  $(pkg-config --cflags --libs velvane)
run_linked "$work/readme_example"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -pedantic-errors -Werror "$scratch/consumer/convert_frame.c" \
  -o "$work/pc_shared" $(pkg-config --cflags --libs velvane)
run_linked "$work/pc_shared"

echo "== find_package"
cmake -S "$scratch/consumer" -B "$work/consumer" -G Ninja -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_BUILD_TYPE=Release -DREADME_EXAMPLE="$scratch/readme_example.c" > "$work/consumer.log" 2>&1 \
  && cmake --build "$work/consumer" >> "$work/consumer.log" 2>&1 \
  || { cat "$work/consumer.log"; fail "the consumer project does not build"; }
run_linked "$work/consumer/convert_frame_shared"
run_linked "$work/consumer/readme_example"
"$work/consumer/convert_frame_static"
if readelf -d "$work/consumer/convert_frame_static" | has libvelvane; then
  fail "the static build needs libvelvane.so"
fi

echo "== the element"
plugin=$libdir/gstreamer-1.0/libgstvelvane.so
# A registry of this test's own; the system's plug-in folder only.
export GST_REGISTRY_1_0=$work/registry.bin
gst-inspect-1.0 velvane > "$work/inspect.txt" || fail "gst-inspect-1.0 finds no velvane"
module=$(sed -n 's/^ *Filename *//p' "$work/inspect.txt")
[ -n "$module" ] && [ "$(realpath "$module")" = "$(realpath "$plugin")" ] \
  || fail "gst-inspect-1.0 shows another module: ${module:-none}"
grep -Eq "Version +$version\$" "$work/inspect.txt" || fail "the element's version"
# Under a time limit: gst-launch-1.0 can wait for ever after an error
# posted as the pipeline starts.
status=0
timeout -k 10 60 gst-launch-1.0 -q videotestsrc num-buffers=2 \
  ! video/x-raw,format=I420,width=16,height=8 ! velvane ! video/x-raw,format=UYVY \
  ! filesink location="$work/pipeline.uyvy" < /dev/null || status=$?
[ $status -ne 124 ] && [ $status -ne 137 ] || fail "the pipeline did not end within 60 s"
[ $status -eq 0 ] && [ "$(stat -c %s "$work/pipeline.uyvy")" -eq $((2 * 16 * 8 * 2)) ] \
  || fail "the pipeline through the installed element (exit status $status)"

echo "== without the loader's cache"
# The library sits where the loader looks by itself.
rm /etc/ld.so.cache
run_linked "$work/readme_example"

echo "== apt purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${packages[@]}" > "$work/purge.log" 2>&1 \
  || { cat "$work/purge.log"; fail "apt-get purge"; }
for f in "$libdir/libvelvane.so.1" "$libdir/libvelvane.so" /usr/bin/velvane "$plugin" \
         /usr/include/velvane /usr/share/doc/libvelvane1; do
  [ ! -e "$f" ] || fail "$f is left after purge"
done
if ldconfig -p | has libvelvane; then fail "the loader's cache still has libvelvane"; fi
echo "scratch root: all checks passed"
