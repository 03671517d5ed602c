# Shared by the peers scripts of the tests; source it after setting $dir.
# Peers run in process groups of their own and are stopped by the ids kept
# in $dir/NAME.pid (files NAME.real.pid belong to the peers themselves).

free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# start NAME COMMAND...: runs a peer in its own process group.
start() {
  local name=$1; shift
  setsid "$@" >"$dir/$name.log" 2>&1 </dev/null &
  echo $! >"$dir/$name.pid"
}

wait_port() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.05
  done
  echo "peer on port $1 did not start" >&2
  return 1
}

# Stops every peer started by start and forgets the ports file.
stop_all() {
  [ -d "$dir" ] || return 0
  for f in "$dir"/*.pid; do
    [ -e "$f" ] || continue
    case $f in *.real.pid) continue ;; esac
    kill -TERM -- "-$(cat "$f")" 2>/dev/null || true
    rm -f "$f"
  done
  rm -f "$dir/ports"
}
