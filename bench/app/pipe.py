"""Instance pipe benchmark: `orvanel --send help` end to end (a whole second
start of the program), and 1,000 requests in a row over the socket."""
import glob
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAM = sys.argv[1]
work = tempfile.mkdtemp(prefix="orv-bench-pipe-")
runtime = os.path.join(work, "runtime")
os.makedirs(runtime, mode=0o700)
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(work, "data"),
           ORVANEL_DB=os.path.join(work, "bench.db"), ORVANEL_SKIP_START="1", ORVANEL_SKIP_UPDATES="1")
env.pop("ORVANEL_LANG", None)


def send_help():
    return subprocess.run([PROGRAM, "--send", "help"], env=env, capture_output=True).returncode == 0


server = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    deadline = time.time() + 60
    while not send_help():
        if time.time() > deadline:
            raise SystemExit("the program didn't answer")
        time.sleep(0.1)
    runs = []
    for _ in range(31):
        begun = time.perf_counter()
        if not send_help():
            raise SystemExit("--send help failed")
        runs.append((time.perf_counter() - begun) * 1000)
    med = statistics.median(runs)
    print(f"orvanel --send help, end to end: median {med:.1f} ms of {len(runs)} "
          f"(min {min(runs):.1f}, max {max(runs):.1f}; target under 50 ms: {'met' if med < 50 else 'missed'})")

    path = glob.glob(os.path.join(runtime, "orvanel-msg", "orvanel-*"))[0]
    count = 1000
    begun = time.perf_counter()
    for _ in range(count):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(path)
        s.sendall(b'["path"]\n')
        answer = b""
        while not answer.endswith(b"\n"):
            chunk = s.recv(8192)
            if not chunk:
                break
            answer += chunk
        s.close()
        if not answer.startswith(b'{"ok":true'):
            raise SystemExit(f"bad answer {answer!r}")
    took = time.perf_counter() - begun
    print(f"{count} requests over the socket, one after another: {took * 1000:.0f} ms, {count / took:.0f} requests/s")
finally:
    server.terminate()
    server.wait(30)
    shutil.rmtree(work, ignore_errors=True)
