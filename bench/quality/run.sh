#!/usr/bin/env bash
# Chroma quality of every conversion mode against 4:2:2 ground truth.
#
#   bash bench/quality/run.sh [WORK_DIR]      (default build/quality)
#
# For each source (testsrc2, mandelbrot, smptehdbars) and size (720x576,
# 1920x1080) it makes three short clips with ffmpeg, in planar 4:2:2 as the
# ground truth and in 4:2:0 as velvane's input, each subsampled the way its
# own kind of material is:
#
#   progressive  frames of a panning source, subsampled per frame
#   interlaced   a 50p panning source woven into fields (interlace, no
#                lowpass), subsampled per field (scale=interl=1)
#   mixed        a still progressive background, subsampled per frame, with
#                a window of the interlaced clip, subsampled per field
#
# It converts every clip with velvane in each mode (Automatic over a sweep of
# thresholds) and with ffmpeg's bilinear scaler (per frame, and interl=1),
# and prints the PSNR of the chroma against the truth. Test mode paints
# markers, so it is left out. Clips are kept in WORK_DIR and made again only
# when their recipe changes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
work=${1:-build/quality}
frames=${VELVANE_QUALITY_FRAMES:-4}
thresholds=(0 2 4 6 8 12 16 24 32 48 64)

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELVANE_WERROR=ON \
  -DVELVANE_BUILD_BENCH=ON -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build build/release -j "$(nproc)" --target velvane velvane_chroma_psnr >/dev/null
velvane=$root/build/release/tools/velvane
psnr=$root/build/release/bench/quality/velvane_chroma_psnr
adaptive=no
"$velvane" --help | grep -q adaptive && adaptive=yes

mkdir -p "$work/clips" "$work/out"
work=$(cd "$work" && pwd)
ff() { ffmpeg -nostdin -v error -y "$@"; }

# Runs "$@" to make $1 unless it is there already.
make_file() {
  [ -f "$1" ] || "${@:2}"
}

# A source panning 4 pixels right and 2 down per frame, rendered with a margin.
source_graph() {  # name width height rate
  local name=$1 w=$2 h=$3 r=$4
  echo "$name=s=$((w + 64))x$((h + 32)):r=$r,crop=$w:$h:x='n*4':y='n*2'"
}

truth_progressive() {  # out source w h
  ff -f lavfi -i "$(source_graph "$2" "$3" "$4" 25)" -vf format=yuv422p -frames:v "$frames" \
    -f yuv4mpegpipe "$1"
}
truth_interlaced() {  # out source w h
  ff -f lavfi -i "$(source_graph "$2" "$3" "$4" 50)" \
    -vf format=yuv422p,interlace=scan=tff:lowpass=0 -frames:v "$frames" -f yuv4mpegpipe "$1"
}
truth_still() {  # out source w h: the source's first frame, repeated
  ff -f lavfi -i "$(source_graph "$2" "$3" "$4" 25)" \
    -vf trim=end_frame=1,loop=loop=-1:size=1,format=yuv422p -frames:v "$frames" \
    -f yuv4mpegpipe "$1"
}
subsample() {  # in out interl
  ff -i "$1" -vf "scale=interl=$3,format=yuv420p" -f yuv4mpegpipe "$2"
}
crop_window() {  # in out w h x y
  ff -i "$1" -vf "crop=$3:$4:$5:$6" -f yuv4mpegpipe "$2"
}
overlay() {  # background window out x y format
  ff -i "$1" -i "$2" -filter_complex "[0][1]overlay=x=$4:y=$5:format=$6" -f yuv4mpegpipe "$3"
}

# The clips are made again whenever the recipes above change.
stamp="frames=$frames $(declare -f source_graph truth_progressive truth_interlaced truth_still subsample crop_window overlay)"
if [ ! -f "$work/clips/recipe" ] || [ "$(cat "$work/clips/recipe")" != "$stamp" ]; then
  rm -rf "$work/clips"
  mkdir -p "$work/clips"
fi

clips=()
for size in 720x576 1920x1080; do
  w=${size%x*}
  h=${size#*x}
  # The mixed clips' interlaced window: half the picture, centred, on a grid
  # of 8 so that chroma lines and fields line up with the background's.
  ww=$((w / 2 / 8 * 8)) wh=$((h / 2 / 8 * 8)) wx=$((w / 4 / 8 * 8)) wy=$((h / 4 / 8 * 8))
  for src in testsrc2 mandelbrot smptehdbars; do
    base=$work/clips/$src-$size
    make_file "$base-progressive.truth.y4m" truth_progressive "$base-progressive.truth.y4m" "$src" "$w" "$h"
    make_file "$base-interlaced.truth.y4m" truth_interlaced "$base-interlaced.truth.y4m" "$src" "$w" "$h"
    make_file "$base-still.y4m" truth_still "$base-still.y4m" "$src" "$w" "$h"
    make_file "$base-progressive.in.y4m" subsample "$base-progressive.truth.y4m" "$base-progressive.in.y4m" 0
    make_file "$base-interlaced.in.y4m" subsample "$base-interlaced.truth.y4m" "$base-interlaced.in.y4m" 1
    make_file "$base-window.y4m" crop_window "$base-interlaced.truth.y4m" "$base-window.y4m" "$ww" "$wh" "$wx" "$wy"
    make_file "$base-still.420.y4m" subsample "$base-still.y4m" "$base-still.420.y4m" 0
    make_file "$base-window.420.y4m" subsample "$base-window.y4m" "$base-window.420.y4m" 1
    make_file "$base-mixed.truth.y4m" overlay "$base-still.y4m" "$base-window.y4m" "$base-mixed.truth.y4m" "$wx" "$wy" yuv422
    make_file "$base-mixed.in.y4m" overlay "$base-still.420.y4m" "$base-window.420.y4m" "$base-mixed.in.y4m" "$wx" "$wy" yuv420
    clips+=("$src-$size-progressive" "$src-$size-interlaced" "$src-$size-mixed")
  done
done

printf '%s' "$stamp" >"$work/clips/recipe"

# Methods: a label, then how to make OUT from IN.
methods=(progressive interlaced)
for t in "${thresholds[@]}"; do methods+=("automatic-$t"); done
[ "$adaptive" = yes ] && methods+=(adaptive)
methods+=(ffmpeg-frame ffmpeg-field)

convert() {  # method in out
  case $1 in
    automatic-*) "$velvane" -q -m automatic -t "${1#automatic-}" "$2" "$3" ;;
    ffmpeg-frame) ff -i "$2" -vf scale=flags=bilinear:interl=0,format=yuv422p -f yuv4mpegpipe "$3" ;;
    ffmpeg-field) ff -i "$2" -vf scale=flags=bilinear:interl=1,format=yuv422p -f yuv4mpegpipe "$3" ;;
    *) "$velvane" -q -m "$1" "$2" "$3" ;;
  esac
}

results=$work/results.tsv
: >"$results"
for clip in "${clips[@]}"; do
  for m in "${methods[@]}"; do
    out=$work/out/$clip.$m.y4m
    convert "$m" "$work/clips/$clip.in.y4m" "$out"
    read -r u v uv y < <("$psnr" "$work/clips/$clip.truth.y4m" "$out")
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$clip" "$m" "$u" "$v" "$uv" "$y" >>"$results"
    rm -f "$out"
  done
done

awk -F'\t' -v adaptive="$adaptive" -v thresholds="${thresholds[*]}" '
  {
    clip[$1] = 1; if (!($1 in order)) { order[$1] = ++n; name[n] = $1 }
    u[$1, $2] = $3; v[$1, $2] = $4; uv[$1, $2] = $5
    if ($6 != "inf") lumaChanged = lumaChanged " " $1 "/" $2
  }
  function best(a, b) { return a > b ? a : b }
  END {
    nt = split(thresholds, t, " ")
    # The threshold with the best mean over the set.
    for (i = 1; i <= nt; ++i) {
      s = 0; for (c = 1; c <= n; ++c) s += uv[name[c], "automatic-" t[i]]
      mean[i] = s / n
      if (bi == 0 || mean[i] > mean[bi]) bi = i
    }
    bt = t[bi]
    printf "Chroma PSNR in dB against the 4:2:2 truth, U and V pooled (all frames)\n\n"
    printf "| clip | Progressive | Interlaced | Automatic 4 | Automatic %d |", bt
    if (adaptive == "yes") printf " Adaptive | Adaptive - better fixed |"
    printf " ffmpeg bilinear | ffmpeg bilinear, interl=1 |\n"
    printf "|---|---|---|---|---|"; if (adaptive == "yes") printf "---|---|"; printf "---|---|\n"
    for (c = 1; c <= n; ++c) {
      k = name[c]
      printf "| %s | %.2f | %.2f | %.2f | %.2f |", k, uv[k, "progressive"], uv[k, "interlaced"],
             uv[k, "automatic-4"], uv[k, "automatic-" bt]
      if (adaptive == "yes") {
        d = uv[k, "adaptive"] - best(uv[k, "progressive"], uv[k, "interlaced"])
        printf " %.2f | %+.2f |", uv[k, "adaptive"], d
      }
      printf " %.2f | %.2f |\n", uv[k, "ffmpeg-frame"], uv[k, "ffmpeg-field"]
    }
    printf "\nAutomatic, mean over the %d clips, by threshold:\n\n| threshold |", n
    for (i = 1; i <= nt; ++i) printf " %d |", t[i]
    printf "\n|---|"; for (i = 1; i <= nt; ++i) printf "---|"
    printf "\n| mean dB |"; for (i = 1; i <= nt; ++i) printf " %.2f |", mean[i]
    printf "\n\nBest threshold over the set: %d (mean %.2f dB).\n", bt, mean[bi]
    if (adaptive == "yes") {
      s = 0; worst = 99; mixedWorst = 99
      for (c = 1; c <= n; ++c) {
        k = name[c]; d = uv[k, "adaptive"] - best(uv[k, "progressive"], uv[k, "interlaced"])
        s += uv[k, "adaptive"]
        if (d < worst) worst = d
        if (k ~ /mixed$/ && d < mixedWorst) mixedWorst = d
      }
      printf "Adaptive: mean %.2f dB; against the better of Progressive and Interlaced per clip: worst %+.2f dB overall (goal >= -0.30), worst %+.2f dB on mixed clips (goal >= +0.50).\n", s / n, worst, mixedWorst
    }
    printf "\nThe same, U / V separately:\n\n| clip | Progressive | Interlaced | Automatic 4 | Automatic %d |", bt
    if (adaptive == "yes") printf " Adaptive |"
    printf " ffmpeg bilinear | ffmpeg bilinear, interl=1 |\n"
    printf "|---|---|---|---|---|"; if (adaptive == "yes") printf "---|"; printf "---|---|\n"
    split("progressive interlaced automatic-4 automatic-" bt (adaptive == "yes" ? " adaptive" : "") " ffmpeg-frame ffmpeg-field", ms, " ")
    for (c = 1; c <= n; ++c) {
      k = name[c]; printf "| %s |", k
      for (i = 1; i in ms; ++i) printf " %.2f / %.2f |", u[k, ms[i]], v[k, ms[i]]
      printf "\n"
    }
    if (lumaChanged != "") printf "\nWARNING: luma differs from the truth in:%s\n", lumaChanged
  }' "$results"
