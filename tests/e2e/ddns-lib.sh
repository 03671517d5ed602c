# Shared by the scripts that update hosts of a fictional dynamic DNS
# service: its web server inside the namespace, its plug-in file in the
# program folder, and the account with its hosts in the registry file.
# Source it after e2e_setup (e2e-lib.sh).

service="$work/service"
port=8080
requests="$service/access.log"
key='HKEY_CURRENT_USER\Software\Brenmoor\Quorvex'
account="$key\Identities\Default\Dynamic DNS Services\E2E Fictional DNS\e2euser"
# Basic authorization of the login "e2euser" without a password.
expected_auth='Basic ZTJldXNlcg=='

# start_service: nginx (with the echo module) on the namespace's loopback.
# Each path is one kind of service behaviour.
start_service() {
  mkdir -p "$service/tmp"
  chmod 755 "$service" "$service/tmp"
  cat > "$service/nginx.conf" <<CONF
load_module /usr/lib/nginx/modules/ngx_http_echo_module.so;
daemon off;
master_process off;
pid $service/nginx.pid;
error_log $service/error.log;
events { worker_connections 64; }
http {
  log_format requests '\$msec \$request_method \$request_uri auth="\$http_authorization" \$status';
  access_log $requests requests;
  client_body_temp_path $service/tmp/body;
  proxy_temp_path $service/tmp/proxy;
  fastcgi_temp_path $service/tmp/fastcgi;
  uwsgi_temp_path $service/tmp/uwsgi;
  scgi_temp_path $service/tmp/scgi;
  default_type text/plain;
  server {
    listen 127.0.0.1:$port;
    location /nic/update { echo "good \$arg_myip"; }
    location /nic/fail { return 503; }
    location /nic/refuse { echo "abuse"; }
    location /nic/slow { echo_sleep 60; echo "good"; }
    location /nic/late { echo_sleep 2; echo "good \$arg_myip"; }
    # A detection page: the address written to the file "myip".
    location = /myip { alias $service/myip; }
  }
}
CONF
  : > "$requests"
  # Not through in_ns: a function would run in a subshell of its own, and
  # the process id kept for the clean-up must be nginx's own.
  ip netns exec "$ns" nginx -e "$service/error.log" -p "$service" -c "$service/nginx.conf" \
    </dev/null >"$service/nginx.out" 2>&1 &
  service_pid=$!
  wait_for 10 in_ns bash -c "exec 3<>/dev/tcp/127.0.0.1/$port" 2>/dev/null || fail "the service did not start"
  : > "$requests"
}

# write_plugin PATH: the service's plug-in file, sending updates to PATH.
write_plugin() {
  cat > "$work/program/e2e-fictional.dns" <<DNS
[Version]
Signature="\$Windows NT\$"

[Service]
Name=E2E Fictional DNS
WebSite=http://www.fictional.test/
Account=http://www.fictional.test/signup
Authentication=1

[Domains]
fictional.test=dynamic,default

[Dynamic]
Script=http://127.0.0.1:$port$1
Response=good,0
Response=abuse,2

[Dynamic-Common]
hostname=%dnsname

[Dynamic-Online]
myip=%ipaddr

[Dynamic-Offline]
myip=%ipaddr
offline=yes
DNS
}

# add_hosts: the account and its two hosts, appended to the registry file.
add_hosts() {
  cat >> "$reg" <<REG

[$key\\Identities]
@="Default"

[$key\\Identities\\Default\\Dynamic DNS Services\\E2E Fictional DNS]
"FileName"="e2e-fictional.dns"

[$account]
"Login"="e2euser"

[$account\\home]
"HostName"="home"
"Domain"="fictional.test"
"Connectoid"="qxv0"
"OfflineIP"="192.0.2.99"

[$account\\office]
"HostName"="office"
"Domain"="fictional.test"
"Connectoid"=""
REG
}

# set_option NAME DWORD: one more global option.
set_option() {
  printf '\n[%s\\Options]\n"%s"=dword:%08x\n' "$key" "$1" "$2" >> "$reg"
}

# connect ADDRESS: the watched adapter gets the address; answers once the
# program has seen it.
connect() {
  in_ns ip addr add "$1/24" dev qxv0
  wait_for 15 log_has "'qxv0': connected to the Internet. IP address: $1." || fail "no connection line for $1"
}

# A little time for the detection to start watching the address table.
settle() { sleep 1; }

request_count() { wc -l < "$requests"; }
has_requests() { [ "$(request_count)" -ge "$1" ]; }
# The requests received, without their times, sorted.
request_lines() { cut -d' ' -f2- "$requests" | sort; }

