#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a private root of Debian's arm64 GStreamer and GLib (headers,
# pkg-config files and shared libraries) for the arm64 cross build of the
# GStreamer element and its packages. The .debs come from this machine's apt
# sources (apt-get download, after `dpkg --add-architecture arm64`) and are
# unpacked with dpkg -x into the folder, never installed: the arm64
# GStreamer development packages cannot be installed beside the amd64 ones
# that the native build needs. The C library, libstdc++ and the dynamic
# loader come from the cross toolchain (/usr/aarch64-linux-gnu), so they
# are not in the root.
#
#   scripts/arm64-gst-root.sh [ROOT]   (default build/arm64-gst-root)
#
# Prints the root's absolute path. The .debs are fetched again, and the root
# made again, only when apt's candidate versions change. It checks that every
# library the element and its tests link resolves its own needs within the
# root or the cross toolchain, and fails naming what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-build/arm64-gst-root}
mkdir -p "$root"
root=$(cd "$root" && pwd)
triple=aarch64-linux-gnu

# The development files the element's pkg-config modules read (with every
# module their Requires and Requires.private name), and the shared libraries
# those modules link and need in turn.
dev=(libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libglib2.0-dev
     libpcre2-dev libffi-dev libunwind-dev libdw-dev libelf-dev liborc-0.4-dev
     zlib1g-dev liblzma-dev)
runtime=(libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 libglib2.0-0 liborc-0.4-0
         libunwind8 libdw1 libelf1 libcap2 libffi8 libpcre2-8-0 libmount1 libblkid1
         libselinux1 zlib1g liblzma5 libbz2-1.0 libzstd1)
# gst-inspect-1.0, which loads the built element's module under emulation.
tools=(gstreamer1.0-tools)

# The .deb file of each package's candidate version, as apt-get download
# names it.
if ! uris=$(apt-get download --print-uris -q "${dev[@]/%/:arm64}" "${runtime[@]/%/:arm64}" "${tools[@]/%/:arm64}" 2>&1); then
  echo "$uris" >&2
  echo "no arm64 candidates: is arm64 added (dpkg --add-architecture arm64) and apt's list up to date?" >&2
  exit 1
fi
mapfile -t wanted < <(awk '{print $2}' <<<"$uris" | sort)
list=$(printf '%s\n' "${wanted[@]}")
if [ -f "$root/debs.list" ] && [ "$(cat "$root/debs.list")" = "$list" ] && [ -d "$root/usr" ]; then
  echo "$root"
  exit 0
fi

debs=$root/debs
rm -rf "$root/usr" "$root/lib" "$root/packages" "$root/debs.list"
mkdir -p "$debs"
# Files of older versions go; those already fetched stay.
for f in "$debs"/*.deb; do
  [ -e "$f" ] || continue
  grep -Fqx "$(basename "$f")" <<<"$list" || rm -f "$f"
done
fetch=()
for f in "${wanted[@]}"; do
  [ -f "$debs/$f" ] || fetch+=("${f%%_*}:arm64")
done
if [ ${#fetch[@]} -gt 0 ]; then
  # As root, apt's download user cannot write into this folder: no sandbox.
  # A list older than the archive names files it no longer has: once more
  # after apt-get update (which then changes what is wanted).
  if ! (cd "$debs" && apt-get download -q -o APT::Sandbox::User=root "${fetch[@]}") >&2; then
    [ -z "${VELVANE_GST_ROOT_UPDATED:-}" ] || { echo "apt-get download failed" >&2; exit 1; }
    export VELVANE_GST_ROOT_UPDATED=1
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q >&2
    exec bash "$0" "$root"
  fi
fi
for f in "${wanted[@]}"; do
  [ -f "$debs/$f" ] || { echo "apt-get download did not fetch $f" >&2; exit 1; }
  dpkg -x "$debs/$f" "$root"
done
# Each shared library package also apart, with its control files in
# DEBIAN/: dpkg-shlibdeps, given its folders (-l), reads the dependency of
# each library from its own package's symbols and shlibs files, as it would
# from the dpkg database had the package been installed.
mkdir -p "$root/packages"
for f in "${wanted[@]}"; do
  case " ${runtime[*]} " in *" ${f%%_*} "*) dpkg-deb -R "$debs/$f" "$root/packages/${f%%_*}" ;; esac
done

# Links to absolute paths (/lib/...) would leave the root: made relative.
while IFS= read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root$target")" "$link"
done < <(find "$root" -path "$debs" -prune -o -path "$root/packages" -prune -o -type l -lname '/*' -print)

# Every library needed, from the ones the element and its tests link, is in
# the root or in the cross toolchain.
dirs=("$root/usr/lib/$triple" "$root/lib/$triple" "/usr/$triple/lib")
find_lib() {
  for d in "${dirs[@]}"; do
    [ -e "$d/$1" ] && { echo "$d/$1"; return 0; }
  done
  return 1
}
queue=(libgstreamer-1.0.so.0 libgstbase-1.0.so.0 libgstvideo-1.0.so.0 libgstcheck-1.0.so.0
       libgobject-2.0.so.0 libglib-2.0.so.0)
seen=" "
missing=()
while [ ${#queue[@]} -gt 0 ]; do
  name=${queue[0]}
  queue=("${queue[@]:1}")
  case "$seen" in *" $name "*) continue ;; esac
  seen+="$name "
  if ! file=$(find_lib "$name"); then
    missing+=("$name")
    continue
  fi
  while read -r needed; do
    queue+=("$needed")
  done < <(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "the arm64 root lacks ${missing[*]}: add their packages to scripts/arm64-gst-root.sh" >&2
  exit 1
fi
echo "$list" >"$root/debs.list"
echo "$root"
