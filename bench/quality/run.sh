#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Chroma quality of every conversion mode and filter, and of the peers at
# their best settings, against 4:2:2 ground truth.
#
#   bash bench/quality/run.sh [WORK_DIR]      (default build/quality)
#   bash bench/quality/run.sh --taps [WORK_DIR]
#   bash bench/quality/run.sh --taps-top [WORK_DIR]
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
#
# --taps-top does the same for top-sited chroma (chroma line k on luma line 2k;
# per field, a field's chroma line j on the field's line 2j): it subsamples
# the progressive and interlaced truths of the seven photographs with top
# siting three ways (ffmpeg's bicubic and lanczos told the siting,
# in_v_chr_pos=0:out_v_chr_pos=0, and [1 2 1] / 4 around each line 2k), fits
# kernels on the four training photographs (their lanczos clips weighing
# three times), and prints, on the three others, the candidates' PSNR next to
# velvane's centre-sited sharp filter and ffmpeg's scalers told the siting.
# It also checks on a 64x32 clip that the bilinear top rule gives the bytes of
# ffmpeg's bilinear scaler told the siting, per frame and with interl=1.
# VELVANE_TOP_TRAINING names the downsamplers of the training clips (default:
# all three, "bicubic lanczos 121"); the measurement takes all three.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
taps=no
case ${1:-} in
  --taps) taps=yes; shift ;;
  --taps-top) taps=top; shift ;;
esac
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
# The help read whole: grep -q on a pipe may end the tool by SIGPIPE.
case $("$velvane" --help) in *--filter*) filters=yes ;; esac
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

# Top-sited chroma (--taps-top): 4:2:0 from a 4:2:2 truth by ffmpeg's scaler
# told the siting, or by [1 2 1] / 4; and back to 4:2:2 by ffmpeg told it.
subsample_top() {  # in out interl bicubic|lanczos|121
  if [ "$4" = 121 ]; then
    "$sharp_taps" subsample121 "$([ "$3" = 1 ] && echo field || echo frame)" "$1" "$2"
  else
    ff -i "$1" -vf "scale=interl=$3:flags=$4:in_v_chr_pos=0:out_v_chr_pos=0,format=yuv420p" \
      -chroma_sample_location topleft -f yuv4mpegpipe "$2"
  fi
}
upsample_top() {  # in out interl flags
  ff -i "$1" -vf "scale=interl=$3:flags=$4:in_v_chr_pos=0:out_v_chr_pos=0,format=yuv422p" \
    -f yuv4mpegpipe "$2"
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

if [ "$taps" = top ]; then
  top=$work/top
  top_stamp="frames=$frames $(declare -f source_graph truth_progressive truth_interlaced subsample_top)"
  if [ ! -f "$top/recipe" ] || [ "$(cat "$top/recipe")" != "$top_stamp" ]; then
    rm -rf "$top"
  fi
  mkdir -p "$top/out"
  downsamplers=(bicubic lanczos 121)
  top_clips() {  # source size
    local base=$top/$1-$2 w=${2%x*} h=${2#*x} d
    make_file "$base-progressive.truth.y4m" truth_progressive "$base-progressive.truth.y4m" "$1" "$w" "$h"
    make_file "$base-interlaced.truth.y4m" truth_interlaced "$base-interlaced.truth.y4m" "$1" "$w" "$h"
    for d in "${downsamplers[@]}"; do
      make_file "$base-progressive-$d.in.y4m" subsample_top "$base-progressive.truth.y4m" "$base-progressive-$d.in.y4m" 0 "$d"
      make_file "$base-interlaced-$d.in.y4m" subsample_top "$base-interlaced.truth.y4m" "$base-interlaced-$d.in.y4m" 1 "$d"
    done
  }
  # Clip arguments of velvane_sharp_taps for the photographs given, subsampled
  # by the downsamplers given.
  clip_args() {  # "downsampler..." photo...
    local src d ds
    read -r -a ds <<<"$1"
    shift
    for src in "$@"; do
      for d in "${ds[@]}"; do
        printf '%s\n' frame "$top/photo-$src-720x576-progressive.truth.y4m" "$top/photo-$src-720x576-progressive-$d.in.y4m" \
          field "$top/photo-$src-720x576-interlaced.truth.y4m" "$top/photo-$src-720x576-interlaced-$d.in.y4m"
      done
    done
  }
  training_photos=(FreshFlower TwoWings YellowFlower Aqua)
  test_photos=(Garden LadyBird Dune)
  for src in "${training_photos[@]}" "${test_photos[@]}"; do top_clips "photo-$src" 720x576; done
  top_clips photo-Garden 64x32
  printf '%s' "$top_stamp" >"$top/recipe"

  # The bilinear top rule against ffmpeg's bilinear scaler told the siting:
  # an infinite PSNR is the same bytes.
  echo "The bilinear top rule against ffmpeg's bilinear scaler told the siting, 64x32 (inf: the same bytes):"
  small=$top/photo-Garden-64x32
  for flags in bilinear bilinear+accurate_rnd+full_chroma_int; do
    check=()
    for d in "${downsamplers[@]}"; do
      upsample_top "$small-progressive-$d.in.y4m" "$top/out/check-frame-$d.y4m" 0 "$flags"
      upsample_top "$small-interlaced-$d.in.y4m" "$top/out/check-field-$d.y4m" 1 "$flags"
      check+=(frame "$top/out/check-frame-$d.y4m" "$small-progressive-$d.in.y4m"
        field "$top/out/check-field-$d.y4m" "$small-interlaced-$d.in.y4m")
    done
    printf '  flags=%s, per frame and interl=1, from each downsampler:' "$flags"
    "$sharp_taps" eval --siting top "${check[@]}" | awk -F '\t' '$1 == "bilinear" { $1 = ""; print }'
  done

  training_downsamplers=${VELVANE_TOP_TRAINING:-${downsamplers[*]}}
  for d in $training_downsamplers; do
    case " ${downsamplers[*]} " in *" $d "*) ;; *) echo "VELVANE_TOP_TRAINING: no downsampler $d" >&2; exit 1 ;; esac
  done
  echo "Training clips subsampled by: $training_downsamplers"
  # The kernels are fitted on all six lines, not held symmetric, and the
  # training clips subsampled by lanczos weigh three times.
  mapfile -t training < <(clip_args "$training_downsamplers" "${training_photos[@]}"
    case " $training_downsamplers " in *" lanczos "*) for _ in 1 2; do clip_args lanczos "${training_photos[@]}"; done ;; esac)
  mapfile -t evaluation < <(clip_args "${downsamplers[*]}" "${test_photos[@]}")
  fitted=()
  while read -r name weights; do
    echo "$name (least squares over the training photographs): $weights"
    taps_scale=${name#fitted}
    scale=0
    case $taps_scale in */*) scale=${taps_scale#*/} scale=${scale%+*} ;; esac
    # shellcheck disable=SC2206
    fitted+=(--fitted "top$name" "${taps_scale%%/*}" "$scale" $weights)
  done < <("$sharp_taps" fit --siting top --free "${training[@]}")
  "$sharp_taps" eval --siting top --free "${fitted[@]}" "${evaluation[@]}" >"$top/eval.txt"
  sed "s|$top/||g; s|\.in\.y4m||g" "$top/eval.txt"

  # The peers, and velvane's centre-sited filters, on the same clips.
  results=$top/results.tsv
  : >"$results"
  for src in "${test_photos[@]}"; do
    for kind in progressive interlaced; do
      for d in "${downsamplers[@]}"; do
        clip=photo-$src-720x576-$kind-$d
        in=$top/$clip.in.y4m
        truth=$top/photo-$src-720x576-$kind.truth.y4m
        for m in sharp-progressive sharp-interlaced bilinear-progressive bilinear-interlaced \
          ffmpeg-{bilinear,bicubic,lanczos,spline}-{frame,field}; do
          out=$top/out/$clip.$m.y4m
          case $m in
            ffmpeg-*)
              f=${m#ffmpeg-} interl=0
              [ "${f##*-}" = field ] && interl=1
              upsample_top "$in" "$out" "$interl" "${f%-*}+accurate_rnd+full_chroma_int"
              ;;
            # Told the centre siting: the clips are tagged top-sited.
            *) "$velvane" -q --chroma-siting centre --filter "${m%-*}" -m "${m#*-}" "$in" "$out" ;;
          esac
          read -r _ _ uv _ < <("$psnr" "$truth" "$out")
          printf '%s\t%s\t%s\n' "$clip" "$m" "$uv" >>"$results"
          rm -f "$out"
        done
      done
    done
  done
  python3 bench/quality/top_report.py "$top/eval.txt" "$results"
  exit 0
fi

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

# ---- Top-sited clips -------------------------------------------------------
# The photograph clips (progressive and interlaced) subsampled with top siting
# by ffmpeg's bicubic and lanczos told the siting and by [1 2 1] / 4, as
# streams tagged C420paldv, and the same tagged I? for the defaults. Velvane's
# modes and filters with --chroma-siting top (its defaults with auto on the I?
# clip), its sharp filter at the centre siting for comparison, and ffmpeg's
# scalers and zimg told the siting; top_report.py prints the table and goals.
# Where the tool has no --chroma-siting yet, the sharp and bilinear top
# kernels in Progressive and Interlaced come from velvane_sharp_taps' own
# implementation of the kernels (the weights of kernels/sharp_filter.h, the
# same formula), and the defaults are those of the tool as built. Four clips at
# a time.
top_dir=$work/topsited
top_stamp="$stamp $(declare -f subsample_top untagged)"
if [ ! -f "$top_dir/recipe" ] || [ "$(cat "$top_dir/recipe")" != "$top_stamp" ]; then
  rm -rf "$top_dir"
fi
mkdir -p "$top_dir/out" "$top_dir/parts"
# (The help read whole: grep -q on a pipe may end the tool by SIGPIPE, which
# pipefail would take for a missing option.)
top_siting=model
case $("$velvane" --help) in *--chroma-siting*) top_siting=tool ;; esac

# The sharp filter's top kernels, in the order velvane_sharp_taps takes them:
# frame co-sited, frame half-way, field co-sited, field half-way.
top_kernel() {  # name
  sed -n "s/^constexpr SharpKernel $1 = {{\(.*\)}};$/\1/p" kernels/sharp_filter.h | tr -d ,
}
top_weights=()
for name in kSharpFrameCosited kSharpFrameHalfway kSharpFieldCosited kSharpFieldHalfway; do
  weights=$(top_kernel "$name")
  if [ -z "$weights" ]; then
    echo "run.sh: the sharp top kernel $name is not in kernels/sharp_filter.h" >&2
    exit 1
  fi
  # shellcheck disable=SC2206
  top_weights+=($weights)
done

top_methods=(sharp-progressive sharp-interlaced bilinear-progressive bilinear-interlaced)
[ "$top_siting" = tool ] && top_methods+=(sharp-automatic-4 sharp-adaptive bilinear-automatic-4 bilinear-adaptive)
top_methods+=(default sharp-centre-progressive sharp-centre-interlaced)
for f in bilinear bicubic lanczos spline; do top_methods+=("ffmpeg-$f-frame" "ffmpeg-$f-field"); done
# (zimg's bicubic without parameters is b = 0, c = 1/2: one of the two.)
for f in catmullrom lanczos; do top_methods+=("zimg-$f-frame" "zimg-$f-field"); done

top_convert() {  # method in unknown out
  local centre=()
  [ "$top_siting" = tool ] && centre=(--chroma-siting centre)
  case $1 in
    default) "$velvane" -q "$3" "$4" ;;
    sharp-centre-*) "$velvane" -q "${centre[@]}" --filter sharp -m "${1#sharp-centre-}" "$2" "$4" ;;
    *-automatic-*) "$velvane" -q --chroma-siting top --filter "${1%%-*}" -m automatic -t "${1##*-}" "$2" "$4" ;;
    ffmpeg-*)
      local f=${1#ffmpeg-} interl=0
      [ "${f##*-}" = field ] && interl=1
      upsample_top "$2" "$4" "$interl" "${f%-*}+accurate_rnd+full_chroma_int"
      ;;
    zimg-*) local f=${1#zimg-}; "$zimg" --siting top "${f%-*}" "${f##*-}" "$2" "$4" ;;
    *) "$velvane" -q --chroma-siting top --filter "${1%%-*}" -m "${1#*-}" "$2" "$4" ;;
  esac
}

top_measure() {  # clip truth: one clip's rows into parts/CLIP.tsv
  local clip=$1 truth=$2 in=$top_dir/$1.in.y4m unknown=$top_dir/$1.unknown.y4m
  local part=$top_dir/parts/$clip.tsv m out u v uv y
  : >"$part.new"
  for m in "${top_methods[@]}"; do
    case $top_siting-$m in
      model-sharp-progressive | model-sharp-interlaced | model-bilinear-progressive | model-bilinear-interlaced) continue ;;
    esac
    out=$top_dir/out/$clip.$m.y4m
    top_convert "$m" "$in" "$unknown" "$out"
    read -r u v uv y < <("$psnr" "$truth" "$out")
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$clip" "$m" "$u" "$v" "$uv" "$y" >>"$part.new"
    rm -f "$out"
  done
  if [ "$top_siting" = model ]; then
    # Columns: the clip per frame, then per field; rows: bilinear and the
    # sharp top kernels.
    "$sharp_taps" eval --siting top --fitted sharp 6 64 "${top_weights[@]}" \
      frame "$truth" "$in" field "$truth" "$in" |
      awk -F '\t' -v clip="$clip" 'NF == 0 { exit } $1 == "sharp" || $1 == "bilinear" {
        printf "%s\t%s-progressive\tnan\tnan\t%s\tinf\n%s\t%s-interlaced\tnan\tnan\t%s\tinf\n",
          clip, $1, $2, clip, $1, $3 }' >>"$part.new"
  fi
  mv "$part.new" "$part"
}

top_names=()
for src in Garden LadyBird Dune; do
  for kind in progressive interlaced; do
    for d in bicubic lanczos 121; do
      clip=photo-$src-720x576-$kind-top-$d
      truth=$work/clips/photo-$src-720x576-$kind.truth.y4m
      make_file "$top_dir/$clip.in.y4m" subsample_top "$truth" "$top_dir/$clip.in.y4m" \
        "$([ "$kind" = interlaced ] && echo 1 || echo 0)" "$d"
      make_file "$top_dir/$clip.unknown.y4m" untagged "$top_dir/$clip.in.y4m" "$top_dir/$clip.unknown.y4m"
      top_names+=("$clip")
    done
  done
done
printf '%s' "$top_stamp" >"$top_dir/recipe"

rm -f "$top_dir"/parts/*
for clip in "${top_names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n; done
  top_measure "$clip" "$work/clips/${clip%-top-*}.truth.y4m" &
done
wait
top_results=$top_dir/results.tsv
printf '#siting\t%s\n' "$top_siting" >"$top_results"
for clip in "${top_names[@]}"; do
  [ -f "$top_dir/parts/$clip.tsv" ] || { echo "run.sh: no results for $clip" >&2; exit 1; }
  cat "$top_dir/parts/$clip.tsv" >>"$top_results"
done
python3 bench/quality/top_report.py --bench "$top_results"
# ---- end of the top-sited clips --------------------------------------------
