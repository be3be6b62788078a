# SPDX-License-Identifier: MIT
"""Prints the top-siting tables of bench/quality/run.sh.

    python3 bench/quality/top_report.py EVAL.txt RESULTS.tsv     (--taps-top)
    python3 bench/quality/top_report.py --bench RESULTS.tsv      (the main run)

--taps-top: EVAL.txt is velvane_sharp_taps eval's output: a header row of clip
paths, then one row per candidate kernel with its chroma PSNR on each clip.
RESULTS.tsv has one row per clip and method (velvane's centre-sited filters,
ffmpeg's scalers told the siting): clip, method, PSNR of U and V pooled.

--bench: RESULTS.tsv starts with a line "#siting tool" (velvane converted with
--chroma-siting) or "#siting model" (the top kernels by velvane_sharp_taps,
the defaults by the tool as built), then one row per top-sited clip and
method: clip, method, then the PSNR of U, of V, of U and V pooled and of luma.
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


def told_label(method):
    tool, name, kind = method.split("-")
    if tool == "ffmpeg":
        return f"ffmpeg {name}" + (", interl=1" if kind == "field" else "")
    if name == "catmullrom":
        name = "bicubic b=0 c=1/2"
    return f"zimg {name}" + (", per field" if kind == "field" else "")


def bench(path):
    """The main run's top-sited clips: velvane against the peers told the siting."""
    uv, clips, luma_changed, siting = {}, [], [], None
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "#siting":
                siting = fields[1]
                continue
            clip, method, _, _, puv, py = fields
            if clip not in clips:
                clips.append(clip)
            uv[clip, method] = float(puv)
            if py != "inf":
                luma_changed.append(f"{clip}/{method}")
    methods = {m for _, m in uv}
    goal_peers = [f"ffmpeg-{f}-{k}" for f in ("bicubic", "lanczos", "spline") for k in ("frame", "field")]
    zimg_peers = sorted(m for m in methods if m.startswith("zimg-"))
    all_peers = sorted(m for m in methods if m.startswith(("ffmpeg-", "zimg-")))

    def mode_of(clip):
        return "interlaced" if "-interlaced-" in clip else "progressive"

    def best(clip, peers, kinds=("frame", "field")):
        return max((uv[clip, m], m) for m in peers if m.rsplit("-", 1)[1] in kinds)

    print("\nTop-sited clips: chroma PSNR in dB against the 4:2:2 truth, U and V pooled; the "
          "photograph clips subsampled with top siting (chroma line k on line 2k; per field on "
          "the field's own line 2j) by the downsampler the clip's name ends in, tagged C420paldv.")
    if siting == "tool":
        print("velvane: --chroma-siting top in the clip's own mode (sharp top, bilinear top); "
              "sharp centre: --chroma-siting centre; defaults: no options on the clip tagged "
              "I? (auto reads C420paldv as top).")
    else:
        print("velvane: this tool has no --chroma-siting yet. sharp top and bilinear top: the top "
              "kernels of kernels/sharp_filter.h by velvane_sharp_taps' implementation, in the "
              "clip's own mode (the formula of the library's cells, so the same bytes); sharp "
              "centre and defaults: the tool as built, which sites the chroma at the centre.")
    print(f"Goals: sharp top >= ffmpeg's best told the siting (bicubic, lanczos, spline; per "
          f"frame or interl=1) + {GOAL:.2f} dB; defaults on the I? clip >= that best - {GOAL:.2f} dB.\n")
    header = ["clip", "sharp top", "bilinear top", "sharp centre", "defaults (I?)",
              "best ffmpeg told", "its setting", "sharp top - best", f"goal +{GOAL:.2f}",
              "defaults - best", f"goal -{GOAL:.2f}", "best zimg told", "its setting"]
    print("| " + " | ".join(header) + " |")
    print("|---|" + "---:|" * 4 + "---:|---|---:|---|---:|---|---:|---|")
    sharp_margins, default_margins = [], []
    for clip in clips:
        mode = mode_of(clip)
        score, setting = best(clip, goal_peers)
        sharp_margin = uv[clip, "sharp-" + mode] - score
        default_margin = uv[clip, "default"] - score
        sharp_margins.append((sharp_margin, clip))
        default_margins.append((default_margin, clip))
        zscore, zsetting = best(clip, zimg_peers)
        row = [clip, f"{uv[clip, 'sharp-' + mode]:.2f}", f"{uv[clip, 'bilinear-' + mode]:.2f}",
               f"{uv[clip, 'sharp-centre-' + mode]:.2f}", f"{uv[clip, 'default']:.2f}",
               f"{score:.2f}", told_label(setting),
               f"{sharp_margin:+.3f}", "met" if sharp_margin >= GOAL else "**missed**",
               f"{default_margin:+.3f}", "met" if default_margin >= -GOAL else "**missed**",
               f"{zscore:.2f}", told_label(zsetting)]
        print("| " + " | ".join(row) + " |")

    def summary(name, margins, goal):
        worst = min(margins)
        missed = [c for m, c in margins if m < goal]
        verdict = (f"met on all {len(margins)} clips" if not missed
                   else f"missed on {len(missed)} of {len(margins)} clips")
        print(f"{name}: worst {worst[0]:+.3f} dB ({worst[1]}; goal >= {goal:+.2f}), {verdict}.")

    print()
    summary("Sharp top against ffmpeg's best told the siting", sharp_margins, GOAL)
    for downsampler in ("bicubic", "lanczos", "121"):
        cells = [m for m in sharp_margins if m[1].endswith("-" + downsampler)]
        print(f"  on the clips subsampled by {downsampler}: {min(cells)[0]:+.3f} to {max(cells)[0]:+.3f} dB")
    summary("Defaults on the I? clips against that best", default_margins, -GOAL)
    if siting != "tool":
        print("  (the defaults of the tool as built, centre-sited: the goal is for the tool's "
              "auto siting, measured once the tool has --chroma-siting)")

    if siting == "tool":
        cols = [(f"{p}{m}", f"{label}, {fname}") for p, fname in (("bilinear-", "bilinear"), ("sharp-", "sharp"))
                for m, label in (("progressive", "Progressive"), ("interlaced", "Interlaced"),
                                 ("automatic-4", "Automatic 4"), ("adaptive", "Adaptive"))]
        print("\nVelvane's modes with --chroma-siting top:\n")
        print("| clip | " + " | ".join(label for _, label in cols) + " |")
        print("|---|" + "---:|" * len(cols))
        for clip in clips:
            print(f"| {clip} | " + " | ".join(f"{uv[clip, m]:.2f}" for m, _ in cols) + " |")

    print("\nEvery peer told the siting:\n")
    print("| clip | " + " | ".join(told_label(m) for m in all_peers) + " |")
    print("|---|" + "---:|" * len(all_peers))
    for clip in clips:
        print(f"| {clip} | " + " | ".join(f"{uv[clip, m]:.2f}" for m in all_peers) + " |")

    # The same clips as rows of the defaults table (report.py's first table),
    # the peers told the siting.
    print("\nRows for the table of the defaults against the peers (peers told the siting):\n")
    for clip in clips:
        score, setting = best(clip, all_peers)
        frame_score, _ = best(clip, all_peers, ("frame",))
        field_score, _ = best(clip, all_peers, ("field",))
        df = uv[clip, "sharp-progressive"] - frame_score
        di = uv[clip, "sharp-interlaced"] - field_score
        own = mode_of(clip)
        cells = [f"**{df:+.2f}**" if own == "progressive" else f"{df:+.2f}",
                 f"**{di:+.2f}**" if own == "interlaced" else f"{di:+.2f}"]
        print(f"| {clip} | {score:.2f} ({told_label(setting)}) | {uv[clip, 'default']:.2f} | "
              f"{uv[clip, 'default'] - score:+.2f} | " + " | ".join(cells) + " |")
    if luma_changed:
        print("\nWARNING: luma differs from the truth in: " + " ".join(luma_changed))


def main():
    if sys.argv[1] == "--bench":
        bench(sys.argv[2])
        return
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
