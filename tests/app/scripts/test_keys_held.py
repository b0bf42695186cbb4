"""Keys that a field, a card or a band holds never reach the list beneath
it, in the real window under a private X server driven by keys alone (the
pointer parked outside it) and read through AT-SPI: in the Go to path card,
the Find band's field and its buttons, the Customize band, the rename editor
(refused and accepted), the new folder's name, the filter field, the palette
and the Properties card, typed letters, Ctrl+A, Delete, F2 and Ctrl+Z, then
Return or Escape, leave the list's files, its selection and the undo log as
they were and start no program (every program the window could start is a
recording stand-in); only what the place itself does with Return happens.
Return in the list afterwards opens its file, once."""
import os

from apptest import AccessTest, main_on_a_private_bus, sqlite, until


class KeysHeld(AccessTest):
    screen_size = "1400x900"

    def setUp(self):
        super().setUp()
        h = self.home
        # Text files open in a stand-in viewer that records each start, as every other program does.
        config = h.path("config")
        h.stand_ins.default_program("text-viewer", "Text viewer", "text/plain", config)
        self.env.update(XDG_CONFIG_HOME=config)
        self.folder = self.home.path("home", "docs")
        os.makedirs(self.folder)
        for name in ("note.txt", "old.txt", "other.txt"):
            with open(os.path.join(self.folder, name), "w") as f:
                f.write(name)

    def listing(self):
        return sorted(os.listdir(self.folder))

    def undo_entries(self):
        return sqlite(self.db, "SELECT id, state FROM undo_entries ORDER BY id")

    def list_holds_keyboard(self):
        """A file list (or its row) has the keyboard, and no text field does."""
        a = self.pyatspi
        held = self.holding()
        return any(self.in_list(n) for n in held) and not any(n.getRole() == a.ROLE_TEXT for n in held)

    def selected_once_settled(self, names):
        until(lambda: self.selected_names() == names, 30, f"{names} selected")

    def editor(self, text):
        return self.focused_text(text, what=f"the rename editor holding {text!r}")

    # ---- the places, each opened from the list with note.txt selected ----

    def go_to_path(self):
        self.key("ctrl+g")
        self.focused_text(what="the Go to path field")

    def find_field(self):
        self.key("ctrl+f")
        self.focused_text(what="the Find field")

    def find_band_button(self):
        a = self.pyatspi
        self.key("ctrl+f")
        band = self.matching(lambda n: n.getRole() == a.ROLE_PANEL and n.name == "Find"
                             and n.getState().contains(a.STATE_SHOWING), "the Find band")
        self.focused_text(what="the Find field")
        self.tab_until(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and self.inside(n, self.extents(band)),
                       "a button of the Find band")

    def customize_band(self):
        a = self.pyatspi
        self.key("ctrl+shift+p")
        self.focused_text(what="the palette's field")
        self.type("Customize")
        self.matching(lambda n: n.name == "Customize" and n.getRole() != a.ROLE_TEXT
                      and n.getState().contains(a.STATE_SHOWING), "the palette's row Customize")
        self.key("Return")
        band = self.matching(lambda n: n.getRole() == a.ROLE_PANEL and n.name == "Customize"
                             and n.getState().contains(a.STATE_SHOWING), "the Customize band")
        self.keyboard("a control of the band", lambda n: self.inside(n, self.extents(band)))

    def rename_editor(self):
        self.key("F2")
        self.editor("note.txt")

    def refused_rename_editor(self):
        self.rename_editor()
        self.key("ctrl+a")
        self.type("x/y")
        self.key("Return")
        self.editor("x/y")

    def new_folder_name(self):
        a = self.pyatspi
        self.key("ctrl+shift+n")
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and (n.name or "").startswith("New folder")
                      and n.getState().contains(a.STATE_SHOWING), "the New folder card")
        self.focused_text(what="the new folder's name")

    def filter_field(self):
        self.key("ctrl+shift+f")
        self.focused_text(what="the filter field")

    def palette(self):
        self.key("ctrl+shift+p")
        self.focused_text(what="the palette's field")

    def properties_card(self):
        a = self.pyatspi
        self.key("alt+Return")
        self.keyboard("the Properties' Close", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Close")

    # ---- what Return does in a place, typed first ----

    def name_typed(self, name):
        return lambda: (self.key("ctrl+a"), self.type(name))

    def a_refused_name(self):
        self.key("ctrl+a")
        self.type("x/y")
        self.key("Return")
        # Refused: the editor stays with the name; Escape ends it.
        self.editor("x/y")
        self.key("Escape")

    # What the place's own Return does to the files and to the selection.
    @staticmethod
    def a_folder_made(files, selected):
        return sorted(files + ["made"]), ["made"]

    @staticmethod
    def note_renamed(files, selected):
        return sorted([f for f in files if f != "note.txt"] + ["renamed.txt"]), ["renamed.txt"]

    @staticmethod
    def opened_anew(files, selected):
        # The folder shown again from the start: nothing selected in it yet.
        return files, []

    # (place, what is typed before the last key, the last key, what the place itself does)
    CASES = [
        ("go_to_path", None, "Escape", None),
        ("go_to_path", "this_folder_typed", "Return", "opened_anew"),
        ("find_field", None, "Escape", None),
        ("find_band_button", None, "Escape", None),
        ("customize_band", None, "Escape", None),
        ("refused_rename_editor", None, "Escape", None),
        ("refused_rename_editor", "a_refused_name", None, None),
        ("new_folder_name", None, "Escape", None),
        ("new_folder_name", "made", "Return", "a_folder_made"),
        ("filter_field", None, "Escape", None),
        ("palette", None, "Escape", None),
        ("palette", "no_command_typed", "Escape", None),
        ("properties_card", None, "Escape", None),
        ("properties_card", None, "Return", None),
        ("rename_editor", None, "Escape", None),
        ("rename_editor", "renamed.txt", "Return", "note_renamed"),
    ]

    # The keys a list would act on: type-ahead, select all, delete, rename, undo.
    KEYS = ("ctrl+a", "Delete", "F2", "ctrl+z")

    def no_command_typed(self):
        # Return on a text no command answers runs nothing; the palette stays.
        self.key("ctrl+a")
        self.type("qjqjqj")
        self.key("Return")
        self.focused_text("qjqjqj", what="the palette's field")

    def this_folder_typed(self):
        self.key("ctrl+a")
        self.type(self.folder)

    def test_keys_a_place_holds_never_reach_the_list(self):
        self.home.start_ready(self.folder, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        until(self.list_holds_keyboard, 30, "the file list with the keyboard")
        # A rename in the list, so that an undo reaching the list would show on the disk.
        self.type("o")
        self.selected_once_settled(["old.txt"])
        self.key("F2")
        self.editor("old.txt")
        self.key("ctrl+a")
        self.type("undone.txt")
        self.key("Return")
        until(lambda: self.listing() == ["note.txt", "other.txt", "undone.txt"], 30, "old.txt renamed")
        until(lambda: "done" in self.undo_entries(), 30, "the rename in the undo log")
        until(self.list_holds_keyboard, 30, "the list with the keyboard after the rename")
        # The files as the places' own Returns leave them: a key that reached the list late shows at a later check.
        files = self.listing()
        for place, typed, last, change in self.CASES:
            with self.subTest(place=place, typed=typed, last=last):
                if self.selected_names() != ["note.txt"]:
                    self.assertEqual(self.send("select", "note.txt").returncode, 0)
                    self.selected_once_settled(["note.txt"])
                files_before, selected_before = files, self.selected_names()
                undo_before = self.undo_entries()
                getattr(self, place)()
                # Letters the list would take for the start of other.txt's name (the filter keeps note.txt).
                self.type("ot")
                self.key(*self.KEYS)
                if typed is not None:
                    (getattr(self, typed) if hasattr(self, typed) else self.name_typed(typed))()
                if last:
                    self.key(last)
                until(self.list_holds_keyboard, 30, f"the list with the keyboard after {place}")
                files, selection = (getattr(self, change)(files_before, selected_before) if change
                                    else (files_before, selected_before))
                until(lambda: self.listing() == files, 30, f"the files after {place}")
                self.assertEqual(self.selected_names(), selection)
                self.assertEqual(self.undo_entries()[:len(undo_before)], undo_before, "an undo reached the list")
                self.assertEqual(self.home.stand_ins.started(), [], "a program started")
        # The list itself takes the same keys: Return opens the selected file, once; nothing else has changed.
        self.key("Return")
        self.home.stand_ins.wait_started("text-viewer")
        self.assertEqual(len(self.home.stand_ins.started()), 1, self.home.stand_ins.started())
        self.assertEqual(self.listing(), files)
        self.assertNotIn("undone", self.undo_entries())


if __name__ == "__main__":
    main_on_a_private_bus()
