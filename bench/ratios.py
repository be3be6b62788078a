#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints velvane_bench JSON results as multiples of the memcpy of the same
frame size and run (the baseline), beside a copy with streaming stores (the
memory's limit); says for each peer whether its bytes equal velvane's;
prints frames per second of the 4K thread runs; and checks the speed goals.

Given several result files (separate runs), every ratio is shown as the
median of the runs with their spread (lowest-highest)."""
import json
import statistics
import sys
from collections import OrderedDict

# Speed goals, as multiples of the memcpy, one thread, best vector path.
GOALS = [
    ("1920x1080", ("YUY2", "UYVY"), ("Progressive", "Interlaced"), 1.05),
    ("1920x1080", ("Planar",), ("Progressive", "Interlaced"), 1.15),
    ("1920x1080", ("YUY2", "UYVY", "Planar"), ("Automatic", "Test"), 1.6),
    ("1920x1080", ("YUY2", "UYVY", "Planar"), ("Adaptive",), 2.0),
    ("3840x2160", ("YUY2", "UYVY", "Planar"), ("Progressive", "Interlaced"), 0.75),
    ("3840x2160", ("YUY2", "UYVY", "Planar"), ("Adaptive",), 1.5),
    ("720x576", ("YUY2", "UYVY", "Planar"), ("Progressive", "Interlaced"), 1.5),
]
# The sharp filter's goals, as above.
SHARP_GOALS = [
    ("1920x1080", ("YUY2", "UYVY", "Planar"), ("Progressive", "Interlaced"), 1.6),
    ("1920x1080", ("YUY2", "UYVY", "Planar"), ("Automatic",), 2.5),
    ("1920x1080", ("YUY2", "UYVY", "Planar"), ("Adaptive",), 3.0),
]
# The sharp filter's goals on one path (where the machine runs it), as above.
SHARP_PATH_GOALS = [
    ("avx512", "1920x1080", ("YUY2", "UYVY", "Planar"), ("Progressive", "Interlaced"), 1.25),
    ("avx512", "3840x2160", ("YUY2", "UYVY", "Planar"), ("Progressive", "Interlaced"), 1.05),
    ("avx512", "1920x1080", ("YUY2", "UYVY", "Planar"), ("Automatic",), 2.3),
    ("avx2", "1920x1080", ("YUY2", "UYVY", "Planar"), ("Progressive", "Interlaced"), 1.75),
    ("avx2", "3840x2160", ("YUY2", "UYVY", "Planar"), ("Progressive", "Interlaced"), 1.3),
    ("avx2", "1920x1080", ("YUY2", "UYVY", "Planar"), ("Automatic",), 3.0),
]


def load(path):
    with open(path) as f:
        data = json.load(f)
    results = OrderedDict()
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        name = name.split("/threads:")[0]
        if name.endswith("/real_time"):
            name = name[: -len("/real_time")]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        results[name] = dict(ms=b["real_time"] * scale, label=b.get("label", ""),
                             fps=b.get("items_per_second"),
                             **{k: b[k] for k in ("equal", "differing", "max_difference")
                                if k in b})
    return data.get("context", {}), results


def describe(name):
    size, who, *rest = name.split("/")
    if who in ("velvane", "velvane-sharp"):
        layout, mode, path = rest
        return f"{who.replace('-', ' ')} {layout} {mode} {path}"
    if who == "memcpy":
        return "memcpy (baseline)"
    if who == "stream-copy":
        return "copy, streaming stores (the limit)"
    if who == "zimg":
        return f"zimg {rest[0]} (Planar)"
    return f"{who} {'/'.join(rest)}"


LAYOUT_ORDER = {"YUY2": 0, "UYVY": 1, "Planar": 2}
MODE_ORDER = {"Progressive": 0, "Interlaced": 1, "Automatic": 2, "Test": 3, "Adaptive": 4}
PATH_ORDER = {"avx512": 0, "avx2": 1, "sse2": 2, "scalar": 3}


def order(name):
    """memcpy, the streaming copy, velvane by mode, layout and path, peers."""
    size, who, *rest = name.split("/")
    w, h = (int(v) for v in size.split("x"))
    if who == "memcpy":
        key = (0,)
    elif who == "stream-copy":
        key = (1,)
    elif who == "velvane":
        layout, mode, path = rest
        key = (2, MODE_ORDER.get(mode, 9), LAYOUT_ORDER.get(layout, 9), PATH_ORDER.get(path, 9))
    else:
        key = (3, who, "/".join(rest))
    return (w * h, key)


def spread(values, digits=2):
    m = statistics.median(values)
    if len(values) == 1:
        return f"{m:.{digits}f}"
    return f"{m:.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def best_path(runs, size, layout, mode, who="velvane"):
    for path in ("avx512", "avx2", "sse2"):
        if f"{size}/{who}/{layout}/{mode}/{path}" in runs[0][1]:
            return path
    return None


def ratios(runs, name):
    out = []
    for _, results in runs:
        size = name.split("/")[0]
        base = results.get(f"{size}/memcpy")
        r = results.get(name)
        if base and r:
            out.append(r["ms"] / base["ms"])
    return out


def main(paths):
    runs = [load(p) for p in paths]
    context, first = runs[0]
    print(f"{len(runs)} run(s), each the median of its repetitions; ratios: median "
          f"(lowest-highest) of the runs; {context.get('num_cpus', '?')} CPUs, "
          f"SSE2: {context.get('sse2', '?')}, AVX2: {context.get('avx2', '?')}, "
          f"AVX-512: {context.get('avx512', '?')}")
    sizes = OrderedDict()
    for name in sorted(first, key=order):
        if "/threads/" in name or name.split("/")[1] in ("velvane10", "velvane10-sharp",
                                                          "memcpy10"):
            continue
        sizes.setdefault(name.split("/")[0], []).append(name)
    for size, names in sizes.items():
        base = [r[f"{size}/memcpy"]["ms"] for _, r in runs if f"{size}/memcpy" in r]
        if not base:
            continue
        print(f"\n{size}: memcpy {spread(base, 3)} ms")
        print(f"  {'':46} {'x memcpy':>22}  routine / bytes")
        for name in names:
            r = first[name]
            note = r["label"]
            if "equal" in r:
                note = ("equal to velvane's bytes" if r["equal"] else
                        f"differ from velvane's: {100 * r['differing']:.1f}% of bytes, "
                        f"by up to {int(r['max_difference'])}")
            print(f"  {describe(name):46} {spread(ratios(runs, name)):>22}  {note}")

    threads = sorted((n for n in first if "/threads/" in n),
                     key=lambda n: (int(n.split("/")[2]), n.split("/")[3] != "memcpy", n))
    if threads:
        print("\nframes per second, 3840x2160, each thread converting frames of its own:")
        for name in threads:
            fps = [r[name]["fps"] for _, r in runs if name in r and r[name]["fps"]]
            size, _, count, *rest = name.split("/")
            what = ("memcpy of the same bytes" if rest == ["memcpy"] else
                    " ".join((["sharp"] if rest[0] == "velvane-sharp" else []) + rest[1:]))
            print(f"  {count:>2} threads  {what:36} {spread(fps, 0):>20} frames/s")

    print("\nGoals (x memcpy, one thread, best vector path):")
    missed = 0
    for who, goals in (("velvane", GOALS), ("velvane-sharp", SHARP_GOALS)):
        for size, layouts, modes, goal in goals:
            for layout in layouts:
                for mode in modes:
                    path = best_path(runs, size, layout, mode, who)
                    if path is None:
                        continue
                    values = ratios(runs, f"{size}/{who}/{layout}/{mode}/{path}")
                    if not values:
                        continue
                    ok = statistics.median(values) <= goal
                    missed += not ok
                    what = "sharp " if who == "velvane-sharp" else ""
                    print(f"  {size} {what}{layout:6} {mode:11} {path}  {spread(values):>18}  "
                          f"(goal <= {goal}): {'met' if ok else 'MISSED'}")
    for path, size, layouts, modes, goal in SHARP_PATH_GOALS:
        for layout in layouts:
            for mode in modes:
                values = ratios(runs, f"{size}/velvane-sharp/{layout}/{mode}/{path}")
                if not values:
                    continue
                ok = statistics.median(values) <= goal
                missed += not ok
                print(f"  {size} sharp {layout:6} {mode:11} {path}  {spread(values):>18}  "
                      f"(goal <= {goal}): {'met' if ok else 'MISSED'}")
    missed += word_cells(runs)
    print(f"  {missed} goal(s) missed" if missed else "  all goals met")


# Word frames against the memcpy of a frame of words (memcpy10: 10- and
# 16-bit frames move the same bytes).
WORD_GOALS = [("Planar", 1.5), ("V210", 2.5)]
# The sharp filter's 10-bit goals on one path, as above.
SHARP_WORD_PATH_GOALS = [("avx512", ("Planar", "P210", "V210"), ("Progressive", "Interlaced"), 1.5)]


def word_cells(runs):
    size = "1920x1080"
    base = [r[f"{size}/memcpy10"]["ms"] for _, r in runs if f"{size}/memcpy10" in r]
    if not base:
        return 0

    def word_ratios(name):
        return [r[name]["ms"] / r[f"{size}/memcpy10"]["ms"] for _, r in runs
                if name in r and f"{size}/memcpy10" in r]

    print(f"\n{size}, words: memcpy10 {spread(base, 3)} ms")
    print(f"  {'':46} {'x memcpy10':>22}")
    for name in runs[0][1]:
        who = name.split("/")[1]
        if not who.startswith(("velvane10", "velvane16")):
            continue
        layout, mode, path = name.split("/")[2:]
        what = f"velvane {who[7:9]}-bit " + ("sharp " if who.endswith("sharp") else "")
        print(f"  {what + layout + ' ' + mode + ' ' + path:46} "
              f"{spread(word_ratios(name)):>22}")
    missed = 0
    for layout, goal in WORD_GOALS:
        for mode in ("Progressive", "Interlaced"):
            for path in ("sse2", "avx2"):
                values = word_ratios(f"{size}/velvane10/{layout}/{mode}/{path}")
                if not values:
                    continue
                ok = statistics.median(values) <= goal
                missed += not ok
                print(f"  {size} 10-bit {layout:6} {mode:11} {path}  {spread(values):>18}  "
                      f"(goal <= {goal} x memcpy10): {'met' if ok else 'MISSED'}")
    for path, layouts, modes, goal in SHARP_WORD_PATH_GOALS:
        for layout in layouts:
            for mode in modes:
                values = word_ratios(f"{size}/velvane10-sharp/{layout}/{mode}/{path}")
                if not values:
                    continue
                ok = statistics.median(values) <= goal
                missed += not ok
                print(f"  {size} 10-bit sharp {layout:6} {mode:11} {path}  {spread(values):>18}  "
                      f"(goal <= {goal} x memcpy10): {'met' if ok else 'MISSED'}")
    return missed


if __name__ == "__main__":
    main(sys.argv[1:] or ["build/bench-results.json"])
