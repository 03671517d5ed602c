#!/bin/bash
# One update pass of 100 hosts at one local HTTP service that answers each
# request after 20 ms (nginx of tests/ddns/web-peers.sh), through the item
# machinery with its five workers, under Wine. Prints the median of three
# timed passes: "ddns-pass: SECONDS s".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/common.sh"

# The optimised build the benchmarks share.
bench_build=${QX_BENCH_BUILD:-$top/build/bench-windows}
[ -f "$bench_build/build.ninja" ] ||
  cmake -S "$top" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$bench_build" -j "$jobs" --target ddns_pass_bench >/dev/null

peers=$(mktemp -d)
stop_peers() { "$top/tests/ddns/web-peers.sh" stop "$peers" || true; rm -rf "$peers"; }
trap stop_peers EXIT
"$top/tests/ddns/web-peers.sh" start "$peers"
port=$(sed -n 's/^http=//p' "$peers/ports")

(
  start_wine "$win_build/wineprefix"
  "$top/scripts/wine-run" "$WINEPREFIX" "$bench_build/bench/ddns_pass_bench.exe" \
    "http://127.0.0.1:$port/nic/delayed" 100 3
)
