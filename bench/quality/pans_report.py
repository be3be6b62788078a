#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tables of pans.sh: per filter, each clip's Progressive, Interlaced and
Adaptive chroma PSNR and each rule's margin over the better fixed mode; then
each rule's worst margin per kind of clip against the goals (>= -0.1 dB on
still, progressive and interlaced clips, >= +0.5 dB on mixed clips).

    python3 bench/quality/pans_report.py PANS.tsv [RULE...]

The per-clip tables show the rules named (default: oracle, shift, trust-16-5
and timing-3-or); the summary shows every rule.
"""
import collections
import sys


def kind(clip):
    for k in ("mixed", "interlaced", "progressive", "still"):
        if clip.endswith(k):
            return k
    return "other"


def main():
    psnr = collections.defaultdict(dict)  # (clip, filter) -> {method: dB}
    info = collections.defaultdict(dict)  # clip -> {name: value}
    clips = []
    with open(sys.argv[1]) as f:
        for line in f:
            clip, filt, method, value = line.rstrip("\n").split("\t")
            if clip not in clips:
                clips.append(clip)
            if filt == "info":
                info[clip][method] = value
            else:
                psnr[(clip, filt)][method] = float(value)
    rules = [m for m in psnr[(clips[0], "bilinear")]
             if m not in ("progressive", "interlaced", "adaptive")]
    shown = sys.argv[2:] or ["oracle", "shift", "trust-16-5", "timing-3-or"]
    shown = [r for r in shown if r in rules]
    for clip in clips:
        for filt in ("bilinear", "sharp"):
            if info[clip].get("shift-rebuilds-" + filt) == "0":
                print(f"note: the rule 'shift' differs from velvane's Adaptive on {clip}, {filt}")

    lead = shown[1] if len(shown) > 1 else (shown[0] if shown else None)
    print("### Both filters: Progressive, Interlaced, Adaptive (dB), Adaptive's margin"
          + (f" and {lead}'s" if lead else "") + " over the better fixed mode\n")
    head = ["P", "I", "Adaptive", "A − best"] + ([lead + " − best"] if lead else [])
    print("| clip | " + " | ".join("bilinear " + h for h in head) + " | "
          + " | ".join("sharp " + h for h in head) + " |")
    print("|---|" + "---:|" * (2 * len(head)))
    for clip in clips:
        cells = []
        for filt in ("bilinear", "sharp"):
            p = psnr[(clip, filt)]
            best = max(p["progressive"], p["interlaced"])
            cells += [f"{p['progressive']:.2f}", f"{p['interlaced']:.2f}", f"{p['adaptive']:.2f}",
                      f"{p['adaptive'] - best:+.2f}"]
            if lead:
                cells.append(f"{p[lead] - best:+.2f}")
        print(f"| {clip} | " + " | ".join(cells) + " |")

    for filt in ("bilinear", "sharp"):
        print(f"\n### {filt}: PSNR (dB) and margin over the better fixed mode\n")
        print("| clip | Progressive | Interlaced | Adaptive | Adaptive − best | "
              + " | ".join(r + " − best" for r in shown) + " |")
        print("|---|" + "---:|" * (4 + len(shown)))
        for clip in clips:
            p = psnr[(clip, filt)]
            best = max(p["progressive"], p["interlaced"])
            cells = [f"{p['progressive']:.2f}", f"{p['interlaced']:.2f}", f"{p['adaptive']:.2f}",
                     f"{p['adaptive'] - best:+.2f}"] + [f"{p[r] - best:+.2f}" for r in shown]
            print(f"| {clip} | " + " | ".join(cells) + " |")

    print("\n### Worst margin over the better fixed mode, per kind of clip"
          " (goal: >= -0.10, mixed >= +0.50); clips missing the goal\n")
    print("(FILTER-steady: every frame but the first, both the rule and the fixed modes.)\n")
    kinds = [k for k in ("still", "progressive", "interlaced", "mixed")
             if any(kind(c) == k for c in clips)]
    print("| filter | rule | " + " | ".join(kinds) + " | clips missing the goal | mean margin |")
    print("|---|---|" + "---:|" * (len(kinds) + 2))
    for filt in ("bilinear", "sharp", "bilinear-steady", "sharp-steady"):
        if (clips[0], filt) not in psnr:
            continue
        for r in ["adaptive"] + rules:
            worst, missing, total = {}, 0, []
            for clip in clips:
                p = psnr[(clip, filt)]
                margin = p[r] - max(p["progressive"], p["interlaced"])
                k = kind(clip)
                worst[k] = min(worst.get(k, margin), margin)
                total.append(margin)
                if margin < (0.5 if k == "mixed" else -0.1) - 1e-9:
                    missing += 1
            label = "velvane Adaptive" if r == "adaptive" else r
            print(f"| {filt} | {label} | " + " | ".join(f"{worst[k]:+.2f}" for k in kinds)
                  + f" | {missing} of {len(clips)} | {sum(total) / len(total):+.2f} |")

    shares = sorted({n for c in clips for n in info[c] if n.endswith("-field-share")})
    if shares:
        print("\n### Share of moving blocks voting interlaced, per stream rule\n")
        print("| clip | " + " | ".join(s[: -len("-field-share")] for s in shares) + " |")
        print("|---|" + "---:|" * len(shares))
        for clip in clips:
            print(f"| {clip} | " + " | ".join(info[clip].get(s, "") for s in shares) + " |")


if __name__ == "__main__":
    main()
