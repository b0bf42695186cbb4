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
        tree_items = (a.ROLE_TREE_ITEM,)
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
            focused = self.all_matching(lambda n: n.getRole() == a.ROLE_LIST
                                        and n.getState().contains(a.STATE_FOCUSED))
            self.assertEqual(len(focused), 1, f"{view}: lists that report the keyboard: {len(focused)}")
            self.assertTrue(lists.getState().contains(a.STATE_SHOWING))

    def test_tree_rows_labels_and_toggle_rows_tell_what_they_are(self):
        """A tree's row is a tree item with its level, the row it is nested in, and whether it
        can be and is expanded; a label doesn't say it takes the keyboard; a menu's toggle row
        says it can be checked, checked or not."""
        a = self.pyatspi
        self.start()
        tree = self.matching(lambda n: n.getRole() == a.ROLE_TREE and n.name == "Folders", "the tree")
        rows = {}
        until(lambda: rows.update({r.name: r for r in (tree.getChildAtIndex(i) for i in range(tree.childCount))
                                   if r is not None}) or {"Home", "work", "Computer"} <= set(rows), 20, "the tree's rows")
        for name, level, parent, expanded in (("Home", "1", "Folders", True), ("work", "2", "Home", False),
                                              ("Computer", "1", "Folders", True)):
            with self.subTest(row=name):
                row = rows[name]
                self.assertEqual(row.getRole(), a.ROLE_TREE_ITEM)
                self.assertEqual(row.getAttributes(), [f"level:{level}"])
                ups = [r.getTarget(0).name for r in row.getRelationSet()
                       if r.getRelationType() == a.RELATION_NODE_CHILD_OF]
                self.assertEqual(ups, [parent])
                state = row.getState()
                self.assertTrue(state.contains(a.STATE_EXPANDABLE))
                self.assertEqual(state.contains(a.STATE_EXPANDED), expanded)
        # No label takes the keyboard.
        labels = self.all_matching(lambda n: n.getRole() == a.ROLE_LABEL and n.getState().contains(a.STATE_SHOWING))
        self.assertTrue(labels)
        self.assertEqual([l.name for l in labels if l.getState().contains(a.STATE_FOCUSABLE)], [])
        # The View menu: its toggle rows can be checked, checked or not.
        self.key("alt+v")
        for name, checked in (("Folder tree", True), ("Two displays", False), ("Show hidden items", False)):
            with self.subTest(toggle=name):
                row = self.matching(lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == name
                                    and n.getState().contains(a.STATE_SHOWING), f"the row {name}")
                self.assertTrue(row.getState().contains(a.STATE_CHECKABLE))
                self.assertEqual(row.getState().contains(a.STATE_CHECKED), checked)
        self.key("Escape")

    def test_batch_rename_names_its_lists_and_each_rows_box(self):
        a = self.pyatspi
        self.start()
        self.assertEqual(self.send("select", "a.txt;b.txt").returncode, 0)
        self.assertEqual(self.send("run", "rename").returncode, 0)
        self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and (n.name or "").startswith("Rename"), "the dialog")
        for name in ("Presets", "New names"):
            self.matching(lambda n: n.getRole() == a.ROLE_LIST and n.name == name
                          and n.getState().contains(a.STATE_SHOWING), f"the list {name!r}")
        for name in ("a.txt", "b.txt"):
            self.matching(lambda n: n.getRole() == a.ROLE_CHECK_BOX and n.name == f"Rename {name}"
                          and n.getState().contains(a.STATE_SHOWING), f"the box of {name}")
        self.key("Escape")

    # The elements whose box holds what is shown of the elements inside it.
    def holders(self):
        a = self.pyatspi
        return (a.ROLE_FRAME, a.ROLE_DIALOG, a.ROLE_LIST, a.ROLE_TREE, a.ROLE_TREE_TABLE, a.ROLE_TABLE,
                a.ROLE_POPUP_MENU, a.ROLE_SCROLL_PANE)

    def out_of_sight_showing(self):
        """The elements that report showing while wholly outside the window or outside an element
        that holds them (a list, the tree, a dialog, the path box)."""
        a = self.pyatspi
        found = []

        def walk(node, holders, depth=0):
            if node is None or depth > 40:
                return
            try:
                if not node.getState().contains(a.STATE_SHOWING):
                    return
            except Exception:
                return  # gone while the tree was walked
            try:
                e = self.extents(node)
            except Exception:
                e = None  # the application: no box of its own
            try:
                box = (e.x, e.y, e.width, e.height) if e else (0, 0, 0, 0)
                if e and e.width > 0 and e.height > 0:
                    for role, (hx, hy, hw, hh) in holders:
                        if e.x >= hx + hw or e.y >= hy + hh or e.x + e.width <= hx or e.y + e.height <= hy:
                            found.append(f"{node.getRoleName()} {node.name!r} {box} outside its {role} "
                                         f"{(hx, hy, hw, hh)}")
                            break
                holder = node.getRole() in self.holders() or (node.getRole() == a.ROLE_PANEL and node.name == "Path")
                inner = holders + [(f"{node.getRoleName()} {node.name!r}", box)] if holder and box[2] > 0 else holders
                for i in range(node.childCount):
                    walk(node.getChildAtIndex(i), inner, depth + 1)
            except Exception:
                return
        walk(self.app, [])
        return found

    def assert_nothing_out_of_sight_showing(self, what):
        # The layout settles after a change: the faults must go and stay gone.
        try:
            until(lambda: not self.out_of_sight_showing(), 20, what)
        except AssertionError:
            pass
        self.pump(0.5)
        faults = self.out_of_sight_showing()
        self.assertEqual(faults, [], f"{what}: " + "\n".join(faults))

    def test_nothing_out_of_sight_reports_showing(self):
        """A small window on a deep folder among many: the tree's rows scrolled above its top
        (at a negative y), the crumbs scrolled out of the path box, the Details cells and column
        titles past the window's right edge, the Synchronize band's check boxes past the
        window's edges and the Preferences sections below their list are not showing."""
        a = self.pyatspi
        deep = os.path.join(self.work, *[f"level {i}" for i in range(1, 9)])
        os.makedirs(deep)
        for i in range(60):
            os.makedirs(os.path.join(self.work, f"folder {i:02}"))
        for name in ("a photo with a long name.txt", "b.txt"):
            with open(os.path.join(deep, name), "w") as f:
                f.write(name)
        self.start_heard(deep)
        window = self.focus_main_window()
        self.x.xdotool("windowsize", "--sync", window, "760", "520")
        self.key("Down")
        until(lambda: self.selected_names() == ["a photo with a long name.txt"], 20, "the first file selected")
        # Each case is there to see: a crumb left of the path box, a tree row above the tree
        # (the tree follows the deep folder), a column title right of the window.
        frame = self.extents(self.matching(lambda n: n.getRole() == a.ROLE_FRAME, "the window"))
        path = self.extents(self.matching(lambda n: n.getRole() == a.ROLE_PANEL and n.name == "Path", "the path box"))
        tree = self.extents(self.matching(lambda n: n.getRole() == a.ROLE_TREE and n.name == "Folders", "the tree"))
        until(lambda: any(self.extents(c).x + self.extents(c).width <= path.x for c in self.all_matching(
            lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "work")), 20, "a crumb scrolled out")
        until(lambda: any(self.extents(r).y < 0 for r in self.all_matching(
            lambda n: n.getRole() in (a.ROLE_TREE_ITEM, a.ROLE_TABLE_CELL))), 20, "a tree row above the window")
        until(lambda: any(self.extents(h).x >= frame.x + frame.width for h in self.all_matching(
            lambda n: n.getRole() in (a.ROLE_COLUMN_HEADER, a.ROLE_TABLE_COLUMN_HEADER, a.ROLE_PUSH_BUTTON)
            and n.name in ("Size", "Type", "Date modified"))), 20, "a column title past the window's edge")
        self.assertGreater(tree.height, 0)
        self.assert_nothing_out_of_sight_showing("the main window")

        # The Synchronize band: some of its options lie past the window's edges.
        self.key("ctrl+shift+s")
        until(lambda: any(self.extents(c).y >= frame.y + frame.height or self.extents(c).x >= frame.x + frame.width
                          for c in self.all_matching(lambda n: n.getRole() == a.ROLE_CHECK_BOX)), 20,
              "a check box out of the window")
        self.assert_nothing_out_of_sight_showing("the Synchronize band")
        self.key("Escape")

        # Preferences: more sections than its list shows.
        self.assertEqual(self.send("run", "prefs").returncode, 0)
        sections = self.matching(lambda n: n.getRole() == a.ROLE_LIST and n.name == "Sections", "the section list")
        box = self.extents(sections)
        until(lambda: any(self.extents(r).y >= box.y + box.height for r in (
            sections.getChildAtIndex(i) for i in range(sections.childCount)) if r.getRole() == a.ROLE_LIST_ITEM),
            20, "a section below its list")
        self.assert_nothing_out_of_sight_showing("Preferences")
        self.key("Escape")

        # No signal from the program that the screen reader's library finds malformed.
        self.pump(1.0)
        self.assertEqual([w for w in self.bus_warnings if "invalid signature" in w], [])


if __name__ == "__main__":
    main_on_a_private_bus()
