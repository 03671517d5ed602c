#!/bin/bash
# Starts and stops the update server of the upgrade tests:
#   upgrade-peers.sh start DIR UPGRADER   starts nginx (HTTPS) on 127.0.0.1
#                                         and writes DIR/ports
#   upgrade-peers.sh stop DIR             stops it
# The packages are cabinets made by gcab that carry UPGRADER as
# "upgrade.exe", signed with a key made for the run (its public half is
# "key" in DIR/ports). Version files, each offering one package of version
# 2.0.0.1 as the program of language 0409:
#   good.inf      a signed package          tampered.inf  changed after signing
#   unsigned.inf  no signature              foreign.inf   signed with another key
#   escape.inf    a member "..\evil.exe"    subdir.inf    a member "sub\upgrade.exe"
#   plain.inf     the good package over plain HTTP
#   big.inf       a signed package of a few MiB ("bulk.bin" beside the
#                 upgrader); slow-big.inf serves it at 512 KiB/s, and
#                 unsized-big.inf without a Content-Length
set -euo pipefail

cmd=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
sign=$here/../../scripts/sign-package
. "$here/peer-lib.sh"

case $cmd in
start)
  upgrader=$3
  "$0" stop "$dir" || true
  rm -rf "$dir/www" "$dir/pack"
  mkdir -p "$dir/tmp" "$dir/www" "$dir/pack/zz"
  port=$(free_port)
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$dir/tls-key.pem" -out "$dir/cert.pem" >/dev/null 2>&1
  openssl ecparam -name prime256v1 -genkey -noout -out "$dir/sign-key.pem"
  openssl ecparam -name prime256v1 -genkey -noout -out "$dir/foreign-key.pem"

  cp "$upgrader" "$dir/pack/upgrade.exe"
  printf 'payload\n' >"$dir/pack/readme.txt"
  (cd "$dir/pack" && gcab -c -n "$dir/www/good.cab" upgrade.exe readme.txt)
  cp "$dir/www/good.cab" "$dir/www/unsigned.cab"
  cp "$dir/www/good.cab" "$dir/www/foreign.cab"
  cp "$dir/pack/upgrade.exe" "$dir/pack/zz/evil.exe"
  (cd "$dir/pack" && gcab -c "$dir/www/escape.cab" zz/evil.exe)
  # gcab keeps no "..": the folder "zz" becomes one in the cabinet (member
  # names have no checksum).
  /usr/bin/python3 - "$dir/www/escape.cab" <<'PY'
import sys
p = sys.argv[1]
data = open(p, 'rb').read()
assert data.count(b'zz\\evil.exe') == 1
open(p, 'wb').write(data.replace(b'zz\\evil.exe', b'..\\evil.exe'))
PY
  cp "$dir/pack/upgrade.exe" "$dir/pack/zz/upgrade.exe"
  (cd "$dir/pack" && gcab -c "$dir/www/subdir.cab" zz/upgrade.exe)
  head -c $((4 * 1024 * 1024 + 777)) /dev/urandom >"$dir/pack/bulk.bin"
  (cd "$dir/pack" && gcab -c -n "$dir/www/big.cab" upgrade.exe bulk.bin)
  "$sign" "$dir/sign-key.pem" "$dir/www/good.cab" "$dir/www/escape.cab" "$dir/www/subdir.cab" "$dir/www/big.cab"
  "$sign" "$dir/foreign-key.pem" "$dir/www/foreign.cab"
  cp "$dir/www/good.cab" "$dir/www/tampered.cab"
  cp "$dir/www/good.cab.sig" "$dir/www/tampered.cab.sig"
  # One byte of the packed data changed after signing.
  size=$(stat -c %s "$dir/www/tampered.cab")
  printf '\x5a' | dd of="$dir/www/tampered.cab" bs=1 seek=$((size - 5)) conv=notrunc status=none

  for name in good tampered unsigned foreign escape subdir; do
    printf '[0409]\nVersion = 2.0.0.1\nURL = https://127.0.0.1:%s/%s.cab\nDescription = "Quorvex %s"\n' \
      "$port" "$name" "$name" >"$dir/www/$name.inf"
  done
  for route in big slow/big unsized/big; do
    printf '[0409]\nVersion = 2.0.0.1\nURL = https://127.0.0.1:%s/%s.cab\nDescription = "Quorvex big"\n' \
      "$port" "$route" >"$dir/www/${route//\//-}.inf"
  done
  printf '[0409]\nVersion = 2.0.0.1\nURL = http://127.0.0.1:%s/good.cab\nDescription = Quorvex\n' \
    "$port" >"$dir/www/plain.inf"
  {
    nginx_head
    cat <<CONF
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$port ssl;
    ssl_certificate $dir/cert.pem;
    ssl_certificate_key $dir/tls-key.pem;
    root $dir/www;
    location /slow/ {
      alias $dir/www/;
      limit_rate 512k;
    }
    # A filter that changes nothing but drops the length: the answer comes
    # in chunks.
    location /unsized/ {
      alias $dir/www/;
      sub_filter_types *;
      sub_filter 'qx-never-there' '';
    }
  }
}
CONF
  } >"$dir/nginx.conf"
  start nginx nginx -e "$dir/error.log" -p "$dir" -c "$dir/nginx.conf"
  wait_port "$port"
  printf 'https=%s\nkey=%s\n' "$port" "$("$sign" public-key "$dir/sign-key.pem")" >"$dir/ports"
  ;;
stop)
  stop_all
  ;;
esac
