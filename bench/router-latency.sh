#!/bin/bash
# Time from a change of the router's WAN address (miniupnpd in a router
# namespace; Quorvex.exe behind it with a UPnP gateway) to the update
# request arriving at the fictional service (nginx's time of the request),
# median of seven changes. Prints "router-latency: SECONDS s".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-bench-lib.sh"
. "$top/tests/e2e/upnp-lib.sh"
trap 'upnp_cleanup; e2e_cleanup' EXIT
upnp_setup "$work/router" "$ns" qxv0 qxv1 || fail "no router namespace"
upnp_start || fail "miniupnpd did not start"

start_service
write_plugin /nic/update
write_base_registry
add_hosts
add_upnp_gateway "$reg" "$key"
start_quorvex
wait_for 20 grep -q "myip=81.2.3.4 " "$requests" || fail "no first update"
sleep 1

samples=()
for n in 2 3 4 5 6 7 8; do
  new=81.2.$((10 + n)).$n
  before=$(request_count)
  # The change is the removal of the old address (upnp-lib.sh).
  upnp_add_wan "$new"
  sleep 0.5
  start=$(date +%s.%N)
  upnp_drop_wan_except "$new"
  wait_for 20 grep -q "myip=$new " "$requests" || fail "no update for $new"
  wait_for 20 has_requests $((before + 2)) || fail "no second update for $new"
  arrived=$(grep "myip=$new " "$requests" | cut -d' ' -f1 | sort -n | head -1)
  samples+=("$(echo "$arrived - $start" | bc -l)")
  echo "change to $new: ${samples[-1]} s"
  sleep 0.5
done
median=$(printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] }')
echo "router-latency: $median s"
