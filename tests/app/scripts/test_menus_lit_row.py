"""A menu lights no row when a click opens it and its first row when a key
does, never the row the menu before it was left on: read through AT-SPI as a
screen reader reads it (the real program under a private X server, the
pointer parked outside the window). Each drop-down below is opened just after
the item menu was opened by Shift+F10, walked to its third row and closed by
Escape: the drop-downs of the tool band, of the archive dialog, of new
folders and of renames, whose menus give no row of their own."""
import os

from apptest import AccessTest, main_on_a_private_bus, until


class MenusLitRow(AccessTest):
    screen_size = "1400x900"

    # The drop-downs: what opens the place they are in (the pipe's command, or keys), with
    # a.txt selected, and the drop-down's name.
    DROP_DOWNS = (
        (("run", "duplicates"), "Compare by"),
        (("run", "zip"), "Kind of archive"),
        ("ctrl+shift+n", "After making it"),
        (("run", "rename"), "Case"),
    )

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        os.makedirs(os.path.join(self.work, "sub"))
        for name in ("a.txt", "b.txt"):
            with open(os.path.join(self.work, name), "w") as f:
                f.write(name)

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def list_has_keyboard(self):
        a = self.pyatspi
        until(lambda: any(n.getRole() in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()), 30,
              "the file list with the keyboard")

    def combo(self, name):
        a = self.pyatspi
        return lambda n: n.getRole() == a.ROLE_COMBO_BOX and n.name == name and n.getState().contains(a.STATE_SHOWING)

    def menu_read(self):
        """The rows of the menu on screen, read whole (names, and whether each can be chosen)."""
        def read():
            rows = self.menu_rows()
            if not rows or None in rows:
                return None
            return [(r.name, r.getState().contains(self.pyatspi.STATE_ENABLED)) for r in rows]
        return until(read, 20, "the menu read")

    def lit_once_read(self, seconds):
        """The menu's lit row within `seconds`; "" when every reading that answered had none lit."""
        seen = []

        def lit():
            now = self.lit_row()
            if now is not None:
                seen.append(now)
            return now
        try:
            return until(lit, seconds, "a lit row")
        except AssertionError:
            self.assertTrue(seen, "the menu was never read")
            return ""

    def close_menu(self):
        if self.menu_rows() is not None:
            self.key("Escape")
        until(lambda: self.menu_rows() is None, 20, "the menu closed")

    def leave_the_third_row_lit(self):
        """The item menu by Shift+F10, Down twice to its third row, closed by Escape."""
        self.list_has_keyboard()
        self.key("shift+F10")
        self.opened_menu("Open with")
        first = self.first_lit_row()
        self.key("Down")
        second = self.lit_row_other_than(first, what="the second row lit")
        self.key("Down")
        self.lit_row_other_than(first, second, what="the third row lit")
        self.close_menu()
        self.list_has_keyboard()

    def open_place(self, opener):
        self.list_has_keyboard()
        if isinstance(opener, tuple):
            self.assertEqual(self.send(*opener).returncode, 0)
        else:
            self.key(opener)

    def leave(self, field):
        """The menu closed, then the dialog by Escape (the band stays: the list has the keyboard)."""
        self.close_menu()
        a = self.pyatspi
        if any(n.getRole() not in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()):
            self.key("Escape")
        until(lambda: not any(self.combo(field)(n) for n in self.holding()), 20, f"{field!r} let go")
        self.list_has_keyboard()

    def test_a_drop_down_after_a_menu_left_on_its_third_row(self):
        self.home.start_ready(self.work, env=self.env)
        self.find_app()
        self.focus_main_window()
        self.x.xdotool("mousemove", "1395", "895")
        for opener, field in self.DROP_DOWNS:
            for by in ("click", "key"):
                with self.subTest(field=field, by=by):
                    try:
                        self.assertEqual(self.send("select", "a.txt").returncode, 0)
                        until(lambda: self.selected_names() == ["a.txt"], 20, "a.txt selected")
                        self.leave_the_third_row_lit()
                        self.open_place(opener)
                        box = self.matching(self.combo(field), f"the drop-down {field!r}", 30)
                        if by == "click":
                            self.click(box)
                        else:
                            self.tab_until(self.combo(field), f"the drop-down {field!r}")
                            self.key("F4")
                        rows = self.menu_read()
                        lit = self.lit_once_read(3 if by == "click" else 20)
                        first = next(name for name, can in rows if can)
                        self.assertEqual(lit, "" if by == "click" else first,
                                         f"{field} opened by a {by} after a menu left on its third row: its lit row")
                    finally:
                        self.leave(field)


if __name__ == "__main__":
    main_on_a_private_bus()
