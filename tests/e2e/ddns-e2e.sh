#!/bin/bash
# End to end: Quorvex.exe updates two hosts of a fictional dynamic DNS
# service whose web server (nginx) runs inside the test's network namespace,
# when the address of the watched veth adapter changes. The plug-in file
# lies in the program folder; the hosts are configured in the registry, one
# bound to the adapter connection by name, one to any connection. The web
# server's access log shows every request the service received.
#
#   ddns-e2e.sh CASE QUORVEX_EXE READY_PREFIX UI_DRIVER_EXE
#
# CASE: update   an address change reaches the service as exactly the
#                expected requests; a lost address sends nothing
#       offline  a user disconnection publishes the offline addresses
#       retry    a failing service (5xx) is retried every "FailureDelay"
#                seconds and given up after "FailureAttempts"
#       hold     a refused update holds the hosts: no further requests
#       cancel   the Cancel command stops a running pass, with no retry
# Exit 77 (skipped) only when network namespaces are unavailable.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

case_name=$1
ui_driver=$(realpath "$4")
# The program's windows and tray icon need a display.
ensure_display
e2e_setup "$2" "$3"

. "$here/ddns-lib.sh"

# quiet_for SECONDS COUNT: no request beyond COUNT arrives in that time.
quiet_for() {
  local end=$((SECONDS + $1))
  while [ $SECONDS -lt "$end" ]; do
    [ "$(request_count)" -le "$2" ] || fail "unexpected request"
    sleep 0.2
  done
}

case $case_name in
update)
  start_service
  write_plugin /nic/update
  write_base_registry; add_hosts
  start_quorvex; settle

  connect 203.0.113.7
  wait_for 15 has_requests 2 || fail "no update requests"
  wait_for 10 log_has "'home.fictional.test': 203.0.113.7. Update succeeded." || fail "no result line for home"
  wait_for 10 log_has "'office.fictional.test': 203.0.113.7. Update succeeded." || fail "no result line for office"
  log_has "'qxv0': update attempt #1..." || fail "no attempt line"
  expect_requests \
    "GET /nic/update?hostname=home.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200" \
    "GET /nic/update?hostname=office.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200"
  wait_for 10 file_is "203.0.113.7" "$work/ip.txt" || fail "address file after connecting"

  : > "$requests"
  in_ns ip addr add 198.51.100.8/24 dev qxv0
  in_ns ip addr del 203.0.113.7/24 dev qxv0
  wait_for 15 log_has "'qxv0': IP address changed, new address: 198.51.100.8." || fail "no address-change line"
  wait_for 15 has_requests 2 || fail "no update requests after the change"
  wait_for 10 log_has "'office.fictional.test': 198.51.100.8. Update succeeded." || fail "no result line after the change"
  [ "$(logtext | grep -cF "'qxv0': update attempt #1...")" = 2 ] || fail "no attempt line after the change"
  wait_for 10 file_is "198.51.100.8" "$work/ip.txt" || fail "address file after the change"
  expect_requests \
    "GET /nic/update?hostname=home.fictional.test&myip=198.51.100.8 auth=\"$expected_auth\" 200" \
    "GET /nic/update?hostname=office.fictional.test&myip=198.51.100.8 auth=\"$expected_auth\" 200"

  # An address that is simply lost is a detected disconnection: nothing is sent.
  : > "$requests"
  in_ns ip addr del 198.51.100.8/24 dev qxv0
  wait_for 15 log_has "'qxv0': disconnected from the Internet." || fail "no disconnection line"
  wait_for 10 file_is "(unavailable)" "$work/ip.txt" || fail "address file after disconnecting"
  log_has "offline mode" && fail "a lost address sent offline updates"
  [ "$(request_count)" = 0 ] || fail "requests after the address was lost"
  ;;

offline)
  start_service
  write_plugin /nic/update
  write_base_registry; add_hosts
  set_option UpdateDisconnection 1
  start_quorvex; settle

  connect 203.0.113.7
  wait_for 15 has_requests 2 || fail "no update requests"
  wait_for 10 log_has "'office.fictional.test': 203.0.113.7. Update succeeded." || fail "no online result"
  wait_for 10 log_has "'home.fictional.test': 203.0.113.7. Update succeeded." || fail "no online result"
  : > "$requests"
  # The "disconnect" switch of a second instance disconnects the running one.
  quorvex_again /disconnect
  wait_for 15 log_has "'qxv0': Setting hosts in offline mode..." || fail "no offline line"
  wait_for 15 has_requests 2 || fail "no offline requests"
  wait_for 15 log_has "'qxv0': disconnected from the Internet." || fail "no disconnection line"
  expect_requests \
    "GET /nic/update?hostname=home.fictional.test&myip=192.0.2.99&offline=yes auth=\"$expected_auth\" 200" \
    "GET /nic/update?hostname=office.fictional.test&myip=0.0.0.0&offline=yes auth=\"$expected_auth\" 200"
  [ "$(logtext | grep -cF "'qxv0': update attempt #1...")" = 2 ] || fail "no attempt line for the offline pass"
  wait_for 10 file_is "(unavailable)" "$work/ip.txt" || fail "address file after disconnecting"
  ;;

retry)
  delay=3
  start_service
  write_plugin /nic/fail
  write_base_registry; add_hosts
  set_option FailureDelay $delay
  set_option FailureLimited 1
  set_option FailureAttempts 3
  start_quorvex; settle

  connect 203.0.113.7
  # Three attempts of both hosts, then no more.
  wait_for 30 has_requests 6 || fail "fewer than three attempts"
  wait_for 10 log_has "'qxv0': update attempt #3..." || fail "no third attempt line"
  log_has "'qxv0': update attempt #2..." || fail "no second attempt line"
  wait_for 10 eval '[ "$(logtext | grep -cF "Update failed.")" -ge 6 ]' || fail "no failure lines"
  quiet_for $((delay * 2 + 1)) 6
  log_has "update attempt #4" && fail "a fourth attempt"
  [ "$(request_lines | grep -c 'hostname=home.fictional.test&myip=203.0.113.7 .* 503$')" = 3 ] || fail "not three requests for home"
  # The attempts wait the retry delay: the retry timer counts the
  # program's one-second ticks, so its first second may be short. (How much
  # later an attempt comes depends on the machine's load: not checked.)
  awk -v delay=$delay '/hostname=home/ { if (last != "" && $1 - last < delay - 1) bad = 1; last = $1 }
    END { exit bad }' "$requests" || fail "attempts came sooner than $delay seconds apart"
  ;;

hold)
  start_service
  write_plugin /nic/refuse
  write_base_registry; add_hosts
  set_option FailureDelay 2
  start_quorvex; settle

  connect 203.0.113.7
  wait_for 15 has_requests 2 || fail "no update requests"
  wait_for 10 log_has "'home.fictional.test': 203.0.113.7. Invalid request." || fail "no refusal line"
  wait_for 10 log_has "'office.fictional.test': 203.0.113.7. Invalid request." || fail "no refusal line"
  # Neither the retry delay nor a new address brings another request.
  quiet_for 5 2
  in_ns ip addr add 198.51.100.8/24 dev qxv0
  in_ns ip addr del 203.0.113.7/24 dev qxv0
  wait_for 15 log_has "'qxv0': IP address changed, new address: 198.51.100.8." || fail "no address-change line"
  wait_for 10 file_is "198.51.100.8" "$work/ip.txt" || fail "address file after the change"
  quiet_for 3 2
  log_has "update attempt #2" && fail "a held pass was retried"
  [ "$(logtext | grep -cF "update attempt #")" = 1 ] || fail "held hosts were updated again"
  ;;

cancel)
  start_service
  write_plugin /nic/slow
  write_base_registry; add_hosts
  set_option FailureDelay 2
  set_option Timeout 8
  # The debug switch logs the sounds and the pending count.
  start_quorvex /debug; settle

  connect 203.0.113.7
  wait_for 10 log_has "'qxv0': update attempt #1..." || fail "no attempt line"
  # Both requests are open at the service, which answers only after a minute.
  open_requests() { in_ns ss -Htn state established "( sport = :$port )" | wc -l; }
  wait_for 15 eval '[ "$(open_requests)" -ge 2 ]' || fail "the requests did not reach the service"
  pending_lines=$(logtext | grep -c "Pending")
  in_ns wine "$ui_driver" command 32776 </dev/null >>"$work/stdout" 2>&1 || fail "no main window to send Cancel to"
  # The command is handled at once, while the transfers still run.
  wait_for 3 eval '[ "$(logtext | grep -c "Pending")" -gt $pending_lines ]' || fail "the Cancel command was not handled at once"
  # Each update ends at once, not when its transfer gives up.
  wait_for 3 log_has "'home.fictional.test': 203.0.113.7. Update cancelled." || fail "no cancelled line for home"
  wait_for 3 log_has "'office.fictional.test': 203.0.113.7. Update cancelled." || fail "no cancelled line for office"
  wait_for 10 eval '[ "$(open_requests)" = 0 ]' || fail "the cancelled requests stay open"
  quiet_for 5 2
  log_has "update attempt #2" && fail "a cancelled pass was retried"
  log_has "Status 150" && fail "a retry was scheduled"
  log_has "Sound QuorvexUpdate" && fail "a sound after cancelling"
  ;;

*)
  echo "unknown case $case_name"; exit 2 ;;
esac

in_ns wine "$ui_driver" command 32779 </dev/null >>"$work/stdout" 2>&1 || true
wait_quorvex_exit 20 || fail "Quorvex did not exit"
log_has "Quorvex is shutting down..." || fail "no shut-down line"
echo "PASS"
