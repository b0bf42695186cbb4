#!/usr/bin/env python3
"""A server folder of 10,000 files opened in the program's window, until its
rows are applied (the `total` of the listing's ORVANEL_TIMING line: connect,
sign-in, read, format and applying the rows), against OpenSSH's `sftp`
running `ls -l` on it and `curl` reading its full listing (the LIST command
asked for by name: every line with its size and time, not the names alone
that NLST or --list-only give). Each turn is a new program under a private
X server whose start folder is the server folder, and a whole process of the
peer, sign-in included on both sides, the two taken in turn (which goes
first alternating): SFTP with a key (a saved site of the program), FTP
anonymous. Checked first: the peer's listing gives every name with its size.
Run as root: the servers sign in an unprivileged test account."""
import os
import re
import signal
import socket
import statistics
import subprocess
import sys
import time
import uuid
from pathlib import Path

from benchlib import Bench, Cmd, Timing, run, test_account

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "app"))
from xscreen import start_xvfb  # noqa: E402

FILES = int(os.environ.get("ORV_BENCH_FILES", 10_000))
TURNS = max(5, int(os.environ.get("ORV_BENCH_TURNS", "7")))
USER = "orvtest"
# Ours against the peer: SFTP within 1.5 times `sftp`, FTP within 1.2 times curl.
TARGETS = {"SFTP folder": 1.5, "FTP folder": 1.2}

if os.geteuid() != 0:
    sys.exit("remote_window: needs root for the test servers")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port):
    for _ in range(400):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError(f"no server on port {port}")



def windows_path(path):
    """The program's spelling of a host path (the disk C: is the host's /)."""
    return "C:" + str(path).replace("/", "\\")


def long_listing(out):
    """{name: size} of the lines of an `ls -l` style listing."""
    found = {}
    for line in out.splitlines():
        fields = line.split(None, 8)
        if len(fields) == 9 and fields[0].startswith("-"):
            found[fields[8].rsplit("/", 1)[-1]] = int(fields[4])
    return found


def seconds(text):
    value, unit = re.match(r"([\d.]+)(s|ms|µs|ns)", text).groups()
    return float(value) * {"s": 1, "ms": 1e-3, "µs": 1e-6, "ns": 1e-9}[unit]


with Bench("remote_window") as b:
    procs = []
    try:
        work = b.work
        work.chmod(0o755)
        test_account(USER)
        data, empty = work / "data", work / "empty"
        (data / "many").mkdir(parents=True)
        empty.mkdir()
        sizes = {f"file_{i:05}.txt": i % 97 for i in range(FILES)}
        for name, size in sizes.items():
            (data / "many" / name).write_bytes(b"x" * size)
        run(["chown", "-R", USER, data])

        # sshd: the account signs in with a key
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
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
Subsystem sftp /usr/lib/openssh/sftp-server
LogLevel ERROR
""")
        procs.append(subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", work / "sshd_config"],
                                      stderr=open(work / "sshd.log", "w"), start_new_session=True))
        fingerprint = run(["ssh-keygen", "-l", "-E", "sha256", "-f", work / "host_ed25519.pub"],
                          capture_output=True, text=True).stdout.split()[1]
        # vsftpd: anonymous visitors read the data folder
        fport = free_port()
        (work / "vsftpd.conf").write_text(f"""listen=YES
listen_address=127.0.0.1
listen_port={fport}
background=NO
anonymous_enable=YES
no_anon_password=YES
anon_root={data}
ftp_username=ftp
local_enable=NO
write_enable=NO
allow_writeable_chroot=YES
secure_chroot_dir={empty}
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
xferlog_enable=NO
use_localtime=NO
""")
        procs.append(subprocess.Popen(["/usr/sbin/vsftpd", work / "vsftpd.conf"],
                                      stdout=open(work / "vsftpd.log", "w"), stderr=subprocess.STDOUT,
                                      start_new_session=True))
        wait_port(sport)
        wait_port(fport)

        xvfb, display = start_xvfb()
        procs.append(xvfb)
        program = str(b.bin_dir.parent / "src" / "app" / "orvanel")
        runtime = work / "runtime"
        runtime.mkdir(mode=0o700)
        (work / "home").mkdir()
        db = work / "bench.db"
        timing = work / "timing.log"
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=str(runtime),
                   XDG_DATA_HOME=str(work / "xdg-data"), XDG_CACHE_HOME=str(work / "cache"), HOME=str(work / "home"),
                   ORVANEL_DB=str(db), ORVANEL_TIMING=str(timing), ORVANEL_SKIP_UPDATES="1",
                   ORVANEL_SKIP_START="1", ORVANEL_SKIP_TIPS="1", TZ="UTC",
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/orvanel-bench-bus")
        for k in ("ORVANEL_LANG", "QT_QUICK_BACKEND"):
            env.pop(k, None)

        parts = []  # (read, apply) of each listing line taken

        def open_in_window(address):
            """A new program whose start folder is the address: the total of its listing's line, and the
            program's peak memory (KB) by then."""
            before = timing.read_text().splitlines() if timing.exists() else []
            proc = subprocess.Popen([program, address], env=env, stdout=subprocess.DEVNULL,
                                    stderr=open(work / "program.log", "w"))
            try:
                end = time.time() + 120
                while time.time() < end:
                    now = timing.read_text().splitlines() if timing.exists() else []
                    new = [line for line in now[len(before):] if line.startswith(address.rstrip("/"))]
                    if new:
                        fields = new[0].split("\t")
                        b.check_equal(fields[1], f"{FILES} items", f"{address}: every name listed")
                        parts.append((seconds(fields[3]), seconds(fields[4])))
                        with open(f"/proc/{proc.pid}/status") as status:
                            peak = int(re.search(r"VmHWM:\s+(\d+)", status.read()).group(1))
                        return seconds(fields[2]), peak
                    if proc.poll() is not None:
                        raise SystemExit(f"remote_window: the program ended ({proc.returncode})")
                    time.sleep(0.01)
                subprocess.run(["import", "-display", display, "-window", "root", str(work.parent / "remote_window.png")])
                shown = timing.read_text() if timing.exists() else ""
                raise SystemExit(f"remote_window: no listing of {address}:\n{shown}\n"
                                 f"{(work / 'program.log').read_text()[-2000:]}")
            finally:
                proc.terminate()
                try:
                    proc.wait(20)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()

        # The first start makes the store; then the SFTP server's key and a saved site with the key file.
        open_in_window(f"ftp://127.0.0.1:{fport}/many")
        now_ms = int(time.time() * 1000)
        sql = (f"INSERT INTO ftp_known_hosts (host, port, key_type, fingerprint_sha256, created_at, updated_at) "
               f"VALUES ('127.0.0.1', {sport}, 'ssh-ed25519', '{fingerprint}', {now_ms}, {now_ms});"
               f"INSERT INTO ftp_sites (id, name, protocol, host, port, username, auth, key_path, initial_dir, "
               f"passive, created_at, updated_at) VALUES ('{uuid.uuid4()}', 'bench', 'sftp', '127.0.0.1', {sport}, "
               f"'{USER}', 'key', '{windows_path(work / 'client_key')}', '', 'inherit', {now_ms}, {now_ms});")
        run(["sqlite3", db, sql])

        (work / "sftp_batch").write_text(f"ls -l {data}/many\n")
        sftp = ["sftp", "-q", "-b", "-", "-P", str(sport), "-i", str(work / "client_key"), "-o",
                "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null", "-o", "BatchMode=yes",
                f"{USER}@127.0.0.1"]
        curl = ["curl", "-sS", "--request", "LIST", f"ftp://127.0.0.1:{fport}/many/"]
        cases = [
            ("SFTP folder", f"sftp://{USER}@127.0.0.1:{sport}{data}/many",
             Cmd("sftp ls -l", sftp, stdin=work / "sftp_batch")),
            ("FTP folder", f"ftp://127.0.0.1:{fport}/many", Cmd("curl LIST", curl)),
        ]
        for label, address, peer_cmd in cases:
            ours, peer = Timing("ours"), Timing(peer_cmd.label)
            listing = peer_cmd.output(work / "peer.out").decode(errors="replace")
            b.check_equal(long_listing(listing), sizes, f"{label}: the peer lists every name with its size")
            open_in_window(address)  # warm: the page cache and the program's files
            parts.clear()
            for k in range(TURNS):
                if k % 2:
                    peer.add(*peer_cmd.measure())
                    ours.add(*open_in_window(address))
                else:
                    ours.add(*open_in_window(address))
                    peer.add(*peer_cmd.measure())
            # Where our time went: the worker's read (connect, sign-in, listing, rows made) and the apply.
            read = statistics.median(p[0] for p in parts)
            apply = statistics.median(p[1] for p in parts)
            b.figure(f"{label}, {FILES:,} files until its rows are applied", ours, peer, target=TARGETS[label],
                     note="each turn a new program (connect and sign-in included) and a whole peer process; "
                          f"ours: read {read * 1000:.0f} ms + apply {apply * 1000:.0f} ms")
    finally:
        for p in procs:
            try:
                if p.args[0] == "Xvfb":
                    p.terminate()
                else:
                    os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
