#!/bin/bash
# A canned HTTP answer on stdin/stdout (run by socat per connection): reads
# the request's header lines, sends the file named as the argument as it
# is and closes the connection a moment later.
while IFS= read -r line; do
  line=${line%$'\r'}
  [ -z "$line" ] && break
done
cat "$1"
sleep 0.3
