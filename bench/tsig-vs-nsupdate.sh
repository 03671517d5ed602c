# N HMAC-MD5 signed updates of one name by the program's update client (one
# Windows process under Wine, bench/ZoneBench.cpp) beside "nsupdate -v"
# making the same N updates from one script, against the same named. Both
# are timed as whole processes. Result: Quorvex time / nsupdate time.
# N comes from the environment (default 500).
#
# Both clients run on one CPU (taskset), the Wine client together with its
# wineserver. Under Wine every socket call is a round trip to the wineserver;
# in this virtual machine each wake-up of a thread on the other CPU costs
# tens of microseconds, so a round trip across CPUs costs ten times one on
# the same CPU. That cost belongs to the emulation, not to the client, and a
# Windows machine does not have it. The figure without pinning is printed
# too, for comparison.
set -euo pipefail
. "$(dirname "$0")/../scripts/common.sh"
count=${N:-500}

# An optimised build of its own (nsupdate is an optimised program too).
bench_build=${QX_BENCH_BUILD:-$top/build/bench-windows}
[ -f "$bench_build/build.ninja" ] ||
  cmake -S "$top" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$bench_build" -j "$jobs" --target zone_bench >/dev/null

# named keeps its zone and journal in memory: the disk's flush times vary from
# run to run and would blur the comparison.
work=$(mktemp -d -p /dev/shm)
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

# Each client makes half of the updates twice, in the order Quorvex,
# nsupdate, nsupdate, Quorvex, so that a server that slows down or speeds up
# during the run weighs on both alike.
half=$((count / 2))
{
  echo "server 127.0.0.1 $QX_DNS_PORT"
  for ((i = 0; i < half; i++)); do
    printf 'update delete nsupdate.example.test A\n'
    printf 'update add nsupdate.example.test 300 A 10.%d.%d.1\n' $(((i >> 8) & 255)) $((i & 255))
    printf 'send\n'
  done
} > "$work/updates.nsu"

# Prints the seconds a command took.
seconds() {
  local begin end
  begin=$(now)
  "$@" >&2
  end=$(now)
  awk -v b="$begin" -v e="$end" 'BEGIN { printf "%.6f\n", e - b }'
}
run_quorvex() {
  "$@" wine "$bench_exe" "$QX_DNS_PORT" "$QX_DNS_KEY_NAME" "$QX_DNS_KEY_SECRET" "$half" example.test quorvex
}
run_nsupdate() {
  taskset -c "$cpu" nsupdate -v -y "hmac-md5:$QX_DNS_KEY_NAME:$QX_DNS_KEY_SECRET" "$work/updates.nsu"
}

# Many thousand connections in TIME_WAIT (an earlier run leaves a few
# thousand for a minute) make every new connect slow in the kernel, for both
# clients but not alike: wait until they are gone.
for ((i = 0; i < 70; i++)); do
  [ "$(ss -Htan state time-wait | wc -l)" -lt 1000 ] && break
  sleep 1
done

free=$(seconds run_quorvex)

cpu=0
for pid in $(pgrep -x wineserver64 || pgrep wineserver); do taskset -pc "$cpu" "$pid" >/dev/null; done
q1=$(seconds run_quorvex taskset -c "$cpu")
s1=$(seconds run_nsupdate)
s2=$(seconds run_nsupdate)
q2=$(seconds run_quorvex taskset -c "$cpu")

awk -v f="$free" -v q1="$q1" -v q2="$q2" -v s1="$s1" -v s2="$s2" -v n="$((2 * half))" 'BEGIN {
  q = q1 + q2; s = s1 + s2
  printf "quorvex (wine, not pinned):    %d updates in %.3f s (%.2f x)\n", n / 2, f, 2 * f / s
  printf "quorvex (wine, whole process): %d updates in %.3f s (%.3f + %.3f)\n", n, q, q1, q2
  printf "nsupdate -v (whole process):   %d updates in %.3f s (%.3f + %.3f)\n", n, s, s1, s2
  printf "tsig-vs-nsupdate: %.2f x\n", q / s
}'
