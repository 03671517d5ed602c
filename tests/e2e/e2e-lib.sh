# Shared by the end-to-end scripts; source it, then call e2e_setup.
# Quorvex.exe runs from a program folder of its own, inside a network
# namespace of its own with a veth pair (qxv0 watched, qxv1 its peer) and a
# Wine prefix of its own whose wineserver runs in there. Everything started
# here is stopped by its process id, and the namespace and folder removed,
# when the script ends.

# e2e_setup QUORVEX_EXE READY_PREFIX: namespace, veth pair, prefix, folders.
# Exits 77 (skipped) when network namespaces are unavailable.
e2e_setup() {
  exe_source=$(realpath "$1")
  ready_prefix=$(realpath -m "$2")
  ns=qx-e2e-$$
  work=$(mktemp -d /tmp/qx-e2e.XXXXXX)
  chmod 755 "$work"
  quorvex_pid=""
  service_pid=""
  trap e2e_cleanup EXIT

  if ! command -v ip >/dev/null || ! ip netns add "$ns" 2>/dev/null; then
    echo "SKIP: network namespaces are not available here (ip netns add failed)"
    exit 77
  fi
  in_ns ip link set lo up
  in_ns ip link add qxv0 type veth peer name qxv1 || fail "no veth pair"
  in_ns ip link set qxv0 address 02:51:00:00:00:01
  in_ns ip link set qxv0 up
  in_ns ip link set qxv1 up

  # The program folder is where the program looks for its plug-in files.
  mkdir -p "$work/program"
  cp "$exe_source" "$work/program/"
  exe="$work/program/$(basename "$exe_source")"

  # A prefix of its own, copied from the build's ready one (saves the boot).
  if [ -d "$ready_prefix" ]; then cp -a "$ready_prefix" "$work/prefix"; else mkdir -p "$work/prefix"; fi
  rm -f "$work/prefix/.update-timestamp"
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  reg="$work/setup.reg"
}

e2e_cleanup() {
  [ -n "$quorvex_pid" ] && kill "$quorvex_pid" 2>/dev/null
  ip netns exec "$ns" env WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null
  if [ -n "$service_pid" ]; then
    kill "$service_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$service_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  ip netns del "$ns" 2>/dev/null
  rm -rf "$work"
  # A private display of ensure_display (scripts/common.sh), whose own
  # exit trap this one replaces.
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}

in_ns() { ip netns exec "$ns" "$@"; }
winpath() { echo "Z:${1//\//\\\\}"; }
logtext() { iconv -f UTF-16LE -t UTF-8 "$work/quorvex.log" 2>/dev/null | tr -d '\r'; }

fail() {
  echo "FAIL: $*"
  echo "--- stdout"; cat "$work/stdout" 2>/dev/null
  echo "--- log"; logtext
  if [ -f "$work/service/access.log" ]; then echo "--- requests"; cat "$work/service/access.log"; fi
  exit 1
}

# wait_for SECONDS COMMAND...: true once the command succeeds, tried every
# tenth of a second until the time is up (however long each try takes).
wait_for() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt "$end" ] || return 1
    sleep 0.1
  done
}
# log_has TEXT, log_matches REGEX: whether a line of the log holds it. The
# text is read whole first: "grep -q" ends at the first match, and the
# converter still writing would then fail the pipe (pipefail).
log_has() { grep -qF -- "$1" <<<"$(logtext)"; }
log_matches() { grep -q -- "$1" <<<"$(logtext)"; }
file_is() { [ "$(tr -d '\r' < "$2" 2>/dev/null)" = "$1" ]; }

# write_base_registry: the registry file with the options, the log and the
# watched adapter connection "veth" (the adapter qxv0).
write_base_registry() {
  local log ipfile cmdout
  log=$(winpath "$work/quorvex.log")
  ipfile=$(winpath "$work/ip.txt")
  cmdout=$(winpath "$work/cmd.txt")
  cat > "$reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Options]
"Enabled"=dword:00000001
"AutoDetectConnection"=dword:00000001
"ShowBalloons"=dword:00000000
"AutoPopup"=dword:00000000
"CheckUpgrade"=dword:00000000
"Startup"=dword:00000000
"UseIEProxySettings"=dword:00000000
"IPFileName"="$ipfile"
"ConnectionCmd"="cmd /c echo %ipaddr>>$cmdout"

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Options\\Log]
"Enabled"=dword:00000001
"FileName"="$log"

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Connections\\1]
"Type"=dword:00000002
"Name"="veth"
"Index"=dword:00000000
"MACAddress"="02-51-00-00-00-01"
"CheckIpChange"=dword:00000000
"AcceptPrivateIP"=dword:00000000

[HKEY_CURRENT_USER\\Software\\Brenmoor\\Quorvex\\Connections\\1\\Gateways\\1]
"Type"=dword:00000001
"Enabled"=dword:00000001
REG
}

# start_quorvex [ARGUMENTS...]: imports the registry file and starts the
# program; answers once it has written its start-up line.
start_quorvex() {
  in_ns env WINEPREFIX="$WINEPREFIX" wineserver -p 60
  in_ns wine regedit /S "$(winpath "$reg")" </dev/null >"$work/stdout" 2>&1 || fail "registry setup"
  in_ns wine "$exe" "$@" </dev/null >>"$work/stdout" 2>&1 &
  quorvex_pid=$!
  wait_for 30 log_has "is starting up" || fail "Quorvex did not start"
}

# quorvex_again ARGUMENTS...: a second instance, which hands its switches
# to the running one and ends.
quorvex_again() {
  in_ns wine "$exe" "$@" </dev/null >>"$work/stdout" 2>&1 || true
}

# wait_quorvex_exit SECONDS: true once the program has ended.
wait_quorvex_exit() {
  wait_for "$1" eval '! kill -0 "$quorvex_pid" 2>/dev/null' || return 1
  quorvex_pid=""
}
