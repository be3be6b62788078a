#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from a copy of the source tree with
# dpkg-buildpackage, has lintian check them (no error, no warning), checks
# their control fields, dependencies, file lists and copyright files, then
# installs them with apt into a scratch root and uses them there
# (deb_installed_checks.sh). The scratch root is an overlay over this
# machine's root in a mount namespace of its own: what apt installs lands in
# the overlay, and the machine itself is left as it was.
#
# With arm64 as ARCH, it builds the arm64 packages with
# scripts/package-arm64.sh (Debian's cross compiler) and makes the same
# checks of them; then, instead of installing them, it unpacks them into a
# scratch folder and runs from there under qemu-aarch64-static: the
# program, the library guide's example built against the packaged
# development files, and gst-inspect-1.0 on the packaged element.
#   deb_test.sh SOURCE_DIR SCRATCH_DIR C_COMPILER VERSION [ARCH]
# Exits 77 (skipped, with the reason) where the machine lacks what a step
# needs.
set -euo pipefail
source_dir=$(cd "$1" && pwd) scratch=$2 cc=$3 version=$4
native=$(dpkg --print-architecture)
arch=${5:-$native}
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
# grep that reads all of its input: with pipefail, grep -q quitting early
# would fail the pipeline when the writer then dies of SIGPIPE.
has() { grep "$@" > /dev/null; }

for tool in dpkg-buildpackage dpkg-checkbuilddeps dh lintian; do
  command -v "$tool" > /dev/null || skip "no $tool (scripts/install-deps.sh installs it)"
done
multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2> /dev/null)
nm=nm
if [ "$arch" != "$native" ]; then
  [ "$arch" = arm64 ] || fail "no cross build for $arch"
  for tool in aarch64-linux-gnu-g++ aarch64-linux-gnu-nm qemu-aarch64-static; do
    command -v "$tool" > /dev/null || skip "no $tool (scripts/install-deps.sh installs it)"
  done
  nm=aarch64-linux-gnu-nm
fi

rm -rf "$scratch"
mkdir -p "$scratch/src/velvane"
scratch=$(cd "$scratch" && pwd)
src=$scratch/src/velvane
# dpkg-buildpackage builds in the tree it is given and writes the packages
# beside it: a copy keeps the work tree and its parent clean.
if [ "$arch" = "$native" ]; then
  tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -
else
  # The script copies the tree into the folder, builds there and has
  # lintian check the packages, as below.
  echo "== scripts/package-arm64.sh"
  VELVANE_JOBS=4 bash "$source_dir/scripts/package-arm64.sh" "$scratch/src" > "$scratch/package.log" 2>&1 \
    || { tail -n 40 "$scratch/package.log"; fail "scripts/package-arm64.sh failed"; }
fi

echo "== changelog"
changelog_version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version) \
  || fail "no version in debian/changelog"
[ "$changelog_version" = "$version" ] \
  || fail "debian/changelog is at $changelog_version, the project at $version"

if [ "$arch" = "$native" ]; then
  echo "== dpkg-buildpackage"
  missing=$(cd "$src" && dpkg-checkbuilddeps 2>&1) || skip "build dependencies missing: $missing"
  # Beside the other tests: at most 4 jobs.
  jobs=$(nproc)
  [ "$jobs" -le 4 ] || jobs=4
  (cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -us -uc) \
    > "$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log"; fail "dpkg-buildpackage failed"; }
fi
changes=$scratch/src/velvane_${version}_${arch}.changes
[ -f "$changes" ] || fail "no $changes"
deb() { echo "$scratch/src/$1_${version}_${arch}.deb"; }

echo "== lintian"
status=0
lintian --fail-on error,warning --tag-display-limit 0 "$changes" > "$scratch/lintian.txt" 2>&1 \
  || status=$?
cat "$scratch/lintian.txt"
if [ $status -ne 0 ] || has -E '^[EW]: ' "$scratch/lintian.txt"; then
  fail "lintian reports errors or warnings (exit status $status)"
fi

echo "== control fields"
maintainer=$(sed -n 's/^Maintainer: //p' "$src/debian/control")
for package in libvelvane1 libvelvane-dev velvane gstreamer1.0-velvane; do
  file=$(deb "$package")
  [ -f "$file" ] || fail "no $file"
  for pair in "Package=$package" "Version=$version" "Architecture=$arch" "Maintainer=$maintainer"; do
    value=$(dpkg-deb -f "$file" "${pair%%=*}")
    [ "$value" = "${pair#*=}" ] || fail "$package: ${pair%%=*}: $value"
  done
done

# Each package's Depends, one name a line, with the version constraint.
depends() { dpkg-deb -f "$(deb "$1")" Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//'; }
depends libvelvane-dev | has -Fx "libvelvane1 (= $version)" \
  || fail "libvelvane-dev does not depend on libvelvane1 (= $version): $(depends libvelvane-dev)"
# What the binaries link, found by dpkg-shlibdeps rather than typed in.
while read -r package needed; do
  names=$(depends "$package" | sed 's/ *(.*//; s/ *|.*//')
  for name in $needed; do
    grep -Fqx "$name" <<< "$names" || fail "$package's Depends lacks $name: $(depends "$package")"
  done
done <<'EOF'
libvelvane1 libc6 libstdc++6 libgcc-s1
velvane libc6 libstdc++6 libpng16-16
gstreamer1.0-velvane libvelvane1 libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 libglib2.0-0
EOF
# The element asks for GStreamer's libraries at least at the versions the
# build depends on for their development files, as their symbols files
# tell dpkg-shlibdeps to.
while read -r dev runtime; do
  need=$(sed -n "s/^[[:space:]]*${dev//./\\.} (>= \([^)]*\)).*/\1/p" "$src/debian/control")
  [ -n "$need" ] || fail "debian/control names no version of $dev"
  got=$(depends gstreamer1.0-velvane | sed -n "s/^${runtime//./\\.} (>= \(.*\))\$/\1/p")
  dpkg --compare-versions "${got:-0}" ge "$need" \
    || fail "gstreamer1.0-velvane depends on $runtime (>= ${got:-any}), below $dev (>= $need)"
done <<'EOF'
libgstreamer1.0-dev libgstreamer1.0-0
libgstreamer-plugins-base1.0-dev libgstreamer-plugins-base1.0-0
EOF

lib=$(deb libvelvane1)
dpkg-deb -I "$lib" shlibs | has -x "libvelvane 1 libvelvane1 (>= $version)" \
  || fail "shlibs: $(dpkg-deb -I "$lib" shlibs)"
dpkg-deb -I "$lib" triggers | has -x 'activate-noawait ldconfig' || fail "no ldconfig trigger"
# The symbols file names exactly what the library exports.
mkdir -p "$scratch/unpacked/libvelvane1"
dpkg -x "$lib" "$scratch/unpacked/libvelvane1"
so=$scratch/unpacked/libvelvane1/usr/lib/$multiarch/libvelvane.so.$version
"$nm" -D --defined-only "$so" | awk '{print $3}' | sort > "$scratch/exported"
dpkg-deb -I "$lib" symbols | sed -n 's/^ \([^@ ]*\)@Base .*/\1/p' | sort > "$scratch/symbols"
diff "$scratch/exported" "$scratch/symbols" || fail "the symbols file and the exports differ"
readelf -d "$so" | has 'SONAME.*\[libvelvane\.so\.1\]' || fail "SONAME is not libvelvane.so.1"

echo "== file lists"
while read -r package files; do
  expected=$(for f in $files "/usr/share/doc/$package/changelog.gz" "/usr/share/doc/$package/copyright"; do
               echo "${f//@M@/$multiarch}"; done | sed "s/@V@/$version/" | sort)
  actual=$(dpkg-deb -c "$(deb "$package")" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort)
  [ "$actual" = "$expected" ] || fail "$package holds:
$actual
instead of:
$expected"
done <<'EOF'
libvelvane1 /usr/lib/@M@/libvelvane.so.1 /usr/lib/@M@/libvelvane.so.@V@
libvelvane-dev /usr/include/velvane/velvane.h /usr/lib/@M@/libvelvane.so /usr/lib/@M@/libvelvane.a /usr/lib/@M@/pkgconfig/velvane.pc /usr/lib/@M@/cmake/velvane/velvaneConfig.cmake /usr/lib/@M@/cmake/velvane/velvaneConfigVersion.cmake /usr/lib/@M@/cmake/velvane/velvaneTargets.cmake /usr/lib/@M@/cmake/velvane/velvaneTargets-none.cmake
velvane /usr/bin/velvane /usr/share/man/man1/velvane.1.gz
gstreamer1.0-velvane /usr/lib/@M@/gstreamer-1.0/libgstvelvane.so
EOF
# The element sits where this system's GStreamer looks for plug-ins.
if [ "$arch" = "$native" ]; then
  pluginsdir=$(pkg-config --variable=pluginsdir gstreamer-1.0)
else
  gst_root=$(bash "$source_dir/scripts/arm64-gst-root.sh")
  pluginsdir=$(PKG_CONFIG_LIBDIR=$gst_root/usr/lib/$multiarch/pkgconfig PKG_CONFIG_SYSROOT_DIR= \
               pkg-config --variable=pluginsdir gstreamer-1.0)
fi
[ "$pluginsdir" = "/usr/lib/$multiarch/gstreamer-1.0" ] || fail "GStreamer's plug-in folder is $pluginsdir"
# No binary carries a run path: the loader finds the library by itself.
# Each binary is built for the packages' processor.
machine=$(case "$arch" in amd64) echo 'Advanced Micro Devices X86-64' ;; arm64) echo AArch64 ;; esac)
for package in velvane gstreamer1.0-velvane; do
  dpkg -x "$(deb "$package")" "$scratch/unpacked/$package"
done
for binary in "$so" "$scratch/unpacked/velvane/usr/bin/velvane" \
              "$scratch/unpacked/gstreamer1.0-velvane/usr/lib/$multiarch/gstreamer-1.0/libgstvelvane.so"; do
  if readelf -d "$binary" | has -E 'R(UN)?PATH'; then fail "$binary has a run path"; fi
  [ -z "$machine" ] || readelf -h "$binary" | has -E "^ *Machine: +$machine\$" \
    || fail "$binary is for $(readelf -h "$binary" | sed -n 's/^ *Machine: *//p'), not $arch"
done

echo "== copyright"
for package in libvelvane1 libvelvane-dev velvane gstreamer1.0-velvane; do
  dpkg-deb --fsys-tarfile "$(deb "$package")" | tar -xO "./usr/share/doc/$package/copyright" \
    | cmp - "$src/debian/copyright" || fail "$package's copyright file is not debian/copyright"
done
# debian/copyright says what LICENSE says.
holder=$(sed -n 's/^Copyright (c) //p' "$src/LICENSE")
has -Fx "Copyright: $holder" "$src/debian/copyright" || fail "debian/copyright does not name $holder"
diff <(awk '/^Permission is hereby granted/ { p = 1 } p' "$src/LICENSE") \
     <(awk '/^License: Expat$/ { p = 1; next } p && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next }
            { p = 0 }' "$src/debian/copyright") \
  || fail "the licence text of debian/copyright differs from LICENSE"

if [ "$arch" != "$native" ]; then
  echo "== unpacked, under qemu-aarch64-static"
  # The four packages unpacked into one folder; the C library and the
  # loader from the cross toolchain, GStreamer's libraries and tools from
  # the private arm64 root.
  u=$scratch/unpacked/all
  for package in libvelvane1 libvelvane-dev velvane gstreamer1.0-velvane; do
    dpkg -x "$(deb "$package")" "$u"
  done
  libs=$u/usr/lib/$multiarch
  emulate() {
    timeout -s KILL 120 qemu-aarch64-static -L /usr/aarch64-linux-gnu \
      -E LD_LIBRARY_PATH="$libs:$gst_root/usr/lib/$multiarch:$gst_root/lib/$multiarch" "$@"
  }
  emulate "$u/usr/bin/velvane" --version | has -x "velvane $version" \
    || fail "the packaged velvane --version: $(emulate "$u/usr/bin/velvane" --version 2>&1)"
  # One flat 16x8 frame through the program stays flat.
  {
    printf 'YUV4MPEG2 W16 H8 F25:1 Ip C420jpeg\nFRAME\n'
    head -c $((16 * 8 + 2 * 8 * 4)) /dev/zero | tr '\0' '\200'
  } > "$scratch/in.y4m"
  emulate "$u/usr/bin/velvane" -q -j 1 -f uyvy "$scratch/in.y4m" "$scratch/out.uyvy"
  [ "$(stat -c %s "$scratch/out.uyvy")" -eq $((16 * 8 * 2)) ] || fail "output size"
  [ -z "$(tr -d '\200' < "$scratch/out.uyvy")" ] || fail "a flat frame did not stay flat"
  # The library guide's example, built with the cross compiler against the
  # packaged header and library through their pkg-config file.
  awk '/^## A first program/ { inside = 1 } inside && /^```c$/ { code = 1; next }
       code && /^```$/ { exit } code { print }' "$src/docs/library.md" > "$scratch/readme_example.c"
  [ -s "$scratch/readme_example.c" ] || fail "no C example under \"A first program\" in docs/library.md"
  [ "$(PKG_CONFIG_LIBDIR=$libs/pkgconfig PKG_CONFIG_SYSROOT_DIR= pkg-config --modversion velvane)" = "$version" ] \
    || fail "velvane.pc's version"
  # shellcheck disable=SC2046
  aarch64-linux-gnu-gcc -std=c99 -Wall -Wextra -Werror "$scratch/readme_example.c" -o "$scratch/readme_example" \
    $(PKG_CONFIG_LIBDIR=$libs/pkgconfig PKG_CONFIG_SYSROOT_DIR=$u pkg-config --cflags --libs velvane)
  readelf -d "$scratch/readme_example" | has 'NEEDED.*\[libvelvane\.so\.1\]' \
    || fail "the example does not need libvelvane.so.1"
  emulate "$scratch/readme_example" || fail "the example built against the packages failed"
  # The packaged element in gst-inspect-1.0 of Debian's arm64 GStreamer,
  # with a registry of this test's own and the packaged plug-in folder only;
  # no helper process scans the folder.
  GST_REGISTRY_1_0=$scratch/registry.bin GST_REGISTRY_FORK=no \
    GST_PLUGIN_SYSTEM_PATH_1_0=$libs/gstreamer-1.0 GST_PLUGIN_PATH_1_0= \
    emulate "$gst_root/usr/bin/gst-inspect-1.0" velvane > "$scratch/inspect.txt" 2>&1 \
    || { cat "$scratch/inspect.txt"; fail "gst-inspect-1.0 under emulation finds no velvane"; }
  module=$(sed -n 's/^ *Filename *//p' "$scratch/inspect.txt")
  [ "$module" = "$libs/gstreamer-1.0/libgstvelvane.so" ] \
    || fail "gst-inspect-1.0 shows another module: ${module:-none}"
  grep -Eq "Version +$version\$" "$scratch/inspect.txt" || fail "the element's version"
  echo "Debian packages for $arch: all checks passed"
  exit 0
fi

echo "== installed into a scratch root"
[ "$(id -u)" -eq 0 ] || skip "installing the packages into a scratch root needs root"
unshare --mount true 2> /dev/null || skip "no mount namespace (unshare --mount) for the scratch root"
has -w overlay /proc/filesystems || skip "this kernel has no overlay file system for the scratch root"
# What the checks inside need, all within the scratch folder, which is the
# one folder of the machine that the scratch root shares.
cp "$here/deb_installed_checks.sh" "$scratch/"
cp -r "$here/consumer" "$scratch/consumer"
awk '/^## A first program/ { inside = 1 } inside && /^```c$/ { code = 1; next }
     code && /^```$/ { exit } code { print }' "$src/docs/library.md" > "$scratch/readme_example.c"
[ -s "$scratch/readme_example.c" ] || fail "no C example under \"A first program\" in docs/library.md"
root=$scratch/root
mkdir -p "$root/upper" "$root/work" "$root/merged"
status=0
unshare --mount --propagation private bash -euo pipefail -c '
  root=$1 scratch=$2; shift 2
  if ! mount -t overlay overlay -o "lowerdir=/,upperdir=$root/upper,workdir=$root/work" \
       "$root/merged"; then
    touch "$root/no-overlay"
    exit 1
  fi
  mount --rbind /dev "$root/merged/dev"
  mount -t proc proc "$root/merged/proc"
  mkdir -p "$root/merged$scratch"
  mount --bind "$scratch" "$root/merged$scratch"
  # A clean environment: nothing of this shell helps the loader, pkg-config
  # or GStreamer find what the packages installed.
  exec chroot "$root/merged" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 bash "$scratch/deb_installed_checks.sh" "$@"
' _ "$root" "$scratch" "$scratch" "$cc" "$version" \
  "$(deb libvelvane1)" "$(deb libvelvane-dev)" "$(deb velvane)" "$(deb gstreamer1.0-velvane)" \
  || status=$?
[ ! -e "$root/no-overlay" ] || skip "the overlay for the scratch root could not be mounted"
[ $status -eq 0 ] || fail "the packages in the scratch root (exit status $status)"
echo "Debian packages: all checks passed"
