#!/usr/bin/env bash
# Builds the optimised window benchmark and runs it under a virtual display
# with software GL limited to two threads (LP_NUM_THREADS), as on the CI
# machine. At the end it prints the main thread's time per frame of a live
# "highway" run and the run's peak memory against a bare window's (goal: at
# most 40 MB above). Extra arguments go to the benchmark
# (e.g. --benchmark_filter=Memory).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 2 --target bench_window_bench
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
bench=build/release/bench/bench_window_bench
if [ -n "${DISPLAY:-}" ]; then
  exec "$bench" "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$@"
