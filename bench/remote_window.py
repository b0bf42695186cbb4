#!/usr/bin/env python3
"""A server folder of 10,000 files opened in the program's window as the user
opens it: the address typed into the path box (Ctrl+L) of a program that
shows a small local folder, and Return pressed. The clock runs from the
Return to the first frame drawn after the listing's rows were applied, read
from the X server's reports of drawing (as the start-up benchmark reads its
frames), against OpenSSH's `sftp` running `ls -l` on it and `curl` reading
its full listing (the LIST command asked for by name: every line with its
size and time, not the names alone that NLST or --list-only give), each a
whole process. Each turn is a new program under a private X server (so
that connect and sign-in are in every turn, as in the peer's), the two
sides taken in turn (which goes first alternating): SFTP with a key (a
saved site of the program), FTP anonymous. When the rows were applied is
seen from the listing's ORVANEL_TIMING line, the moment it is written (the
read and the apply it gives are printed beside: where our time went).
Checked first: the peer's listing gives every name with its size, and
every turn's line lists every file.
Run as root: the servers sign in an unprivileged test account."""
import ctypes
import os
import re
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time
import uuid
from pathlib import Path

from benchlib import Bench, Cmd, Timing, run, stop_process, test_account

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "app"))
from xscreen import Input, Screen, start_xvfb, wait_still as still_screen  # noqa: E402

FILES = int(os.environ.get("ORV_BENCH_FILES", 10_000))
TURNS = max(5, int(os.environ.get("ORV_BENCH_TURNS", "7")))
USER = "orvtest"
# Ours against the peer: SFTP within 1.5 times `sftp`, FTP within 1.2 times curl.
TARGETS = {"SFTP folder": 1.5, "FTP folder": 1.2}
# The screen unchanged this long: the window is still (before the address is typed, and before Return).
QUIET = 0.5
IN_MODIFY = 0x2
# Nothing drawn this long once the address is typed (the caret blinks every half second): Return is pressed.
TYPED_QUIET = 0.2
# A turn's Return comes at least this long after the program's start.
REST = 2.5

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


class Appends:
    """The moments a file was written to (inotify, read on a thread of its own)."""

    def __init__(self, path):
        Path(path).touch()
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(0)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, os.fsencode(path), IN_MODIFY) < 0:
            raise RuntimeError(f"inotify: errno {ctypes.get_errno()}")
        self.lock = threading.Lock()
        self.times = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                os.read(self.fd, 4096)
            except OSError:
                return
            t = time.perf_counter()
            with self.lock:
                self.times.append(t)

    def first_since(self, begun):
        with self.lock:
            return next((t for t in self.times if t >= begun), None)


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

        start_folder = work / "start"
        start_folder.mkdir()
        (start_folder / "a.txt").write_text("a")
        screen = Screen(display)
        keys = Input(display)
        appends = Appends(timing)
        parts = []  # (to the timing line, the read, the apply) of each turn

        def wait_still(begun, proc, patience=60):
            """Until the screen has been unchanged, and the program idle, for QUIET since a drawing after
            `begun`."""
            if still_screen(screen, begun, [proc.pid], QUIET, patience, maps_wanted=0) is None:
                raise SystemExit("remote_window: the window never came to rest")

        def quiet_since(begun):
            """Until nothing was drawn for TYPED_QUIET (drawings after `begun`; the path box's caret
            blinks)."""
            end = time.perf_counter() + 60
            while time.perf_counter() < end:
                draws = [t for t, k in screen.since(begun) if k == "draw"]
                last = draws[-1] if draws else begun
                if time.perf_counter() - last >= TYPED_QUIET:
                    return
                time.sleep(0.02)
            raise SystemExit("remote_window: the window never came to rest")

        def lines_for(address):
            now = timing.read_text().splitlines() if timing.exists() else []
            return [line for line in now if line.startswith(address.rstrip("/") + "\t")]

        def open_in_window(address):
            """A new program on the start folder; once its window is still, the address typed into its path
            box and Return pressed: seconds from the Return to the first frame drawn after the listing's
            timing line was written, and the program's peak memory (KB) by then."""
            before = len(lines_for(address))
            begun = time.perf_counter()
            proc = subprocess.Popen([program, str(start_folder)], env=env, stdout=subprocess.DEVNULL,
                                    stderr=open(work / "program.log", "w"))
            try:
                end = time.time() + 120
                while not lines_for(windows_path(start_folder)) or not screen.since(begun):
                    if proc.poll() is not None or time.time() > end:
                        raise SystemExit(f"remote_window: the program didn't show its start folder "
                                         f"({proc.poll()})\n{(work / 'program.log').read_text()[-2000:]}")
                    time.sleep(0.02)
                wait_still(begun, proc)
                # Past the window's last opening stage (1.5 s after it shows), as a
                # user types some time after the start.
                time.sleep(max(0.0, begun + REST - time.perf_counter()))
                window = next((w for w in keys.top_windows() if w.get_wm_name() and "Orvanel" in
                               str(w.get_wm_name())), None) or keys.top_windows()[-1]
                keys.focus(window)
                typed = time.perf_counter()
                keys.chord("Control_L", "l")
                subprocess.run(["xdotool", "type", "--delay", "2", address], env=env, check=True)
                quiet_since(typed)
                pressed = time.perf_counter()
                keys.key("Return")
                while len(lines_for(address)) == before:
                    if proc.poll() is not None:
                        raise SystemExit(f"remote_window: the program ended ({proc.returncode})")
                    if time.time() > end:
                        subprocess.run(["import", "-display", display, "-window", "root",
                                        str(work.parent / "remote_window.png")])
                        raise SystemExit(f"remote_window: no listing of {address}:\n{timing.read_text()}\n"
                                         f"{(work / 'program.log').read_text()[-2000:]}")
                    time.sleep(0.005)
                fields = lines_for(address)[before].split("\t")
                b.check_equal(fields[1], f"{FILES} items", f"{address}: every name listed")
                written = appends.first_since(pressed)
                while written is None and time.time() < end:
                    time.sleep(0.005)
                    written = appends.first_since(pressed)
                shown = None
                while shown is None and time.time() < end:
                    shown = next((t for t, k in screen.since(written) if k == "draw"), None)
                    time.sleep(0.005)
                if shown is None:
                    raise SystemExit(f"remote_window: no frame after the rows of {address}")
                parts.append((written - pressed, seconds(fields[3]), seconds(fields[4])))
                with open(f"/proc/{proc.pid}/status") as status:
                    peak = int(re.search(r"VmHWM:\s+(\d+)", status.read()).group(1))
                return shown - pressed, peak
            finally:
                stop_process(proc)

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
            # Where our time went: to the rows applied (the timing line written), and the program's own
            # span of the read and the apply within it.
            to_line = statistics.median(p[0] for p in parts)
            start = statistics.median(p[0] - p[1] - p[2] for p in parts)
            read = statistics.median(p[1] for p in parts)
            apply = statistics.median(p[2] for p in parts)
            b.figure(f"{label}, {FILES:,} files, from Return in the path box to the frame showing its rows", ours,
                     peer, target=TARGETS[label], latency=True,
                     note="each turn a new program (connect and sign-in included) and a whole peer process; "
                          f"ours (medians): rows applied {to_line * 1000:.0f} ms after the Return (the read started "
                          f"{start * 1000:.0f} ms after it, read and made into rows in {read * 1000:.0f} ms, applied in "
                          f"{apply * 1000:.1f} ms), the frame {statistics.median(ours.times) * 1000 - to_line * 1000:.0f} ms later")
    finally:
        for p in procs:
            try:
                if p.args[0] == "Xvfb":
                    p.terminate()
                else:
                    os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
