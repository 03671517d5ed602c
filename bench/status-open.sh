#!/bin/bash
# The Status command with 1,000 items configured, under Wine: time from the
# command to the window showing all rows (bench/StatusOpenBench.cpp), in a
# scratch registry key. Prints "status-open: SECONDS s" last.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/common.sh"

# The optimised build the benchmarks share.
bench_build=${QX_BENCH_BUILD:-$top/build/bench-windows}
[ -f "$bench_build/build.ninja" ] ||
  cmake -S "$top" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$bench_build" -j "$jobs" --target status_open_bench >/dev/null

ensure_display
start_wine "$bench_build/wineprefix"
wine "$bench_build/bench/status_open_bench.exe" | tr -d '\r'
