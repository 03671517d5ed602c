#!/bin/bash
# End to end: Quorvex.exe watches the veth adapter of its namespace, which
# is the LAN side of a router (miniupnpd in a namespace of its own). The
# adapter's gateway list holds a UPnP gateway, so the router's WAN address
# is the connection's address: it reaches the fictional service (nginx)
# once the router is switched on after Quorvex started, and again, through
# the router's event, when the router's WAN address changes. Switching the
# router off disconnects; switching it on again connects.
# Exit 77 (skipped) only when network namespaces are unavailable.
#
#   upnp-e2e.sh QUORVEX_EXE READY_PREFIX
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-lib.sh"
. "$here/upnp-lib.sh"

e2e_setup "$1" "$2"
trap 'upnp_cleanup; e2e_cleanup' EXIT
upnp_setup "$work/router" "$ns" qxv0 qxv1 || fail "no router namespace"
. "$here/ddns-lib.sh"
# Failures show what the router did too.
eval "$(declare -f fail | sed '1s/fail/e2e_fail/')"
fail() {
  echo "--- router"; tail -n 80 "$work/router/miniupnpd.log" 2>/dev/null
  e2e_fail "$@"
}

# write_upnp_registry: the base registry with a UPnP gateway in place of the
# adapter's own, and the service's hosts.
write_upnp_registry() {
  write_base_registry
  add_hosts
  add_upnp_gateway "$reg" "$key"
}

start_service
write_plugin /nic/update
write_upnp_registry
start_quorvex

# The router is off while Quorvex starts: the gateway stays, and the
# router's announcement when it is switched on is heard.
sleep 2
log_has "connected to the Internet" && fail "connected without the router"
upnp_start || fail "miniupnpd did not start"
wait_for 20 log_has "'qxv0': connected to the Internet. IP address: 81.2.3.4." || fail "no connection with the router's address"
wait_for 15 grep -q "myip=81.2.3.4 " "$requests" || fail "no update with the router's address"

: > "$requests"
upnp_set_wan 81.2.5.6
wait_for 10 log_has "'qxv0': IP address changed, new address: 81.2.5.6." || fail "no address-change line"
wait_for 10 has_requests 2 || fail "no update requests after the router's change"
grep -q "GET /nic/update?hostname=home.fictional.test&myip=81.2.5.6 " "$requests" || fail "no update of home"

upnp_stop
wait_for 10 log_has "'qxv0': disconnected from the Internet." || fail "no disconnection when the router left"

# Back on: the router's announcement brings the connection back.
upnp_start || fail "miniupnpd did not start again"
wait_for 20 log_has "'qxv0': connected to the Internet. IP address: 81.2.5.6." || fail "no connection when the router came back"

if log_matches "\[E\]"; then fail "error lines in the log"; fi
echo "PASS"
