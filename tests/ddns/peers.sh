#!/bin/bash
# Starts and stops the network peers of the socket tests on 127.0.0.1:
#   peers.sh start DIR   starts them and writes DIR/ports (name=port lines)
#   peers.sh stop DIR    stops them by the process ids kept in DIR
# Peers: an echo server, a server that never answers, a SOCKS 4/5 proxy
# (danted, user name and password from the system's users), scripted
# fake proxies that split their replies into several TCP segments and a
# fictional update server (dialogue.sh).
set -euo pipefail

cmd=$1
dir=$2
here=$(cd "$(dirname "$0")" && pwd)
socks_user=qxsocks
socks_password='Pr0xy-pass'

. "$here/peer-lib.sh"

case $cmd in
start)
  "$0" stop "$dir" || true
  mkdir -p "$dir"
  chmod 755 "$dir"
  if ! id "$socks_user" >/dev/null 2>&1; then
    useradd --no-create-home --shell /usr/sbin/nologin "$socks_user"
  fi
  echo "$socks_user:$socks_password" | chpasswd

  echo_port=$(free_port); silent_port=$(free_port); socks_port=$(free_port)
  split5_port=$(free_port); split4_port=$(free_port); noauth5_port=$(free_port); reject4_port=$(free_port)
  update_port=$(free_port); split_port=$(free_port); long_port=$(free_port)

  start echo socat "TCP-LISTEN:$echo_port,bind=127.0.0.1,reuseaddr,fork" EXEC:cat
  start silent socat "TCP-LISTEN:$silent_port,bind=127.0.0.1,reuseaddr,fork" "EXEC:sleep 60"
  for mode in update split long; do
    port_var=${mode}_port
    start "dialogue-$mode" socat "TCP-LISTEN:${!port_var},bind=127.0.0.1,reuseaddr,fork" "EXEC:$here/dialogue.sh $mode"
  done
  for fake in split5 split4 noauth5 reject4; do
    port_var=${fake}_port
    start "$fake" socat "TCP-LISTEN:${!port_var},bind=127.0.0.1,reuseaddr,fork" "EXEC:$here/fake-socks.sh $fake"
  done

  cat >"$dir/danted.conf" <<CONF
logoutput: $dir/danted.out
internal: 127.0.0.1 port = $socks_port
external: 127.0.0.1
clientmethod: none
socksmethod: username none
user.privileged: root
user.unprivileged: nobody
client pass {
  from: 127.0.0.0/8 to: 127.0.0.0/8
}
socks pass {
  from: 127.0.0.0/8 to: 127.0.0.0/8
}
socks block {
  from: 0.0.0.0/0 to: 0.0.0.0/0
}
CONF
  start danted /usr/sbin/danted -f "$dir/danted.conf" -p "$dir/danted.real.pid"

  for p in $echo_port $silent_port $socks_port $split5_port $split4_port $noauth5_port $reject4_port \
           $update_port $split_port $long_port; do
    wait_port "$p"
  done
  closed_port=$(free_port)  # nothing listens there
  cat >"$dir/ports" <<PORTS
echo=$echo_port
silent=$silent_port
socks=$socks_port
split5=$split5_port
split4=$split4_port
noauth5=$noauth5_port
reject4=$reject4_port
closed=$closed_port
update=$update_port
split=$split_port
long=$long_port
user=$socks_user
password=$socks_password
PORTS
  ;;
stop)
  stop_all
  ;;
esac
