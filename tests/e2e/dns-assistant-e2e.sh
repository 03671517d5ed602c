#!/bin/bash
# End to end: a DNS zone added to the running Quorvex.exe through the
# Account Assistant only, driven from another process (qx_ui_driver) as a
# user would: the tray menu's Account Assistant, the DNS servers, a new
# server signed with the test named's HMAC-MD5 key, a zone with one host.
# Finishing updates the host at named with the watched adapter's address;
# when the address changes, named receives the new one. named runs inside
# the program's namespace (tests/dnsupdate/dns-peers.sh). Pictures go to
# SCREENSHOTS.
#
#   dns-assistant-e2e.sh QUORVEX_EXE READY_PREFIX UI_DRIVER_EXE SCREENSHOTS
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
screenshot_prefix=dns-assistant-
. "$here/ui-driver-lib.sh"

peers="$work/peers"
dns_peers() { in_ns bash "$here/../dnsupdate/dns-peers.sh" "$@" >>"$work/stdout" 2>&1; }
trap 'dns_peers stop "$peers"; e2e_cleanup' EXIT
# addresses_of NAME: the addresses named holds for the name.
addresses_of() { in_ns dig +tcp +short -p "$QX_DNS_PORT" @127.0.0.1 "$1" A 2>/dev/null; }

write_base_registry
start_quorvex; settle
connect 203.0.113.21
# Started once the namespace has an IPv4 address beside the loopback's:
# until then the resolver refuses even "127.0.0.1" to the Kerberos tools.
dns_peers start "$peers" || fail "named did not start"
. "$peers/peers.env"

step "tray menu: Account Assistant" command 32778
accounts=$(wait_caption "Account Assistant") || fail "no Account Assistant; windows:
$(driver windows)"
step "welcome page" sheet-button next "$accounts"
wait_for 10 eval 'driver page-select 27330 "DNS Servers" "$accounts" >/dev/null' || fail "no DNS servers to choose"
screenshot 1-server-type
step "server type (DNS)" sheet-button next "$accounts"

# The DNS assistant takes the Account Assistant's place (and caption): a
# new server, then its zone.
dns=$accounts
wait_for 10 eval 'driver page-click 27545 "$dns" >/dev/null' || fail "no DNS assistant; windows:
$(driver windows)"
screenshot 2-what
step "new server" sheet-button next "$dns"
wait_for 10 eval 'driver page-set 27510 named "$dns" >/dev/null' || fail "no server page"
step "server" page-set 27511 127.0.0.1 "$dns"
step "port" page-set 27512 "$QX_DNS_PORT" "$dns"
step "signing method" page-select 27513 "TSIG (HMAC-MD5)" "$dns"
step "key name" page-set 27514 "$QX_DNS_KEY_NAME" "$dns"
step "key" page-set 27515 "$QX_DNS_KEY_SECRET" "$dns"
screenshot 3-server
step "server page" sheet-button next "$dns"
wait_for 10 eval 'driver page-set 27521 "Home zone" "$dns" >/dev/null' || fail "no zone page"
step "zone" page-set 27522 example.test "$dns"
step "host" page-set 27523 assistant "$dns"
screenshot 4-zone
step "zone page" sheet-button next "$dns"
wait_for 10 eval 'driver page-texts "$dns" | grep -q "^27548"' || fail "no summary page"
screenshot 5-summary
step "summary" sheet-button next "$dns"
wait_for 10 eval 'driver page-texts "$accounts" | grep -q "^27331"' ||
  fail "the Account Assistant did not come back to its last page"
screenshot 6-done
step "Account Assistant finish" sheet-button finish "$accounts"
wait_for 10 eval '[ -z "$(caption_of "$accounts")" ]' || fail "the Account Assistant stayed open"

# Finishing runs an update pass: named holds the adapter's address.
wait_for 20 eval '[ "$(addresses_of assistant.example.test)" = 203.0.113.21 ]' ||
  fail "named does not hold the adapter's address: $(addresses_of assistant.example.test)"

# The address changes: named receives the new one.
in_ns ip addr del 203.0.113.21/24 dev qxv0
in_ns ip addr add 203.0.113.22/24 dev qxv0
wait_for 20 eval '[ "$(addresses_of assistant.example.test)" = 203.0.113.22 ]' ||
  fail "named does not hold the new address: $(addresses_of assistant.example.test)"
if log_matches "\[E\]"; then fail "error lines in the log"; fi
echo "PASS"
