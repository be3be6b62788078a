#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every script that builds in build/release leaves it configured alike, in
# any order, whatever configured the folder before: warnings as errors and
# the benchmarks on, the same compilers, generator and options.
#
#   scripts_agree_test.sh SOURCE_DIR SCRATCH_DIR
#
# The scripts run in a scratch tree (the sources linked in, build/ its own,
# the package installer a no-op) with a cmake that configures for real and
# ends the script at its first build step. After each script the test reads
# the folder's cache.
set -euo pipefail
source=$(cd "$1" && pwd)
scratch=$2

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every script that uses build/release, with the arguments the test gives it.
# SCRATCH stands for the scratch folder.
runs=(
  "scripts/test.sh"
  "scripts/demo.sh SCRATCH/demo-out"
  "scripts/test-windows.sh"
  "scripts/test-arm64.sh"
  "bench/run.sh"
  "bench/quality/run.sh SCRATCH/quality"
  "bench/quality/run.sh --taps SCRATCH/quality"
  "bench/quality/pans.sh SCRATCH/pans"
  "bench/quality/motion_run.sh SCRATCH/motion"
  "bench/stream/run.sh"
)
# A new script that uses build/release has to be in the table.
listed=" ${runs[*]} "
while read -r script; do
  case $listed in *" $script "*) ;; *) fail "$script uses build/release but is not in this test's table" ;; esac
done < <(cd "$source" && grep -rl --include='*.sh' 'build/release' scripts bench |
         grep -vx scripts/configure-release.sh | sort)

rm -rf "$scratch"
tree=$scratch/tree
mkdir -p "$tree/scripts" "$scratch/bin" "$scratch/logs"
shopt -s dotglob nullglob
for entry in "$source"/*; do
  case ${entry##*/} in build | scripts | .git) ;; *) ln -s "$entry" "$tree/" ;; esac
done
for entry in "$source"/scripts/*; do ln -s "$entry" "$tree/scripts/"; done
rm "$tree/scripts/install-deps.sh"
printf '#!/usr/bin/env bash\nexit 0\n' >"$tree/scripts/install-deps.sh"

# The stand-in ends the script, and all it started, at the first build step,
# whether or not the script stops at a failed command.
real_cmake=$(command -v cmake)
reached=$scratch/reached-build
cat >"$scratch/bin/cmake" <<EOF
#!/usr/bin/env bash
for argument; do
  if [ "\$argument" = --build ]; then
    : >"$reached"
    kill -TERM 0
    exit 1
  fi
done
exec "$real_cmake" "\$@"
EOF
chmod +x "$scratch/bin/cmake"
unset CC CXX CFLAGS CXXFLAGS LDFLAGS CMAKE_GENERATOR CMAKE_BUILD_TYPE

release=$tree/build/release
snapshot() {  # the settings of build/release that decide how it builds
  sed -nE -e 's/^(CMAKE_GENERATOR|CMAKE_(C|CXX)_COMPILER|CMAKE_BUILD_TYPE|CMAKE_(C|CXX|EXE_LINKER)_FLAGS):[A-Z]+=/\1=/p' \
    -e 's/^(VELVANE_[A-Z0-9_]+):BOOL=/\1=/p' "$release/CMakeCache.txt" | sort
}

# How build/release may have been configured before the scripts run: as the
# demo once did (no C compiler named: cc), with clang, with another generator.
options_of() {  # state
  case $1 in
    old-demo) options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++) ;;
    clang) options=(-G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    makefiles) options=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release) ;;
  esac
}

expected=
step=0
run_script() {  # STATE ENTRY: runs the table's ENTRY over build/release as STATE left it
  local state=$1 label=$2 log status=0
  step=$((step + 1))
  log=$scratch/logs/$step.log
  rm -f "$reached"
  # In a process group of its own, which the stand-in ends.
  # shellcheck disable=SC2086
  { (cd "$tree" && PATH=$scratch/bin:$PATH setsid --wait bash ${label//SCRATCH/$scratch}) \
      >"$log" 2>&1 </dev/null; } 2>/dev/null || status=$?
  if [ ! -f "$reached" ]; then
    cat "$log" >&2
    fail "$label (after $state) ended with status $status before its build step"
  fi
  snapshot >"$scratch/logs/$step.cache"
  if [ -z "$expected" ]; then
    expected=$scratch/logs/$step.cache
    grep -qx 'VELVANE_WERROR=ON' "$expected" || fail "$label (after $state) configures without VELVANE_WERROR=ON"
    grep -qx 'VELVANE_BUILD_BENCH=ON' "$expected" ||
      fail "$label (after $state) configures without VELVANE_BUILD_BENCH=ON"
  elif ! diff "$expected" "$scratch/logs/$step.cache" >"$scratch/logs/$step.diff"; then
    cat "$scratch/logs/$step.diff" >&2
    fail "$label (after $state) leaves build/release configured otherwise than the first script did"
  fi
  echo "ok: $label, after $state"
}

start_from() {  # STATE: a new build/release, configured by hand as STATE
  rm -rf "$tree/build"
  local options
  options_of "$1"
  "$real_cmake" -S "$tree" -B "$release" "${options[@]}" >"$scratch/logs/$1.log" 2>&1 ||
    { cat "$scratch/logs/$1.log" >&2; fail "could not configure build/release as $1"; }
}

# The scripts in their order, then in the opposite order, then the test
# command alone over a folder of another generator.
start_from old-demo
for ((i = 0; i < ${#runs[@]}; ++i)); do run_script old-demo "${runs[i]}"; done
if command -v clang >/dev/null && command -v clang++ >/dev/null; then
  start_from clang
  for ((i = ${#runs[@]} - 1; i >= 0; --i)); do run_script clang "${runs[i]}"; done
else
  echo "SKIPPED: the scripts over a clang build/release (clang not found)"
fi
start_from makefiles
run_script makefiles scripts/test.sh
echo "PASS: every script configures build/release alike, in either order"
