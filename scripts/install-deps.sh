#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building and testing need, skipping any
# that are already there. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  dpkg-dev build-essential debhelper lintian  # the Debian packages: dpkg-buildpackage, their check
  clang libclang-rt-14-dev   # sanitizer and fuzzer builds
  libgtest-dev               # unit tests
  libbenchmark-dev           # benchmarks
  libyuv-dev libswscale-dev libzimg-dev python3  # the benchmarks' peers and their report
  libpng-dev                 # PNG previews of the command-line tool
  ffmpeg                     # round-trip tests of the command-line tool
  mate-backgrounds           # the photographs of the chroma quality measurement
  x264                       # reads the tool's YUV4MPEG2 from a pipe in its tests
  strace                     # stops or kills the tool at its links and renames in the output tests
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev  # the GStreamer element; gstcheck for its tests
  gstreamer1.0-tools gstreamer1.0-plugins-base          # gst-launch-1.0, gst-inspect-1.0, videotestsrc
  gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly   # matroskamux, x264enc in the pipeline tests
  gstreamer1.0-libav gstreamer1.0-plugins-bad           # decodebin's avdec_h264 and h264parse, avenc_ffv1, mpegtsmux
  valgrind                                              # the element's tests under memcheck
  g++-mingw-w64-i686 binutils-mingw-w64-i686 googletest  # the 32-bit Windows cross build
  zip unzip                                              # its download, packed and tested
  wine wine32:i386 fonts-wine xvfb xauth                   # its tests, under Wine on a virtual display
  g++-aarch64-linux-gnu qemu-user-static libpng-dev:arm64  # the arm64 cross build, tested under emulation
  pkg-config:arm64 libstdc++6:arm64  # its Debian packages: the cross pkg-config, what dpkg-shlibdeps reads
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# wine32 is a 32-bit package; the arm64 build takes libpng from multiarch.
for arch in i386 arm64; do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${sudo[@]}" dpkg --add-architecture "$arch"
  fi
done
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
