"""Commands in the real program under a private X server: --send run with
known and unknown ids, light or dark stored and seen on the screen, the keys
of a file list pressed with xdotool, and a user command that passes a name
with quotes and braces as one argument without starting a shell."""
import os
import subprocess
import sys
import time

from apptest import WindowTest, main, need, sqlite, until
from uitest import pixel


class CommandsInTheWindow(WindowTest):
    tools = ("import", "sqlite3")

    def setUp(self):
        super().setUp()
        self.timing = self.home.path("timing.txt")
        self.env["ORVANEL_TIMING"] = self.timing
        self.folder = self.home.path("home", "work")
        os.makedirs(os.path.join(self.folder, "sub"))
        for n in ("a.txt", "b.txt", "c.txt"):
            with open(os.path.join(self.folder, n), "w") as f:
                f.write(n)

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "80", k)

    def screen(self):
        png = self.home.path("screen.png")
        subprocess.run(["import", "-window", "root", png], env=self.display_env(), check=True)
        return png

    def painted(self, x, y):
        """The colour there once the window has painted it: two screens a moment apart agree."""
        last = [None]

        def steady():
            colour = pixel(self.screen(), x, y)
            same, last[0] = colour == last[0], colour
            return colour if same else None
        return until(steady, 30, f"the window painted at {x},{y}")

    def selected(self):
        """The names of the selected items (the pipe gives host paths)."""
        text = self.send("selected").stdout.rstrip("\n")
        return [p.split("/")[-1] for p in text.split("\n")] if text else []

    def timing_lines(self):
        if not os.path.exists(self.timing):
            return 0
        with open(self.timing) as f:
            return sum(1 for _ in f)

    def test_run_by_id_theme_and_keys(self):
        proc = self.home.start_ready(self.folder, env=self.env)
        until(lambda: self.timing_lines() >= 1, 30, "the folder read")
        bogus = self.send("run", "bogus")
        self.assertEqual((bogus.returncode, bogus.stderr),
                         (1, "There's no command bogus. Customize › Commands lists them.\n"))
        self.assertEqual(self.send("run", "refresh").returncode, 0)  # a known command

        # Light or dark: stored, and the background follows.
        # The window takes the keyboard where the pointer is.
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.focus_main_window()
        before = self.painted(700, 600)
        self.assertEqual(self.send("run", "theme").returncode, 0)
        mode = sqlite(self.db, "select value from settings where key = 'theme.mode'")
        self.assertIn(mode, ("1", "2"))
        until(lambda: pixel(self.screen(), 700, 600) != before, 20, "the background following the theme")
        self.send("run", "theme")
        self.assertNotEqual(sqlite(self.db, "select value from settings where key = 'theme.mode'"), mode)

        # The tree and two displays, stored with the session as they change.
        self.assertEqual(self.send("run", "dual").returncode, 0)
        session = "select snapshot from layouts where kind = 'last_session'"
        until(lambda: sqlite(self.db, session).count('"tabs"') == 2, 20, "two displays in the session")
        self.send("run", "dual")

        # Keys of the file list: the cursor, the selection, F5 and Enter.
        self.keys("Down", "Down", "shift+Down", "shift+Down")
        until(lambda: self.selected() == ["a.txt", "b.txt", "c.txt"], 10, "three selected")
        self.keys("ctrl+a")
        until(lambda: len(self.selected()) == 4, 10, "everything selected")
        lines = self.timing_lines()
        self.keys("F5")
        until(lambda: self.timing_lines() == lines + 1, 20, "one more folder read")
        self.keys("Home", "Return")
        until(lambda: self.send("path").stdout.strip().endswith("/sub"), 20, "the folder opened")
        self.keys("alt+Up")
        until(lambda: self.send("path").stdout.strip().endswith("/work"), 20, "back up")
        self.home.stop(proc)

    def test_user_command_passes_one_argument_without_a_shell(self):
        need("strace")
        name = 'a "b" {folder}.txt'
        with open(os.path.join(self.folder, name), "w") as f:
            f.write("x")
        record = self.home.path("record.sh")
        out = self.home.path("args.out")
        with open(record, "w") as f:
            f.write('#!/bin/sh\nfor a in "$@"; do printf "[%s]\\n" "$a"; done > "' + out + '"\n')
        os.chmod(record, 0o755)
        config = ('{"toolbars":[],"commands":[{"id":"rec","label":"Record","icon":"bulb","tooltip":"",'
                  '"action":{"Run":{"program":"' + record + '","args":"{file}"}}}],"hotkeys":[],'
                  '"type_menus":[],"upgraded":3}')
        trace = self.home.path("trace.txt")
        program = os.environ["ORVANEL"]
        # The store first, so the customization is there when the program reads it.
        first = self.home.start_ready(self.folder, env=self.env)
        sqlite(self.db, "insert or replace into settings (key, value, created_at, updated_at) values "
                        "('customize', '" + config.replace("'", "''") + "', 0, 0)")
        self.home.stop(first)
        if os.path.exists(self.timing):
            os.remove(self.timing)
        errors = self.home.path("traced-stderr.txt")
        self.home.error_files.append(errors)
        with open(errors, "w") as err:
            proc = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=execve", "-o", trace, program, self.folder],
                                    env=self.env, stdout=subprocess.DEVNULL, stderr=err)
        self.home.procs.append(proc)
        until(lambda: self.home.answers(self.env), 60, "the program answering")
        traced = int(subprocess.run(["pgrep", "-P", str(proc.pid)], capture_output=True, text=True).stdout.split()[0])
        until(lambda: self.timing_lines() >= 1, 30, "the folder read")
        self.x.xdotool("mousemove", "--sync", "700", "450")
        self.focus_main_window()
        # The file sorts first among the files, after the folder.
        self.keys("Home", "Down")
        # Its quotes can't be in a Windows name: the pipe shows stand-ins for them.
        until(lambda: len(self.selected()) == 1 and "{folder}" in self.selected()[0], 10, "the odd name selected")
        self.assertEqual(self.send("run", "user:rec").returncode, 0)
        until(lambda: os.path.exists(out) and open(out).read().endswith("\n"), 20, "the script's record")
        with open(out) as f:
            self.assertEqual(f.read(), "[" + os.path.join(self.folder, name) + "]\n")
        os.kill(traced, 15)
        proc.wait(60)
        with open(trace) as f:
            execs = [l for l in f if "execve(" in l and "= 0" in l]
        self.assertTrue(any(record in l for l in execs), execs)
        self.assertFalse(any('"sh", "-c"' in l or '"/bin/sh", "-c"' in l for l in execs), execs)

    def test_global_hotkeys(self):
        # Another program holds Win+Shift+E: the program takes Win+Alt+E to open a window.
        try:
            from Xlib import X, XK, display as xdisplay
        except ImportError:
            sys.path.append("/usr/lib/python3/dist-packages")
            from Xlib import X, XK, display as xdisplay
        other = xdisplay.Display(self.x.display)
        root = other.screen().root
        e = other.keysym_to_keycode(XK.string_to_keysym("e"))
        root.grab_key(e, X.Mod4Mask | X.ShiftMask, False, X.GrabModeAsync, X.GrabModeAsync)
        other.sync()
        self.addCleanup(other.close)

        config = ('{"toolbars":[],"commands":[],"hotkeys":[{"keys":"Ctrl+Alt+K","command":"select.all",'
                  '"scope":"Global"},{"keys":"Ctrl+Alt+;","command":"select.invert","scope":"Global"}],'
                  '"type_menus":[],"upgraded":3}')
        first = self.home.start_ready(self.folder, env=self.env)
        sqlite(self.db, "insert or replace into settings (key, value, created_at, updated_at) values "
                        "('customize', '" + config + "', 0, 0)")
        self.home.stop(first)
        self.home.start_ready(self.folder, env=self.env)
        until(lambda: self.timing_lines() >= 1, 30, "the folder read")

        def windows():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", " – Orvanel$"],
                                   capture_output=True, text=True, env=self.display_env())
            return found.stdout.split()

        until(lambda: len(windows()) == 1, 30, "the window")
        # The user's key runs its command in the window, wherever the focus is.
        self.keys("ctrl+alt+k")
        until(lambda: len(self.selected()) == 4, 10, "everything selected by the global key")
        # A punctuation key is grabbed as well.
        self.keys("ctrl+alt+semicolon")
        until(lambda: self.selected() == [], 10, "the selection inverted by Ctrl+Alt+;")
        # The held key stays the other program's; the next one opens a window on the same folder.
        self.keys("super+shift+e")
        time.sleep(1.0)  # room for a window, which must not come
        self.assertEqual(len(windows()), 1)
        self.keys("super+alt+e")
        until(lambda: len(windows()) == 2, 30, "a second window")
        names = {subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True,
                                env=self.display_env()).stdout.strip() for w in windows()}
        self.assertEqual(names, {"work – Orvanel"})


if __name__ == "__main__":
    main()
