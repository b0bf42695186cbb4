"""What the benchmarks of the real window under a private X server share:
the server, a private session bus, and the server's reports of drawing."""
import os
import shutil
import subprocess
import sys
import threading
import time

try:
    from Xlib import X, XK, display as xdisplay
    from Xlib.ext import damage, xtest
except ImportError:
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import X, XK, display as xdisplay
    from Xlib.ext import damage, xtest


def start_xvfb(screen="1920x1080x24"):
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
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


def program_env(work, display, runtime, **more):
    """The environment of a program under the private X server: its settings, caches and data in
    folders of its own below work, and none of the caller's session, language or renderer."""
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_CACHE_HOME=os.path.join(work, "cache"),
               XDG_DATA_HOME=os.path.join(work, "data"), ORVANEL_SKIP_START="1", ORVANEL_SKIP_UPDATES="1", **more)
    for name in ("ORVANEL_LANG", "QT_QUICK_BACKEND", "QT_LOGGING_RULES", "QSG_RENDER_TIMING",
                 "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"):
        env.pop(name, None)
    return env


def rss_mb(pid):
    """The process's resident memory in MB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def stop(proc):
    """Ends a started program: asked to, then killed after 30 s."""
    proc.terminate()
    try:
        proc.wait(30)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def start_session_bus(env):
    """A private session bus, as a desktop session has: without one every Qt
    program starts a bus of its own through dbus-launch at start."""
    if not shutil.which("dbus-daemon"):
        return None, None
    proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, env=env)
    return proc, proc.stdout.readline().strip()


class Screen:
    """The X server's reports of drawing and of windows mapped, each with the
    moment it came, read on a thread of its own (with a connection of its own)."""

    def __init__(self, name):
        self.lock = threading.Lock()
        self.events = []  # (seconds, "map" | "draw")
        self.d = xdisplay.Display(name)
        if not self.d.has_extension("DAMAGE"):
            raise SystemExit("the X server has no DAMAGE extension")
        self.d.damage_query_version()
        root = self.d.screen().root
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        root.damage_create(damage.DamageReportRawRectangles)
        self.d.sync()
        self.notify = self.d.extension_event.DamageNotify
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                e = self.d.next_event()
            except Exception:  # the server has gone
                return
            t = time.perf_counter()
            kind = "draw" if e.type == self.notify else "map" if e.type == X.MapNotify else None
            if kind:
                area = e.area if kind == "draw" else None
                with self.lock:
                    self.events.append((t, kind, area))

    def since(self, begun):
        with self.lock:
            return [(t, kind) for t, kind, _ in self.events if t >= begun]

    def first_drawn_since(self, begun, box):
        """The first report of drawing inside the rectangle (x, y, w, h) at or
        after `begun`; it shows a redraw that gives the same picture too."""
        x, y, w, h = box
        with self.lock:
            return next((t for t, kind, a in self.events if t >= begun and kind == "draw" and
                         a.x < x + w and x < a.x + a.width and a.y < y + h and y < a.y + a.height), None)


class Input:
    """Keys and pointer moves sent through the server's test extension, on a
    connection of its own; each call returns once the server has them."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        if not self.d.has_extension("XTEST"):
            raise SystemExit("the X server has no XTEST extension")

    def key(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()

    def chord(self, *names):
        """Keys held down in turn and let go in reverse: ("Control_L", "l"), ("Control_L", "Shift_L", "3")."""
        codes = [self.d.keysym_to_keycode(XK.string_to_keysym(n)) for n in names]
        for code in codes:
            xtest.fake_input(self.d, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()

    def move(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def top_windows(self):
        """The mapped windows at the top of the tree, newest last."""
        root = self.d.screen().root
        shown = []
        for w in root.query_tree().children:
            try:
                if w.get_attributes().map_state == X.IsViewable:
                    shown.append(w)
            except Exception:  # gone since the tree was read
                pass
        return shown

    def focus(self, window):
        window.configure(x=0, y=0)
        self.d.set_input_focus(window, X.RevertToParent, X.CurrentTime)
        self.d.sync()


# A process is busy while it spends at least this share of a processor, over the last BUSY_SPAN seconds.
BUSY_SHARE = 0.25
BUSY_SPAN = 0.2


def process_cpu(pid):
    """User and system seconds of a process, every thread of it; None once it has gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Idle:
    """Whether processes are idle, from their CPU time read at each `sample`: the last moment any of them
    was busy (BUSY_SHARE of a processor over the BUSY_SPAN before it). A window is still only when it
    stopped drawing and its process is idle: a busy program's blank window isn't a still one."""

    def __init__(self, *pids):
        self.pids = [p for p in pids if p]
        self.marks = []  # (seconds, CPU seconds of them all)
        self.busy_at = None

    def sample(self):
        now = time.perf_counter()
        cpu = sum(c for c in (process_cpu(p) for p in self.pids) if c is not None)
        self.marks.append((now, cpu))
        # The mark a span back: the CPU spent since then against the time passed.
        back = next((m for m in reversed(self.marks) if now - m[0] >= BUSY_SPAN), None)
        if back is not None:
            if cpu - back[1] >= BUSY_SHARE * (now - back[0]):
                # Busy until the last look that found more CPU spent (the clock's ticks come in steps).
                rose = [b[0] for a, b in zip(self.marks, self.marks[1:]) if b[1] > a[1]]
                self.busy_at = max(self.busy_at or 0, rose[-1] if rose else now)
            self.marks = [m for m in self.marks if m[0] >= back[0]]
        return now


def wait_still(screen, begun, pids, quiet, patience, maps_wanted=1, alive=None):
    """Waits for maps_wanted windows mapped since `begun` (none: drawings since `begun`), then for the
    screen unchanged and the processes `pids` idle (Idle) for `quiet` seconds; gives (the first map, the
    first drawing after it, the still moment: the later of the last drawing and the end of the processes'
    last busy span), or None past `patience` seconds. `alive`: called at each look; it raises when the
    program has gone."""
    idle = Idle(*pids)
    deadline = begun + patience
    while True:
        time.sleep(0.02)
        now = idle.sample()
        if alive is not None:
            alive()
        events = screen.since(begun)
        maps = [t for t, k in events if k == "map"]
        if len(maps) >= maps_wanted:
            since = maps[maps_wanted - 1] if maps_wanted else begun
            draws = [t for t, k in events if k == "draw" and t >= since]
            if draws:
                still = max(draws[-1], idle.busy_at or draws[-1])
                if now - still >= quiet:
                    return (maps[0] if maps else None), draws[0], still
        if now > deadline:
            return None


def heaps_in_use(pid, into, timeout=300):
    """MB in use in the program's heaps and in the blocks mapped on their own,
    as malloc_info gives them (asked through gdb); None without an account."""
    import xml.etree.ElementTree as ET
    if os.path.exists(into):
        os.unlink(into)
    argv = ["gdb", "-p", str(pid), "-batch", "-nx", "-iex", "set debuginfod enabled off",
            "-ex", f'set $f = (void*)fopen("{into}", "w")', "-ex", "call (int)malloc_info(0, $f)",
            "-ex", "call (int)fclose($f)"]
    try:
        subprocess.run(argv, capture_output=True, timeout=timeout, env=dict(os.environ, DEBUGINFOD_URLS=""))
        root = ET.parse(into).getroot()
    except (subprocess.TimeoutExpired, OSError, ET.ParseError):
        return None
    used = 0
    for heap in root.findall("heap"):
        free = sum(int(t.get("size")) for t in heap.findall("total") if t.get("type") in ("fast", "rest"))
        system = next((int(x.get("size")) for x in heap.findall("system") if x.get("type") == "current"), 0)
        used += system - free
    used += sum(int(t.get("size")) for t in root.findall("total") if t.get("type") == "mmap")
    return used / (1 << 20)
