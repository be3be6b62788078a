#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds for 64-bit ARM Linux (scripts/build-arm64.sh) and runs, under
# qemu-aarch64-static with the cross toolchain's libraries: the C library's
# tests, the frame and routine-table twin tests (each x86 set must report
# itself skipped: the x86 sets do not exist there; the routine harness must
# run the NEON cells against the scalar ones, and the NEON field-shift
# decision's tests against the scalar one), the command-line tests
# that run in-process, the GStreamer element's unit tests and its module in
# gst-inspect-1.0 (Debian's arm64 GStreamer from the private root that
# scripts/arm64-gst-root.sh unpacks), and the tool's bytes against the
# native build's tool over modes, filters, layouts and depths. Prints one
# line saying what ran. Where the machine lacks the cross compiler or qemu, it says so
# in one line and succeeds.
#
#   scripts/test-arm64.sh [NATIVE_BUILD_DIR]   (default build/release)
#
# The native folder is configured as every script configures build/release
# (scripts/configure-release.sh); its tool gives the bytes to compare with.
#
# The tool runs with -j 1: threaded programs can hang under this qemu's
# user-mode emulation, and the threads do not change the bytes (the native
# tests show that). Tests that start the tool as a child process need the
# kernel's binfmt registration for arm64 programs and are not run here. The
# element's test that sets properties from two threads while it streams is
# left out too: it hangs under this emulation (a few milliseconds natively,
# not done after 280 seconds under qemu).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release}
out=build/arm64

bash scripts/configure-release.sh "$native" >/dev/null
cmake --build "$native" -j "${VELVANE_JOBS:-$(nproc)}" --target velvane >/dev/null

missing=()
command -v aarch64-linux-gnu-g++ >/dev/null || missing+=("aarch64-linux-gnu-g++")
command -v qemu-aarch64-static >/dev/null || missing+=("qemu-aarch64-static")
[ -d /usr/src/googletest ] || missing+=("/usr/src/googletest")
if [ ${#missing[@]} -gt 0 ]; then
  echo "== arm64 build under emulation: not run: this machine lacks ${missing[*]}"
  exit 0
fi

VELVANE_JOBS=${VELVANE_JOBS:-$(nproc)} bash scripts/build-arm64.sh "$out" >/dev/null
export QEMU_LD_PREFIX=/usr/aarch64-linux-gnu
gst_root=$(bash scripts/arm64-gst-root.sh)
gst_libs=$gst_root/usr/lib/aarch64-linux-gnu:$gst_root/lib/aarch64-linux-gnu
# A hung emulated program fails the stage instead of stalling it.
emulate() { timeout -s KILL 300 qemu-aarch64-static "$@"; }
log=$out/emulated-tests.log
: >"$log"

# The C library's tests.
emulate "$out/tests/api/velvane_api_tests" --gtest_brief=1 >>"$log" 2>&1 ||
  { tail -40 "$log"; echo "the library's tests failed under emulation"; exit 1; }

# Frames and twins, in two shards side by side.
pids=()
for shard in 0 1; do
  GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$shard \
    emulate "$out/tests/velvane_tests" >"$out/frame-tests-$shard.log" 2>&1 &
  pids+=($!)
done
for i in 0 1; do
  wait "${pids[$i]}" || { tail -40 "$out/frame-tests-$i.log"; echo "frame tests failed under emulation"; exit 1; }
done
cat "$out"/frame-tests-[01].log >>"$log"
# Every twin test of an x86 set is there and says why it did not run.
twins=$(grep -cE '^\[ RUN      \] [A-Za-z]+\.[A-Za-z]+/(SSE2|AVX2)$' "$out"/frame-tests-[01].log | awk -F: '{s+=$2} END {print s}')
said=$(grep -cE '^the (SSE2|AVX2) twins do not run: this build has no (SSE2|AVX2) table$' "$out"/frame-tests-[01].log | awk -F: '{s+=$2} END {print s}')
if [ "$twins" -eq 0 ] || [ "$twins" != "$said" ]; then
  echo "$twins twin tests of the x86 sets, $said saying their table is not in this build"; exit 1
fi

# The NEON set is there and the harness ran its cells against the scalar ones.
neon=$(grep -hoE '^\[ NOTE     \] NEON: [0-9]+ cells ran' "$out"/frame-tests-[01].log | grep -oE '[0-9]+' || true)
if [ -z "$neon" ] || [ "$neon" -eq 0 ] ||
  ! grep -qE '^\[       OK \] RoutineHarness\.EveryCellEqualsTheScalarCell/NEON ' "$out"/frame-tests-[01].log; then
  echo "the routine harness did not run the NEON cells under emulation"; exit 1
fi

# The NEON field-shift decision ran against the scalar one, none of its
# tests skipped.
decision=$({ grep -chE '^\[       OK \] FieldShiftNeon\.' "$out"/frame-tests-[01].log || true; } |
  awk '{s+=$1} END {print s+0}')
if [ "$decision" -eq 0 ] || grep -qE '^\[  SKIPPED \] FieldShiftNeon\.' "$out"/frame-tests-[01].log; then
  echo "the NEON field-shift decision tests did not run under emulation"; exit 1
fi

# The command-line tests that need no child process.
emulate "$out/tests/cli/velvane_cli_tests" --gtest_brief=1 \
  --gtest_filter='CliOptions.*:CliSimdChoice.OptionsGiveTheirPathAndConvertersTheirSet' >>"$log" 2>&1 ||
  { tail -40 "$log"; echo "the command-line tests failed under emulation"; exit 1; }

# The element's unit tests, GStreamer's libraries from the private root.
threaded=VelvaneElement.PropertiesSetFromAnotherThreadWhileStreamingGiveWholeFrames
emulate -E LD_LIBRARY_PATH="$gst_libs" "$out/tests/gst/velvane_gst_tests" --gtest_brief=1 \
  --gtest_filter="-$threaded" >"$out/gst-tests.log" 2>&1 ||
  { tail -40 "$out/gst-tests.log"; echo "the element's tests failed under emulation"; exit 1; }
gst_ran=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$out/gst-tests.log")
# The module as it installs, in gst-inspect-1.0 with a registry of its own,
# the build's plug-in folder only and no helper process scanning it.
GST_REGISTRY_1_0=$out/gst-registry.bin GST_REGISTRY_FORK=no GST_PLUGIN_SYSTEM_PATH_1_0="$PWD/$out/gst/plugin" \
  GST_PLUGIN_PATH_1_0= emulate -E LD_LIBRARY_PATH="$gst_libs" "$gst_root/usr/bin/gst-inspect-1.0" velvane \
  >"$out/gst-inspect.txt" 2>&1 &&
  grep -Eq "^ *Filename +$PWD/$out/gst/plugin/libgstvelvane\.so\$" "$out/gst-inspect.txt" ||
  { cat "$out/gst-inspect.txt"; echo "gst-inspect-1.0 under emulation does not find the element"; exit 1; }

# The tool's bytes against the native tool's, on the same streams.
work=$out/byte-check
rm -rf "$work" && mkdir -p "$work"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=70x38:rate=25 -frames:v 3 \
  -pix_fmt yuv420p "$work/clip.y4m"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=size=38x20:rate=25 -frames:v 2 \
  -pix_fmt yuv420p10le -strict -1 "$work/deep.y4m"
cases=()
# 38 lines: the Interlaced schedules end on lines of a height that is not a
# multiple of 4.
for mode in progressive interlaced automatic test adaptive; do
  for filter in bilinear sharp; do
    for format in yuy2 uyvy planar422; do
      cases+=("clip.y4m -m $mode --filter $filter -f $format")
    done
  done
done
for mode in progressive interlaced adaptive; do
  for format in planar422 p210 v210; do
    cases+=("deep.y4m -m $mode -f $format")
  done
done
# The motion mode: three frames, so the middle one has both neighbours.
for format in yuy2 planar422; do
  cases+=("clip.y4m -m motion -f $format")
done
for c in "${cases[@]}"; do
  read -r input options <<<"$c"
  # shellcheck disable=SC2086
  "$native/tools/velvane" -q -j 1 $options "$work/$input" "$work/native.out"
  # shellcheck disable=SC2086
  emulate "$out/tools/velvane" -q -j 1 $options "$work/$input" "$work/arm64.out"
  cmp -s "$work/native.out" "$work/arm64.out" || { echo "the arm64 tool's bytes differ: $c"; exit 1; }
done

tally=$(grep -hoE '^\[  (PASSED|SKIPPED) *\] [0-9]+' "$log" |
  awk '{n[$2]+=$4} END {printf "%d passed, %d skipped", n["PASSED"], n["SKIPPED"]}')
echo "== arm64 under qemu-aarch64-static: ran the library's C tests, the frame and" \
  "routine-table tests and the in-process command-line tests ($tally; skipped among" \
  "them: $twins SSE2/AVX2 twin tests, no x86 sets on arm64; the harness ran $neon NEON" \
  "cells against the scalar ones, and $decision tests of the NEON field-shift decision" \
  "against the scalar one), $gst_ran GStreamer element tests, the element's module" \
  "in gst-inspect-1.0 and ${#cases[@]} tool runs byte-equal to the native tool; not run:" \
  "the tests that start the tool as a child (no binfmt for arm64 programs), the element's" \
  "test of properties set from two threads while streaming (it hangs under qemu's" \
  "user-mode emulation), its pipelines and memcheck run (they need arm64 GStreamer plug-ins" \
  "and valgrind)"
