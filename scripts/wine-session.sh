#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command with Wine ready on a virtual display:
#
#   scripts/wine-session.sh PREFIX_DIR COMMAND...
#
# Makes a fresh 32-bit Wine prefix in PREFIX_DIR (never in the home folder),
# unattended, keeps one wineserver and Wine's own services for the whole
# command and stops them afterwards. The command's exit status is the
# script's.
set -euo pipefail
prefix=$(realpath -m "$1")
shift

# No install prompts for Mono or Gecko, and no menu entries or file
# associations written into the home folder.
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"

# Inside xvfb-run. There is no window manager on the virtual display, so
# Wine draws the window frames and captions itself (Decorated=N) and keeps
# its windows unmanaged (Managed=N): waiting for a window manager that never
# answers would stall every dialog for two seconds. The daemons are started
# with their output detached, since one that inherited a test's output pipe
# would keep the test runner waiting for it. Debian's Wine does not find its
# own fonts (fonts-wine) where they are installed, so they are copied into
# the prefix: without them "MS Shell Dlg" falls back to a bitmap font and the
# caption buttons lose their symbols.
inner='
  set -u
  started=$(date +%s%N)
  wineboot -i </dev/null >/dev/null 2>&1
  for value in Decorated Managed; do
    wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v $value /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  done
  wineserver -w
  if [ -d /usr/share/wine/fonts ]; then
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
  echo "Wine prefix ready in $(( ($(date +%s%N) - started) / 1000000 )) ms"
  "$@"
  status=$?
  wineserver -k || true
  exit $status
'
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$inner" wine-session "$@"
