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
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-lib.sh"

e2e_setup "$1" "$2"
write_base_registry
expect_attempt=0
if [ -n "${QX_E2E_ITEMS:-}" ]; then
  . "$QX_E2E_ITEMS"
  configure_items "$reg"
  expect_attempt=1
fi
start_quorvex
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
if log_matches "\[E\]"; then fail "error lines in the log"; fi
echo "PASS"
