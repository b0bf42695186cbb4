"""A menu asked for from the keyboard opens with its first row lit, and one
opened by a click with none, read through AT-SPI as a screen reader reads it
(the real program under a private X server, the pointer parked outside the
window): also when the menu opens a moment after the key, as the menus the
item menu's rows open do (Open with, Label…, Make a link…, the export of the
list, the list's Select and Undo list), the kinds of a new custom property
after its name's prompt answered by Return, and the filter's patterns opened
by F4 in its field."""
from apptest import MenuTest, main_on_a_private_bus, until


class MenusByKey(MenuTest):
    # A row of the item menu (of the selection, or of the list when nothing is selected) chosen by
    # key: the items selected, the key that opens the item menu, the row, the key that chooses
    # it, and the row lit in the menu it opens.
    CHOSEN_BY_KEY = (
        (("a.txt",), "shift+F10", "Open with", "Return", "Choose another app…"),
        (("a.txt",), "Menu", "Open with", "Right", "Choose another app…"),
        (("a.txt",), "shift+F10", "Label…", "Return", "Important"),
        (("a.txt",), "shift+F10", "Make a link…", "Right", "Symbolic link here"),
        (("a.txt", "b.txt"), "shift+F10", "Export the list of these…", "Return", "Copy the list"),
        ((), "shift+F10", "Select", "Return", "With a pattern…"),
        ((), "Menu", "Undo list", "Right", "Undo and file log…"),
        ((), "shift+F10", "Export the list", "Return", "Copy the list"),
    )

    def select(self, names):
        self.assertEqual(self.send("select", ";".join(names) or "no-such-item").returncode, 0)
        until(lambda: sorted(self.selected_names()) == sorted(names), 20, f"{names or 'nothing'} selected")

    def opened_in_place_of(self, chosen, row):
        """Waits for the menu that took the place of the one `chosen` was in: one with the row
        `row` and without `chosen`, read whole."""
        def read():
            rows = self.menu_rows()
            if not rows or None in rows:
                return None
            names = [r.name for r in rows]
            return names if row in names and chosen not in names else None
        return until(read, 20, f"the menu with {row!r} in place of the one with {chosen!r}")

    def close_menu(self):
        """Escape until no menu shows: each goes back from a submenu to its menu, the last closes it."""
        for _ in range(4):
            rows = self.menu_rows()
            if rows is None:
                break
            names = [r.name for r in rows if r is not None]
            self.key("Escape")
            until(lambda: (lambda now: now is None or [r.name for r in now if r is not None] != names)(
                self.menu_rows()), 20, "the menu closed or back to the one before")
        until(lambda: self.menu_rows() is None, 20, "the menu closed")
        self.list_has_keyboard()

    def test_a_menu_opened_by_a_row_chosen_by_key_lights_its_first_row(self):
        self.start()
        for selection, opener, row, chooser, first in self.CHOSEN_BY_KEY:
            with self.subTest(selection=selection, row=row, chooser=chooser):
                try:
                    self.select(selection)
                    self.key(opener)
                    self.opened_menu(row)
                    self.assertNotEqual(self.lit_once_read(20), "", f"{opener}: the item menu has no row lit")
                    self.down_to(row)
                    self.key(chooser)
                    self.opened_in_place_of(row, first)
                    self.assertEqual(self.lit_once_read(20), first, f"the menu {row} opens by {chooser}: its lit row")
                finally:
                    self.close_menu()

    def test_a_menu_opened_by_a_click_lights_none(self):
        a = self.pyatspi
        self.start()
        listed = self.extents(self.matching(lambda n: n.getRole() == a.ROLE_LIST and n.name == "work", "the list"))
        # The item menu of a.txt by a right click, Open with by a click.
        self.select(("a.txt",))
        name = self.matching(lambda n: n.getRole() == a.ROLE_LABEL and n.name == "a.txt" and self.inside(n, listed),
                             "a.txt's row")
        self.click(name, button=3)
        self.opened_menu("Open with")
        self.assertEqual(self.lit_once_read(2), "", "the item menu opened by a click")
        self.click(self.menu_row("Open with"))
        self.opened_in_place_of("Open with", "Choose another app…")
        self.assertEqual(self.lit_once_read(3), "", "Open with chosen by a click")
        self.close_menu()
        # The list's menu by a right click below the rows, Select by a click.
        self.click_at(listed.x + listed.width // 2, listed.y + listed.height - 24, button=3)
        self.opened_menu("Select")
        self.click(self.menu_row("Select"))
        self.opened_in_place_of("Select", "With a pattern…")
        self.assertEqual(self.lit_once_read(3), "", "Select chosen by a click")
        self.close_menu()

    def test_the_kinds_after_a_new_propertys_name_answered_by_return(self):
        a = self.pyatspi
        self.start()
        # Its name's prompt answered by Return opens the kinds a moment later.
        self.assertEqual(self.send("run", "custom.props").returncode, 0)
        self.opened_menu("New property…")
        self.down_to("New property…")
        self.key("Return")
        until(lambda: any(n.getRole() == a.ROLE_TEXT for n in self.holding()), 30, "the prompt's name field")
        self.x.xdotool("type", "--delay", "60", "Client")
        self.key("Return")
        self.opened_in_place_of("New property…", "Text")
        self.assertEqual(self.lit_once_read(20), "Text", "the kinds after the prompt's Return: its lit row")
        self.close_menu()

    def test_the_filters_patterns_by_f4_in_its_field(self):
        a = self.pyatspi
        self.start()
        # A pattern used in the filter, then the list of the patterns used by F4 in the field.
        field = lambda n: n.getRole() == a.ROLE_TEXT and n.getState().contains(a.STATE_FOCUSED)
        self.key("ctrl+shift+f")
        until(lambda: any(field(n) for n in self.holding()), 30, "the filter field")
        self.x.xdotool("type", "--delay", "60", "*.txt")
        self.key("Escape")
        self.list_has_keyboard()
        self.key("ctrl+shift+f")
        until(lambda: any(field(n) for n in self.holding()), 30, "the filter field again")
        self.key("F4")
        self.opened_menu("Forget these patterns")
        self.assertEqual(self.lit_once_read(20), "*.txt", "the patterns by F4: their lit row")
        self.key("Escape")
        until(lambda: self.menu_rows() is None, 20, "the menu closed")


if __name__ == "__main__":
    main_on_a_private_bus()
