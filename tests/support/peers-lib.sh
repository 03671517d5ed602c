# Shared by the scripts that start the tests' peer servers; source it.

# A TCP port on 127.0.0.1 that nothing accepts connections on.
free_port() {
  local p
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 30000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  echo "no free port" >&2; exit 1
}

# Whether pid still runs (an ended process waiting to be reaped does not).
running() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# stop_started FILE [SIGNAL]: stops the process whose id FILE holds (SIGNAL,
# TERM by default, then KILL after three seconds) and removes FILE.
stop_started() {
  local f=$1 signal=${2:-TERM} pid
  [ -f "$f" ] || return 0
  pid=$(cat "$f" 2>/dev/null || true)
  if [ -n "$pid" ] && kill "-$signal" "$pid" 2>/dev/null; then
    for _ in $(seq 150); do running "$pid" || break; sleep 0.02; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$f"
}
