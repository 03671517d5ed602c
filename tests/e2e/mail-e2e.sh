#!/bin/bash
# End to end: Quorvex.exe mails the new address to two people when the
# watched veth adapter gets an address, through an SMTP server (aiosmtpd,
# tests/targets/smtp-peer.py) inside the test's network namespace. One of
# the recipients is refused, so the pass fails, and the error report goes
# to both report addresses of the options. A third recipient is mailed
# through an account on port 465, over TLS from the first byte.
#
#   mail-e2e.sh QUORVEX_EXE READY_PREFIX
#
# Exit 77 (skipped) only when network namespaces are unavailable.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/common.sh"
. "$here/e2e-lib.sh"

ensure_display
e2e_setup "$1" "$2"

key='HKEY_CURRENT_USER\Software\Brenmoor\Quorvex'
mail="$work/smtp"
mkdir -p "$mail"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
  -keyout "$mail/key.pem" -out "$mail/cert.pem" >/dev/null 2>&1 || fail "no certificate"
ip netns exec "$ns" /usr/bin/python3 "$here/../targets/smtp-peer.py" "$mail" "$mail/cert.pem" "$mail/key.pem" 465 \
  </dev/null >"$mail/peer.log" 2>&1 &
service_pid=$!
wait_for 15 test -f "$mail/peer.env" || { cat "$mail/peer.log"; fail "the SMTP server did not start"; }
port=$(sed -n 's/^open=//p' "$mail/peer.env")

# mail_key FILE KEY: a value of a received mail's summary.
mail_key() { sed -n "s/^$2=//p" "$1"; }
# report_file: the summary of the mail whose subject is the error report.
report_file() { grep -lx 'subject=Quorvex Error Report' "$mail"/mail/*.txt 2>/dev/null | head -1; }
has_report() { [ -n "$(report_file)" ]; }
# mail_to ADDRESS: the summary of the mail sent to that address alone.
mail_to() { grep -lx "rcpts=$1" "$mail"/mail/*.txt 2>/dev/null | head -1; }
has_mail_to() { [ -n "$(mail_to "$1")" ]; }

write_base_registry
accounts="$key\\Identities\\Default\\SMTP Servers\\mail"
cat >> "$reg" <<REG

[$key\\Identities]
@="Default"

[$key\\Identities\\Default]
"UserName"="Alice"

[$key\\Identities\\Default\\SMTP Servers]
"Default"="mail"

[$accounts]
"Server"="127.0.0.1"
"Port"=dword:$(printf '%08x' "$port")
"Email"="sender@example.test"

[$accounts\\Ann Lee]
"Email"="ann@example.test"
"Connectoid"=""

[$accounts\\Nobody]
"Email"="refused@example.test"
"Connectoid"=""

[$key\\Identities\\Default\\SMTP Servers\\secure]
"Server"="127.0.0.1"
"Port"=dword:000001d1
"Email"="sender@example.test"
"IgnoreInvalidCert"=dword:00000001

[$key\\Identities\\Default\\SMTP Servers\\secure\\Carol]
"Email"="carol@example.test"
"Connectoid"=""

[$key\\Options]
"SendReport"=dword:00000001
"FailureLimited"=dword:00000001
"FailureAttempts"=dword:00000001
"FailureDelay"=dword:00000002

[$key\\Options\\ReportAddresses]
"1"="first@example.test"
"2"="Bob Report <second@example.test>"
REG

start_quorvex
sleep 1
in_ns ip addr add 203.0.113.7/24 dev qxv0
wait_for 15 log_has "'qxv0': connected to the Internet. IP address: 203.0.113.7." || fail "no connection line"

wait_for 20 has_mail_to ann@example.test || fail "no mail to ann@example.test"
ann=$(mail_to ann@example.test)
[ "$(mail_key "$ann" subject)" = "203.0.113.7 (Alice)" ] || fail "subject: $(mail_key "$ann" subject)"
[ "$(mail_key "$ann" to)" = "Ann Lee <ann@example.test>" ] || fail "to: $(mail_key "$ann" to)"
[ "$(mail_key "$ann" from)" = "Alice <sender@example.test>" ] || fail "from: $(mail_key "$ann" from)"
mail_key "$ann" body | grep -qF 'Alice was assigned IP address: 203.0.113.7.' || fail "body: $(mail_key "$ann" body)"

wait_for 20 has_mail_to carol@example.test || fail "no mail over implicit TLS"
[ -n "$(ls "$mail"/mail/implicit-*.txt 2>/dev/null)" ] || fail "the mail to carol did not come over implicit TLS"

wait_for 20 has_report || fail "no error report"
report=$(report_file)
[ "$(mail_key "$report" rcpts)" = "first@example.test,second@example.test" ] || fail "report recipients"
[ "$(mail_key "$report" to)" = "first@example.test, Bob Report <second@example.test>" ] || fail "report To"
mail_key "$report" body | grep -qF 'refused@example.test (203.0.113.7)\r\nStatus: ' || fail "report body: $(mail_key "$report" body)"
mail_key "$report" body | grep -qF 'ann@example.test' && fail "the report names a mail that went out"
wait_for 10 log_has "Sending of an error notification to first@example.test, second@example.test" ||
  fail "no report log line"
echo "PASS"
