"""The program's window with two full toolbars under a private X server,
narrowed from 1360 to 720 px and widened back step by step while the
toolbars re-fit (labels dropped in two stages, items moved behind "More
buttons" and back): the time of every frame drawn meanwhile, read from the
scene graph's own timing log (QSG_RENDER_TIMING). Target: no frame over
16.7 ms. The same resize with no toolbar shown runs in the same session,
so that the toolbars' own share shows."""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
STEP_PX = 8
TURNS = max(3, int(os.environ.get("ORV_BENCH_TURNS", "3")))
TARGET_MS = 16.7

# Two toolbars full of labelled buttons: at 1360 px both need every stage.
FIRST = ["tree", "dual", "layout.flip", "nav.lock", "Separator", "copy.other", "move.other", "Separator",
         "folder.new", "rename", "attributes", "Separator", "window.new", "ftp", "ftp.log", "Separator", "view",
         "filter", "Separator", "find", "sync", "duplicates", "Space", "palette"]
SECOND = ["back", "forward", "up", "refresh", "Separator", "tab.new", "tab.close", "Separator", "select.all",
          "select.pattern", "select.invert", "Separator", "copy", "cut", "paste", "delete", "undo", "log",
          "Separator", "zip", "preview", "collections", "show.everything", "hidden", "customize", "welcome"]


def items(ids):
    out = []
    for i in ids:
        out.append(i if i in ("Separator", "Space") else {"Button": {"command": i, "label": None}})
    return out


def config(shown):
    bars = [{"id": "main", "name": "Main", "shown": shown, "items": items(FIRST)},
            {"id": "more", "name": "More", "shown": shown, "items": items(SECOND)}]
    return json.dumps({"toolbars": bars, "commands": [], "hotkeys": [], "groups": None, "type_menus": [],
                       "upgraded": 3})


work = tempfile.mkdtemp(prefix="orv-bench-toolbar-")
xvfb = None
try:
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = ":" + pipe.readline().strip()
    folder = os.path.join(work, "folder")
    os.makedirs(folder)
    for n in range(200):
        with open(os.path.join(folder, f"file{n:03}.txt"), "w") as f:
            f.write("x" * n)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    db = os.path.join(work, "bench.db")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime, HOME=work,
               XDG_DATA_HOME=os.path.join(work, "data"), ORVANEL_DB=db, QSG_RENDER_TIMING="1",
               QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
    for k in ("ORVANEL_LANG", "QT_QUICK_BACKEND", "WAYLAND_DISPLAY"):
        env.pop(k, None)
    xenv = dict(os.environ, DISPLAY=display)

    def answers():
        return subprocess.run([PROGRAM, "--send", "help"], env=env, capture_output=True).returncode == 0

    def wait(condition, what, timeout=60):
        end = time.time() + timeout
        while not condition():
            if time.time() > end:
                sys.exit(f"toolbar_fit: {what} didn't happen in time")
            time.sleep(0.1)

    def window_id():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Orvanel$"], env=xenv,
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def size(wid, w):
        subprocess.run(["xdotool", "windowsize", wid, str(w), "840"], env=xenv, check=True)

    def start(shown, log):
        subprocess.run(["sqlite3", db, "insert or replace into settings (key, value, created_at, updated_at) values "
                        "('customize', '" + config(shown).replace("'", "''") + "', 0, 0)"], check=True)
        proc = subprocess.Popen([PROGRAM, folder], env=env, stdout=subprocess.DEVNULL, stderr=open(log, "w"))
        wait(lambda: proc.poll() is not None or answers(), "the program answering")
        wait(window_id, "the window")
        return proc

    def frames(text):
        lines = [l for l in text.splitlines() if re.search(r"rendered (?:with '\w+' renderloop )?in \d+ms", l)]
        if os.environ.get("ORV_BENCH_VERBOSE"):
            for l in lines:
                if int(re.search(r"in (\d+)ms", l).group(1)) > TARGET_MS:
                    print("toolbar_fit: slow frame:", l.strip(), flush=True)
        out = []
        for l in lines:
            parts = {k: int(v) for k, v in re.findall(r"(polish|render|swap)=(\d+)", l)}
            out.append((int(re.search(r"in (\d+)ms", l).group(1)), parts.get("polish", 0), parts.get("render", 0),
                        parts.get("swap", 0)))
        return out

    def sweep(wid, log):
        """Narrows and widens the window once; the frames drawn meanwhile."""
        size(wid, 1360)
        time.sleep(1.0)
        with open(log) as f:
            f.seek(0, 2)
            start_at = f.tell()
        for w in list(range(1360, 719, -STEP_PX)) + list(range(720, 1361, STEP_PX)):
            size(wid, w)
            time.sleep(0.025)
        time.sleep(0.5)
        with open(log, errors="replace") as f:
            f.seek(start_at)
            return frames(f.read())

    # The database first, so that the customization is there when the program reads it.
    first = subprocess.Popen([PROGRAM, folder], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait(lambda: answers(), "the first start")
    first.terminate()
    first.wait(30)

    results = {}
    for label, shown in (("two full toolbars", True), ("no toolbar shown", False)):
        log = os.path.join(work, f"{shown}.log")
        proc = start(shown, log)
        wid = window_id()
        size(wid, 1360)
        time.sleep(1.5)
        all_frames = []
        for _ in range(TURNS):
            all_frames += sweep(wid, log)
        proc.terminate()
        proc.wait(30)
        if not all_frames:
            sys.exit(f"toolbar_fit: no frame timing in the log ({label}); is QSG_RENDER_TIMING honoured?")
        results[label] = all_frames

    for label, timed in results.items():
        fr = [t[0] for t in timed]
        slow = [t for t in timed if t[0] > TARGET_MS]
        fr_sorted = sorted(fr)
        p95 = fr_sorted[min(len(fr) - 1, int(round(0.95 * (len(fr) - 1))))]
        over = sum(1 for t in fr if t > TARGET_MS)
        verdict = "met" if over == 0 else "MISSED"
        print(f"toolbar_fit: 1360 -> 720 -> 1360 px, {STEP_PX} px a step, {TURNS} sweeps, {label}: {len(fr)} frames;"
              f" longest {max(fr)} ms, p95 {p95} ms, median {statistics.median(fr)} ms; {over} over {TARGET_MS} ms"
              f" (target none: {verdict})", flush=True)
        if slow:
            # Where the slow frames went: polish is the items' layout (the toolbars' re-fit), render the
            # drawing, swap the copy of the frame to the X server.
            print(f"toolbar_fit:   frames over {TARGET_MS} ms ({label}): polish at most {max(t[1] for t in slow)} ms,"
                  f" render at most {max(t[2] for t in slow)} ms, swap at most {max(t[3] for t in slow)} ms",
                  flush=True)
finally:
    if xvfb:
        xvfb.terminate()
        xvfb.wait()
    shutil.rmtree(work, ignore_errors=True)
