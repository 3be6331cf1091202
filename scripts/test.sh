#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test; then builds the tests again with
# the address and undefined-behaviour sanitizers, in a folder of their own, and runs them again:
# some faults (a use after free, an overflow) show only there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# Configures and builds in the folder (further arguments go to cmake) and runs the suite there.
run_suite() {
  local folder=$1
  shift
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$folder" -j "$(nproc)"
  (cd "$folder" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
}

run_suite build-tests -DJEDILKO_BUILD_BENCH=ON

# Every report ends the program that made it, with its stack, so the test that ran it fails.
# Leaks are reported too: the suite leaks nothing, Qt's own allocations included.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:print_stacktrace=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite build-sanitize -DJEDILKO_SANITIZE=ON -DJEDILKO_BUILD_BENCH=OFF
