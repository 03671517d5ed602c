#!/bin/bash
# A fictional update server on stdin/stdout (run by socat per connection).
#   update   greets, checks "LOGIN alice s3cret", answers "UPDATE host addr"
#            with "good host addr", waits for QUIT
#   split    answers "good" in two TCP segments
#   long     sends 1100 bytes without a line feed
set -u
line() { IFS= read -r l; l=${l%$'\r'}; }
case $1 in
update)
  printf '200 fictional update server ready\r\n'
  line
  if [ "$l" != "LOGIN alice s3cret" ]; then printf 'ERR bad login\r\n'; exit 0; fi
  printf 'OK welcome\r\n'
  line
  printf 'good %s\r\n' "${l#UPDATE }"
  line
  ;;
split)
  printf 'go'; sleep 0.3; printf 'od\r\n'
  sleep 1
  ;;
long)
  head -c 1100 /dev/zero | tr '\0' 'x'
  sleep 1
  ;;
esac
