#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test twice: an optimised GCC build, and a
# Clang build under AddressSanitizer and UndefinedBehaviorSanitizer that also
# runs the fuzz targets for a bounded time. Between the two, the 32-bit
# Windows cross build runs its tests under Wine, and the 64-bit ARM cross
# build its tests under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)

echo "== release build (g++)"
bash scripts/configure-release.sh build/release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure --no-tests=error -j "$jobs" \
  --output-junit "$PWD/build/release/ctest-results.xml"

echo "== 32-bit Windows build (MinGW-w64), tested under Wine"
bash scripts/test-windows.sh build/release

echo "== 64-bit ARM build (aarch64 cross compiler), tested under qemu"
bash scripts/test-arm64.sh build/release

echo "== sanitizer build (clang++, address + undefined)"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELVANE_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVELVANE_BUILD_FUZZERS=ON \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j "$jobs" \
  --output-junit "$PWD/build/sanitize/ctest-results.xml"

# One line per build: the tests that did not run and why, or that every test
# ran. It reads ctest's results (JUnit XML, or the log where the Windows
# build's ctest wrote none): tests that ctest skipped or did not run, tests
# that Google Test skipped inside a test program run whole, and
# "[ NOT RUN  ] WHAT: WHY" lines, with which a test names a table of cases
# it could not run.
summarise_skips() {
  python3 - "$@" <<'PY' || echo "== $1: its test results could not be read"
import os, re, sys
import xml.etree.ElementTree as ET

label, junit, log = sys.argv[1:4]

def inner_skips(test, output):
    """(what, why) of each Google Test skip and NOT RUN line in a test's output."""
    found, lines, i = [], output.replace("\r", "").split("\n"), 0
    skipped = re.compile(r"(.*?):(\d+): Skipped$")
    while i < len(lines):
        note = re.match(r"\[ NOT RUN  \] (.*?): (.*)", lines[i])
        if note:
            found.append((note.group(1), note.group(2).strip()))
        at = skipped.match(lines[i])
        i += 1
        if not at:
            continue
        reason = []
        while i < len(lines) and not lines[i].startswith("[") and not skipped.match(lines[i]):
            reason.append(lines[i].strip())
            i += 1
        # Brief output names no test: the place of the skip stands for it.
        name = "%s:%s" % (os.path.basename(at.group(1)), at.group(2))
        done = re.match(r"\[  SKIPPED \] (\S+) \(", lines[i]) if i < len(lines) else None
        if done:
            name = done.group(1)
        found.append((name if name == test else test + " > " + name,
                      " ".join(r for r in reason if r) or "no reason given"))
    return found

def last_line(text):
    rest = [l.strip() for l in text.replace("\r", "").split("\n") if l.strip()]
    return rest[-1] if rest else ""

tests = []  # (ctest name, status, skip message, output)
if os.path.exists(junit):
    for case in ET.parse(junit).getroot().iter("testcase"):
        skipped, out = case.find("skipped"), case.find("system-out")
        tests.append((case.get("name"), case.get("status"),
                      skipped.get("message", "") if skipped is not None else "",
                      (out.text or "") if out is not None else ""))
elif os.path.exists(log):
    for block in re.split(r"\n(?=\d+/\d+ Testing: )", open(log, errors="replace").read()):
        head = re.match(r"\d+/\d+ Testing: (.*)", block)
        if head:
            out = block.split("<end of output>")[0].split("----------\n", 1)[-1]
            status = "notrun" if "Skip regular expression found" in block else "run"
            tests.append((head.group(1).strip(), status, "", out))
else:
    print("== %s: no test results found" % label)
    sys.exit(0)

missed = []  # (what, why)
for name, status, message, out in tests:
    found = inner_skips(name, out)
    missed += found
    if status == "disabled":
        missed.append((name, "disabled"))
    elif status == "notrun" and not found:
        missed.append((name, last_line(out) or message or "not run"))

if not missed:
    print("== %s: every test ran" % label)
    sys.exit(0)
by_reason = {}
for what, why in missed:
    names = by_reason.setdefault(why, [])
    if what not in names:
        names.append(what)
print("== %s: did not run: %s" % (label, "; ".join(
    "%s (%s)" % (", ".join(names), why) for why, names in by_reason.items())))
PY
}

summarise_skips "release build" build/release/ctest-results.xml build/release/Testing/Temporary/LastTest.log
summarise_skips "Windows build under Wine" build/windows/ctest-results.xml build/windows/Testing/Temporary/LastTest.log
summarise_skips "sanitizer build" build/sanitize/ctest-results.xml build/sanitize/Testing/Temporary/LastTest.log
