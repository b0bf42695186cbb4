#!/usr/bin/env python3
"""50,000 files of 4 KiB (50 folders of 1,000) copied through the window, with
the jobs bar and the progress card shown, against the same copy job run
headless by jobs_run (the runner of copy_small), taking turns on the same
disk. The program runs under a private X server with one display on the
folder that holds the source and the other on the destination; each turn
selects everything and runs the command copy.other through the instance
pipe. Both sides are timed the same way, from the job's queueing to its end
without a sync: ours from the job's row in the program's store (its
created_at and finished_at), the peer's by its own clock. Before each side's
turn its previous copy is removed and every disk flushed. Targets: at least
0.95x the headless throughput (time ratio at most 1.053), and a 95th
percentile of the frames' render times during the copies under 33 ms (the
scene graph's timing log, basic render loop).
Checked before a figure: both copies of the last turn hold the same files
with the same bytes as the source, and the window's copy ended as done."""
import datetime
import os
import re
import shutil
import sqlite3
import subprocess
import threading
import time

from benchlib import Bench, CheckFailed, Cmd, Timing, tree_digest, turns_wanted

import sys  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "app"))
from xscreen import start_xvfb  # noqa: E402

STAMP = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d\d\d) .*rendered.* in (\d+)ms")


def win(host):
    return "C:" + str(host).replace("/", "\\")


def now_of_day():
    t = datetime.datetime.utcnow()
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6



with Bench("jobs_window") as b:
    program = str(b.bin_dir.parent / "src" / "app" / "orvanel")
    holder, dest, peer_dest = b.work / "from", b.work / "to", b.work / "to-peer"
    src = holder / "src"
    block = os.urandom(4096)
    for d in range(50):
        folder = src / f"d{d:02}"
        folder.mkdir(parents=True)
        for i in range(1000):
            (folder / f"f{i:04}.dat").write_bytes(block)
    dest.mkdir()
    peer_dest.mkdir()
    runtime = b.work / "runtime"
    runtime.mkdir(mode=0o700)
    (b.work / "home").mkdir()
    db = b.work / "window.db"

    xvfb, display = start_xvfb("1600x1000x24")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=str(runtime),
               XDG_DATA_HOME=str(b.work / "data"), XDG_CACHE_HOME=str(b.work / "cache"), HOME=str(b.work / "home"),
               ORVANEL_DB=str(db), ORVANEL_SKIP_UPDATES="1", ORVANEL_SKIP_START="1", ORVANEL_SKIP_TIPS="1",
               QSG_RENDER_LOOP="basic", QSG_RENDER_TIMING="1",
               QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true",
               QT_MESSAGE_PATTERN="%{time HH:mm:ss.zzz} %{message}", TZ="UTC")
    for name in ("ORVANEL_LANG", "QT_QUICK_BACKEND"):
        env.pop(name, None)

    frames = []  # (second of the day, render milliseconds)

    def read_log(stream):
        for line in stream:
            m = STAMP.match(line)
            if m:
                h, mi, s, ms = m.groups()
                frames.append((int(h) * 3600 + int(mi) * 60 + float(s), int(ms)))

    def send(*words):
        subprocess.run([program, "--send", *words], env=env, check=True, capture_output=True, timeout=120)

    def wait_for(cond, what, timeout=600):
        end = time.time() + timeout
        while time.time() < end:
            v = cond()
            if v:
                return v
            time.sleep(0.02)
        raise CheckFailed(f"timed out: {what}")

    def copy_rows():
        with sqlite3.connect(f"file:{db}?mode=ro", uri=True, timeout=30) as c:
            return c.execute("SELECT created_at, finished_at, state FROM jobs WHERE kind = 'copy' "
                             "ORDER BY created_at").fetchall()

    def fresh(out):
        shutil.rmtree(out / "src", ignore_errors=True)
        for old in b.work.glob("store.db*"):
            old.unlink()
        os.sync()

    proc = subprocess.Popen([program, "--second", win(dest), win(holder)], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, errors="replace")
    threading.Thread(target=read_log, args=(proc.stderr,), daemon=True).start()
    ours = Timing("copy in the window")
    frame_ms = []

    def window_turn():
        fresh(dest)
        before = len(copy_rows())
        send("run", "select.all")
        started = now_of_day()
        send("run", "copy.other")
        rows = wait_for(lambda: (r := copy_rows()) and len(r) > before and r[-1][2] in ("done", "failed", "aborted")
                        and r, "the window's copy")
        ended = now_of_day()
        created, finished, state = rows[-1]
        if state != "done":
            raise CheckFailed(f"the window's copy ended {state}")
        ours.times.append((finished - created) / 1000)
        with open(f"/proc/{proc.pid}/status") as f:
            ours.rss_kb.append(int(re.search(r"VmHWM:\s+(\d+)", f.read()).group(1)))
        frame_ms.extend(ms for t, ms in list(frames) if started <= t <= ended)

    try:
        wait_for(lambda: subprocess.run([program, "--send", "path"], env=env, capture_output=True,
                                        timeout=120).returncode == 0, "the window", timeout=120)
        time.sleep(1.0)
        peer_cmd = Cmd("headless copy job", [b.bin("jobs_run"), b.work / "store.db", "copy", src, peer_dest],
                       prepare=lambda: fresh(peer_dest), own_time=r"^seconds ([0-9.]+)$")
        peer = Timing(peer_cmd.label)
        # One untimed run of each, then turns in alternating order.
        window_turn()
        ours.times.clear()
        frame_ms.clear()
        peer_cmd.run()
        def peer_turn():
            seconds, rss = peer_cmd.run()
            peer.times.append(seconds)
            peer.rss_kb.append(rss)

        for k in range(turns_wanted(7)):
            sides = [window_turn, peer_turn]
            for side in (sides if k % 2 == 0 else sides[::-1]):
                side()
        want = tree_digest(src)
        b.check_equal(tree_digest(dest / "src"), want, "the window's copy holds the same files")
        b.check_equal(tree_digest(peer_dest / "src"), want, "the headless copy holds the same files")
        b.check(len(frame_ms) > 0, "frames were drawn during the copies")
        b.figure("50,000 files of 4 KiB through the window", ours, peer, target=1.053,
                 rate=(50_000 * 4096, "B"), note="bar and card shown")
        frame_ms.sort()
        p95 = frame_ms[min(len(frame_ms) - 1, int(0.95 * len(frame_ms)))]
        b.say(f"frame render times during the copies: p95 {p95} ms, longest {frame_ms[-1]} ms over "
              f"{len(frame_ms)} frames (target p95 under 33 ms: {'met' if p95 < 33 else 'MISSED'})")
        frames_timing = Timing("frame render p95")
        frames_timing.times.append(p95 / 1000)
        b.figure("frame render time p95 during the copies", frames_timing,
                 note=f"{len(frame_ms)} frames; target under 33 ms: {'met' if p95 < 33 else 'MISSED'}", latency=True)
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
        xvfb.terminate()
