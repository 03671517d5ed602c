#!/bin/bash
# Starts and stops the router status pages of the gateway tests on 127.0.0.1:
#   router-peers.sh start DIR   starts nginx and writes DIR/ports (name=value lines)
#   router-peers.sh stop DIR    stops it by the process id kept in DIR
# The pages are files under DIR/www that a test may rewrite:
#   /status.html   behind Basic authentication (user routeruser)
#   /open.html     without authentication
#   /header.html   only for a request carrying "X-Router-Login: routeruser"
set -euo pipefail

cmd=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
user=routeruser
password='R0uter:pass'
. "$here/../ddns/peer-lib.sh"

case $cmd in
start)
  "$0" stop "$dir" || true
  mkdir -p "$dir/tmp" "$dir/www"
  chmod 755 "$dir" "$dir/www"
  port=$(free_port)
  printf '%s:%s\n' "$user" "$(openssl passwd -apr1 "$password")" >"$dir/htpasswd"
  printf '<html><body>LAN 192.168.1.1<br>WAN IP: 81.2.3.4.</body></html>\n' >"$dir/www/status.html"
  cp "$dir/www/status.html" "$dir/www/open.html"
  cp "$dir/www/status.html" "$dir/www/header.html"
  {
    nginx_head
    cat <<CONF
  default_type text/html;
  server {
    listen 127.0.0.1:$port;
    server_name localhost;
    root $dir/www;
    location = /status.html {
      auth_basic "router";
      auth_basic_user_file $dir/htpasswd;
      add_header Cache-Control no-store;
    }
    location = /header.html {
      if (\$http_x_router_login != "$user") { return 403; }
    }
  }
}
CONF
  } >"$dir/nginx.conf"
  start nginx nginx -e "$dir/error.log" -p "$dir" -c "$dir/nginx.conf"
  wait_port "$port"
  cat >"$dir/ports" <<PORTS
http=$port
user=$user
password=$password
PORTS
  ;;
stop)
  stop_all
  ;;
esac
