#!/usr/bin/env bash
# Builds and runs the benchmarks, then prints medians, floors and their ratios.
# The generated cookbooks are kept in build-bench/bench-data between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DJEDILKO_BUILD_TESTS=OFF \
      -DJEDILKO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target jedilko_bench
cd build-bench
./bench/jedilko_bench --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_out=bench.json \
  --benchmark_out_format=json "$@"
python3 ../bench/summarize.py bench.json
