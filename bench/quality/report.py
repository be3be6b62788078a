# SPDX-License-Identifier: MIT
"""Prints the chroma quality tables of bench/quality/run.sh from its results.

    python3 bench/quality/report.py RESULTS.tsv "THRESHOLDS"

RESULTS.tsv has one row per clip and method: clip, method, then the PSNR of
U, of V, of U and V pooled, and of luma (inf when luma is untouched).
"""
import sys



def peer_label(method):
    tool, name, kind = method.split("-")
    if tool == "ffmpeg":
        return f"ffmpeg {name}" + (", interl=1" if kind == "field" else "")
    if name == "catmullrom":
        name = "bicubic b=0 c=1/2"
    return f"zimg {name}" + (", per field" if kind == "field" else "")


def main():
    path, thresholds = sys.argv[1], [int(t) for t in sys.argv[2].split()]
    uv, u, v, clips, luma_changed = {}, {}, {}, [], []
    with open(path) as f:
        for line in f:
            clip, method, pu, pv, puv, py = line.rstrip("\n").split("\t")
            if clip not in clips:
                clips.append(clip)
            uv[clip, method] = float(puv)
            u[clip, method] = float(pu)
            v[clip, method] = float(pv)
            if py != "inf":
                luma_changed.append(f"{clip}/{method}")
    methods = {m for _, m in uv}
    peers = sorted(m for m in methods if m.startswith(("ffmpeg-", "zimg-")))
    sharp = "sharp-progressive" in methods

    def best_peer(clip, kinds):
        choices = [(uv[clip, m], m) for m in peers if m.rsplit("-", 1)[1] in kinds]
        return max(choices)

    print("Chroma PSNR in dB against the 4:2:2 truth, U and V pooled (all frames).\n")
    print("Best peer per clip, knowing the material (any setting), against velvane's defaults "
          "on the clip tagged I? (unknown):\n")
    header = ["clip", "best peer", "its setting", "velvane default", "default - best peer"]
    if sharp:
        header += ["sharp Progressive - best per-frame peer", "sharp Interlaced - best per-field peer"]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    goals = {"default": [], "mixed": [], "frame": [], "field": []}
    for clip in clips:
        score, method = best_peer(clip, ("frame", "field"))
        d = uv[clip, "default"] - score
        row = [clip, f"{score:.2f}", peer_label(method), f"{uv[clip, 'default']:.2f}", f"{d:+.2f}"]
        goals["default"].append((d, clip))
        if clip.endswith("mixed"):
            goals["mixed"].append((d, clip))
        if sharp:
            frame_score, _ = best_peer(clip, ("frame",))
            field_score, _ = best_peer(clip, ("field",))
            df = uv[clip, "sharp-progressive"] - frame_score
            di = uv[clip, "sharp-interlaced"] - field_score
            # The goal holds on material of the mode's own kind.
            if clip.endswith("progressive"):
                goals["frame"].append((df, clip))
            if clip.endswith("interlaced"):
                goals["field"].append((di, clip))
            row += [f"{df:+.2f}", f"{di:+.2f}"]
        print("| " + " | ".join(row) + " |")
    worst = min(goals["default"])
    print(f"\nDefault against the best peer: worst {worst[0]:+.2f} dB ({worst[1]}; goal >= -0.10)", end="")
    if goals["mixed"]:
        worst_mixed = min(goals["mixed"])
        print(f", worst on mixed clips {worst_mixed[0]:+.2f} dB ({worst_mixed[1]}; goal >= +0.40)", end="")
    print(".")
    if sharp:
        wf, wi = min(goals["frame"]), min(goals["field"])
        print(f"On progressive clips, sharp Progressive against the best per-frame peer: worst "
              f"{wf[0]:+.2f} dB ({wf[1]}); on interlaced clips, sharp Interlaced against the best "
              f"per-field peer: worst {wi[0]:+.2f} dB ({wi[1]}) (goals >= 0).")

    print("\nEvery peer setting:\n")
    print("| clip | " + " | ".join(peer_label(m) for m in peers) + " |")
    print("|---|" + "---|" * len(peers))
    for clip in clips:
        print(f"| {clip} | " + " | ".join(f"{uv[clip, m]:.2f}" for m in peers) + " |")

    # Automatic by threshold, bilinear, mean over the set.
    means = {t: sum(uv[c, f"automatic-{t}"] for c in clips) / len(clips) for t in thresholds}
    bt = max(thresholds, key=lambda t: means[t])
    modes = [("progressive", "Progressive"), ("interlaced", "Interlaced"), ("automatic-4", "Automatic 4"),
             (f"automatic-{bt}", f"Automatic {bt}"), ("adaptive", "Adaptive")]
    filters = [("", "bilinear")]
    if sharp:
        filters.append(("sharp-", "sharp"))
    print("\nVelvane's modes:\n")
    cols = []
    for prefix, fname in filters:
        for key, label in modes:
            m = prefix + key
            if m in methods:
                cols.append((m, f"{label}, {fname}"))
    print("| clip | " + " | ".join(label for _, label in cols) + " |")
    print("|---|" + "---|" * len(cols))
    for clip in clips:
        print(f"| {clip} | " + " | ".join(f"{uv[clip, m]:.2f}" for m, _ in cols) + " |")
    print(f"\nAutomatic (bilinear), mean over the {len(clips)} clips, by threshold:\n")
    print("| threshold | " + " | ".join(str(t) for t in thresholds) + " |")
    print("|---|" + "---|" * len(thresholds))
    print("| mean dB | " + " | ".join(f"{means[t]:.2f}" for t in thresholds) + " |")
    print(f"\nBest threshold over the set: {bt} (mean {means[bt]:.2f} dB).")

    print("\nU / V separately:\n")
    all_cols = cols + [(m, peer_label(m)) for m in peers]
    print("| clip | " + " | ".join(label for _, label in all_cols) + " |")
    print("|---|" + "---|" * len(all_cols))
    for clip in clips:
        print(f"| {clip} | " + " | ".join(f"{u[clip, m]:.2f} / {v[clip, m]:.2f}" for m, _ in all_cols) + " |")
    if luma_changed:
        print("\nWARNING: luma differs from the truth in: " + " ".join(luma_changed))


if __name__ == "__main__":
    main()
