"""What the program's script tests share: the real program in a private
set of folders (data, cache, runtime), its pipe, and its database read with
the sqlite3 CLI."""
import atexit
import functools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROGRAM = os.environ.get("ORVANEL", "")
SOURCE = os.environ.get("ORV_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))

sys.path.insert(0, os.path.join(SOURCE, "tests", "ui", "scripts"))
import uitest  # noqa: E402
from uitest import Xvfb  # noqa: E402


need = uitest.need
skip_missing = uitest.skip_missing
until = uitest.until


# What runs from the program's build folder beside the launcher: the full
# program and the library that reads picture and audio properties.
PROGRAM_PARTS = ("orvanel-ui", "orvanel-properties.so")


def open_to_all(path):
    """True when every user can reach `path`: each folder on the way lets others through."""
    path = os.path.abspath(path)
    while True:
        try:
            if not os.stat(path).st_mode & 0o001:
                return False
        except OSError:
            return False
        if path == os.path.dirname(path):
            return True
        path = os.path.dirname(path)


def shared_temp():
    """A temporary folder that every user can reach: the usual one, or /tmp where that is private."""
    usual = tempfile.gettempdir()
    return usual if open_to_all(usual) else "/tmp"


def _place_for_all(source, folder):
    """`source` in `folder` under its own name, readable by all: a hard link where both lie on one file system
    (the same file, nothing copied), else a copy."""
    made = os.path.join(folder, os.path.basename(source))
    try:
        os.link(source, made)
    except OSError:
        shutil.copy2(source, made)
    os.chmod(made, os.stat(made).st_mode | 0o444 | (0o111 if os.access(source, os.X_OK) else 0))
    return made


@functools.lru_cache(maxsize=None)
def _for_other_users():
    folder = tempfile.mkdtemp(prefix="orv-program-", dir=shared_temp())
    os.chmod(folder, 0o755)
    atexit.register(shutil.rmtree, folder, True)
    program = _place_for_all(PROGRAM, folder)
    beside = os.path.dirname(os.path.realpath(PROGRAM))
    for part in PROGRAM_PARTS:
        if os.path.exists(os.path.join(beside, part)):
            _place_for_all(os.path.join(beside, part), folder)
    return folder, program


def program_for_other_users():
    """The program as another user can run it wherever the checkout lies (a
    private folder, as a new home is, is closed to them): the launcher, the
    full program and the properties library beside it, in a folder every
    user can reach, made once for the script."""
    return _for_other_users()[1]


def env_for_other_users(env):
    """`env` with the files the sanitizers read (their suppressions, named in
    *SAN_OPTIONS) in the other users' program folder, where they can read them."""
    folder = _for_other_users()[0]
    env = dict(env)
    for key in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if key not in env:
            continue

        def reachable(m):
            name = m.group(2)
            if not os.path.isfile(name) or open_to_all(name):
                return m.group(0)
            placed = os.path.join(folder, f"{key.lower()}-{os.path.basename(name)}")
            if not os.path.exists(placed):
                shutil.copyfile(name, placed)
                os.chmod(placed, 0o644)
            return m.group(1) + placed
        env[key] = re.sub(r"((?:^|:)suppressions=)([^:]+)", reachable, env[key])
    return env


def sqlite(db, sql):
    return subprocess.run(["sqlite3", "-cmd", ".timeout 5000", db, sql], capture_output=True, text=True,
                          check=True).stdout.strip()


@functools.lru_cache(maxsize=None)
def _catalog(tag):
    """The entries of the repository's catalog po/<tag>.po: {(context, msgid): msgstr}."""
    path = os.path.join(SOURCE, "po", f"{tag}.po")
    if tag == "en" or not os.path.exists(path):
        return {}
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
    return entries


def catalog_text(tag, msgid, context=""):
    """The translation of `msgid` in the repository's catalog po/<tag>.po; the
    text itself for English, or where the catalog has none."""
    return _catalog(tag).get((context, msgid)) or msgid


def catalog_texts(tag, msgid):
    """Every translation of `msgid` in po/<tag>.po, in any context, and the text itself."""
    return {msgid} | {v for (_, m), v in _catalog(tag).items() if m == msgid and v}


def cell_of(description, heading):
    """The value a list row's description gives under a column's heading
    ("Date modified: Today, 20:51, Type: folder, Size: 0 KB."), or None."""
    m = re.search(r"(?:^|, )" + re.escape(heading) + r": (.*?)(?=, [^,:]+: |\.?$)", description or "")
    return m.group(1) if m else None


def colour_share(png, x, y, width, height, colour):
    """The share of the pixels of the box at (x, y) that are `colour` (RRGGBB), read by ImageMagick."""
    need("convert")
    out = subprocess.run(["convert", png, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "txt:-"],
                         capture_output=True, text=True, check=True).stdout.splitlines()[1:]
    return sum(1 for line in out if f"#{colour.upper()}" in line.upper()) / max(1, len(out))


def in_private_mounts(script):
    """A command that runs the shell script as root in a mount namespace of its own
    (its mounts go with it), then the program: `exec "$@"` at its end."""
    need("unshare", "mount")
    if subprocess.run(["unshare", "-m", "--propagation", "private", "true"], capture_output=True).returncode:
        raise unittest.SkipTest("no mount namespace here")
    return ["unshare", "-m", "--propagation", "private", "sh", "-c", "set -e; " + script, "sh"]


# A line the program's markup prints: a warning or error of one of its own
# files (compiled in, under qrc:/, or a file or line it names), of the QML
# engine about them, of its scripts (console output, errors thrown), or of the
# views and models its markup drives.
QML_LINE = re.compile(r"qrc:/|\.(qml|js|mjs):\d|<Unknown File>|"
                      r"^\s*(QQml\w*|QQuick\w*|qml|js|qt\.qml[\w.]*|qt\.quick[\w.]*|DelegateModel\w*(::\w+)?)\s*:|"
                      r"Binding loop detected|Unable to assign|Invalid write to global property|"
                      r"\b(TypeError|ReferenceError|RangeError|SyntaxError)\b")

# Lines of that shape that Qt itself prints whatever the program's markup
# does, each with why it is let through.
QT_OWN_LINES = ()


def qml_lines(text):
    """The lines of an error output that come from the program's QML."""
    return [line for line in text.splitlines()
            if QML_LINE.search(line) and not any(re.search(allowed, line) for allowed, _ in QT_OWN_LINES)]


def watch_error_output(proc):
    """Keeps every line the program writes on its error output (proc.errors)
    while handing them on through proc.stderr, which a test may still read;
    what the test doesn't read is dropped rather than stopping the program."""
    real = proc.stderr
    read_end, write_end = os.pipe()
    os.set_blocking(write_end, False)
    proc.stderr = os.fdopen(read_end, "r", errors="replace")
    proc.errors = []

    def pump():
        try:
            for line in real:
                proc.errors.append(line)
                try:
                    os.write(write_end, line.encode(errors="replace"))
                except (BlockingIOError, BrokenPipeError):
                    pass
        finally:
            os.close(write_end)
            real.close()
    proc.error_pump = threading.Thread(target=pump, daemon=True)
    proc.error_pump.start()


def qml_lines_of(procs, runs=(), files=()):
    """The QML lines of the programs started (once they have ended), of the
    runs' outputs and of the files a test sent a program's error output to."""
    found = []
    for p in procs:
        pump = getattr(p, "error_pump", None)
        if pump:
            pump.join(30)
            found += qml_lines("".join(p.errors))
    for text in runs:
        found += qml_lines(text or "")
    for name in files:
        if os.path.exists(name):
            with open(name, errors="replace") as f:
                found += qml_lines(f.read())
    return found


# ---- the programs the program starts for the user: stand-ins of the test's own ----

# Every program the program may start for the user, by name: a stand-in of
# each comes first on PATH, so that what the machine has installed never runs.
CONSENT_PROGRAMS = ("pkexec", "sudo", "lxqt-sudo", "kdesu", "gksu")
TERMINALS = ("x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "lxterminal",
             "qterminal", "tilix", "xterm")
OTHER_PROGRAMS = ("xdg-open", "lp", "pwsh", "powershell", "pcmanfm-qt", "pcmanfm", "thunar", "nautilus", "dolphin",
                  "nemo", "caja", "vim", "vi", "nano", "editor", "sensible-editor", "x-www-browser", "sensible-browser")
# What a consent program says and how it ends on a machine without its daemon (pkexec without polkit).
NO_AUTHORITY = "Error getting authority: Error initializing authority: Could not connect: No such file or directory"
NO_AUTHORITY_EXIT = 127
# The system's Python runs the stand-ins: a user's own may not be open to the other users tests run as.
STAND_IN_PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


class DragSource:
    """The tests' drag source (tests/app/drag_source), its lines read as they come: "ready",
    then while a drag goes on "over ACTION" as a target answers, and "dropped ACTION"."""

    def __init__(self, test, program, *args, at="1200,20"):
        # No session bus: without one Qt starts a bus of its own through dbus-launch before
        # the window shows, which on a busy machine took longer than the tests wait.
        env = dict(test.display_env(), DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/orvanel-drag-source-bus")
        self.proc = subprocess.Popen([program, f"--at={at}", *args], env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = []
        self.seen = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        test.addCleanup(self.close)

    def _read(self):
        for line in self.proc.stdout:
            with self.seen:
                self.lines.append(line.strip())
                self.seen.notify_all()

    def take(self, prefix, timeout=30.0):
        """The first line not yet taken that starts with `prefix` (the lines before it are
        dropped), or None after `timeout` seconds."""
        end = time.time() + timeout
        with self.seen:
            while True:
                for i, line in enumerate(self.lines):
                    if line.startswith(prefix):
                        del self.lines[:i + 1]
                        return line
                left = end - time.time()
                if left <= 0:
                    return None
                self.seen.wait(left)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait(10)
        self.reader.join(10)
        if not self.proc.stdout.closed:
            self.proc.stdout.close()


class StandIns:
    """The stand-ins of one home: programs that record how they were started
    (their arguments and working folder, a JSON line each in `record`) and
    end; the consent programs fail as they do without their daemon. The
    desktop's data is the system's without its applications and its config
    without its default applications, so that the desktop entries a test
    writes into `applications` are the only ones."""

    def __init__(self, home):
        self.home = home
        self.bin = home.path("programs", "bin")
        self.applications = home.path("programs", "share", "applications")
        self.record = home.path("started", "programs.jsonl")
        os.makedirs(self.bin)
        os.makedirs(self.applications)
        os.makedirs(os.path.dirname(self.record))
        for name in CONSENT_PROGRAMS:
            self.add(name, error=NO_AUTHORITY, code=NO_AUTHORITY_EXIT)
        for name in TERMINALS + OTHER_PROGRAMS:
            self.add(name)
        self.system = self._mirror("/usr/share", "system", lambda n: n != "applications")
        self.config = self._mirror("/etc/xdg", "xdg", lambda n: not n.endswith("mimeapps.list"))

    def _mirror(self, source, name, keep):
        """A folder of links to what `source` holds, the entries `keep` refuses left out."""
        mirror = self.home.path("programs", name)
        os.makedirs(mirror)
        if os.path.isdir(source):
            for entry in os.listdir(source):
                if keep(entry):
                    os.symlink(os.path.join(source, entry), os.path.join(mirror, entry))
        return mirror

    def add(self, name, error="", code=0):
        """A stand-in named `name` (replacing one there): it records its start, writes `error` on its error
        output and ends with `code`. Gives its path."""
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(f"#!{STAND_IN_PYTHON} -S\nimport json, os, sys\n"
                    f"with open({self.record!r}, 'a') as f:\n"
                    f"    f.write(json.dumps({{'program': {name!r}, 'args': sys.argv[1:], 'cwd': os.getcwd()}}) + '\\n')\n"
                    f"sys.stderr.write({(error + chr(10)) if error else ''!r})\nsys.exit({code})\n")
        os.chmod(path, 0o755)
        return path

    def default_program(self, name, label, mime, config):
        """A stand-in named `name` that the desktop opens files of `mime` with: its desktop entry, and the
        user's default applications in the folder `config` (made here; the test sets XDG_CONFIG_HOME to it).
        Gives the stand-in's path."""
        path = self.add(name)
        with open(os.path.join(self.applications, name + ".desktop"), "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName={label}\nExec={path} %F\nMimeType={mime};\n")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write(f"[Default Applications]\n{mime}={name}.desktop;\n")
        return path

    def env(self):
        return {"PATH": self.bin + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
                "XDG_DATA_DIRS": os.path.dirname(self.applications) + ":" + self.system,
                "XDG_CONFIG_DIRS": self.config}

    def started(self, program=None):
        """The starts recorded so far, in order ({"program", "args", "cwd"}); only those of `program` when given."""
        try:
            with open(self.record) as f:
                starts = [json.loads(line) for line in f if line.strip()]
        except FileNotFoundError:
            return []
        return [s for s in starts if program is None or s["program"] == program]

    def wait_started(self, program, count=1, timeout=30):
        """The starts of `program` once there are `count` of them."""
        return until(lambda: (lambda s: s if len(s) >= count else None)(self.started(program)), timeout,
                     f"{count} start(s) of {program}")


class Home:
    """A user's folders of their own: data, cache, runtime (0700) and temp."""

    def __init__(self):
        # Open to all: tests run the program as other users on these folders.
        self.root = tempfile.mkdtemp(prefix="orv-app-", dir=shared_temp())
        os.chmod(self.root, 0o755)
        for sub in ("data", "cache", "runtime", "tmp", "home"):
            os.makedirs(os.path.join(self.root, sub))
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        self.procs = []
        self.run_errors = []  # the error output of each finished run
        self.error_files = []  # files a test sends a program's error output to
        self.wrap = []  # a command the program runs under (another user, a private mount)
        self.program = PROGRAM  # the launcher run and started
        self.for_others = False  # the program runs from where other users reach it
        self.stand_ins = StandIns(self)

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
        # Without a session bus of its own (tests on the accessibility bus run
        # under one), the program gets an address that fails at once: D-Bus
        # would otherwise launch one through the X server from a forked child,
        # which can hang under the address sanitizer before it runs anything.
        env.setdefault("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + self.path("no-session-bus"))
        # No tip of the day unless a test asks for one (tips=True).
        if not extra.pop("tips", False):
            env["ORVANEL_SKIP_TIPS"] = "1"
        env.update(self.stand_ins.env())
        env.update({k: v for k, v in extra.items() if v is not None})
        return env

    def reachable_by_others(self):
        """From now on the program runs from a folder other users reach (program_for_other_users), with the
        sanitizers' files likewise: for a run as another user, or one that starts a copy as another user."""
        self.program = program_for_other_users()
        self.for_others = True

    def as_user(self, uid):
        """Runs the program as that user (no name needed), who owns these folders."""
        need("setpriv")
        for folder, subs, files in os.walk(self.root):
            for name in [folder] + [os.path.join(folder, n) for n in subs + files]:
                os.lchown(name, uid, uid)
        self.reachable_by_others()
        self.wrap = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", "--"]

    def command_env(self, env):
        env = env or self.env()
        return env_for_other_users(env) if self.for_others else env

    # A command's and a start's patience: a sanitizer build's start on a
    # starved machine has taken past a minute; on a healthy one it is seconds.
    PATIENCE = 180

    def run(self, *args, env=None, timeout=PATIENCE):
        done = subprocess.run([*self.wrap, self.program, *args], env=self.command_env(env), capture_output=True,
                              text=True, timeout=timeout)
        self.run_errors.append(done.stderr)
        return done

    def start(self, *args, env=None):
        proc = subprocess.Popen([*self.wrap, self.program, *args], env=self.command_env(env), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        watch_error_output(proc)
        self.procs.append(proc)
        return proc

    def answers(self, env=None):
        """True once a running instance answers `--send help`."""
        return self.run("--send", "help", env=env).returncode == 0

    def start_ready(self, *args, env=None):
        proc = self.start(*args, env=env)
        until(lambda: proc.poll() is not None or self.answers(env), self.PATIENCE, "the program answering")
        if proc.poll() is not None:
            raise AssertionError(f"the program ended with {proc.returncode}: {proc.stderr.read()}")
        return proc

    def stop(self, proc):
        if proc.poll() is None:
            proc.terminate()
        proc.wait(30)

    def end_programs(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
            p.wait(30)
            for stream in (p.stdout, p.stderr):
                if stream:
                    stream.close()

    def close(self):
        self.end_programs()
        shutil.rmtree(self.root, ignore_errors=True)


class AppTest(unittest.TestCase):
    def setUp(self):
        if not PROGRAM:
            self.skipTest("ORVANEL is not set")
        self.home = Home()

    def tearDown(self):
        self.home.end_programs()
        lines = self.qml_lines()
        self.home.close()
        if lines:
            self.fail("the program's QML printed on its error output:\n" + "\n".join(lines[:40]))

    def qml_lines(self):
        """The QML warnings and errors the programs printed (a test fails on them), each once."""
        return list(dict.fromkeys(qml_lines_of(self.home.procs, self.home.run_errors, self.home.error_files)))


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
        try:
            super().tearDown()
        finally:
            if getattr(self, "x", None):
                self.x.close()

    def send(self, *words):
        return self.home.run("--send", *words, env=self.env)

    def display_env(self):
        return dict(os.environ, DISPLAY=self.x.display)

    def clipboard(self, target="UTF8_STRING"):
        """What the X clipboard holds as `target`, or "" while its owner is slow to answer
        (a loaded machine); callers poll it with `until`."""
        try:
            return subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], capture_output=True,
                                  env=self.display_env(), timeout=60).stdout.decode()
        except subprocess.TimeoutExpired:
            return ""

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

    def key(self, *keys):
        """The keys, one at a time, as a person presses them."""
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def type(self, text):
        self.x.xdotool("type", "--delay", "60", text)

    def in_list(self, n):
        """Whether the element is a list or one of its rows."""
        return n.getRole() in (self.pyatspi.ROLE_LIST, self.pyatspi.ROLE_LIST_ITEM)

    def keyboard(self, what, predicate=lambda n: True, timeout=30.0):
        """The element that has the keyboard, once it is one that `predicate` accepts."""
        a = self.pyatspi

        def focused(n):
            try:
                state = n.getState()
                return (n.getRole() not in (a.ROLE_FRAME, a.ROLE_APPLICATION) and state.contains(a.STATE_FOCUSED)
                        and state.contains(a.STATE_SHOWING) and predicate(n))
            except Exception:
                return False
        return self.matching(focused, what, timeout)

    def holding(self):
        """The elements that have the keyboard now (a list and its current row, say), deepest last."""
        a = self.pyatspi
        return self.all_matching(lambda n: n.getRole() not in (a.ROLE_FRAME, a.ROLE_APPLICATION) and (
            lambda state: state.contains(a.STATE_FOCUSED) and state.contains(a.STATE_SHOWING))(n.getState()))

    def tab_until(self, predicate, what, keys=("Tab",), most=40):
        """Presses the keys (Tab) until an element that has the keyboard is one that
        `predicate` accepts, and returns it; each press waits for the keyboard to move first."""
        def place(n):
            e = self.extents(n)
            return (n.getRole(), n.name, e.x, e.y)
        held = until(self.holding, 30, "the keyboard somewhere")
        for _ in range(most):
            for n in held:
                if predicate(n):
                    return n
            was = [place(n) for n in held]
            for k in keys:
                self.x.xdotool("key", "--delay", "60", k)
            held = until(lambda: (lambda now: now if now and [place(n) for n in now] != was else None)(self.holding()),
                         30, f"the keyboard moved on from {was} towards {what}")
        self.fail(f"{' '.join(keys)} never reached {what}")

    def walk_tree(self, predicate):
        """Every node of the program's tree that `predicate(node, parent)` accepts (parent None at
        the top), parents before children (a node gone while the tree is walked is left out)."""
        found = []

        def walk(n, depth=0, parent=None):
            if n is None or depth > 40:
                return
            try:
                if predicate(n, parent):
                    found.append(n)
                count = n.childCount
            except Exception:
                return  # a node gone while the tree was walked
            for i in range(count):
                try:
                    child = n.getChildAtIndex(i)
                except Exception:
                    continue
                walk(child, depth + 1, n)
        walk(self.app)
        return found

    def all_matching(self, predicate):
        """Every node of the program's tree that `predicate` accepts, as walk_tree finds them."""
        return self.walk_tree(lambda n, _parent: predicate(n))

    def tab_names(self):
        """The names of the tabs on screen, in the tree's order."""
        a = self.pyatspi
        return [n.name for n in self.all_matching(lambda n: n.getRole() == a.ROLE_PAGE_TAB
                                                  and n.getState().contains(a.STATE_SHOWING))]

    def list_rows(self, names, right_of=250):
        """The names (among `names`) of the file list's rows shown right of x `right_of`, top to bottom: the
        labels of its items, not the info tip that comes by itself over a row the pointer rests on."""
        a = self.pyatspi
        labels = self.walk_tree(lambda n, parent: n.name in names and n.getRole() == a.ROLE_LABEL
                                and parent is not None and parent.getRole() == a.ROLE_LIST_ITEM)
        found = set()
        for node in labels:
            try:
                e = self.extents(node)
                name = node.name
            except Exception:
                continue  # a node gone since
            if e.width > 0 and e.height > 0 and e.x > right_of:
                found.add((e.y, name))
        return [n for _, n in sorted(found)]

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

    # ---- the popup menu as the keyboard walks it ----

    def menu_rows(self):
        a = self.pyatspi
        menu = uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_POPUP_MENU
                                      and n.getState().contains(a.STATE_SHOWING))
        if menu is None:
            return None
        return [menu.getChildAtIndex(i) for i in range(menu.childCount)]

    def lit_row(self):
        """The name of the menu's row the keyboard is on; "" when the menu read has no row lit (a
        menu opened a moment after the key that asked for it lights none), None when the menu
        wasn't read: a query of the bus can come back empty on a loaded machine."""
        rows = self.menu_rows()
        if rows is None or None in rows:
            return None
        for row in rows:
            if row.getState().contains(self.pyatspi.STATE_FOCUSED):
                return row.name
        return ""

    def lit_row_other_than(self, *others, timeout=10.0, what="a lit row"):
        """The menu's lit row once it is one not among `others`; an unread menu is never the answer."""
        return until(lambda: (lambda lit: lit if lit not in (None, "", *others) else None)(self.lit_row()), timeout,
                     what)

    def lit_once_read(self, seconds):
        """The menu's lit row within `seconds`: the first name read, else "" when every reading
        that answered had none lit (a query of the bus can come back empty on a loaded machine)."""
        seen = []

        def lit():
            now = self.lit_row()
            if now is not None:
                seen.append(now)
            return now
        try:
            return until(lit, seconds, "a lit row")
        except AssertionError:
            self.assertTrue(seen, "the menu was never read")
            return ""

    def first_lit_row(self):
        """The row the keyboard lands on in a menu just shown: the menu takes the
        keyboard a moment after it appears on the bus."""
        return self.lit_row_other_than(timeout=20, what="a lit row in the menu")

    def down_to(self, name):
        """Down until the keyboard is on the menu's row `name`; each Down once the menu has
        been read and the one before has moved the light."""
        lit = until(lambda: (lambda lit: [lit] if lit is not None else None)(self.lit_row()), 10, "the menu read")[0]
        for _ in range(40):
            if lit == name:
                return
            self.x.xdotool("key", "--delay", "60", "Down")
            lit = self.lit_row_other_than(lit, what=f"the row after {lit or 'none'!r} lit")
        self.fail(f"no row {name!r}; rows {[r.name for r in self.menu_rows() or [] if r is not None]}")

    def opened_menu(self, row):
        """Waits for a menu holding the row `row`."""
        until(lambda: any(r is not None and r.name == row for r in self.menu_rows() or []), 20, f"a menu with {row!r}")

    def choose(self, row):
        """The row `row` of the menu that opens, by Down and Return."""
        self.opened_menu(row)
        self.down_to(row)
        self.x.xdotool("key", "--delay", "60", "Return")

    # ---- the events a screen reader follows ----

    # The events a screen reader follows the keyboard by.
    FOCUS_EVENTS = ("focus:", "object:state-changed:focused", "object:active-descendant-changed",
                    "object:selection-changed", "object:children-changed", "object:state-changed:showing")

    def listen(self, *kinds):
        """Listens on the accessibility bus (before the program starts, as a screen reader
        already running does); the events come in `self.heard` as Heard records."""
        self.heard = []

        def heard(event):
            self.heard.append(Heard(self.pyatspi, event))
        self._listener = heard
        self.pyatspi.Registry.registerEventListener(heard, *(kinds or self.FOCUS_EVENTS))
        # What the screen reader's library says of malformed signals from the program.
        from gi.repository import GLib
        self.bus_warnings = []
        GLib.log_set_handler("dbind", GLib.LogLevelFlags.LEVEL_WARNING | GLib.LogLevelFlags.LEVEL_CRITICAL,
                             lambda domain, level, message, *_: self.bus_warnings.append(message), None)

    def start_heard(self, folder, *args):
        """The program on `folder` with a listener on the bus from before its start, its
        window focused, the pointer parked outside it."""
        self.listen()
        self.home.start_ready(folder, *args, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")

    def selected_names(self):
        """The names of the active display's selected items."""
        return [p.replace("\\", "/").rstrip().rsplit("/", 1)[-1] for p in self.send("selected").stdout.split("\n")
                if p.strip()]

    def pump(self, seconds=0.0):
        """Takes the events that have come, for `seconds` at least."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        end = time.time() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.time() >= end:
                return
            time.sleep(0.02)

    def heard_event(self, predicate, what, timeout=20.0, since=0):
        """The first event heard from index `since` on that `predicate` accepts, waited for."""
        def found():
            self.pump()
            for e in self.heard[since:]:
                if predicate(e):
                    return e
            return None
        return until(found, timeout, what)

    def click(self, node, button=1, count=1):
        # The node's place is read after the wait between clicks, just before the click.
        time.sleep(max(0.0, self.last_click + self.click_gap - time.monotonic()))
        e = self.extents(node)
        self.click_at(e.x + e.width // 2, e.y + e.height // 2, button, count)


class MenuTest(AccessTest):
    """The program on a folder with two files and a folder, for the tests that walk its menus: keys
    sent one at a time, the pointer parked outside the window."""
    screen_size = "1400x900"

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        os.makedirs(os.path.join(self.work, "sub"))
        for name in ("a.txt", "b.txt"):
            with open(os.path.join(self.work, name), "w") as f:
                f.write(name)

    def start(self):
        self.home.start_ready(self.work, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        self.list_has_keyboard()

    def list_has_keyboard(self):
        a = self.pyatspi
        until(lambda: any(self.in_list(n) for n in self.holding()), 30, "the file list with the keyboard")


class Heard:
    """An event from the accessibility bus, its source read as it came: role, name,
    description, states and whether the source was still there."""

    def __init__(self, pyatspi, event):
        self.type, self.detail1, self.source = event.type, event.detail1, event.source
        self.gone, self.role, self.name, self.description, self.states = False, None, None, "", set()
        try:
            src = event.source
            self.role, self.name, self.description = src.getRole(), src.name, src.description or ""
            self.states = set(src.getState().getStates())
        except Exception:
            self.gone = True

    def focus(self):
        return self.type.startswith("focus") or (self.type == "object:state-changed:focused" and self.detail1 == 1)

    def __repr__(self):
        return f"{self.type}({self.detail1}) {self.role} {self.name!r}{' gone' if self.gone else ''}"


def main():
    unittest.main(verbosity=2)


def main_on_a_private_bus():
    """The tests inside a private D-Bus session, where AT-SPI's bus starts on demand."""
    uitest.main_on_a_private_bus(main)
