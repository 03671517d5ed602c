#!/bin/bash
# Runs the UPnP gateway's tests against a real Internet gateway device:
# miniupnpd in a router namespace, the Windows test program under Wine in
# the LAN namespace (with a prefix of its own whose wineserver runs in
# there). The test asks for changes of the router through request files in
# a control folder; this script makes them. Exit 77 (skipped) only when
# network namespaces are unavailable.
#
#   upnp-peer.sh DETECTION_TESTS_EXE READY_PREFIX [GTEST_FILTER]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/upnp-lib.sh"

exe=$(realpath "$1")
ready_prefix=$(realpath -m "$2")
filter=${3:-UPnPPeer.*}
work=$(mktemp -d /tmp/qx-upnp.XXXXXX)
chmod 755 "$work"
test_pid=""
cleanup() {
  [ -n "$test_pid" ] && kill "$test_pid" 2>/dev/null
  [ -n "${upnp_lan:-}" ] && ip netns exec "$upnp_lan" env WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null
  upnp_cleanup
  rm -rf "$work"
  return 0
}
trap cleanup EXIT

if ! upnp_setup "$work/router"; then
  echo "SKIP: network namespaces are not available here"
  exit 77
fi
upnp_start || { echo "FAIL: miniupnpd did not start"; cat "$work/router/miniupnpd.log"; exit 1; }

if [ -d "$ready_prefix" ]; then cp -a "$ready_prefix" "$work/prefix"; else mkdir -p "$work/prefix"; fi
rm -f "$work/prefix/.update-timestamp"
mkdir -p "$work/control"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export QX_UPNP_CONTROL="Z:${work//\//\\}\\control" QX_UPNP_UDN="uuid:$upnp_uuid" QX_UPNP_WAN=81.2.3.4

in_lan env WINEPREFIX="$WINEPREFIX" wineserver -p 60
in_lan wine "$exe" --gtest_filter="$filter" </dev/null &
test_pid=$!

# Serves the test's requests until it ends.
while kill -0 "$test_pid" 2>/dev/null; do
  if [ -f "$work/control/request.txt" ]; then
    read -r command argument < <(tr -d '\r' < "$work/control/request.txt")
    rm -f "$work/control/request.txt"
    status=ok
    case "$command" in
      wan) upnp_set_wan "$argument" || status=failed ;;
      stop) upnp_stop || status=failed ;;
      start) upnp_start || status=failed ;;
      *) status=unknown ;;
    esac
    echo "$status" > "$work/control/reply.tmp"
    mv "$work/control/reply.tmp" "$work/control/reply.txt"
  fi
  sleep 0.05
done
wait "$test_pid"
status=$?
test_pid=""
[ $status -eq 0 ] || { echo "--- miniupnpd"; cat "$work/router/miniupnpd.log"; }
exit $status
