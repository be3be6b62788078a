#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole-stream speed of velvane against cp and ffmpeg, file to file in tmpfs.
#
#   bash bench/stream/run.sh
#
# Makes interlaced 4:2:0 clips (ffmpeg's testsrc2 through its interlace
# filter) in /dev/shm: two long ones, 1920x1080 and 3840x2160, and a short
# one of 50 frames of 1920x1080, where start-up and the first frames weigh
# more. Then times, round after round:
# cp of the clip; cp of the clip's raw YUY2 output (made once), which writes
# as many bytes as velvane does; velvane in every mode to planar .y4m and to
# raw YUY2; and ffmpeg's bilinear 4:2:0 to 4:2:2 to .y4m. Each output is
# removed before the next command. Prints the median times as a Markdown
# table, with each time as a multiple of cp's and ffmpeg's time as a
# multiple of velvane's.
#
# Environment: ROUNDS (default 5), FRAMES_1080 (200), FRAMES_2160 (50),
# FRAMES_SHORT (50),
# THREADS (velvane -j; default its own), WORK (default /dev/shm/velvane-bench),
# KEEP=1 keeps the clips for the next run.
set -euo pipefail
cd "$(dirname "$0")/../.."

rounds=${ROUNDS:-5}
frames1080=${FRAMES_1080:-200}
frames2160=${FRAMES_2160:-50}
framesShort=${FRAMES_SHORT:-50}
work=${WORK:-/dev/shm/velvane-bench}
threads=()
[ -n "${THREADS:-}" ] && threads=(-j "$THREADS")

bash scripts/install-deps.sh
bash scripts/configure-release.sh build/release >/dev/null
cmake --build build/release -j "$(nproc)" --target velvane >/dev/null
velvane=$PWD/build/release/tools/velvane

case $work in *[[:space:]]*)
  echo "run.sh: WORK must be a path without spaces: $work" >&2
  exit 2
  ;;
esac
mkdir -p "$work"
cleanup() {
  rm -f "$work"/out.*
  [ "${KEEP:-0}" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

# The clips, their raw YUY2 outputs, the largest output and some slack must fit.
need_kb=$(((1920 * 1080 * (frames1080 + framesShort) + 3840 * 2160 * frames2160) * 7 / 2 / 1024 \
  + 3840 * 2160 * 2 * frames2160 / 1024 + 65536))
free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt "$need_kb" ]; then
  echo "run.sh: $work has $((free_kb / 1024)) MB free, the clips need $((need_kb / 1024)) MB" >&2
  exit 1
fi

make_clip() {  # name width height frames
  local clip=$work/$1.y4m
  [ -s "$clip" ] && [ "$(head -c 200 "$clip" | head -n 1)" = "$(cat "$clip.header" 2>/dev/null)" ] \
    && [ "$(cat "$clip.frames" 2>/dev/null)" = "$4" ] && return
  echo "making $clip: $4 interlaced frames of $2x$3" >&2
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=$2x$3:rate=50" \
    -vf interlace,format=yuv420p -frames:v "$4" -f yuv4mpegpipe "$clip"
  head -c 200 "$clip" | head -n 1 >"$clip.header"
  echo "$4" >"$clip.frames"
  rm -f "$clip.yuy2"
}

make_yuy2() {  # name: the clip's raw YUY2 output, for cp to copy
  local clip=$work/$1.y4m
  [ -s "$clip.yuy2" ] || "$velvane" -q -m progressive "$clip" "$clip.yuy2"
}

# The commands, by label; @IN and @OUT stand for the clip and the output.
labels=(cp "cp of the raw YUY2 output")
commands=("cp @IN @OUT.y4m" "cp @IN.yuy2 @OUT.yuv")
for mode in progressive interlaced automatic test adaptive; do
  for layout in y4m yuy2; do
    labels+=("velvane $mode, $([ $layout = y4m ] && echo planar .y4m || echo raw YUY2)")
    commands+=("$velvane -q ${threads[*]} -m $mode @IN @OUT.$layout")
  done
done
labels+=("ffmpeg bilinear, .y4m")
commands+=("ffmpeg -nostdin -v error -y -i @IN -vf scale=flags=bilinear,format=yuv422p -f yuv4mpegpipe @OUT.y4m")

now() { echo "${EPOCHREALTIME/,/.}"; }

measure() {  # clip: prints one line per command: label, then the times
  local clip=$work/$1.y4m
  local -a times
  for ((i = 0; i < ${#commands[@]}; ++i)); do times[i]=""; done
  for ((r = 0; r < rounds; ++r)); do
    for ((i = 0; i < ${#commands[@]}; ++i)); do
      local command=${commands[i]//@IN/$clip}
      command=${command//@OUT/$work/out}
      local start end
      start=$(now)
      $command
      end=$(now)
      rm -f "$work"/out.*
      times[i]+=" $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')"
    done
  done
  for ((i = 0; i < ${#commands[@]}; ++i)); do echo "${labels[i]}|${times[i]}"; done
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

table() {  # clip title
  local clip=$1
  local bytes
  bytes=$(stat -c %s "$work/$clip.y4m")
  echo
  echo "$2: $(cat "$work/$clip.y4m.frames") frames, $((bytes / 1000000)) MB in, median of $rounds rounds"
  echo
  echo "| command | seconds | × cp | ffmpeg ÷ this |"
  echo "|---|---:|---:|---:|"
  local lines cp ffmpeg
  lines=$(measure "$clip")
  cp=$(echo "$lines" | awk -F'|' '$1 == "cp" { print $2 }' | median)
  ffmpeg=$(echo "$lines" | awk -F'|' '$1 ~ /^ffmpeg/ { print $2 }' | median)
  while IFS='|' read -r label times; do
    local m
    m=$(echo "$times" | median)
    awk -v l="$label" -v m="$m" -v cp="$cp" -v f="$ffmpeg" \
      'BEGIN { printf "| %s | %.3f | %.2f | %.2f |\n", l, m, m / cp, f / m }'
  done <<<"$lines"
}

make_clip hd 1920 1080 "$frames1080"
make_clip uhd 3840 2160 "$frames2160"
make_clip short 1920 1080 "$framesShort"
for clip in hd uhd short; do make_yuy2 $clip; done
echo "velvane $("$velvane" --version | cut -d' ' -f2), $(nproc) processors" \
  "($(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)), threads: ${THREADS:-default}"
table hd "1920x1080 interlaced"
table uhd "3840x2160 interlaced"
table short "1920x1080 interlaced, short"
