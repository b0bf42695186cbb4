"""The everyday tasks from the keyboard alone, in the real program under a
private X server with the pointer parked outside the window, what has the
keyboard read through AT-SPI as a screen reader reads it: a copy onto a name
that is taken asks with a card that takes the keyboard on its default
answer, goes round its own controls with Tab and Shift+Tab and answers with
Return, the keyboard going back to the list; Shift+F10 opens the item menu at
the focused row with its first row lit, and its "Open with" starts the
chosen application (a stand-in that records what it got); the Menu key's
"Extract here" on a zip with a password asks for it in a prompt that takes
the keyboard, and the archive comes out; a favourite reached by Shift+Tab
from the search box gives its menu on Shift+F10. After a choice in a dialog's menu
(the pictures' format, the copy options' rule) the keyboard is back on the
field the menu opened from, and so in the tool band; the Restore chooser opens with its name field
taking what is typed; after Alt+P the menu bar doesn't keep the keyboard.
And the everyday tasks one after the other: into a folder and back, the
tree with its current row, rename, delete with its card and undo, an archive
made from the item menu (which keeps the keys it doesn't use), find and sync."""
import os
import subprocess

from apptest import AccessTest, main_on_a_private_bus, uitest, until


class KeyboardOnly(AccessTest):
    tools = ("7zz", "convert")

    def setUp(self):
        super().setUp()
        h = self.home
        self.work, self.other = h.path("home", "work"), h.path("home", "other")
        os.makedirs(self.work)
        os.makedirs(self.other)
        self.write(os.path.join(self.work, "a.txt"), "the new one")
        self.write(os.path.join(self.other, "a.txt"), "the one already there")
        subprocess.run(["convert", "-size", "64x48", "xc:red", os.path.join(self.work, "photo.png")], check=True)
        packed = h.path("tmp", "inside.txt")
        self.write(packed, "packed away")
        subprocess.run(["7zz", "a", "-tzip", "-psecret", os.path.join(self.work, "pack.zip"), packed],
                       check=True, capture_output=True)
        # The application "Open with" offers: a stand-in that records its start.
        self.record = h.path("tmp", "started.txt")
        os.makedirs(h.path("bin"))
        viewer = h.path("bin", "walk-viewer")
        self.write(viewer, f'#!/bin/sh\necho "walk-viewer $*" >> "{self.record}"\n')
        os.chmod(viewer, 0o755)
        self.write(h.path("share", "applications", "walk-viewer.desktop"),
                   f"[Desktop Entry]\nType=Application\nName=Walk viewer\nExec={viewer} %F\nMimeType=text/plain;\n")
        config = h.path("config")
        self.write(os.path.join(config, "mimeapps.list"), "[Default Applications]\ntext/plain=walk-viewer.desktop;\n")
        self.env.update(XDG_CONFIG_HOME=config, XDG_DATA_DIRS=h.path("share") + ":/usr/share",
                        PATH=h.path("bin") + ":" + os.environ.get("PATH", "/usr/bin:/bin"))

    def write(self, path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def read(self, path):
        try:
            with open(path) as f:
                return f.read()
        except FileNotFoundError:
            return None

    def test_conflict_item_menu_and_archive_from_the_keyboard(self):
        a = self.pyatspi
        proc = self.home.start_ready(self.work, env=self.env)
        self.find_app()
        window = self.focus_main_window()
        # The pointer rests outside the window the whole time.
        self.x.xdotool("mousemove", "1395", "895")
        self.keyboard("the file list", lambda n: n.getRole() == a.ROLE_LIST and n.name == "work")

        # Two displays, the right one on the other folder: F6, Tab, Ctrl+L and its path.
        self.key("F6")
        self.keyboard("the left list", lambda n: n.getRole() == a.ROLE_LIST and n.name == "Left display: work")
        self.key("Tab")
        self.keyboard("the right list", lambda n: n.getRole() == a.ROLE_LIST and n.name.startswith("Right display"))
        self.key("ctrl+l")
        self.keyboard("the path box", lambda n: n.getRole() == a.ROLE_TEXT)
        self.type(self.other)
        self.key("Return")
        self.keyboard("the right list on other", lambda n: n.getRole() == a.ROLE_LIST
                      and n.name == "Right display: other")
        self.key("shift+Tab")
        self.keyboard("the left list again", lambda n: n.getRole() == a.ROLE_LIST and n.name == "Left display: work")

        # a.txt by its first letter, then Copy to other: the card asks, on its default answer.
        self.type("a")
        until(lambda: self.send("selected").stdout.strip().endswith("a.txt"), 20, "a.txt selected")
        self.key("ctrl+shift+c")
        card = self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and (n.name or "").startswith("There's already"),
                             "the conflict card", 30)
        self.assertTrue(card.getState().contains(a.STATE_MODAL))
        self.keyboard("Keep both", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Keep both")
        # Tab goes round the card: from its last button to its first control and back.
        self.key("Tab")
        self.keyboard("the new name", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "New name")
        self.key("Tab")
        self.keyboard("the check box", lambda n: n.getRole() == a.ROLE_CHECK_BOX)
        self.key("shift+Tab", "shift+Tab")
        self.keyboard("Keep both again", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Keep both")
        self.key("Return")
        until(lambda: self.read(os.path.join(self.other, "a (2).txt")) == "the new one", 30, "the copy kept beside")
        self.assertEqual(self.read(os.path.join(self.other, "a.txt")), "the one already there")
        self.keyboard("the left list after the card", lambda n: n.getRole() == a.ROLE_LIST
                      and n.name == "Left display: work")

        # Shift+F10: the item menu of a.txt, its first row lit; Open with › Walk viewer.
        self.key("shift+F10")
        self.opened_menu("Open with")
        shown = until(lambda: (lambda rows: rows if rows and None not in rows else None)(self.menu_rows()), 10,
                      "the menu's rows read")
        rows = [r for r in shown if r.getState().contains(a.STATE_ENABLED)]
        self.assertEqual(self.first_lit_row(), rows[0].name, "the first row lit")
        self.choose("Open with")
        self.choose("Walk viewer")
        until(lambda: any(line.startswith("walk-viewer ") and line.endswith("a.txt")
                          for line in (self.read(self.record) or "").splitlines()), 30, "the viewer started on a.txt")

        # The Menu key on pack.zip: Extract here asks for the password in a prompt that has the keyboard.
        self.focus_main_window()
        self.keyboard("the list", lambda n: n.getRole() == a.ROLE_LIST and n.name == "Left display: work")
        self.type("p")
        until(lambda: self.send("selected").stdout.strip().endswith("pack.zip"), 20, "pack.zip selected")
        self.key("Menu")
        self.choose("Extract here")
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.getState().contains(a.STATE_MODAL),
                      "the password prompt", 30)
        self.keyboard("the password field", lambda n: n.getRole() == a.ROLE_PASSWORD_TEXT and n.name == "Password")
        self.type("secret")
        self.key("Return")

        def extracted():
            for base, _, names in os.walk(self.work):
                if "inside.txt" in names and self.read(os.path.join(base, "inside.txt")) == "packed away":
                    return True
            return False
        until(extracted, 60, "the archive extracted")

        # A favourite's menu: Ctrl+D adds the folder, Ctrl+E goes to the search box,
        # Shift+Tab back to the favourite, Shift+F10 its menu with its first row lit.
        self.key("ctrl+d")
        self.keyboard("the favourite's name", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Name")
        self.key("Return")
        self.key("ctrl+e")
        self.keyboard("the search box", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Search this folder")
        bar = self.extents(self.matching(lambda n: n.getRole() == a.ROLE_PANEL and n.name == "Favorites bar",
                                         "the favourites bar"))
        favourite = lambda n: (n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "work" and self.inside(n, bar))
        self.tab_to("the favourite", favourite, "shift+Tab")
        self.keyboard("the favourite", favourite)
        self.key("shift+F10")
        self.opened_menu("Remove from Favorites")
        self.assertEqual(self.first_lit_row(), "Open in new tab")
        self.key("Escape")
        until(lambda: self.menu_rows() is None, 20, "the menu closed")
        self.assertTrue(window)
        self.home.stop(proc)


    def tab_to(self, what, predicate, key="Tab"):
        """`key` (Tab) until the keyboard is on an element `predicate` accepts; each press once the one
        before has moved the keyboard, so that none is lost or overtakes. Where the keyboard is, is read
        until the bus answers: an empty answer on a loaded machine would send one press too many."""
        def places(nodes):
            try:
                return [(n.getRole(), n.name, tuple(self.extents(n))) for n in nodes]
            except Exception:
                return None

        def accepted(nodes):
            try:
                return any(predicate(n) for n in nodes)
            except Exception:
                return False
        for _ in range(30):
            held = until(self.holding, 10, "the keyboard somewhere")
            if accepted(held):
                return
            was = places(held)
            self.key(key)
            try:
                until(lambda: (lambda now: now and places(now) not in (None, was))(self.holding()), 5,
                      "the keyboard moved on")
            except AssertionError:
                pass
        self.fail(f"{key} never reached {what}")

    def no_popup(self):
        a = self.pyatspi
        return uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_POPUP_MENU
                                      and n.getState().contains(a.STATE_SHOWING)) is None

    def field_menu_gives_the_keyboard_back(self, field):
        """Space on the dialog's drop-down `field`, its second row chosen with Down and
        Return: the field has the keyboard again and shows the choice."""
        a = self.pyatspi
        combo = lambda n: n.getRole() == a.ROLE_COMBO_BOX and n.name == field
        self.tab_to(field, combo)
        before = self.keyboard(field, combo).getChildAtIndex(0).name
        self.key("space")
        until(lambda: not self.no_popup(), 20, f"the menu of {field}")
        # Space lights the first row; each Down once the one before has moved the light.
        first = self.lit_once_read(20)
        self.key("Down")
        chosen = self.lit_row_other_than(first)
        if chosen == before:
            self.key("Down")
            chosen = self.lit_row_other_than(first, before, what=f"a row other than {before!r} lit")
        self.key("Return")
        until(self.no_popup, 20, "the menu closed")
        after = self.keyboard(f"{field} after the choice", combo)
        until(lambda: after.getChildAtIndex(0).name == chosen, 20, f"{field} showing {chosen!r}")

    def dialog_field_menu_gives_the_keyboard_back(self, field):
        """As above in a dialog, whose Escape then works at once: the dialog declines and closes."""
        a = self.pyatspi
        self.field_menu_gives_the_keyboard_back(field)
        self.key("Escape")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_DIALOG
                                             and n.getState().contains(a.STATE_SHOWING)) is None, 20,
              "the dialog closed by Escape")

    def test_the_keyboard_after_a_dialogs_menu_the_chooser_and_alt_p(self):
        a = self.pyatspi
        proc = self.home.start_ready(self.work, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        self.keyboard("the file list", lambda n: n.getRole() == a.ROLE_LIST and n.name == "work")

        # Alt+P shows the preview; the next Down moves in the list instead of opening the File menu.
        self.type("a")
        until(lambda: self.send("selected").stdout.strip().endswith("a.txt"), 20, "a.txt selected")
        self.key("alt+p")
        self.matching(lambda n: n.name == "Preview" and n.getState().contains(a.STATE_SHOWING), "the preview pane")
        self.key("Down")
        until(lambda: self.send("selected").stdout.strip().endswith("pack.zip"), 20, "Down moving in the list")
        self.assertTrue(self.no_popup(), "Down opened a menu")
        self.key("alt+p")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.name == "Preview"
                                             and n.getState().contains(a.STATE_SHOWING)) is None, 20, "the preview gone")

        # The pictures' format, from the item menu's Convert pictures (photo.png is the list's last).
        self.key("End")
        until(lambda: self.send("selected").stdout.strip().endswith("photo.png"), 20, "photo.png selected")
        self.key("shift+F10")
        self.choose("Convert pictures…")
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.getState().contains(a.STATE_SHOWING),
                      "the convert dialog")
        self.dialog_field_menu_gives_the_keyboard_back("Format")

        # The copy options' rule, with two displays.
        self.key("F6")
        self.keyboard("the left list", lambda n: n.getRole() == a.ROLE_LIST and n.name == "Left display: work")
        self.key("shift+F10")
        self.choose("Copy to the other display with options…")
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and (n.name or "").startswith("Copy options"),
                      "the copy options")
        self.dialog_field_menu_gives_the_keyboard_back("When an item is already there")

        # The same in the tool band: a choice in the find panel's menu leaves the keyboard on its field.
        self.key("ctrl+f")
        self.keyboard("the find box", lambda n: n.getRole() == a.ROLE_TEXT and n.getState().contains(a.STATE_EDITABLE))
        self.field_menu_gives_the_keyboard_back("How the name is read")
        self.key("Escape")
        self.keyboard("the list after the find panel", lambda n: n.getRole() == a.ROLE_LIST
                      and n.name == "Left display: work")

        # Restore from Preferences: the chooser takes what is typed in its name field.
        self.assertEqual(self.send("run", "prefs").returncode, 0)
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.name == "Preferences", "Preferences")
        self.tab_to("Restore…", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Restore…")
        self.key("Return")
        self.keyboard("the chooser's name field", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "File name")
        self.type(os.path.join(self.work, "a.txt"))
        self.key("Return")
        self.matching(lambda n: (n.name or "").endswith("isn't a Orvanel backup."), "the refusal", 60)
        self.home.stop(proc)

    def start_on_work(self):
        """The program on work, the pointer parked outside the window, the list with the keyboard; with
        the tests for a list and a row by name."""
        a = self.pyatspi
        proc = self.home.start_ready(self.work, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        listed = lambda name: lambda n: n.getRole() == a.ROLE_LIST and n.name == name
        row = lambda name: lambda n: n.getRole() == a.ROLE_LIST_ITEM and n.name == name
        self.keyboard("the file list", listed("work"))
        return proc, listed, row

    def test_the_everyday_tasks_from_the_keyboard(self):
        """Browse, the tree, rename, delete and undo, an archive made, find and sync."""
        a = self.pyatspi
        os.makedirs(os.path.join(self.work, "sub"))
        self.write(os.path.join(self.work, "sub", "deep.txt"), "deep down")
        proc, listed, row = self.start_on_work()

        # Into a folder and back; Tab to the tree, whose current row has the keyboard, and back.
        self.type("s")
        until(lambda: self.send("selected").stdout.strip().endswith("sub"), 20, "sub selected")
        self.key("Return")
        self.keyboard("the list of sub", listed("sub"))
        self.key("alt+Up")
        self.keyboard("the list of work", listed("work"))
        self.key("Tab")
        self.keyboard("the tree", lambda n: n.getRole() == a.ROLE_TREE and n.name == "Folders")
        self.keyboard("the tree's row", lambda n: n.getRole() in (a.ROLE_TREE_ITEM, a.ROLE_TABLE_CELL) and n.name == "work")
        # Tab goes on to the toolbar's and the favourites bar's buttons, and from the bar's last
        # control back to the list.
        self.key("Tab")
        held = self.keyboard("a button of the toolbar", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON)
        for _ in range(60):
            self.key("Tab")
            held = self.keyboard("the next control or the list", lambda n, was=held.name: n.name != was and n.getRole()
                                 in (a.ROLE_PUSH_BUTTON, a.ROLE_LIST, a.ROLE_LIST_ITEM))
            if held.getRole() != a.ROLE_PUSH_BUTTON:
                break
        self.keyboard("the list after the tree and the bar", listed("work"))

        # F2: the name box has the keyboard; Return renames.
        self.type("a")
        until(lambda: self.send("selected").stdout.strip().endswith("a.txt"), 20, "a.txt selected")
        self.key("F2")
        self.keyboard("the name box", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "New name")
        self.type("renamed")
        self.key("Return")
        until(lambda: self.read(os.path.join(self.work, "renamed.txt")) == "the new one", 30, "the file renamed")
        self.keyboard("the list after renaming", listed("work"))

        # Delete asks on its default button: Escape keeps the file, Return recycles it; Ctrl+Z brings it back.
        gone = os.path.join(self.work, "renamed.txt")
        self.key("Delete")
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and (n.name or "").endswith("to the Recycle Bin?"),
                      "the delete card")
        self.keyboard("the card's Delete", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Delete")
        self.key("Escape")
        self.keyboard("the row after Escape", row("renamed.txt"))
        self.assertTrue(os.path.exists(gone))
        self.key("Delete")
        self.keyboard("the card's Delete again", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Delete")
        self.key("Return")
        until(lambda: not os.path.exists(gone), 30, "the file recycled")
        self.keyboard("the list after deleting", listed("work"))
        self.key("ctrl+z")
        until(lambda: self.read(gone) == "the new one", 30, "the file back by Ctrl+Z")

        # The item menu keeps the keys it doesn't use from the window behind it;
        # its dialog takes the keyboard and gives it back to the list. (After
        # the delete the row that took the file's place is current: typing
        # starts from the first row.)
        self.key("Home")
        self.type("p")
        until(lambda: self.send("selected").stdout.strip().endswith("pack.zip"), 20, "pack.zip selected")
        self.type("h")
        until(lambda: self.send("selected").stdout.strip().endswith("photo.png"), 20, "photo.png selected")
        self.key("Menu")
        self.opened_menu("Add to an archive…")
        lit = self.first_lit_row()
        self.key("Tab", "F6", "ctrl+l")
        # A query of the bus can come back empty on a loaded machine: the row is read until it answers.
        seen = []
        try:
            until(lambda: seen.append(self.lit_row()) or seen[-1] == lit, 10, "the same row lit")
        except AssertionError:
            self.fail(f"the menu let go of the keyboard: rows lit {sorted(set(map(str, seen)))}")
        self.assertIsNone(uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_LIST
                                                 and (n.name or "").startswith("Right display")), "F6 reached the window")
        self.down_to("Add to an archive…")
        self.key("Return")
        self.keyboard("the archive's name", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Archive name")
        self.key("Return")
        until(lambda: os.path.exists(os.path.join(self.work, "photo.zip")), 60, "the archive made")
        self.keyboard("the list after the archive", listed("work"))

        # Find: Ctrl+F, a name and Return; the results have the keyboard, Down reaches the file found.
        self.key("ctrl+f")
        self.keyboard("the find box", lambda n: n.getRole() == a.ROLE_TEXT and n.getState().contains(a.STATE_EDITABLE))
        self.type("deep")
        self.key("Return")
        self.keyboard("the results", listed("Find results"))
        self.key("Down")
        self.keyboard("the file found", row("deep.txt"))

        # Sync: the results' tab closed, two displays, the right on the other folder; Compare, then Synchronize.
        self.key("ctrl+w")
        self.keyboard("the list of work again", lambda n: n.getRole() == a.ROLE_LIST and n.name == "work")
        self.key("F6", "Tab", "ctrl+l")
        self.keyboard("the right path box", lambda n: n.getRole() == a.ROLE_TEXT)
        self.type(self.other)
        self.key("Return")
        self.keyboard("the right list on other", listed("Right display: other"))
        self.key("shift+Tab", "ctrl+shift+s")
        self.keyboard("the left folder", lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Left folder")
        button = lambda name: lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == name
        self.tab_to("Compare", button("Compare"))
        self.key("Return")
        until(lambda: (lambda b: b is not None and b.getState().contains(a.STATE_ENABLED))(
            uitest.find_accessible(self.app, button("Synchronize"))), 60, "the comparison")
        self.tab_to("Synchronize", button("Synchronize"))
        self.key("Return")
        until(lambda: self.read(os.path.join(self.other, "renamed.txt")) == "the new one", 60, "the folders synchronized")
        self.home.stop(proc)

    def test_batch_rename_permanent_delete_preferences_and_convert_from_the_keyboard(self):
        a = self.pyatspi
        for name in ("b.txt", "c.txt"):
            self.write(os.path.join(self.work, name), name)
        proc, listed, row = self.start_on_work()
        button = lambda name: lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == name

        # Batch rename: b.txt and c.txt, F2, *.txt to *.md, Rename.
        self.type("b")
        self.keyboard("b.txt", row("b.txt"))
        self.key("shift+Down")
        until(lambda: sorted(p.rsplit("/", 1)[-1] for p in self.send("selected").stdout.split("\n") if p.strip())
              == ["b.txt", "c.txt"], 20, "b.txt and c.txt selected")
        self.key("F2")
        self.keyboard("the old name", lambda n: n.getRole() == a.ROLE_TEXT and n.name.startswith("Old name"))
        self.key("ctrl+a")
        self.type("*.txt")
        self.key("Tab")
        self.keyboard("the new name", lambda n: n.getRole() == a.ROLE_TEXT and n.name.startswith("New name"))
        self.key("ctrl+a")
        self.type("*.md")
        self.tab_to("Rename", button("Rename"))
        self.key("Return")
        until(lambda: all(os.path.exists(os.path.join(self.work, n)) for n in ("b.md", "c.md")), 60, "renamed to .md")
        self.keyboard("the list after the rename", listed("work"))

        # Permanent delete: Shift+Delete on b.md, Return on the card's Delete button.
        self.key("Home")
        self.type("b")
        self.keyboard("b.md", row("b.md"))
        self.key("shift+Delete")
        self.keyboard("the card's Delete button", lambda n: n.getRole() == a.ROLE_PUSH_BUTTON)
        self.key("Return")
        until(lambda: not os.path.exists(os.path.join(self.work, "b.md")), 60, "b.md deleted")
        self.keyboard("a row after the delete", lambda n: n.getRole() == a.ROLE_LIST_ITEM)

        # Preferences from the palette; Ctrl+Tab goes from page to page; Escape closes it.
        self.key("ctrl+shift+p")
        self.keyboard("the palette's field", lambda n: n.getRole() == a.ROLE_TEXT)
        self.type("Preferences")
        self.matching(lambda n: n.name == "Preferences" and n.getRole() != a.ROLE_TEXT
                      and n.getState().contains(a.STATE_SHOWING), "the palette's row")
        self.key("Return")
        # The chosen section is the Sections list's selected row (a file list behind the dialog has a
        # selected row too).
        def chosen():
            sections = self.matching(lambda l: l.getRole() == a.ROLE_LIST and l.name == "Sections", "the sections")
            return until(lambda: next((r.name for r in (sections.getChildAtIndex(i) for i in range(sections.childCount))
                                       if r is not None and r.getRole() == a.ROLE_LIST_ITEM
                                       and r.getState().contains(a.STATE_SELECTED)
                                       and r.getState().contains(a.STATE_SHOWING)), None), 20, "the chosen section")
        self.keyboard("the settings search", lambda n: n.getRole() == a.ROLE_TEXT)
        first = chosen()
        self.key("ctrl+Tab")
        until(lambda: chosen() != first, 20, "the next page")
        self.key("Escape")
        self.keyboard("the list after Preferences", listed("work"))

        # Convert pictures from the item menu; the new picture is the current row.
        self.key("End")
        self.keyboard("photo.png", row("photo.png"))
        self.key("shift+F10")
        self.first_lit_row()
        self.down_to("Convert pictures…")
        self.key("Return")
        self.keyboard("a control of the dialog", lambda n: n.getRole() != a.ROLE_LIST_ITEM)
        self.tab_to("Convert", button("Convert"))
        self.key("Return")
        until(lambda: os.path.exists(os.path.join(self.work, "photo.jpg")), 60, "the picture converted")
        self.keyboard("the new picture's row", row("photo.jpg"))
        self.home.stop(proc)


if __name__ == "__main__":
    main_on_a_private_bus()
