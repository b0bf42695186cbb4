#!/usr/bin/env python3
"""Transfers and listings of the remote connections against the standard
clients, on servers started here on 127.0.0.1 (run as root: the servers sign
in an unprivileged test account, made when missing, shared with the tests):
512 MiB download and upload over SFTP (against OpenSSH's sftp) and FTP
(against curl), and a 30,000-file listing over each. Each repeat is a whole
process, sign-in included, for both sides; a run holds as many repeats (the
same for both) as make the quicker side's run last most of a second. Our
downloads end with the file
flushed to disk before it is renamed into place, so the peers' downloads are
flushed inside their time too. Checked first: every transfer gives the same
bytes and every listing the same count of names."""
import filecmp
import os
import signal
import socket
import subprocess
import sys
import time
from pathlib import Path

from benchlib import Bench, Cmd, repeats_for, run, series, take_turns, test_account

SIZE_MIB = int(os.environ.get("ORV_BENCH_MIB", 512))
FILES = int(os.environ.get("ORV_BENCH_FILES", 30_000))
USER = "orvtest"

if os.geteuid() != 0:
    sys.exit("remote_transfer: needs root for the test servers")


def repeated(*cmds):
    """The commands each run n times in a row (a new process, sign-in
    included, each time): gives f(n) for repeats_for."""
    return lambda n: [Cmd(c.label, series([c.argv] * n), env=c.env) for c in cmds]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port):
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError(f"no server on port {port}")


with Bench("remote_transfer") as b:
    servers = []
    try:
        work = b.work
        work.chmod(0o755)
        password = test_account(USER)
        data, empty, local = work / "data", work / "empty", work / "local"
        (data / "many").mkdir(parents=True)
        empty.mkdir()
        local.mkdir()
        with open(data / "big.bin", "wb") as f:
            for _ in range(SIZE_MIB // 64):
                f.write(os.urandom(64 << 20))
        for i in range(FILES):
            (data / "many" / f"file_{i:05}.txt").touch()
        run(["chown", "-R", USER, data])
        run(["cp", data / "big.bin", local / "big.bin"])

        # sshd with sftp-server, a host key and a key for the sftp client
        Path("/run/sshd").mkdir(exist_ok=True)
        run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", work / "host_ed25519"])
        run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", work / "client_key"])
        run(["cp", work / "client_key.pub", work / "authorized_keys"])
        sport = free_port()
        (work / "sshd_config").write_text(f"""Port {sport}
ListenAddress 127.0.0.1
HostKey {work}/host_ed25519
PidFile {work}/sshd.pid
AuthorizedKeysFile {work}/authorized_keys
StrictModes no
PasswordAuthentication yes
KbdInteractiveAuthentication no
UsePAM no
Subsystem sftp /usr/lib/openssh/sftp-server
LogLevel ERROR
""")
        servers.append(subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", work / "sshd_config"],
                                        stderr=open(work / "sshd.log", "w"), start_new_session=True))
        fingerprint = run(["ssh-keygen", "-l", "-E", "sha256", "-f", work / "host_ed25519.pub"],
                          capture_output=True, text=True).stdout.split()[1]
        fport = free_port()
        (work / "vsftpd.conf").write_text(f"""listen=YES
listen_address=127.0.0.1
listen_port={fport}
background=NO
anonymous_enable=NO
local_enable=YES
write_enable=YES
chroot_local_user=YES
allow_writeable_chroot=YES
local_root={data}
secure_chroot_dir={empty}
pam_service_name=vsftpd
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
xferlog_enable=NO
use_localtime=NO
""")
        servers.append(subprocess.Popen(["/usr/sbin/vsftpd", work / "vsftpd.conf"],
                                        stdout=open(work / "vsftpd.log", "w"), stderr=subprocess.STDOUT,
                                        start_new_session=True))
        wait_port(sport)
        wait_port(fport)

        env = {"ORV_BENCH_PASSWORD": password, "ORV_BENCH_FINGERPRINT": fingerprint}
        client = b.bin("remote_client")
        S = f"sftp://{USER}@127.0.0.1:{sport}{data}"
        F = f"ftp://{USER}@127.0.0.1:{fport}"
        sftp_args = ["-P", str(sport), "-i", str(work / "client_key"), "-o",
                "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null", "-o", "BatchMode=yes",
                f"{USER}@127.0.0.1"]
        curl = ["curl", "-sS", "--user", f"{USER}:{password}"]

        def sftp(name, command):
            """sftp running `command` from a batch file (not stdin: a run may
            start it several times)."""
            path = work / name
            path.write_text(command + "\n")
            return ["sftp", "-q", "-b", path] + sftp_args

        def synced(argv, file):
            return ["sh", "-c", '"$@" && sync "$0"', str(file)] + [str(a) for a in argv]

        down, peer_down = local / "down.bin", local / "peer_down.bin"
        cases = [
            ("SFTP download", Cmd("ours", [client, "download", f"{S}/big.bin", down], env=env),
             Cmd("sftp", synced(sftp("get", f"get {data}/big.bin {peer_down}"), peer_down)),
             (down, peer_down), data / "big.bin"),
            ("SFTP upload", Cmd("ours", [client, "upload", f"{S}/up.bin", local / "big.bin"], env=env),
             Cmd("sftp", sftp("put", f"put {local}/big.bin {data}/peer_up.bin")),
             (data / "up.bin", data / "peer_up.bin"), local / "big.bin"),
            ("FTP download", Cmd("ours", [client, "download", f"{F}/big.bin", down], env=env),
             Cmd("curl", synced(curl + ["-o", peer_down, f"ftp://127.0.0.1:{fport}/big.bin"], peer_down)),
             (down, peer_down), data / "big.bin"),
            ("FTP upload", Cmd("ours", [client, "upload", f"{F}/up.bin", local / "big.bin"], env=env),
             Cmd("curl", curl + ["-T", local / "big.bin", f"ftp://127.0.0.1:{fport}/peer_up.bin"]),
             (data / "up.bin", data / "peer_up.bin"), local / "big.bin"),
        ]
        for label, ours, peer, outputs, source in cases:
            ours.run()
            peer.run()
            for out in outputs:
                b.check(filecmp.cmp(out, source, shallow=False), f"{label}: {out.name} holds the same bytes")
            n = repeats_for(repeated(ours, peer))
            t = take_turns(repeated(ours, peer)(n))
            b.figure(f"{label} {SIZE_MIB} MiB", t["ours"], t[peer.label], target=1.1, per=n,
                     note="target: at least 0.9× the peer's speed")

        # The names each side lists. sftp's batch mode echoes each command
        # ("sftp> ls -l ...") before its answer; `ls -l` of a path gives each path last.
        def sftp_names(out):
            return {line.split()[-1].rsplit("/", 1)[-1] for line in out.decode().splitlines()
                    if line.strip() and not line.startswith("sftp>")}

        def curl_names(out):
            return {line.strip() for line in out.decode().splitlines() if line.strip()}

        want = {f"file_{i:05}.txt" for i in range(FILES)}
        listings = [
            ("SFTP listing", f"{S}/many",
             Cmd("sftp ls -l", sftp("ls", f"ls -l {data}/many")), sftp_names),
            ("FTP listing", f"{F}/many",
             Cmd("curl -l", curl + ["--list-only", f"ftp://127.0.0.1:{fport}/many/"]), curl_names),
        ]
        for label, address, peer, names in listings:
            run([client, "list", address, work / "names"], env={**os.environ, **env}, capture_output=True)
            mine = set((work / "names").read_text().splitlines())
            b.check_equal(mine, want, f"{label}: every name listed, nothing else")
            b.check_equal(names(peer.output(work / "p")), want, f"{label}: the peer lists the same names")
            ours = Cmd("ours", [client, "list", address], env=env)
            n = repeats_for(repeated(ours, peer))
            t = take_turns(repeated(ours, peer)(n))
            b.figure(f"{label}, {FILES:,} files", t["ours"], t[peer.label], per=n)
    finally:
        for s in servers:
            try:
                os.killpg(s.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
