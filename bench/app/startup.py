"""Start-up benchmark of the program under a private X server: the time from
exec to the main window's first frame against a bare Qt Quick window of the
same size from Qt's own `qml` runtime (alternating turns, medians), then the
resident memory with one window and what a second window adds. Both run with
a private session bus, as in a desktop session."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
TURNS = int(os.environ.get("ORV_BENCH_TURNS", "9"))
QML = "/usr/lib/qt6/bin/qml"
FRAME = re.compile(r"frame rendered", re.I)

work = tempfile.mkdtemp(prefix="orv-bench-start-")
bare = os.path.join(work, "bare.qml")
with open(bare, "w") as f:
    f.write('import QtQuick\nimport QtQuick.Window\n'
            'Window { width: 1360; height: 840; visible: true; color: "#F3F3F3" }\n')
runtime = os.path.join(work, "runtime")
os.makedirs(runtime, mode=0o700)


def start_xvfb():
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    with os.fdopen(r, "rb") as pipe:
        while not number.endswith(b"\n"):
            c = pipe.read(1)
            if not c:
                break
            number += c
    return proc, ":" + number.decode().strip()


def start_session_bus():
    """A private session bus, as a desktop session has: without one every Qt
    program starts a bus of its own through dbus-launch at start."""
    if not shutil.which("dbus-daemon"):
        return None, None
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    return proc, proc.stdout.readline().strip()


xvfb, display = start_xvfb()
bus, bus_address = start_session_bus()
env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
           XDG_DATA_HOME=os.path.join(work, "data"), ORVANEL_DB=os.path.join(work, "bench.db"),
           QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
env.pop("ORVANEL_LANG", None)
env.pop("QT_QUICK_BACKEND", None)
if bus_address:
    env["DBUS_SESSION_BUS_ADDRESS"] = bus_address


def first_frame(cmd):
    """Seconds from exec to the first frame; the process stays running."""
    begun = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in proc.stderr:
        if FRAME.search(line):
            took = time.perf_counter() - begun
            threading.Thread(target=lambda: [None for _ in proc.stderr], daemon=True).start()
            return took, proc
    raise SystemExit(f"no frame from {cmd}: exit {proc.wait()}")


def stop(proc):
    proc.terminate()
    proc.wait(30)


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


try:
    # One start makes the database; the timed starts open it as users do.
    t, p = first_frame([PROGRAM])
    stop(p)
    ours, peer = [], []
    for turn in range(TURNS):
        for who in ((0, 1) if turn % 2 == 0 else (1, 0)):
            t, p = first_frame([PROGRAM] if who == 0 else [QML, bare])
            (ours if who == 0 else peer).append(t * 1000)
            stop(p)
    o, q = statistics.median(ours), statistics.median(peer)
    print(f"start to first frame, medians of {TURNS}: orvanel {o:.0f} ms | qml runtime bare window {q:.0f} ms | "
          f"ratio {o / q:.2f}x (target at most 2.5x and under 500 ms: "
          f"{'met' if o / q <= 2.5 and o < 500 else 'missed'})")

    # Memory: one window, then a second one from --open-window.
    t, p = first_frame([PROGRAM])
    time.sleep(2)
    one = rss_mb(p.pid)
    subprocess.run([PROGRAM, "--open-window"], env=env, check=True, capture_output=True)
    time.sleep(2)
    two = rss_mb(p.pid)
    stop(p)
    t, b = first_frame([QML, bare])
    time.sleep(2)
    bare_mb = rss_mb(b.pid)
    stop(b)
    print(f"resident memory: one window {one:.1f} MB (target under 150 MB: {'met' if one < 150 else 'missed'}) | "
          f"a second window adds {two - one:.1f} MB | bare qml window {bare_mb:.1f} MB")
finally:
    xvfb.terminate()
    xvfb.wait()
    if bus:
        bus.terminate()
        bus.wait()
    shutil.rmtree(work, ignore_errors=True)
