# N/2 TSIG signed updates of one name by the program's update client (one
# Windows process under Wine, bench/ZoneBench.cpp) beside "nsupdate -v"
# making the same updates from one script, against the same named, five
# times each. Both are timed as whole processes. Result: Quorvex's median
# time / nsupdate's median time. N comes from the environment (default 500),
# the signature algorithm from ALG (hmac-md5, the default, hmac-sha1,
# hmac-sha224, hmac-sha256, hmac-sha384 or hmac-sha512).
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
alg=${ALG:-hmac-md5}
# The program's "Auth" value of the algorithm.
case $alg in
hmac-md5) method=1 ;;
hmac-sha1) method=3 ;;
hmac-sha224) method=4 ;;
hmac-sha256) method=5 ;;
hmac-sha384) method=6 ;;
hmac-sha512) method=7 ;;
*) echo "ALG: unknown algorithm $alg" >&2; exit 2 ;;
esac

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
# dns-peers.sh gives every algorithm a key of the same secret.
[ "$alg" = hmac-md5 ] || QX_DNS_KEY_NAME="key-$alg"

now() { date +%s.%N; }
bench_exe="$bench_build/bench/zone_bench.exe"

# One short run of each first, so that neither pays for cold caches.
wine "$bench_exe" "$QX_DNS_PORT" "$QX_DNS_KEY_NAME" "$QX_DNS_KEY_SECRET" 3 example.test warm "$method" >/dev/null
{
  echo "server 127.0.0.1 $QX_DNS_PORT"
  for i in 1 2 3; do
    printf 'update delete warm2.example.test A\nupdate add warm2.example.test 300 A 10.0.0.%d\nsend\n' "$i"
  done
} > "$work/warm.nsu"
nsupdate -v -y "$alg:$QX_DNS_KEY_NAME:$QX_DNS_KEY_SECRET" "$work/warm.nsu" >/dev/null

# Each run of a client makes half of the updates.
half=$((count / 2))
{
  echo "server 127.0.0.1 $QX_DNS_PORT"
  for ((i = 0; i < half; i++)); do
    printf 'update delete nsupdate.example.test A\n'
    printf 'update add nsupdate.example.test 300 A 10.%d.%d.1\n' $(((i >> 8) & 255)) $((i & 255))
    printf 'send\n'
  done
} > "$work/updates.nsu"

# Prints the seconds a command took; a client that fails ends the
# benchmark (the time of failed updates compares nothing).
seconds() {
  local begin end
  begin=$(now)
  if ! "$@" >&2; then
    echo "tsig-vs-nsupdate: failed: $*" >&2
    exit 1
  fi
  end=$(now)
  awk -v b="$begin" -v e="$end" 'BEGIN { printf "%.6f\n", e - b }'
}
run_quorvex() {
  "$@" wine "$bench_exe" "$QX_DNS_PORT" "$QX_DNS_KEY_NAME" "$QX_DNS_KEY_SECRET" "$half" example.test quorvex "$method"
}
run_nsupdate() {
  taskset -c "$cpu" nsupdate -v -y "$alg:$QX_DNS_KEY_NAME:$QX_DNS_KEY_SECRET" "$work/updates.nsu"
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
# Only this prefix's wineserver: others on the machine (other prefixes'
# tests) are not ours to move. A wineserver works in a folder named after
# the prefix's device and inode.
server_dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
  if [[ $(readlink "/proc/$pid/cwd") == */"$server_dir" ]]; then taskset -pc "$cpu" "$pid" >/dev/null; fi
done
# Five runs of each, in alternating order (Quorvex first in odd rounds), so
# that a machine that grows busier or quieter weighs on both alike; the
# medians are compared, so that a burst of another program's work during
# one run does not decide the result.
quorvex=() nsupdate=()
for round in 1 2 3 4 5; do
  if ((round % 2)); then
    quorvex+=("$(seconds run_quorvex taskset -c "$cpu")")
    nsupdate+=("$(seconds run_nsupdate)")
  else
    nsupdate+=("$(seconds run_nsupdate)")
    quorvex+=("$(seconds run_quorvex taskset -c "$cpu")")
  fi
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
q=$(median "${quorvex[@]}")
s=$(median "${nsupdate[@]}")

awk -v f="$free" -v q="$q" -v s="$s" -v n="$half" -v qs="${quorvex[*]}" -v ss="${nsupdate[*]}" 'BEGIN {
  printf "quorvex (wine, not pinned):    %d updates in %.3f s (%.2f x)\n", n, f, f / s
  printf "quorvex (wine, whole process): %d updates in %.3f s (median of %s)\n", n, q, qs
  printf "nsupdate -v (whole process):   %d updates in %.3f s (median of %s)\n", n, s, ss
  printf "tsig-vs-nsupdate: %.2f x\n", q / s
}'
