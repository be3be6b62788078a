#!/usr/bin/env bash
# Checks Windows binaries with the cross toolchain's objdump.
#
#   check_pe.sh OBJDUMP imports "DLL ..." FILE...  every DLL that a file imports is listed
#   check_pe.sh OBJDUMP exports "NAME ..." FILE... a file exports exactly these names
#   check_pe.sh OBJDUMP pe32-dll "" FILE...        a file is a 32-bit Windows DLL
#   check_pe.sh OBJDUMP no-sse "" FILE...          no instruction uses an SSE register
#
# Lists may be separated by blanks or semicolons.
set -euo pipefail
objdump=$1 check=$2 expected=${3//;/ }
shift 3
status=0
for file in "$@"; do
  case $check in
    imports)
      while read -r dll; do
        if ! grep -qixF -- "$dll" <<<"${expected// /$'\n'}"; then
          echo "FAIL: $file imports $dll, which is not one of: $expected"
          status=1
        fi
      done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
      echo "$file imports: $("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"
      ;;
    exports)
      # The name table: "[Ordinal/Name Pointer] Table", then "[   0] Name" lines.
      actual=$("$objdump" -p "$file" |
        sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^\s*$/s/^\s*\[ *[0-9]*\] //p' |
        sort | tr '\n' ' ')
      wanted=$(tr ' ' '\n' <<<"$expected" | sed '/^$/d' | sort | tr '\n' ' ')
      if [ "$actual" != "$wanted" ]; then
        echo "FAIL: $file exports [${actual% }], expected [${wanted% }]"
        status=1
      else
        echo "$file exports: ${actual% }"
      fi
      ;;
    pe32-dll)
      header=$("$objdump" -p "$file")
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
      # Archives are looked at member by member. Members built from *_sse2
      # sources may use SSE, but must define no shared (COMDAT) code: an
      # inline or template function compiled there could be the copy that
      # the scalar code links to.
      found=$("$objdump" -d "$file" | awk '
        /:[ \t]+file format / { member = $1; next }
        /%xmm[0-9]/ && member !~ /_sse2/ { print member " " $0; if (++n == 5) exit }' || true)
      shared=$("$objdump" -h "$file" | awk '
        /:[ \t]+file format / { member = $1; next }
        member ~ /_sse2/ && $2 ~ /^\.text\$/ { print member " " $2 }' || true)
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
