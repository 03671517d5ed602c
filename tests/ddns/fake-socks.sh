#!/bin/bash
# A fake SOCKS proxy on stdin/stdout (run by socat per connection). It does
# not check the requests; it answers each step after a pause, in pieces, so
# that the replies arrive in separate TCP segments, then sends "HELLO\n" as
# if from the destination.
#   split5   SOCKS 5: greeting, login and connect replies split up
#   split4   SOCKS 4: the grant split up
#   noauth5  SOCKS 5: selects "no authentication", which must be refused
#   reject4  SOCKS 4: rejects the request
set -u
piece() { printf "$1"; sleep 0.15; }
case $1 in
split5)
  head -c 3 >/dev/null
  piece '\x05'; piece '\x02'
  sleep 0.2; piece '\x01'; piece '\x00'
  sleep 0.2; piece '\x05\x00'; piece '\x00\x01\x7f\x00'; piece '\x00\x01\x04'; piece '\xd2'
  printf 'HELLO\n'
  ;;
split4)
  head -c 9 >/dev/null
  piece '\x00'; piece '\x5a\x04\xd2'; piece '\x7f\x00\x00\x01'
  printf 'HELLO\n'
  ;;
noauth5)
  head -c 3 >/dev/null
  printf '\x05\x00'
  ;;
reject4)
  head -c 9 >/dev/null
  printf '\x00\x5b\x00\x00\x00\x00\x00\x00'
  ;;
esac
sleep 2
