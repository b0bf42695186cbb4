"""The Hotkeys, File types and Look pages of Customize in the real program
under a private X server, read through AT-SPI and driven with xdotool: keys
pressed into the capture box, assigned and then working in the file list;
a clash answered with "Use them anyway", and another taken away by Clear; a
command added to the item menu of a file type; a group of one's own and the
standard groups put back; Midnight applied, with the window's background read off the
screen with ImageMagick, and the look there again after a restart; a saved
theme exported through the window's own file chooser, deleted and imported
back with every value. The store's rows are read with sqlite3."""
import json
import os
import re
import subprocess
import time

from apptest import AccessTest, main_on_a_private_bus, sqlite, uitest, until


def pixel(image, x, y):
    out = subprocess.run(["convert", image, "-format", f"%[pixel:p{{{x},{y}}}]", "info:"], capture_output=True,
                         text=True, check=True).stdout
    return tuple(int(float(v)) for v in re.findall(r"[0-9.]+", out)[:3])


class CustomizePages(AccessTest):
    tools = ("sqlite3", "convert", "import")

    def setUp(self):
        super().setUp()
        self.folder = self.home.path("home", "work")
        os.makedirs(self.folder)
        for name in ("photo.JPG", "notes.txt"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write("x")

    def stored(self, key):
        text = sqlite(self.db, f"SELECT value FROM settings WHERE key = '{key}'")
        return json.loads(text) if text else None

    def screen(self):
        image = self.home.path("tmp", f"screen{time.monotonic_ns()}.png")
        subprocess.run(["import", "-window", "root", image], env=self.display_env(), check=True)
        return image

    def band(self):
        a = self.pyatspi
        self.assertEqual(self.send("run", "customize").returncode, 0)
        return self.extents(self.node(a.ROLE_PANEL, "Customize"))

    def hotkeys_of_new_folder(self):
        """The program started, Customize on its Hotkeys page with New folder chosen; its box."""
        a = self.pyatspi
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        box = self.band()
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Hotkeys", box))
        self.click(self.node(a.ROLE_TEXT, "Find a command's keys", box))
        self.x.xdotool("type", "--delay", "40", "new f")
        self.click(self.node(a.ROLE_LIST_ITEM, "Keys of New folder", box))
        return box

    def test_hotkeys_assigned_in_the_capture_box_work_at_once(self):
        a = self.pyatspi
        box = self.hotkeys_of_new_folder()
        self.node(a.ROLE_LABEL, "Keys for New folder", box)
        self.node(a.ROLE_LABEL, "No keys of your own for it yet.", box)

        # The box takes the keys pressed while it has the keyboard, window shortcuts included.
        capture = self.node(a.ROLE_PUSH_BUTTON, "Press the keys", box)
        self.click(capture)
        self.node(a.ROLE_LABEL, "Press the keys…", box)
        keys = self.node(a.ROLE_TEXT, "Keys", box)
        self.x.xdotool("key", "F5")
        until(lambda: keys.queryText().getText(0, -1) == "F5", 20, "F5 in the Keys field")
        self.x.xdotool("key", "ctrl+alt+k")
        until(lambda: keys.queryText().getText(0, -1) == "Ctrl+Alt+K", 20, "Ctrl+Alt+K in the Keys field")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Assign", box))
        self.node(a.ROLE_LABEL, "Ctrl+Alt+K runs it in the file list.", box)
        self.node(a.ROLE_LIST_ITEM, "Hotkey Ctrl+Alt+K, In the file list", box)
        until(lambda: (self.stored("customize") or {}).get("hotkeys") ==
              [{"keys": "Ctrl+Alt+K", "command": "folder.new", "scope": "Window"}], 20, "the hotkey stored")

        # F2 already renames in place: the question, then "Use them anyway".
        self.click(self.node(a.ROLE_TEXT, "Keys", box))
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "40", "F2")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Assign", box))
        self.node(a.ROLE_LABEL, "F2 already does “Rename in place” in the file list.", box)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Use them anyway", box))
        self.node(a.ROLE_LABEL, "F2 runs it in the file list.", box)

        # The key works in the file list at once.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Done", box))
        self.click(self.node(a.ROLE_LIST_ITEM, "notes.txt"))
        self.x.xdotool("key", "ctrl+alt+k")
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.name.startswith("New folder"),
                      "the new-folder dialog opened by Ctrl+Alt+K", 30)

    def test_a_global_hotkey_works_from_another_program_and_a_held_one_is_refused(self):
        try:
            from Xlib import X, XK, display as xdisplay
        except ImportError:
            import sys
            sys.path.append("/usr/lib/python3/dist-packages")
            from Xlib import X, XK, display as xdisplay
        # Another client holds Ctrl+Alt+J and shows a window of its own.
        other = xdisplay.Display(self.x.display)

        def close():
            try:
                other.close()
            except Exception:  # the X server may be gone first
                pass
        self.addCleanup(close)
        root = other.screen().root
        j = other.keysym_to_keycode(XK.string_to_keysym("j"))
        root.grab_key(j, X.ControlMask | X.Mod1Mask, False, X.GrabModeAsync, X.GrabModeAsync)
        theirs = root.create_window(900, 50, 300, 200, 0, other.screen().root_depth)
        theirs.set_wm_name("another program")
        theirs.map()
        other.sync()

        a = self.pyatspi
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        box = self.band()
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Hotkeys", box))
        self.click(self.node(a.ROLE_TEXT, "Find a command's keys", box))
        self.x.xdotool("type", "--delay", "40", "new window")
        self.click(self.node(a.ROLE_LIST_ITEM, "Keys of New window", box))
        self.click(self.node(a.ROLE_COMBO_BOX, "Where they work", box))
        self.click(self.menu_row("Anywhere on the desktop"))
        keys = self.node(a.ROLE_TEXT, "Keys", box)
        for typed, said in (("Ctrl+Alt+J", "Ctrl+Alt+J belongs to another program, so the desktop won't pass it on."),
                            ("Ctrl+Alt+N", "Ctrl+Alt+N runs it anywhere on the desktop.")):
            self.click(keys)
            self.x.xdotool("key", "ctrl+a")
            self.x.xdotool("type", "--delay", "40", typed)
            self.click(self.node(a.ROLE_PUSH_BUTTON, "Assign", box))
            self.node(a.ROLE_LABEL, said, box)
        # Pressed while the other program's window has the keyboard, the key opens a window.
        theirs.set_input_focus(X.RevertToParent, X.CurrentTime)
        other.sync()
        before = len(self.window_ids("Orvanel"))
        self.x.xdotool("key", "ctrl+alt+n")
        until(lambda: len(self.window_ids("Orvanel")) == before + 1, 30, "a window opened by Ctrl+Alt+N")

    def test_clear_takes_the_typed_keys_away_and_standard_groups_come_back(self):
        a = self.pyatspi
        # Keys that clash, with their question: Clear takes the keys and the question away.
        box = self.hotkeys_of_new_folder()
        clear = self.node(a.ROLE_PUSH_BUTTON, "Clear", box)
        keys = self.node(a.ROLE_TEXT, "Keys", box)
        self.click(keys)
        self.x.xdotool("type", "--delay", "40", "F2")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Assign", box))
        self.node(a.ROLE_LABEL, "F2 already does “Rename in place” in the file list.", box)
        self.click(clear)
        until(lambda: keys.queryText().getText(0, -1) == "", 20, "the Keys field empty")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Use them anyway") is None, 20,
              "the question gone")
        self.assertIsNone(uitest.find_accessible(
            self.app, lambda n: n.name == "F2 already does “Rename in place” in the file list."))
        self.assertIsNone((self.stored("customize") or {}).get("hotkeys") or None)

        # A group of one's own, then the standard groups back.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "File types", box))
        standard = self.node(a.ROLE_PUSH_BUTTON, "Standard groups", box)
        self.click(self.node(a.ROLE_PUSH_BUTTON, "New group…", box))
        question = self.extents(self.node(a.ROLE_DIALOG, "New group of file types"))
        self.focused_text(what="the group's name", within=question)
        self.x.xdotool("type", "--delay", "30", "Sketches")
        self.x.xdotool("key", "Return")
        self.node(a.ROLE_LIST_ITEM, "Sketches (group)", box)
        until(lambda: "Sketches" in [g["name"] for g in (self.stored("customize") or {}).get("groups") or []], 20,
              "the group stored")
        self.click(standard)
        until(lambda: (self.stored("customize") or {}).get("groups") is None, 20, "the standard groups stored")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Sketches (group)") is None, 20,
              "the own group gone")
        self.node(a.ROLE_LIST_ITEM, "Images (group)", box)

    def test_a_file_type_entry_shows_in_the_item_menu(self):
        a = self.pyatspi
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        box = self.band()
        self.click(self.node(a.ROLE_PUSH_BUTTON, "File types", box))
        self.node(a.ROLE_LIST_ITEM, "Images (group)", box)
        self.click(self.node(a.ROLE_TEXT, "Find a file type", box))
        self.x.xdotool("type", "--delay", "40", "jpg")
        self.click(self.node(a.ROLE_LIST_ITEM, ".jpg", box))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Add a command…", box))
        self.click(self.menu_row("Folder tree"))
        question = self.extents(self.node(a.ROLE_DIALOG, "Add to the right-click menu"))
        self.focused_text(what="the menu text", within=question)
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "30", "Copy the photo")
        self.x.xdotool("key", "Return")
        until(lambda: (self.stored("customize") or {}).get("type_menus") ==
              [{"applies": ".jpg", "label": "Copy the photo", "command": "tree"}], 20, "the entry stored")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Done", box))
        self.click(self.node(a.ROLE_LIST_ITEM, "photo.JPG"), button=3)
        self.menu_row("Copy the photo")
        self.x.xdotool("key", "Escape")
        self.click(self.node(a.ROLE_LIST_ITEM, "notes.txt"), button=3)
        self.menu_row("Open")
        self.assertIsNone(uitest_row(self, "Copy the photo"))

    def test_midnight_turns_the_window_dark_and_stays_after_a_restart(self):
        a = self.pyatspi
        first = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        box = self.band()
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Look", box))
        self.click(self.node(a.ROLE_LIST_ITEM, "Theme Midnight", box))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Apply", box))
        self.node(a.ROLE_LABEL, "Midnight applied.", box)
        until(lambda: sqlite(self.db, "SELECT value FROM settings WHERE key = 'theme.mode'") == "2", 20,
              "the mode stored")
        self.assertEqual(self.stored("look")["bg"], "#141417")
        # The swatch of Amber, then Roomy rows.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Accent Amber", box))
        until(lambda: (self.stored("look") or {}).get("accent") == "#9a4f00", 20, "the accent stored")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Roomy", box))
        until(lambda: (self.stored("look") or {}).get("density") == 2, 20, "the density stored")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Done", box))
        row = self.extents(self.node(a.ROLE_LIST_ITEM, "notes.txt"))
        self.assertEqual(row.height, 36)
        self.home.stop(first)

        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        row = self.extents(self.node(a.ROLE_LIST_ITEM, "notes.txt"))
        self.assertEqual(row.height, 36)
        window = self.extents(self.node(a.ROLE_FRAME, "work – Orvanel"))
        # The window's own background at its bottom-left corner, past the status text.
        colour = pixel(self.screen(), window.x + window.width - 3, window.y + window.height - 3)
        self.assertTrue(all(abs(c - e) <= 6 for c, e in zip(colour, (0x14, 0x14, 0x17))), colour)


    def test_the_standard_look_put_back_is_light_again_and_stays_after_a_restart(self):
        a = self.pyatspi
        first = self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        box = self.band()
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Look", box))
        self.click(self.node(a.ROLE_LIST_ITEM, "Theme Midnight", box))
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Apply", box))
        until(lambda: sqlite(self.db, "SELECT value FROM settings WHERE key = 'theme.mode'") == "2", 20,
              "the dark mode stored")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Put back the standard look", box))
        until(lambda: sqlite(self.db, "SELECT value FROM settings WHERE key = 'theme.mode'") == "0", 20,
              "the standard mode stored")
        self.assertNotEqual((self.stored("look") or {}).get("bg"), "#141417")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Done", box))

        def background():
            window = self.extents(self.node(a.ROLE_FRAME, "work – Orvanel"))
            return pixel(self.screen(), window.x + window.width - 3, window.y + window.height - 3)

        until(lambda: min(background()) > 0x80, 20, "a light window")
        self.home.stop(first)
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.assertGreater(min(background()), 0x80)

    def chooser(self, typed):
        """Types a path into the window's own file chooser and presses Return."""
        a = self.pyatspi
        name = self.matching(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "File name"
                             and n.getState().contains(a.STATE_SHOWING), "the chooser's name field", 30.0)
        # The Open chooser starts in its list of files.
        self.click(name)
        until(lambda: name.getState().contains(a.STATE_FOCUSED), 20, "the name field focused")
        self.x.xdotool("key", "ctrl+a")
        self.x.xdotool("type", "--delay", "30", typed)
        self.x.xdotool("key", "Return")

    def test_a_theme_exported_deleted_and_imported_comes_back_whole(self):
        a = self.pyatspi
        mine = {"name": "Lagoon", "mode": 2, "look": {"accent": "#1f6f8b", "bg": "#10202a", "surface": "#18303f",
                                                       "font": "Verdana", "scale": 120, "density": 0}}
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        # A saved theme of the user's, with a value of its own in every field.
        sqlite(self.db, "INSERT OR REPLACE INTO settings (key, value, created_at, updated_at) VALUES "
                        f"('themes', '{json.dumps([mine])}', 0, 0)")
        box = self.band()
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Look", box))
        self.click(self.node(a.ROLE_LIST_ITEM, "Theme Lagoon", box))

        # Export… writes the file where the chooser was pointed.
        exported = self.home.path("home", "lagoon theme.json")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Export…", box))
        self.chooser(exported)
        self.node(a.ROLE_LABEL, "Exported Lagoon to lagoon theme.json", box, timeout=30)
        with open(exported, encoding="utf-8") as f:
            self.assertEqual(json.load(f), {"orvanel_theme": 1, "theme": mine})

        # Deleted, then brought back by Import… with every value.
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Delete", box))
        until(lambda: self.stored("themes") == [], 20, "the theme deleted")
        self.click(self.node(a.ROLE_PUSH_BUTTON, "Import…", box))
        self.chooser(exported)
        self.node(a.ROLE_LABEL, "Imported Lagoon: choose it and Apply", box, timeout=30)
        until(lambda: self.stored("themes") == [mine], 20, "the theme imported")
        self.node(a.ROLE_LIST_ITEM, "Theme Lagoon", box)


def uitest_row(test, name):
    """A row of the open popup menu with that name, or None."""
    import uitest
    role, button = test.pyatspi.ROLE_POPUP_MENU, test.pyatspi.ROLE_MENU_ITEM
    menu = uitest.find_accessible(test.app, lambda n: n.getRole() == role and uitest.find_accessible(
        n, lambda m: m.getRole() == button and m.name == "Open") is not None)
    if menu is None:
        return None
    return uitest.find_accessible(menu, lambda m: m.getRole() == button and m.name == name)


if __name__ == "__main__":
    main_on_a_private_bus()
