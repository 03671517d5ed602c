# N HMAC-MD5 signed updates of one name by the program's update client (one
# Windows process under Wine, bench/ZoneBench.cpp) beside "nsupdate -v"
# making the same N updates from one script, against the same named. Both
# are timed as whole processes. Result: Quorvex time / nsupdate time.
# N comes from the environment (default 500).
set -euo pipefail
. "$(dirname "$0")/../scripts/common.sh"
count=${N:-500}

# An optimised build of its own (nsupdate is an optimised program too).
bench_build=${QX_BENCH_BUILD:-$top/build/bench-windows}
[ -f "$bench_build/build.ninja" ] ||
  cmake -S "$top" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$bench_build" -j "$jobs" --target zone_bench >/dev/null

work=$(mktemp -d)
peers="$top/tests/dnsupdate/dns-peers.sh"
cleanup() {
  "$peers" stop "$work/peers" || true
  rm -rf "$work"
}
"$peers" start "$work/peers"
start_wine "$win_build/wineprefix"
trap 'cleanup; wineserver -k 2>/dev/null || true' EXIT
. "$work/peers/peers.env"

now() { date +%s.%N; }
bench_exe="$bench_build/bench/zone_bench.exe"

# One short run of each first, so that neither pays for cold caches.
wine "$bench_exe" "$QX_DNS_PORT" "$QX_DNS_KEY_NAME" "$QX_DNS_KEY_SECRET" 3 example.test warm >/dev/null
{
  echo "server 127.0.0.1 $QX_DNS_PORT"
  for i in 1 2 3; do
    printf 'update delete warm2.example.test A\nupdate add warm2.example.test 300 A 10.0.0.%d\nsend\n' "$i"
  done
} > "$work/warm.nsu"
nsupdate -v -y "hmac-md5:$QX_DNS_KEY_NAME:$QX_DNS_KEY_SECRET" "$work/warm.nsu" >/dev/null

start=$(now)
wine "$bench_exe" "$QX_DNS_PORT" "$QX_DNS_KEY_NAME" "$QX_DNS_KEY_SECRET" "$count" example.test quorvex
quorvex_end=$(now)

{
  echo "server 127.0.0.1 $QX_DNS_PORT"
  for ((i = 0; i < count; i++)); do
    printf 'update delete nsupdate.example.test A\n'
    printf 'update add nsupdate.example.test 300 A 10.%d.%d.1\n' $(((i >> 8) & 255)) $((i & 255))
    printf 'send\n'
  done
} > "$work/updates.nsu"
ns_start=$(now)
nsupdate -v -y "hmac-md5:$QX_DNS_KEY_NAME:$QX_DNS_KEY_SECRET" "$work/updates.nsu"
ns_end=$(now)

awk -v q0="$start" -v q1="$quorvex_end" -v n0="$ns_start" -v n1="$ns_end" -v n="$count" 'BEGIN {
  q = q1 - q0; s = n1 - n0
  printf "quorvex (wine, whole process): %d updates in %.3f s\n", n, q
  printf "nsupdate -v (whole process):   %d updates in %.3f s\n", n, s
  printf "tsig-vs-nsupdate: %.2f x\n", q / s
}'
