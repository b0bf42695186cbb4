"""What the UI script tests share: the gallery, pixel reads with ImageMagick,
a private X server and a private D-Bus session."""
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

GALLERY = os.environ.get("ORV_GALLERY", "")
SOURCE = os.environ.get("ORV_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = os.environ.get("ORV_TEST_OUT", "/tmp/orv-ui-test")
PAGES = os.path.join(SOURCE, "tests", "ui", "pages")
os.makedirs(OUT, exist_ok=True)


def base_env(**extra):
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    env.pop("ORVANEL_LANG", None)
    env.update({k: v for k, v in extra.items() if v is not None})
    return env


def offscreen_env(**extra):
    return base_env(QT_QPA_PLATFORM="offscreen", QT_QUICK_BACKEND="software", **extra)


def render(component, png, globals_=None, props=None, size=None, env=None):
    """Renders a component to a PNG with the gallery on the offscreen platform."""
    args = [GALLERY, "--component", component, "--png", png]
    if globals_ is not None:
        args += ["--globals", json.dumps(globals_)]
    if props is not None:
        args += ["--props", json.dumps(props)]
    if size:
        args += ["--size", size]
    done = subprocess.run(args, env=env or offscreen_env(), capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise AssertionError(f"gallery failed: {done.stderr}")
    return png


def pixel(png, x, y):
    """The colour at (x, y) as RRGGBB (upper case), read by ImageMagick."""
    out = subprocess.run(["convert", png, "-format", f"%[hex:p{{{x},{y}}}]", "info:"],
                         capture_output=True, text=True, check=True).stdout.strip()
    return out[:6].upper()


class Gallery:
    """A running gallery: JSON lines out, commands in."""

    def __init__(self, component, env, extra=()):
        self.proc = subprocess.Popen([GALLERY, "--component", component, "--show", *extra],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=env, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()
        self.wait_for(lambda l: l.get("ready"), 120)

    def _read(self):
        for line in self.proc.stdout:
            try:
                self.lines.put(json.loads(line))
            except json.JSONDecodeError:
                pass

    def wait_for(self, predicate, timeout=30.0):
        """The first line (seen before or arriving) that the predicate accepts."""
        for line in self.seen:
            if predicate(line):
                self.seen.remove(line)
                return line
        end = time.time() + timeout
        while time.time() < end:
            try:
                line = self.lines.get(timeout=max(0.01, end - time.time()))
            except queue.Empty:
                break
            if predicate(line):
                return line
            self.seen.append(line)
        raise AssertionError(f"nothing matched within {timeout}s; saw {self.seen[-20:]}")

    def sync(self):
        """Returns once the gallery has answered a command: every line it wrote
        before the answer is then in `seen`."""
        self.command(get="UiRevision.revision")

    def drain(self):
        """Forgets what the gallery wrote so far."""
        self.sync()
        self.seen.clear()

    def calls(self, source, callback):
        """Calls of source.callback written so far."""
        self.sync()
        return [l for l in self.seen if l.get("source") == source and l.get("callback") == callback]

    def wait_calls(self, source, callback, count=1, timeout=30.0):
        """Waits for `count` calls of source.callback and returns them all."""
        end = time.time() + timeout
        while True:
            found = [l for l in self.seen if l.get("source") == source and l.get("callback") == callback]
            if len(found) >= count:
                return found
            if time.time() >= end:
                raise AssertionError(f"{len(found)} of {count} calls of {source}.{callback} within {timeout}s")
            try:
                self.seen.append(self.lines.get(timeout=0.2))
            except queue.Empty:
                pass

    def command(self, **cmd):
        self.proc.stdin.write(json.dumps(cmd) + "\n")
        self.proc.stdin.flush()
        keys = set(cmd) - {"window"}
        return self.wait_for(lambda l: "error" in l or l.get("get") == cmd.get("get") and "get" in cmd and "object" not in cmd
                             or ("object" in cmd and l.get("object") is not None)
                             or ("set" in cmd and "done" in l) or ("display" in cmd and "done" in l)
                             or (("wheel" in cmd or "click" in cmd or "mark" in cmd) and "done" in l)
                             or ("count" in cmd and "count" in l) or ("png" in cmd and "png" in l)
                             or ("geometry" in cmd and "items" in l) or ("resize" in cmd and l.get("resized"))
                             or ("quit" in cmd and l.get("quit")), 60)

    def close(self):
        try:
            self.proc.stdin.write(json.dumps({"quit": True}) + "\n")
            self.proc.stdin.flush()
            self.proc.wait(60)
        except Exception:
            self.proc.kill()
            self.proc.wait()


class Xvfb:
    """A private X server on a free display."""

    def __init__(self, screen="1024x768"):
        # Xvfb picks a free display itself and writes its number to the pipe,
        # so tests running side by side never share one.
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen + "x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def env(self, **extra):
        return base_env(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", QT_QUICK_BACKEND="software", **extra)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display), check=True)

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


def until(condition, timeout=30.0, what="the condition"):
    """Polls `condition` until it holds and gives its value; fails after `timeout` seconds."""
    end = time.time() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.time() >= end:
            raise AssertionError(f"{what} did not hold within {timeout}s")
        time.sleep(0.05)


def atspi():
    """pyatspi with the accessibility bus up (it must be before the program
    looks for it); the test is skipped without pyatspi."""
    try:
        import pyatspi
    except ImportError:
        skip_missing("python3-pyatspi is missing")
    pyatspi.Registry.getDesktop(0).childCount
    return pyatspi


def find_accessible(node, predicate, depth=0):
    """The first AT-SPI node under `node` (itself included) that `predicate` accepts. A node
    that went while it was read (a closed menu's row still in the reader's cache) is passed
    over with what is under it; its siblings are still searched."""
    if node is None or depth > 40:
        return None
    try:
        if predicate(node):
            return node
        count = node.childCount
    except Exception:
        return None
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        found = find_accessible(child, predicate, depth + 1)
        if found is not None:
            return found
    return None


def wait_accessible(app, predicate, timeout=30.0):
    """The first node that `predicate` accepts, waited for while the tree fills; None after `timeout`."""
    end = time.time() + timeout
    while True:
        found = find_accessible(app, predicate)
        if found is not None or time.time() >= end:
            return found
        time.sleep(0.2)


def application_on_the_bus(pyatspi, name, pid=None):
    """The application node on the accessibility bus whose name holds `name` (any case), of the
    process `pid` when given, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and name in (app.name or "").lower() and (pid is None or app.get_process_id() == pid):
                return app
        except Exception:  # an application that went away while it was read
            continue
    return None


def gallery_on_the_bus(pyatspi, timeout=120.0):
    """The gallery's application node on the accessibility bus, or None."""
    end = time.time() + timeout  # the bridge can be slow to register on a busy machine
    while time.time() < end:
        app = application_on_the_bus(pyatspi, "gallery")
        if app is not None:
            return app
        time.sleep(0.1)
    return None


def main_on_a_private_bus(run_tests=None):
    """Runs the tests (`run_tests`, else the gallery's `main`) inside a private
    D-Bus session, where AT-SPI's bus starts on demand."""
    if not os.environ.get("ORV_PRIVATE_BUS"):
        if not shutil.which("dbus-run-session"):
            exit_missing("dbus-run-session is missing")
        # pyatspi comes with the system's Python.
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        # A runtime folder of its own: the accessibility bus puts its socket
        # there, and two tests running side by side must not share one.
        runtime = tempfile.mkdtemp(prefix="orv-a11y-")
        env = dict(os.environ, ORV_PRIVATE_BUS="1", NO_AT_BRIDGE="0", XDG_RUNTIME_DIR=runtime)
        try:
            code = subprocess.call(["dbus-run-session", "--", python, *sys.argv], env=env)
        finally:
            shutil.rmtree(runtime, ignore_errors=True)
        sys.exit(code)
    (run_tests or main)()


class GalleryUnderX(unittest.TestCase):
    """One gallery of `component` on a private X server for the whole class.
    A subclass may set `screen`, the `tools` it needs, `accessible` (the
    gallery joins the accessibility bus: `app` and `node`), and override
    `gallery_args` and `gallery_started`."""
    component = None
    screen = "1024x768"
    tools = ("Xvfb",)
    accessible = False

    @classmethod
    def gallery_args(cls):
        return []

    @classmethod
    def gallery_started(cls):
        """Runs once the gallery is up, before it is looked for on the accessibility bus."""

    @classmethod
    def setUpClass(cls):
        need(*cls.tools)
        if cls.accessible:
            cls.pyatspi = atspi()
        cls.x = Xvfb(cls.screen)
        env = cls.x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1") if cls.accessible else cls.x.env()
        cls.g = Gallery(cls.component, env, cls.gallery_args())
        cls.gallery_started()
        if cls.accessible:
            cls.app = gallery_on_the_bus(cls.pyatspi)

    @classmethod
    def tearDownClass(cls):
        cls.g.close()
        cls.x.close()

    def node(self, what, name=None):
        """The first accessible node that `what` accepts (a predicate), or of the
        role `what` (and `name`), waited for while the tree fills."""
        self.assertIsNotNone(self.app, "the gallery is not on the accessibility bus")
        if callable(what):
            return wait_accessible(self.app, what)
        return wait_accessible(self.app, lambda n: n.getRole() == what and (name is None or n.name == name))

    def click_at(self, x, y, button="1", repeat=None):
        """Moves the pointer to (x, y) on the screen and clicks (`repeat` times, 80 ms apart)."""
        self.x.xdotool("mousemove", str(int(x)), str(int(y)))
        if repeat is None:
            self.x.xdotool("click", button)
        else:
            self.x.xdotool("click", "--repeat", str(repeat), "--delay", "80", button)


def in_ci():
    """True when the environment says the run is CI's (CI set to true, 1 or yes)."""
    return os.environ.get("CI", "").lower() in ("true", "1", "yes")


def skip_missing(reason):
    """Skips the test for a part of the set-up it lacks (a program, a Python
    module, a built helper); in CI, where the set-up (scripts/install-deps,
    from scripts/deps/*.list) installs everything, the test fails instead."""
    if in_ci():
        raise AssertionError(f"skipped for a part of the set-up that CI installs (scripts/deps/*.list): {reason}")
    raise unittest.SkipTest(reason)


def need(*tools):
    """Skips the test (in CI: fails it) unless every program named is on PATH."""
    missing = [t for t in tools if not shutil.which(t)]
    if missing:
        skip_missing("missing " + ", ".join(missing))


def exit_missing(reason):
    """Ends a script that can't run for a part of the set-up it lacks: a skip
    (exit 0), in CI a failure."""
    print(("FAIL in CI: " if in_ci() else "skipped: ") + reason)
    sys.exit(1 if in_ci() else 0)


def main():
    if not GALLERY:
        sys.exit("ORV_GALLERY is not set")
    unittest.main(verbosity=2)
