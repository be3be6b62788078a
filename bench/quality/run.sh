#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Chroma quality of every conversion mode and filter, and of the peers at
# their best settings, against 4:2:2 ground truth.
#
#   bash bench/quality/run.sh [WORK_DIR]      (default build/quality)
#   bash bench/quality/run.sh --taps [WORK_DIR]
#
# For each source it makes three short clips with ffmpeg, in planar 4:2:2 as
# the ground truth and in 4:2:0 as the converters' input, each subsampled the
# way its own kind of material is:
#
#   progressive  frames of a panning source, subsampled per frame
#   interlaced   a 50p panning source woven into fields (interlace, no
#                lowpass), subsampled per field (scale=interl=1)
#   mixed        a still progressive background, subsampled per frame, with
#                a window of the interlaced clip, subsampled per field
#
# The sources: ffmpeg's testsrc2, mandelbrot and smptehdbars at 720x576 and
# 1920x1080, and three photographs of the mate-backgrounds package (garden,
# ladybird, dune) at 720x576, scaled down from their full size.
#
# It converts every clip with velvane in each mode and filter (Automatic over
# a sweep of thresholds; the defaults on the clip tagged I?, unknown), with
# ffmpeg's scaler (bilinear, bicubic, lanczos, spline; per frame and interl=1;
# +accurate_rnd+full_chroma_int) and with zimg (bicubic, bicubic b=0 c=1/2,
# lanczos; per frame and per field), and prints the PSNR of the chroma against
# the truth. Test mode paints markers, so it is left out. Clips are kept in
# WORK_DIR and made again only when their recipe changes.
#
# --taps measures the candidate kernels of the sharp filter instead: it fits
# least-squares taps on clips of four other photographs of the package and
# prints every candidate's PSNR on the photograph clips above.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
taps=no
if [ "${1:-}" = --taps ]; then
  taps=yes
  shift
fi
work=${1:-build/quality}
frames=${VELVANE_QUALITY_FRAMES:-4}
thresholds=(0 2 4 6 8 12 16 24 32 48 64)

bash scripts/install-deps.sh
bash scripts/configure-release.sh build/release >/dev/null
cmake --build build/release -j "$(nproc)" --target velvane velvane_chroma_psnr \
  velvane_zimg_convert velvane_sharp_taps >/dev/null
velvane=$root/build/release/tools/velvane
psnr=$root/build/release/bench/quality/velvane_chroma_psnr
zimg=$root/build/release/bench/quality/velvane_zimg_convert
sharp_taps=$root/build/release/bench/quality/velvane_sharp_taps
filters=no
"$velvane" --help | grep -q -- --filter && filters=yes
photos=/usr/share/backgrounds/mate/nature

mkdir -p "$work/clips" "$work/out"
work=$(cd "$work" && pwd)
ff() { ffmpeg -nostdin -v error -y "$@"; }

# Runs "$@" to make $1 unless it is there already.
make_file() {
  [ -f "$1" ] || "${@:2}"
}

# A source panning 4 pixels right and 2 down per frame, rendered with a
# margin. A photograph is first scaled down (lanczos, full chroma) to cover
# the margin, in 4:4:4, so that its chroma keeps the detail of the picture.
source_graph() {  # name width height rate
  local name=$1 w=$2 h=$3 r=$4 mw=$(($2 + 64)) mh=$(($3 + 32))
  case $name in
    photo-*)
      local file=$photos/${name#photo-}.jpg
      echo "movie=$file,scale=$mw:$mh:force_original_aspect_ratio=increase:flags=lanczos+accurate_rnd+full_chroma_int:out_range=tv,format=yuv444p,crop=$mw:$mh,setsar=1,loop=loop=-1:size=1,setpts=N/$r/TB,crop=$w:$h:x='n*4':y='n*2'"
      ;;
    *) echo "$name=s=${mw}x$mh:r=$r,crop=$w:$h:x='n*4':y='n*2'" ;;
  esac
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

make_clips() {  # source size: the clips of one source, named into $clips
  local src=$1 size=$2
  local w=${size%x*} h=${size#*x}
  # The mixed clips' interlaced window: half the picture, centred, on a grid
  # of 8 so that chroma lines and fields line up with the background's.
  local ww=$((w / 2 / 8 * 8)) wh=$((h / 2 / 8 * 8)) wx=$((w / 4 / 8 * 8)) wy=$((h / 4 / 8 * 8))
  local base=$work/clips/$src-$size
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
}

clips=()
for size in 720x576 1920x1080; do
  for src in testsrc2 mandelbrot smptehdbars; do make_clips "$src" "$size"; done
done
for src in Garden LadyBird Dune; do make_clips "photo-$src" 720x576; done

printf '%s' "$stamp" >"$work/clips/recipe"

if [ "$taps" = yes ]; then
  photo_clips=("${clips[@]}")
  clips=()
  for src in FreshFlower TwoWings YellowFlower Aqua; do make_clips "photo-$src" 720x576; done
  training=()
  for clip in "${clips[@]}"; do
    case $clip in
      *-progressive) training+=(frame "$work/clips/$clip.truth.y4m" "$work/clips/$clip.in.y4m") ;;
      *-interlaced) training+=(field "$work/clips/$clip.truth.y4m" "$work/clips/$clip.in.y4m") ;;
    esac
  done
  fitted=()
  while read -r name weights; do
    echo "$name (least squares over the training photographs): $weights"
    taps_scale=${name#fitted}
    scale=0
    case $taps_scale in */*) scale=${taps_scale#*/} scale=${scale%+*} ;; esac
    # shellcheck disable=SC2206
    fitted+=(--fitted "$name" "${taps_scale%%/*}" "$scale" $weights)
  done < <("$sharp_taps" fit "${training[@]}")
  evaluation=()
  for clip in "${photo_clips[@]}"; do
    case $clip in
      photo-*-progressive) evaluation+=(frame "$work/clips/$clip.truth.y4m" "$work/clips/$clip.in.y4m") ;;
      photo-*-interlaced) evaluation+=(field "$work/clips/$clip.truth.y4m" "$work/clips/$clip.in.y4m") ;;
    esac
  done
  "$sharp_taps" eval "${fitted[@]}" "${evaluation[@]}" | sed "s|$work/clips/||g; s|\.in\.y4m||g"
  exit 0
fi

# Methods: a label, then how to make OUT from IN.
bilinear=()
[ "$filters" = yes ] && bilinear=(--filter bilinear)
methods=(progressive interlaced)
for t in "${thresholds[@]}"; do methods+=("automatic-$t"); done
methods+=(adaptive)
[ "$filters" = yes ] && methods+=(sharp-progressive sharp-interlaced sharp-automatic-4 sharp-automatic-32 sharp-adaptive)
methods+=(default)
peers=()
for f in bilinear bicubic lanczos spline; do peers+=("ffmpeg-$f-frame" "ffmpeg-$f-field"); done
for f in bicubic catmullrom lanczos; do peers+=("zimg-$f-frame" "zimg-$f-field"); done
methods+=("${peers[@]}")

# The clip with its interlace tag replaced by I? (unknown).
untagged() {  # in out
  local header
  header=$(head -n 1 "$1")
  { printf '%s\n' "$header" | sed -E 's/ I[ptbm?]( |$)/ I?\1/; / I\?/!s/$/ I?/'
    tail -c +$((${#header} + 2)) "$1"; } >"$2"
}

convert() {  # method in out
  case $1 in
    automatic-*) "$velvane" -q "${bilinear[@]}" -m automatic -t "${1#automatic-}" "$2" "$3" ;;
    sharp-automatic-*) "$velvane" -q --filter sharp -m automatic -t "${1#sharp-automatic-}" "$2" "$3" ;;
    sharp-*) "$velvane" -q --filter sharp -m "${1#sharp-}" "$2" "$3" ;;
    default)
      untagged "$2" "$3.in.y4m"
      "$velvane" -q "$3.in.y4m" "$3"
      rm -f "$3.in.y4m"
      ;;
    ffmpeg-*-frame | ffmpeg-*-field)
      local f=${1#ffmpeg-} interl=0
      [ "${f##*-}" = field ] && interl=1
      ff -i "$2" -vf "scale=flags=${f%-*}+accurate_rnd+full_chroma_int:interl=$interl,format=yuv422p" \
        -f yuv4mpegpipe "$3"
      ;;
    zimg-*) local f=${1#zimg-}; "$zimg" "${f%-*}" "${f##*-}" "$2" "$3" ;;
    *) "$velvane" -q "${bilinear[@]}" -m "$1" "$2" "$3" ;;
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

python3 bench/quality/report.py "$results" "${thresholds[*]}"
