"""The program's window with two full toolbars under a private X server,
narrowed from 1360 to 720 px and widened back step by step while the
toolbars re-fit (labels dropped in two stages, items moved behind "More
buttons" and back): the time of every frame drawn meanwhile, read from the
scene graph's own timing log (QSG_RENDER_TIMING). Target: no frame over
16.7 ms.

The same resize with no toolbar shown is the baseline. Both windows are open
on the same X server at once and take their sweeps in turn, so that the
X server's first work and the machine's load of the moment fall on both
alike (one after the other, the first session paid for both). Every frame of
every sweep counts, the first one after the rest before each sweep too;
those are also counted apart. ORV_BENCH_OTHER=<another build's orvanel> adds that
build's two windows to the same turns (old against new in one run);
ORV_BENCH_VERBOSE=1 prints every slow frame."""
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
OTHER = os.environ.get("ORV_BENCH_OTHER", "")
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


def load():
    """The load average of the last minute and the share of time tasks waited for a processor."""
    text = f"load average {os.getloadavg()[0]:.1f}"
    try:
        with open("/proc/pressure/cpu") as f:
            waited = float(re.search(r"avg10=([\d.]+)", f.read()).group(1))
        text += f", processor wait {waited:.0f}%"
    except (OSError, AttributeError):
        pass
    return text


def p95(values):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(0.95 * (len(values) - 1))))]


work = tempfile.mkdtemp(prefix="orv-bench-toolbar-")
xvfb = None
procs = []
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
    xenv = dict(os.environ, DISPLAY=display)

    def wait(condition, what, timeout=60):
        end = time.time() + timeout
        while not condition():
            if time.time() > end:
                sys.exit(f"toolbar_fit: {what} didn't happen in time")
            time.sleep(0.1)

    def windows():
        return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Orvanel$"], env=xenv,
                                  capture_output=True, text=True).stdout.split())

    def xdo(*args):
        subprocess.run(["xdotool", *args], env=xenv, check=True)

    class Window:
        """One program with its own store, showing the toolbars or not."""

        def __init__(self, label, program, shown, n):
            self.label, self.frames, self.first_frames = label, [], []
            self.slow_by_sweep = []  # frames over the target in each sweep
            self.step_faults = []  # the program's page faults at each resize step, sweep by sweep
            self.server_faults = []  # the X server's page faults in each sweep
            home = os.path.join(work, f"w{n}")
            runtime = os.path.join(home, "runtime")
            os.makedirs(runtime, mode=0o700)
            self.log = os.path.join(home, "frames.log")
            db = os.path.join(home, "bench.db")
            env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime, HOME=home,
                       XDG_DATA_HOME=os.path.join(home, "data"), ORVANEL_DB=db, QSG_RENDER_TIMING="1", ORVANEL_SKIP_START="1", ORVANEL_SKIP_UPDATES="1",
                       QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true")
            for k in ("ORVANEL_LANG", "QT_QUICK_BACKEND", "WAYLAND_DISPLAY"):
                env.pop(k, None)

            def answers():
                return subprocess.run([program, "--send", "help"], env=env, capture_output=True).returncode == 0

            # The database first, so that the customization is there when the program reads it.
            first = subprocess.Popen([program, folder], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            procs.append(first)
            wait(answers, "the first start")
            first.terminate()
            first.wait(30)
            subprocess.run(["sqlite3", db, "insert or replace into settings (key, value, created_at, updated_at) "
                            "values ('customize', '" + config(shown).replace("'", "''") + "', 0, 0)"], check=True)
            before = windows()
            self.proc = subprocess.Popen([program, folder], env=env, stdout=subprocess.DEVNULL,
                                         stderr=open(self.log, "w"))
            procs.append(self.proc)
            wait(lambda: self.proc.poll() is not None or answers(), "the program answering")
            wait(lambda: windows() - before, "the window")
            self.wid = sorted(windows() - before)[0]
            time.sleep(1.0)
            self.resident_at_start = resident_mb(self.proc.pid)
            self.put_aside()

        def put_aside(self):
            # Off the screen while another window takes its sweep.
            xdo("windowmove", self.wid, "1700", "0")

        def sweep(self):
            """Narrows and widens the window once; keeps the frames drawn meanwhile."""
            xdo("windowmove", self.wid, "0", "0")
            xdo("windowraise", self.wid)
            xdo("windowsize", self.wid, "1360", "840")
            time.sleep(1.0)
            with open(self.log) as f:
                f.seek(0, 2)
                start_at = f.tell()
            faults = []
            before = minor_faults(self.proc.pid)
            server_before = minor_faults(xvfb.pid)
            for w in list(range(1360, 719, -STEP_PX)) + list(range(720, 1361, STEP_PX)):
                xdo("windowsize", self.wid, str(w), "840")
                time.sleep(0.025)
                now = minor_faults(self.proc.pid)
                faults.append(now - before)
                if os.environ.get("ORV_BENCH_VERBOSE") and now - before > 100:
                    print(f"toolbar_fit: {now - before} page faults at the step to {w} px ({self.label})", flush=True)
                before = now
            self.step_faults.append(faults)
            self.server_faults.append(minor_faults(xvfb.pid) - server_before)
            time.sleep(0.5)
            with open(self.log, errors="replace") as f:
                f.seek(start_at)
                drawn = frames(f.read(), self.label)
            if drawn:
                self.first_frames.append(drawn[0])
            self.slow_by_sweep.append(sum(1 for t in drawn if t[0] > TARGET_MS))
            self.frames += drawn
            self.put_aside()

    def minor_faults(pid):
        # Field 10 of /proc/<pid>/stat, after the command name in parentheses.
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[7])

    def resident_mb(pid):
        with open(f"/proc/{pid}/status") as f:
            return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1)) / 1024

    def frames(text, label):
        out = []
        for line in text.splitlines():
            m = re.search(r"rendered (?:with '\w+' renderloop )?in (\d+)ms", line)
            if not m:
                continue
            parts = {k: int(v) for k, v in re.findall(r"(polish|render|swap)=(\d+)", line)}
            out.append((int(m.group(1)), parts.get("polish", 0), parts.get("render", 0), parts.get("swap", 0)))
            if os.environ.get("ORV_BENCH_VERBOSE") and out[-1][0] > TARGET_MS:
                print(f"toolbar_fit: slow frame ({label}):", line.strip(), flush=True)
        return out

    kinds = [("two full toolbars", True), ("no toolbar shown", False)]
    builds = [("", PROGRAM)] + ([(", other build", OTHER)] if OTHER else [])
    all_windows = [Window(label + suffix, program, shown, i)
                   for i, (label, shown, suffix, program) in
                   enumerate((l, s, x, p) for x, p in builds for l, s in kinds)]
    print(f"toolbar_fit: before the sweeps: {load()}", flush=True)
    for turn in range(TURNS):
        # The windows take turns, each turn in another order.
        for window in all_windows[turn % len(all_windows):] + all_windows[:turn % len(all_windows)]:
            window.sweep()
    print(f"toolbar_fit: after the sweeps: {load()}", flush=True)

    for window in all_windows:
        timed = window.frames
        if not timed:
            sys.exit(f"toolbar_fit: no frame timing in the log ({window.label}); is QSG_RENDER_TIMING honoured?")
        fr = [t[0] for t in timed]
        slow = [t for t in timed if t[0] > TARGET_MS]
        after_rest = [t for t in window.first_frames if t[0] > TARGET_MS]
        verdict = "met" if not slow else "MISSED"
        print(f"toolbar_fit: 1360 -> 720 -> 1360 px, {STEP_PX} px a step, {TURNS} sweeps, {window.label}: {len(fr)}"
              f" frames; longest {max(fr)} ms, p95 {p95(fr)} ms, median {statistics.median(fr)} ms; {len(slow)} over"
              f" {TARGET_MS} ms ({window.slow_by_sweep} sweep by sweep), {len(after_rest)} of them the first after the rest"
              f" (target none: {verdict})",
              flush=True)
        first, later = window.first_frames[0], [t[0] for t in window.first_frames[1:]]
        faults = window.step_faults
        print(f"toolbar_fit:   {window.label}: the window's first resize drew in {first[0]} ms (polish {first[1]},"
              f" render {first[2]}, swap {first[3]}), the first frames of the later sweeps in {later} ms; the"
              f" program's page faults in its first sweep {sum(faults[0])} (first two steps {faults[0][0]} +"
              f" {faults[0][1]}), in the later sweeps {[sum(s) for s in faults[1:]]}, the X server's in each sweep"
              f" {window.server_faults}; resident"
              f" {window.resident_at_start:.0f} MB once shown, {resident_mb(window.proc.pid):.0f} MB after the sweeps", flush=True)
        drawn = [t for t in timed if t[0] >= 2]
        if drawn:
            # Where the time of the frames that drew something went: polish is the items' layout (the
            # toolbars' re-fit), render the drawing, swap the copy of the frame to the X server.
            print(f"toolbar_fit:   {window.label}, {len(drawn)} frames of 2 ms or more: p95 of polish"
                  f" {p95([t[1] for t in drawn])} ms, render {p95([t[2] for t in drawn])} ms, swap"
                  f" {p95([t[3] for t in drawn])} ms" +
                  (f"; the slow ones at most polish {max(t[1] for t in slow)}, render {max(t[2] for t in slow)},"
                   f" swap {max(t[3] for t in slow)} ms" if slow else ""), flush=True)
finally:
    for p in procs:
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(30)
            except subprocess.TimeoutExpired:
                p.kill()
    if xvfb:
        xvfb.terminate()
        xvfb.wait()
    shutil.rmtree(work, ignore_errors=True)
