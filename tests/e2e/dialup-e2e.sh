#!/bin/bash
# End to end: Quorvex.exe watches a dial-up phonebook entry of the
# simulated remote access service (the one the program uses under Wine),
# which this script drives through the registry of the program's prefix.
# The entry is dialled at launch and its address reaches the update
# requests of a fictional dynamic DNS service (nginx); then the line drops,
# the drop is noticed, the entry is redialled and comes up with a new
# address, which reaches the service too. Exit 77 (skipped) only when
# network namespaces are unavailable.
#
#   dialup-e2e.sh QUORVEX_EXE READY_PREFIX
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

ensure_display
e2e_setup "$1" "$2"
. "$here/ddns-lib.sh"

entry='HKEY_CURRENT_USER\Software\Quorvex Simulation\Dialup\Entries\Home'
# set_line NAME TYPE DATA: one value of the simulated entry, while the
# program runs.
set_line() {
  in_ns wine reg add "$entry" /v "$1" /t "$2" /d "$3" /f </dev/null >/dev/null 2>&1 || fail "reg add $1"
}

start_service
write_plugin /nic/update
write_base_registry; add_hosts
# The watched connection is the phonebook entry "Home", dialled at launch
# and redialled when it drops; the host "home" is bound to it by name.
sed -i 's/"Connectoid"="qxv0"/"Connectoid"="Home"/' "$reg"
# The redial countdown shows for two seconds.
set_option RedialCountdown 2
cat >> "$reg" <<REG

[-$key\\Connections]

[$key\\Connections\\1]
"Type"=dword:00000001
"Name"="Home"
"ConnectOnLaunch"=dword:00000001
"ReconnectDrop"=dword:00000001

[-HKEY_CURRENT_USER\\Software\\Quorvex Simulation]

[$entry]
"DeviceName"="Simulated modem"
"DeviceType"="modem"
"DialAddress"="203.0.113.7"
"DialError"=dword:00000000
"Connected"=dword:00000000
REG
start_quorvex

wait_for 15 log_has "using the simulated one" || fail "the simulated service was not announced"
wait_for 15 log_has "Dialing 'Home', attempt #1..." || fail "not dialled at launch"
wait_for 15 log_has "'Home': connected to the Internet. IP address: 203.0.113.7." || fail "no connection line"
wait_for 15 has_requests 2 || fail "no update requests"
expect_requests \
  "GET /nic/update?hostname=home.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200" \
  "GET /nic/update?hostname=office.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200"

# The line drops; the next dial gets another address.
: > "$requests"
set_line DialAddress REG_SZ 198.51.100.8
set_line Connected REG_DWORD 0
wait_for 20 log_has "'Home': disconnected from the Internet." || fail "the drop was not noticed"
wait_for 20 log_has "'Home': connected to the Internet. IP address: 198.51.100.8." || fail "not redialled"
wait_for 15 has_requests 2 || fail "no update requests after the redial"
expect_requests \
  "GET /nic/update?hostname=home.fictional.test&myip=198.51.100.8 auth=\"$expected_auth\" 200" \
  "GET /nic/update?hostname=office.fictional.test&myip=198.51.100.8 auth=\"$expected_auth\" 200"
[ "$(logtext | grep -cF "Dialing 'Home'")" = 2 ] || fail "not exactly two dials"
if log_matches "\[E\]"; then fail "error lines in the log"; fi
echo "PASS"
