"""A menu lights no row when a click opens it and its first row when a key
does, never the row the menu before it was left on: read through AT-SPI as a
screen reader reads it (the real program under a private X server, the
pointer parked outside the window). Each drop-down below is opened just after
the item menu was opened by Shift+F10, walked to its third row and closed by
Escape: the drop-downs of the tool band, of the archive dialog, of new
folders and of renames, and a button's menu, whose menus give no row of
their own; a key opens the drop-down or the button by Space, and a screen
reader by the control's press action, which opens it as a key does."""
from apptest import MenuTest, main_on_a_private_bus, until


class MenusLitRow(MenuTest):
    # The controls that open the menus: what opens the place they are in (the pipe's command, or
    # keys), with a.txt selected, and the control's name; all drop-downs but the last, a button.
    OPENERS = (
        (("run", "duplicates"), "Compare by"),
        (("run", "zip"), "Kind of archive"),
        ("ctrl+shift+n", "After making it"),
        (("run", "rename"), "Case"),
        (("run", "sync"), "Presets"),
    )

    def control(self, name):
        a = self.pyatspi
        return lambda n: (n.getRole() in (a.ROLE_COMBO_BOX, a.ROLE_PUSH_BUTTON) and n.name == name
                          and n.getState().contains(a.STATE_SHOWING))

    def menu_read(self):
        """The rows of the menu on screen, read whole (names, and whether each can be chosen)."""
        def read():
            rows = self.menu_rows()
            if not rows or None in rows:
                return None
            return [(r.name, r.getState().contains(self.pyatspi.STATE_ENABLED)) for r in rows]
        return until(read, 20, "the menu read")

    def escape_menu(self):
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
        self.escape_menu()
        self.list_has_keyboard()

    def open_place(self, opener):
        self.list_has_keyboard()
        if isinstance(opener, tuple):
            self.assertEqual(self.send(*opener).returncode, 0)
        else:
            self.key(opener)

    def leave(self, field):
        """The menu closed, then the dialog by Escape (the band stays: the list has the keyboard)."""
        self.escape_menu()
        a = self.pyatspi
        if any(n.getRole() not in (a.ROLE_LIST, a.ROLE_LIST_ITEM) for n in self.holding()):
            self.key("Escape")
        until(lambda: not any(self.control(field)(n) for n in self.holding()), 20, f"{field!r} let go")
        self.list_has_keyboard()

    def test_a_drop_down_after_a_menu_left_on_its_third_row(self):
        self.start()
        for opener, field in self.OPENERS:
            for by in ("click", "key", "press"):
                with self.subTest(field=field, by=by):
                    try:
                        self.assertEqual(self.send("select", "a.txt").returncode, 0)
                        until(lambda: self.selected_names() == ["a.txt"], 20, "a.txt selected")
                        self.leave_the_third_row_lit()
                        self.open_place(opener)
                        box = self.matching(self.control(field), f"the control {field!r}", 30)
                        if by == "click":
                            self.click(box)
                        elif by == "press":
                            box.queryAction().doAction(0)
                        else:
                            self.tab_until(self.control(field), f"the control {field!r}")
                            self.key("space")
                        rows = self.menu_read()
                        lit = self.lit_once_read(3 if by == "click" else 20)
                        first = next(name for name, can in rows if can and name)  # a separator has no name
                        self.assertEqual(lit, "" if by == "click" else first,
                                         f"{field} opened by a {by} after a menu left on its third row: its lit row")
                    finally:
                        self.leave(field)


if __name__ == "__main__":
    main_on_a_private_bus()
