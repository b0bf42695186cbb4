"""What the program's script tests share: the real program in a private
set of folders (data, cache, runtime), its pipe, and its database read with
the sqlite3 CLI."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = os.environ.get("ORVANEL", "")
SOURCE = os.environ.get("ORV_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

sys.path.insert(0, os.path.join(SOURCE, "tests", "ui", "scripts"))
import uitest  # noqa: E402
from uitest import Xvfb  # noqa: E402


need = uitest.need
until = uitest.until


def sqlite(db, sql):
    return subprocess.run(["sqlite3", "-cmd", ".timeout 5000", db, sql], capture_output=True, text=True,
                          check=True).stdout.strip()


def catalog_text(tag, msgid, context=""):
    """The translation of `msgid` in the repository's catalog po/<tag>.po; the
    text itself for English, or where the catalog has none."""
    path = os.path.join(SOURCE, "po", f"{tag}.po")
    if tag == "en" or not os.path.exists(path):
        return msgid
    import ast
    entries, entry, field = {}, {}, None
    with open(path, encoding="utf-8") as f:
        for line in list(f) + [""]:
            line = line.strip()
            if line.startswith(("msgctxt ", "msgid ", "msgstr ", "msgstr[0] ")):
                field, rest = line.split(" ", 1)
                if field in ("msgctxt", "msgid") and "msgstr" in entry:
                    entries[(entry.get("msgctxt", ""), entry.get("msgid", ""))] = entry["msgstr"]
                    entry = {}
                field = "msgstr" if field.startswith("msgstr") else field
                entry[field] = entry.get(field, "") + ast.literal_eval(rest)
            elif line.startswith('"') and field:
                entry[field] += ast.literal_eval(line)
            elif not line and "msgstr" in entry:
                entries[(entry.get("msgctxt", ""), entry.get("msgid", ""))] = entry["msgstr"]
                entry, field = {}, None
    return entries.get((context, msgid)) or msgid


def in_private_mounts(script):
    """A command that runs the shell script as root in a mount namespace of its own
    (its mounts go with it), then the program: `exec "$@"` at its end."""
    need("unshare", "mount")
    if subprocess.run(["unshare", "-m", "--propagation", "private", "true"], capture_output=True).returncode:
        raise unittest.SkipTest("no mount namespace here")
    return ["unshare", "-m", "--propagation", "private", "sh", "-c", "set -e; " + script, "sh"]


class Home:
    """A user's folders of their own: data, cache, runtime (0700) and temp."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="orv-app-")
        os.chmod(self.root, 0o755)
        for sub in ("data", "cache", "runtime", "tmp", "home"):
            os.makedirs(os.path.join(self.root, sub))
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        self.procs = []
        self.wrap = []  # a command the program runs under (another user, a private mount)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def env(self, platform="offscreen", **extra):
        env = dict(os.environ)
        for k in ("ORVANEL_DB", "ORVANEL_LANG", "APPDATA", "LOCALAPPDATA", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(k, None)
        env.update(HOME=self.path("home"), XDG_DATA_HOME=self.path("data"), XDG_CACHE_HOME=self.path("cache"),
                   XDG_RUNTIME_DIR=self.path("runtime"), TMPDIR=self.path("tmp"), QT_QPA_PLATFORM=platform,
                   ASAN_OPTIONS=env.get("ASAN_OPTIONS", "detect_leaks=0"))
        # The start page and the weekly update check only where a test asks for them.
        env.setdefault("ORVANEL_SKIP_START", "1")
        env.setdefault("ORVANEL_SKIP_UPDATES", "1")
        env.setdefault("QT_QUICK_BACKEND", "software")
        # No tip of the day unless a test asks for one (tips=True).
        if not extra.pop("tips", False):
            env["ORVANEL_SKIP_TIPS"] = "1"
        env.update({k: v for k, v in extra.items() if v is not None})
        return env

    def as_user(self, uid):
        """Runs the program as that user (no name needed), who owns these folders."""
        need("setpriv")
        for folder, subs, files in os.walk(self.root):
            for name in [folder] + [os.path.join(folder, n) for n in subs + files]:
                os.lchown(name, uid, uid)
        self.wrap = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", "--"]

    def run(self, *args, env=None, timeout=60):
        return subprocess.run([*self.wrap, PROGRAM, *args], env=env or self.env(), capture_output=True, text=True,
                              timeout=timeout)

    def start(self, *args, env=None):
        proc = subprocess.Popen([*self.wrap, PROGRAM, *args], env=env or self.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        self.procs.append(proc)
        return proc

    def answers(self, env=None):
        """True once a running instance answers `--send help`."""
        return self.run("--send", "help", env=env).returncode == 0

    def start_ready(self, *args, env=None):
        proc = self.start(*args, env=env)
        until(lambda: proc.poll() is not None or self.answers(env), 60, "the program answering")
        if proc.poll() is not None:
            raise AssertionError(f"the program ended with {proc.returncode}: {proc.stderr.read()}")
        return proc

    def stop(self, proc):
        if proc.poll() is None:
            proc.terminate()
        proc.wait(30)

    def close(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
            p.wait(30)
            for stream in (p.stdout, p.stderr):
                if stream:
                    stream.close()
        shutil.rmtree(self.root, ignore_errors=True)


class AppTest(unittest.TestCase):
    def setUp(self):
        if not PROGRAM:
            self.skipTest("ORVANEL is not set")
        self.home = Home()

    def tearDown(self):
        self.home.close()


class WindowTest(AppTest):
    """The program's real window on a private X server; `tools` are the
    programs a test needs besides Xvfb and xdotool."""
    screen_size = "1400x900"
    tools = ()

    def setUp(self):
        super().setUp()
        need("Xvfb", "xdotool", *self.tools)
        self.start_display()

    def start_display(self, **extra):
        self.x = Xvfb(self.screen_size)
        self.db = self.home.path("data", "orv.db")
        self.env = self.home.env(platform="xcb", DISPLAY=self.x.display, ORVANEL_DB=self.db, **extra)

    def tearDown(self):
        super().tearDown()
        if getattr(self, "x", None):
            self.x.close()

    def send(self, *words):
        return self.home.run("--send", *words, env=self.env)

    def display_env(self):
        return dict(os.environ, DISPLAY=self.x.display)

    # Clicks closer together than this would count as one double click.
    click_gap = 0.6
    last_click = 0.0

    def click_at(self, x, y, button=1, count=1, modifier=None):
        """Moves the pointer there and clicks; the caller waits for what the click does."""
        self.x.xdotool("mousemove", "--sync", str(x), str(y))
        time.sleep(max(0.0, self.last_click + self.click_gap - time.monotonic()))
        if modifier:
            self.x.xdotool("keydown", modifier)
        self.x.xdotool("click", "--repeat", str(count), "--delay", "80", str(button))
        if modifier:
            self.x.xdotool("keyup", modifier)
        self.last_click = time.monotonic()

    def window_ids(self, name):
        """The shown windows whose title holds `name`."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True,
                             text=True, env=self.display_env())
        return out.stdout.split()

    def focus_main_window(self):
        window = until(lambda: self.window_ids("Orvanel"), 30, "the main window")[0]
        self.x.xdotool("windowfocus", "--sync", window)
        return window


class AccessTest(WindowTest):
    """The real window read through AT-SPI (run it with main_on_a_private_bus):
    names and roles give the points to click."""

    def start_display(self, **extra):
        self.pyatspi = uitest.atspi()
        super().start_display(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0", **extra)
        self.app = None

    def find_app(self):
        """The program's node on the accessibility bus, once it is there."""
        self.app = until(lambda: uitest.application_on_the_bus(self.pyatspi, "orvanel"), 60,
                         "the program on the accessibility bus")
        return self.app

    def extents(self, node):
        return node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)

    def tab_names(self):
        """The names of the tabs on screen, in the tree's order."""
        a = self.pyatspi
        found = []

        def walk(n, depth=0):
            if n is None or depth > 40:
                return
            try:
                if n.getRole() == a.ROLE_PAGE_TAB and n.getState().contains(a.STATE_SHOWING):
                    found.append(n.name)
                for i in range(n.childCount):
                    walk(n.getChildAtIndex(i), depth + 1)
            except Exception:
                return
        walk(self.app)
        return found

    def inside(self, node, box):
        e = self.extents(node)
        return (box.x <= e.x and e.x + e.width <= box.x + box.width and box.y <= e.y
                and e.y + e.height <= box.y + box.height)

    def matching(self, predicate, what, timeout=20.0):
        found = uitest.wait_accessible(self.app, predicate, timeout)
        self.assertIsNotNone(found, f"no {what}")
        return found

    def node(self, role, name, within=None, timeout=20.0):
        """The node of that role and name (inside the box `within` when given)."""
        return self.matching(lambda n: n.getRole() == role and n.name == name
                             and (within is None or self.inside(n, within)), f"{role} named {name!r}", timeout)

    def focused_text(self, text=None, what=None, within=None, timeout=30.0):
        """The text field that has the keyboard (holding `text`, inside the box `within`, when given)."""
        a = self.pyatspi

        def focused(n):
            if n.getRole() != a.ROLE_TEXT or not n.getState().contains(a.STATE_FOCUSED):
                return False
            if within is not None and not self.inside(n, within):
                return False
            return text is None or n.queryText().getText(0, -1) == text
        return self.matching(focused, what or (f"a field holding {text!r}" if text is not None else "a focused field"),
                             timeout)

    def focused(self, node, what, timeout=30.0):
        """Waits for `node` to have the keyboard."""
        until(lambda: node.getState().contains(self.pyatspi.STATE_FOCUSED), timeout, f"{what} focused")
        return node

    def named(self, name, timeout=20.0):
        return self.matching(lambda n: n.name == name, repr(name), timeout)

    def menu_row(self, name, timeout=10.0):
        """A row of the popup menu: a menu item in a menu (a crumb may have the same name)."""
        role, button = self.pyatspi.ROLE_POPUP_MENU, self.pyatspi.ROLE_MENU_ITEM
        menu = uitest.wait_accessible(
            self.app, lambda n: n.getRole() == role and uitest.find_accessible(
                n, lambda m: m.getRole() == button and m.name == name) is not None, timeout)
        self.assertIsNotNone(menu, f"no menu with a row {name!r}")
        return uitest.find_accessible(menu, lambda m: m.getRole() == button and m.name == name)

    def click(self, node, button=1, count=1):
        e = self.extents(node)
        self.click_at(e.x + e.width // 2, e.y + e.height // 2, button, count)


def main():
    unittest.main(verbosity=2)


def main_on_a_private_bus():
    """The tests inside a private D-Bus session, where AT-SPI's bus starts on demand."""
    uitest.main_on_a_private_bus(main)
