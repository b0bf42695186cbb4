#!/usr/bin/env bash
# Transfers and listings of the remote connections against the standard
# clients, on servers started here on 127.0.0.1 (run as root: the servers sign
# in an unprivileged test account, created when missing):
#   512 MiB download and upload over SFTP (vs OpenSSH's sftp) and FTP (vs curl),
#   a 10,000-file listing over SFTP (vs sftp ls -l) and FTP (vs curl --list-only).
# Each figure is the median of 3 runs; ratio = peer time / our time (above 1: faster).
set -euo pipefail
bin=${ORV_BENCH_BIN:?set ORV_BENCH_BIN to the bench folder of a benchmark build}/orv_bench_remote_client
[ "$(id -u)" -eq 0 ] || { echo "remote_transfer: needs root for the test servers" >&2; exit 1; }
size_mib=${ORV_BENCH_MIB:-512}
files=${ORV_BENCH_FILES:-10000}

work=$(mktemp -d /tmp/orv-bench-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() { for p in "${pids[@]}"; do kill -- -"$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

# the test account (shared with the tests)
user=orvtest
exec 9>/tmp/orv-remote-test-account.lock
flock 9
id "$user" >/dev/null 2>&1 || useradd -M -d / -s /bin/sh "$user"
if [ ! -s /tmp/orv-remote-test-account ]; then
  (umask 077; head -c 15 /dev/urandom | base64 | tr -d '/+=' | sed 's/^/Orv-/' > /tmp/orv-remote-test-account)
  echo "$user:$(cat /tmp/orv-remote-test-account)" | chpasswd
fi
flock -u 9
export ORV_BENCH_PASSWORD=$(cat /tmp/orv-remote-test-account)

free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }
wait_port() { for _ in $(seq 200); do (exec 3<>/dev/tcp/127.0.0.1/$1) 2>/dev/null && return 0; sleep 0.05; done; return 1; }

# data: one big file and a folder of many small ones, for both servers
mkdir -p "$work/data/many" "$work/empty" "$work/local"
head -c $((size_mib * 1024 * 1024)) /dev/urandom > "$work/data/big.bin"
(cd "$work/data/many" && seq -f "file_%05g.txt" 1 "$files" | xargs touch)
chown -R "$user" "$work/data"
cp "$work/data/big.bin" "$work/local/big.bin"

# sshd with sftp-server, a host key and a key for the sftp client
mkdir -p /run/sshd
ssh-keygen -q -t ed25519 -N '' -f "$work/host_ed25519"
ssh-keygen -q -t ed25519 -N '' -f "$work/client_key"
cp "$work/client_key.pub" "$work/authorized_keys"
sport=$(free_port)
cat > "$work/sshd_config" <<CONF
Port $sport
ListenAddress 127.0.0.1
HostKey $work/host_ed25519
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
StrictModes no
PasswordAuthentication yes
KbdInteractiveAuthentication no
UsePAM no
Subsystem sftp /usr/lib/openssh/sftp-server
LogLevel ERROR
CONF
setsid /usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
pids+=($!)
export ORV_BENCH_FINGERPRINT=$(ssh-keygen -l -E sha256 -f "$work/host_ed25519.pub" | awk '{print $2}')

# vsftpd
fport=$(free_port)
cat > "$work/vsftpd.conf" <<CONF
listen=YES
listen_address=127.0.0.1
listen_port=$fport
background=NO
anonymous_enable=NO
local_enable=YES
write_enable=YES
chroot_local_user=YES
allow_writeable_chroot=YES
local_root=$work/data
secure_chroot_dir=$work/empty
pam_service_name=vsftpd
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
xferlog_enable=NO
use_localtime=NO
CONF
setsid /usr/sbin/vsftpd "$work/vsftpd.conf" >"$work/vsftpd.log" 2>&1 &
pids+=($!)
wait_port "$sport"
wait_port "$fport"

# the sftp client runs one batch command
sftp_peer() { echo "$1" | sftp -q -b - -P "$sport" -i "$work/client_key" -o StrictHostKeyChecking=no \
  -o UserKnownHostsFile=/dev/null -o BatchMode=yes "$user@127.0.0.1" >/dev/null; }
curl_peer() { curl -sS --user "$user:$ORV_BENCH_PASSWORD" "$@"; }
# A download of ours ends with the file flushed to disk (it is renamed into
# place only then); the peers' downloads are flushed too, inside their time.
synced() { local file=$1; shift; "$@" && sync "$file"; }

# ms of a command's whole run
time_ms() { local s e; s=$(date +%s%N); "$@" >/dev/null; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
median3() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
measure() {  # label ours-command... -- peer-command...
  local label=$1; shift
  local ours=() peer=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done; shift
  peer=("$@")
  local a=() b=()
  for _ in 1 2 3; do
    a+=("$(time_ms "${ours[@]}")")
    b+=("$(time_ms "${peer[@]}")")
  done
  local ma mb
  ma=$(median3 "${a[@]}"); mb=$(median3 "${b[@]}")
  printf '%-34s orvanel %7d ms   peer %7d ms   ratio %s\n' "$label" "$ma" "$mb" \
    "$(python3 -c "print(f'{$mb/max($ma,1):.2f}x')")"
}

S="sftp://$user@127.0.0.1:$sport$work/data"
F="ftp://$user@127.0.0.1:$fport"
echo "remote_transfer: ${size_mib} MiB file, ${files} files, loopback"
measure "SFTP download ${size_mib} MiB (sftp)" "$bin" download "$S/big.bin" "$work/local/down.bin" -- \
  synced "$work/local/peer_down.bin" sftp_peer "get $work/data/big.bin $work/local/peer_down.bin"
cmp "$work/local/down.bin" "$work/data/big.bin"
measure "SFTP upload ${size_mib} MiB (sftp)" "$bin" upload "$S/up.bin" "$work/local/big.bin" -- \
  sftp_peer "put $work/local/big.bin $work/data/peer_up.bin"
cmp "$work/data/up.bin" "$work/local/big.bin"
measure "FTP download ${size_mib} MiB (curl)" "$bin" download "$F/big.bin" "$work/local/down.bin" -- \
  synced "$work/local/peer_down.bin" curl_peer -o "$work/local/peer_down.bin" "ftp://127.0.0.1:$fport/big.bin"
cmp "$work/local/down.bin" "$work/data/big.bin"
measure "FTP upload ${size_mib} MiB (curl)" "$bin" upload "$F/up.bin" "$work/local/big.bin" -- \
  curl_peer -T "$work/local/big.bin" "ftp://127.0.0.1:$fport/peer_up.bin"
cmp "$work/data/up.bin" "$work/local/big.bin"
measure "SFTP list ${files} files (sftp ls -l)" "$bin" list "$S/many" -- \
  sftp_peer "ls -l $work/data/many"
measure "FTP list ${files} files (curl -l)" "$bin" list "$F/many" -- \
  curl_peer --list-only "ftp://127.0.0.1:$fport/many/"
