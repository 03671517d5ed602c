#!/bin/bash
# Test peer of the FTP tests: vsftpd on a 127.0.0.1 high port, serving the
# local test user "qxftptest" (password "ftp-secret", made by this script
# when missing), whose home folder is DIR/home:
#   DIR/home/locked  a folder the user may not write to
#   ftp-peers.sh start DIR   starts it and writes DIR/peers.env (port)
#   ftp-peers.sh stop DIR    stops it (by the process id it left)
# The tests read uploaded files from DIR/home directly.
# Needs vsftpd.
set -euo pipefail

cmd=${1:?start or stop}
dir=$(realpath -m "${2:?folder}")
user=qxftptest

. "$(dirname "${BASH_SOURCE[0]}")/../support/peers-lib.sh"

if [ "$cmd" = stop ]; then
  stop_started "$dir/vsftpd.started"
  rm -f "$dir/peers.env"
  exit 0
fi
[ "$cmd" = start ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }

"$0" stop "$dir"
rm -rf "$dir"
mkdir -p "$dir/home/locked" "$dir/empty"
# The server's users must be able to reach their home (mktemp-style folders
# are 0700).
chmod 755 "$dir" "$dir/home"
id "$user" >/dev/null 2>&1 || useradd -M -s /bin/bash "$user"
usermod -d "$dir/home" "$user"
echo "$user:ftp-secret" | chpasswd
chown "$user" "$dir/home"
chown root "$dir/home/locked"
chmod 555 "$dir/home/locked"

port=$(free_port)
pasv=$(free_port)
cat > "$dir/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
local_enable=YES
write_enable=YES
local_umask=022
anonymous_enable=NO
pasv_enable=YES
pasv_address=127.0.0.1
pasv_min_port=$pasv
pasv_max_port=$((pasv + 20))
port_enable=YES
connect_from_port_20=NO
secure_chroot_dir=$dir/empty
seccomp_sandbox=NO
xferlog_enable=YES
vsftpd_log_file=$dir/vsftpd.log
pam_service_name=vsftpd
CONF
vsftpd "$dir/vsftpd.conf" </dev/null >"$dir/vsftpd.out" 2>&1 &
echo $! > "$dir/vsftpd.started"
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.05
done
echo "QX_FTP_PORT=$port" > "$dir/peers.env"
