# A UPnP Internet gateway device for the tests: miniupnpd in a router
# namespace, joined by a veth pair to a LAN namespace where the client
# runs (multicast follows the LAN's default route to the router). The
# router's WAN side is a second veth pair inside the router namespace
# holding a public-looking address that exists only in there (miniupnpd
# answers no address for private or documentation ranges). Source it,
# then call upnp_setup; upnp_cleanup stops everything by process id.
#
#   upnp_setup WORK_DIR [LAN_NS LAN_IF PEER_IF]
#                          namespaces $upnp_router, $upnp_lan; folder for
#                          the daemon's files; answers false when network
#                          namespaces are unavailable. Given an existing LAN
#                          namespace holding a veth pair, LAN_IF stays the
#                          client's side and PEER_IF becomes the router's.
#   upnp_start / upnp_stop the daemon (stopping sends its byebye)
#   upnp_set_wan ADDRESS   replaces the WAN address (the daemon notices and
#                          sends its event)
#   in_lan COMMAND...      runs a command in the LAN namespace

upnp_lan_address=192.168.77.2
upnp_router_address=192.168.77.1
upnp_http_port=49777
upnp_uuid=3fd0a5d2-6c1e-4f62-9a43-5b1f0c2e7d11
upnp_pid=""

upnp_setup() {
  upnp_dir=$1
  upnp_router=qx-upnp-r$$
  mkdir -p "$upnp_dir"
  command -v ip >/dev/null && ip netns add "$upnp_router" 2>/dev/null || return 1
  local r="ip netns exec $upnp_router" l lan_if=lan0
  $r ip link set lo up
  if [ $# -ge 4 ]; then
    upnp_lan=$2
    lan_if=$3
    l="ip netns exec $upnp_lan"
    $l ip link set "$4" netns "$upnp_router"
    $r ip link set "$4" name rlan0
  else
    upnp_lan=qx-upnp-l$$
    if ! ip netns add "$upnp_lan" 2>/dev/null; then ip netns del "$upnp_router"; upnp_router=""; return 1; fi
    upnp_own_lan=1
    l="ip netns exec $upnp_lan"
    $l ip link set lo up
    $r ip link add rlan0 type veth peer name lan0
    $r ip link set lan0 netns "$upnp_lan"
  fi
  $r ip addr add $upnp_router_address/24 dev rlan0
  $r ip link set rlan0 up
  $l ip addr add $upnp_lan_address/24 dev "$lan_if"
  $l ip link set "$lan_if" up
  $l ip route add default via $upnp_router_address
  $r ip link add wan0 type veth peer name wan1
  $r ip link set wan0 up
  $r ip link set wan1 up
  $r ip addr add 81.2.3.4/24 dev wan0
  $r ip route add default via 81.2.3.1 dev wan0 onlink
  cat > "$upnp_dir/miniupnpd.conf" <<CONF
ext_ifname=wan0
listening_ip=rlan0
http_port=$upnp_http_port
enable_natpmp=no
enable_upnp=yes
secure_mode=yes
system_uptime=yes
notify_interval=30
uuid=$upnp_uuid
friendly_name=Quorvex test router
model_name=QX Test Router
allow 1024-65535 192.168.77.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
}

upnp_start() {
  rm -f "$upnp_dir/miniupnpd.pid"
  ip netns exec "$upnp_router" miniupnpd -d -f "$upnp_dir/miniupnpd.conf" -P "$upnp_dir/miniupnpd.pid" \
    >>"$upnp_dir/miniupnpd.log" 2>&1 &
  upnp_pid=$!
  local _
  for _ in $(seq 50); do
    ip netns exec "$upnp_lan" bash -c "exec 3<>/dev/tcp/$upnp_router_address/$upnp_http_port" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

upnp_stop() {
  [ -n "$upnp_pid" ] || return 0
  kill "$upnp_pid" 2>/dev/null
  local _
  for _ in $(seq 50); do kill -0 "$upnp_pid" 2>/dev/null || break; sleep 0.1; done
  upnp_pid=""
}

# The WAN address changes in two steps, so that the daemon's single event
# carries the new address: the new address is added (the daemon's event
# still names the first one, the old), and once that event is delivered the
# old one goes, which makes the new one the daemon's address and is the
# change the daemon reports. (At once, the daemon drops the second event
# while the first is being delivered; removed first, the WAN would be
# without an address for a moment, which is reported as such.)
upnp_add_wan() {
  local r="ip netns exec $upnp_router"
  $r ip -4 -o addr show dev wan0 | grep -q " $1/24 " || $r ip addr add "$1/24" dev wan0 || return 1
  $r ip route replace default via "${1%.*}.1" dev wan0 onlink
}
upnp_drop_wan_except() {
  local r="ip netns exec $upnp_router" a
  for a in $($r ip -4 -o addr show dev wan0 | awk '{print $4}'); do
    [ "$a" = "$1/24" ] || $r ip addr del "$a" dev wan0
  done
  $r ip route replace default via "${1%.*}.1" dev wan0 onlink
}
upnp_set_wan() {
  upnp_add_wan "$1" || return 1
  sleep 0.5
  upnp_drop_wan_except "$1"
}

# add_upnp_gateway REG_FILE KEY: the first gateway of the connection
# "Connections\1" in the registry file becomes a UPnP gateway of any device.
add_upnp_gateway() {
  cat >> "$1" <<REG

[$2\\Options]
"UseUDN"=dword:00000000

[$2\\Connections\\1\\Gateways\\1]
"Type"=dword:00000005
"Enabled"=dword:00000001
"UDN"=""
REG
}

in_lan() { ip netns exec "$upnp_lan" "$@"; }

upnp_cleanup() {
  upnp_stop
  [ -n "${upnp_own_lan:-}" ] && ip netns del "$upnp_lan" 2>/dev/null
  [ -n "${upnp_router:-}" ] && ip netns del "$upnp_router" 2>/dev/null
  return 0
}
