"""The real window under a private X server: its size, a second window on
another folder through --open-window, closing one leaves the other's folder
watch working, and closing the last ends the program with exit code 0;
windows made by Ctrl+N closed one by one by Alt+F4 (as a desktop that
doesn't close windows on that key itself hands it on) and by the window
manager's close, the program ending with the last and keeping its folder;
the desktop's animation switch read without GLib's settings libraries."""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from apptest import WindowTest, main, sqlite, until

try:
    from Xlib import display as xdisplay, protocol as xprotocol, X
except ImportError:  # python3-xlib is installed for the system's Python
    sys.path.append("/usr/lib/python3/dist-packages")
    from Xlib import display as xdisplay, protocol as xprotocol, X


def program_windows(display_name):
    """The mapped top-level windows of the program ("{folder} – Orvanel")."""
    found = []
    d = xdisplay.Display(display_name)
    for w in d.screen().root.query_tree().children:
        try:
            name = w.get_full_property(d.intern_atom("_NET_WM_NAME"), 0)
            title = name.value.decode("utf-8") if name else (w.get_wm_name() or "")
            if title.endswith(" – Orvanel") and w.get_attributes().map_state == X.IsViewable:
                found.append(w.id)
        except Exception:
            pass
    d.close()
    return found


def close_request(display_name, window_id):
    """What a window manager sends when the user closes a window."""
    d = xdisplay.Display(display_name)
    w = d.create_resource_object("window", window_id)
    protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
    event = xprotocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(event)
    # Answered before the connection closes: the X server can drop what a
    # connection sent when it finds it closed before reading it.
    d.sync()
    d.close()


def ask_to_close(display_name, window_id):
    """Asks once, as a window manager does when the user closes the window."""
    close_request(display_name, window_id)


class Window(WindowTest):
    screen_size = "1024x768"

    def test_window_size_second_window_and_closing(self):
        folders = [tempfile.mkdtemp(prefix="orv-win-"), tempfile.mkdtemp(prefix="orv-win-")]
        self.addCleanup(lambda: [shutil.rmtree(f, ignore_errors=True) for f in folders])
        timing = self.home.path("timing.log")
        self.env["ORVANEL_TIMING"] = timing

        def lines_for(folder):
            if not os.path.exists(timing):
                return []
            with open(timing, encoding="utf-8") as f:
                return [l for l in f.read().splitlines() if l.split("\t")[0] == "C:" + folder.replace("/", "\\")]

        proc = self.home.start_ready(folders[0], env=self.env)
        first = until(lambda: program_windows(self.x.display), 30, "the window")
        geometry = subprocess.run(["xdotool", "getwindowgeometry", str(first[0])], capture_output=True, text=True,
                                  env=self.display_env()).stdout
        self.assertIn("Geometry: 1360x840", geometry)
        done = self.home.run("--open-window", folders[1], env=self.env)
        self.assertEqual(done.returncode, 0, done.stderr)
        windows = until(lambda: len(program_windows(self.x.display)) == 2 and program_windows(self.x.display), 30,
                        "the second window")
        until(lambda: lines_for(folders[1]), 60, "the second window's listing")
        # The first window (on the first folder) closes.
        title = lambda w: subprocess.run(["xdotool", "getwindowname", str(w)], capture_output=True, text=True,
                                         env=self.display_env()).stdout.strip()
        windows.sort(key=lambda w: title(w) != os.path.basename(folders[0]) + " – Orvanel")
        ask_to_close(self.x.display, windows[0])
        until(lambda: windows[0] not in program_windows(self.x.display), 30, "the first window closed")
        self.assertIsNone(proc.poll())
        until(lambda: windows[1] in program_windows(self.x.display), 30, "the second window still shown")
        # The second window still follows its folder.
        before = len(lines_for(folders[1]))
        open(os.path.join(folders[1], "new.txt"), "w").close()
        until(lambda: len(lines_for(folders[1])) > before, 30, "the second window reading its changed folder")
        self.assertEqual(lines_for(folders[1])[-1].split("\t")[1], "1 items")
        ask_to_close(self.x.display, windows[1])
        try:
            self.assertEqual(proc.wait(60), 0)
        except subprocess.TimeoutExpired:
            stacks = subprocess.run(["gdb", "-p", str(proc.pid), "-batch", "-ex", "thread apply all bt"],
                                    capture_output=True, text=True).stdout if shutil.which("gdb") else ""
            self.fail(f"the program did not end after its last window closed; windows {program_windows(self.x.display)}\n{stacks}")

    def test_alt_f4_and_the_window_managers_close_each_close_one_window(self):
        kept = self.home.path("home", "kept")
        os.makedirs(os.path.join(kept, "inner"))
        title = lambda w: subprocess.run(["xdotool", "getwindowname", str(w)], capture_output=True, text=True,
                                         env=self.display_env()).stdout.strip()

        def keys(window, *pressed):
            self.x.xdotool("windowfocus", "--sync", str(window))
            for k in pressed:
                self.x.xdotool("key", "--delay", "80", k)

        proc = self.home.start_ready(kept, env=self.env)
        first = until(lambda: program_windows(self.x.display), 30, "the window")[0]
        until(lambda: title(first) == "kept – Orvanel", 30, "the first window on kept")

        def new_window():
            before = set(program_windows(self.x.display))
            keys(first, "ctrl+n")
            return until(lambda: (set(program_windows(self.x.display)) - before or None), 30, "a new window").pop()
        second = new_window()
        # The second window goes into a folder of its own.
        until(lambda: title(second) == "kept – Orvanel", 30, "the second window on kept")
        keys(second, "alt+Up")
        until(lambda: title(second) == "home – Orvanel", 30, "the second window on home")
        third = new_window()

        # Alt+F4 in the second window closes it alone.
        keys(second, "alt+F4")
        until(lambda: second not in program_windows(self.x.display), 30, "the second window closed")
        self.assertEqual(sorted(program_windows(self.x.display)), sorted([first, third]))
        self.assertIsNone(proc.poll())
        # The window manager's close of the third closes it alone.
        ask_to_close(self.x.display, third)
        until(lambda: third not in program_windows(self.x.display), 30, "the third window closed")
        self.assertEqual(program_windows(self.x.display), [first])
        self.assertIsNone(proc.poll())
        # Alt+F4 in the last window ends the program; the session kept is that window's folder.
        keys(first, "alt+F4")
        self.assertEqual(proc.wait(60), 0)
        session = sqlite(self.db, "SELECT snapshot FROM layouts WHERE kind = 'last_session'")
        self.assertIn("\\\\kept\"", session)

    def test_the_desktops_animation_switch_is_read_without_glibs_settings_libraries(self):
        # The switch turned off in dconf's database by the desktop's settings
        # tool: the window reads it as it opens, and holds none of GLib's
        # object, I/O and settings libraries (with their threads and bus
        # connection) for that one value.
        config = self.home.path("config")
        env = dict(self.env, XDG_CONFIG_HOME=config, GSETTINGS_BACKEND="dconf")
        if shutil.which("gsettings") and shutil.which("dbus-run-session"):
            tool_env = dict(env)
            tool_env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            subprocess.run(["dbus-run-session", "--", "gsettings", "set", "org.gnome.desktop.interface",
                            "enable-animations", "false"], env=tool_env, capture_output=True, timeout=60)
        proc = self.home.start_ready(env=env)
        until(lambda: program_windows(self.x.display), 30, "the window")
        with open(f"/proc/{proc.pid}/maps") as f:
            loaded = {os.path.basename(line.split()[-1]).split(".so")[0] for line in f if ".so" in line}
        self.assertFalse(loaded & {"libgio-2.0", "libgobject-2.0", "libgmodule-2.0", "libdconfsettings"}, sorted(loaded))
        names = set()
        for task in os.listdir(f"/proc/{proc.pid}/task"):
            with open(f"/proc/{proc.pid}/task/{task}/comm") as f:
                names.add(f.read().strip())
        self.assertFalse(names & {"gdbus", "gmain", "dconf worker"}, sorted(names))
        self.home.stop(proc)

    def test_without_a_graphics_device_it_draws_in_software(self):
        # OpenGL emulated on the processor is slower to start and to draw than
        # the toolkit's software renderer; the toolkit's own variable still wins.
        # Drawing in software, no shared memory segment goes to the X server
        # (one made anew at every size of a resize made its frames slow).
        def renderloop(**extra):
            """The render loop of the first frame, and whether the window's
            pixels went through a shared memory segment."""
            env = dict(self.env, QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true", **extra)
            env.pop("QT_QUICK_BACKEND", None)
            proc = self.home.start(env=env)
            guard = threading.Timer(60, proc.kill)
            guard.start()
            try:
                for line in proc.stderr:
                    loop = None
                    if "Frame rendered with" in line:  # the single-threaded loops name themselves
                        loop = line.split("'")[1]
                    elif "[render thread" in line:
                        loop = "threaded"
                    if loop:
                        # The first frame is out; a shared segment comes with it if at all
                        # (given two seconds, a busy machine's room for it).
                        def shared():
                            with open(f"/proc/{proc.pid}/maps") as f:
                                return "/SYSV" in f.read()
                        end = time.time() + 2
                        while not shared() and time.time() < end:
                            time.sleep(0.1)
                        return loop, shared()
                return None, None
            finally:
                guard.cancel()
                self.home.stop(proc)

        self.assertEqual(renderloop(LIBGL_ALWAYS_SOFTWARE="1"), ("software", False))
        self.assertEqual(renderloop(ORVANEL_RENDERER="software"), ("software", False))
        self.assertIn(renderloop(LIBGL_ALWAYS_SOFTWARE="1", QSG_RHI_BACKEND="opengl")[0], ("basic", "threaded"))
        if not os.path.exists("/dev/dri") and not os.path.exists("/dev/nvidia0"):
            self.assertEqual(renderloop(), ("software", False))


if __name__ == "__main__":
    main()
