#!/bin/bash
# Test peers of the LDAP tests: two OpenLDAP slapd servers on 127.0.0.1 high
# ports, each in a folder of its own below DIR, holding the same directory:
#   dc=example,dc=test
#     cn=writer   may write everything (password "writer-secret")
#     cn=reader   may only read (password "reader-secret")
#     ou=hosts
#       cn=home   an ipHost whose ipHostNumber the tests replace
# The "plain" server offers no TLS; the "tls" one offers StartTLS on its
# LDAP port and TLS from the first byte on its LDAPS port, with a
# self-signed certificate for localhost and 127.0.0.1 (DIR/tls/cert.pem).
#   ldap-peers.sh start DIR    starts both and writes DIR/peers.env (ports)
#   ldap-peers.sh stop DIR     stops them (by the process ids they left)
#   ldap-peers.sh get DIR OUT  writes the ipHostNumber values of cn=home (as
#                              ldapsearch reads them from the plain server)
#                              to DIR/OUT (a Linux program started from Wine
#                              answers through a file)
#   ldap-peers.sh reset DIR OUT  sets ipHostNumber of cn=home back to
#                              192.0.2.1 on both servers, then writes DIR/OUT
# Needs slapd, ldap-utils and openssl.
set -euo pipefail

cmd=${1:?start, stop, get or reset}
dir=$(realpath -m "${2:?folder}")
suffix="dc=example,dc=test"

. "$(dirname "${BASH_SOURCE[0]}")/../support/peers-lib.sh"

if [ "$cmd" = stop ]; then
  stop_started "$dir/plain/slapd.started"
  stop_started "$dir/tls/slapd.started"
  rm -f "$dir/peers.env"
  exit 0
fi
if [ "$cmd" = get ]; then
  out=${3:?output}
  . "$dir/peers.env"
  ldapsearch -x -LLL -o ldif-wrap=no -H "ldap://127.0.0.1:$QX_LDAP_PLAIN_PORT/" -b "cn=home,ou=hosts,$suffix" \
    -s base ipHostNumber 2>&1 | sed -n 's/^ipHostNumber: //p' | sort > "$dir/$out.part"
  mv "$dir/$out.part" "$dir/$out"
  exit 0
fi
if [ "$cmd" = reset ]; then
  out=${3:?output}
  . "$dir/peers.env"
  change="dn: cn=home,ou=hosts,$suffix
changetype: modify
replace: ipHostNumber
ipHostNumber: 192.0.2.1
"
  echo "$change" | ldapmodify -x -H "ldap://127.0.0.1:$QX_LDAP_PLAIN_PORT/" -D "cn=writer,$suffix" \
    -w writer-secret >/dev/null
  echo "$change" | LDAPTLS_REQCERT=never ldapmodify -x -ZZ -H "ldap://127.0.0.1:$QX_LDAP_TLS_PORT/" \
    -D "cn=writer,$suffix" -w writer-secret >/dev/null
  echo done > "$dir/$out"
  exit 0
fi
[ "$cmd" = start ] || { echo "usage: $0 start|stop|get|reset DIR ..." >&2; exit 2; }

"$0" stop "$dir"
rm -rf "$dir"
mkdir -p "$dir/plain/db" "$dir/tls/db"
plain_port=$(free_port)
tls_port=$(free_port)
ldaps_port=$(free_port)

openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=localhost \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
  -keyout "$dir/tls/key.pem" -out "$dir/tls/cert.pem" >/dev/null 2>&1

cat > "$dir/init.ldif" <<LDIF
dn: $suffix
objectClass: dcObject
objectClass: organization
dc: example
o: Example

dn: cn=writer,$suffix
objectClass: organizationalRole
objectClass: simpleSecurityObject
cn: writer
userPassword: writer-secret

dn: cn=reader,$suffix
objectClass: organizationalRole
objectClass: simpleSecurityObject
cn: reader
userPassword: reader-secret

dn: ou=hosts,$suffix
objectClass: organizationalUnit
ou: hosts

dn: cn=home,ou=hosts,$suffix
objectClass: device
objectClass: ipHost
cn: home
ipHostNumber: 192.0.2.1
LDIF

for kind in plain tls; do
  d=$dir/$kind
  {
    echo "include /etc/ldap/schema/core.schema"
    echo "include /etc/ldap/schema/cosine.schema"
    echo "include /etc/ldap/schema/nis.schema"
    echo "pidfile $d/slapd.pid"
    echo "modulepath /usr/lib/ldap"
    echo "moduleload back_mdb"
    if [ "$kind" = tls ]; then
      echo "TLSCertificateFile $d/cert.pem"
      echo "TLSCertificateKeyFile $d/key.pem"
    fi
    echo "database mdb"
    echo "maxsize 10485760"
    echo "suffix \"$suffix\""
    echo "rootdn \"cn=admin,$suffix\""
    echo "rootpw admin-secret"
    echo "directory $d/db"
    echo "access to attrs=userPassword by anonymous auth by * none"
    echo "access to * by dn.exact=\"cn=writer,$suffix\" write by * read"
  } > "$d/slapd.conf"
  slapadd -f "$d/slapd.conf" -l "$dir/init.ldif" >/dev/null 2>&1
done

slapd -d 0 -f "$dir/plain/slapd.conf" -h "ldap://127.0.0.1:$plain_port/" </dev/null >"$dir/plain/slapd.log" 2>&1 &
echo $! > "$dir/plain/slapd.started"
slapd -d 0 -f "$dir/tls/slapd.conf" -h "ldap://127.0.0.1:$tls_port/ ldaps://127.0.0.1:$ldaps_port/" \
  </dev/null >"$dir/tls/slapd.log" 2>&1 &
echo $! > "$dir/tls/slapd.started"

for port in "$plain_port" "$tls_port"; do
  for _ in $(seq 150); do
    ldapsearch -x -H "ldap://127.0.0.1:$port/" -b "$suffix" -s base dn >/dev/null 2>&1 && break
    sleep 0.05
  done
done

cat > "$dir/peers.env" <<ENV
QX_LDAP_PLAIN_PORT=$plain_port
QX_LDAP_TLS_PORT=$tls_port
QX_LDAPS_PORT=$ldaps_port
ENV
