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

# nginx_head [MODULE]: the first lines of an nginx configuration of a peer
# kept in $dir, up to and with "http {" and its common settings (the echo
# module loaded when MODULE is "echo"). The caller adds its servers and the
# closing brace. The workers read files and write temporary files in $dir,
# which may lie below a folder that only its owner may enter (a home folder
# of mode 0700): they run as the user who starts the peers, not as nginx's
# default "nobody". (Without root, nginx ignores that line with a warning:
# the workers are that user anyway.)
nginx_head() {
  mkdir -p "$dir/tmp"
  [ "${1:-}" = echo ] && echo "load_module /usr/lib/nginx/modules/ngx_http_echo_module.so;"
  cat <<CONF
user $(id -un) $(id -gn);
daemon off;
pid $dir/nginx.real.pid;
error_log $dir/error.log;
events { worker_connections 64; }
http {
  access_log $dir/access.log;
  client_body_temp_path $dir/tmp/body;
  proxy_temp_path $dir/tmp/proxy;
  fastcgi_temp_path $dir/tmp/fastcgi;
  uwsgi_temp_path $dir/tmp/uwsgi;
  scgi_temp_path $dir/tmp/scgi;
CONF
}
