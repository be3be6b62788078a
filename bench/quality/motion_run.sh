#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Chroma quality of the motion-compensated chroma (velvane_motion_convert)
# against sharp Interlaced, sharp Progressive and Adaptive (velvane -m
# adaptive, its default filter), and its cost at 1080i:
#
#   bash bench/quality/motion_run.sh [WORK_DIR]      (default build/quality-motion)
#   bash bench/quality/motion_run.sh --taps [WORK_DIR]
#
# Clips, at 720x576, interlaced (a 50p source woven into fields, top first,
# no lowpass) and subsampled per field (scale=interl=1), made as pans.sh
# makes its interlaced clips:
#
#   PHOTO-DIR-S           the photograph panned S pixels (across), lines
#                         (down) or both (diag) per field period
#   PHOTO-0               the photograph standing still
#   Garden-noisy-N-*      noise of strength N (ffmpeg's noise filter, new in
#                         every frame) added to a few of the Garden clips
#   cut                   three frames of Garden-across-1, then three of
#                         LadyBird-down-1
#   occlusion             a square of Dune moving 4 pixels per field period
#                         across and 2 lines down over the still Garden
#
# Prints one line per clip (chroma PSNR, U and V pooled, dB) and the goals:
# the mean gain over sharp Interlaced on the slow and medium pans (1/4 to 1
# pixel or line per field period), and the smallest margin over Adaptive.
# VELVANE_MOTION_COST=0 leaves out the 1080i timing.
#
# --taps fits the kernels of the lines completed from both fields instead
# (velvane_motion_taps) on still interlaced clips of four other photographs
# (FreshFlower, TwoWings, YellowFlower, Aqua) and prints them.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
taps=no
[ "${1:-}" = --taps ] && { taps=yes; shift; }
work=${1:-build/quality-motion}
frames=${VELVANE_QUALITY_FRAMES:-6}
jobs=${VELVANE_QUALITY_JOBS:-4}

bash scripts/install-deps.sh >/dev/null
bash scripts/configure-release.sh build/release >/dev/null
cmake --build build/release -j "$jobs" --target velvane velvane_chroma_psnr velvane_motion_convert \
  velvane_motion_taps >/dev/null
velvane=$root/build/release/tools/velvane
psnr=$root/build/release/bench/quality/velvane_chroma_psnr
motion=$root/build/release/bench/quality/velvane_motion_convert
motion_taps=$root/build/release/bench/quality/velvane_motion_taps
photos=/usr/share/backgrounds/mate/nature

mkdir -p "$work/clips" "$work/out"
work=$(cd "$work" && pwd)
ff() { ffmpeg -nostdin -v error -y "$@"; }

# The photograph at four times 720x576 plus a margin, panned DX, DY quarter
# pixels per 50p frame and scaled down (as pans.sh).
pan_graph() {  # photo dx dy [noise]
  local w=720 h=576 m=48 noise=
  [ -n "${4:-}" ] && noise=",noise=alls=$4:allf=t,format=yuv444p"
  local bw=$((4 * (w + m))) bh=$((4 * (h + m)))
  echo "movie=$photos/$1.jpg,scale=$bw:$bh:force_original_aspect_ratio=increase:flags=lanczos+accurate_rnd+full_chroma_int:out_range=tv,format=yuv444p,crop=$bw:$bh,setsar=1,loop=loop=-1:size=1,setpts=N/50/TB,crop=$((4 * w)):$((4 * h)):x='n*$2':y='n*$3',scale=$w:$h:flags=lanczos+accurate_rnd+full_chroma_int$noise"
}
truth() {  # out photo dx dy [noise]
  ff -f lavfi -i "$(pan_graph "$2" "$3" "$4" "${5:-}")" -vf format=yuv422p,interlace=scan=tff:lowpass=0 \
    -frames:v "$frames" -f yuv4mpegpipe "$1"
}
# 25p frames of a pan, every other 50p frame: 2 DX, 2 DY quarter pixels a frame.
truth_progressive() {  # out photo dx dy
  ff -f lavfi -i "$(pan_graph "$2" "$3" "$4")" -vf "select=not(mod(n\,2)),format=yuv422p" \
    -frames:v "$frames" -f yuv4mpegpipe "$1"
}
occlusion_truth() {  # out
  ff -f lavfi -i "$(pan_graph Garden 0 0)" -f lavfi -i "$(pan_graph Dune 0 0)" -filter_complex \
    "[1]crop=160:160:300:200[o];[0][o]overlay=x='200+4*n':y='150+2*n':format=yuv444,format=yuv422p,interlace=scan=tff:lowpass=0" \
    -frames:v "$frames" -f yuv4mpegpipe "$1"
}
subsample() {  # in out [interl]
  ff -i "$1" -vf "scale=interl=${3:-1},format=yuv420p" -f yuv4mpegpipe "$2"
}
# Frames 0-2 of one clip, then frames 0-2 of another.
cut_clip() {  # out first second
  local half=$((frames / 2))
  ff -i "$2" -i "$3" -filter_complex "[0]trim=end_frame=$half,setpts=PTS-STARTPTS[a];[1]trim=end_frame=$((frames - half)),setpts=PTS-STARTPTS[b];[a][b]concat=n=2:v=1" \
    -f yuv4mpegpipe "$1"
}

stamp="frames=$frames $(declare -f pan_graph truth truth_progressive occlusion_truth subsample cut_clip)"
if [ ! -f "$work/clips/recipe" ] || [ "$(cat "$work/clips/recipe")" != "$stamp" ]; then
  rm -rf "$work/clips"
  mkdir -p "$work/clips"
fi

if [ "$taps" = yes ]; then
  training=()
  for photo in FreshFlower TwoWings YellowFlower Aqua; do
    t=$work/clips/train-$photo
    [ -f "$t.truth.y4m" ] || frames=1 truth "$t.truth.y4m" "$photo" 0 0
    [ -f "$t.in.y4m" ] || subsample "$t.truth.y4m" "$t.in.y4m"
    training+=("$t.truth.y4m" "$t.in.y4m")
  done
  "$motion_taps" "${training[@]}"
  exit 0
fi

make_clip() {  # name photo dx dy [noise]
  local base=$work/clips/$1
  [ -f "$base.truth.y4m" ] || truth "$base.truth.y4m" "$2" "$3" "$4" "${5:-}"
  [ -f "$base.in.y4m" ] || subsample "$base.truth.y4m" "$base.in.y4m"
}

spawn() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  "$@" &
}

clips=()
for photo in Garden LadyBird Dune; do
  clips+=("$photo-0:$photo:0:0")
  for s in 1:0.25 2:0.5 4:1 8:2; do
    q=${s%%:*} label=${s#*:}
    clips+=("$photo-across-$label:$photo:$q:0" "$photo-down-$label:$photo:0:$q" "$photo-diag-$label:$photo:$q:$q")
  done
done
for n in 2 4; do
  for c in 0:0:0 across-1:4:0 down-0.5:0:2 diag-1:4:4; do
    IFS=: read -r label dx dy <<<"$c"
    clips+=("Garden-noisy-$n-$label:Garden:$dx:$dy:$n")
  done
done
for c in "${clips[@]}"; do
  IFS=: read -r name photo dx dy noise <<<"$c"
  spawn make_clip "$name" "$photo" "$dx" "$dy" "$noise"
done
wait
base=$work/clips
[ -f "$base/occlusion.truth.y4m" ] || occlusion_truth "$base/occlusion.truth.y4m"
[ -f "$base/occlusion.in.y4m" ] || subsample "$base/occlusion.truth.y4m" "$base/occlusion.in.y4m"
for k in truth in; do
  [ -f "$base/cut.$k.y4m" ] || cut_clip "$base/cut.$k.y4m" "$base/Garden-across-1.$k.y4m" "$base/LadyBird-down-1.$k.y4m"
done
clips+=(occlusion cut)
# Progressive material, which must lose nothing either.
for c in Garden-across-1:Garden:4:0 Garden-down-1:Garden:0:4 Dune-diag-2:Dune:8:8 LadyBird-diag-0.5:LadyBird:2:2; do
  IFS=: read -r name photo dx dy <<<"$c"
  name=$name-progressive
  [ -f "$base/$name.truth.y4m" ] || truth_progressive "$base/$name.truth.y4m" "$photo" "$dx" "$dy"
  [ -f "$base/$name.in.y4m" ] || subsample "$base/$name.truth.y4m" "$base/$name.in.y4m" 0
  clips+=("$name")
done
printf '%s' "$stamp" >"$work/clips/recipe"

measure() {  # name
  local name=$1 in=$base/$1.in.y4m truth=$base/$1.truth.y4m out=$work/out/$1 m line
  line=$name
  for m in interlaced progressive adaptive decision motion; do
    case $m in
      motion) "$motion" "$in" "$out.$m.y4m" ;;
      decision) "$motion" --decision-only "$in" "$out.$m.y4m" ;;
      *) "$velvane" -q -m "$m" "$in" "$out.$m.y4m" ;;
    esac
    read -r _ _ uv _ < <("$psnr" "$truth" "$out.$m.y4m")
    line+=$'\t'$uv
    rm -f "$out.$m.y4m"
  done
  printf '%s\n' "$line"
}
results=$work/motion.tsv
for c in "${clips[@]}"; do spawn measure "${c%%:*}" >"$work/out/${c%%:*}.tsv"; done
wait
for c in "${clips[@]}"; do cat "$work/out/${c%%:*}.tsv"; done >"$results"
rm -f "$work"/out/*.tsv

python3 - "$results" <<'PY'
import sys
rows = [l.rstrip("\n").split("\t") for l in open(sys.argv[1]) if l.strip()]
print("chroma PSNR (dB); adaptive: velvane -m adaptive as built; decision: the proposed Adaptive decision's")
print("choice between sharp Progressive and Interlaced; motion: the motion-compensated chroma")
print("%-26s %8s %8s %8s %8s %8s %8s %8s %8s" % ("clip", "sharpI", "sharpP", "adaptive", "decision", "motion",
                                                "-sharpI", "-adapt", "-decis"))
for name, i, p, a, d, m in rows:
    i, p, a, d, m = map(float, (i, p, a, d, m))
    print("%-26s %8.2f %8.2f %8.2f %8.2f %8.2f %+8.2f %+8.2f %+8.2f" % (name, i, p, a, d, m, m - i, m - a, m - d))
def speed(name):
    parts = name.split("-")
    return parts[-1] if len(parts) >= 3 and parts[-2] in ("across", "down", "diag") else None
pans = [float(r[5]) - float(r[1]) for r in rows
        if not r[0].startswith("Garden-noisy") and speed(r[0]) in ("0.25", "0.5", "1")]
# (speed() sees no speed in the progressive clips' names.)
print("mean gain over sharp Interlaced, pans of 1/4 to 1 per field period: %+.2f dB (goal >= +1.0) over %d clips"
      % (sum(pans) / len(pans), len(pans)))
for col, label in ((3, "Adaptive as built"), (4, "the proposed decision")):
    worst = min(rows, key=lambda r: float(r[5]) - float(r[col]))
    print("smallest margin over %s: %+.2f dB on %s (goal >= -0.1)"
          % (label, float(worst[5]) - float(worst[col]), worst[0]))
PY

if [ "${VELVANE_MOTION_COST:-1}" != 0 ]; then
  hd=$work/clips/hd.in.y4m
  [ -f "$hd" ] || ff -f lavfi -i "$(pan_graph Garden 4 2 | sed 's/720/1920/; s/576/1080/')" \
    -vf format=yuv422p,interlace=scan=tff:lowpass=0,scale=interl=1,format=yuv420p -frames:v 4 -f yuv4mpegpipe "$hd"
  "$motion" --time "$hd" 2
fi
