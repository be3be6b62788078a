#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch prefix, checks what went where, and
# builds the C program in consumer/ against that copy twice: through
# pkg-config (shared and static library) and through find_package. When
# the GStreamer plug-in is built (GST=ON), gst-inspect-1.0 finds it there.
#   install_test.sh BUILD_DIR SCRATCH_DIR C_COMPILER GST
set -euo pipefail
build=$1 scratch=$2 cc=$3 gst=${4:-OFF}
here=$(cd "$(dirname "$0")" && pwd)
prefix=$scratch/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }
# grep that reads all of its input: with pipefail, grep -q quitting early
# would fail the pipeline when the writer then dies of SIGPIPE.
has() { grep "$@" > /dev/null; }

rm -rf "$scratch"
mkdir -p "$scratch"
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"

echo "== installed files"
libdir=$(cd "$prefix" && ls -d lib*/ | head -n 1)
libdir=${libdir%/}
for f in bin/velvane include/velvane/velvane.h share/man/man1/velvane.1.gz \
         "$libdir/libvelvane.so.1.3.0" "$libdir/libvelvane.a" \
         "$libdir/pkgconfig/velvane.pc" "$libdir/cmake/velvane/velvaneConfig.cmake" \
         "$libdir/cmake/velvane/velvaneConfigVersion.cmake" \
         "$libdir/cmake/velvane/velvaneTargets.cmake"; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
[ "$(readlink "$prefix/$libdir/libvelvane.so.1")" = libvelvane.so.1.3.0 ] || fail "libvelvane.so.1 link"
[ "$(readlink "$prefix/$libdir/libvelvane.so")" = libvelvane.so.1 ] || fail "libvelvane.so link"
readelf -d "$prefix/$libdir/libvelvane.so.1.3.0" | has 'SONAME.*\[libvelvane\.so\.1\]' \
  || fail "SONAME is not libvelvane.so.1"
# Only the C interface is exported.
others=$(nm -D --defined-only "$prefix/$libdir/libvelvane.so.1.3.0" | awk '{print $3}' \
         | grep -v '^velvane_' || true)
[ -z "$others" ] || fail "the shared library exports more than velvane_*: $others"
# Nothing of the build tree leaks into the installed files.
if grep -rlI "$(cd "$build" && pwd)" "$prefix/$libdir" "$prefix/include"; then
  fail "installed files name the build tree"
fi

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig

echo "== man page covers every option of --help"
"$prefix/bin/velvane" --version | has -x "velvane $(pkg-config --modversion velvane)" \
  || fail "program and library versions differ"
man=$(gzip -dc "$prefix/share/man/man1/velvane.1.gz" | sed 's/\\-/-/g')
for option in $("$prefix/bin/velvane" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
  grep -q -- "$option" <<< "$man" || fail "the man page does not describe $option"
done

echo "== pkg-config"
cflags=$(pkg-config --cflags velvane)
pc_libdir=$(pkg-config --variable=libdir velvane)
[ "$(cd "$pc_libdir" && pwd -P)" = "$(cd "$prefix/$libdir" && pwd -P)" ] \
  || fail "velvane.pc's libdir $pc_libdir is not the installed one"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -pedantic-errors -Werror $cflags "$here/consumer/convert_frame.c" \
  -o "$scratch/pc_shared" $(pkg-config --libs velvane) -Wl,-rpath,"$pc_libdir"
"$scratch/pc_shared"
readelf -d "$scratch/pc_shared" | has 'NEEDED.*libvelvane\.so\.1' || fail "not linked to libvelvane.so.1"
# The archive with what Libs.private says it needs, through the C compiler's linker.
# shellcheck disable=SC2046
"$cc" -std=c99 $cflags "$here/consumer/convert_frame.c" -o "$scratch/pc_static" \
  "$pc_libdir/libvelvane.a" $(pkg-config --static --libs-only-l velvane | sed 's/-lvelvane//')
"$scratch/pc_static"
if readelf -d "$scratch/pc_static" | has 'libvelvane'; then fail "static build needs libvelvane.so"; fi

echo "== the example program of docs/library.md"
awk '/^## A first program/ { inside = 1 } inside && /^```c$/ { code = 1; next }
     code && /^```$/ { exit } code { print }' "$here/../../docs/library.md" > "$scratch/library_example.c"
[ -s "$scratch/library_example.c" ] || fail "no C example under \"A first program\" in docs/library.md"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror "$scratch/library_example.c" -o "$scratch/library_example" \
  $(pkg-config --cflags --libs velvane) -Wl,-rpath,"$pc_libdir"
"$scratch/library_example"

echo "== find_package"
cmake -S "$here/consumer" -B "$scratch/consumer" -G Ninja -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release > "$scratch/consumer.log"
cmake --build "$scratch/consumer" >> "$scratch/consumer.log"
"$scratch/consumer/convert_frame_shared"
"$scratch/consumer/convert_frame_static"

if [ "$gst" = ON ]; then
  echo "== the GStreamer plug-in"
  # GStreamer's plug-in folder, as under its own prefix (/usr on Debian).
  gst_prefix=$(pkg-config --variable=prefix gstreamer-1.0)
  gst_plugins=$(pkg-config --variable=pluginsdir gstreamer-1.0)
  plugin_dir=$prefix${gst_plugins#"$gst_prefix"}
  [ -f "$plugin_dir/libgstvelvane.so" ] || fail "no libgstvelvane.so in $plugin_dir"
  # The variable users set, not the versioned one that would take precedence.
  unset GST_PLUGIN_PATH_1_0
  export GST_REGISTRY_1_0=$scratch/registry.bin GST_PLUGIN_PATH=$plugin_dir
  gst-inspect-1.0 velvane > "$scratch/inspect.txt" || fail "gst-inspect-1.0 finds no velvane"
  grep -Eq "Filename +$plugin_dir/libgstvelvane\.so" "$scratch/inspect.txt" \
    || fail "gst-inspect-1.0 shows another module: $(grep Filename "$scratch/inspect.txt")"
fi
echo "library install: all checks passed"
