#!/bin/bash
# CPU time that Quorvex.exe (the Windows program's process) uses over 60
# idle seconds with 100 configured hosts, all up to date on a connected
# adapter, its tray icon shown and its status window open, as a percentage
# of one core. The wineserver of its prefix is
# measured too and shown on a line of its own, not in the result.
# Prints "idle-cpu: PERCENT %".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e-bench-lib.sh"
items=100
seconds=60

start_service
write_plugin /nic/update
write_base_registry
for i in $(seq $items); do
  cat >> "$reg" <<REG

[$account\\host$i]
"HostName"="host$i"
"Domain"="fictional.test"
"Connectoid"="qxv0"
REG
done
start_quorvex
sleep 1

in_ns ip addr add 203.0.113.7/24 dev qxv0
wait_for 120 has_requests $items || fail "the first pass did not update every host"
wait_for 30 eval '[ "$(logtext | grep -c "Update succeeded")" -ge $items ]' || fail "not every host succeeded"
# Idle as a user leaves it: the tray icon shown and the status window open
# with every row.
in_ns wine "$win_build/tests/qx_ui_driver.exe" command 32773 </dev/null >/dev/null 2>&1 \
  || fail "the status window could not be opened"
in_ns wine "$win_build/tests/qx_ui_driver.exe" wait-window </dev/null >/dev/null 2>&1 \
  || fail "the status window did not show"

# The process ids, found by the program's path and the prefix.
program_pid=""; server_pid=""
for dir in /proc/[0-9]*; do
  environ=$({ tr '\0' '\n' < "$dir/environ"; } 2>/dev/null) || continue
  grep -qx "WINEPREFIX=$WINEPREFIX" <<<"$environ" || continue
  cmdline=$({ tr '\0' ' ' < "$dir/cmdline"; } 2>/dev/null)
  case $cmdline in
    *"$exe"*) program_pid=${dir#/proc/} ;;
    *wineserver*) server_pid=${dir#/proc/} ;;
  esac
done
[ -n "$program_pid" ] || fail "no process of the program"
# Nanoseconds on a CPU (the scheduler's own count: clock ticks, 10 ms each,
# are too coarse for a minute's idling).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
# The program's threads are sampled every second: the kept threads of the
# system's pool end after a while without work, and a sum taken only at
# both ends would lose what they had used (or count it as negative).
declare -A first=() last=()
sample_threads() {  # PID, 1 for the first sample
  local t id ns
  for t in /proc/"$1"/task/*; do
    id=${t##*/}
    ns=$(cut -d' ' -f1 "$t/schedstat" 2>/dev/null) || continue
    [ -n "$ns" ] || continue
    [ -n "${first[$id]+set}" ] || first[$id]=$([ "$2" = 1 ] && echo "$ns" || echo 0)
    last[$id]=$ns
  done
}
threads_used() { local sum=0 id; for id in "${!last[@]}"; do sum=$(( sum + last[$id] - first[$id] )); done; echo $sum; }
sleep 2   # the last results and the status refresh
sample_threads "$program_pid" 1
server_start=$([ -n "$server_pid" ] && cpu_ns "$server_pid" || echo 0)
threads_before=$(for t in /proc/$program_pid/task/*; do echo "${t##*/} $(awk '{ print $14 + $15 }' "$t/stat")"; done)
start=$(date +%s.%N)
for _ in $(seq $seconds); do
  sleep 1
  sample_threads "$program_pid" 0
done
server_end=$([ -n "$server_pid" ] && cpu_ns "$server_pid" || echo 0)
elapsed=$(echo "$(date +%s.%N) - $start" | bc -l)
[ "$(request_count)" = "$items" ] || fail "requests while idle"

# Ticks per thread over the idle time (the main thread has the process id).
echo "threads (id, ticks while idle):" $(for t in /proc/$program_pid/task/*; do
  id=${t##*/}; before=$(awk -v id="$id" '$1 == id { print $2 }' <<<"$threads_before")
  echo "$id:$(( $(awk '{ print $14 + $15 }' "$t/stat") - ${before:-0} ))"; done)
percent() { echo "scale=6; 100 * ($2 - $1) / 1000000000 / $elapsed" | bc -l | awk '{ printf "%.3f", $1 }'; }
echo "wineserver of the prefix: $(percent "$server_start" "$server_end") % (not included)"
echo "idle-cpu: $(percent 0 "$(threads_used)") %"
