#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the shell examples of the README and docs/ that are marked runnable.

A fenced block whose info string is "sh runnable" is run as a whole with
`bash -euo pipefail`, in a fresh scratch folder, with the built velvane first
on PATH and, when a loadable GStreamer element was built, GST_PLUGIN_PATH
naming it (blocks that run gst- tools are skipped, and say so, otherwise). Every relative link of these files must name a file that exists, and a
"#anchor" a heading of that file.

    run_docs.py SOURCE_DIR VELVANE_PROGRAM SCRATCH_DIR [GST_PLUGIN_DIR]

Exits 0 when every block that could run ran, 1 when one failed or a link is
broken, and 77 (skipped) when no block could run.
"""
import os
import re
import shutil
import signal
import subprocess
import sys

FENCE = re.compile(r"^(\s*)(`{3,}|~{3,})(.*)$")
LINK = re.compile(r"\]\(([^)\s]+)\)")
SKIP = 77
BLOCK_SECONDS = 60
# Tools that a block may need besides velvane; a block naming a missing one
# is skipped, and says so.
TOOLS = ("ffmpeg", "ffprobe", "x264", "gst-launch-1.0", "gst-inspect-1.0")


def blocks(path):
    """(first line number, info string, text) of each fenced block."""
    found = []
    lines = open(path, encoding="utf-8").read().split("\n")
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        fence, info, start = m.group(2), m.group(3).strip(), i + 1
        body = []
        i += 1
        while i < len(lines) and not lines[i].strip().startswith(fence):
            body.append(lines[i])
            i += 1
        found.append((start, info, "\n".join(body) + "\n"))
        i += 1
    return found


def prose(path):
    """The file's text outside fenced blocks."""
    out, inside, fence = [], False, ""
    for line in open(path, encoding="utf-8").read().split("\n"):
        m = FENCE.match(line)
        if m and not inside:
            inside, fence = True, m.group(2)
        elif inside and line.strip().startswith(fence):
            inside = False
        elif not inside:
            out.append(line)
    return "\n".join(out)


def anchors(path):
    """GitHub's anchors of a file's headings."""
    names = set()
    for line in prose(path).split("\n"):
        m = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if m:
            text = re.sub(r"[`*]", "", m.group(1)).lower()
            text = re.sub(r"[^\w\- ]", "", text)
            names.add(text.replace(" ", "-"))
    return names


def broken_links(path, source):
    problems = []
    name = os.path.relpath(path, source)
    for target in LINK.findall(prose(path)):
        if re.match(r"^[a-z]+:", target):  # https:, mailto:
            continue
        file_part, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
        if not os.path.exists(linked):
            problems.append(f"{name}: link to {target}: no such file")
        elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
            problems.append(f"{name}: link to {target}: no such heading")
    return problems


def run_block(text, folder, env):
    """(exit status, output) of one block; a block that does not end in time
    is killed with everything it started."""
    p = subprocess.Popen(["bash", "-euo", "pipefail", "-c", text], cwd=folder, env=env,
                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, start_new_session=True)
    try:
        out, _ = p.communicate(timeout=BLOCK_SECONDS)
        return p.returncode, out
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        out, _ = p.communicate()
        return f"none: no end within {BLOCK_SECONDS} s", out


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    source, velvane, scratch = (os.path.abspath(a) for a in sys.argv[1:4])
    gst_dir = os.path.abspath(sys.argv[4]) if len(sys.argv) == 5 else None
    files = [os.path.join(source, "README.md")]
    docs = os.path.join(source, "docs")
    files += sorted(os.path.join(docs, f) for f in os.listdir(docs) if f.endswith(".md"))

    problems = []
    for f in files:
        problems += broken_links(f, source)
    runnable = [(f, line, text) for f in files for line, info, text in blocks(f)
                if info.split()[:2] == ["sh", "runnable"]]
    if len(runnable) < 5:
        problems.append(f"only {len(runnable)} blocks are marked runnable: has the mark changed?")

    env = dict(os.environ)
    env["PATH"] = os.path.dirname(velvane) + os.pathsep + env.get("PATH", "")
    env.pop("GST_PLUGIN_PATH_1_0", None)
    shutil.rmtree(scratch, ignore_errors=True)
    passed = failed = skipped = 0
    for n, (f, line, text) in enumerate(runnable):
        where = f"{os.path.relpath(f, source)}:{line}"
        missing = [t for t in TOOLS if re.search(rf"(^|[\s|(]){re.escape(t)}\b", text)
                   and shutil.which(t) is None]
        if missing:
            print(f"SKIPPED {where}: {' and '.join(missing)} not installed "
                  "(scripts/install-deps.sh installs it)")
            skipped += 1
            continue
        if gst_dir is None and "gst-" in text:
            print(f"SKIPPED {where}: no GStreamer element that this build can load")
            skipped += 1
            continue
        folder = os.path.join(scratch, f"block-{n}")
        os.makedirs(folder)
        if gst_dir:
            env["GST_PLUGIN_PATH"] = gst_dir
            env["GST_REGISTRY_1_0"] = os.path.join(folder, "registry.bin")
        status, out = run_block(text, folder, env)
        if status == 0:
            print(f"ok {where}")
            passed += 1
        else:
            failed += 1
            problems.append(f"{where}: exit status {status}\n--- block:\n{text}--- output:\n{out}")
    for p in problems:
        print("FAIL " + p)
    print(f"{passed} passed, {failed} failed, {skipped} skipped")
    if problems:
        return 1
    return SKIP if passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
