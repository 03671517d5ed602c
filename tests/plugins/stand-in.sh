#!/bin/bash
# Starts and stops the stand-in of the plug-ins' update services:
#   stand-in.sh start DIR   starts it on 127.0.0.1 and writes DIR/ports
#   stand-in.sh stop DIR    stops it by the process id kept in DIR
set -euo pipefail

cmd=$1
mkdir -p "$2"
dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../ddns/peer-lib.sh"

case $cmd in
start)
  "$0" stop "$dir" || true
  rm -rf "$dir/last" "$dir/rows" "$dir/requests.log"
  port=$(free_port)
  start stand-in /usr/bin/python3 "$here/stand-in.py" "$here/stand-in.json" "$dir" "$port"
  wait_port "$port"
  echo "http=$port" >"$dir/ports"
  ;;
stop)
  stop_all
  ;;
esac
