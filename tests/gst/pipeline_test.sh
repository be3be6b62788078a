#!/usr/bin/env bash
# The plug-in module in the system's GStreamer: gst-inspect-1.0 shows its
# properties; gst-launch-1.0 pipelines give the command-line converter's
# bytes on the same frames, and feed x264enc a 4:2:2 stream.
#   pipeline_test.sh PLUGIN_DIR VELVANE_PROGRAM SCRATCH_DIR
set -euo pipefail
plugin_dir=$1 velvane=$2 scratch=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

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
                'filter +: ' 'Enum "GstVelvaneFilter" Default: 0, "bilinear"' \
                'format: \{ \(string\)I420, \(string\)YV12 \}' \
                'format: \{ \(string\)YUY2, \(string\)UYVY, \(string\)Y42B \}'; do
  grep -Eq "$expected" <<< "$inspect" || fail "gst-inspect-1.0 velvane shows no /$expected/"
done

# The same frames into velvane and into a raw file, from one source, so the
# two branches see identical pictures (snow: every sample random). The raw
# branch is read back as a YUV4MPEG2 stream: a width that is a multiple of
# 8 and a height that is a multiple of 4 keep GStreamer's rows unpadded.
convert_and_compare() {
  local interlace=$1 y4m_tag=$2 format=$3 tool_format=$4 tool_options=$5 properties=$6
  local width=104 height=60 frames=5 name=$interlace-$format-${properties// /-}
  # shellcheck disable=SC2086
  gst-launch-1.0 -q videotestsrc num-buffers=$frames pattern=snow \
    ! "video/x-raw,format=I420,width=$width,height=$height,framerate=25/1,interlace-mode=$interlace" \
    ! tee name=t \
    t. ! queue ! velvane $properties ! "video/x-raw,format=$format" \
       ! filesink location="$scratch/$name.gst" \
    t. ! queue ! filesink location="$scratch/$name.i420" \
    || fail "$name: the pipeline failed"
  local frame_size=$((width * height + 2 * ((width + 1) / 2) * ((height + 1) / 2)))
  [ "$(stat -c %s "$scratch/$name.i420")" -eq $((frames * frame_size)) ] \
    || fail "$name: the raw branch has $(stat -c %s "$scratch/$name.i420") bytes"
  {
    printf 'YUV4MPEG2 W%d H%d F25:1 %s A1:1 C420jpeg\n' $width $height "$y4m_tag"
    for ((i = 0; i < frames; ++i)); do
      printf 'FRAME\n'
      dd if="$scratch/$name.i420" bs=$frame_size skip=$i count=1 status=none
    done
  } > "$scratch/$name.y4m"
  # shellcheck disable=SC2086
  "$velvane" -q $tool_options -f "$tool_format" "$scratch/$name.y4m" "$scratch/$name.tool"
  [ -s "$scratch/$name.gst" ] || fail "$name: velvane wrote nothing"
  cmp "$scratch/$name.gst" "$scratch/$name.tool" \
    || fail "$name: the element's bytes differ from the command-line tool's"
  echo "$name: $(stat -c %s "$scratch/$name.gst") bytes, equal to the command-line tool's"
}

echo "== gst-launch-1.0 against the command-line converter"
# mode=auto reads the caps as the tool reads the stream's interlace tag.
convert_and_compare interleaved It UYVY uyvy "" ""
convert_and_compare progressive Ip YUY2 yuy2 "" "mode=auto"
convert_and_compare interleaved It Y42B planar422 "-m adaptive" "mode=adaptive"
convert_and_compare progressive Ip UYVY uyvy "-m test -t 2" "mode=test threshold=2"
convert_and_compare interleaved It YUY2 yuy2 "-m automatic -t 9" "mode=automatic threshold=9"

echo "== gst-launch-1.0 into x264enc"
gst-launch-1.0 -q videotestsrc num-buffers=10 \
  ! video/x-raw,format=I420,width=320,height=240,framerate=25/1,interlace-mode=interleaved \
  ! velvane ! video/x-raw,format=Y42B ! x264enc speed-preset=ultrafast \
  ! matroskamux ! filesink location="$scratch/x264.mkv" \
  || fail "the x264enc pipeline failed"
probe=$(ffprobe -v error -select_streams v:0 -count_frames \
        -show_entries stream=codec_name,pix_fmt,width,height,nb_read_frames -of csv=p=0 \
        "$scratch/x264.mkv")
[ "$probe" = "h264,320,240,yuv422p,10" ] || fail "ffprobe reads the x264enc stream as $probe"
echo "x264enc: $probe"

echo "== refusal"
if gst-launch-1.0 videotestsrc num-buffers=1 ! video/x-raw,format=I420,width=3,height=8 \
     ! velvane ! fakesink > "$scratch/small.log" 2>&1; then
  fail "a 3x8 frame was accepted"
fi
[ "$(grep -c '^ERROR: .*3x8' "$scratch/small.log")" -eq 1 ] \
  || fail "the refusal is not said once, naming 3x8: $(cat "$scratch/small.log")"
echo "GStreamer pipelines: all checks passed"
