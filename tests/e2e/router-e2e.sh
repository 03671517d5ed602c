#!/bin/bash
# End to end: Quorvex.exe watches the veth adapter, which holds only a
# private address; its gateway list has one router-page gateway whose
# status page (a second nginx in the test's namespace, behind Basic
# authentication) shows the external address. The hosts of the fictional
# service (ddns-lib.sh) are updated with that address, and again when the
# page shows a new one. The router's password never reaches the log.
#
#   router-e2e.sh QUORVEX_EXE READY_PREFIX UI_DRIVER_EXE
#
# Exit 77 (skipped) only when network namespaces are unavailable.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

ui_driver=$(realpath "$3")
ensure_display
e2e_setup "$1" "$2"
. "$here/ddns-lib.sh"

router="$work/router"
router_port=8081
router_user=routeruser
router_password='R0uter:pass'
router_pid=""
trap '[ -n "$router_pid" ] && kill "$router_pid" 2>/dev/null; e2e_cleanup' EXIT

# start_router: the status page behind Basic authentication; its log shows
# the user of each request.
start_router() {
  mkdir -p "$router/tmp" "$router/www"
  chmod 755 "$router" "$router/tmp" "$router/www"
  printf '%s:%s\n' "$router_user" "$(openssl passwd -apr1 "$router_password")" > "$router/htpasswd"
  cat > "$router/nginx.conf" <<CONF
daemon off;
master_process off;
pid $router/nginx.pid;
error_log $router/error.log;
events { worker_connections 64; }
http {
  log_format users '\$request_uri user="\$remote_user" \$status';
  access_log $router/access.log users;
  client_body_temp_path $router/tmp/body;
  proxy_temp_path $router/tmp/proxy;
  fastcgi_temp_path $router/tmp/fastcgi;
  uwsgi_temp_path $router/tmp/uwsgi;
  scgi_temp_path $router/tmp/scgi;
  default_type text/html;
  server {
    listen 127.0.0.1:$router_port;
    root $router/www;
    location = /status.html {
      auth_basic "router";
      auth_basic_user_file $router/htpasswd;
    }
  }
}
CONF
  ip netns exec "$ns" nginx -e "$router/error.log" -p "$router" -c "$router/nginx.conf" \
    </dev/null >"$router/nginx.out" 2>&1 &
  router_pid=$!
  wait_for 10 in_ns bash -c "exec 3<>/dev/tcp/127.0.0.1/$router_port" 2>/dev/null || fail "the router did not start"
}

# show_address ADDRESS: the router's status page, a private address first.
show_address() {
  printf '<html><body>LAN 192.168.1.1<br>WAN IP: %s.</body></html>\n' "$1" > "$router/www/status.html.new"
  mv "$router/www/status.html.new" "$router/www/status.html"
}

# The password as the program stores it: encrypted under the built-in key
# (config/PasswordCipher.h), as a .reg hex value.
encrypted_password() {
  /usr/bin/python3 - "$1" <<'PY'
import struct, sys
key = (0x7A3C91E5, 0x2D84F06B, 0xC15B3E97, 0x94E2067D)
plain = b"\xef\xbb\xbf" + sys.argv[1].encode() + b"\0"
plain += b"\0" * (-len(plain) % 8)
out, c0, c1 = b"", 0, 0
for pos in range(0, len(plain), 8):
    v0, v1 = struct.unpack("<II", plain[pos:pos + 8])
    v0, v1, s = v0 ^ c0, v1 ^ c1, 0
    for _ in range(32):
        v0 = (v0 + ((((v1 << 4) ^ (v1 >> 5)) + v1) ^ (s + key[s & 3]))) & 0xFFFFFFFF
        s = (s + 0x9E3779B9) & 0xFFFFFFFF
        v1 = (v1 + ((((v0 << 4) ^ (v0 >> 5)) + v0) ^ (s + key[(s >> 11) & 3]))) & 0xFFFFFFFF
    c0, c1 = v0, v1
    out += struct.pack("<II", v0, v1)
print(",".join("%02x" % b for b in out))
PY
}

start_service
write_plugin /nic/update
start_router
show_address 203.0.113.7
write_base_registry; add_hosts
# The adapter's one gateway is the router's page, polled every 2 seconds
# (a router on a private address allows short intervals).
cat >> "$reg" <<REG

[$key\\Connections\\1]
"CheckIpChange"=dword:00000001
"CheckIpChangeDelay"=dword:00000002

[$key\\Connections\\1\\Gateways\\1]
"Type"=dword:00000003
"Enabled"=dword:00000001
"Device"=""
"URL"="http://127.0.0.1:$router_port/status.html"
"Header"=""
"ID"=dword:00000000
"Login"="$router_user"
"Password"=hex:$(encrypted_password "$router_password")
"ClearTextAuth"=dword:00000000
REG
# Behind the router the adapter has a private address only.
in_ns ip addr add 10.9.0.2/24 dev qxv0
start_quorvex; settle

wait_for 30 log_has "'qxv0': connected to the Internet. IP address: 203.0.113.7." ||
  fail "no connection line with the router's address"
wait_for 20 has_requests 2 || fail "no update requests"
expect_lines() { [ "$(request_lines)" = "$(printf '%s\n' "$@" | sort)" ] || fail "requests differ, expected: $*"; }
expect_lines \
  "GET /nic/update?hostname=home.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200" \
  "GET /nic/update?hostname=office.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200"
grep -q "^/status.html user=\"$router_user\" 200" "$router/access.log" || fail "the page was not read with the router's login"

# The router gets a new external address.
: > "$requests"
show_address 198.51.100.8
wait_for 20 log_has "'qxv0': IP address changed, new address: 198.51.100.8." || fail "no address-change line"
wait_for 20 has_requests 2 || fail "no update requests after the change"
expect_lines \
  "GET /nic/update?hostname=home.fictional.test&myip=198.51.100.8 auth=\"$expected_auth\" 200" \
  "GET /nic/update?hostname=office.fictional.test&myip=198.51.100.8 auth=\"$expected_auth\" 200"

if log_has "$router_password"; then fail "the router's password is in the log"; fi
in_ns wine "$ui_driver" command 32779 </dev/null >>"$work/stdout" 2>&1 || true
wait_quorvex_exit 20 || fail "Quorvex did not exit"
echo "PASS"
