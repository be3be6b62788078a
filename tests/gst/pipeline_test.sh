#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The plug-in module in the system's GStreamer: gst-inspect-1.0 shows its
# properties; gst-launch-1.0 pipelines give the command-line converter's
# bytes on the same frames with each filter, feed x264enc a 4:2:2 stream,
# convert decodebin's 4:2:0 frames and pass its 4:2:2 ones through, run the
# README's decodebin pipelines, make a source free to choose give 8-bit
# frames, do not link to a source of frames below 4x8, and take the simd
# values of the processor they are built for, refusing the other's.
#   pipeline_test.sh PLUGIN_DIR VELVANE_PROGRAM SCRATCH_DIR
set -euo pipefail
plugin_dir=$1 velvane=$2 scratch=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

# gst-launch-1.0 under a time limit, its status returned. gst-launch-1.0
# (1.22) quits its main loop from the thread that posts an error, and an
# error posted before that loop runs (a pipeline that fails as it starts)
# leaves it waiting for ever: such a hang fails the test here, named.
launch_limit=60
launch() {
  local what=$1 status=0
  shift
  timeout -k 10 $launch_limit gst-launch-1.0 "$@" < /dev/null || status=$?
  if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    fail "$what: gst-launch-1.0 did not end within $launch_limit s"
  fi
  return $status
}

rm -rf "$scratch"
mkdir -p "$scratch"
unset GST_PLUGIN_PATH_1_0
export GST_PLUGIN_PATH=$plugin_dir
export GST_REGISTRY_1_0=$scratch/registry.bin

echo "== gst-inspect-1.0 velvane"
gst-inspect-1.0 velvane > "$scratch/inspect.txt" || fail "gst-inspect-1.0 does not find velvane"
inspect=$(cat "$scratch/inspect.txt")
for expected in 'Klass +Filter/Converter/Video' 'Filename +.*/libgstvelvane\.so' \
                'mode +: ' 'Enum "GstVelvaneMode" Default: 0, "auto"' \
                '\(5\): adaptive' 'threshold +: ' 'Integer\. Range: 0 - 255 Default: 4' \
                'filter +: ' 'Enum "GstVelvaneFilter" Default: 1, "sharp"' \
                '\(0\): bilinear' '\(1\): sharp' \
                'format: \{ \(string\)I420, \(string\)YV12, \(string\)I420_10LE, \(string\)I420_12LE, \(string\)YUY2, \(string\)UYVY, \(string\)Y42B, \(string\)I422_10LE, \(string\)I422_12LE, \(string\)v210 \}' \
                'width: \[ 4, 2147483647 \]' 'height: \[ 8, 2147483647 \]' \
                'format: \{ \(string\)YUY2, \(string\)UYVY, \(string\)Y42B, \(string\)I422_10LE, \(string\)I422_12LE, \(string\)v210 \}' \
                'Author +Velvane developers$' 'License +MIT/X11$' 'Binary package +velvane$' \
                'Origin URL +Velvane developers$' \
                'simd +: ' 'Enum "GstVelvaneSimd" Default: 0, "auto"' '\(1\): none' \
                'instruction-set +: ' 'String\. Default: ""'; do
  grep -Eq "$expected" <<< "$inspect" || fail "gst-inspect-1.0 velvane shows no /$expected/"
done
! grep -n 'example\.invalid\|^ .* unknown$' <<< "$(sed -n '/^Factory Details/,/^GObject/p' <<< "$inspect")" \
  || fail "gst-inspect-1.0 velvane shows a placeholder"


# Raw 4:2:0 frames as a YUV4MPEG2 stream for the command-line converter.
#   to_y4m RAW FRAMES WIDTH HEIGHT TAG COLOUR SAMPLE_BYTES > OUT
to_y4m() {
  local raw=$1 frames=$2 width=$3 height=$4 tag=$5 colour=$6 sample_bytes=$7
  local frame_size=$((sample_bytes * (width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2))))
  printf 'YUV4MPEG2 W%d H%d F25:1 %s A1:1 C%s\n' "$width" "$height" "$tag" "$colour"
  for ((i = 0; i < frames; ++i)); do
    printf 'FRAME\n'
    dd if="$raw" bs=$frame_size skip=$i count=1 status=none
  done
}

# The same frames into velvane and into a raw file, from one source, so the
# two branches see identical pictures. The raw branch is read back as a
# YUV4MPEG2 stream: a width that is a multiple of 8 and a height that is a
# multiple of 4 keep GStreamer's rows unpadded. The zone plate's chroma
# changes from line to line and frame to frame, so that every mode and
# filter gives other bytes (snow's chroma is flat; its luma is random).
zone_plate="pattern=chroma-zone-plate kx2=60 ky2=200 kt=5 kt2=3"
convert_and_compare() {
  local source=$1 interlace=$2 y4m_tag=$3 format=$4 tool_format=$5 tool_options=$6
  local properties=$7 input=${8:-I420}
  local width=104 height=60 frames=5 sample_bytes=1 colour=420jpeg
  case $input in
    I420_10LE) sample_bytes=2 colour=420p10 ;;
    I420_12LE) sample_bytes=2 colour=420p12 ;;
  esac
  local name=${source%% *}-$input-$interlace-$format-${properties// /-}
  name=${name//pattern=/}
  # shellcheck disable=SC2086
  launch "$name" -q videotestsrc num-buffers=$frames $source \
    ! "video/x-raw,format=$input,width=$width,height=$height,framerate=25/1,interlace-mode=$interlace" \
    ! tee name=t \
    t. ! queue ! velvane $properties ! "video/x-raw,format=$format" \
       ! filesink location="$scratch/$name.gst" \
    t. ! queue ! filesink location="$scratch/$name.i420" \
    || fail "$name: the pipeline failed"
  local frame_size=$((sample_bytes * (width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2))))
  [ "$(stat -c %s "$scratch/$name.i420")" -eq $((frames * frame_size)) ] \
    || fail "$name: the raw branch has $(stat -c %s "$scratch/$name.i420") bytes"
  to_y4m "$scratch/$name.i420" $frames $width $height "$y4m_tag" $colour $sample_bytes \
    > "$scratch/$name.y4m"
  # shellcheck disable=SC2086
  "$velvane" -q $tool_options -f "$tool_format" "$scratch/$name.y4m" "$scratch/$name.tool"
  [ -s "$scratch/$name.gst" ] || fail "$name: velvane wrote nothing"
  cmp "$scratch/$name.gst" "$scratch/$name.tool" \
    || fail "$name: the element's bytes differ from the command-line tool's"
  echo "$name: $(stat -c %s "$scratch/$name.gst") bytes, equal to the command-line tool's"
}

echo "== gst-launch-1.0 against the command-line converter"
# mode=auto reads the caps as the tool reads the stream's interlace tag.
# Each filter is named on both sides, but in the last case, where both
# sides' defaults meet.
zp=$zone_plate
convert_and_compare "$zp" interleaved It UYVY uyvy "--filter sharp" "filter=sharp"
convert_and_compare "$zp" interleaved It UYVY uyvy "--filter bilinear" "mode=auto filter=bilinear"
convert_and_compare "$zp" progressive Ip YUY2 yuy2 "--filter sharp" "mode=auto filter=sharp"
convert_and_compare "$zp" progressive Ip YUY2 yuy2 "--filter bilinear" "filter=bilinear"
convert_and_compare "$zp" progressive Ip Y42B planar422 "-m interlaced --filter sharp" \
  "mode=interlaced filter=sharp"
convert_and_compare "$zp" interleaved It Y42B planar422 "-m adaptive --filter sharp" \
  "mode=adaptive filter=sharp"
convert_and_compare "$zp" interleaved It Y42B planar422 "-m adaptive --filter bilinear" \
  "mode=adaptive filter=bilinear"
convert_and_compare "$zp" progressive Ip UYVY uyvy "-m test -t 2 --filter sharp" \
  "mode=test threshold=2 filter=sharp"
convert_and_compare "$zp" interleaved It YUY2 yuy2 "-m automatic -t 9 --filter sharp" \
  "mode=automatic threshold=9 filter=sharp"
convert_and_compare "$zp" interleaved It YUY2 yuy2 "-m automatic -t 9 --filter bilinear" \
  "mode=automatic threshold=9 filter=bilinear"
convert_and_compare pattern=snow progressive Ip YUY2 yuy2 "--filter sharp" "filter=sharp"
# Words: 10 and 12 bits into planar words of the same depth, 10 into v210.
convert_and_compare "$zp" interleaved It I422_10LE planar422 "--filter sharp" "filter=sharp" \
  I420_10LE
convert_and_compare "$zp" progressive Ip v210 v210 "-m adaptive --filter bilinear" \
  "mode=adaptive filter=bilinear" I420_10LE
convert_and_compare "$zp" interleaved It I422_12LE planar422 "-m automatic -t 9 --filter sharp" \
  "mode=automatic threshold=9 filter=sharp" I420_12LE
convert_and_compare "$zp" interleaved It Y42B planar422 "" ""
# Motion through the element's stream against the tool's.
convert_and_compare "$zp" interleaved It YUY2 yuy2 "-m motion" "mode=motion"
# Motion holds each frame until the next: all five come out, the last at
# EOS. (Its bytes against the library's stream are the unit tests'.)
name=motion-frames
# shellcheck disable=SC2086
launch "$name" -q videotestsrc num-buffers=5 $zp \
  ! "video/x-raw,format=I420,width=104,height=60,framerate=25/1,interlace-mode=interleaved" \
  ! velvane mode=motion ! "video/x-raw,format=YUY2" ! filesink location="$scratch/$name.gst" \
  || fail "$name: the pipeline failed"
[ "$(stat -c %s "$scratch/$name.gst")" -eq $((5 * 104 * 60 * 2)) ] \
  || fail "$name: $(stat -c %s "$scratch/$name.gst") bytes, not five 104x60 YUY2 frames"
echo "$name: five frames out of five in"
# The sets of the processor the module is built for; the others are refused.
case $(uname -m) in
  x86_64 | i?86) own_sets="sse2 avx2 avx512" foreign_set=neon ;;
  aarch64) own_sets=neon foreign_set=avx2 ;;
  *) own_sets="" foreign_set=neon ;;
esac
# A limit changes no byte: plain code against the tool's best set, and each
# set of this processor against the tool's plain code.
convert_and_compare "$zp" interleaved It YUY2 yuy2 "-m automatic --filter sharp" \
  "mode=automatic simd=none"
for set in $own_sets; do
  convert_and_compare "$zp" interleaved It Y42B planar422 "-m adaptive --simd none" \
    "mode=adaptive simd=$set"
done

echo "== gst-launch-1.0 refuses simd=$foreign_set"
status=0
launch "simd=$foreign_set" -q videotestsrc num-buffers=1 ! velvane simd=$foreign_set ! fakesink \
  > "$scratch/foreign-set.txt" 2>&1 || status=$?
[ $status -ne 0 ] && grep -q "could not set property \"simd\".*\"$foreign_set\"" "$scratch/foreign-set.txt" \
  || fail "simd=$foreign_set: $(cat "$scratch/foreign-set.txt") (status $status)"
echo "simd=$foreign_set: $(cat "$scratch/foreign-set.txt")"

echo "== gst-launch-1.0 into x264enc"
launch x264enc -q videotestsrc num-buffers=10 \
  ! video/x-raw,format=I420,width=320,height=240,framerate=25/1,interlace-mode=interleaved \
  ! velvane ! video/x-raw,format=Y42B ! x264enc speed-preset=ultrafast \
  ! matroskamux ! filesink location="$scratch/x264.mkv" \
  || fail "the x264enc pipeline failed"
probe=$(ffprobe -v error -select_streams v:0 -count_frames \
        -show_entries stream=codec_name,pix_fmt,width,height,nb_read_frames -of csv=p=0 \
        "$scratch/x264.mkv")
[ "$probe" = "h264,320,240,yuv422p,10" ] || fail "ffprobe reads the x264enc stream as $probe"
echo "x264enc: $probe"

echo "== decodebin ! velvane, from files of 4:2:0 and of 4:2:2 frames"
# H.264 in Matroska, as x264enc makes it from the chroma it is given;
# decodebin plugs h264parse and avdec_h264.
for element in h264parse avdec_h264; do
  gst-inspect-1.0 "$element" > /dev/null 2>&1 \
    || fail "GStreamer has no $element (Debian: gstreamer1.0-plugins-bad and gstreamer1.0-libav," \
            "as scripts/install-deps.sh installs them)"
done
for chroma in I420 Y42B; do
  launch "the $chroma file" -q videotestsrc num-buffers=5 $zone_plate \
    ! "video/x-raw,format=$chroma,width=104,height=60,framerate=25/1" \
    ! x264enc speed-preset=ultrafast ! matroskamux ! filesink location="$scratch/coded-$chroma.mkv" \
    || fail "cannot make the $chroma file"
  launch "decodebin ! velvane, $chroma" -q filesrc location="$scratch/coded-$chroma.mkv" \
    ! decodebin ! velvane ! video/x-raw,format=Y42B ! filesink location="$scratch/coded-$chroma.gst" \
    || fail "decodebin ! velvane fails on the $chroma file"
  [ -s "$scratch/coded-$chroma.gst" ] || fail "decodebin ! velvane wrote nothing from the $chroma file"
done
# 4:2:2 frames pass through: the decoder's own bytes.
launch "decodebin, Y42B" -q filesrc location="$scratch/coded-Y42B.mkv" ! decodebin \
  ! video/x-raw,format=Y42B ! filesink location="$scratch/coded-Y42B.decoded" \
  || fail "decodebin fails on the Y42B file"
cmp "$scratch/coded-Y42B.gst" "$scratch/coded-Y42B.decoded" \
  || fail "decodebin ! velvane changed the 4:2:2 frames it should pass through"
echo "4:2:2 file: $(stat -c %s "$scratch/coded-Y42B.gst") bytes, passed through"
# 4:2:0 frames are converted: the command-line converter's bytes for the
# decoder's frames (progressive, so Progressive and the sharp filter on both sides).
launch "decodebin, I420" -q filesrc location="$scratch/coded-I420.mkv" ! decodebin \
  ! video/x-raw,format=I420 ! filesink location="$scratch/coded-I420.decoded" \
  || fail "decodebin fails on the I420 file"
to_y4m "$scratch/coded-I420.decoded" 5 104 60 Ip 420jpeg 1 > "$scratch/coded-I420.y4m"
"$velvane" -q -f planar422 "$scratch/coded-I420.y4m" "$scratch/coded-I420.tool"
cmp "$scratch/coded-I420.gst" "$scratch/coded-I420.tool" \
  || fail "decodebin ! velvane's bytes from the 4:2:0 file differ from the command-line tool's"
echo "4:2:0 file: $(stat -c %s "$scratch/coded-I420.gst") bytes, equal to the command-line tool's"

echo "== the README's decodebin pipelines, as it gives them"
# Their inputs: a few frames of H.264 in Matroska and in MPEG-TS (mpegtsmux
# and tsdemux are gstreamer1.0-plugins-bad's, avenc_ffv1 gstreamer1.0-libav's).
readme=$scratch/readme
mkdir -p "$readme"
launch "the README's in.mkv" -q videotestsrc num-buffers=6 $zone_plate \
  ! video/x-raw,format=I420,width=160,height=96,framerate=25/1 ! x264enc speed-preset=ultrafast \
  ! matroskamux ! filesink location="$readme/in.mkv" || fail "cannot make the README's in.mkv"
launch "the README's in.ts" -q videotestsrc num-buffers=6 $zone_plate \
  ! video/x-raw,format=I420,width=160,height=96,framerate=25/1 ! x264enc speed-preset=ultrafast \
  ! mpegtsmux ! filesink location="$readme/in.ts" || fail "cannot make the README's in.ts"
# Runs a pipeline in the README's folder and reads what it wrote.
#   readme_pipeline NAME EXPECTED_PROBE GST_LAUNCH_ARGUMENTS...
readme_pipeline() {
  local name=$1 expected=$2 probe
  shift 2
  rm -f "$readme/out-422.mkv"
  (cd "$readme" && launch "$name" "$@") > "$readme/$name.log" 2>&1 \
    || fail "the README's $name pipeline failed: $(cat "$readme/$name.log")"
  probe=$(ffprobe -v error -select_streams v:0 -count_frames \
          -show_entries stream=codec_name,pix_fmt,width,height,nb_read_frames -of csv=p=0 \
          "$readme/out-422.mkv")
  [ "$probe" = "$expected" ] || fail "ffprobe reads the README's $name output as $probe"
  echo "README's $name pipeline: $probe"
}
readme_pipeline ffv1 ffv1,160,96,yuv422p,6 \
  filesrc location=in.mkv ! decodebin ! videoconvert ! video/x-raw,format=I420 \
  ! velvane ! video/x-raw,format=Y42B ! avenc_ffv1 ! matroskamux ! filesink location=out-422.mkv
readme_pipeline x264 h264,160,96,yuv422p,6 \
  filesrc location=in.ts ! decodebin ! videoconvert ! video/x-raw,format=I420 \
  ! velvane mode=automatic threshold=16 ! video/x-raw,format=Y42B \
  ! x264enc ! matroskamux ! filesink location=out-422.mkv

echo "== a source free to choose its format"
# videotestsrc lists the deepest formats first; the element asks for 8-bit
# frames unless downstream takes only words.
negotiates() {
  local expected=$1 log
  shift
  log=$(launch "videotestsrc ! velvane $*" -v videotestsrc num-buffers=1 ! velvane "$@" 2>&1) \
    || fail "videotestsrc ! velvane $* failed: $log"
  grep -q "velvane0.GstPad:sink: caps = video/x-raw, format=(string)$expected," <<< "$log" \
    || fail "videotestsrc ! velvane $* negotiates $(grep -o 'velvane0.GstPad:sink: caps = [^,]*, [^,]*' <<< "$log")"
  echo "videotestsrc ! velvane $*: $expected"
}
negotiates I420 ! fakesink
negotiates I420 ! video/x-raw,format=UYVY ! fakesink
negotiates I420_10LE ! video/x-raw,format=I422_10LE ! fakesink

echo "== frames below 4x8"
# A source fixed to 3x8 does not link: the pipeline fails as it is built,
# before any data flows, saying so once with the size.
status=0
launch refusal videotestsrc num-buffers=1 ! video/x-raw,format=I420,width=3,height=8 \
  ! velvane ! fakesink > "$scratch/small.log" 2>&1 || status=$?
[ $status -ne 0 ] || fail "a 3x8 frame was accepted"
[ "$(grep -c "velvane0 can't handle caps .*width=(int)3, height=(int)8" "$scratch/small.log")" \
    -eq 1 ] && [ "$(grep -c 'width=(int)3' "$scratch/small.log")" -eq 1 ] \
  || fail "the refusal is not said once, naming 3x8: $(cat "$scratch/small.log")"
echo "3x8: $(cat "$scratch/small.log")"
# A source that may choose the size chooses one the element takes.
launch "a range of sizes" -q videotestsrc num-buffers=1 \
  ! "video/x-raw,format=I420,width=[1,4],height=[1,8]" ! velvane ! video/x-raw,format=YUY2 \
  ! filesink location="$scratch/range.yuy2" || fail "a source of sizes up to 4x8 failed"
[ "$(stat -c %s "$scratch/range.yuy2")" -eq $((4 * 2 * 8)) ] \
  || fail "a source of sizes up to 4x8 gave $(stat -c %s "$scratch/range.yuy2") bytes"
echo "GStreamer pipelines: all checks passed"
