"""Opening a folder of 100,000 files in the program under a private X server:
the window shows a small folder, then `--send go <folder>` opens the big
one. Figures: the `total` of the listing's ORVANEL_TIMING line (worker read
and format plus applying the rows) against
`find <dir> -maxdepth 1 -printf '%s %T@ %f\\n'` over the same folder
(alternating turns, medians; targets: at most 3x and under 600 ms), the
resident memory the first opening adds (target under 150 MB), and the
longest gap between frames from the command to the first frame after the rows
are applied while the window is resized without pause, so that it has
something to draw all along (target at most 100 ms; frames from the scene
graph's timing log, drawn on the GUI thread by the basic render loop), and
the same gap while the window leaves the big folder for a small one."""
import datetime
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
sys.path.insert(0, os.path.join(ROOT, "bench"))
from folders import make_folder  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "bench", "app"))
from xscreen import start_xvfb  # noqa: E402

try:
    from Xlib import display as xdisplay
except ImportError:
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import display as xdisplay

TURNS = max(5, int(os.environ.get("ORV_BENCH_TURNS", "7")))
STAMP = re.compile(r"^(\d\d:\d\d:\d\d\.\d\d\d) (.*)$")

work = tempfile.mkdtemp(prefix="orv-bench-open-")
big = os.path.join(work, "big")
small = os.path.join(work, "small")
os.makedirs(small)
open(os.path.join(small, "a.txt"), "w").close()
make_folder(big, count=100_000, folders=0)
timing = os.path.join(work, "timing.log")
runtime = os.path.join(work, "runtime")
os.makedirs(runtime, mode=0o700)



def win(host):
    return "C:" + host.replace("/", "\\")


xvfb, display = start_xvfb()
env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
           XDG_DATA_HOME=os.path.join(work, "data"), XDG_CACHE_HOME=os.path.join(work, "cache"),
           HOME=os.path.join(work, "home"), ORVANEL_DB=os.path.join(work, "bench.db"), ORVANEL_TIMING=timing,
           ORVANEL_SKIP_UPDATES="1", ORVANEL_SKIP_START="1", ORVANEL_SKIP_TIPS="1", QSG_RENDER_LOOP="basic",
           QSG_RENDER_TIMING="1", QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true",
           QT_MESSAGE_PATTERN="%{time HH:mm:ss.zzz} %{message}", TZ="UTC")
env.pop("ORVANEL_LANG", None)
env.pop("QT_QUICK_BACKEND", None)
os.makedirs(env["HOME"])


def lines():
    if not os.path.exists(timing):
        return []
    with open(timing, encoding="utf-8") as f:
        return f.read().splitlines()


def wait_for(cond, timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        v = cond()
        if v:
            return v
        time.sleep(0.005)
    raise SystemExit("open_folder: timed out")


def send(*words):
    subprocess.run([PROGRAM, "--send", *words], env=env, check=True, capture_output=True, timeout=60)


def seconds(text):
    value, unit = re.match(r"([\d.]+)(s|ms|µs|ns)", text).groups()
    return float(value) * {"s": 1, "ms": 1e-3, "µs": 1e-6, "ns": 1e-9}[unit]


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))


frames = []  # (wall seconds of the day, text)


def read_log(stream):
    for line in stream:
        m = STAMP.match(line.rstrip("\n"))
        if m and "rendered" in m.group(2):
            h, mi, s = m.group(1).split(":")
            frames.append(int(h) * 3600 + int(mi) * 60 + float(s))


def now_of_day():
    t = datetime.datetime.utcnow()
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


proc = subprocess.Popen([PROGRAM, small], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
threading.Thread(target=read_log, args=(proc.stderr,), daemon=True).start()
try:
    wait_for(lambda: any(l.startswith(win(small) + "\t") for l in lines()))
    time.sleep(1.0)
    d = xdisplay.Display(display)
    net_name, utf8 = d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING")

    def title(w):
        # The UTF-8 title first: the plain one is missing when the title has a dash outside Latin-1.
        prop = w.get_full_property(net_name, utf8)
        if prop and prop.value:
            value = prop.value
            return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)
        name = w.get_wm_name()
        return name.decode("latin-1") if isinstance(name, bytes) else (name or "")

    windows = [w for w in d.screen().root.query_tree().children
               if title(w).endswith("Orvanel") and w.get_attributes().map_state == 2]
    if not windows:
        raise SystemExit("open_folder: no window")
    window = windows[0]

    resizing = threading.Event()

    def resize():
        k = 0
        while resizing.is_set():
            window.configure(width=1360 + (k % 2) * 8, height=840)
            d.flush()
            k += 1
            time.sleep(0.004)

    def open_big():
        """Sends the command and waits for the listing's line: (total seconds, gap seconds)."""
        before = len(lines())
        frames.clear()
        resizing.set()
        mover = threading.Thread(target=resize)
        mover.start()
        time.sleep(0.3)
        sent = now_of_day()
        send("go", win(big))
        line = wait_for(lambda: len(lines()) > before and lines()[before])
        time.sleep(0.4)
        resizing.clear()
        mover.join()
        fields = line.split("\t")
        if fields[0] != win(big) or fields[1] != "100000 items":
            raise SystemExit(f"open_folder: unexpected line {line!r}")
        total = seconds(fields[2])
        end = sent + total + 0.3
        shown = [t for t in frames if sent - 0.05 <= t <= end]
        gaps = [b - a for a, b in zip(shown, shown[1:])]
        return total, max(gaps) if gaps else float("inf"), len(shown)

    def go_small():
        """Leaves the big folder (its 100,000 entries and rows are let go): the longest frame gap."""
        before = len(lines())
        frames.clear()
        resizing.set()
        mover = threading.Thread(target=resize)
        mover.start()
        time.sleep(0.3)
        sent = now_of_day()
        send("go", win(small))
        line = wait_for(lambda: len(lines()) > before and lines()[before])
        time.sleep(0.4)
        resizing.clear()
        mover.join()
        end = sent + seconds(line.split("\t")[2]) + 0.3
        shown = [t for t in frames if sent - 0.05 <= t <= end]
        gaps = [b - a for a, b in zip(shown, shown[1:])]
        return max(gaps) if gaps else float("inf")

    rss_before = rss_kb(proc.pid)
    first_total, first_gap, first_frames = open_big()
    added_mb = (rss_kb(proc.pid) - rss_before) / 1024

    ours, peer, gaps, leaving = [], [], [first_gap], []
    find = ["find", big, "-maxdepth", "1", "-printf", "%s %T@ %f\\n"]
    for k in range(TURNS):
        def run_find():
            t = time.perf_counter()
            subprocess.run(find, stdout=subprocess.DEVNULL, check=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
            peer.append(time.perf_counter() - t)

        def run_ours():
            leaving.append(go_small())
            total, gap, _ = open_big()
            ours.append(total)
            gaps.append(gap)

        for step in ((run_find, run_ours) if k % 2 == 0 else (run_ours, run_find)):
            step()
finally:
    proc.terminate()
    try:
        proc.wait(30)
    except subprocess.TimeoutExpired:
        proc.kill()
    xvfb.terminate()
    shutil.rmtree(work, ignore_errors=True)

o, p = statistics.median(ours), statistics.median(peer)
print(f"open_folder: 100,000 files, ORVANEL_TIMING total (median of {len(ours)}): {o * 1000:.0f} ms; "
      f"find -printf: {p * 1000:.0f} ms; ours/peer {o / p:.2f} (target <= 3, "
      f"{'met' if o / p <= 3 else 'missed'}); under 600 ms: {'met' if o < 0.6 else 'missed'}")
print(f"open_folder: first opening {first_total * 1000:.0f} ms, resident memory added {added_mb:.0f} MB "
      f"(target < 150 MB, {'met' if added_mb < 150 else 'missed'})")
print(f"open_folder: longest frame gap while reading and applying: median {statistics.median(gaps) * 1000:.0f} ms, "
      f"worst {max(gaps) * 1000:.0f} ms over {len(gaps)} openings ({first_frames} frames in the first) "
      f"(target <= 100 ms, {'met' if max(gaps) <= 0.1 else 'missed'})")
print(f"open_folder: longest frame gap while leaving it for a small folder: median "
      f"{statistics.median(leaving) * 1000:.0f} ms, worst {max(leaving) * 1000:.0f} ms over {len(leaving)} "
      f"(target <= 100 ms, {'met' if max(leaving) <= 0.1 else 'missed'})")
