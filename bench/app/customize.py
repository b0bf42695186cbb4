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
last frame it causes (the list's refill and redraw): target 95th percentile
at most 16.7 ms. The frames' own render times are given beside it. The
typing is timed twice: in the program read through AT-SPI, then, clicking the
field where that program showed it, in a program started again without the
accessibility bridge (which hears of every row of each refill).

File types: the first entry to the tab in a run, from the click to the end
of the frames it causes (target 0.1 s), and "pn" typed into "Find a file
type" with every type the desktop knows, timed as above (target 95th
percentile at most 16.7 ms)."""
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


def config():
    main = ["back", "forward", "up", "Separator", "copy.other", "move.other", "folder.new", "rename", "Separator",
            "find", "customize"]
    items = [i if i in ("Separator", "Space") else {"Button": {"command": i, "label": None}} for i in main]
    commands = [{"id": f"c{n:03}", "label": f"{WORDS[n % len(WORDS)]} {n}", "icon": "", "tooltip": "",
                 "action": {"Run": {"program": "/bin/true", "args": "{file}"}}} for n in range(200)]
    return json.dumps({"toolbars": [{"id": "main", "name": "Main", "shown": True, "items": items}],
                       "commands": commands, "hotkeys": [], "groups": None, "type_menus": [], "upgraded": 3})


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
                              QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true",
                              QT_MESSAGE_PATTERN="%{time HH:mm:ss.zzz} %{message}", TZ="UTC",
                              ORVANEL_SKIP_UPDATES="1", ORVANEL_SKIP_START="1", ORVANEL_SKIP_TIPS="1", **extra)

    def read_frames(self, stream):
        for line in stream:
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
        shown = until(ended, 30, what)
        return shown[-1][0], [f[1] for f in shown]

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
        self.frames, self.lock = [], threading.Lock()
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

        # Typing into "Find a command".
        typed, drawn = [], []
        _, done = open_customize()
        search = self.node(a.ROLE_TEXT, "Find a command")
        self.click(search)
        self.focused(search, "the command search")
        time.sleep(0.6)
        for turn in range(KEY_TURNS + 1):
            for key in ("f", "o"):
                self.quiet()
                self.x.xdotool("key", key)
                sent = now_of_day()
                end, took = self.burst(sent, f"the list refilled after {key!r}")
                if turn:
                    typed.append(max(0.0, end - sent) * 1000)
                    drawn += took
            text = search.queryText().getText(0, -1)
            self.assertEqual(text, "fo")
            self.quiet()
            self.x.xdotool("key", "ctrl+a", "BackSpace")
            until(lambda: search.queryText().getText(0, -1) == "", 20, "the search emptied")
        typing_load = load()
        field = self.extents(search)
        click = (field.x + field.width // 2, field.y + field.height // 2)
        geometry = self.geometry(window)

        # "File types": the first entry to the tab in the run (the desktop's extensions and the
        # names of the 400 types shown included), then "pn" typed into "Find a file type".
        band = self.extents(self.node(a.ROLE_PANEL, "Customize"))
        tab = self.extents(self.node(a.ROLE_PUSH_BUTTON, "File types", band))
        self.x.xdotool("mousemove", "--sync", str(tab.x + tab.width // 2), str(tab.y + tab.height // 2))
        self.quiet()
        self.x.xdotool("click", "1")
        sent = now_of_day()
        end, _ = self.burst(sent, "the File types page drawn")
        first_entry = (end - sent) * 1000
        types_search = self.node(a.ROLE_TEXT, "Find a file type", band)
        self.click(types_search)
        self.focused(types_search, "the type search")
        time.sleep(0.6)
        types_typed, types_drawn = [], []
        for turn in range(KEY_TURNS + 1):
            for key in ("p", "n"):
                self.quiet()
                self.x.xdotool("key", key)
                sent = now_of_day()
                end, took = self.burst(sent, f"the type list refilled after {key!r}")
                if turn:
                    types_typed.append(max(0.0, end - sent) * 1000)
                    types_drawn += took
            self.assertEqual(types_search.queryText().getText(0, -1), "pn")
            self.quiet()
            self.x.xdotool("key", "ctrl+a", "BackSpace")
            until(lambda: types_search.queryText().getText(0, -1) == "", 20, "the type search emptied")
        types_load = load()
        close_customize(done)

        # The same typing in a program without the accessibility bridge, which otherwise hears of
        # every row of each refill: the field is clicked where the first program showed it.
        self.home.stop(proc)
        bare = dict(self.env, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent", NO_AT_BRIDGE="1")
        for k in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "AT_SPI_BUS_ADDRESS"):
            bare.pop(k, None)
        self.frames = []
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
        for turn in range(KEY_TURNS + 1):
            for key in ("f", "o"):
                self.quiet()
                self.x.xdotool("key", key)
                sent = now_of_day()
                end, took = self.burst(sent, f"the list refilled after {key!r}")
                if turn:
                    bare_typed.append(max(0.0, end - sent) * 1000)
                    bare_drawn += took
            self.quiet()
            self.x.xdotool("key", "ctrl+a", "BackSpace")
            self.burst(now_of_day(), "the search emptied")
        bare_load = load()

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


if __name__ == "__main__":
    import unittest
    uitest.main_on_a_private_bus(lambda: unittest.main(argv=[sys.argv[0]], verbosity=1))
