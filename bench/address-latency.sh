#!/bin/bash
# Time from a change of the watched adapter's address (`ip addr` on the
# veth inside the namespace) to the update request arriving at the
# fictional service (nginx's time of the request), median of seven changes.
# Prints "address-latency: SECONDS s".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-bench-lib.sh"

start_service
write_plugin /nic/update
write_base_registry
add_hosts
start_quorvex
sleep 1

in_ns ip addr add 203.0.113.1/24 dev qxv0
wait_for 20 has_requests 2 || fail "no first update"
old=203.0.113.1
samples=()
for n in 2 3 4 5 6 7 8; do
  # Alternate subnets: removing the first address of a subnet takes the
  # others of that subnet with it.
  if [ $((n % 2)) = 0 ]; then new=198.51.100.$n; else new=203.0.113.$n; fi
  before=$(request_count)
  start=$(date +%s.%N)
  in_ns ip addr add "$new/24" dev qxv0
  in_ns ip addr del "$old/24" dev qxv0
  wait_for 20 grep -q "myip=$new " "$requests" || fail "no update for $new"
  wait_for 20 has_requests $((before + 2)) || fail "no second update for $new"
  arrived=$(grep "myip=$new " "$requests" | cut -d' ' -f1 | sort -n | head -1)
  samples+=("$(echo "$arrived - $start" | bc -l)")
  echo "change to $new: ${samples[-1]} s"
  old=$new
done
median=$(printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }')
echo "address-latency: $median s"
