#!/bin/bash
# End to end: a separate program (qx_session_messenger) plays the system's
# part and sends the running Quorvex.exe the device, power and
# end-of-session messages; the effects are checked at a fictional dynamic
# DNS service (nginx) inside the namespace and in the log.
#  - A network adapter and a phonebook entry that were missing at start
#    are taken up only when their device arrives: the adapter connects,
#    the entry is dialled.
#  - A line whose address changed while the computer slept is checked at
#    once on resume (not at the next poll); sleep is refused while an
#    update runs.
#  - Logging off does nothing unless "DisconnectLogoff" is set; the end of
#    the session with "DisconnectShutdown" publishes the offline address,
#    hangs the line up, then the program exits.
# Exit 77 (skipped) only when network namespaces are unavailable.
#
#   session-e2e.sh QUORVEX_EXE READY_PREFIX MESSENGER_EXE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

ensure_display
e2e_setup "$1" "$2"
. "$here/ddns-lib.sh"
cp "$3" "$work/program/"
messenger="$work/program/$(basename "$3")"

# send ARGUMENTS...: the messenger's answer on stdout.
send() { in_ns wine "$messenger" "$@" </dev/null 2>>"$work/stdout" | tr -d '\r'; }
entry='HKEY_CURRENT_USER\Software\Quorvex Simulation\Dialup\Entries\Home'
set_line() {
  in_ns wine reg add "$entry" /v "$1" /t "$2" /d "$3" /f </dev/null >/dev/null 2>&1 || fail "reg add $1"
}
line_value() {
  in_ns wine reg query "$entry" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }'
}
requested() { grep -qF -- "$1" "$requests"; }
quorvex_runs() { kill -0 "$quorvex_pid" 2>/dev/null; }
# The line number of the first log line holding the text.
log_line_of() { logtext | grep -nF -- "$1" | head -1 | cut -d: -f1; }

start_service
# Every update takes two seconds: long enough to ask for sleep meanwhile.
write_plugin /nic/late
write_base_registry; add_hosts
# "home" follows the phonebook entry, "office" the adapter.
sed -i -e 's/"Connectoid"="qxv0"/"Connectoid"="Home"/' -e 's/"Connectoid"=""/"Connectoid"="qxv0"/' "$reg"
set_option DisconnectShutdown 1
set_option DisconnectLogoff 0
set_option UpdateDisconnection 1
cat >> "$reg" <<REG

[$key\\Connections\\2]
"Type"=dword:00000001
"Name"="Home"

[-HKEY_CURRENT_USER\\Software\\Quorvex Simulation]
REG
# Neither the adapter nor the entry is there when the program starts.
in_ns ip link del qxv0
start_quorvex /debug
wait_for 15 log_has "using the simulated one" || fail "the simulated service was not announced"
sleep 1

# ---- Devices arrive ----
in_ns ip link add qxv0 type veth peer name qxv1 || fail "no veth pair"
in_ns ip link set qxv0 address 02:51:00:00:00:01
in_ns ip link set qxv0 up
in_ns ip link set qxv1 up
in_ns ip addr add 203.0.113.7/24 dev qxv0
# An absent connection is not looked at by the address watch.
sleep 2
log_has "'qxv0': connected" && fail "the absent adapter connection was checked before its device arrived"
send device arrival adapter || fail "adapter arrival not delivered"
wait_for 15 log_has "'qxv0': connected to the Internet. IP address: 203.0.113.7." || fail "no connection after the adapter arrived"
wait_for 15 requested "GET /nic/late?hostname=office.fictional.test&myip=203.0.113.7 " || fail "no update for the adapter"

set_line DeviceName REG_SZ "Simulated modem"
set_line DeviceType REG_SZ modem
set_line DialAddress REG_SZ 198.51.100.7
set_line Connected REG_DWORD 0
# Longer than the poll of dial-up lines: still nothing without the device.
sleep 6
log_has "Dialing 'Home'" && fail "the absent entry was dialled before its modem arrived"
send device arrival modem || fail "modem arrival not delivered"
wait_for 15 log_has "Device 'Simulated modem' was plugged" || fail "no plugged line for the modem"
wait_for 15 log_has "Dialing 'Home', attempt #1..." || fail "the entry was not dialled when its modem arrived"
wait_for 15 log_has "'Home': connected to the Internet. IP address: 198.51.100.7." || fail "no connection line for the entry"
wait_for 15 requested "GET /nic/late?hostname=home.fictional.test&myip=198.51.100.7 " || fail "no update for the entry"
# Both updates done: sleep is allowed.
wait_for 15 eval '[ "$(send power query-suspend)" = 0 ]' || fail "sleep refused while idle"

# ---- Sleep and resume ----
[ "$(send power suspend)" = 0 ] || fail "suspend not answered with 0"
# While asleep the line comes back with another address; the program
# hears of it on resume, well before its next poll.
set_line Address REG_SZ 198.51.100.9
resumed=$SECONDS
[ "$(send power resume)" = 0 ] || fail "resume not answered with 0"
wait_for 15 log_has "'Home': IP address changed, new address: 198.51.100.9." || fail "no address change after resume"
[ $((SECONDS - resumed)) -le 2 ] || fail "the change was noticed only $((SECONDS - resumed)) s after resume"
# The update runs (two seconds): sleep is refused meanwhile.
[ "$(send power query-suspend)" = deny ] || fail "sleep allowed while an update runs"
wait_for 15 requested "GET /nic/late?hostname=home.fictional.test&myip=198.51.100.9 " || fail "no update after resume"
wait_for 15 eval '[ "$(send power query-suspend)" = 0 ]' || fail "sleep still refused after the update"

# ---- Devices leave ----
# The modem is reported gone but its entry is still there: nothing changes.
send device removal modem || fail "modem removal not delivered"
in_ns ip link del qxv0
send device removal adapter || fail "adapter removal not delivered"
wait_for 15 log_has "'qxv0': disconnected from the Internet." || fail "no disconnection after the adapter left"
sleep 1
log_has "'Home': disconnected" && fail "the modem's removal took down an entry that is still there"

# ---- Log-off: nothing, "DisconnectLogoff" is 0 ----
[ "$(send end-session logoff)" = may-end ] || fail "log-off not allowed"
sleep 2
quorvex_runs || fail "the program ended at log-off"
log_has "Hanging-up 'Home'" && fail "hung up at log-off"

# ---- Shutdown: offline address, hang-up, exit ----
wait_for 15 eval '[ "$(send power query-suspend)" = 0 ]' || fail "updates still running before the shutdown"
: > "$requests"
[ "$(send end-session shutdown)" = may-end ] || fail "shutdown not allowed"
wait_quorvex_exit 30 || fail "the program did not exit at the end of the session"
requested "GET /nic/late?hostname=home.fictional.test&myip=192.0.2.99&offline=yes " || fail "no offline update at the end of the session"
# The log's last lines may reach the file a moment after the exit.
wait_for 10 log_has "Quorvex is shutting down..." || fail "no shut-down line"
log_has "Hanging-up 'Home'..." || fail "the line was not hung up"
[ "$(line_value HangUps)" = 0x1 ] || fail "hang-ups counted: $(line_value HangUps)"
[ "$(line_value Connected)" = 0x0 ] || fail "the line is still up"
hangup=$(log_line_of "Hanging-up 'Home'...")
down=$(log_line_of "Quorvex is shutting down...")
[ -n "$down" ] && [ "$hangup" -lt "$down" ] || fail "no shut-down line after the hang-up"
if log_matches "\[E\]"; then fail "error lines in the log"; fi
echo "PASS"
