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


def need(*tools):
    missing = [t for t in tools if not shutil.which(t)]
    if missing:
        raise unittest.SkipTest("missing " + ", ".join(missing))


def until(condition, timeout=30.0, what="the condition"):
    end = time.time() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.time() >= end:
            raise AssertionError(f"{what} did not hold within {timeout}s")
        time.sleep(0.05)


def sqlite(db, sql):
    return subprocess.run(["sqlite3", db, sql], capture_output=True, text=True, check=True).stdout.strip()


class Home:
    """A user's folders of their own: data, cache, runtime (0700) and temp."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="orv-app-")
        os.chmod(self.root, 0o755)
        for sub in ("data", "cache", "runtime", "tmp", "home"):
            os.makedirs(os.path.join(self.root, sub))
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        self.procs = []

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def env(self, platform="offscreen", **extra):
        env = dict(os.environ)
        for k in ("ORVANEL_DB", "ORVANEL_LANG", "APPDATA", "LOCALAPPDATA", "DISPLAY", "WAYLAND_DISPLAY"):
            env.pop(k, None)
        env.update(HOME=self.path("home"), XDG_DATA_HOME=self.path("data"), XDG_CACHE_HOME=self.path("cache"),
                   XDG_RUNTIME_DIR=self.path("runtime"), TMPDIR=self.path("tmp"), QT_QPA_PLATFORM=platform,
                   ASAN_OPTIONS=env.get("ASAN_OPTIONS", "detect_leaks=0"))
        env.setdefault("QT_QUICK_BACKEND", "software")
        env.update({k: v for k, v in extra.items() if v is not None})
        return env

    def run(self, *args, env=None, timeout=60):
        return subprocess.run([PROGRAM, *args], env=env or self.env(), capture_output=True, text=True,
                              timeout=timeout)

    def start(self, *args, env=None):
        proc = subprocess.Popen([PROGRAM, *args], env=env or self.env(), stdout=subprocess.PIPE,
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


def main():
    unittest.main(verbosity=2)


def main_on_a_private_bus():
    """The tests inside a private D-Bus session, where AT-SPI's bus starts on demand."""
    if os.environ.get("ORV_PRIVATE_BUS"):
        main()
        return
    if not shutil.which("dbus-run-session"):
        print("skipped: dbus-run-session is missing")
        sys.exit(0)
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    runtime = tempfile.mkdtemp(prefix="orv-a11y-")
    env = dict(os.environ, ORV_PRIVATE_BUS="1", NO_AT_BRIDGE="0", XDG_RUNTIME_DIR=runtime)
    try:
        code = subprocess.call(["dbus-run-session", "--", python, *sys.argv], env=env)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(code)
