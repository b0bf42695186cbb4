"""What a screen reader hears while the keys walk the window, read from the
accessibility bus as one listens (the program under a private X server, the
pointer parked outside the window): each key that moves the current row of a
file list (in every view), of the folder tree, or the lit row of a menu gives
a focus event naming that row, and the row named is the one the keys then act
on; a row taken into the selection tells its list's selection changed; a
Details row is described by its cells with their columns' titles; a focus
event never names an element that is gone or not shown; nothing out of sight
(rows and cells past a list's edge) reports showing, and no signal is
malformed; and of the three lists a display has (one for each kind of view)
only the one shown reports the keyboard."""
import os

from apptest import AccessTest, main_on_a_private_bus, until

# Ctrl+Shift+digit: the views, and the role of their rows.
VIEWS = (("1", "Details"), ("2", "List"), ("3", "Small icons"), ("4", "Large icons"), ("5", "Tiles"),
         ("6", "Thumbnails"))


class FocusEvents(AccessTest):
    screen_size = "1400x900"

    def setUp(self):
        super().setUp()
        self.work = self.home.path("home", "work")
        os.makedirs(os.path.join(self.work, "sub", "deeper"))
        for name in ("a.txt", "b.txt", "c.txt"):
            with open(os.path.join(self.work, name), "w") as f:
                f.write(name * 10)

    def key(self, *keys):
        for k in keys:
            self.x.xdotool("key", "--delay", "60", k)

    def start(self, *args):
        self.start_heard(self.work, *args)

    def focus_on(self, role, name, since, what):
        """The focus event naming the element of that role and name, heard from `since` on; the
        focus events between name nothing that is gone or not shown."""
        a = self.pyatspi
        e = self.heard_event(lambda e: e.focus() and e.role == role and e.name == name, what, 30, since)
        for other in self.heard[since:]:
            if other.focus():
                self.assertFalse(other.gone, f"a focus event named an element that is gone: {other}")
                self.assertIn(a.STATE_SHOWING, other.states, f"a focus event named an element not shown: {other}")
        return e

    def last_focus(self, since):
        """The element the last focus event from `since` on named, after the events settled."""
        self.pump(1.0)
        told = [e for e in self.heard[since:] if e.type.startswith("focus")]
        return told[-1] if told else None

    def test_rows_trees_and_menus_are_told_as_the_keys_move(self):
        a = self.pyatspi
        self.start()
        # Details: Down lights each row in turn; the one told is the one selected.
        for name in ("sub", "a.txt", "b.txt"):
            mark = len(self.heard)
            self.key("Down")
            e = self.focus_on(a.ROLE_LIST_ITEM, name, mark, f"a focus event for the row {name}")
            self.assertIn(a.STATE_FOCUSED, e.states)
            until(lambda: self.selected_names() == [name], 20, f"{name} selected")
            self.assertEqual(self.last_focus(mark).name, name)
        # The Details row speaks its columns, each with its title.
        self.assertIn("Size: 1 KB", e.description)
        self.assertIn("Type:", e.description)
        # Shift+Down: the selection grows, the list tells its selection changed.
        mark = len(self.heard)
        self.key("shift+Down")
        self.focus_on(a.ROLE_LIST_ITEM, "c.txt", mark, "a focus event for c.txt")
        self.heard_event(lambda e: e.type == "object:selection-changed" and e.role == a.ROLE_LIST, "the list's "
                         "selection changed", 20, mark)
        until(lambda: self.selected_names() == ["b.txt", "c.txt"], 20, "b.txt and c.txt selected")

        # Tab to the folder tree, Down: the tree's current row is told, and Return opens that one.
        mark = len(self.heard)
        self.key("Tab")
        tree_items = (a.ROLE_TREE_ITEM, a.ROLE_TABLE_CELL)
        self.heard_event(lambda e: e.focus() and e.role in tree_items and e.name == "work", "the tree's row work", 30,
                         mark)
        mark = len(self.heard)
        self.key("Up")
        told = self.heard_event(lambda e: e.focus() and e.role in tree_items and e.name != "work", "the next tree row",
                                30, mark)
        self.assertFalse(told.gone)
        self.assertEqual(self.last_focus(mark).name, told.name)

        # Back to the list: its current row is told, not the list alone.
        mark = len(self.heard)
        self.key("shift+Tab")
        self.focus_on(a.ROLE_LIST_ITEM, "c.txt", mark, "the list's current row again")

        # F10 and Down through the menu bar's first menu: each lit row is told.
        mark = len(self.heard)
        self.key("F10")
        first = self.heard_event(lambda e: e.focus() and e.role == a.ROLE_MENU_ITEM, "a lit menu row", 30, mark)
        mark = len(self.heard)
        self.key("Down")
        second = self.heard_event(lambda e: e.focus() and e.role == a.ROLE_MENU_ITEM and e.name != first.name,
                                  "the next lit row", 30, mark)
        self.assertEqual(self.last_focus(mark).name, second.name)
        mark = len(self.heard)
        self.key("Escape")
        self.focus_on(a.ROLE_LIST_ITEM, "c.txt", mark, "the list's row after the menu")

        # Shift+F10: the item menu, its first row told, then the next one.
        mark = len(self.heard)
        self.key("shift+F10")
        first = self.heard_event(lambda e: e.focus() and e.role == a.ROLE_MENU_ITEM, "the item menu's lit row", 30,
                                 mark)
        mark = len(self.heard)
        self.key("Down")
        self.heard_event(lambda e: e.focus() and e.role == a.ROLE_MENU_ITEM and e.name != first.name,
                         "the item menu's next row", 30, mark)
        mark = len(self.heard)
        self.key("Escape")
        self.focus_on(a.ROLE_LIST_ITEM, "c.txt", mark, "the list's row after the item menu")

    def test_every_view_tells_its_current_row(self):
        a = self.pyatspi
        self.start()
        self.key("Down")
        until(lambda: self.selected_names() == ["sub"], 20, "sub selected")
        for digit, view in VIEWS[1:] + VIEWS[:1]:
            mark = len(self.heard)
            self.key(f"ctrl+shift+{digit}")
            self.pump(1.0)
            mark = len(self.heard)
            self.key("End")
            self.focus_on(a.ROLE_LIST_ITEM, "c.txt", mark, f"{view}: the last row told")
            until(lambda: self.selected_names() == ["c.txt"], 20, f"{view}: c.txt selected")
            mark = len(self.heard)
            self.key("Home")
            self.focus_on(a.ROLE_LIST_ITEM, "sub", mark, f"{view}: the first row told")
            until(lambda: self.selected_names() == ["sub"], 20, f"{view}: sub selected")
            # One list of the display reports the keyboard: the one shown.
            lists = self.matching(lambda n: n.getRole() == a.ROLE_LIST and n.name == "work", "the list")
            focused = []
            self.collect(self.app, lambda n: n.getRole() == a.ROLE_LIST and n.getState().contains(a.STATE_FOCUSED),
                         focused)
            self.assertEqual(len(focused), 1, f"{view}: lists that report the keyboard: {len(focused)}")
            self.assertTrue(lists.getState().contains(a.STATE_SHOWING))

    def test_nothing_out_of_sight_reports_showing(self):
        """A small window over a folder of many folders: the rows below the list's and the tree's
        edge and the Details cells past the list's right edge are not showing."""
        a = self.pyatspi
        for i in range(40):
            os.makedirs(os.path.join(self.work, f"folder {i:02}"))
        self.start()
        window = self.focus_main_window()
        self.x.xdotool("windowsize", "--sync", window, "760", "520")
        self.key("Down")
        until(lambda: self.selected_names() == ["folder 00"], 20, "the first folder selected")
        boxes = (a.ROLE_FRAME, a.ROLE_LIST, a.ROLE_TREE, a.ROLE_TREE_TABLE, a.ROLE_TABLE, a.ROLE_POPUP_MENU,
                 a.ROLE_SCROLL_PANE)

        def faults():
            found = []

            def walk(node, holders, depth=0):
                if node is None or depth > 40:
                    return
                try:
                    state = node.getState()
                    if not state.contains(a.STATE_SHOWING):
                        return
                    e = self.extents(node)
                    box = (e.x, e.y, e.width, e.height)
                    if e.width > 0 and e.height > 0:
                        for role, (hx, hy, hw, hh) in holders:
                            if e.x >= hx + hw or e.y >= hy + hh or e.x + e.width <= hx or e.y + e.height <= hy:
                                found.append(f"{node.getRoleName()} {node.name!r} {box} outside its {role} "
                                             f"{(hx, hy, hw, hh)}")
                                break
                    inner = holders + [(node.getRoleName(), box)] if node.getRole() in boxes and e.width > 0 else holders
                    for i in range(node.childCount):
                        walk(node.getChildAtIndex(i), inner, depth + 1)
                except Exception:
                    return
            walk(self.app, [])
            return found
        # The layout settles after the resize.
        until(lambda: not faults(), 30, "nothing out of sight showing")
        self.assertEqual(faults(), [])
        # The tree holds more rows than it shows: a row out of it isn't showing.
        self.key("Tab")
        tree = self.matching(lambda n: n.getRole() == a.ROLE_TREE and n.name == "Folders", "the tree")
        self.assertTrue(tree.getState().contains(a.STATE_SHOWING))
        self.assertEqual(faults(), [])
        # No signal from the program that the screen reader's library finds malformed.
        self.pump(1.0)
        self.assertEqual([w for w in self.bus_warnings if "invalid signature" in w], [])

    def collect(self, node, predicate, out, depth=0):
        if node is None or depth > 40:
            return
        try:
            if predicate(node):
                out.append(node)
            for i in range(node.childCount):
                self.collect(node.getChildAtIndex(i), predicate, out, depth + 1)
        except Exception:
            return


if __name__ == "__main__":
    main_on_a_private_bus()
