#!/usr/bin/env bash
# Builds the optimised renderer benchmark and the game, and runs the benchmark
# under a virtual display with software GL limited to two threads
# (LP_NUM_THREADS), as on the CI machine. At the end it prints the two ratios
# against their goals:
#   frame ratio     median frame of a live "highway" run / of 200 lit cubes (goal <= 1.0)
#   start-up ratio  process start to first frame, game / bare window      (goal <= 1.5)
# Each pair's windows sit side by side on a 2560-wide virtual screen: a window
# under another one swaps cheaper, which would flatter whichever is below.
# Extra arguments go to the benchmark (e.g. --benchmark_filter=Highway).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j 2 --target bench_render_bench overtake
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
bench=build/release/bench/bench_render_bench
if [ -n "${DISPLAY:-}" ]; then
  exec "$bench" "$@"
fi
exec xvfb-run -a -s "-screen 0 2560x1024x24" "$bench" "$@"
