#!/bin/bash
# The SMTP servers of the mail client's tests (smtp-peer.py), in a folder of
# their own:
#   smtp-peer.sh start DIR   makes a self-signed certificate, starts the
#                            servers and waits for DIR/peer.env
#   smtp-peer.sh stop DIR    stops them (by the process id they left)
# Needs python3-aiosmtpd (Debian's /usr/bin/python3) and openssl.
set -euo pipefail

cmd=${1:?start or stop}
dir=$(realpath -m "${2:?folder}")
here=$(cd "$(dirname "$0")" && pwd)

stop() {
  local pid
  [ -f "$dir/peer.pid" ] || return 0
  pid=$(cat "$dir/peer.pid")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  rm -f "$dir/peer.pid"
}

case $cmd in
start)
  stop
  rm -rf "$dir"; mkdir -p "$dir"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
  /usr/bin/python3 "$here/smtp-peer.py" "$dir" "$dir/cert.pem" "$dir/key.pem" >"$dir/peer.log" 2>&1 </dev/null &
  echo $! > "$dir/peer.pid"
  for _ in $(seq 100); do [ -f "$dir/peer.env" ] && exit 0; sleep 0.1; done
  echo "the SMTP peer did not start:" >&2; cat "$dir/peer.log" >&2; exit 1
  ;;
stop) stop ;;
*) echo "unknown command $cmd" >&2; exit 2 ;;
esac
