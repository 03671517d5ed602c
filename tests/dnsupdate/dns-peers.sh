#!/bin/bash
# Test peers of the DNS update tests, on 127.0.0.1 high ports in a folder of
# their own:
#   dns-peers.sh start DIR   starts a Kerberos KDC for the realm EXAMPLE.TEST
#                            and one BIND named serving two zones:
#                              example.test  updates signed with the HMAC-MD5
#                                            key "tsig-key", or with the key
#                                            "key-hmac-shaN" of the same
#                                            secret under HMAC-SHA-N;
#                              gss.test      updates signed with GSS-TSIG by
#                                            tester@EXAMPLE.TEST;
#                              open.test     unsigned updates from 127.0.0.1;
#                            gets tester a ticket in DIR/ccache (the cache
#                            DIR/krb5.conf names) and writes DIR/peers.env
#                            (port and key).
#   dns-peers.sh stop DIR    stops them (by the process ids they left).
#   dns-peers.sh records DIR OUT NAME...  writes the address records named
#                            holds for the names (dig +tcp, answer lines,
#                            sorted) to DIR/OUT.
#   dns-peers.sh nsupdate DIR SCRIPT OUT  runs the nsupdate commands in
#                            SCRIPT over TCP (-v), signed with the HMAC key,
#                            and writes its exit status to DIR/OUT.
#   dns-peers.sh dig DIR NAME writes the addresses named holds for NAME, as
#                            "dig +tcp +short" shows them, to DIR/NAME.dig
#                            (for tests under Wine, which cannot read the
#                            output of a Linux program they start).
# Needs bind9, bind9-dnsutils, krb5-kdc, krb5-admin-server and krb5-user.
set -euo pipefail

cmd=${1:?start or stop}
dir=$(realpath -m "${2:?folder}")

. "$(dirname "${BASH_SOURCE[0]}")/../support/peers-lib.sh"

if [ "$cmd" = stop ]; then
  stop_started "$dir/named.started" TERM
  stop_started "$dir/kdc.started" KILL   # it looks at TERM only once a second
  rm -f "$dir/peers.env"
  exit 0
fi
if [ "$cmd" = dig ]; then
  name=${3:?name}
  . "$dir/peers.env"
  dig +tcp +short -p "$QX_DNS_PORT" @127.0.0.1 "$name" A > "$dir/$name.dig.part"
  mv "$dir/$name.dig.part" "$dir/$name.dig"
  exit 0
fi
if [ "$cmd" = records ]; then
  out=${3:?output}; shift 3
  . "$dir/peers.env"
  for name in "$@"; do
    dig +tcp +noall +answer -p "$QX_DNS_PORT" @127.0.0.1 "$name" A
  done | sort > "$dir/$out.part"
  mv "$dir/$out.part" "$dir/$out"
  exit 0
fi
if [ "$cmd" = nsupdate ]; then
  script=${3:?script}; out=${4:?output}
  . "$dir/peers.env"
  status=0
  { echo "server 127.0.0.1 $QX_DNS_PORT"; cat "$script"; } |
    nsupdate -v -y "hmac-md5:$QX_DNS_KEY_NAME:$QX_DNS_KEY_SECRET" > "$dir/$out.log" 2>&1 || status=$?
  echo "$status" > "$dir/$out.part"
  mv "$dir/$out.part" "$dir/$out"
  exit 0
fi
[ "$cmd" = start ] || { echo "usage: $0 start|stop|dig|records|nsupdate DIR ..." >&2; exit 2; }

"$0" stop "$dir"
rm -rf "$dir"
mkdir -p "$dir"
dns_port=$(free_port)
kdc_port=$(free_port)
secret=$(head -c 16 /dev/urandom | base64)

# ---- Kerberos ----
export KRB5_CONFIG="$dir/krb5.conf" KRB5_KDC_PROFILE="$dir/kdc.conf" KRB5CCNAME="FILE:$dir/ccache"
cat > "$dir/krb5.conf" <<CONF
[libdefaults]
  default_realm = EXAMPLE.TEST
  dns_lookup_kdc = false
  dns_lookup_realm = false
  rdns = false
  dns_canonicalize_hostname = false
  udp_preference_limit = 1
  default_ccache_name = FILE:$dir/ccache
[realms]
  EXAMPLE.TEST = {
    kdc = 127.0.0.1:$kdc_port
  }
[domain_realm]
  .example.test = EXAMPLE.TEST
  example.test = EXAMPLE.TEST
CONF
cat > "$dir/kdc.conf" <<CONF
[kdcdefaults]
  kdc_listen = 127.0.0.1:$kdc_port
  kdc_tcp_listen = 127.0.0.1:$kdc_port
[realms]
  EXAMPLE.TEST = {
    database_name = $dir/principal
    key_stash_file = $dir/stash
    acl_file = $dir/kadm5.acl
  }
[logging]
  kdc = FILE:$dir/kdc.log
CONF
: > "$dir/kadm5.acl"
kdb5_util create -s -r EXAMPLE.TEST -P master-password >/dev/null
kadmin.local -q "addprinc -randkey DNS/ns1.example.test" >/dev/null 2>&1
kadmin.local -q "ktadd -k $dir/dns.keytab DNS/ns1.example.test" >/dev/null 2>&1
kadmin.local -q "addprinc -pw tester-password tester" >/dev/null 2>&1
krb5kdc -n -P "$dir/kdc.pid" </dev/null >"$dir/kdc.out" 2>&1 &
echo $! > "$dir/kdc.started"

# ---- BIND ----
for zone in example.test gss.test open.test; do
  cat > "$dir/$zone.db" <<ZONE
\$TTL 300
@ IN SOA ns1.example.test. hostmaster.example.test. 1 3600 600 86400 300
@ IN NS ns1.example.test.
ZONE
done
cat >> "$dir/example.test.db" <<ZONE
ns1 IN A 127.0.0.1
_ldap._tcp IN SRV 0 100 389 ns1.example.test.
ZONE
cat >> "$dir/gss.test.db" <<ZONE
_ldap._tcp IN SRV 0 100 389 ns1.example.test.
ZONE
cat > "$dir/named.conf" <<CONF
options {
  directory "$dir";
  pid-file "$dir/named.pid";
  listen-on port $dns_port { 127.0.0.1; };
  listen-on-v6 { none; };
  recursion no;
  dnssec-validation no;
  session-keyfile "$dir/session.key";
  tkey-gssapi-keytab "$dir/dns.keytab";
};
controls { };
key "tsig-key" { algorithm hmac-md5; secret "$secret"; };
key "key-hmac-sha1" { algorithm hmac-sha1; secret "$secret"; };
key "key-hmac-sha224" { algorithm hmac-sha224; secret "$secret"; };
key "key-hmac-sha256" { algorithm hmac-sha256; secret "$secret"; };
key "key-hmac-sha384" { algorithm hmac-sha384; secret "$secret"; };
key "key-hmac-sha512" { algorithm hmac-sha512; secret "$secret"; };
zone "example.test" { type primary; file "$dir/example.test.db"; allow-update { key tsig-key; key key-hmac-sha1;
  key key-hmac-sha224; key key-hmac-sha256; key key-hmac-sha384; key key-hmac-sha512; }; };
zone "gss.test" { type primary; file "$dir/gss.test.db";
  update-policy { grant tester@EXAMPLE.TEST zonesub ANY; }; };
zone "open.test" { type primary; file "$dir/open.test.db"; allow-update { 127.0.0.1; }; };
CONF
named -g -c "$dir/named.conf" </dev/null >"$dir/named.log" 2>&1 &
named_pid=$!
echo "$named_pid" > "$dir/named.started"

# The KDC may take a moment to listen, longer on a loaded machine.
for try in $(seq 50); do
  echo tester-password | kinit tester@EXAMPLE.TEST >/dev/null 2>"$dir/kinit.err" && break
  [ "$try" -lt 50 ] || { cat "$dir/kinit.err" >&2; exit 1; }
  sleep 0.1
done

for _ in $(seq 100); do
  dig +tcp +time=1 +tries=1 -p "$dns_port" @127.0.0.1 example.test SOA 2>/dev/null | grep -q 'status: NOERROR' && break
  kill -0 "$named_pid" 2>/dev/null || { cat "$dir/named.log" >&2; exit 1; }
  sleep 0.05
done

cat > "$dir/peers.env" <<ENV
QX_DNS_PORT=$dns_port
QX_DNS_KEY_NAME=tsig-key
QX_DNS_KEY_SECRET=$secret
ENV
