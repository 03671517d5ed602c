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
  cat >"$dir/nginx.conf" <<CONF
load_module /usr/lib/nginx/modules/ngx_http_echo_module.so;
user $(id -un) $(id -gn);
daemon off;
pid $dir/nginx.real.pid;
error_log $dir/error.log;
events { worker_connections 64; }
http {
  access_log $dir/access.log;
  client_body_temp_path $dir/tmp/body;
  proxy_temp_path $dir/tmp/proxy;
  fastcgi_temp_path $dir/tmp/fastcgi;
  uwsgi_temp_path $dir/tmp/uwsgi;
  scgi_temp_path $dir/tmp/scgi;
  default_type text/plain;
  server {
    listen 127.0.0.1:$port;
    root $dir/www;
    location = /slow { echo_sleep 30; echo "203.0.113.10"; }
    location = /error { return 500 "203.0.113.11"; }
  }
}
CONF
  start nginx nginx -e "$dir/error.log" -p "$dir" -c "$dir/nginx.conf"
  wait_port "$port"
  echo "http=$port" >"$dir/ports"
  ;;
stop)
  stop_all
  ;;
esac
