#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages with cpack, checks their control fields,
# declared dependencies and file lists, unpacks them with dpkg -x into a
# scratch folder and runs the program, a C program built from there and,
# when the GStreamer plug-in is built (GST=ON), gst-inspect-1.0 and a
# pipeline on the unpacked plug-in.
#   deb_test.sh BUILD_DIR SCRATCH_DIR C_COMPILER VERSION GST
set -euo pipefail
build=$1 scratch=$2 cc=$3 version=$4 gst=${5:-OFF}
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
# grep that reads all of its input: with pipefail, grep -q quitting early
# would fail the pipeline when the writer then dies of SIGPIPE.
has() { grep "$@" > /dev/null; }

rm -rf "$scratch"
mkdir -p "$scratch"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" > "$scratch/cpack.log" \
  || { cat "$scratch/cpack.log"; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$scratch/out/velvane_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb (cpack made: $(ls "$scratch/out"))"

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = velvane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no maintainer or description"
depends=$(field Depends)
echo "Depends: $depends"
# What the program and the library link: found by dpkg-shlibdeps, not typed in.
packages=$(tr ',' '\n' <<< "$depends" | sed 's/(.*)//; s/|.*//' | tr -d ' ')
for needed in libc6 libpng16-16 libstdc++6 libgcc-s1; do
  grep -Fqx "$needed" <<< "$packages" || fail "Depends lacks $needed"
done
# Every dependency is a package of this distribution, as installed here.
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | has "install ok installed" \
    || fail "dependency $package is not a package of this machine"
done
dpkg-deb --ctrl-tarfile "$deb" | tar -t | has '^\./shlibs$' || fail "no shlibs file"
dpkg-deb -I "$deb" shlibs | has "^libvelvane 1 velvane (= $version)" || fail "shlibs: $(dpkg-deb -I "$deb" shlibs)"
dpkg-deb -I "$deb" postinst | has '^[[:space:]]*ldconfig' || fail "postinst runs no ldconfig"
# Description lines as dpkg shows them: none longer than 80 columns.
dpkg-deb -f "$deb" Description | awk 'length > 80 { bad = 1 } END { exit bad }' \
  || fail "description lines longer than 80 columns"

echo "== file list"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort > "$scratch/files"
cat "$scratch/files"
grep -v '^/usr/' "$scratch/files" && fail "files outside /usr"
for f in /usr/bin/velvane /usr/include/velvane/velvane.h /usr/share/man/man1/velvane.1.gz; do
  grep -qx "$f" "$scratch/files" || fail "$f is not in the package"
done
for f in libvelvane.so.$version libvelvane.so.1 libvelvane.so libvelvane.a pkgconfig/velvane.pc \
         cmake/velvane/velvaneConfig.cmake cmake/velvane/velvaneTargets.cmake; do
  grep -Eq "^/usr/lib/([a-z0-9_-]+/)?$f$" "$scratch/files" || fail "$f is not in the package"
done
# Nothing else: no plug-in module, no tests, no benchmarks.
others=$(grep -Ev '^/usr/(bin/velvane|include/velvane/velvane\.h|share/man/man1/velvane\.1\.gz|lib/([a-z0-9_-]+/)?(libvelvane\.(a|so(\.1(\.[0-9]+\.[0-9]+)?)?)|pkgconfig/velvane\.pc|cmake/velvane/velvane(Config|ConfigVersion|Targets(-[a-z]+)?)\.cmake))$' \
         "$scratch/files" || true)
[ -z "$others" ] || fail "unexpected files in the package: $others"

echo "== unpacked"
root=$scratch/root
dpkg -x "$deb" "$root"
"$root/usr/bin/velvane" --version | has -x "velvane $version" || fail "velvane --version"
# One 16x8 frame through the unpacked program.
{
  printf 'YUV4MPEG2 W16 H8 F25:1 Ip C420jpeg\nFRAME\n'
  head -c $((16 * 8 + 2 * 8 * 4)) /dev/zero | tr '\0' '\200'
} > "$scratch/in.y4m"
"$root/usr/bin/velvane" -q -f uyvy "$scratch/in.y4m" "$scratch/out.uyvy"
[ "$(stat -c %s "$scratch/out.uyvy")" -eq $((16 * 8 * 2)) ] || fail "output size"
[ -z "$(tr -d '\200' < "$scratch/out.uyvy")" ] || fail "a flat frame did not stay flat"
# A C program against the unpacked library, found through its relocatable .pc file.
pcdir=$(dirname "$(find "$root/usr/lib" -name velvane.pc)")
export PKG_CONFIG_PATH=$pcdir
libdir=$(pkg-config --variable=libdir velvane)
[ "$(cd "$libdir" && pwd -P)" = "$(cd "$pcdir/.." && pwd -P)" ] || fail "pc libdir $libdir"
# shellcheck disable=SC2046
"$cc" -std=c99 "$here/consumer/convert_frame.c" -o "$scratch/from_package" \
  $(pkg-config --cflags --libs velvane) -Wl,-rpath,"$libdir"
"$scratch/from_package"

if [ "$gst" = ON ]; then
  echo "== gstreamer1.0-velvane"
  gdeb=$scratch/out/gstreamer1.0-velvane_${version}_${arch}.deb
  [ -f "$gdeb" ] || fail "no $gdeb (cpack made: $(ls "$scratch/out"))"
  gfield() { dpkg-deb -f "$gdeb" "$1"; }
  [ "$(gfield Package)" = gstreamer1.0-velvane ] || fail "Package: $(gfield Package)"
  [ "$(gfield Version)" = "$version" ] || fail "Version: $(gfield Version)"
  [ "$(gfield Section)" = video ] || fail "Section: $(gfield Section)"
  gdepends=$(gfield Depends)
  echo "Depends: $gdepends"
  tr ',' '\n' <<< "$gdepends" | sed 's/^ *//' | has -Fx "velvane (= $version)" \
    || fail "gstreamer1.0-velvane does not depend on velvane (= $version)"
  gpackages=$(tr ',' '\n' <<< "$gdepends" | sed 's/(.*)//; s/|.*//' | tr -d ' ')
  for needed in libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 libglib2.0-0; do
    grep -Fqx "$needed" <<< "$gpackages" || fail "gstreamer1.0-velvane's Depends lacks $needed"
  done
  gfield Description | sed -n 1p | has GStreamer || fail "summary: $(gfield Description | sed -n 1p)"
  gfield Description | awk 'length > 80 { bad = 1 } END { exit bad }' \
    || fail "description lines longer than 80 columns"
  # The module alone, in the system's GStreamer plug-in folder.
  gfiles=$(dpkg-deb -c "$gdeb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')
  [ "$gfiles" = "$(pkg-config --variable=pluginsdir gstreamer-1.0)/libgstvelvane.so" ] \
    || fail "gstreamer1.0-velvane holds $gfiles"
  dpkg -x "$gdeb" "$root"
  plugin_dir=$root$(dirname "$gfiles")
  # The registry of this test only; the plug-in from the unpacked tree only,
  # with the library beside it found through the module's run path.
  # The variable users set, not the versioned one that would take precedence.
  unset GST_PLUGIN_PATH_1_0
  export GST_REGISTRY_1_0=$scratch/registry.bin GST_PLUGIN_PATH=$plugin_dir
  gst-inspect-1.0 velvane > "$scratch/inspect.txt" || fail "gst-inspect-1.0 finds no velvane"
  grep -Eq "Filename +$plugin_dir/libgstvelvane\.so" "$scratch/inspect.txt" \
    || fail "gst-inspect-1.0 shows another module: $(grep Filename "$scratch/inspect.txt")"
  grep -Eq "Version +$version" "$scratch/inspect.txt" || fail "plug-in version"
  grep -Eq '^ +mode +:' "$scratch/inspect.txt" || fail "no mode property"
  # Under a time limit: gst-launch-1.0 can wait for ever after an error
  # posted as the pipeline starts.
  status=0
  timeout -k 10 60 gst-launch-1.0 -q videotestsrc num-buffers=2 \
    ! video/x-raw,format=I420,width=16,height=8 ! velvane ! video/x-raw,format=UYVY \
    ! filesink location="$scratch/unpacked.uyvy" < /dev/null || status=$?
  [ $status -ne 124 ] && [ $status -ne 137 ] \
    || fail "a pipeline through the unpacked plug-in did not end within 60 s"
  [ $status -eq 0 ] && [ "$(stat -c %s "$scratch/unpacked.uyvy")" -eq $((2 * 16 * 8 * 2)) ] \
    || fail "a pipeline through the unpacked plug-in"
fi
echo "Debian package: all checks passed"
