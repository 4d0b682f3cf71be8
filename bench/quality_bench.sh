#!/usr/bin/env bash
# Builds the optimised quality benchmark and runs it under a virtual display
# with software GL limited to two threads (LP_NUM_THREADS), as on the CI
# machine. It prints each quality level's median frame of a live "highway"
# run and its ratio to High's (Low should be the smallest), then the same with
# the render scale asked for on a software GL. Each runs in its own process
# (the window system is started afresh for each set of four windows), its
# four windows two by two on a 2560 x 1440 virtual screen, each wholly visible.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target bench_quality_bench
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
bench=build/release/bench/bench_quality_bench
run() {
  if [ -n "${DISPLAY:-}" ]; then
    "$bench" "$@"
  else
    xvfb-run -a -s "-screen 0 2560x1440x24" "$bench" "$@"
  fi
}
run --benchmark_filter='BM_FramePerQualityLevel/' "$@"
run --benchmark_filter='BM_FramePerQualityLevelScaledOnSoftwareGl/' "$@"
