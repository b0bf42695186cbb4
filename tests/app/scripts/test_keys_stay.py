"""Keys stay where the user is, in the real window under a private X server
read through AT-SPI: Enter on a refused in-place rename keeps the editor and
opens nothing; keys the editor or a card has no use for never reach the list
behind it; a click that ends an editor arms no slow-click rename, so a card
opened after it gets every typed key and no file is renamed."""
import os

from apptest import AccessTest, main_on_a_private_bus, sqlite, until


def files(folder, names):
    os.makedirs(folder, exist_ok=True)
    for n in names:
        with open(os.path.join(folder, n), "w") as f:
            f.write(n)


class KeysStay(AccessTest):
    def setUp(self):
        super().setUp()
        h = self.home
        # Text files open in a stand-in viewer that records each start.
        config = h.path("config")
        self.viewer = h.stand_ins.default_program("text-viewer", "Text viewer", "text/plain", config)
        self.env.update(XDG_CONFIG_HOME=config)
        self.folder = h.path("home", "docs")
        files(self.folder, ["note.txt"])
        self.other = h.path("home", "other")
        os.makedirs(self.other)

    def keys(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def type(self, text):
        self.x.xdotool("type", "--delay", "40", text)

    def editor(self, text):
        """The focused text field holding that text: an in-place editor."""
        a = self.pyatspi

        def focused_editor(n):
            if n.getRole() != a.ROLE_TEXT or not n.getState().contains(a.STATE_FOCUSED):
                return False
            t = n.queryText()
            return t.getText(0, t.characterCount) == text
        return self.matching(focused_editor, f"an editor holding {text!r}", timeout=30.0)

    def opened(self):
        return len(self.home.stand_ins.started("text-viewer"))

    def start(self):
        proc = self.home.start_ready(self.folder, "--second", self.other, env=self.env)
        self.find_app()
        self.focus_main_window()
        return proc

    def test_enter_on_a_refused_name_keeps_the_editor_and_opens_nothing(self):
        proc = self.start()
        item = self.node(self.pyatspi.ROLE_LABEL, "note.txt")
        self.click(item)
        until(lambda: self.selected_names() == ["note.txt"], 30, "note.txt selected")
        self.keys("F2")
        self.editor("note.txt")
        self.keys("ctrl+a")
        self.type("x/y")
        # Enter, and Enter with Ctrl (which the window takes for "open the selection"): the
        # editor stays with the text, the file stays as it is, nothing opens.
        self.keys("Return", "ctrl+Return", "Return")
        self.editor("x/y")
        # Keys the field has no use for stay with it: Ctrl+Shift+C would copy the selection
        # to the other display, Home then Left at the text's start would move the list's cursor.
        self.keys("ctrl+shift+c", "Home", "Left")
        self.editor("x/y")
        self.keys("Escape")
        until(lambda: self.list_holds_keyboard(), 30, "the list holding the keyboard again")
        self.assertEqual(os.listdir(self.folder), ["note.txt"])
        # Enter in the list opens the file once: the keys above opened nothing before it.
        self.keys("Return")
        self.home.stand_ins.wait_started("text-viewer")
        self.assertEqual(self.opened(), 1, self.home.stand_ins.started())
        self.assertEqual(os.listdir(self.other), [])
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM jobs"), "0")
        self.home.stop(proc)

    def test_keys_in_a_card_never_reach_the_list(self):
        proc = self.start()
        item = self.node(self.pyatspi.ROLE_LABEL, "note.txt")
        self.click(item)
        until(lambda: self.selected_names() == ["note.txt"], 30, "note.txt selected")
        # The Go to path card: keys its field doesn't take end at the card.
        self.keys("ctrl+g")
        self.focused_text(what="the Go to path field")
        self.keys("ctrl+shift+c", "ctrl+shift+m")
        self.keys("Escape")
        until(lambda: self.list_holds_keyboard(), 30, "the list holding the keyboard again")
        # Ctrl+Shift+C in the list copies the file once.
        self.keys("ctrl+shift+c")
        until(lambda: os.listdir(self.other) == ["note.txt"], 30, "note.txt copied to the other display")
        until(lambda: sqlite(self.db, "SELECT count(*) FROM jobs WHERE state = 'done'") != "0", 30,
              "the copy's job done")
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM jobs"), "1")
        self.assertEqual(os.listdir(self.folder), ["note.txt"])
        self.assertEqual(self.opened(), 0)
        self.home.stop(proc)

    def test_a_click_that_ends_an_editor_arms_no_rename(self):
        inner = os.path.join(self.folder, "inner")
        files(inner, ["deep.txt"])
        proc = self.start()
        item = self.node(self.pyatspi.ROLE_LABEL, "note.txt")
        self.click(item)
        until(lambda: self.selected_names() == ["note.txt"], 30, "note.txt selected")
        self.keys("F2")
        self.editor("note.txt")
        self.keys("ctrl+a")
        self.type("x/y")
        self.keys("Return")
        self.editor("x/y")
        # One click on the same row, beside the editor, ends the refused editor; then the Go to
        # path card, a typed path and Enter: the card gets every key and opens the typed folder.
        row, column = self.extents(self.editor("x/y")), self.extents(self.named("Date modified"))
        self.click_at(column.x + 20, row.y + row.height // 2)
        until(lambda: self.list_holds_keyboard(), 30, "the list holding the keyboard again")
        self.keys("ctrl+g")
        field = self.focused_text(what="the Go to path field")
        self.keys("ctrl+a")
        self.type(inner)
        until(lambda: field.queryText().getText(0, -1) == inner, 30, "the whole path typed into the card")
        self.keys("Return")
        self.node(self.pyatspi.ROLE_LABEL, "deep.txt", timeout=30.0)
        # Once the list shows another folder no rename of the old row can start.
        self.assertEqual(sorted(os.listdir(self.folder)), ["inner", "note.txt"])
        self.assertEqual(os.listdir(inner), ["deep.txt"])
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM jobs"), "0")

        # A slow second click, then the card at once: the rename it would start
        # waits for the list to have the keyboard, which the card holds all along.
        self.keys("alt+Left")
        item = self.node(self.pyatspi.ROLE_LABEL, "note.txt", timeout=30.0)
        self.click(item)
        until(lambda: self.selected_names() == ["note.txt"], 30, "note.txt selected")
        self.click(item)
        self.keys("ctrl+g")
        field = self.focused_text(what="the Go to path field")
        self.keys("ctrl+a")
        self.type(inner)
        until(lambda: field.queryText().getText(0, -1) == inner, 30, "the whole path typed into the card")
        self.keys("Return")
        self.node(self.pyatspi.ROLE_LABEL, "deep.txt", timeout=30.0)
        self.assertEqual(sorted(os.listdir(self.folder)), ["inner", "note.txt"])
        self.assertEqual(sqlite(self.db, "SELECT count(*) FROM jobs"), "0")
        self.home.stop(proc)

    def list_holds_keyboard(self):
        """A file list (or its row) has the keyboard, and no text field does."""
        a = self.pyatspi
        held = self.holding()
        lists = (a.ROLE_LIST, a.ROLE_LIST_ITEM, a.ROLE_TABLE, a.ROLE_TABLE_CELL, a.ROLE_TABLE_ROW, a.ROLE_TREE_TABLE)
        return any(n.getRole() in lists for n in held) and not any(n.getRole() == a.ROLE_TEXT for n in held)


if __name__ == "__main__":
    main_on_a_private_bus()
