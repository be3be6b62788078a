#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Chroma quality of Progressive, Interlaced and Adaptive, with either filter,
# over a sweep of pan speeds, and of the block decision rules that
# velvane_adaptive_rules tries on the same clips.
#
#   bash bench/quality/pans.sh [WORK_DIR]      (default build/quality-pans)
#
# Clips, from the bench's photographs (Garden, LadyBird, Dune) at 720x576:
#
#   still                 the photograph, every frame the same, subsampled
#                         per frame
#   DIR-S-progressive     25p frames of a pan, subsampled per frame
#   DIR-S-interlaced      a 50p pan woven into fields (interlace, no
#                         lowpass), subsampled per field (scale=interl=1)
#   0-interlaced          the still woven the same way, subsampled per field
#   noisy-*               a few of the Garden clips with noise added to every
#                         frame before subsampling
#   moving-mixed          an interlaced window over a progressive pan, both
#                         moving
#
# DIR is across, down or diag (across and down at once) and S the pan in
# pixels and lines per field period (1/50 s): 0.25, 0.5, 1, 2 or 4; a 25p
# frame moves 2 S. The quarter steps come from panning the photograph at four
# times the size and scaling each frame down (lanczos, full chroma).
#
# When run.sh has made its clips (build/quality/clips), their progressive,
# interlaced and mixed clips are measured too.
#
# Prints one table per filter: each clip's Progressive, Interlaced and
# Adaptive PSNR (chroma, U and V pooled, dB) and Adaptive's margin over the
# better fixed mode; then each rule's margin on each clip, and each rule's
# worst margin per kind of clip. The numbers are kept in WORK_DIR/pans.tsv.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
work=${1:-build/quality-pans}
frames=${VELVANE_QUALITY_FRAMES:-4}
jobs=${VELVANE_QUALITY_JOBS:-4}
bench_clips=${VELVANE_QUALITY_BENCH_CLIPS:-build/quality/clips}

bash scripts/install-deps.sh
bash scripts/configure-release.sh build/release >/dev/null
cmake --build build/release -j "$jobs" --target velvane velvane_chroma_psnr \
  velvane_adaptive_rules >/dev/null
velvane=$root/build/release/tools/velvane
psnr=$root/build/release/bench/quality/velvane_chroma_psnr
rules=$root/build/release/bench/quality/velvane_adaptive_rules
photos=/usr/share/backgrounds/mate/nature

mkdir -p "$work/clips" "$work/out"
work=$(cd "$work" && pwd)
ff() { ffmpeg -nostdin -v error -y "$@"; }

# The photograph at four times 720x576 plus a margin, panned DX, DY quarter
# pixels per 50p frame (twice that per 25p frame) and scaled down.
pan_graph() {  # photo rate dx dy [noise]
  local w=720 h=576 m=48 noise=
  [ -n "${5:-}" ] && noise=",noise=alls=$5:allf=t,format=yuv444p"
  local bw=$((4 * (w + m))) bh=$((4 * (h + m))) step=1
  [ "$2" = 25 ] && step=2
  echo "movie=$photos/$1.jpg,scale=$bw:$bh:force_original_aspect_ratio=increase:flags=lanczos+accurate_rnd+full_chroma_int:out_range=tv,format=yuv444p,crop=$bw:$bh,setsar=1,loop=loop=-1:size=1,setpts=N/$2/TB,crop=$((4 * w)):$((4 * h)):x='n*$((step * $3))':y='n*$((step * $4))',scale=$w:$h:flags=lanczos+accurate_rnd+full_chroma_int$noise"
}
truth() {  # out photo kind dx dy [noise]
  local vf=format=yuv422p rate=25
  [ "$3" = interlaced ] && vf=format=yuv422p,interlace=scan=tff:lowpass=0 rate=50
  ff -f lavfi -i "$(pan_graph "$2" $rate "$4" "$5" "${6:-}")" -vf "$vf" -frames:v "$frames" \
    -f yuv4mpegpipe "$1"
}
subsample() {  # in out interl
  ff -i "$1" -vf "scale=interl=$3,format=yuv420p" -f yuv4mpegpipe "$2"
}

stamp="frames=$frames $(declare -f pan_graph truth subsample) mixed=3"
if [ ! -f "$work/clips/recipe" ] || [ "$(cat "$work/clips/recipe")" != "$stamp" ]; then
  rm -rf "$work/clips"
  mkdir -p "$work/clips"
fi

# Makes one clip (NAME.truth.y4m, NAME.in.y4m) unless it is there.
make_clip() {  # name photo kind dx dy [noise]
  local base=$work/clips/$1 interl=0
  [ "$3" = interlaced ] && interl=1
  [ -f "$base.truth.y4m" ] || truth "$base.truth.y4m" "$2" "$3" "$4" "$5" "${6:-}"
  [ -f "$base.in.y4m" ] || subsample "$base.truth.y4m" "$base.in.y4m" "$interl"
}

# Measures one clip: velvane's three modes with each filter, then the rules.
measure() {  # name dir
  local name=$1 dir=$2 truth=$2/$1.truth.y4m in=$2/$1.in.y4m out=$work/out/$1 f m
  for f in bilinear sharp; do
    for m in progressive interlaced adaptive; do
      "$velvane" -q --filter "$f" -m "$m" "$in" "$out.$f-$m.y4m"
      read -r _ _ uv _ < <("$psnr" "$truth" "$out.$f-$m.y4m")
      printf '%s\t%s\t%s\t%s\n' "$name" "$f" "$m" "$uv"
    done
  done
  "$rules" "$in" "$truth" "$out".bilinear-{progressive,interlaced,adaptive}.y4m \
    "$out".sharp-{progressive,interlaced,adaptive}.y4m |
    while read -r f m uv; do printf '%s\t%s\t%s\t%s\n' "$name" "$f" "$m" "$uv"; done
  rm -f "$out".*.y4m
}

# Runs "$@" in the background, at most $jobs at a time.
spawn() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  "$@" &
}

speeds=(1:0.25 2:0.5 4:1 8:2 16:4)  # quarter pixels per field period : label
clips=()
for photo in Garden LadyBird Dune; do
  clips+=("photo-$photo-still:$photo:progressive:0:0" "photo-$photo-0-interlaced:$photo:interlaced:0:0")
  for s in "${speeds[@]}"; do
    q=${s%%:*} label=${s#*:}
    for kind in progressive interlaced; do
      clips+=("photo-$photo-across-$label-$kind:$photo:$kind:$q:0"
        "photo-$photo-down-$label-$kind:$photo:$kind:0:$q"
        "photo-$photo-diag-$label-$kind:$photo:$kind:$q:$q")
    done
  done
done
# A few with camera-like noise (ffmpeg's noise filter, strength 4, new in
# every frame), where still areas differ from frame to frame.
for c in still:progressive:0:0 0-interlaced:interlaced:0:0 across-1-progressive:progressive:4:0 \
  across-1-interlaced:interlaced:4:0 down-0.5-progressive:progressive:0:2 \
  down-0.5-interlaced:interlaced:0:2 diag-2-interlaced:interlaced:8:8; do
  clips+=("photo-Garden-noisy-${c%%:*}:Garden:${c#*:}:4")
done
for c in "${clips[@]}"; do
  IFS=: read -r name photo kind dx dy noise <<<"$c"
  spawn make_clip "$name" "$photo" "$kind" "$dx" "$dy" "$noise"
done
wait
# Each photograph's moving-mixed clip: an interlaced window (half the picture,
# on a grid of 8, panning 2 pixels per field period across) over a
# progressive pan (1 pixel per field period, diagonally), so that both parts
# move; both inputs are timed frame by frame, so that overlay pairs frame n
# with frame n (as it does not with the interlaced clip's own time stamps).
moving_mixed() {  # photo
  local base=$work/clips/photo-$1 out=$work/clips/photo-$1-moving-mixed k fmt
  for k in truth in; do
    fmt=yuv422
    [ $k = in ] && fmt=yuv420
    [ -f "$out.$k.y4m" ] && continue
    ff -i "$base-across-2-interlaced.$k.y4m" -i "$base-diag-1-progressive.$k.y4m" -filter_complex \
      "[0]setpts=N/25/TB,crop=360:288:176:144[w];[1]setpts=N/25/TB[b];[b][w]overlay=x=176:y=144:format=$fmt" -f yuv4mpegpipe "$out.$k.y4m"
  done
}
for photo in Garden LadyBird Dune; do
  spawn moving_mixed "$photo"
  clips+=("photo-$photo-moving-mixed")
done
wait
printf '%s' "$stamp" >"$work/clips/recipe"

results=$work/pans.tsv
: >"$results"
for c in "${clips[@]}"; do
  spawn measure "${c%%:*}" "$work/clips" >"$work/out/${c%%:*}.tsv"
done
if [ -d "$bench_clips" ]; then
  for f in "$bench_clips"/*-progressive.in.y4m "$bench_clips"/*-interlaced.in.y4m \
    "$bench_clips"/*-mixed.in.y4m; do
    [ -f "$f" ] || continue
    name=$(basename "$f" .in.y4m)
    spawn measure "$name" "$bench_clips" >"$work/out/bench-$name.tsv"
  done
else
  echo "pans.sh: no $bench_clips (run bench/quality/run.sh first): the bench's own clips are left out"
fi
wait
cat "$work"/out/*.tsv >"$results"
rm -f "$work"/out/*.tsv
python3 bench/quality/pans_report.py "$results"
