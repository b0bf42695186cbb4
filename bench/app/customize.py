"""Customize in the program's real window under a private X server, read
through AT-SPI (both sides pay for the accessibility bridge alike).

Opening: `--send run customize` until the Toolbars page is drawn, against
`--send run rename` on the folder's one file until the rename dialog is
drawn. Each is timed from the moment the request is sent to the end of the
last frame of the burst of frames it causes (frames from the scene graph's
timing log, stamped by the message pattern, on the basic render loop); the
two take turns, the order rotating, and the figure is the median of the
paired ratios (target at most 2).

Typing: "fo" typed into "Find a command" with 200 of the user's own commands
on the list; each keystroke is timed from xdotool's return to the end of the
last frame it causes (frames drawn while xdotool is still running count as
the key's: a fast program draws the key before xdotool has returned) (the list's refill and redraw): target 95th percentile
at most 16.7 ms. The frames' own render times are given beside it. The
typing is timed twice: in the program read through AT-SPI, then, clicking the
field where that program showed it, in a program started again without the
accessibility bridge (which hears of every row of each refill).

File types: the first entry to the tab in a run, from the click to the end
of the frames it causes (target 0.1 s), and "pn" typed into "Find a file
type" with every type the desktop knows, timed as above (target 95th
percentile at most 16.7 ms).

Dragging (test_drag): a command of the list dragged across two full toolbars
(each as long as the window, every button a command) and back over the band,
the pointer moved in 4-px steps; each step is timed from xdotool's return to
the end of the first frame drawn after it (target: none over 16.7 ms), and
the frames' own render times are given beside it.

Applying a theme (test_theme_apply): three windows, each listing a folder of
10,000 files; on the Look page of one of them, Apply with a theme of the
user's that changes the colours, the type size and the density (two such
themes, taking turns, so every Apply changes all three), "Light or dark"
unticked; timed from the program reading the click (its X event log) to the
end of the last frame of the burst it causes in the three windows, against the `theme` command's light/dark switch
in the same run (pressed as a key held for every window: a global hotkey),
the two taking turns: target ours/peer at most 1.5. A turn whose burst ends
before the program read its click or key is no figure and fails.

`scripts/bench customize Customize.test_drag` runs one of them."""
import datetime
import json
import os
import statistics
import subprocess
import sys
import threading
import time

PROGRAM, ROOT = sys.argv[1], sys.argv[2]
os.environ["ORVANEL"] = PROGRAM
sys.path.insert(0, os.path.join(ROOT, "tests", "app", "scripts"))
sys.path.insert(0, os.path.join(ROOT, "tests", "ui", "scripts"))
from apptest import AccessTest, sqlite, until  # noqa: E402
import uitest  # noqa: E402

TURNS = max(5, int(os.environ.get("ORV_BENCH_TURNS", "7")))
KEY_TURNS = max(10, int(os.environ.get("ORV_BENCH_KEY_TURNS", "20")))
OPEN_TARGET = 2.0
KEY_TARGET_MS = 16.7
# A pause without frames this long ends a burst (a text cursor blinks every 500 ms).
QUIET = 0.25
WORDS = ["Fold", "Format", "Resize", "Backup", "Foo", "Mount", "Forward", "Print", "Fix", "Sort"]


def config(toolbars=None, hotkeys=()):
    main = ["back", "forward", "up", "Separator", "copy.other", "move.other", "folder.new", "rename", "Separator",
            "find", "customize"]
    items = [i if i in ("Separator", "Space") else {"Button": {"command": i, "label": None}} for i in main]
    commands = [{"id": f"c{n:03}", "label": f"{WORDS[n % len(WORDS)]} {n}", "icon": "", "tooltip": "",
                 "action": {"Run": {"program": "/bin/true", "args": "{file}"}}} for n in range(200)]
    bars = toolbars or [{"id": "main", "name": "Main", "shown": True, "items": items}]
    return json.dumps({"toolbars": bars, "commands": commands, "hotkeys": list(hotkeys), "groups": None,
                       "type_menus": [], "upgraded": 3})


# Built-in commands with a button of their own, to fill a toolbar.
BAR_COMMANDS = ["back", "forward", "up", "copy.other", "move.other", "folder.new", "rename", "find", "customize",
                "refresh", "select.all", "select.invert", "copy", "cut", "paste", "delete", "properties", "tree",
                "dual", "tab.new", "tab.close", "filter", "hidden", "preview", "sync", "zip", "log", "goto"]


def full_bar(ident, name, count):
    items = [{"Button": {"command": BAR_COMMANDS[n % len(BAR_COMMANDS)], "label": None}} for n in range(count)]
    return {"id": ident, "name": name, "shown": True, "items": items}


def summary(values):
    return f"median {statistics.median(values):.1f} ms ({min(values):.1f}-{max(values):.1f})"


def now_of_day():
    t = datetime.datetime.now(datetime.timezone.utc)
    return t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6


def load():
    return f"load average {os.getloadavg()[0]:.1f}"


def p95(values):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(0.95 * (len(values) - 1))))]


class Customize(AccessTest):
    tools = ("sqlite3",)

    def start_display(self, **extra):
        super().start_display(QSG_RENDER_LOOP="basic", QSG_RENDER_TIMING="1",
                              QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true;qt.qpa.events=true",
                              QT_MESSAGE_PATTERN="%{time HH:mm:ss.zzz} %{message}", TZ="UTC",
                              ORVANEL_SKIP_UPDATES="1", ORVANEL_SKIP_START="1", ORVANEL_SKIP_TIPS="1", **extra)

    def read_frames(self, stream):
        for line in stream:
            if "XCB_KEY_PRESS" in line or "XCB_INPUT_BUTTON_PRESS" in line or "ButtonPress" in line:
                # The moment the program reads a key or button press off the X connection (a button's
                # as an XInput event where the server has it).
                try:
                    h, m, sec = line[:12].split(":")
                    with self.lock:
                        self.key_reads.append(int(h) * 3600 + int(m) * 60 + float(sec))
                except ValueError:
                    pass
                continue
            if "rendered" not in line:
                continue
            try:
                h, m, s = line[:12].split(":")
                at = int(h) * 3600 + int(m) * 60 + float(s)
                took = float(line.split(" in ", 1)[1].split("ms", 1)[0])
            except (ValueError, IndexError):
                continue
            with self.lock:
                self.frames.append((at, took))

    def burst(self, since, what):
        """The frames drawn after `since` up to the first pause: (end, [their render ms])."""
        def ended():
            with self.lock:
                after = [f for f in self.frames if f[0] >= since - 0.0005]
            if not after or now_of_day() - after[-1][0] < QUIET:
                return None
            shown = [after[0]]
            for f in after[1:]:
                if f[0] - shown[-1][0] >= QUIET:
                    break
                shown.append(f)
            return shown
        try:
            shown = until(ended, 30, what)
        except AssertionError:
            with self.lock:
                after = [round(f[0] - since, 3) for f in self.frames if f[0] >= since - 0.0005]
            print(f"{what}: {len(after)} frames since, the first {after[:10]}, the last {after[-10:]}", flush=True)
            raise
        return shown[-1][0], [f[1] for f in shown]

    def press(self, key, what):
        """Presses the key; gives the time from xdotool's return to the end of the last frame the
        key causes, and those frames' render times. Frames from the moment xdotool starts count
        (the program may draw the key before xdotool has returned)."""
        self.quiet()
        begun = now_of_day()
        self.x.xdotool("key", key)
        sent = now_of_day()
        end, took = self.burst(begun, what)
        if os.environ.get("ORV_BENCH_SHOW"):  # every frame of the key, from xdotool's return
            with self.lock:
                print(key, [f"{(f[0] - sent) * 1000:.0f}:{f[1]:.0f}" for f in self.frames
                            if begun - 0.0005 <= f[0] <= end], flush=True)
        self.bounds.append((end - begun) * 1000)
        read = self.first_read(begun)
        self.from_read.append((end - read) * 1000 if read else float("nan"))
        return max(0.0, end - sent) * 1000, took

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True, text=True,
                             env=self.display_env(), check=True).stdout
        v = dict(line.split("=", 1) for line in out.split())
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def quiet(self):
        """Waits for a pause in the drawing."""
        until(lambda: not self.frames or now_of_day() - self.frames[-1][0] >= QUIET, 30, "a pause in the drawing")

    def test_figures(self):
        folder = self.home.path("home", "work")
        os.makedirs(folder)
        with open(os.path.join(folder, "one.txt"), "w") as f:
            f.write("x")
        first = self.home.start_ready(folder, env=self.env)
        self.home.stop(first)
        sqlite(self.db, "insert or replace into settings (key, value, created_at, updated_at) values ('customize', '"
               + config().replace("'", "''") + "', 0, 0)")
        self.frames, self.key_reads, self.lock = [], [], threading.Lock()
        proc = self.home.start_ready(folder, env=self.env)
        threading.Thread(target=self.read_frames, args=(proc.stderr,), daemon=True).start()
        self.find_app()
        a = self.pyatspi
        window = self.focus_main_window()
        self.node(a.ROLE_LABEL, "one.txt")
        time.sleep(1.0)

        def open_customize():
            self.quiet()
            sent = now_of_day()
            self.assertEqual(self.send("run", "customize").returncode, 0)
            end, _ = self.burst(sent, "the Customize band drawn")
            band = self.node(a.ROLE_PUSH_BUTTON, "Done")
            self.node(a.ROLE_TEXT, "Find a command")
            return end - sent, band

        def rename_buttons():
            """The shown buttons named Rename: the toolbar's, and the dialog's while it is open."""
            found = []

            def walk(n):
                for i in range(n.childCount):
                    c = n.getChildAtIndex(i)
                    if c is None:
                        continue
                    if (c.getRole() == a.ROLE_PUSH_BUTTON and c.name == "Rename"
                            and c.getState().contains(a.STATE_SHOWING)):
                        found.append(c)
                    walk(c)
            walk(self.app)
            return len(found)

        def open_rename(check=False):
            self.x.xdotool("windowfocus", "--sync", window)
            self.quiet()
            before = rename_buttons() if check else 0
            sent = now_of_day()
            self.assertEqual(self.send("run", "rename").returncode, 0)
            end, _ = self.burst(sent, "the rename dialog drawn")
            if check:
                until(lambda: rename_buttons() > before, 20, "the rename dialog's Rename button")
            self.x.xdotool("key", "Escape")
            self.burst(end + 0.001, "the rename dialog closed")
            if check:
                until(lambda: rename_buttons() == before, 20, "the rename dialog closed")
            return end - sent

        def close_customize(done):
            self.click(done)
            until(lambda: not done.getState().contains(a.STATE_SHOWING), 20, "the band closed")

        # The rename dialog works on the selection: the one file, chosen once for every turn.
        self.assertEqual(self.send("run", "select.all").returncode, 0)
        ours, peer, ratios = [], [], []
        print(f"customize: before the turns: {load()}", flush=True)
        # One untimed run of each first, the rename dialog seen to open.
        open_rename(check=True)
        close_customize(open_customize()[1])
        for turn in range(TURNS):
            o = p = None
            for side in ((0, 1) if turn % 2 == 0 else (1, 0)):
                if side == 0:
                    o, done = open_customize()
                    close_customize(done)
                else:
                    p = open_rename()
            ours.append(o)
            peer.append(p)
            ratios.append(o / p)
        opening_load = load()

        # Typing into "Find a command". Beside each figure from xdotool's return, the bound from
        # xdotool's start (its own start-up included: the key's latency is never more), and the
        # figure from the moment the program read the key press (its X event log).
        typed, drawn = [], []
        self.bounds, self.from_read = [], []
        _, done = open_customize()
        search = self.node(a.ROLE_TEXT, "Find a command")
        self.click(search)
        self.focused(search, "the command search")
        time.sleep(0.6)
        for turn in range(KEY_TURNS + 1):
            for key in ("f", "o"):
                took_ms, took = self.press(key, f"the list refilled after {key!r}")
                if turn:
                    typed.append(took_ms)
                    drawn += took
            text = search.queryText().getText(0, -1)
            self.assertEqual(text, "fo")
            self.quiet()
            self.x.xdotool("key", "ctrl+a", "BackSpace")
            until(lambda: search.queryText().getText(0, -1) == "", 20, "the search emptied")
        typing_load = load()
        typed_bound, typed_read = self.bounds[2:], self.from_read[2:]
        field = self.extents(search)
        click = (field.x + field.width // 2, field.y + field.height // 2)
        geometry = self.geometry(window)

        # "File types": the first entry to the tab in the run (the desktop's extensions and the
        # names of the 400 types shown included), then "pn" typed into "Find a file type".
        band = self.extents(self.node(a.ROLE_PANEL, "Customize"))
        tab = self.extents(self.node(a.ROLE_PUSH_BUTTON, "File types", band))
        self.x.xdotool("mousemove", "--sync", str(tab.x + tab.width // 2), str(tab.y + tab.height // 2))
        self.quiet()
        begun = now_of_day()
        self.x.xdotool("click", "1")
        sent = now_of_day()
        end, _ = self.burst(begun, "the File types page drawn")
        first_entry = max(0.0, end - sent) * 1000
        types_search = self.node(a.ROLE_TEXT, "Find a file type", band)
        self.click(types_search)
        self.focused(types_search, "the type search")
        time.sleep(0.6)
        types_typed, types_drawn = [], []
        self.bounds, self.from_read = [], []
        for turn in range(KEY_TURNS + 1):
            for key in ("p", "n"):
                took_ms, took = self.press(key, f"the type list refilled after {key!r}")
                if turn:
                    types_typed.append(took_ms)
                    types_drawn += took
            self.assertEqual(types_search.queryText().getText(0, -1), "pn")
            self.quiet()
            self.x.xdotool("key", "ctrl+a", "BackSpace")
            until(lambda: types_search.queryText().getText(0, -1) == "", 20, "the type search emptied")
        types_load = load()
        types_bound, types_read = self.bounds[2:], self.from_read[2:]
        close_customize(done)

        # The same typing in a program without the accessibility bridge, which otherwise hears of
        # every row of each refill: the field is clicked where the first program showed it.
        self.home.stop(proc)
        bare = dict(self.env, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent", NO_AT_BRIDGE="1")
        for k in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "AT_SPI_BUS_ADDRESS"):
            bare.pop(k, None)
        self.frames, self.key_reads = [], []
        before = set(self.window_ids("Orvanel"))
        proc = self.home.start_ready(folder, env=bare)
        threading.Thread(target=self.read_frames, args=(proc.stderr,), daemon=True).start()
        window = until(lambda: sorted(set(self.window_ids("Orvanel")) - before), 30, "the second window")[0]
        time.sleep(1.0)
        if self.geometry(window) != geometry:
            self.x.xdotool("windowsize", "--sync", window, str(geometry[2]), str(geometry[3]))
            self.x.xdotool("windowmove", "--sync", window, str(geometry[0]), str(geometry[1]))
        self.x.xdotool("windowfocus", "--sync", window)
        self.quiet()
        sent = now_of_day()
        self.assertEqual(self.home.run("--send", "run", "customize", env=bare).returncode, 0)
        self.burst(sent, "the Customize band drawn")
        self.click_at(*click)
        time.sleep(0.6)
        bare_typed, bare_drawn = [], []
        self.bounds, self.from_read = [], []
        for turn in range(KEY_TURNS + 1):
            for key in ("f", "o"):
                took_ms, took = self.press(key, f"the list refilled after {key!r}")
                if turn:
                    bare_typed.append(took_ms)
                    bare_drawn += took
            self.quiet()
            self.x.xdotool("key", "ctrl+a", "BackSpace")
            self.burst(now_of_day(), "the search emptied")
        bare_load = load()
        bare_bound, bare_read = self.bounds[2:], self.from_read[2:]

        def ms(v):
            return f"{v * 1000:.0f} ms"
        r = statistics.median(ratios)
        print(f"customize: opening Customize until the Toolbars page is drawn: median {ms(statistics.median(ours))}"
              f" ({ms(min(ours))}-{ms(max(ours))}); the rename dialog on one file: median"
              f" {ms(statistics.median(peer))} ({ms(min(peer))}-{ms(max(peer))}); ours/peer median {r:.2f}"
              f" ({min(ratios):.2f}-{max(ratios):.2f}) over {TURNS} paired turns (target <= {OPEN_TARGET:g}:"
              f" {'met' if r <= OPEN_TARGET else 'MISSED'}); {opening_load}", flush=True)
        k = p95(typed)
        print(f"customize: \"fo\" typed into \"Find a command\" with 200 user commands, {len(typed)} keystrokes: key"
              f" to the end of its last frame p95 {k:.0f} ms, median {statistics.median(typed):.0f} ms, longest"
              f" {max(typed):.0f} ms (target p95 <= {KEY_TARGET_MS} ms: {'met' if k <= KEY_TARGET_MS else 'MISSED'});"
              f" the {len(drawn)} frames' own render times p95 {p95(drawn):.0f} ms, longest {max(drawn):.0f} ms;"
              f" {typing_load}", flush=True)
        k = p95(types_typed)
        print(f"customize: the first entry to File types: {first_entry:.0f} ms (target <= 100 ms:"
              f" {'met' if first_entry <= 100 else 'MISSED'}); \"pn\" typed into \"Find a file type\" with every"
              f" type the desktop knows, {len(types_typed)} keystrokes: p95 {k:.0f} ms, median"
              f" {statistics.median(types_typed):.0f} ms, longest {max(types_typed):.0f} ms (target p95 <="
              f" {KEY_TARGET_MS} ms: {'met' if k <= KEY_TARGET_MS else 'MISSED'}); the {len(types_drawn)} frames' own"
              f" render times p95 {p95(types_drawn):.0f} ms; {types_load}", flush=True)
        k = p95(bare_typed)
        print(f"customize: the same without the accessibility bridge, {len(bare_typed)} keystrokes: p95 {k:.0f} ms,"
              f" median {statistics.median(bare_typed):.0f} ms, longest {max(bare_typed):.0f} ms (target p95 <="
              f" {KEY_TARGET_MS} ms: {'met' if k <= KEY_TARGET_MS else 'MISSED'}); the {len(bare_drawn)} frames' own"
              f" render times p95 {p95(bare_drawn):.0f} ms, longest {max(bare_drawn):.0f} ms; {bare_load}", flush=True)
        for what, bound in (("\"fo\" in \"Find a command\"", typed_bound), ("\"pn\" in \"Find a file type\"", types_bound),
                            ("\"fo\" without the accessibility bridge", bare_bound)):
            k = p95(bound)
            print(f"customize: {what}, each key from xdotool's start (an upper bound: xdotool's own start-up"
                  f" included) to the end of its last frame: p95 {k:.0f} ms, median {statistics.median(bound):.0f} ms,"
                  f" longest {max(bound):.0f} ms (target p95 <= {KEY_TARGET_MS} ms:"
                  f" {'met' if k <= KEY_TARGET_MS else 'MISSED'})", flush=True)
        for what, read in (("\"fo\" in \"Find a command\"", typed_read), ("\"pn\" in \"Find a file type\"", types_read),
                           ("\"fo\" without the accessibility bridge", bare_read)):
            read = [v for v in read if v == v]
            if not read:
                print(f"customize: {what}: no key press read in the program's X event log", flush=True)
                continue
            k = p95(read)
            print(f"customize: {what}, each key from the program reading its key press to the end of its last"
                  f" frame ({len(read)} keys): p95 {k:.1f} ms, median {statistics.median(read):.1f} ms, longest"
                  f" {max(read):.1f} ms (target p95 <= {KEY_TARGET_MS} ms: {'met' if k <= KEY_TARGET_MS else 'MISSED'})",
                  flush=True)


    def start_with(self, folder, settings):
        """The program started on `folder` with these rows of its settings table, its frames read."""
        self.home.stop(self.home.start_ready(folder, env=self.env))
        for key, value in settings.items():
            sqlite(self.db, "insert or replace into settings (key, value, created_at, updated_at) values ('" + key
                   + "', '" + value.replace("'", "''") + "', 0, 0)")
        self.frames, self.key_reads, self.lock = [], [], threading.Lock()
        proc = self.home.start_ready(folder, env=self.env)
        threading.Thread(target=self.read_frames, args=(proc.stderr,), daemon=True).start()
        self.find_app()
        return proc

    def first_read(self, since):
        """When the program read the first key or button press after `since` (None if none)."""
        with self.lock:
            read = [t for t in self.key_reads if t >= since - 0.0005]
        return read[0] if read else None

    def first_frame_after(self, since, what):
        """The end of the first frame drawn after `since`, and its render time."""
        def found():
            with self.lock:
                after = [f for f in self.frames if f[0] >= since - 0.0005]
            return after[0] if after else None
        return until(found, 30, what)

    def test_drag(self):
        a = self.pyatspi
        folder = self.home.path("home", "work")
        os.makedirs(folder)
        with open(os.path.join(folder, "one.txt"), "w") as f:
            f.write("x")
        bars = [full_bar("main", "Main", 60), full_bar("more", "More", 60)]
        self.start_with(folder, {"customize": config(bars)})
        window = self.focus_main_window()
        self.assertEqual(self.send("run", "customize").returncode, 0)
        band = self.extents(self.node(a.ROLE_PANEL, "Customize"))
        tops = [self.extents(self.node(a.ROLE_TOOL_BAR, f"Toolbar {n}")) for n in ("Main", "More")]
        x0, y0, w, h = self.geometry(window)
        # Both toolbars full: their last buttons reach the window's right edge (or wrap under it).
        self.click(self.node(a.ROLE_TEXT, "Find a command", band))
        self.x.xdotool("type", "--delay", "40", "copy")
        row = self.node(a.ROLE_LIST_ITEM, "Command Copy", band)
        start = (self.extents(row).x + 40, self.extents(row).y + self.extents(row).height // 2)
        path = [(tops[0].x + 10, tops[0].y + tops[0].height // 2),
                (tops[0].x + tops[0].width - 10, tops[0].y + tops[0].height // 2),
                (tops[1].x + tops[1].width - 10, tops[1].y + tops[1].height // 2),
                (tops[1].x + 10, tops[1].y + tops[1].height // 2),
                (band.x + band.width // 2, band.y + band.height // 2)]
        steps, drawn = [], []
        print(f"customize: dragging: toolbars {tops[0].width}x{tops[0].height} and {tops[1].width}x"
              f"{tops[1].height} in a {w}x{h} window; {load()}", flush=True)
        for turn in range(max(2, TURNS // 2)):
            self.quiet()
            self.x.xdotool("mousemove", "--sync", str(start[0]), str(start[1]))
            self.x.xdotool("mousedown", "1")
            x, y = start
            for tx, ty in path:
                n = max(1, int(max(abs(tx - x), abs(ty - y)) // 4))
                for k in range(1, n + 1):
                    begun = now_of_day()
                    self.x.xdotool("mousemove", str(x + (tx - x) * k // n), str(y + (ty - y) * k // n))
                    sent = now_of_day()
                    at, took = self.first_frame_after(begun, "a frame of the drag")
                    steps.append(max(0.0, at - sent) * 1000)
                    drawn.append(took)
                x, y = tx, ty
            self.x.xdotool("mouseup", "1")
            self.quiet()
        drag_load = load()
        over = sum(1 for v in steps if v > KEY_TARGET_MS)
        print(f"customize: a command dragged across two full toolbars, {len(steps)} pointer steps of 4 px: step to"
              f" the end of its frame p95 {p95(steps):.1f} ms, {summary(steps)}, {over} over {KEY_TARGET_MS} ms"
              f" (target none: {'met' if not over else 'MISSED'}); the frames' own render times p95"
              f" {p95(drawn):.1f} ms, longest {max(drawn):.1f} ms; {drag_load}", flush=True)

    def test_theme_apply(self):
        a = self.pyatspi
        folders = [self.home.path("home", f"list{i}") for i in range(3)]
        for folder in folders:
            os.makedirs(folder)
            for n in range(10_000):
                open(os.path.join(folder, f"file {n:05}.txt"), "w").close()
        looks = [{"name": "Roomy green", "mode": 1, "look": {"accent": "#107c10", "bg": "#f4f1ea",
                                                              "surface": "#fffdf8", "font": "", "scale": 120,
                                                              "density": 2}},
                 {"name": "Compact blue", "mode": 1, "look": {"accent": "#2e5aac", "bg": "#eef2f7",
                                                               "surface": "#fbfcfe", "font": "", "scale": 90,
                                                               "density": 0}}]
        key = {"keys": "Ctrl+Alt+J", "command": "theme", "scope": "Global"}
        proc = self.start_with(folders[0], {"customize": config(hotkeys=[key]), "themes": json.dumps(looks),
                                            "theme.mode": "1"})
        for folder in folders[1:]:
            self.assertEqual(self.home.run("--open-window", folder, env=self.env).returncode, 0)
        until(lambda: len(self.window_ids("Orvanel")) == 3, 60, "three windows")
        self.node(a.ROLE_LIST_ITEM, "file 00000.txt", timeout=60)
        time.sleep(2.0)
        # The last window opened holds the band; the windows lie over one another, so it is raised
        # before each click (the key of the peer goes to every window alike).
        band_window = until(lambda: self.window_ids("list2"), 30, "the third window")[0]
        self.assertEqual(self.send("run", "customize").returncode, 0)
        band_node = self.node(a.ROLE_PANEL, "Customize")
        band = self.extents(band_node)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Look", band))
        mode_box = self.node(a.ROLE_CHECK_BOX, "Light or dark", band)
        if mode_box.getState().contains(a.STATE_CHECKED):
            self.click(mode_box)
            until(lambda: not mode_box.getState().contains(a.STATE_CHECKED), 20, "Light or dark unticked")
        ours, peer, ratios = [], [], []
        print(f"customize: theme apply: before the turns: {load()}", flush=True)

        def stored(key_name):
            return sqlite(self.db, f"SELECT value FROM settings WHERE key = '{key_name}'")

        def apply(turn):
            want = looks[turn % 2]
            self.x.xdotool("windowraise", band_window)
            # Read again each turn: the type size and density of the last theme moved them.
            now = self.extents(band_node)
            r = self.extents(self.node(a.ROLE_LIST_ITEM, f"Theme {want['name']}", now))
            apply_button = self.extents(self.node(a.ROLE_PUSH_BUTTON, "Apply", now))
            self.click_at(r.x + r.width // 2, r.y + r.height // 2)
            self.quiet()
            self.x.xdotool("mousemove", "--sync", str(apply_button.x + apply_button.width // 2),
                           str(apply_button.y + apply_button.height // 2))
            self.quiet()
            begun = now_of_day()
            self.x.xdotool("click", "1")
            sent = now_of_day()
            end, _ = self.burst(begun, "the theme applied and drawn")
            sent = self.first_read(begun) or sent
            self.assertGreater(end, sent, "the theme's frames end after the program read its input")
            until(lambda: json.loads(stored("look") or "{}").get("accent") == want["look"]["accent"], 20,
                  "the theme stored")
            return end - sent

        def switch():
            mode = stored("theme.mode")
            self.quiet()
            begun = now_of_day()
            self.x.xdotool("key", "ctrl+alt+j")
            sent = now_of_day()
            end, _ = self.burst(begun, "light or dark switched and drawn")
            sent = self.first_read(begun) or sent
            self.assertGreater(end, sent, "the switch's frames end after the program read its input")
            until(lambda: stored("theme.mode") != mode, 20, "the mode switched")
            return end - sent

        apply(1)
        switch()
        for turn in range(TURNS):
            o = p = None
            for side in ((0, 1) if turn % 2 == 0 else (1, 0)):
                if side == 0:
                    o = apply(turn)
                else:
                    p = switch()
            ours.append(o * 1000)
            peer.append(p * 1000)
            ratios.append(o / p)
        r = statistics.median(ratios)
        print(f"customize: applying a theme (colours, type size, density) with three windows of 10,000 files:"
              f" {summary(ours)}; the theme command's light/dark switch: {summary(peer)}; ours/peer median"
              f" {r:.2f} ({min(ratios):.2f}-{max(ratios):.2f}) over {TURNS} paired turns (target <= 1.5:"
              f" {'met' if r <= 1.5 else 'MISSED'}); {load()}", flush=True)
        self.home.stop(proc)


if __name__ == "__main__":
    import unittest
    uitest.main_on_a_private_bus(lambda: unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=1))
