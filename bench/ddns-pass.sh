#!/bin/bash
# One update pass of 100 hosts at one local HTTP service that answers each
# request after 20 ms (nginx of tests/ddns/web-peers.sh), through the item
# machinery with its five workers, under Wine, beside a reference that does
# the same work on the same machine in the same run: the same 100 requests
# sent by curl, five at a time (xargs -P 5: five curl processes of 20
# requests each, each over one kept connection, as the program's five
# workers keep theirs), and one at a time (one curl process, 100 requests in
# order). A curl process for every request is timed once too, for
# comparison only: its start-up, which the program does not pay per
# update, takes as long as the answer on this machine and varies with its
# load.
#
# Three rounds; each times one reference pass and one pass of the program
# (after a pass that warms it up), in alternating order so that a machine
# that grows busier or quieter weighs on both alike; the middle round times
# the other clients too. Prints the medians and the ratios, and last
# "ddns-pass: RATIO x", the program's median over the reference's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/common.sh"
hosts=100
rounds=3

# The optimised build the benchmarks share.
bench_build=${QX_BENCH_BUILD:-$top/build/bench-windows}
[ -f "$bench_build/build.ninja" ] ||
  cmake -S "$top" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$bench_build" -j "$jobs" --target ddns_pass_bench >/dev/null

work=$(mktemp -d)
peers="$work/peers"
cleanup() {
  "$top/tests/ddns/web-peers.sh" stop "$peers" || true
  rm -rf "$work"
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
"$top/tests/ddns/web-peers.sh" start "$peers"
port=$(sed -n 's/^http=//p' "$peers/ports")
script="http://127.0.0.1:$port/nic/delayed"
start_wine "$win_build/wineprefix"
trap cleanup EXIT
bench_exe="$bench_build/bench/ddns_pass_bench.exe"
# What the program's plug-in sends (DdnsPassBench.cpp): one request per
# host, with its user agent.
agent='Quorvex/1.0.0.1 (benchmark)'
for ((i = 1; i <= hosts; i++)); do
  echo "$script?host=host$i.fictional.test&ip=198.51.100.7"
done >"$work/urls"

now() { date +%s.%N; }
elapsed() { awk -v b="$1" -v e="$2" 'BEGIN { printf "%.3f\n", e - b }'; }

# curl_pass PARALLEL: seconds of the 100 requests by PARALLEL curl
# processes at a time, each sending an equal share of them over one
# connection; fails unless every answer is 200.
curl_pass() {
  local begin end
  begin=$(now)
  awk '{ printf "url = \"%s\"\noutput = \"/dev/null\"\n", $0 }' "$work/urls" |
    xargs -d '\n' -P "$1" -n $((2 * hosts / $1)) sh -c 'printf "%s\n" "$@" | curl -s -A "$0" -w "%{http_code}\n" -K -' "$agent" \
      >"$work/codes"
  end=$(now)
  check_codes
  elapsed "$begin" "$end"
}
# The same with a curl process for each request, five at a time.
curl_process_pass() {
  local begin end
  begin=$(now)
  xargs -P 5 -n 1 curl -s -o /dev/null -A "$agent" -w "%{http_code}\n" <"$work/urls" >"$work/codes"
  end=$(now)
  check_codes
  elapsed "$begin" "$end"
}
check_codes() {
  [ "$(grep -c '^200$' "$work/codes")" = "$hosts" ] || { echo "ddns-pass: curl did not get every answer" >&2; exit 1; }
}
# The program's seconds of one pass (after one that warms it up).
program_pass() {
  "$top/scripts/wine-run" "$WINEPREFIX" "$bench_exe" "$script" "$hosts" 1 | tr -d '\r' | sed -n 's/^pass 1: \([0-9.]*\) s$/\1/p'
}

curl_pass 5 >/dev/null  # the reference warms up too
reference=() program=()
for ((round = 1; round <= rounds; round++)); do
  if ((round % 2)); then
    reference+=("$(curl_pass 5)")
    program+=("$(program_pass)")
  else
    program+=("$(program_pass)")
    reference+=("$(curl_pass 5)")
  fi
  [ -n "${program[-1]}" ] || { echo "ddns-pass: the program's pass failed" >&2; exit 1; }
  if ((round == 2)); then
    sequential=$(curl_pass 1)
    per_request=$(curl_process_pass)
  fi
  echo "round $round: curl -P 5 ${reference[-1]} s, quorvex ${program[-1]} s"
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ref=$(median "${reference[@]}")
prog=$(median "${program[@]}")
awk -v r="$ref" -v p="$prog" -v s="$sequential" -v c="$per_request" -v n="$hosts" 'BEGIN {
  printf "curl, five at a time (xargs -P 5): %d updates in %.3f s (median)\n", n, r
  printf "curl, one at a time:               %d updates in %.3f s\n", n, s
  printf "curl, five at a time, a process for each update: %d updates in %.3f s\n", n, c
  printf "quorvex (wine, five workers):      %d updates in %.3f s (median)\n", n, p
  printf "quorvex / curl one at a time: %.2f x\n", p / s
  printf "ddns-pass: %.2f x\n", p / r
}'
