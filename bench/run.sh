#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmark, runs every cell of velvane's routine tables, the
# peers, the memcpy baseline and the streaming-store limit on 720x576,
# 1920x1080 and 3840x2160 frames, and 4K frames on 1 to 12 threads; repeats
# the whole run RUNS times (default 3) and prints each time as a multiple of
# the memcpy of its run, the median and the spread of the runs. Extra
# arguments go to the benchmark binary (for example
# --benchmark_filter=1920x1080/).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

bash scripts/configure-release.sh build/release >/dev/null
cmake --build build/release -j "$(nproc)" --target velvane_bench

runs=${RUNS:-3}
files=()
for i in $(seq 1 "$runs"); do
  out=build/bench-results-$i.json
  # Repetitions interleave at random across all benchmarks, so that a burst
  # of load from elsewhere on the machine lands on many cells a little rather
  # than on one a lot; each cell reports its median.
  build/release/bench/velvane_bench --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true \
    --benchmark_min_time=0.2 --benchmark_out="$out" --benchmark_out_format=json "$@" >/dev/null
  files+=("$out")
done
python3 bench/ratios.py "${files[@]}"
