# SPDX-License-Identifier: MIT
"""Prints the top-siting table of bench/quality/run.sh --taps-top.

    python3 bench/quality/top_report.py EVAL.txt RESULTS.tsv

EVAL.txt is velvane_sharp_taps eval's output: a header row of clip paths, then
one row per candidate kernel with its chroma PSNR on each clip. RESULTS.tsv
has one row per clip and method (velvane's centre-sited filters, ffmpeg's
scalers told the siting): clip, method, PSNR of U and V pooled.
"""
import os
import sys

CANDIDATE = "topfitted6/64+search"
GOAL = 0.10


def clip_name(path):
    name = os.path.basename(path)
    return name[: -len(".in.y4m")] if name.endswith(".in.y4m") else name


def read_eval(path):
    scores = {}
    with open(path) as f:
        clips = [clip_name(p) for p in f.readline().rstrip("\n").split("\t")[1:]]
        for line in f:
            line = line.rstrip("\n")
            if not line:
                break
            kernel, *values = line.split("\t")
            for clip, value in zip(clips, values):
                scores[clip, kernel] = float(value)
    return clips, scores


def peer_label(method):
    _, name, kind = method.split("-")
    return f"ffmpeg {name}" + (", interl=1" if kind == "field" else "")


def main():
    clips, scores = read_eval(sys.argv[1])
    with open(sys.argv[2]) as f:
        for line in f:
            clip, method, uv = line.rstrip("\n").split("\t")
            scores[clip, method] = float(uv)
    peers = [f"ffmpeg-{f}-{k}" for f in ("bicubic", "lanczos", "spline") for k in ("frame", "field")]
    print("\nChroma PSNR in dB against the 4:2:2 truth, U and V pooled, clips subsampled with top "
          "siting (the last part of the clip's name says by which downsampler).")
    print(f"sharp top: {CANDIDATE}; copy: the same with co-sited lines copied; bilinear top: c(k), "
          "(c(k) + c(k+1) + 1) >> 1; centre: velvane's sharp and bilinear filters as they are "
          "(centre siting); all in the clip's own mode.\n")
    header = ["clip", "sharp top", "copy", "bilinear top", "sharp centre", "bilinear centre",
              "ffmpeg bilinear told",
              "best ffmpeg told", "its setting", "sharp top - best", f"goal +{GOAL:.2f}"]
    print("| " + " | ".join(header) + " |")
    print("|---|" + "---:|" * (len(header) - 3) + "---|---|")
    margins = []
    for clip in clips:
        mode = "progressive" if "-progressive-" in clip else "interlaced"
        kind = "frame" if mode == "progressive" else "field"
        best, setting = max((scores[clip, m], m) for m in peers)
        margin = scores[clip, CANDIDATE] - best
        ok = margin >= GOAL
        margins.append((margin, clip))
        row = [clip, f"{scores[clip, CANDIDATE]:.2f}", f"{scores[clip, CANDIDATE + '+copy']:.2f}",
               f"{scores[clip, 'bilinear']:.2f}", f"{scores[clip, 'sharp-' + mode]:.2f}",
               f"{scores[clip, 'bilinear-' + mode]:.2f}",
               f"{scores[clip, 'ffmpeg-bilinear-' + kind]:.2f}", f"{best:.2f}", peer_label(setting),
               f"{margin:+.3f}", "met" if ok else "**not met**"]
        print("| " + " | ".join(row) + " |")
    print(f"\nSharp top against ffmpeg's best told the siting (goal >= +{GOAL:.2f} dB):")
    for downsampler in ("bicubic", "lanczos", "121"):
        cells = [m for m in margins if m[1].endswith("-" + downsampler)]
        if not cells:
            continue
        worst = min(cells)
        missed = sum(1 for m, _ in cells if m < GOAL)
        print(f"  clips subsampled by {downsampler}: worst {worst[0]:+.3f} dB ({worst[1]}), "
              + ("met on every clip" if not missed else f"not met on {missed} of {len(cells)} clips"))


if __name__ == "__main__":
    main()
