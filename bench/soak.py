#!/usr/bin/env python3
"""Memory in long use: the program's window under a private X server driven
by a fixed script for ORV_SOAK_MINUTES minutes (30 by default; e.g. 3 while
developing), about ten events a second, and its resident memory read each
minute. The script (one seeded sequence, the same in every run) walks the
folders of a small tree (documents, pictures shown as thumbnails, a folder
of 5,000 files, a zip archive opened as a folder), switches the views
(Ctrl+Shift+1 to 6), scrolls (Page Down, End, Home), moves the pointer over
the rows (their tips), opens and closes tabs of the first window (Ctrl+T,
Ctrl+W; at most 4 more than its first) and windows
(Ctrl+N, then the window closed as a window manager closes it), copies a
folder of files into a fresh folder by Ctrl+C and Ctrl+V, removed again from
outside later, and finds by name in the folder of 5,000 files (the search
box, its results shown in a tab of their own, then the Find band and that tab
closed) every 25 s. Each minute the script pauses at a settled moment: once no
second window is open and the last copy is done, it brings the first window
back to where it began (its other tabs closed, the details view, the
documents folder), then sends nothing until the
program has been still (next to no CPU) for a while after its own trim of
the heaps (a few seconds after a folder was shown or a window closed, once
no input came for a second), and only then reads the resident memory and
its split (main heap, the threads' heaps, other anonymous memory, the
script engine's heap, files mapped); the script then goes on where it
stopped, its clock less the pause, so that every run sends the same events
at the same beat. Figure: the growth of the settled resident memory after
minute SETTLE (5), as the slope of a line fitted to the minutes after it, in
MB per ten minutes (target at most 1) with its standard error, beside the
same over the second half alone (levelled off or still growing), each
minute's figure and the slope without the files mapped. No peer: a limit of
its own.

The caches the script fills, and what each holds at most: the item pictures
1,024 pictures or 16 MiB, those shown longest ago let go of first (each
window's image provider lets go of its own at the same bound, and of those no
row of the window shows past 256 of them; pictures alike
up to 64 KiB, such as a type's icon made for each item of the folder of 5,000
files, held once); the texts the drawn cells lay out 2,048, the least
recently used let go of first; the overlay icons 20,000 keys, the pictures
that failed 4,096; the small icons of single items 2,000; the names of file types one for
each extension the listings met (the script's tree has six); Qt Quick's
pixmap cache, for pictures no view shows, its own limit. The per-path
entries of items a listing no longer shows (the copies and scratch folders
removed from outside, the items moved and deleted) go as soon as a read of
their folder, or of a folder a job changed, tells it. Blocks from 128 KiB
that the heap has no room for are mapped on their own and given back when
freed; so are the item pictures from 16 KiB (a large icon or a thumbnail),
each in pages of its own, shared by the views that show it. A tab's back and forward lists are kept whole (each folder left
its text and 20 bytes, the texts end to end in one buffer) and go with the
tab.

ORV_SOAK_WALK=random: a random walk in place of the fixed script, seeded by
ORV_SOAK_SEED (a fresh seed when none is given, printed so that a run can be
repeated). At each beat the next event is drawn at random from all that the
fixed script does and more that a user does at that rate: into a sub-folder
by typing its name, up, back and forward, a path typed in the path box, the
views, a sort by a column of the details view's header, tabs opened, closed
and switched, a second display shown and hidden (F6), second windows opened
and closed, copies by Ctrl+C and Ctrl+V, moves by Ctrl+X and Ctrl+V and
deletes to the bin in a scratch folder, a zip and a 7z archive opened as
folders, the search box and the Find band with its results' tab, the
Preferences and folder format dialogs opened and cancelled, the item menu
(right click, Escape), the selection (Ctrl+A, Ctrl+I, clicks on rows); the
same settled readings once a minute and the same figure."""
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import time
import zipfile
from pathlib import Path

from benchlib import Bench, CheckFailed, stop_process

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "app"))
from xscreen import Input, start_session_bus, start_xvfb  # noqa: E402

try:
    from Xlib import X
    from Xlib.error import XError
    from Xlib.protocol import event as xevent
except ImportError:
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import X
    from Xlib.error import XError
    from Xlib.protocol import event as xevent

MINUTES = float(os.environ.get("ORV_SOAK_MINUTES", "30"))
SETTLE = min(5.0, MINUTES / 2)
EVENTS_PER_SECOND = 10
LIMIT_MB_PER_10_MIN = 1.0


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1)) / 1024


# The reserve of each heap the threads share besides the main heap (64 MiB
# with 64-bit pointers): its pages in use at its aligned start, the rest of it
# mapped without access.
ARENA_BYTES = 64 << 20


def parts_mb(pid):
    """The resident memory by kind: the main heap, the threads' shared heaps,
    other anonymous memory (stacks, blocks mapped on their own), the script
    engine's heap, the files mapped; and, of all of them, what is held in
    large pages (each 2 MiB resident however little of it is in use)."""
    maps = []
    huge = 0
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            m = re.match(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$", line)
            if m:
                maps.append([int(m.group(1), 16), int(m.group(2), 16), m.group(3), m.group(4).strip(), 0])
            elif line.startswith("Rss:") and maps:
                maps[-1][4] += int(line.split()[1])
            elif line.startswith("AnonHugePages:"):
                huge += int(line.split()[1])
    # A shared heap: unnamed mappings one after the other from an aligned
    # start to its reserve's end (split where parts of it differ in advice).
    arena = set()
    for i, (start, end, perms, name, rss) in enumerate(maps):
        if name or start % ARENA_BYTES:
            continue
        j = i
        while j + 1 < len(maps) and maps[j][1] < start + ARENA_BYTES and maps[j + 1][0] == maps[j][1] \
                and not maps[j + 1][3]:
            j += 1
        if maps[j][1] == start + ARENA_BYTES:
            arena.update(range(i, j + 1))
    parts = {"heap": 0, "arenas": 0, "anon": 0, "script": 0, "files": 0}
    for i, (start, end, perms, name, rss) in enumerate(maps):
        if name == "[heap]":
            kind = "heap"
        elif name.startswith("/memfd:JS"):
            kind = "script"
        elif name.startswith("/") and not name.startswith("/memfd:"):
            kind = "files"
        else:
            kind = "arenas" if i in arena else "anon"
        parts[kind] += rss
    parts["large pages"] = huge
    return {k: v / 1024 for k, v in parts.items()}


def program_pid(proc, wrapped):
    """The program's process: the one started, or under a wrapper its newest descendant."""
    if not wrapped:
        return proc.pid
    found, todo = proc.pid, [proc.pid]
    while todo:
        pid = todo.pop()
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                kids = [int(x) for x in f.read().split()]
        except OSError:
            kids = []
        for kid in kids:
            try:
                if "orvanel" in os.readlink(f"/proc/{kid}/exe"):
                    found = kid
            except OSError:
                pass
        todo += kids
    return found


# ORV_SOAK_HEAPS=1 (with gdb on PATH): at each reading, the allocator's own
# account of its heaps (malloc_info, asked through gdb once the reading is taken): how much of each
# heap is free space, in how many pieces, how much of it in pieces too small
# to give a page back; at the last reading also the resident memory after a
# full trim of every heap (malloc_trim(0)), which the program's own trim leaves
# short of by the room it keeps at the main heap's top; the figure then gives
# also the growth of what is in use in the heaps after minute SETTLE, whatever
# free room they keep beside it. For finding causes.
HEAPS = os.environ.get("ORV_SOAK_HEAPS") == "1"

# ORV_SOAK_ONLY=KIND: every event of one kind instead of the script's mix, to
# find which action's memory grows (window, copy, find, go, view, tab, key, escape,
# pointer; with the random walk also into, up, back, forward, pathbox, sort,
# dual, menu, select, move, delete, band, prefs, format); a window, a copy or
# a find every 5 s (a window once none is open). Kinds
# joined by commas (go,view,key) take turns, to find what grows only when they
# meet. For finding causes: the row itself is the mix.
ONLY = os.environ.get("ORV_SOAK_ONLY", "")

# ORV_SOAK_EVENTS=FILE: each event of the random walk written to FILE with its minute on
# the script's clock, the extent of the main heap (MB from its start to its
# top), the resident memory just after it and the wall clock's time (to meet
# the times of a wrapper's record, such as heaptrack's), to find the moment of a peak.
EVENTS_LOG = open(os.environ["ORV_SOAK_EVENTS"], "w") if os.environ.get("ORV_SOAK_EVENTS") else None

# ORV_SOAK_PAGES=DIR (with gdb and glibc's debug symbols): at each reading,
# an account of the main heap's pages (app/heap_pages.py) written to DIR as
# pages-MINUTE.txt: what lives in its resident pages that are mostly free.
PAGES_DIR = os.environ.get("ORV_SOAK_PAGES", "")

# ORV_SOAK_MAPS=DIR: at each reading, the program's memory maps (/proc's
# smaps) and the names of its threads written to DIR as maps-MINUTE.txt, to
# find which maps and threads stay from one reading to the next (with the
# reading's time and the program's start on the wall clock, for
# app/heap_live.py).
MAPS_DIR = os.environ.get("ORV_SOAK_MAPS", "")

WALK = os.environ.get("ORV_SOAK_WALK", "") == "random"
SEED = int(os.environ.get("ORV_SOAK_SEED") or random.SystemRandom().randrange(1, 1 << 31))


def ask_heaps(pid, into, trim):
    """The program's heaps as malloc_info gives them, then (if `trim`) a full
    trim; a text for the reading, or why there is none, and the MB in use
    (every heap's and the blocks mapped on their own; None without an account)."""
    import xml.etree.ElementTree as ET
    into.unlink(missing_ok=True)
    calls = [f'set $f = (void*)fopen("{into}", "w")', "call (int)malloc_info(0, $f)", "call (int)fclose($f)"]
    if trim:
        calls.append("call (int)malloc_trim(0)")
    argv = ["gdb", "-p", str(pid), "-batch", "-nx", "-iex", "set debuginfod enabled off"]
    for c in calls:
        argv += ["-ex", c]
    try:
        subprocess.run(argv, capture_output=True, timeout=120, env=dict(os.environ, DEBUGINFOD_URLS=""))
        root = ET.parse(into).getroot()
    except (subprocess.TimeoutExpired, OSError, ET.ParseError) as e:
        return f"no heap account ({e})", None
    mb = lambda v: int(v) / (1 << 20)
    words = []
    in_use = 0.0
    for heap in root.findall("heap"):
        free = pieces = small = 0
        for t in heap.findall("total"):
            if t.get("type") in ("fast", "rest"):
                free += int(t.get("size"))
                pieces += int(t.get("count"))
        for size in heap.iter("size"):
            if int(size.get("to")) < 4096:
                small += int(size.get("total"))
        system = next((int(x.get("size")) for x in heap.findall("system") if x.get("type") == "current"), 0)
        in_use += mb(system - free)
        words.append(f"heap {heap.get('nr')}: {mb(system):.1f} from the system, {mb(system - free):.1f} in use, "
                     f"{mb(free):.1f} free in {pieces} pieces ({mb(small):.1f} in pieces under 4 KiB)")
    mapped = next((t for t in root.findall("total") if t.get("type") == "mmap"), None)
    if mapped is not None:
        words.append(f"{mapped.get('count')} blocks mapped on their own, {mb(mapped.get('size')):.1f}")
        in_use += mb(mapped.get("size"))
    return "; ".join(words), in_use


def log_event(pid, now, kind):
    """The event just sent, for ORV_SOAK_EVENTS."""
    if not EVENTS_LOG:
        return
    extent = 0.0
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            if line.rstrip().endswith("[heap]"):
                start, end = (int(x, 16) for x in line.split()[0].split("-"))
                extent = (end - start) / (1 << 20)
    EVENTS_LOG.write(f"{now / 60:.3f} {kind} heap {extent:.2f} MB, resident {rss_mb(pid):.1f} MB, "
                     f"wall {time.time():.2f}\n")
    EVENTS_LOG.flush()


def cpu_seconds(pid):
    """User and system CPU time of the process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# A settled moment: this long with no event sent (the program trims its heaps
# 3 s after a folder was shown or a window closed, once no input came for a
# second), then the program still, using at most STILL_CPU of one core over
# STILL_SECONDS; given up after SETTLE_MOST_SECONDS (and said so).
QUIET_SECONDS = 5.0
STILL_SECONDS = 2.0
STILL_CPU = 0.03
SETTLE_MOST_SECONDS = 60.0


def wait_until_settled(pid, proc):
    """Waits, sending nothing, for a settled moment; gives the seconds waited
    and whether the program became still."""
    began = time.perf_counter()
    time.sleep(QUIET_SECONDS)
    marks = [(time.perf_counter(), cpu_seconds(pid))]
    while True:
        time.sleep(0.25)
        if proc.poll() is not None:
            raise CheckFailed(f"the program ended ({proc.returncode}) while settling")
        now = time.perf_counter()
        marks.append((now, cpu_seconds(pid)))
        while len(marks) > 2 and marks[1][0] <= now - STILL_SECONDS:
            marks.pop(0)
        span = now - marks[0][0]
        if span >= STILL_SECONDS and (marks[-1][1] - marks[0][1]) / span <= STILL_CPU:
            return now - began, True
        if now - began >= SETTLE_MOST_SECONDS:
            return now - began, False


def windows_path(path):
    return "C:" + str(path).replace("/", "\\")


def slope_per_minute(points):
    """Least-squares slope of (minute, MB) points."""
    return slope_and_error(points)[0]


def slope_and_error(points):
    """Least-squares slope of (minute, MB) points and its standard error (0
    with fewer than three points)."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    den = sum((x - mx) ** 2 for x in xs)
    if not den:
        return 0.0, 0.0
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / den
    if len(xs) < 3:
        return slope, 0.0
    residues = sum((y - my - slope * (x - mx)) ** 2 for x, y in zip(xs, ys))
    return slope, (residues / (len(xs) - 2) / den) ** 0.5


def make_tree(root):
    """The folders the script walks; gives them by name."""
    rng = random.Random(104)
    folders = {}
    docs = root / "documents"
    docs.mkdir(parents=True)
    for i in range(60):
        (docs / f"note {i:02}.txt").write_text("note " * rng.randrange(1, 400))
    for i in range(5):
        (docs / f"folder {i}").mkdir()
    folders["documents"] = docs
    pictures = root / "pictures"
    pictures.mkdir()
    # Small PNGs of different colours: every one a thumbnail of its own.
    for i in range(80):
        subprocess.run(["convert", "-size", f"{64 + i}x{48 + i}", f"xc:rgb({i * 3 % 256},{i * 7 % 256},{i * 11 % 256})",
                        str(pictures / f"picture {i:02}.png")], check=True)
    folders["pictures"] = pictures
    many = root / "many"
    many.mkdir()
    for i in range(5000):
        (many / f"file_{i:05}.dat").write_bytes(b"x" * (i % 300))
    folders["many"] = many
    source = root / "copy source"
    source.mkdir()
    for i in range(40):
        (source / f"part {i:02}.bin").write_bytes(os.urandom(2048))
    folders["copy source"] = source
    archive = root / "bundle.zip"
    with zipfile.ZipFile(archive, "w") as z:
        for i in range(200):
            z.writestr(f"inner/entry {i:03}.txt", "entry " * (i + 1))
    folders["archive"] = archive
    folders["archive inside"] = archive / "inner"
    nested = root / "nested"
    d = nested
    for i in range(6):
        d = d / f"level {i}"
    d.mkdir(parents=True)
    (d / "deep.txt").write_text("deep")
    folders["nested"] = nested
    folders["deep"] = d
    (root / "copies").mkdir()
    if WALK:
        # A 7z archive beside the zip, and a scratch folder for moves and deletes.
        packed = root / "packed"
        (packed / "inner").mkdir(parents=True)
        for i in range(120):
            (packed / "inner" / f"packed {i:03}.txt").write_text("packed " * (i + 1))
        subprocess.run(["bsdtar", "--format", "7zip", "-cf", str(root / "bundle.7z"), "-C", str(packed), "inner"],
                       check=True)
        shutil.rmtree(packed)
        folders["7z"] = root / "bundle.7z"
        folders["7z inside"] = root / "bundle.7z" / "inner"
        folders["root"] = root
        folders["scratch"] = root / "scratch"
        (root / "scratch").mkdir()
    return folders


class Driver:
    """Sends the script's events to the program's windows."""

    def __init__(self, display, env, program):
        self.keys = Input(display)
        self.d = self.keys.d
        self.env = env
        self.program = program
        self.protocols = self.d.intern_atom("WM_PROTOCOLS")
        self.delete = self.d.intern_atom("WM_DELETE_WINDOW")
        self.net_name = self.d.intern_atom("_NET_WM_NAME")
        self.utf8 = self.d.intern_atom("UTF8_STRING")

    def title(self, w):
        try:
            prop = w.get_full_property(self.net_name, self.utf8)
            if prop and prop.value:
                v = prop.value
                return v.decode("utf-8", "replace") if isinstance(v, bytes) else str(v)
            name = w.get_wm_name()
            return name.decode("latin-1") if isinstance(name, bytes) else (name or "")
        except Exception:  # the window went meanwhile
            return ""

    def main_windows(self):
        return [w for w in self.keys.top_windows() if self.title(w).endswith("Orvanel")]

    def focus(self, w):
        # A window that went meanwhile answers with an error, which is of no matter here.
        try:
            self.d.set_input_focus(w, X.RevertToParent, X.CurrentTime, onerror=lambda *_: None)
            w.configure(stack_mode=X.Above, onerror=lambda *_: None)
            self.d.sync()
        except Exception:
            pass

    def close(self, w):
        """As a window manager closes a window: WM_DELETE_WINDOW."""
        ev = xevent.ClientMessage(window=w, client_type=self.protocols, data=(32, [self.delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(ev, event_mask=X.NoEventMask, onerror=lambda *_: None)
        self.d.sync()

    def type_text(self, text):
        """Each character as its key, with Shift where the key needs it."""
        from Xlib import XK
        from Xlib.ext import xtest
        shift = self.d.keysym_to_keycode(XK.string_to_keysym("Shift_L"))
        for ch in text:
            sym = XK.string_to_keysym({" ": "space", "/": "slash", ".": "period", "-": "minus", "_": "underscore",
                                       ":": "colon", "\\": "backslash"}.get(ch, ch))
            codes = list(self.d.keysym_to_keycodes(sym))
            if not codes:
                continue
            code, index = codes[0]
            if index & 1:
                xtest.fake_input(self.d, X.KeyPress, shift)
            xtest.fake_input(self.d, X.KeyPress, code)
            xtest.fake_input(self.d, X.KeyRelease, code)
            if index & 1:
                xtest.fake_input(self.d, X.KeyRelease, shift)
        self.d.sync()

    def click(self, x, y, button=1, modifier=None):
        from Xlib import XK
        from Xlib.ext import xtest
        self.keys.move(x, y)
        held = self.d.keysym_to_keycode(XK.string_to_keysym(modifier)) if modifier else None
        if held:
            xtest.fake_input(self.d, X.KeyPress, held)
        xtest.fake_input(self.d, X.ButtonPress, button)
        xtest.fake_input(self.d, X.ButtonRelease, button)
        if held:
            xtest.fake_input(self.d, X.KeyRelease, held)
        self.d.sync()

    def send(self, *words):
        subprocess.run([self.program, "--send", *words], env=self.env, capture_output=True, timeout=60)


with Bench("soak") as b:
    procs = []
    try:
        work = b.work
        tree = make_tree(work / "tree")
        runtime = work / "runtime"
        runtime.mkdir(mode=0o700)
        (work / "home").mkdir()
        xvfb, display = start_xvfb()
        procs.append(xvfb)
        program = str(b.bin_dir.parent / "src" / "app" / "orvanel")
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=str(runtime),
                   XDG_DATA_HOME=str(work / "xdg-data"), XDG_CACHE_HOME=str(work / "cache"),
                   XDG_CONFIG_HOME=str(work / "config"), HOME=str(work / "home"), ORVANEL_DB=str(work / "soak.db"),
                   ORVANEL_SKIP_UPDATES="1", ORVANEL_SKIP_START="1", ORVANEL_SKIP_TIPS="1", TZ="UTC")
        for k in ("ORVANEL_LANG", "QT_QUICK_BACKEND", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
            env.pop(k, None)
        if WALK:
            # Files the walk opens by Return go to a stand-in opener that does nothing.
            stand_ins = work / "stand-ins"
            stand_ins.mkdir()
            for name in ("xdg-open", "gio", "kde-open", "gnome-open"):
                (stand_ins / name).write_text("#!/bin/sh\nexit 0\n")
                (stand_ins / name).chmod(0o755)
            env["PATH"] = f"{stand_ins}:{env.get('PATH', '')}"
        bus, address = start_session_bus(env)
        if bus:
            procs.append(bus)
            env["DBUS_SESSION_BUS_ADDRESS"] = address
        # ORV_BENCH_WRAP: a command the program runs under (heaptrack -o FILE, to find what grows); it then
        # wraps the full program, which the launcher would start by exec.
        wrap = os.environ.get("ORV_BENCH_WRAP", "").split()
        proc = subprocess.Popen(wrap + [program + ("-ui" if wrap else ""), str(tree["documents"])], env=env, stdout=subprocess.DEVNULL,
                                stderr=open(work / "program.log", "w"))
        procs.append(proc)
        drive = Driver(display, env, program)
        end = time.time() + 120
        while not drive.main_windows():
            if proc.poll() is not None or time.time() > end:
                raise CheckFailed(f"the program showed no window ({proc.poll()})")
            time.sleep(0.1)
        main = drive.main_windows()[0]
        pid = program_pid(proc, bool(wrap))
        drive.focus(main)
        time.sleep(2)

        rng = random.Random(20261101)
        places = ["documents", "pictures", "many", "archive", "archive inside", "nested", "deep", "copy source"]
        extra = []       # (window, close at)
        copies = []      # (folder, remove at)
        tabs = 0
        readings = []    # (minute, settled MB)
        # Each minute's memory less the files mapped: the system may drop
        # those pages on a busy machine (and read them again), which hides
        # or feigns growth of the program's own memory.
        own = []
        kinds = []       # (minute, each kind's MB) at each reading
        heap_use = []    # (minute, MB in use in the heaps) at each reading, with ORV_SOAK_HEAPS=1
        paused = 0.0     # seconds of the pauses for the readings, off the script's clock
        last_paste = None  # (folder, when) of the last copy

        def same_state():
            """The first window back where it began: its first tab alone,
            in the details view, on the documents folder. Each reading is then
            of the same state, whatever the script had open (a tab on the
            folder of 5,000 files holds a few MB while it is open)."""
            global tabs
            if WALK:
                walk_reset()
            drive.focus(main)
            drive.keys.key("Escape")
            for _ in range(tabs):
                drive.keys.chord("Control_L", "w")
                time.sleep(0.2)
            tabs = 0
            drive.keys.chord("Control_L", "Shift_L", "1")
            drive.send("go", windows_path(tree["documents"]))

        def read_settled(at, last=False):
            """The settled reading at `at` minutes of the script."""
            same_state()
            waited, still = wait_until_settled(pid, proc)
            mb = rss_mb(pid)
            parts = parts_mb(pid)
            readings.append((at, mb))
            own.append((at, mb - parts["files"]))
            kinds.append((at, parts))
            b.say(f"minute {at:.2f}: {mb:.1f} MB (" + ", ".join(f"{k} {v:.1f}" for k, v in parts.items()) +
                  f"; tabs of the first window {1 + tabs}; settled after {waited:.1f} s" + ("" if still else ", NOT STILL") +
                  f", load {os.getloadavg()[0]:.1f})")
            if HEAPS:
                account, in_use = ask_heaps(pid, work / "heaps.xml", trim=last)
                if in_use is not None:
                    heap_use.append((at, in_use))
                if last:
                    trimmed = parts_mb(pid)
                    account += (f"; after a full trim {rss_mb(pid):.1f} MB (main heap {trimmed['heap']:.1f}, "
                                f"the threads' heaps {trimmed['arenas']:.1f})")
                b.say(f"  heaps at minute {at:.2f}: {account}")
            if MAPS_DIR:
                with open(f"/proc/{pid}/smaps") as f:
                    text = f.read()
                names = []
                for task in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
                    try:
                        names.append(Path(f"/proc/{pid}/task/{task}/comm").read_text().strip())
                    except OSError:
                        pass
                # The program's start on the wall clock, where a wrapper's record starts its own.
                ticks = int(Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[19])
                boot = next(int(line.split()[1]) for line in open("/proc/stat") if line.startswith("btime"))
                (Path(MAPS_DIR) / f"maps-{at:05.2f}.txt").write_text(
                    f"wall: {time.time():.2f}\nstarted: {boot + ticks / os.sysconf('SC_CLK_TCK'):.2f}\n"
                    "threads: " + ", ".join(names) + "\n" + text)
            if PAGES_DIR:
                out = Path(PAGES_DIR) / f"pages-{at:05.2f}.txt"
                script = Path(__file__).resolve().parent / "app" / "heap_pages.py"
                subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-iex", "set debuginfod enabled off",
                                "-x", str(script)], capture_output=True, timeout=600,
                               env=dict(os.environ, DEBUGINFOD_URLS="", HEAP_PAGES_OUT=str(out)))
                b.say(f"  the main heap's pages at minute {at:.2f}: {out}")
            return waited

        dual = False     # the random walk's second display shown
        walk = random.Random(SEED)
        walk_serial = 0

        def walk_reset():
            """The random walk's own state undone before a reading: its
            menus and dialogs closed, the second display hidden."""
            global dual
            drive.focus(main)
            drive.keys.key("Escape")
            drive.keys.key("Escape")
            if dual:
                drive.keys.key("F6")
                dual = False
                time.sleep(0.3)

        def active_path():
            r = subprocess.run([program, "--send", "path"], env=env, capture_output=True, text=True, timeout=60)
            return r.stdout.strip()

        def close_results(before):
            """The tab of a search's results closed, where one was opened
            (the active tab is then not on the folder searched)."""
            if active_path() != before:
                drive.keys.chord("Control_L", "w")

        # Where the details view's header and rows are in a window of the
        # program's first size with one display (its top left corner at the
        # screen's), and the View button's menu with its folder format row.
        HEADER_Y, HEADER_XS = 200, (287, 655, 787, 1023)
        ROWS = (260, 780, 230, 790)
        VIEW_BUTTON, FORMAT_ROW = (935, 50), (964, 539)

        def walk_event(target, windows):
            """One event of the random walk."""
            global tabs, dual, copy_serial, walk_serial, last_paste
            r = walk.random()
            if r < 1 / 250 and len(extra) < 2:
                drive.keys.chord("Control_L", "n")
                deadline = time.time() + 30
                while len(drive.main_windows()) <= len(windows) and time.time() < deadline:
                    time.sleep(0.05)
                fresh = [w for w in drive.main_windows() if w.id not in {x.id for x in windows}]
                if fresh:
                    extra.append((fresh[0], time.time() + walk.uniform(5, 20)))
                return "window"
            heavy = ["copy", "move", "delete", "find", "band", "prefs", "format"]
            if r < 1 / 250 + len(heavy) / 300:
                kind = heavy[int((r - 1 / 250) * 300) % len(heavy)]
            else:
                kind = walk.choices(["into", "up", "back", "forward", "pathbox", "go", "view", "sort", "tab", "dual",
                                     "menu", "select", "key", "escape", "pointer"],
                                    [5, 4, 4, 3, 2, 6, 8, 3, 7, 1, 3, 6, 22, 5, 21])[0]
            if ONLY:
                # The walk's kinds named, drawn at random (a heavy one about every 5 s; no windows).
                kind = walk.choice(ONLY.split(","))
                if kind == "window" or (kind in heavy and walk.random() < 0.98):
                    return "none"
            if kind in ("find", "band", "tab", "sort", "format", "prefs") and target.id != main.id:
                drive.focus(main)
                target = main
            if kind == "copy":
                copy_serial += 1
                into = work / "tree" / "copies" / f"copy {copy_serial}"
                # The walk's own keys may have moved or deleted the copies' folder.
                into.mkdir(parents=True)
                drive.send("go", windows_path(tree["copy source"]))
                time.sleep(0.3)
                drive.keys.chord("Control_L", "a")
                drive.keys.chord("Control_L", "c")
                drive.send("go", windows_path(into))
                time.sleep(0.3)
                drive.keys.chord("Control_L", "v")
                copies.append((into, time.time() + 20))
                last_paste = (into, time.time())
            elif kind in ("move", "delete"):
                # Files made from outside in a scratch folder, then moved by the clipboard into
                # another, or deleted to the bin (Return answers the question).
                walk_serial += 1
                base = tree["scratch"] / f"{kind} {walk_serial}"
                (base / "from").mkdir(parents=True)
                (base / "to").mkdir()
                for i in range(walk.randrange(3, 15)):
                    (base / "from" / f"item {i:02}.bin").write_bytes(os.urandom(1024))
                drive.send("go", windows_path(base / "from"))
                time.sleep(0.4)
                drive.keys.chord("Control_L", "a")
                if kind == "move":
                    drive.keys.chord("Control_L", "x")
                    drive.send("go", windows_path(base / "to"))
                    time.sleep(0.3)
                    drive.keys.chord("Control_L", "v")
                else:
                    drive.keys.key("Delete")
                    time.sleep(0.6)
                    drive.keys.key("Return")
                copies.append((base, time.time() + 20))
            elif kind in ("find", "band"):
                folder = tree[walk.choice(["many", "documents", "root"])]
                drive.send("go", windows_path(folder))
                before = active_path()
                if kind == "find":
                    drive.keys.chord("Control_L", "e")
                    time.sleep(0.2)
                    drive.type_text(walk.choice(["file_01", "file_2", "note", "entry", "level"]))
                    drive.keys.key("Return")
                    time.sleep(1.5)
                    drive.keys.chord("Control_L", "f")
                    time.sleep(0.2)
                else:
                    drive.keys.chord("Control_L", "f")
                    time.sleep(0.4)
                    drive.type_text(walk.choice(["*.txt", "file_03", "deep", "note 1"]))
                    drive.keys.key("Return")
                    time.sleep(1.5)
                    drive.keys.chord("Control_L", "f")
                    time.sleep(0.2)
                close_results(before)
            elif kind == "prefs":
                drive.send("run", "prefs")
                time.sleep(1.0)
                drive.keys.key("Escape")
            elif kind == "format":
                if dual:
                    drive.keys.key("F6")
                    dual = False
                drive.click(*VIEW_BUTTON)
                time.sleep(0.5)
                drive.click(*FORMAT_ROW)
                time.sleep(1.0)
                drive.keys.key("Escape")
            elif kind == "into":
                parent, name = walk.choice([
                    ("documents", f"folder {walk.randrange(5)}"), ("root", "documents"), ("root", "pictures"),
                    ("root", "nested"), ("root", "bundle.zip"), ("root", "bundle.7z"), ("archive", "inner"),
                    ("7z", "inner"), ("nested", "level 0")])
                drive.send("go", windows_path(tree[parent]))
                time.sleep(0.3)
                drive.type_text(name)
                drive.keys.key("Return")
            elif kind == "up":
                drive.keys.chord("Alt_L", "Up")
            elif kind == "back":
                drive.keys.chord("Alt_L", "Left")
            elif kind == "forward":
                drive.keys.chord("Alt_L", "Right")
            elif kind == "pathbox":
                drive.keys.chord("Control_L", "l")
                time.sleep(0.2)
                drive.type_text(str(tree[walk.choice(["documents", "pictures", "deep", "many", "archive inside",
                                                      "7z inside", "scratch"])]))
                drive.keys.key("Return")
            elif kind == "go":
                drive.send("go", windows_path(tree[walk.choice(places + ["7z", "7z inside", "root", "scratch"])]))
            elif kind == "view":
                drive.keys.chord("Control_L", "Shift_L", str(walk.randrange(1, 7)))
            elif kind == "sort" and not dual:
                drive.keys.chord("Control_L", "Shift_L", "1")
                time.sleep(0.2)
                drive.click(walk.choice(HEADER_XS), HEADER_Y)
            elif kind == "tab" and not dual:
                roll = walk.random()
                if tabs < 6 and roll < 0.45:
                    drive.keys.chord("Control_L", "t")
                    tabs += 1
                elif tabs > 0 and roll < 0.8:
                    drive.keys.chord("Control_L", "w")
                    tabs -= 1
                else:
                    drive.keys.chord("Control_L", "Tab")
            elif kind == "dual" and target.id == main.id:
                drive.keys.key("F6")
                dual = not dual
            elif kind == "menu":
                drive.click(walk.randrange(ROWS[0], ROWS[1]), walk.randrange(ROWS[2], ROWS[3]), button=3)
                time.sleep(0.4)
                drive.keys.key("Escape")
            elif kind == "select":
                how = walk.choice(["all", "invert", "click", "ctrl", "shift"])
                if how == "all":
                    drive.keys.chord("Control_L", "a")
                elif how == "invert":
                    drive.keys.chord("Control_L", "i")
                else:
                    drive.click(walk.randrange(ROWS[0], ROWS[1]), walk.randrange(ROWS[2], ROWS[3]),
                                modifier={"click": None, "ctrl": "Control_L", "shift": "Shift_L"}[how])
            elif kind == "key":
                drive.keys.key(walk.choice(["Next", "Prior", "End", "Home", "Down", "Up", "Down", "Left", "Right"] +
                                           (["Tab"] if dual else [])))
            elif kind == "escape":
                drive.keys.key("Escape")
            elif kind == "pointer":
                drive.keys.move(walk.randrange(220, 1300), walk.randrange(160, 800))
            return kind

        if WALK:
            b.say(f"the random walk, seed {SEED} (ORV_SOAK_SEED={SEED} repeats it)")
        read_settled(0.0)
        b.say(f"{MINUTES:g} minutes, {EVENTS_PER_SECOND} events a second; minute 0: {readings[0][1]:.1f} MB")
        step = 1.0 / EVENTS_PER_SECOND
        k = 0
        copy_serial = 0
        started = time.perf_counter()
        while True:
            now = time.perf_counter() - started
            if now >= MINUTES * 60:
                break
            minute = int(now // 60)
            # A reading is due: taken once no second window is open and the last copy is done
            # (all its files there, or given 20 s).
            if minute >= len(readings) and not extra and not (
                    last_paste and len(list(last_paste[0].glob("*"))) < len(list(tree["copy source"].glob("*")))
                    and time.time() - last_paste[1] < 20):
                pause_began = time.time()
                read_settled(now / 60)
                pause = time.time() - pause_began
                # The script goes on where it stopped.
                started += pause
                paused += pause
                copies = [(folder, at + pause) for folder, at in copies]
            if proc.poll() is not None:
                raise CheckFailed(f"the program ended ({proc.returncode}) in minute {minute}")
            k += 1
            # Windows due to close, copies due to go.
            t = time.time()
            for w, at in [x for x in extra if x[1] <= t]:
                drive.close(w)
                extra.remove((w, at))
            for folder, at in [x for x in copies if x[1] <= t]:
                shutil.rmtree(folder, ignore_errors=True)
                copies.remove((folder, at))
            windows = drive.main_windows()
            target = windows[-1] if windows else main
            drive.focus(target)
            if WALK:
                log_event(pid, now, walk_event(target, windows))
                time.sleep(max(0.0, started + k * step - time.perf_counter()))
                continue
            roll = rng.random()
            if k % 300 == 0 and not extra:
                kind = "window"
            elif k % 200 == 0:
                kind = "copy"
            elif k % 250 == 0:
                kind = "find"
            elif roll < 0.12:
                kind = "go"
            elif roll < 0.22:
                kind = "view"
            elif roll < 0.30:
                kind = "tab"
            elif roll < 0.55:
                kind = "key"
            elif roll < 0.62:
                kind = "escape"
            else:
                kind = "pointer"
            if ONLY and "," in ONLY:
                # The kinds named, in turn.
                kind = ONLY.split(",")[k % len(ONLY.split(","))]
            elif ONLY:
                # Every event of the one kind; a window or a copy every 5 s (a window once none is open).
                kind = ONLY if (ONLY not in ("window", "copy", "find") or k % 50 == 0) and (ONLY != "window" or not extra) else "none"
            if kind == "window":
                # A second window, closed again 10 s later.
                drive.keys.chord("Control_L", "n")
                deadline = time.time() + 30
                while len(drive.main_windows()) <= len(windows) and time.time() < deadline:
                    time.sleep(0.05)
                fresh = [w for w in drive.main_windows() if w.id not in {x.id for x in windows}]
                if fresh:
                    extra.append((fresh[0], time.time() + 10))
            elif kind == "copy":
                # A copy: the source's files into a fresh folder, by the clipboard.
                copy_serial += 1
                into = work / "tree" / "copies" / f"copy {copy_serial}"
                # The walk's own keys may have moved or deleted the copies' folder.
                into.mkdir(parents=True)
                drive.send("go", windows_path(tree["copy source"]))
                time.sleep(0.3)
                drive.keys.chord("Control_L", "a")
                drive.keys.chord("Control_L", "c")
                drive.send("go", windows_path(into))
                time.sleep(0.3)
                drive.keys.chord("Control_L", "v")
                copies.append((into, time.time() + 20))
                last_paste = (into, time.time())
            elif kind == "find":
                # Find in the first window: by the search box on the folder of 5,000 files (some 1,000 of them
                # found, shown in a tab of the results), then the band closed and the results' tab with it.
                if target.id != main.id:
                    drive.focus(main)
                drive.send("go", windows_path(tree["many"]))
                drive.keys.chord("Control_L", "e")
                time.sleep(0.2)
                for name in ("f", "i", "l", "e"):
                    drive.keys.key(name)
                drive.keys.chord("Shift_L", "minus")
                drive.keys.key("0")
                drive.keys.key("1")
                drive.keys.key("Return")
                time.sleep(1.5)
                drive.keys.chord("Control_L", "f")
                time.sleep(0.2)
                drive.keys.chord("Control_L", "w")
            elif kind == "go":
                drive.send("go", windows_path(tree[rng.choice(places)]))
            elif kind == "view":
                drive.keys.chord("Control_L", "Shift_L", str(rng.randrange(1, 7)))
            elif kind == "tab":
                # In the first window, whose tabs the count is of: sent to
                # whichever window was newest, the keys let the first one's
                # tabs drift up by a random walk (some 40 after 25 minutes).
                if target.id != main.id:
                    drive.focus(main)
                if tabs < 4 and rng.random() < 0.6:
                    drive.keys.chord("Control_L", "t")
                    tabs += 1
                elif tabs > 0:
                    drive.keys.chord("Control_L", "w")
                    tabs -= 1
            elif kind == "key":
                drive.keys.key(rng.choice(["Next", "Prior", "End", "Home", "Down", "Up", "Down", "Down"]))
            elif kind == "escape":
                drive.keys.key("Escape")
            elif kind == "pointer":
                try:
                    geo = target.get_geometry() if windows else None
                except XError:  # the window went meanwhile
                    geo = None
                if geo:
                    drive.keys.move(rng.randrange(220, max(221, min(geo.width, 1300))), rng.randrange(160, max(161, min(geo.height, 800))))
            # The next event on the beat.
            time.sleep(max(0.0, started + k * step - time.perf_counter()))
        # The last reading at a moment like the others': the second window
        # closed as it would have been, the last copy done (or given 20 s).
        for w, _ in extra:
            drive.close(w)
        extra.clear()
        while last_paste and len(list(last_paste[0].glob("*"))) < len(list(tree["copy source"].glob("*"))) \
                and time.time() - last_paste[1] < 20:
            time.sleep(0.25)
        read_settled((time.perf_counter() - started) / 60, last=True)
        after = [p for p in readings if p[0] >= SETTLE]
        per_10, error_10 = (10 * v for v in slope_and_error(after)) if len(after) >= 2 else (0.0, 0.0)
        # The second half alone: whether the memory has levelled off by then,
        # or still grows as fast.
        later = [p for p in readings if p[0] >= MINUTES / 2]
        later_10, later_error_10 = (10 * v for v in slope_and_error(later)) if len(later) >= 2 else (0.0, 0.0)
        met = per_10 <= LIMIT_MB_PER_10_MIN
        own_after = [p for p in own if p[0] >= SETTLE]
        own_per_10 = slope_per_minute(own_after) * 10 if len(own_after) >= 2 else 0.0
        # Which kind grows: the main heap, the threads' heaps, the rest.
        kinds_after = [k for k in kinds if k[0] >= SETTLE]
        by_kind = ", ".join(
            f"{kind} {10 * slope_per_minute([(m, split[kind]) for m, split in kinds_after]):+.2f}"
            for kind in ("heap", "arenas", "anon", "script")) if len(kinds_after) >= 2 else "none"
        each = ", ".join(f"{m:.1f}: {mb:.1f}" for m, mb in readings)
        # What the program holds in use, whatever the heaps keep free beside it.
        use_after = [p for p in heap_use if p[0] >= SETTLE]
        in_use = ""
        if len(use_after) >= 2:
            use_10, use_error_10 = (10 * v for v in slope_and_error(use_after))
            in_use = (f"; in use in the heaps {use_after[0][1]:.1f} MB at minute {use_after[0][0]:.1f}, "
                      f"{use_after[-1][1]:.1f} at the end: {use_10:+.2f} MB per 10 minutes, s.e. {use_error_10:.2f}")
        load = os.getloadavg()
        text = (f"resident memory over {MINUTES:g} minutes of "
                f"{f'a random walk (seed {SEED})' if WALK else 'scripted use'}: {readings[0][1]:.1f} MB at the start, "
                f"{after[0][1]:.1f} MB at minute {after[0][0]:.1f}, {readings[-1][1]:.1f} MB at the end; growth after "
                f"minute {SETTLE:g}: {per_10:+.2f} MB per 10 minutes, s.e. {error_10:.2f} (target at most "
                f"{LIMIT_MB_PER_10_MIN:g}: {'met' if met else 'MISSED'}); after minute {MINUTES / 2:g}: "
                f"{later_10:+.2f} MB per 10 minutes, s.e. {later_error_10:.2f}; without the files mapped: {own_per_10:+.2f} MB per 10 minutes "
                f"({by_kind}); "
                f"each read at a settled moment ({paused:.0f} s of pauses off the script's clock){in_use}")
        print(f"soak: {text} | each minute (MB): {each} | load {load[0]:.1f} on {os.cpu_count()} cores", flush=True)
        b._record({"bench": "soak walk" if WALK else "soak", "figure": text + f"; each minute (MB): {each}", "free": True, "met": met,
                   "load": [round(load[0], 1)] * 2, "cores": os.cpu_count()})
        drive.close(main)
    finally:
        for p in reversed(procs):
            stop_process(p)
