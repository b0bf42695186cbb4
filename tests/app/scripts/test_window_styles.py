"""Window styles and layouts in the real program under a private X server (no
window manager, so windows stay where they are put): styles given through the
pipe change the displays and the tree, and the stored last session follows;
a layout saved from the Layouts menu opens again through the pipe, with its
window at the saved place (xdotool), beside the windows open or in their
place; the window new starts open with is stored and used."""
import json
import os
import subprocess
import time

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until



class StylesAndLayouts(AccessTest):
    tools = ("sqlite3",)

    def setUp(self):
        super().setUp()
        self.root = self.home.path("home", "work")
        for sub in ("A", "B"):
            os.makedirs(os.path.join(self.root, sub))

    def last_session(self):
        text = sqlite(self.db, "SELECT snapshot FROM layouts WHERE kind = 'last_session'")
        return json.loads(text) if text else None

    def setting(self, key):
        text = sqlite(self.db, f"SELECT value FROM settings WHERE key = '{key}'")
        return json.loads(text) if text else None

    def layout_names(self):
        """The names of the stored layouts; none while the setting holds no list."""
        layouts = self.setting("layouts")
        return [l.get("name") for l in layouts] if isinstance(layouts, list) else None

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True,
                             env=self.display_env()).stdout
        position = [line for line in out.splitlines() if "Position:" in line][0]
        x, y = position.split("Position:")[1].split("(")[0].strip().split(",")
        return int(x), int(y)

    def menu(self, *rows):
        """Opens the Layouts menu and chooses the rows in turn."""
        self.assertEqual(self.send("run", "layouts").returncode, 0)
        for row in rows:
            self.click(self.menu_row(row))

    def answer(self, text):
        field = self.focused_text(what="the prompt's field")
        self.assertIsNotNone(field)
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "30", text)
        self.x.xdotool("key", "Return")

    def test_styles_through_the_pipe(self):
        proc = self.home.start_ready(os.path.join(self.root, "A"), env=self.env)
        until(lambda: self.send("path").stdout.strip() == os.path.join(self.root, "A"), 30, "A shown")
        done = self.send("style", "Two stacked, with the tree")
        self.assertEqual(done.returncode, 0, done.stderr)

        def stacked():
            s = self.last_session()
            return s and len(s["panes"]) == 2 and s["vertical"] and s.get("tree_visible", True)
        until(stacked, 20, "two stacked displays with the tree in the last session")
        done = self.send("style", "  just THE files ")
        self.assertEqual(done.returncode, 0, done.stderr)
        until(lambda: len(self.last_session()["panes"]) == 1 and self.last_session()["tree_visible"] is False, 20,
              "one display without the tree")
        nope = self.send("style", "nope")
        self.assertEqual(nope.returncode, 1)
        self.assertIn("There's no style called nope", nope.stdout + nope.stderr)
        self.home.stop(proc)

    def test_layouts_saved_opened_and_the_default_window(self):
        proc = self.home.start_ready(os.path.join(self.root, "A"), env=self.env)
        self.find_app()
        first = self.focus_main_window()
        until(lambda: self.send("path").stdout.strip() == os.path.join(self.root, "A"), 30, "A shown")
        self.x.xdotool("windowmove", "--sync", first, "130", "90")
        at = self.geometry(first)

        # One window: no row for all of them. Save this one as "Desk".
        self.assertEqual(self.send("run", "layouts").returncode, 0)
        self.menu_row("Save this window as a layout…")
        self.assertIsNone(uitest.find_accessible(self.app, lambda n: n.name == "Save all the windows as a layout…"))
        self.x.xdotool("key", "Escape")
        self.menu("Save this window as a layout…")
        self.answer("Desk")
        until(lambda: [l["name"] for l in self.setting("layouts") or []] == ["Desk"], 20, "Desk stored")
        nothing = self.send("layout", "nothing")
        self.assertEqual(nothing.returncode, 1)
        self.assertIn("There's no layout called nothing", nothing.stdout + nothing.stderr)

        # Opened beside the window open now, at the saved place.
        self.assertEqual(self.send("layout", "desk").returncode, 0)
        until(lambda: len(self.window_ids("Orvanel")) == 2, 30, "a second window")
        new = [w for w in self.window_ids("Orvanel") if w != first][0]
        until(lambda: self.geometry(new) == at, 20, "the new window at the saved place")

        # Two windows: the row for all of them is there; with the toggle on, the old ones close.
        # The new window lies over the first: the first comes up again to take the clicks.
        self.x.xdotool("windowraise", first)
        self.x.xdotool("windowfocus", "--sync", first)
        self.menu("Save all the windows as a layout…")
        self.answer("Both")
        until(lambda: len((self.setting("layouts") or [{}, {}])[-1].get("windows", [])) == 2, 20, "Both stored")
        self.menu("Opening a layout closes the windows open now")
        until(lambda: self.setting("layouts.replace") is True, 20, "the toggle stored")
        before = set(self.window_ids("Orvanel"))
        self.assertEqual(self.send("layout", "Desk").returncode, 0)
        until(lambda: len(self.window_ids("Orvanel")) == 1 and not (set(self.window_ids("Orvanel")) & before), 30,
              "only the layout's window left")

        # The window new starts open with.
        self.x.xdotool("windowfocus", "--sync", self.window_ids("Orvanel")[0])
        self.assertEqual(self.send("go", os.path.join(self.root, "B")).returncode, 0)
        until(lambda: self.send("path").stdout.strip() == os.path.join(self.root, "B"), 20, "B shown")
        self.menu("Open with this window from now on")
        until(lambda: self.setting("window.default") is not None, 20, "window.default stored")
        self.home.stop(proc)
        proc = self.home.start_ready(env=self.env)
        until(lambda: self.send("path").stdout.strip() == os.path.join(self.root, "B"), 30,
              "the default window's folder at the next start")
        self.find_app()
        self.focus_main_window()
        self.menu("Open as last closed again")
        until(lambda: self.setting("window.default") is None, 20, "window.default null")
        self.home.stop(proc)

    def test_an_unreadable_layouts_setting(self):
        proc = self.home.start_ready(os.path.join(self.root, "A"), env=self.env)
        self.find_app()
        self.focus_main_window()
        sqlite(self.db, "INSERT OR REPLACE INTO settings (key, value, created_at, updated_at) "
                        "VALUES ('layouts', '{\"not\": \"a list\"}', 0, 0)")
        self.assertEqual(self.send("run", "layouts").returncode, 0)
        self.named("No layouts saved yet")
        self.click(self.menu_row("Save this window as a layout…"))
        self.answer("Desk")
        # The unreadable text stays until the save replaces it: read it as no names.
        until(lambda: self.layout_names() == ["Desk"], 20, "Desk stored")
        kept = sqlite(self.db, "SELECT value FROM settings WHERE key LIKE 'layouts.unreadable.%'")
        self.assertEqual(json.loads(kept), {"not": "a list"})
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
