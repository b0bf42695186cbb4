"""Opening a saved layout of four windows, ten tabs each, in the running
program, against the program's start from those windows, under a private X
server.

The X server's damage reports say when anything is drawn. Ours: from the exec
of `--send layout Desk` to the last drawing before the screen stays unchanged
for a second, once the layout's four windows are mapped (every window showing
its active folder, everything settled). The peer: the program's start, exec
to the same still screen, with one of the layout's windows as its last
session (the last session holds one window and a start opens that one; the
four windows take turns). Two figures: the layout against one such start, and
against four of them, which is what starting onto the same four windows takes
when each start opens one. The sides take turns (the order alternating),
every run is kept: medians with their smallest and largest, the paired ratios
and the load average."""
import json
import os
import sqlite3
import subprocess
import sys
import time

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(ROOT, "bench"))
import benchlib  # noqa: E402
from folders import make_folder  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xscreen import Input, Screen, program_env, start_session_bus, start_xvfb, stop, wait_still  # noqa: E402

WINDOWS, TABS = 4, 10
ITEMS = int(os.environ.get("ORV_BENCH_LAYOUT_ITEMS", "300"))
# Four windows of 940 x 510 tiling the 1920 x 1080 screen.
PLACES = [(0, 0), (960, 0), (0, 560), (960, 560)]
W, H = 940, 510
QUIET = 1.0
PATIENCE = 120.0


def windows_path(host):
    return "C:" + host.replace("/", "\\")


def session(folders, place, current):
    x, y = place
    return {"panes": [{"tabs": [{"path": windows_path(f)} for f in folders], "current": current}],
            "active": 0, "vertical": False, "tree_visible": True, "width": W, "height": H, "x": x, "y": y,
            "maximized": False}


def put(db, sql, *args):
    with sqlite3.connect(db) as c:
        c.execute(sql, args)


def put_setting(db, key, value):
    now = int(time.time() * 1000)
    put(db, "INSERT OR REPLACE INTO settings (key, value, created_at, updated_at) VALUES (?, ?, ?, ?)", key,
        json.dumps(value), now, now)


def put_last_session(db, s):
    with sqlite3.connect(db) as c:
        if c.execute("UPDATE layouts SET snapshot = ? WHERE kind = 'last_session'", (json.dumps(s),)).rowcount == 0:
            raise benchlib.CheckFailed("the store has no last session to replace")


def still(begun, maps_wanted, proc=None):
    """Waits for maps_wanted windows mapped since begun and then a screen
    unchanged, and the program idle, for QUIET; gives the seconds from begun
    to the still moment (the later of the last drawing and the program's
    last busy span)."""
    def alive():
        if proc is not None and proc.poll() is not None:
            raise benchlib.CheckFailed(f"the program ended with {proc.returncode} before its window was still")

    got = wait_still(screen, begun, [proc.pid] if proc is not None else [], QUIET, PATIENCE, maps_wanted, alive)
    if got is None:
        maps = [t for t, k in screen.since(begun) if k == "map"]
        raise benchlib.CheckFailed(f"{len(maps)} of {maps_wanted} windows mapped, no still screen "
                                   f"within {PATIENCE:.0f} s")
    return got[2] - begun


def start(env):
    """Starts the program; gives (seconds from exec to its still window, the process)."""
    begun = time.perf_counter()
    proc = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return still(begun, 1, proc), proc
    except benchlib.CheckFailed:
        stop(proc)
        raise


def active_path(env):
    """The folder the running copy's active window shows."""
    out = subprocess.run([PROGRAM, "--send", "path"], env=env, capture_output=True, text=True, timeout=60)
    return out.stdout.strip()


with benchlib.Bench("layout_open") as bench:
    work = str(bench.work)
    layout_folders = []
    for w in range(WINDOWS):
        row = []
        for t in range(TABS):
            folder = os.path.join(work, "folders", f"w{w}", f"tab{t}")
            make_folder(folder, count=ITEMS, folders=ITEMS // 25, seed=w * TABS + t)
            row.append(folder)
        layout_folders.append(row)
    start_folder = os.path.join(work, "folders", "start")
    os.makedirs(start_folder)
    # The active tab of each window is its last one, so a window's start shows
    # a folder that isn't its first.
    sessions = [session(layout_folders[w], PLACES[w], TABS - 1) for w in range(WINDOWS)]
    # The window the program starts with before it opens the layout.
    first = session([start_folder], (480, 270), 0)

    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    db = os.path.join(work, "bench.db")
    xvfb, display = start_xvfb()
    env = program_env(work, display, runtime, ORVANEL_DB=db)
    bus, bus_address = start_session_bus(env)
    if bus_address:
        env["DBUS_SESSION_BUS_ADDRESS"] = bus_address
    try:
        screen = Screen(display)
        # The pointer in the screen's corner, away from every window.
        Input(display).move(1919, 1079)
        # One untimed start makes the store and its last session; the layout and
        # the sessions are then written into it as the program stores them.
        stop(start(env)[1])
        put_setting(db, "layouts", [{"name": "Desk", "windows": sessions}])
        put_setting(db, "layouts.replace", False)

        def ours():
            put_last_session(db, first)
            _, proc = start(env)
            try:
                begun = time.perf_counter()
                sent = subprocess.run([PROGRAM, "--send", "layout", "Desk"], env=env, capture_output=True,
                                      text=True, timeout=60)
                if sent.returncode != 0:
                    raise benchlib.CheckFailed(f"--send layout Desk: {sent.stdout.strip()} {sent.stderr.strip()}")
                seconds = still(begun, WINDOWS, proc)
                shown = active_path(env)
                want = [windows_path(row[-1]) for row in layout_folders]
                if shown not in want:
                    raise benchlib.CheckFailed(f"the active window shows {shown}, none of the layout's {want}")
                return seconds
            finally:
                stop(proc)

        def peer(turn):
            k = turn % WINDOWS
            put_last_session(db, sessions[k])
            seconds, proc = start(env)
            try:
                shown = active_path(env)
                want = windows_path(layout_folders[k][-1])
                if shown != want:
                    raise benchlib.CheckFailed(f"the start shows {shown}, not {want}")
                return seconds
            finally:
                stop(proc)

        # Untimed turns of both sides first: the folders read once, the caches warm.
        ours()
        peer(0)
        turns = benchlib.turns_wanted(8)
        layout = benchlib.Timing("orvanel")
        one = benchlib.Timing("one start")
        four = benchlib.Timing("four starts")
        for turn in range(turns):
            if turn % 2:
                p = peer(turn)
                o = ours()
            else:
                o = ours()
                p = peer(turn)
            layout.add(o)
            one.add(p)
            four.add(4 * p)
        bench.say(f"{WINDOWS} windows of {TABS} tabs, {ITEMS} items a folder; a still screen: no drawing for "
                  f"{QUIET:.1f} s; the starts take each window of the layout in turn as their last session")
        bench.figure("opening a layout of four windows against the start from one of them", layout, one,
                     latency=True)
        bench.figure("opening a layout of four windows against four starts, one window each", layout, four,
                     target=1.2, latency=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        if bus:
            bus.terminate()
            bus.wait()
