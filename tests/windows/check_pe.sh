#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks Windows binaries with the cross toolchain's objdump.
#
#   check_pe.sh OBJDUMP imports "DLL ..." FILE...  every DLL that a file imports is listed
#   check_pe.sh OBJDUMP exports "NAME ..." FILE... a file exports exactly these names
#   check_pe.sh OBJDUMP pe32-dll "" FILE...        a file is a 32-bit Windows DLL
#   check_pe.sh OBJDUMP no-sse "" FILE...          no instruction uses an SSE register
#
# Lists may be separated by blanks or semicolons.
# A check whose tool is missing or fails fails too: objdump's output is
# taken whole, and its exit status counts.
set -euo pipefail
objdump=$1 check=$2 expected=${3//;/ }
shift 3
if ! command -v "$objdump" >/dev/null 2>&1; then
  echo "FAIL: objdump \"$objdump\" not found"
  exit 1
fi
[ $# -gt 0 ] || { echo "FAIL: no file to check"; exit 1; }
# objdump's output for a file, or a failure that ends the check.
dump() {
  local out
  if ! out=$("$objdump" "$@" 2>&1); then
    echo "FAIL: $objdump $* failed: ${out:0:400}" >&2
    exit 1
  fi
  printf '%s\n' "$out"
}
status=0
for file in "$@"; do
  [ -f "$file" ] || { echo "FAIL: no file $file"; exit 1; }
  case $check in
    imports)
      private=$(dump -p "$file")
      dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$private")
      [ -n "$dlls" ] || { echo "FAIL: $file imports nothing, or objdump shows no import table"; status=1; }
      while read -r dll; do
        [ -n "$dll" ] || continue
        if ! grep -qixF -- "$dll" <<<"${expected// /$'\n'}"; then
          echo "FAIL: $file imports $dll, which is not one of: $expected"
          status=1
        fi
      done <<<"$dlls"
      echo "$file imports: $(tr '\n' ' ' <<<"$dlls")"
      ;;
    exports)
      # The name table: "[Ordinal/Name Pointer] Table", then "[   0] Name" lines.
      private=$(dump -p "$file")
      actual=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^\s*$/s/^\s*\[ *[0-9]*\] //p' \
        <<<"$private" | sort | tr '\n' ' ')
      wanted=$(tr ' ' '\n' <<<"$expected" | sed '/^$/d' | sort | tr '\n' ' ')
      if [ "$actual" != "$wanted" ]; then
        echo "FAIL: $file exports [${actual% }], expected [${wanted% }]"
        status=1
      else
        echo "$file exports: ${actual% }"
      fi
      ;;
    pe32-dll)
      header=$(dump -p "$file")
      if grep -q 'file format pei-i386' <<<"$header" && grep -qE '^Magic\s+010b' <<<"$header" &&
         grep -qE '^\s+DLL$' <<<"$header"; then
        echo "$file: PE32 DLL"
      else
        echo "FAIL: $file is not a PE32 DLL"
        sed -n '1,15p' <<<"$header"
        status=1
      fi
      ;;
    no-sse)
      # Archives are looked at member by member. Members built from *_sse2,
      # *_avx2 or *_avx512 sources may use vector registers, but must define
      # no shared (COMDAT) code: an inline or template function compiled there
      # could be the copy that the scalar code links to.
      disassembly=$(dump -d "$file")
      headers=$(dump -h "$file")
      found=$(awk '
        /:[ \t]+file format / { member = $1; next }
        /%[xyz]mm[0-9]/ && member !~ /_(sse2|avx2|avx512)/ { print member " " $0; if (++n == 5) exit }' \
        <<<"$disassembly")
      shared=$(awk '
        /:[ \t]+file format / { member = $1; next }
        member ~ /_(sse2|avx2|avx512)/ && $2 ~ /^\.text\$/ { print member " " $2 }' <<<"$headers")
      if [ -n "$found" ]; then
        echo "FAIL: $file uses SSE registers outside its SSE2 files, for example:"
        echo "$found"
        status=1
      elif [ -n "$shared" ]; then
        echo "FAIL: an SSE2 file of $file defines shared code that scalar code may link to:"
        echo "$shared"
        status=1
      else
        echo "$file: no SSE register used outside its SSE2 files"
      fi
      ;;
    *)
      echo "unknown check: $check" >&2
      exit 2
      ;;
  esac
done
exit $status
