#!/bin/bash
# Starts and stops the web server of the host tests on 127.0.0.1:
#   web-peers.sh start DIR   starts it and writes DIR/ports (name=value lines)
#   web-peers.sh stop DIR    stops it by the process id kept in DIR
# One nginx answers over HTTP and over HTTPS (a self-signed certificate for
# "localhost") as a fictional update service: fixed answers, HTTP statuses,
# a slow answer, meta-tag answers, a challenge and Basic authentication,
# redirects (one that leads on, one to itself at once, one to itself after
# 0.4 s), an answer that trickles in a byte every half second for 15 s;
# and an answer after 20 ms for bench/ddns-pass.sh.
# A socat peer answers with the status 408, which nginx does not send.
set -euo pipefail

cmd=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
user=webuser
password='W3b-pass'
. "$here/peer-lib.sh"

case $cmd in
start)
  "$0" stop "$dir" || true
  mkdir -p "$dir/tmp"
  http_port=$(free_port); https_port=$(free_port); timeout_port=$(free_port)
  # nginx closes a 408 without an answer.
  printf 'HTTP/1.1 408 Request Timeout\r\nContent-Length: 7\r\nConnection: close\r\n\r\ntimeout' >"$dir/timeout.http"

  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
  printf '%s:%s\n' "$user" "$(openssl passwd -apr1 "$password")" >"$dir/htpasswd"

  trickle=""
  for _ in $(seq 30); do trickle+="echo_sleep 0.5; echo -n x; echo_flush; "; done

  {
    nginx_head echo
    cat <<CONF
  default_type text/plain;
  map \$args \$challenge_answer {
    "" '<html><head><meta name="salt" content="s4lt"><meta name="time" content="1700000000"><meta name="sign" content="s1gn"></head></html>';
    default "good \$request_uri";
  }
  server {
    listen 127.0.0.1:$http_port;
    listen 127.0.0.1:$https_port ssl;
    server_name localhost;
    ssl_certificate $dir/cert.pem;
    ssl_certificate_key $dir/key.pem;
    location /nic/echo { echo "good \$request_uri"; }
    location /nic/badauth { echo "badauth"; }
    location /nic/toofast { echo "toofast"; }
    location /nic/unknown { echo "something else"; }
    location /nic/auth {
      auth_basic "update";
      auth_basic_user_file $dir/htpasswd;
      echo "good \$remote_user";
    }
    location /nic/s401 { return 401; }
    location /nic/s404 { return 404; }
    location /nic/s500 { return 500; }
    location /nic/slow { echo_sleep 4; echo "good"; }
    location /nic/delayed { echo_sleep 0.02; echo "good"; }
    location /nic/meta { echo '<html><head><meta name="status" content="good 1.2.3.4"></head><body>nochg</body></html>'; }
    location /nic/nometa { echo '<html><head><title>good</title></head></html>'; }
    location /nic/challenge { echo \$challenge_answer; }
    location /nic/moved { absolute_redirect off; return 302 /nic/echo/moved; }
    location /nic/auth-here { absolute_redirect off; return 302 /nic/auth; }
    location /nic/auth-away { return 302 http://localhost:$http_port/nic/auth; }
    location /nic/loop { return 302 \$uri; }
    location /nic/rest-here { absolute_redirect off; return 307 /nic/echo/here; }
    location /nic/rest-away { return 307 http://localhost:$http_port/nic/echo/away; }
    location /nic/slowloop { echo_status 302; add_header Location \$uri always; echo_sleep 0.4; echo moved; }
    location /nic/trickle { $trickle}
    location /nic/nosign { echo '<html><head><meta name="salt" content="s4lt"><meta name="time" content="1"></head></html>'; }
  }
}
CONF
  } >"$dir/nginx.conf"
  start nginx nginx -e "$dir/error.log" -p "$dir" -c "$dir/nginx.conf"
  start timeout socat "TCP-LISTEN:$timeout_port,bind=127.0.0.1,reuseaddr,fork" "EXEC:$here/raw-answer.sh $dir/timeout.http"
  wait_port "$http_port"; wait_port "$https_port"; wait_port "$timeout_port"
  cat >"$dir/ports" <<PORTS
http=$http_port
https=$https_port
timeout=$timeout_port
user=$user
password=$password
PORTS
  ;;
stop)
  stop_all
  ;;
esac
