#!/bin/bash
# Starts and stops the detection pages of the web detection tests:
#   page-peers.sh start DIR   starts nginx on 127.0.0.1 and writes DIR/ports
#   page-peers.sh stop DIR    stops it by the process id kept in DIR
# Pages: /plain (an address alone), /mixed (a private address first),
# /none (no address), /huge (the address only after 64 KiB of text),
# /slow (the address after 30 s), /error (status 500).
set -euo pipefail

cmd=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../ddns/peer-lib.sh"

case $cmd in
start)
  "$0" stop "$dir" || true
  mkdir -p "$dir/tmp" "$dir/www"
  port=$(free_port)
  printf '203.0.113.7\n' >"$dir/www/plain"
  printf '<html><body>LAN 192.168.0.10 ... WAN 203.0.113.8.</body></html>\n' >"$dir/www/mixed"
  printf '<html><body>Nothing to see.</body></html>\n' >"$dir/www/none"
  { head -c 70000 /dev/zero | tr '\0' 'x'; printf ' 203.0.113.9\n'; } >"$dir/www/huge"
  {
    nginx_head echo
    cat <<CONF
  default_type text/plain;
  server {
    listen 127.0.0.1:$port;
    root $dir/www;
    location = /slow { echo_sleep 30; echo "203.0.113.10"; }
    location = /error { return 500 "203.0.113.11"; }
  }
}
CONF
  } >"$dir/nginx.conf"
  start nginx nginx -e "$dir/error.log" -p "$dir" -c "$dir/nginx.conf"
  wait_port "$port"
  echo "http=$port" >"$dir/ports"
  ;;
stop)
  stop_all
  ;;
esac
