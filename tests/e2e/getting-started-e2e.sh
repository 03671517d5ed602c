#!/bin/bash
# End to end: the first start of Quorvex.exe, set up through its windows
# only, driven from another process (qx_ui_driver) as a user would. With
# nothing configured the Getting Started assistant opens; the user picks the
# network adapter, runs the Account Assistant, chooses the fictional
# service's plug-in (ddns-lib.sh), types the login and a host, and finishes.
# The adapter holds a private address only: its external address comes
# from the built-in web detection, whose page (scripts.cfg beside the
# program) is served in the namespace. The service then receives the
# host's update with that address; after the address changed, the next
# start updates the host with the new one. Pictures go to SCREENSHOTS.
#
#   getting-started-e2e.sh QUORVEX_EXE READY_PREFIX UI_DRIVER_EXE SCREENSHOTS
#
# Exit 77 (skipped) only when network namespaces are unavailable.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

ui_driver=$(realpath "$3")
screenshots=$(realpath -m "$4")
ensure_display
e2e_setup "$1" "$2"
. "$here/ddns-lib.sh"

screenshot_prefix=getting-started-
. "$here/ui-driver-lib.sh"

start_service
write_plugin /nic/update
echo 203.0.113.7 > "$service/myip"
cat > "$work/program/scripts.cfg" <<CFG
[Version]
FileVersion = 1.0.0.1

[Detection]
IP = http://127.0.0.1:$port/myip
ON = http://127.0.0.1:$port/
CFG

# Nothing configured but the log (so that the test can read it), and no
# upgrade check: it could not leave the namespace and would log its failure.
log=$(winpath "$work/quorvex.log")
cat > "$reg" <<REG
Windows Registry Editor Version 5.00

[$key\\Options]
"CheckUpgrade"=dword:00000000

[$key\\Options\\Log]
"Enabled"=dword:00000001
"FileName"="$log"
REG
# The adapter sits behind a router: its own address is a private one.
in_ns ip addr add 10.9.0.2/24 dev qxv0

start_quorvex
assistant=$(wait_caption "Getting Started") || fail "the Getting Started assistant did not open; windows:
$(driver windows)"
screenshot 1-welcome
step "welcome page" sheet-button next "$assistant"
step "fresh installation" page-click 27332 "$assistant"
step "configuration page" sheet-button next "$assistant"
step "dynamic DNS page" sheet-button next "$assistant"

# The connection: the adapter is ticked on the Connections sheet.
screenshot 2-connection
step "Setup Connection..." page-click 27338 "$assistant"
sheet=$(wait_caption "Quorvex Setup") || fail "no connection sheet; windows:
$(driver windows)"
step "the adapter in the list" page-tick 27610 qxv0 "$sheet"
# Ticking it opens the adapter's own sheet: its gateway list is empty
# (automatic detection), as it stays.
wait_caption qxv0 >/dev/null || fail "the adapter's sheet did not open"
screenshot 3-adapter
step "adapter sheet OK" sheet-button ok qxv0
wait_for 10 eval '[ -z "$(caption_of qxv0)" ]' || fail "the adapter's sheet stayed open"
screenshot 4-connections
step "connection sheet OK" sheet-button ok "$sheet"
wait_for 10 eval '[ -z "$(caption_of "$sheet")" ] || [ "$sheet" = "$assistant" ]' || fail "the connection sheet stayed open"
step "connection page" sheet-button next "$assistant"

# The account, through the Account Assistant and the service's assistant.
step "Account Assistant..." page-click 27340 "$assistant"
accounts=$(wait_caption "Account Assistant") || fail "no Account Assistant"
step "Account Assistant welcome" sheet-button next "$accounts"
step "server type (dynamic DNS)" sheet-button next "$accounts"
# The service's assistant takes the Account Assistant's place (and caption).
service_assistant=$accounts
wait_for 10 eval 'driver page-select 1070 "E2E Fictional DNS" "$service_assistant" >/dev/null' || fail "the plug-in is not offered"
screenshot 5-service
step "service page" sheet-button next "$service_assistant"
wait_for 10 eval 'driver page-set 1072 Home "$service_assistant" >/dev/null' || fail "no account name field"
step "a new account" page-click 1071 "$service_assistant"
step "account choice" sheet-button next "$service_assistant"
wait_for 10 eval 'driver page-set 1003 e2euser "$service_assistant" >/dev/null' || fail "no login field"
screenshot 6-login
step "login page" sheet-button next "$service_assistant"
wait_for 10 eval 'driver page-set 1011 Home "$service_assistant" >/dev/null' || fail "no host page"
step "host name" page-set 1012 home "$service_assistant"
screenshot 7-host
step "host page" sheet-button next "$service_assistant"
sleep 1
step "confirmation" sheet-button next "$service_assistant"
wait_for 10 eval 'driver page-texts "$accounts" | grep -q "^27331"' || fail "the Account Assistant did not come back to its last page"
step "Account Assistant finish" sheet-button finish "$accounts"
wait_for 10 eval '[ -z "$(caption_of "$accounts")" ]' || fail "the Account Assistant stayed open"

step "account page" sheet-button next "$assistant"
screenshot 8-ready
step "finish" sheet-button finish "$assistant"

# The adapter is watched, the web detection finds the router's address and
# the host is updated with it.
wait_for 30 log_has "'qxv0': connected to the Internet. IP address: 203.0.113.7." || fail "no connection line"
wait_for 20 grep -q "hostname=home.fictional.test&myip=203.0.113.7 auth=\"$expected_auth\" 200" "$requests" ||
  fail "no update of the host with the detected address"

# The configuration was kept: after the router's address changed, the
# next start updates the host with the new address, without an assistant.
driver command 32779 >/dev/null || fail "no main window to send Exit to"
wait_quorvex_exit 20 || fail "Quorvex did not exit"
echo 203.0.113.8 > "$service/myip"
in_ns wine "$exe" </dev/null >>"$work/stdout" 2>&1 &
quorvex_pid=$!
wait_for 30 grep -q "hostname=home.fictional.test&myip=203.0.113.8 " "$requests" ||
  fail "no update with the new address after the restart"
[ -z "$(caption_of "Getting Started")" ] || fail "the assistant opened again"
if log_matches "\[E\]"; then fail "error lines in the log"; fi
echo "PASS"
