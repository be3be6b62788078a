#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows download as a user gets it: unzipped into a folder of its own,
# it holds exactly the plug-in of this build, readme.txt and LICENSE.txt
# (plain text with CRLF line ends), and the test host, run from that folder
# under Wine, loads the unzipped plug-in and passes all its tests.
#
#   download_test.sh ZIP MODULE LICENSE TEST_HOST WINE SCRATCH_DIR [TEST_HOST_ARGS...]
set -euo pipefail
zip=$1 module=$2 license=$3 host=$4 wine=$5 scratch=$6
shift 6

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v unzip >/dev/null || fail "unzip not found (scripts/install-deps.sh installs it)"
[ -f "$zip" ] || fail "$zip was not made"

entries=$(unzip -Z1 "$zip")
expected=$'LICENSE.txt\nTAMRO_Velvane.vdf\nreadme.txt'
[ "$entries" = "$expected" ] || fail "$zip holds, in this order:"$'\n'"$entries"$'\n'"instead of:"$'\n'"$expected"
unzip -tq "$zip" >/dev/null || fail "$zip does not unpack cleanly: $(unzip -t "$zip" 2>&1 | tail -n 3)"

rm -rf "$scratch"
folder=$scratch/plugins
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"

cmp -s "$folder/TAMRO_Velvane.vdf" "$module" || fail "the zip's TAMRO_Velvane.vdf is not this build's $module"
sed 's/$/\r/' "$license" | cmp -s - "$folder/LICENSE.txt" ||
  fail "LICENSE.txt is not $license with CRLF line ends"
for text in readme.txt LICENSE.txt; do
  file=$folder/$text
  [ -s "$file" ] || fail "$text is empty"
  bare=$(LC_ALL=C grep -nv $'\r$' "$file" | head -n 3) || true
  [ -z "$bare" ] || fail "$text has lines without CRLF: $bare"
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$text does not end with CRLF"
  other=$(LC_ALL=C grep -nP '[^\x09\x0d\x20-\x7e]' "$file" | head -n 3) || true
  [ -z "$other" ] || fail "$text holds more than plain ASCII text: $other"
done

# The system loader looks for the plug-in in the program's own folder first,
# so the test host placed beside the unzipped files loads that copy.
cp "$host" "$folder/"
log=$scratch/test-host.log
status=0
(cd "$folder" && "$wine" "./${host##*/}" "$@") >"$log" 2>&1 || status=$?
summary=$(tail -n 1 "$log" | tr -d '\r')
if [ "$status" -ne 0 ] || ! [[ $summary =~ ^[1-9][0-9]*\ passed,\ 0\ failed$ ]]; then
  cat "$log" >&2
  fail "the test host, loading the unzipped plug-in, ended with status $status: $summary"
fi
echo "PASS: the download unzips to the plug-in, readme.txt and LICENSE.txt; from there the test host: $summary"
