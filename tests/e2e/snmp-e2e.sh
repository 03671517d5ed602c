#!/bin/bash
# End to end: Quorvex.exe learns the external address from a router over
# SNMP and updates two hosts of a fictional dynamic DNS service (nginx in
# the program's namespace) when the router's WAN address changes.
#
# The router is a network namespace of its own joined to the program's
# by the watched veth pair: qxv0 (192.168.50.2) stays with the program,
# qxv1 (192.168.50.1) goes to the router, where snmpd answers on port 161
# and wan0 carries the WAN address. The adapter connection's only gateway
# is the SNMP gateway for 192.168.50.1, interface "wan0"; a router on a
# private address allows a check every 2 seconds.
#
#   snmp-e2e.sh QUORVEX_EXE READY_PREFIX UI_DRIVER_EXE
# Exit 77 (skipped) only when network namespaces are unavailable.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

ui_driver=$(realpath "$3")
ensure_display
e2e_setup "$1" "$2"
. "$here/ddns-lib.sh"

router=qx-e2e-router-$$
snmpd_pid=""
cleanup_router() {
  if [ -n "$snmpd_pid" ]; then
    kill "$snmpd_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$snmpd_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  ip netns del "$router" 2>/dev/null
  e2e_cleanup
}
trap cleanup_router EXIT
in_router() { ip netns exec "$router" "$@"; }

ip netns add "$router" || fail "no router namespace"
in_ns ip link set qxv1 netns "$router" || fail "qxv1 did not move to the router"
in_ns ip addr add 192.168.50.2/24 dev qxv0
in_router sh -e -c '
  ip link set lo up
  ip addr add 192.168.50.1/24 dev qxv1; ip link set qxv1 up
  ip link add wan0 type veth peer name wan0p
  ip addr add 203.0.113.7/24 dev wan0; ip link set wan0 up; ip link set wan0p up' || fail "router interfaces"

mkdir -p "$work/snmp/persist"
cat > "$work/snmp/snmpd.conf" <<CONF
agentAddress udp:192.168.50.1:161
rocommunity public 192.168.50.0/24
sysName e2e-router
CONF
SNMP_PERSISTENT_DIR="$work/snmp/persist" ip netns exec "$router" snmpd -f -C -c "$work/snmp/snmpd.conf" \
  -Lf "$work/snmp/snmpd.log" </dev/null >/dev/null 2>&1 &
snmpd_pid=$!
wait_for 10 in_ns env SNMP_PERSISTENT_DIR="$work/snmp/persist" snmpget -v1 -c public -t 0.2 -r 0 \
  192.168.50.1 .1.3.6.1.2.1.1.5.0 >/dev/null 2>&1 || fail "snmpd did not answer"

start_service
write_plugin /nic/update
write_base_registry; add_hosts
cat >> "$reg" <<REG

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Connections\\1]
"CheckIpChange"=dword:00000001
"CheckIpChangeDelay"=dword:00000002

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Connections\\1\\Gateways\\1]
"Type"=dword:00000004
"HostName"="192.168.50.1"
"Community"=""
"Interface"="wan0"
REG
start_quorvex

wait_for 30 log_has "'qxv0': connected to the Internet. IP address: 203.0.113.7." || fail "no connection line"
wait_for 15 has_requests 2 || fail "no update requests"
expect_requests \
  "GET /nic/update?hostname=home.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200" \
  "GET /nic/update?hostname=office.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200"

# The provider gives the router another WAN address.
: > "$requests"
in_router ip addr add 198.51.100.8/24 dev wan0
in_router ip addr del 203.0.113.7/24 dev wan0
wait_for 20 log_has "'qxv0': IP address changed, new address: 198.51.100.8." || fail "no address-change line"
wait_for 15 has_requests 2 || fail "no update requests after the change"
expect_requests \
  "GET /nic/update?hostname=home.fictional.test&myip=198.51.100.8 auth=\"$expected_auth\" 200" \
  "GET /nic/update?hostname=office.fictional.test&myip=198.51.100.8 auth=\"$expected_auth\" 200"
wait_for 10 file_is "198.51.100.8" "$work/ip.txt" || fail "address file after the change"

# The router loses its WAN address: its other addresses are private.
: > "$requests"
in_router ip addr del 198.51.100.8/24 dev wan0
wait_for 20 log_has "'qxv0': disconnected from the Internet." || fail "no disconnection line"
[ "$(request_count)" = 0 ] || fail "requests after the address was lost"

if log_matches "\[E\]"; then fail "error lines in the log"; fi
in_ns wine "$ui_driver" command 32779 </dev/null >>"$work/stdout" 2>&1 || true
wait_quorvex_exit 20 || fail "Quorvex did not exit"
echo "PASS"
