"""Preferences and "Find anything" in the real program under a private X
server, read through AT-SPI on a private D-Bus session and driven with
xdotool: the card's place in a 1360 x 840 window, the search typed into it
(the page moves to Bars, the matching card is highlighted in the light
theme's colour), Escape emptying the search and then closing, a yes/no row
unticked and ticked again ("Put back …" comes and goes, Apply follows), OK
storing it (read with sqlite3); "Reset everything" and OK putting back the
look chosen in Customize (accent, type size, rows, dark); "Open folders in
Orvanel…" on a desktop with a list of its own; the palette's rows for "new", its no-match
line and a setting run from it. The demo scene "prefs" is pictured with
--snapshot."""
import json
import os
import re
import subprocess
import time

from apptest import AccessTest, AppTest, main_on_a_private_bus, need, sqlite, uitest, until


def pixel(image, x, y):
    out = subprocess.run(["convert", image, "-format", f"%[pixel:p{{{x},{y}}}]", "info:"], capture_output=True,
                         text=True, check=True).stdout
    return tuple(int(float(v)) for v in re.findall(r"[0-9.]+", out)[:3])


class PreferencesInTheWindow(AccessTest):
    screen_size = "1400x900"
    tools = ("sqlite3", "convert", "import")

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)
        for name in ("a.tmp", "b.txt"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write(name)

    def stored(self, key):
        return sqlite(self.db, f"SELECT value FROM settings WHERE key = '{key}'")

    def screen(self):
        image = self.home.path("tmp", f"screen{time.monotonic_ns()}.png")
        subprocess.run(["import", "-window", "root", image], env=self.display_env(), check=True)
        return image

    def gone(self, role, name, timeout=20.0):
        until(lambda: self.find(role, name) is None, timeout, f"{name!r} gone")

    def find(self, role, name):
        return uitest.find_accessible(self.app, lambda n: n.getRole() == role and n.name == name)

    def choose(self, node):
        """A section row's own action (the list may hold it out of view)."""
        node.queryAction().doAction(0)

    def start(self):
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        self.named("b.txt")
        return window

    def test_search_edit_and_ok(self):
        a = self.pyatspi
        window = self.start()
        self.assertEqual(self.send("run", "prefs").returncode, 0)
        card = self.node(a.ROLE_DIALOG, "Preferences")
        frame = self.extents(self.app.getChildAtIndex(0))
        e = self.extents(card)
        self.assertEqual((e.width, e.height), (860, 560))
        self.assertEqual((e.x - frame.x, e.y - frame.y), (250, 140))
        general = self.node(a.ROLE_LIST_ITEM, "General")
        self.assertTrue(general.getState().contains(a.STATE_SELECTED))
        # A click on the dimmed area does nothing.
        self.click_at(frame.x + 60, frame.y + 60)
        time.sleep(0.5)
        self.node(a.ROLE_DIALOG, "Preferences")

        # Typed letters go to the search box, which keeps the keyboard while
        # a section is chosen; on Bars "tab" leaves the tab bar alone.
        self.focused_text(within=self.extents(card))
        self.choose(self.node(a.ROLE_LIST_ITEM, "Bars"))
        until(lambda: self.node(a.ROLE_LIST_ITEM, "Bars").getState().contains(a.STATE_SELECTED), 20, "Bars chosen")
        self.x.xdotool("type", "--delay", "60", "tab")
        check = self.node(a.ROLE_CHECK_BOX, "Show the tab bar")
        until(lambda: self.find(a.ROLE_CHECK_BOX, "Show the address bar") is None, 20, "the other rows gone")
        c = self.extents(check)
        self.assertEqual(pixel(self.screen(), c.x - 6, c.y + c.height // 2), (0xFF, 0xF4, 0xCE))
        # Escape empties the search, a second one closes and stores nothing.
        self.x.xdotool("key", "Escape")
        self.node(a.ROLE_CHECK_BOX, "Show the address bar")
        self.x.xdotool("key", "Escape")
        self.gone(a.ROLE_DIALOG, "Preferences")
        self.assertEqual(self.stored("bar.tabs"), "")

        # Untick and tick again: the Default button comes and goes.
        self.send("run", "prefs")
        self.choose(self.node(a.ROLE_LIST_ITEM, "Bars"))
        self.click(self.node(a.ROLE_CHECK_BOX, "Show the tab bar"))
        self.node(a.ROLE_PUSH_BUTTON, "Put back Show the tab bar")
        self.click(self.node(a.ROLE_CHECK_BOX, "Show the tab bar"))
        self.gone(a.ROLE_PUSH_BUTTON, "Put back Show the tab bar")
        # Apply stores it and keeps the dialog; OK closes it.
        self.click(self.node(a.ROLE_CHECK_BOX, "Show the tab bar"))
        self.node(a.ROLE_PUSH_BUTTON, "Put back Show the tab bar")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Apply"))
        self.named("Saved.")
        until(lambda: self.stored("bar.tabs") == "false", 20, "bar.tabs stored")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "OK"))
        self.gone(a.ROLE_DIALOG, "Preferences")
        self.assertEqual(self.stored("bar.tabs"), "false")

        # In a 720 x 480 window the card keeps 16 px of it on every side.
        self.x.xdotool("windowsize", "--sync", window, "720", "480")
        until(lambda: self.extents(self.app.getChildAtIndex(0)).width == 720, 20, "the window at 720 px")
        self.send("run", "prefs")
        e = self.extents(self.node(a.ROLE_DIALOG, "Preferences"))
        frame = self.extents(self.app.getChildAtIndex(0))
        self.assertEqual((e.width, e.height, e.x - frame.x, e.y - frame.y), (688, 448, 16, 16))

    def test_reset_everything_puts_the_look_back_too(self):
        a = self.pyatspi
        self.start()
        row = self.node(a.ROLE_LIST_ITEM, "b.txt")
        standard = self.extents(row).height
        # An accent, a type size, roomy rows and dark, chosen on the Look page.
        self.assertEqual(self.send("run", "customize").returncode, 0)
        box = self.extents(self.node(a.ROLE_PANEL, "Customize"))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Look", box))
        for name in ("Accent Amber", "120%", "Roomy", "Dark"):
            self.click(self.node(a.ROLE_PUSH_BUTTON, name, box))
        look = lambda: json.loads(self.stored("look") or "{}")
        until(lambda: (look().get("accent"), look().get("scale"), look().get("density"), self.stored("theme.mode"))
              == ("#9a4f00", 120, 2, "2"), 20, "the look stored")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Done", box))
        until(lambda: self.extents(self.node(a.ROLE_LIST_ITEM, "b.txt")).height > standard, 20, "roomy rows")

        # "Reset everything" keeps nothing until OK; then every option of the look is the standard one.
        self.send("run", "prefs")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Reset everything"))
        self.named("Every option is back to how it came. Apply or OK keeps it.")
        self.assertEqual(look()["density"], 2)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "OK"))
        self.gone(a.ROLE_DIALOG, "Preferences")
        until(lambda: self.stored("theme.mode") == "0", 20, "the mode back")
        until(lambda: look() == {"accent": "", "bg": "", "surface": "", "font": "", "scale": 100, "density": 1}, 20,
              "the standard look stored")
        until(lambda: self.extents(self.node(a.ROLE_LIST_ITEM, "b.txt")).height == standard, 20, "standard rows")
        # The Look page shows it.
        self.assertEqual(self.send("run", "customize").returncode, 0)
        box = self.extents(self.node(a.ROLE_PANEL, "Customize"))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Look", box))
        for name in ("100%", "Standard"):
            until(lambda: self.node(a.ROLE_PUSH_BUTTON, name, box).getState().contains(a.STATE_CHECKED), 20,
                  f"{name} chosen")

    def test_palette(self):
        a = self.pyatspi
        self.start()
        self.x.xdotool("key", "ctrl+shift+p")
        panel = self.node(a.ROLE_DIALOG, "Find anything")
        frame = self.extents(self.app.getChildAtIndex(0))
        e = self.extents(panel)
        self.assertEqual((e.width, e.y - frame.y), (600, 48))
        self.named("Commands, settings, folders and open tabs. Up and Down move, Enter runs it, Esc closes.")
        self.focused_text(within=self.extents(panel))
        self.x.xdotool("type", "--delay", "60", "new")
        rows = [self.matching(lambda n, t=t: n.getRole() == a.ROLE_LIST_ITEM and n.name.startswith(t), t)
                for t in ("New folder, Command, ", "New tab, Command, ", "New window, Command, ")]
        # They are the first three rows.
        ys = sorted(self.extents(r).y for r in rows)
        e = self.extents(panel)
        self.assertLess(ys[2], e.y + 8 + 32 + 4 + 3 * 44)
        # Up on the first row goes to the last, Down from there to the first.
        def result_rows(only_selected):
            found = []

            def walk(n):
                for i in range(n.childCount):
                    c = n.getChildAtIndex(i)
                    if c is None:
                        continue
                    if c.getRole() == a.ROLE_LIST_ITEM and self.inside(c, self.extents(panel)) and \
                            (not only_selected or c.getState().contains(a.STATE_SELECTED)):
                        found.append(self.extents(c).y)
                    walk(c)
            walk(panel)
            return found
        selected = lambda: result_rows(True)  # noqa: E731
        first = min(self.extents(r).y for r in rows)
        until(lambda: selected() == [first], 20, "the first row selected")
        self.x.xdotool("key", "Up")
        until(lambda: selected() == [max(result_rows(False))], 20, "the last row selected")
        self.x.xdotool("key", "Down")
        until(lambda: selected() == [first], 20, "the first row selected again")
        for _ in range(3):
            self.x.xdotool("key", "BackSpace")
        self.x.xdotool("type", "--delay", "60", "qqq")
        self.named("Nothing matches \u201cqqq\u201d.")
        for _ in range(3):
            self.x.xdotool("key", "BackSpace")
        self.x.xdotool("type", "--delay", "60", "show the tab bar")
        row = self.named("Show the tab bar, Setting, Preferences \u203a Navigation \u203a Bars")
        self.click(row)
        card = self.node(a.ROLE_DIALOG, "Preferences")
        until(lambda: self.node(a.ROLE_LIST_ITEM, "Bars").getState().contains(a.STATE_SELECTED), 20, "Bars chosen")
        self.focused_text("Show the tab bar", within=self.extents(card))
        self.x.xdotool("key", "Escape")
        self.x.xdotool("key", "Escape")
        self.gone(a.ROLE_DIALOG, "Preferences")
        # Escape closes the palette.
        self.x.xdotool("key", "ctrl+shift+p")
        self.node(a.ROLE_DIALOG, "Find anything")
        self.x.xdotool("key", "Escape")
        self.gone(a.ROLE_DIALOG, "Find anything")
        # Enter runs the chosen row: a second window, and the palette closes.
        self.x.xdotool("key", "ctrl+shift+p")
        self.node(a.ROLE_DIALOG, "Find anything")
        self.x.xdotool("type", "--delay", "60", "new window")
        self.matching(lambda n: n.getRole() == a.ROLE_LIST_ITEM and n.name.startswith("New window, Command, "),
                      "the New window row")
        self.x.xdotool("key", "Return")
        until(lambda: len(self.window_ids("Orvanel")) == 2, 30, "a second window")
        self.gone(a.ROLE_DIALOG, "Find anything")


class FolderOpeningOnADesktop(AccessTest):
    """"Open folders in Orvanel…" on a desktop that keeps a list of its own
    (XFCE): the line goes into that list, which the desktop reads first, and
    the box shows what the desktop's lists answer, read from the files."""
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)
        apps = self.home.path("data", "applications")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "files.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Files\nExec=/bin/true %U\nMimeType=inode/directory;\n")
        self.config = self.home.path("home", ".config")
        os.makedirs(self.config)
        self.own = os.path.join(self.config, "xfce-mimeapps.list")
        self.general = os.path.join(self.config, "mimeapps.list")
        self.write(self.own, "[Default Applications]\ninode/directory=files.desktop;\n")
        self.write(self.general, "[Default Applications]\ntext/plain=editor.desktop;\n")
        self.env.update(XDG_CONFIG_HOME=self.config, XDG_CURRENT_DESKTOP="XFCE")

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)

    def read(self, path):
        with open(path) as f:
            return f.read()

    def box(self):
        """The row's check box, on the Startup page of a Preferences just opened."""
        a = self.pyatspi
        self.assertEqual(self.send("run", "prefs").returncode, 0)
        self.node(a.ROLE_DIALOG, "Preferences")
        self.node(a.ROLE_LIST_ITEM, "Startup").queryAction().doAction(0)
        return self.matching(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name.startswith("Open folders in Orvanel")
                             and n.getState().contains(a.STATE_SHOWING), "the folder-opening row")

    def close(self, button):
        self.click(self.node(self.pyatspi.ROLE_PUSH_BUTTON, button))
        until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_DIALOG
                                             and n.name == "Preferences") is None, 20, "Preferences closed")

    def checked(self, node):
        return node.getState().contains(self.pyatspi.STATE_CHECKED)

    def test_the_line_goes_where_the_desktop_looks_first(self):
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        box = self.box()
        self.assertFalse(self.checked(box))
        self.click(box)
        self.close("OK")
        until(lambda: self.read(self.own) == "[Default Applications]\ninode/directory=orvanel.desktop;\n", 20,
              "the desktop's own list naming the program")
        self.assertEqual(self.read(self.general), "[Default Applications]\ntext/plain=editor.desktop;\n")
        self.assertTrue(self.checked(self.box()))
        self.close("Cancel")
        # Another file manager takes folders in the desktop's list: the box says so.
        self.write(self.own, "[Default Applications]\ninode/directory=files.desktop;\n")
        self.assertFalse(self.checked(self.box()))
        self.close("Cancel")


class PreferencesPicture(AppTest):
    def test_demo_prefs_snapshot(self):
        """The "Zip files" page found by "zip": its two cards in the search's highlight."""
        need("convert")
        out = self.home.path("tmp", "prefs.png")
        folder = self.home.path("home")
        run = self.home.run(folder, "--demo", "prefs", "--snapshot", out, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        lit = subprocess.run(["convert", out, "-fill", "black", "+opaque", "#FFF4CE", "-fill", "white", "-opaque",
                              "#FFF4CE", "-format", "%[fx:mean]", "info:"], capture_output=True, text=True,
                             check=True).stdout
        self.assertGreater(float(lit), 0.01)


if __name__ == "__main__":
    main_on_a_private_bus()
