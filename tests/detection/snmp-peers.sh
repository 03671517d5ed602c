#!/bin/bash
# Starts and stops the SNMP agent of the SNMP gateway tests:
#   snmp-peers.sh start DIR   starts it and writes DIR/peers.env
#   snmp-peers.sh stop DIR    stops it and removes its network namespace
# snmpd runs in a network namespace of its own, a "router" whose interface
# table is known: lo, the veth end the tests reach it through (10.161.N.2,
# the host side is 10.161.N.1), lan0 with 192.168.1.1 and wan0 with
# 203.0.113.9 (each a veth with an idle peer). It listens on the veth
# address, on port 16161 and on the standard port 161 (free in a namespace
# of its own) for what cannot choose a port, community
# "public" (read-only); its system name is "qx-router". Without network
# namespaces peers.env says QX_SNMP_SKIP=1 and the tests skip.
set -euo pipefail

cmd=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../ddns/peer-lib.sh"
port=16161

stop_ns() {
  if [ -f "$dir/ns" ]; then
    ip netns del "$(cat "$dir/ns")" 2>/dev/null || true
    rm -f "$dir/ns"
  fi
}

case $cmd in
start)
  "$0" stop "$dir" || true
  rm -f "$dir/peers.env"
  ns=qx-snmp-$$
  if ! command -v ip >/dev/null || ! ip netns add "$ns" 2>/dev/null; then
    echo "QX_SNMP_SKIP=1" >"$dir/peers.env"
    exit 0
  fi
  echo "$ns" >"$dir/ns"
  # A subnet no other interface of the host uses.
  for n in $(shuf -i 1-250); do
    ip -4 addr show | grep -q "inet 10\.161\.$n\." || break
  done
  host_if=qxsh$n; router_if=qxsr$n
  ip link add "$host_if" type veth peer name "$router_if" netns "$ns"
  ip addr add "10.161.$n.1/30" dev "$host_if"
  ip link set "$host_if" up
  ip netns exec "$ns" sh -e -c "
    ip link set lo up
    ip addr add 10.161.$n.2/30 dev $router_if
    ip link set $router_if up
    ip link add lan0 type veth peer name lan0p; ip addr add 192.168.1.1/24 dev lan0
    ip link add wan0 type veth peer name wan0p; ip addr add 203.0.113.9/24 dev wan0
    ip link set lan0 up; ip link set lan0p up; ip link set wan0 up; ip link set wan0p up"

  mkdir -p "$dir/persist"
  cat >"$dir/snmpd.conf" <<CONF
agentAddress udp:10.161.$n.2:$port,udp:10.161.$n.2:161
rocommunity public 10.161.$n.0/30
sysName qx-router
sysLocation test
sysContact test
CONF
  start snmpd env SNMP_PERSISTENT_DIR="$dir/persist" ip netns exec "$ns" snmpd -f -C -c "$dir/snmpd.conf" -Lf "$dir/snmpd.out"
  for _ in $(seq 100); do
    if SNMP_PERSISTENT_DIR="$dir/persist" snmpget -v1 -c public -t 0.2 -r 0 "10.161.$n.2:$port" .1.3.6.1.2.1.1.5.0 >/dev/null 2>&1; then
      printf 'QX_SNMP_HOST=10.161.%s.2\nQX_SNMP_PORT=%s\nQX_SNMP_NS=%s\nQX_SNMP_HOST_SIDE=10.161.%s.1\nQX_SNMP_ROUTER_IF=%s\n' "$n" "$port" "$ns" "$n" "$router_if" >"$dir/peers.env"
      exit 0
    fi
    sleep 0.1
  done
  echo "snmpd did not answer" >&2
  cat "$dir/snmpd.out" "$dir/snmpd.log" >&2 2>/dev/null || true
  exit 1
  ;;
stop)
  stop_all
  stop_ns
  ;;
esac
