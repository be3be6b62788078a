#!/usr/bin/env python3
"""Prints a velvane_bench JSON result as multiples of the memcpy of the same
frame size and run, says for each peer whether its bytes equal velvane's, and
checks the speed goals at 1920x1080."""
import json
import sys
from collections import OrderedDict

PACKED_GOAL, PLANAR_GOAL = 1.3, 1.6
COMB_GOAL = 2.5
ZIMG_GOAL, SWSCALE_GOAL = 3.0, 8.0
ADAPTIVE_GOAL = 3.0
SHARP_GOALS = {"Progressive": 1.6, "Interlaced": 1.6, "Automatic": 2.5, "Adaptive": 3.0}


def load(path):
    with open(path) as f:
        data = json.load(f)
    results = OrderedDict()
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        results[name] = dict(ms=b["real_time"] * scale, **{
            k: b[k] for k in ("equal", "differing", "max_difference") if k in b})
    return data.get("context", {}), results


def describe(name):
    size, who, *rest = name.split("/")
    if who == "velvane":
        layout, mode, path = rest
        return size, f"velvane {layout} {mode} {'SSE2 flag' if path == 'sse2' else 'scalar'}"
    if who == "velvane-sharp":
        layout, mode, path = rest
        return size, f"velvane sharp {layout} {mode} {path.upper() if path != 'scalar' else path}"
    if who == "memcpy":
        return size, "memcpy (4:2:0 planes in, 4:2:2 frame out)"
    if who == "zimg":
        return size, f"zimg {rest[0]} (Planar)"
    return size, f"{who} {'/'.join(rest)}"


def compared_cell(name):
    size, who, *rest = name.split("/")
    if who in ("libyuv", "swscale"):
        return f"{size}/velvane/{rest[0]}/Progressive/sse2"
    if who == "zimg":
        mode = "Interlaced" if rest[0] == "fields" else "Progressive"
        return f"{size}/velvane/Planar/{mode}/sse2"
    return None


def main(path):
    context, results = load(path)
    sizes = OrderedDict()
    for name in results:
        sizes.setdefault(name.split("/")[0], []).append(name)
    print(f"median of the repetitions; "
          f"{context.get('num_cpus', '?')} CPUs, SSE2: {context.get('sse2', '?')}")
    for size, names in sizes.items():
        base = results.get(f"{size}/memcpy")
        if base is None:
            continue
        print(f"\n{size}: memcpy {base['ms']:.3f} ms")
        print(f"  {'':52} {'ms':>8} {'x memcpy':>9}  bytes")
        for name in names:
            r = results[name]
            label = describe(name)[1]
            bytes_note = ""
            if "equal" in r:
                ours = compared_cell(name).split("/", 2)[2].replace("/sse2", "").replace("/", " ")
                if r["equal"]:
                    bytes_note = f"equal to velvane {ours}"
                else:
                    bytes_note = (f"differ from velvane {ours}: {100 * r['differing']:.1f}% "
                                  f"of bytes, by up to {int(r['max_difference'])}")
            print(f"  {label:52} {r['ms']:8.3f} {r['ms'] / base['ms']:9.2f}  {bytes_note}")

    size = "1920x1080"
    base = results.get(f"{size}/memcpy")
    if base is None:
        return
    print(f"\nGoals at {size} (frame in cache, one thread):")
    missed = 0

    def check(text, value, goal, at_most):
        nonlocal missed
        ok = value <= goal if at_most else value >= goal
        missed += not ok
        sign = "<=" if at_most else ">="
        print(f"  {text:60} {value:6.2f}  (goal {sign} {goal}): {'met' if ok else 'MISSED'}")

    for layout in ("YUY2", "UYVY", "Planar"):
        for mode in ("Progressive", "Interlaced"):
            r = results.get(f"{size}/velvane/{layout}/{mode}/sse2")
            if r:
                goal = PLANAR_GOAL if layout == "Planar" else PACKED_GOAL
                check(f"velvane {layout} {mode} SSE2, x memcpy", r["ms"] / base["ms"], goal, True)
        for mode in ("Automatic", "Test"):
            r = results.get(f"{size}/velvane/{layout}/{mode}/sse2")
            if r:
                check(f"velvane {layout} {mode} SSE2, x memcpy", r["ms"] / base["ms"], COMB_GOAL,
                      True)
    for layout in ("YUY2", "UYVY", "Planar"):
        r = results.get(f"{size}/velvane/{layout}/Adaptive/sse2")
        if r:
            check(f"velvane {layout} Adaptive SSE2, x memcpy", r["ms"] / base["ms"],
                  ADAPTIVE_GOAL, True)
    for peer, mode in (("zimg/progressive", "Progressive"), ("zimg/fields", "Interlaced")):
        p, r = results.get(f"{size}/{peer}"), results.get(f"{size}/velvane/Planar/{mode}/sse2")
        if p and r:
            check(f"{peer} / velvane Planar {mode} SSE2", p["ms"] / r["ms"], ZIMG_GOAL, False)
    for layout in ("YUY2", "UYVY", "Planar"):
        p = results.get(f"{size}/swscale/{layout}")
        for mode in ("Progressive", "Interlaced"):
            r = results.get(f"{size}/velvane/{layout}/{mode}/sse2")
            if p and r:
                check(f"swscale {layout} / velvane {layout} {mode} SSE2", p["ms"] / r["ms"],
                      SWSCALE_GOAL, False)
    # The sharp filter on the best instruction set the run has.
    for layout in ("YUY2", "UYVY", "Planar"):
        for mode, goal in SHARP_GOALS.items():
            for path in ("avx2", "sse2"):
                r = results.get(f"{size}/velvane-sharp/{layout}/{mode}/{path}")
                if r:
                    check(f"velvane sharp {layout} {mode} {path.upper()}, x memcpy",
                          r["ms"] / base["ms"], goal, True)
                    break
    print(f"  {missed} goal(s) missed" if missed else "  all goals met")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/bench-results.json")
