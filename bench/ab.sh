#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times two builds of the benchmark against each other: RUNS runs (default
# 3), each running the old binary and then the new one on the cells that the
# filter selects (5 repetitions a cell, interleaved at random), then prints
# ratios.py's table for each: median and spread of the runs, as multiples of
# the memcpy of the same run. The old binary comes from a build of the older
# sources in a folder of its own.
#
#   bench/ab.sh OLD_BENCH NEW_BENCH FILTER [OUT_DIR]
#
# For example, the sharp AVX2 cells and their baselines:
#   bench/ab.sh old/bench/velvane_bench new/bench/velvane_bench \
#     '^(1920x1080|3840x2160)/(memcpy|stream-copy|velvane-sharp/[^/]+/[^/]+/avx2)$'
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: bench/ab.sh OLD_BENCH NEW_BENCH FILTER [OUT_DIR]" >&2
  exit 2
fi
old=$1 new=$2 filter=$3 out=${4:-build/ab}
here=$(cd "$(dirname "$0")" && pwd)
runs=${RUNS:-3}
mkdir -p "$out"
for i in $(seq 1 "$runs"); do
  for who in old new; do
    bin=$old
    [ "$who" = new ] && bin=$new
    "$bin" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
      --benchmark_filter="$filter" --benchmark_out="$out/$who-$i.json" \
      --benchmark_out_format=json >/dev/null
  done
done
for who in old new; do
  echo "== $who: $([ "$who" = old ] && echo "$old" || echo "$new")"
  python3 "$here/ratios.py" $(for i in $(seq 1 "$runs"); do echo "$out/$who-$i.json"; done)
done
