#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of the project names its licence in an SPDX line near
# its top, and the licence text it names is at the root.
#   licence_lines_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
[ -f LICENSE ] && grep -q '^MIT License$' LICENSE || { echo "FAIL: no MIT LICENSE at the root"; exit 1; }
if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  echo "SKIPPED: not a git work tree, so the project's files cannot be listed"
  exit 77
fi
missing=0
while IFS= read -r f; do
  case "$f" in
    *.txt.in) continue ;; # texts for users, not sources
    *.cpp | *.h | *.c | *.sh | *.py | *.cmake | *.in | *.rc | *.map | */CMakeLists.txt | CMakeLists.txt | .ci/run) ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "no SPDX-License-Identifier: MIT line in the first three lines of $f"
    missing=$((missing + 1))
  fi
done < <(git ls-files)
[ "$missing" -eq 0 ] || { echo "FAIL: $missing files without their licence line"; exit 1; }
echo "every source file names its licence"
