"""The folder-format dialog over a folder of 100,000 files in the program's
real window under a private X server, one of three figures by argument:

  filter  typing "*.jpg" key by key in the Filters page's show-only field
          (80 ms between keys): from the last key to the first moment the
          top rows of the list show the final listing, against one plain
          re-read of the folder (the `refresh` command, F5's): the `total`
          of its ORVANEL_TIMING line. Target at most 1.5x.
  sort    the Details view sorted by name: the Sorting page's "Reverse
          order", and Cancel afterwards, each from the click to the top rows
          shown re-sorted, against a click on the same column's header (and
          another one, to go back). Target at most 1.1x, with no folder read
          (no ORVANEL_TIMING line) on our side.
  open    the Details view: choosing "Folder format…" in the View menu, to
          the first frame that shows the dialog's dimmed backdrop. Target at
          most 33 ms (two frames at 60 Hz), for every opening and for each
          session's first one alone (the dialog is made then).
  columns the Details view: showing and hiding the Extension column, by its
          check box on the dialog's Columns page and by its row of the
          columns menu (a right click on a heading), each from the click to
          the rows drawn with or without it (rows near the bottom, below the
          dialog's panel, which hides the headings, and below the menu);
          target at most 33 ms with no folder read (no ORVANEL_TIMING line). Then
          showing Date created from the columns menu, which reads the folder
          once, against one plain re-read by F5, turn by turn: each from the
          click or the key to the first drawing of those rows after the
          read's rows were applied (the end of the apply is when its
          ORVANEL_TIMING line is written; the drawing is the X server's
          report of it, since a re-read of an unchanged folder draws the same
          pixels); target at most 1.1x.
  search  the dialog's Columns page: a letter typed in "Find a column"
          (and the BackSpace that takes it away), from the key to the
          every-column list's rows drawn refilled (its scroll bar, whose
          thumb glides to its new length afterwards, left out); target at
          most 16.7 ms.

With ORV_BENCH_BEFORE naming another build of the program (an older one,
e.g. a copy of build/bench/src/app/orvanel and orvanel-ui from before a
change), its sessions and ours take turns in the same run (ORV_BENCH_ROUNDS
rounds, 3 by default, the order flipping each round), and the figures of
open, columns and search are ours against it.

What is on screen is read from the X server: a strip of pixels polled every
millisecond or so on a connection of its own, the moment it first holds
what it holds once the window is idle. The points to click come from the
accessibility bus once (the program runs with accessibility on, in a
private session bus); the turns click by those points, the pointer
then resting where no tip opens."""
import fnmatch
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

PROGRAM, ROOT, WHICH = sys.argv[1], sys.argv[2], sys.argv[3]

if not os.environ.get("ORV_PRIVATE_BUS"):
    # A private session bus, where the accessibility bus starts on demand.
    if not shutil.which("dbus-run-session"):
        raise SystemExit("format_dialog: dbus-run-session is missing")
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    runtime = tempfile.mkdtemp(prefix="orv-bench-bus-")
    os.chmod(runtime, 0o700)
    try:
        code = subprocess.call(["dbus-run-session", "--", python, *sys.argv],
                               env=dict(os.environ, ORV_PRIVATE_BUS="1", NO_AT_BRIDGE="0", XDG_RUNTIME_DIR=runtime))
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(code)

sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "ui", "scripts"))
import benchlib  # noqa: E402
import uitest  # noqa: E402
from folders import make_folder  # noqa: E402
from xscreen import X, Input, Screen, start_xvfb, xdisplay, xtest  # noqa: E402

ITEMS = 100_000
WIDTH, HEIGHT = 1400, 900
# Where the pointer rests after a click: the empty end of the tab bar, with no tip.
NEUTRAL = (1150, 90)
PATIENCE = 120.0
QUIET = 0.8  # no change of the strip for this long: the window is done


class Strip:
    """A rectangle of the screen polled on a connection of its own: the
    moments its content changed, each with a digest of the content."""

    def __init__(self, name, box):
        self.d = xdisplay.Display(name)
        self.root = self.d.screen().root
        self.box = box
        self.lock = threading.Lock()
        self.changes = []  # (seconds, digest)
        self.running = True
        self.thread = threading.Thread(target=self._poll, daemon=True)
        self.thread.start()

    def grab(self):
        x, y, w, h = self.box
        return hashlib.blake2b(self.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data, digest_size=16).digest()

    def _poll(self):
        last = None
        while self.running:
            digest = self.grab()
            t = time.perf_counter()
            if digest != last:
                with self.lock:
                    self.changes.append((t, digest))
                last = digest
            time.sleep(0.0005)

    def settled_since(self, begun, quiet=QUIET, changed=False):
        """Waits until the strip held still for `quiet` seconds (after a
        change since `begun`, when `changed`): the first moment since
        `begun` it showed what it shows now, and that content."""
        deadline = time.perf_counter() + PATIENCE
        while time.perf_counter() < deadline:
            time.sleep(0.02)
            with self.lock:
                last_t, last = self.changes[-1]
                seen = [(t, d) for t, d in self.changes if t >= begun]
            if changed and not seen:
                continue
            if time.perf_counter() - max(last_t, begun) >= quiet:
                reached = next((t for t, d in seen if d == last), None)
                return reached, last
        raise benchlib.CheckFailed(f"the window kept changing for {PATIENCE:.0f} s")

    def first_change_since(self, begun):
        with self.lock:
            return next((t for t, _ in self.changes if t >= begun), None)

    def stop(self):
        self.running = False
        self.thread.join()


def written_at(path):
    """When the file was last written, on the clock of time.perf_counter().
    The kernel stamps it from a coarse clock, a few ms early at most: no
    drawing can fall in that span, the apply before the line holding the
    UI thread for longer."""
    return os.stat(path).st_mtime_ns / 1e9 - time.time() + time.perf_counter()


class Pointer(Input):
    # Clicks closer together than this count as a double click.
    GAP = 0.8
    last = 0.0

    def click_at(self, x, y, away=True, button=1):
        """Moves there, lets the move be drawn, clicks; gives the moment of
        the click. A click that opens a menu keeps the pointer there."""
        self.move(x, y)
        time.sleep(max(0.25, self.last + self.GAP - time.perf_counter()))
        clicked = time.perf_counter()
        xtest.fake_input(self.d, X.ButtonPress, button)
        xtest.fake_input(self.d, X.ButtonRelease, button)
        self.d.sync()
        self.last = clicked
        if away:
            # Away once the click is in, so that no tip opens under the pointer.
            time.sleep(0.1)
            self.move(*NEUTRAL)
        return clicked

    def keys(self, names, gap):
        """Each key pressed and released, `gap` seconds apart; the moment of the last."""
        last = time.perf_counter()
        for k, name in enumerate(names):
            if k:
                time.sleep(max(0.0, last + gap - time.perf_counter()))
            shifted = name == "*"
            sym = {"*": "asterisk", ".": "period"}.get(name, name)
            code = self.d.keysym_to_keycode(uitest_keysym(sym))
            if shifted:
                xtest.fake_input(self.d, X.KeyPress, self.d.keysym_to_keycode(uitest_keysym("Shift_L")))
            xtest.fake_input(self.d, X.KeyPress, code)
            xtest.fake_input(self.d, X.KeyRelease, code)
            if shifted:
                xtest.fake_input(self.d, X.KeyRelease, self.d.keysym_to_keycode(uitest_keysym("Shift_L")))
            self.d.sync()
            last = time.perf_counter()
        return last

    def chord(self, *names):
        codes = [self.d.keysym_to_keycode(uitest_keysym(n)) for n in names]
        for c in codes:
            xtest.fake_input(self.d, X.KeyPress, c)
        for c in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, c)
        self.d.sync()


def uitest_keysym(name):
    from Xlib import XK
    return XK.string_to_keysym(name)


def timing_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def seconds(text):
    import re
    value, unit = re.match(r"([\d.]+)(s|ms|µs|ns)", text).groups()
    return float(value) * {"s": 1, "ms": 1e-3, "µs": 1e-6, "ns": 1e-9}[unit]


def wait_for(cond, what, timeout=PATIENCE):
    end = time.perf_counter() + timeout
    while time.perf_counter() < end:
        v = cond()
        if v:
            return v
        time.sleep(0.01)
    raise benchlib.CheckFailed(f"{what} within {timeout:.0f} s")


LABELS = {"shown": "orvanel", "first": "first opening", "from_dialog": "dialog's check box", "from_menu": "columns menu's row",
          "created": "Date created from the menu", "reread": "F5 re-read", "letter": "a typed letter",
          "erased": "BackSpace", "sorted_by": "dialog's Sort by", "cancelled": "dialog's Cancel",
          "by_header": "header click", "back": "header click back", "typed": "typing *.jpg"}
TURNS = {"open": 9, "columns": 7, "search": 7, "sort": 7, "filter": 7}[WHICH]
# ORV_BENCH_BEFORE names another build of the program (an older one): its
# sessions then take turns with ours in the same run, and the figures are
# ours against it, paired session by session.
BEFORE = os.environ.get("ORV_BENCH_BEFORE")
ROUNDS = int(os.environ.get("ORV_BENCH_ROUNDS", "3"))


with benchlib.Bench(f"format_{WHICH}") as bench:
    work = str(bench.work)
    folder = os.path.join(work, "folder")
    items = make_folder(folder, count=ITEMS, folders=0)
    jpgs = sum(1 for name in items if fnmatch.fnmatch(name.lower(), "*.jpg"))
    pyatspi = uitest.atspi()

    def program_on_the_bus(pid):
        """This start's node on the accessibility bus (an earlier session's may linger)."""
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            node = desktop.getChildAtIndex(i)
            try:
                if node is not None and "orvanel" in (node.name or "").lower() and node.get_process_id() == pid:
                    return node
            except Exception:
                continue
        return None

    def session(program, own, T, turns):
        """One start of `program` over the folder, its settings and store in
        `own`, with `turns` turns of the figure's steps timed into T."""
        os.makedirs(own, exist_ok=True)
        timing = os.path.join(own, "timing.log")
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(own, "config"),
                   XDG_CACHE_HOME=os.path.join(own, "cache"), XDG_DATA_HOME=os.path.join(own, "data"),
                   HOME=os.path.join(own, "home"), ORVANEL_DB=os.path.join(own, "bench.db"), ORVANEL_TIMING=timing,
                   ORVANEL_SKIP_UPDATES="1", ORVANEL_SKIP_START="1", ORVANEL_SKIP_TIPS="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        os.makedirs(env["HOME"])
        for name in ("ORVANEL_LANG", "QT_QUICK_BACKEND", "SESSION_MANAGER"):
            env.pop(name, None)
        xvfb, display = start_xvfb()
        env["DISPLAY"] = display
        proc = strip = None

        def send(*words):
            subprocess.run([program, "--send", *words], env=env, check=True, capture_output=True, timeout=60)

        try:
            screen = Screen(display)
            pointer = Pointer(display)
            args = ["--hide-tree"] + (["--view", "details"] if WHICH != "filter" else []) + [folder]
            proc = subprocess.Popen([program, *args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: any(l.split("\t")[1:2] == [f"{ITEMS} items"] for l in timing_lines(timing)),
                     "the folder listed")
            windows = wait_for(lambda: pointer.top_windows(), "the window shown")
            window = windows[-1]
            window.configure(x=0, y=0, width=WIDTH, height=HEIGHT)
            pointer.focus(window)
            pointer.move(*NEUTRAL)
            app = wait_for(lambda: program_on_the_bus(proc.pid), "the program on the accessibility bus")

            def extents(node):
                e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return e.x, e.y, e.width, e.height

            def centre(node):
                x, y, w, h = extents(node)
                return x + w // 2, y + h // 2

            def node(role, test, what):
                found = uitest.wait_accessible(app, lambda n: n.getRole() == role and test(n.name or ""), 60)
                if found is None:
                    raise benchlib.CheckFailed(f"no {what}")
                return found

            def menu_row(name):
                found = uitest.wait_accessible(app, lambda n: n.getRole() == pyatspi.ROLE_POPUP_MENU and uitest.find_accessible(
                    n, lambda m: m.getRole() == pyatspi.ROLE_MENU_ITEM and m.name == name) is not None, 30)
                if found is None:
                    raise benchlib.CheckFailed(f"no menu row {name!r}")
                return uitest.find_accessible(found, lambda m: m.getRole() == pyatspi.ROLE_MENU_ITEM and m.name == name)

            def header(title):
                return node(pyatspi.ROLE_PUSH_BUTTON, lambda n: n == title or n.startswith(title + ","), f"{title} header")

            def idle():
                time.sleep(0.2)
                strip.settled_since(time.perf_counter(), 0.5)

            # The top rows of the list, left of where the dialog's panel opens.
            name_header = header("Name")
            hx, hy, hw, hh = extents(name_header)
            # (For the opening, rows near the bottom: the View menu opens at the top.)
            strip = Strip(display, (hx + 28, hy + hh + 4 if WHICH != "open" else HEIGHT - 200,
                                    max(40, min(hx + hw, WIDTH // 2 - 320) - hx - 28), 72 if WHICH != "open" else 40))
            idle()

            def open_dialog(points):
                """The View menu through the pipe, then its "Folder format…" row;
                the moment of the choice."""
                send("run", "view")
                if "format" not in points:
                    points["format"] = centre(menu_row("Folder format…"))
                else:
                    time.sleep(0.3)
                chosen = pointer.click_at(*points["format"])
                return chosen

            points = {}
            if WHICH == "open":
                shown = T["shown"]
                for turn in range(turns):
                    idle()
                    chosen = open_dialog(points)
                    strip.settled_since(chosen, 0.4, changed=True)
                    first = strip.first_change_since(chosen)
                    shown.add(first - chosen)
                    if turn == 0:
                        # The dialog is made at its first opening, and kept.
                        T["first"].add(first - chosen)
                        node(pyatspi.ROLE_PUSH_BUTTON, lambda n: n == "Cancel", "Cancel in the dialog")
                    pointer.chord("Escape")
                    idle()

            elif WHICH == "columns":
                from_dialog = T["from_dialog"]
                from_menu = T["from_menu"]
                created = T["created"]
                reread = T["reread"]
                # Rows near the bottom, across the whole list: a column shown or
                # hidden changes their cells (the dialog's panel hides the
                # headings behind it; the columns menu opens above these rows).
                wide = Strip(display, (0, HEIGHT - 140, WIDTH - 40, 56))
                strip.stop()
                strip = wide
                idle()
                heading_at = (hx + hw // 2, hy + hh // 2)

                def shows(title):
                    return uitest.find_accessible(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and (
                        n.name == title or (n.name or "").startswith(title + ","))) is not None

                def toggled(t, into, title, shown):
                    before = len(timing_lines(timing))
                    reached, _ = strip.settled_since(t, changed=True)
                    into.add(reached - t)
                    if len(timing_lines(timing)) != before:
                        raise benchlib.CheckFailed(f"showing or hiding {title} read the folder")
                    if shows(title) != shown:
                        raise benchlib.CheckFailed(f"{title} {'not shown' if shown else 'still shown'}")

                def by_menu(title):
                    pointer.click_at(*heading_at, away=False, button=3)
                    if title not in points:
                        points[title] = centre(menu_row(title))
                    else:
                        time.sleep(0.3)
                    return pointer.click_at(*points[title])

                def menu_turn(turn):
                    for shown in (True, False):
                        toggled(by_menu("Extension"), from_menu, "Extension", shown)
                        idle()

                def dialog_turn(turn):
                    opened = open_dialog(points)
                    strip.settled_since(opened, 0.4, changed=True)
                    if "columns" not in points:
                        points["columns"] = centre(node(pyatspi.ROLE_PUSH_BUTTON, lambda n: n == "Columns", "Columns tab"))
                    pointer.click_at(*points["columns"])
                    idle()
                    if "box" not in points:
                        points["box"] = centre(node(pyatspi.ROLE_CHECK_BOX, lambda n: n == "Extension", "Extension's box"))
                    for shown in (True, False):
                        toggled(pointer.click_at(*points["box"]), from_dialog, "Extension", shown)
                        idle()
                    pointer.chord("Escape")
                    idle()

                def read_drawn_after(t, before, what):
                    """From `t` to the first drawing of the rows after the one
                    folder read it started was applied (its ORVANEL_TIMING
                    line is written at the end of the apply): the read, its
                    apply and the frame that shows it, as the user waits."""
                    wait_for(lambda: len(timing_lines(timing)) > before, f"the read for {what}")
                    applied = written_at(timing)
                    drawn_at = wait_for(lambda: screen.first_drawn_since(applied, wide.box), f"the rows drawn after the read for {what}")
                    idle()
                    reads = timing_lines(timing)[before:]
                    if len(reads) != 1 or reads[0].split("\t")[1] != f"{ITEMS} items":
                        raise benchlib.CheckFailed(f"{what}: reads {reads!r}")
                    # Where the wait went: to the end of the apply, the frame after it,
                    # and the program's own read and apply.
                    fields = reads[0].split("\t")
                    print(f"  {what}: {1000 * (drawn_at - t):.0f} ms = {1000 * (applied - t):.0f} to the apply's end"
                          f" + {1000 * (drawn_at - applied):.0f} to the frame; {fields[3]}, {fields[4]}", file=sys.stderr)
                    return drawn_at - t

                def created_turn(turn):
                    before = len(timing_lines(timing))
                    took = read_drawn_after(by_menu("Date created"), before, "Date created")
                    if not shows("Date created"):
                        raise benchlib.CheckFailed("Date created not shown")
                    created.add(took)
                    by_menu("Date created")  # hidden again: no read
                    idle()

                def f5_turn(turn):
                    before = len(timing_lines(timing))
                    reread.add(read_drawn_after(pointer.keys(["F5"], 0), before, "F5"))

                for turn in range(turns):
                    for step in ((menu_turn, dialog_turn) if turn % 2 == 0 else (dialog_turn, menu_turn)):
                        step(turn)
                    for step in ((created_turn, f5_turn) if turn % 2 == 0 else (f5_turn, created_turn)):
                        step(turn)

            elif WHICH == "search":
                letter = T["letter"]
                erased = T["erased"]
                open_dialog(points)
                pointer.click_at(*centre(node(pyatspi.ROLE_PUSH_BUTTON, lambda n: n == "Columns", "Columns tab")))
                every = node(pyatspi.ROLE_LIST, lambda n: n == "Every column", "every-column list")
                field = node(pyatspi.ROLE_TEXT, lambda n: n == "Find a column", "Find a column")
                # The rows of the list, without its scroll bar (12 px at the right),
                # whose thumb glides to its new length after the rows are drawn.
                ex, ey, ew, eh = extents(every)
                listed = Strip(display, (ex, ey, ew - 12, eh))
                strip.stop()
                strip = listed
                pointer.click_at(*centre(field))
                idle()

                def key(name, into):
                    t = pointer.keys([name], 0)
                    reached, _ = strip.settled_since(t, 0.4, changed=True)
                    into.add(reached - t)
                    idle()

                for turn in range(turns):
                    for name in "da":
                        key(name, letter)
                    for _ in "da":
                        key("BackSpace", erased)

            elif WHICH == "sort":
                sorted_by = T["sorted_by"]
                cancelled = T["cancelled"]
                by_header = T["by_header"]
                back = T["back"]
                name_at = centre(name_header)

                def pick(t):
                    """A click; the moment the strip first showed its final content."""
                    reached, _ = strip.settled_since(t, changed=True)
                    return reached - t

                def ours(turn):
                    opened = open_dialog(points)
                    strip.settled_since(opened, 0.4, changed=True)
                    if "sorting" not in points:
                        points["sorting"] = centre(node(pyatspi.ROLE_PUSH_BUTTON, lambda n: n == "Sorting", "Sorting tab"))
                    pointer.click_at(*points["sorting"])
                    idle()
                    if "reverse" not in points:
                        points["reverse"] = centre(node(pyatspi.ROLE_CHECK_BOX, lambda n: n == "Reverse order",
                                                        "Reverse order box"))
                        points["cancel"] = centre(node(pyatspi.ROLE_PUSH_BUTTON, lambda n: n == "Cancel", "Cancel"))
                    before = len(timing_lines(timing))
                    sorted_by.add(pick(pointer.click_at(*points["reverse"])))
                    cancelled.add(pick(pointer.click_at(*points["cancel"])))
                    if turn == 0:
                        bench.check(header("Name").name == "Name, sorted ascending", "Cancel sorts it ascending again")
                    bench.check(len(timing_lines(timing)) == before, "no folder read for the dialog's sort and Cancel") \
                        if turn == 0 else None
                    if len(timing_lines(timing)) != before:
                        raise benchlib.CheckFailed("the dialog's sort read the folder")
                    idle()

                def peer(turn):
                    by_header.add(pick(pointer.click_at(*name_at)))
                    if turn == 0:
                        bench.check(header("Name").name == "Name, sorted descending", "the header reverses the list")
                    back.add(pick(pointer.click_at(*name_at)))
                    if turn == 0:
                        bench.check(header("Name").name == "Name, sorted ascending", "the header again sorts ascending")
                    idle()

                for turn in range(turns):
                    for step in ((ours, peer) if turn % 2 == 0 else (peer, ours)):
                        step(turn)

            else:
                typed = T["typed"]
                reread = T["reread"]
                open_dialog(points)
                filters = centre(node(pyatspi.ROLE_PUSH_BUTTON, lambda n: n == "Filters", "Filters tab"))
                pointer.click_at(*filters)
                field = node(pyatspi.ROLE_TEXT, lambda n: n == "Every file. Example: *.jpg; *.png", "show-only field")
                pointer.click_at(*centre(field))
                idle()
                shown = jpgs

                def ours(turn):
                    before = len(timing_lines(timing))
                    last = pointer.keys("*.jpg", 0.08)
                    wait_for(lambda: any(l.split("\t")[1:2] == [f"{shown} items"] for l in timing_lines(timing)[before:]),
                             "the *.jpg listing")
                    reached, _ = strip.settled_since(last, changed=True)
                    typed.add(reached - last)
                    if turn == 0:
                        reads = timing_lines(timing)[before:]
                        bench.say(f"listings applied while typing: {len(reads)} (" +
                                  ", ".join(l.split("\t")[1] for l in reads) + ")")
                    before = len(timing_lines(timing))
                    pointer.chord("Control_L", "a")
                    pointer.chord("BackSpace")
                    wait_for(lambda: any(l.split("\t")[1:2] == [f"{ITEMS} items"] for l in timing_lines(timing)[before:]),
                             "every file again")
                    idle()

                def peer(turn):
                    before = len(timing_lines(timing))
                    send("run", "refresh")
                    line = wait_for(lambda: timing_lines(timing)[before:] and timing_lines(timing)[before], "the re-read")
                    fields = line.split("\t")
                    if fields[1] != f"{ITEMS} items":
                        raise benchlib.CheckFailed(f"unexpected re-read {line!r}")
                    reread.add(seconds(fields[2]))
                    idle()

                for turn in range(turns):
                    for step in ((ours, peer) if turn % 2 == 0 else (peer, ours)):
                        step(turn)
        finally:
            if strip:
                strip.stop()
            if proc:
                proc.terminate()
                try:
                    proc.wait(30)
                except subprocess.TimeoutExpired:
                    proc.kill()
            xvfb.terminate()
            xvfb.wait()

    def timings(suffix=""):
        return {key: benchlib.Timing(label + suffix) for key, label in LABELS.items()}

    ours = timings()
    before = timings(" (build before)") if BEFORE else None
    if BEFORE:
        # Sessions in turn, the order flipping each round; each side the same number of turns.
        each = max(2, -(-benchlib.turns_wanted(TURNS) // ROUNDS))
        for r in range(ROUNDS):
            sides = [(PROGRAM, "ours", ours), (BEFORE, "before", before)]
            for program, tag, T in (sides if r % 2 == 0 else sides[::-1]):
                session(program, os.path.join(work, f"{tag}{r}"), T, each)
    else:
        session(PROGRAM, os.path.join(work, "run"), ours, benchlib.turns_wanted(TURNS))
    T, B = ours, before

    if WHICH == "open":
        if B:
            bench.figure("Folder format… to the dialog's first frame vs the build before, 100,000 rows in Details",
                         T["shown"], B["shown"], latency=True, limit=0.033,
                         note="from the row's click to the backdrop's first pixels on screen; sessions in turn")
        else:
            bench.figure("View menu's Folder format… to the first frame of the dialog, over 100,000 rows in Details",
                         T["shown"], latency=True, limit=0.033,
                         note="from the row's click to the backdrop's first pixels on screen")
        bench.figure("the same, each session's first opening (the dialog made then)", T["first"],
                     B["first"] if B else None, latency=True, limit=0.033,
                     note="one a session" + ("; sessions in turn" if B else ""))
    elif WHICH == "columns":
        bench.figure("Extension shown or hidden by its box on the Columns page, 100,000 rows", T["from_dialog"],
                     B["from_dialog"] if B else None, latency=True, limit=0.033,
                     note="click to the rows drawn with or without it; no folder read")
        bench.figure("Extension shown or hidden from the columns menu, 100,000 rows", T["from_menu"],
                     B["from_menu"] if B else None, latency=True, limit=0.033,
                     note="click on the menu row to the rows drawn with or without it; no folder read")
        bench.figure("Date created shown from the columns menu vs one F5 re-read, 100,000 rows", T["created"],
                     T["reread"], target=1.1, latency=True,
                     note="click or key to the rows drawn after the read's apply; one folder read each")
        if B:
            bench.figure("The build before: Date created from the menu vs one F5 re-read, 100,000 rows", B["created"],
                         B["reread"], target=1.1, latency=True, note="the same turns in its own sessions")
    elif WHICH == "search":
        bench.figure('A letter typed in "Find a column" (d, then a)', T["letter"], B["letter"] if B else None,
                     latency=True, limit=0.0167, note="key to the every-column list drawn refilled")
        bench.figure('BackSpace in "Find a column"', T["erased"], B["erased"] if B else None, latency=True,
                     limit=0.0167, note="key to the every-column list drawn refilled")
    elif WHICH == "sort":
        bench.figure("Reverse order in the dialog vs a click on the sorted Name header, 100,000 rows", T["sorted_by"],
                     T["by_header"], target=1.1, latency=True, note="click to the top rows drawn re-sorted; no folder read")
        bench.figure("Cancel afterwards vs the header's click back, 100,000 rows", T["cancelled"], T["back"],
                     target=1.1, latency=True, note="click to the top rows drawn in ascending order again")
    else:
        bench.figure(f'Typing "*.jpg" in the Filters page ({jpgs:,} of 100,000 shown) vs one F5 re-read', T["typed"],
                     T["reread"], target=1.5, latency=True,
                     note="last key to the final list on screen, keys 80 ms apart; the re-read's "
                          "ORVANEL_TIMING total")
