#!/bin/bash
# End to end: Quorvex.exe watches a veth adapter inside a network namespace
# of its own, with a Wine prefix of its own whose wineserver runs in there.
# The test adds, changes and removes the adapter's address with `ip addr`
# and checks the log lines, the address file and a connection command's
# output. Exit 77 (skipped) only when network namespaces are unavailable.
#
#   adapter-e2e.sh QUORVEX_EXE READY_PREFIX
#
# Items that update real services extend this through configure_items
# (a function of an optional file named by QX_E2E_ITEMS, sourced here): it
# gets the registry file to append to and must print nothing.
set -uo pipefail

exe=$(realpath "$1")
ready_prefix=$(realpath -m "$2")
ns=qx-e2e-$$
work=$(mktemp -d /tmp/qx-e2e.XXXXXX)
chmod 755 "$work"
quorvex_pid=""

cleanup() {
  [ -n "$quorvex_pid" ] && kill "$quorvex_pid" 2>/dev/null
  ip netns exec "$ns" env WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null
  ip netns del "$ns" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$work/stdout" 2>/dev/null; echo "--- log"; iconv -f UTF-16LE -t UTF-8 "$work/quorvex.log" 2>/dev/null | tr -d '\r'; exit 1; }

if ! command -v ip >/dev/null || ! ip netns add "$ns" 2>/dev/null; then
  echo "SKIP: network namespaces are not available here (ip netns add failed)"
  exit 77
fi
in_ns() { ip netns exec "$ns" "$@"; }

in_ns ip link set lo up
in_ns ip link add qxv0 type veth peer name qxv1 || fail "no veth pair"
in_ns ip link set qxv0 address 02:51:00:00:00:01
in_ns ip link set qxv0 up
in_ns ip link set qxv1 up

# A prefix of its own, copied from the build's ready one (saves the boot).
if [ -d "$ready_prefix" ]; then cp -a "$ready_prefix" "$work/prefix"; else mkdir -p "$work/prefix"; fi
rm -f "$work/prefix/.update-timestamp"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
winpath() { echo "Z:${1//\//\\\\}"; }

log=$(winpath "$work/quorvex.log")
ipfile=$(winpath "$work/ip.txt")
cmdout=$(winpath "$work/cmd.txt")
reg="$work/setup.reg"
cat > "$reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Options]
"Enabled"=dword:00000001
"AutoDetectConnection"=dword:00000001
"ShowBalloons"=dword:00000000
"CheckUpgrade"=dword:00000000
"IPFileName"="$ipfile"
"ConnectionCmd"="cmd /c echo %ipaddr>>$cmdout"

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Options\\Log]
"Enabled"=dword:00000001
"FileName"="$log"

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Connections\\1]
"Type"=dword:00000002
"Name"="veth"
"Index"=dword:00000000
"MACAddress"="02-51-00-00-00-01"
"CheckIpChange"=dword:00000000
"AcceptPrivateIP"=dword:00000000

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Connections\\1\\Gateways\\1]
"Type"=dword:00000001
"Enabled"=dword:00000001
REG
expect_attempt=0
if [ -n "${QX_E2E_ITEMS:-}" ]; then
  . "$QX_E2E_ITEMS"
  configure_items "$reg"
  expect_attempt=1
fi

in_ns env WINEPREFIX="$WINEPREFIX" wineserver -p 60
in_ns wine regedit /S "$(winpath "$reg")" </dev/null >"$work/stdout" 2>&1 || fail "registry setup"
in_ns wine reg query "HKCU\\Software\\Brenmoor\\Quorvex\\Options\\Log" >>"$work/stdout" 2>&1
in_ns wine "$exe" </dev/null >>"$work/stdout" 2>&1 &
quorvex_pid=$!

logtext() { iconv -f UTF-16LE -t UTF-8 "$work/quorvex.log" 2>/dev/null | tr -d '\r'; }
# wait_for SECONDS COMMAND...: true once the command succeeds.
wait_for() {
  local limit=$1; shift
  for _ in $(seq $((limit * 5))); do "$@" && return 0; sleep 0.2; done
  return 1
}
log_has() { logtext | grep -qF -- "$1"; }
file_is() { [ "$(tr -d '\r' < "$2" 2>/dev/null)" = "$1" ]; }

wait_for 30 log_has "is starting up" || fail "Quorvex did not start"
sleep 1

in_ns ip addr add 203.0.113.7/24 dev qxv0
wait_for 15 log_has "'qxv0': connected to the Internet. IP address: 203.0.113.7." || fail "no connection line"
wait_for 10 file_is "203.0.113.7" "$work/ip.txt" || fail "address file after connecting: $(cat "$work/ip.txt" 2>/dev/null)"
wait_for 10 grep -q "^203.0.113.7" "$work/cmd.txt" || fail "connection command did not run"

# A second address first: index 0 keeps the old one until it goes.
in_ns ip addr add 198.51.100.8/24 dev qxv0
in_ns ip addr del 203.0.113.7/24 dev qxv0
wait_for 15 log_has "'qxv0': IP address changed, new address: 198.51.100.8." || fail "no address-change line"
wait_for 10 file_is "198.51.100.8" "$work/ip.txt" || fail "address file after the change"
wait_for 10 grep -q "^198.51.100.8" "$work/cmd.txt" || fail "command after the change"

in_ns ip addr del 198.51.100.8/24 dev qxv0
in_ns ip addr add 10.1.2.3/24 dev qxv0
wait_for 15 log_has "'qxv0': disconnected from the Internet." || fail "no disconnection line (a private address is no connection)"
wait_for 10 file_is "(unavailable)" "$work/ip.txt" || fail "address file after disconnecting"

if [ "$expect_attempt" = 1 ]; then
  log_has "'qxv0': update attempt #1..." || fail "no update attempt line"
fi
if logtext | grep -q "\[E\]"; then fail "error lines in the log"; fi
echo "PASS"
