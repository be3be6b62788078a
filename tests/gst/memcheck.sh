#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the element's tests under valgrind's memcheck, or says why they cannot
# run there: exit status 77 is ctest's "Skipped".
#   memcheck.sh TEST_PROGRAM      (plain builds)
#   memcheck.sh --sanitized       (sanitizer builds, which memcheck cannot run)
set -euo pipefail

if [ "$1" = --sanitized ]; then
  echo "SKIPPED: a sanitizer build's programs cannot run under memcheck;" \
       "the plain build runs the element's tests there"
  exit 77
fi
if ! valgrind=$(command -v valgrind); then
  echo "SKIPPED: valgrind is not installed, so the element's tests do not run under memcheck" \
       "(Debian: valgrind, as scripts/install-deps.sh installs it)"
  exit 77
fi
# Definite and indirect leaks fail the test; GStreamer's own allocations are
# freed by the gst_deinit() the tests end with, but for the one list that
# memcheck.supp names.
exec "$valgrind" --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,indirect \
  --suppressions="$(dirname "$0")/memcheck.supp" --error-exitcode=9 --quiet "$1" --gtest_brief=1
