"""What a screen reader is told, read through AT-SPI from the real program
under a private X server: the main window, then each dialog and card opened
by its own command. In every one the walk of the accessible tree finds no
focusable element without a name, no control drawn dimmed that says it is
enabled, nothing listed as showing that isn't on screen, and the dialog is a
modal dialog named after its title. Besides: the folder tree is a tree of
tree items that say whether they are expanded, the menu bar and its menus are
a menu bar, menus and menu items with their check marks, the file lists are
named after their display and folder, the find-in-folder box holds the typed
text as its value, and a row of the start page's keys gives its key and its
description as texts of their own."""
import os
import subprocess

from apptest import AccessTest, main_on_a_private_bus, uitest, until

# The controls that say "Not available now" are drawn dimmed.
DIMMED = "Not available now"
# A tree's items, as the toolkit's bridge names their role.
TREE_ITEMS = None


class Walk:
    """The accessible tree under a node, read once: (node, parent, depth) in order."""

    def __init__(self, a, root):
        self.a, self.nodes = a, []
        self._walk(root, None, 0)

    def _walk(self, node, parent, depth):
        if node is None or depth > 60:
            return
        try:
            self.nodes.append((node, parent, depth))
            for i in range(node.childCount):
                self._walk(node.getChildAtIndex(i), node, depth + 1)
        except Exception:
            return  # a node that went away while it was read


class AccessWalk(AccessTest):
    screen_size = "1400x900"
    tools = ("convert",)

    def setUp(self):
        super().setUp()
        global TREE_ITEMS
        TREE_ITEMS = (self.pyatspi.ROLE_TREE_ITEM, self.pyatspi.ROLE_TABLE_CELL)
        self.root = self.home.path("home", "work")
        self.other = self.home.path("home", "other")
        os.makedirs(os.path.join(self.root, "sub", "deeper"))
        os.makedirs(self.other)
        for name in ("a.txt", "b.txt", "notes.md"):
            with open(os.path.join(self.root, name), "w") as f:
                f.write(name)
        subprocess.run(["convert", "-size", "64x48", "xc:red", os.path.join(self.root, "photo.png")], check=True)

    # ---- reading the tree ----

    def states(self, node):
        return node.getState()

    def showing(self, node):
        return self.states(node).contains(self.pyatspi.STATE_SHOWING)

    def describe(self, node):
        try:
            e = self.extents(node)
            box = (e.x, e.y, e.width, e.height)
        except Exception:
            box = None
        return f"{node.getRoleName()} {node.name!r} {box}"

    def faults(self, frame_box):
        """What the walk finds wrong in the whole program's tree."""
        a = self.pyatspi
        found = []
        walk = Walk(a, self.app)
        showing = {}
        for node, parent, depth in walk.nodes:
            try:
                role, state = node.getRole(), node.getState()
                on_screen = state.contains(a.STATE_SHOWING)
                showing[id(node)] = on_screen
                if role in (a.ROLE_APPLICATION, a.ROLE_FRAME):
                    continue
                name = node.name or ""
                if on_screen and state.contains(a.STATE_FOCUSABLE) and not name.strip():
                    found.append("focusable without a name: " + self.describe(node))
                if (node.description or "") == DIMMED and state.contains(a.STATE_ENABLED):
                    found.append("drawn dimmed, says enabled: " + self.describe(node))
                if on_screen:
                    e = self.extents(node)
                    inside = (e.width > 0 and e.height > 0 and e.x < frame_box.x + frame_box.width
                              and e.x + e.width > frame_box.x and e.y < frame_box.y + frame_box.height
                              and e.y + e.height > frame_box.y)
                    if not inside:
                        found.append("showing but not on screen: " + self.describe(node))
                    elif parent is not None and parent.getRole() != a.ROLE_APPLICATION \
                            and not parent.getState().contains(a.STATE_SHOWING):
                        found.append("showing inside a hidden element: " + self.describe(node))
            except Exception:
                continue
        return found

    def frame(self):
        return until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == self.pyatspi.ROLE_FRAME), 30,
                     "the main window's frame")

    def assert_sound(self, what):
        frame_box = self.extents(self.frame())
        faults = self.faults(frame_box)
        self.assertEqual(faults, [], f"{what}: " + "\n".join(faults))

    def dialog(self, name=None, timeout=30.0):
        """The modal dialog on screen (named `name`, when given)."""
        a = self.pyatspi
        return self.matching(lambda n: n.getRole() == a.ROLE_DIALOG and n.getState().contains(a.STATE_SHOWING)
                             and (name is None or (n.name or "").startswith(name)),
                             f"a dialog {name!r}" if name else "a dialog", timeout)

    def no_dialog(self):
        a = self.pyatspi
        until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_DIALOG
                                             and n.getState().contains(a.STATE_SHOWING)) is None, 30,
              "the dialog closed")

    def menu_item(self, name):
        a = self.pyatspi
        return self.matching(lambda n: n.getRole() == a.ROLE_MENU_ITEM and n.name == name
                             and n.getState().contains(a.STATE_SHOWING), f"the menu item {name!r}")

    def run_command(self, command):
        done = self.send("run", command)
        self.assertEqual(done.returncode, 0, done.stderr)

    def select(self, *names):
        for name in names:
            done = self.send("select", name)
            self.assertEqual(done.returncode, 0, done.stderr)

    def shown(self, predicate, what, timeout=30.0):
        a = self.pyatspi
        return self.matching(lambda n: n.getState().contains(a.STATE_SHOWING) and predicate(n), what, timeout)

    def enabled(self, node):
        return node.getState().contains(self.pyatspi.STATE_ENABLED)

    def start(self):
        a = self.pyatspi
        proc = self.home.start_ready(self.root, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_LIST_ITEM
                                             and n.name == "a.txt"), 30, "the file list")
        return proc

    def test_roles_names_states_and_values_of_the_window(self):
        a = self.pyatspi
        proc = self.start()
        # The menu bar: a menu bar of menu items; a menu with its rows' check marks.
        bar = self.shown(lambda n: n.getRole() == a.ROLE_MENU_BAR, "the menu bar")
        titles = [bar.getChildAtIndex(i) for i in range(bar.childCount)]
        self.assertEqual([(t.getRole(), t.name) for t in titles][:2], [(a.ROLE_MENU_ITEM, "File"), (a.ROLE_MENU_ITEM, "Edit")])
        self.x.xdotool("key", "alt+v")
        menu = self.shown(lambda n: n.getRole() == a.ROLE_POPUP_MENU, "the View menu")
        rows = {r.name: r for r in (menu.getChildAtIndex(i) for i in range(menu.childCount)) if r is not None}
        self.assertEqual(rows["Folder tree"].getRole(), a.ROLE_MENU_ITEM)
        self.assertTrue(rows["Folder tree"].getState().contains(a.STATE_CHECKED), "the tree is shown")
        self.assertFalse(rows["Preview pane"].getState().contains(a.STATE_CHECKED))
        # A row that can't be chosen says so (one display: nothing to put side by side).
        self.assertFalse(self.enabled(rows["Side by side or stacked"]))
        self.x.xdotool("key", "Escape")
        until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_POPUP_MENU
                                             and n.getState().contains(a.STATE_SHOWING)) is None, 20, "the menu closed")

        # The toolbar: its dimmed buttons say they are disabled, its separators aren't elements at all.
        toolbar = self.shown(lambda n: n.getRole() == a.ROLE_TOOL_BAR, "the main toolbar")
        items = Walk(a, toolbar).nodes[1:]
        self.assertEqual([self.describe(n) for n, _, _ in items if not (n.name or "").strip()], [],
                         "toolbar elements without a name")
        buttons = {n.name: n for n, _, _ in items if n.getRole() == a.ROLE_PUSH_BUTTON}
        for dimmed in ("Copy to other", "Rename"):
            self.assertFalse(self.enabled(buttons[dimmed]), f"{dimmed} says it is enabled")
            self.assertFalse(buttons[dimmed].getState().contains(a.STATE_SENSITIVE))
        self.assertTrue(self.enabled(buttons["New folder"]))

        # The file list is named after its folder; the tree is a tree of tree items.
        self.shown(lambda n: n.getRole() == a.ROLE_LIST and n.name == "work", "the list named after its folder")
        tree = self.shown(lambda n: n.getRole() == a.ROLE_TREE and n.name == "Folders", "the folder tree")
        work = self.matching(lambda n: n.getRole() in TREE_ITEMS and n.name == "work"
                             and n.getState().contains(a.STATE_SHOWING), "the tree's row of work")
        self.assertTrue(work.getState().contains(a.STATE_EXPANDABLE))
        self.assertFalse(work.getState().contains(a.STATE_EXPANDED))
        work.queryAction().doAction(0)  # opens the folder in the display; Right in the tree expands it
        self.send("go", os.path.join(self.root, "sub", "deeper"))
        until(lambda: uitest.find_accessible(tree, lambda n: n.getRole() in TREE_ITEMS and n.name == "deeper"
                                             and n.getState().contains(a.STATE_SHOWING)), 30, "the tree following")
        work = uitest.find_accessible(tree, lambda n: n.getRole() in TREE_ITEMS and n.name == "work")
        self.assertTrue(work.getState().contains(a.STATE_EXPANDED))
        # Collapse every branch: the rows that went are not listed as showing.
        self.shown(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Collapse every branch",
                   "Collapse every branch").queryAction().doAction(0)
        until(lambda: uitest.find_accessible(tree, lambda n: n.getRole() in TREE_ITEMS and n.name == "Home"
                                             and n.getState().contains(a.STATE_SHOWING)
                                             and not n.getState().contains(a.STATE_EXPANDED)), 30, "Home collapsed")
        for gone in ("work", "sub", "deeper"):
            self.assertIsNone(uitest.find_accessible(tree, lambda n: n.name == gone
                                                     and n.getState().contains(a.STATE_SHOWING)),
                              f"{gone} still listed as showing")
        self.send("go", self.root)

        # What is typed into the list: the find-in-folder box holds it as its value.
        self.focus_main_window()
        self.x.xdotool("type", "--delay", "40", "b")
        box = self.shown(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Find in folder", "the find-in-folder box")
        self.assertEqual(box.queryText().getText(0, -1), "b")
        self.home.stop(proc)

    def test_the_start_pages_keys_and_the_every_column_list(self):
        a = self.pyatspi
        proc = self.start()
        # A row of the five keys: one text, and its key and description as texts of their own.
        self.run_command("welcome")
        row = self.shown(lambda n: n.getRole() == a.ROLE_LABEL and (n.name or "").startswith("F6: "), "the F6 row")
        self.assertEqual(row.name, "F6: A second folder beside this one, or back to one")
        parts = [row.getChildAtIndex(i) for i in range(row.childCount)]
        self.assertEqual([(p.getRole(), p.name) for p in parts],
                         [(a.ROLE_LABEL, "F6"), (a.ROLE_LABEL, "A second folder beside this one, or back to one")])
        self.x.xdotool("key", "Escape")
        self.no_dialog()

        # The every-column list after a search narrowed and widened it: its rows in the screen's order.
        self.run_command("view")
        self.menu_item("Folder format…").queryAction().doAction(0)
        self.dialog()
        self.shown(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == "Columns", "the Columns page").queryAction().doAction(0)
        every = self.shown(lambda n: n.getRole() == a.ROLE_LIST and n.name == "Every column", "the every-column list")
        find = self.shown(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Find a column", "the column search")
        find.queryComponent().grabFocus()
        self.focused(find, "the search")

        def order():
            """The list's shown check boxes: in the tree's order, and in the screen's."""
            boxes = [c for c in (every.getChildAtIndex(i) for i in range(every.childCount))
                     if c is not None and c.getRole() == a.ROLE_CHECK_BOX and c.getState().contains(a.STATE_SHOWING)]
            return [b.name for b in boxes], [b.name for b in sorted(boxes, key=lambda b: self.extents(b).y)]
        self.x.xdotool("type", "--delay", "60", "date")
        until(lambda: "Size" not in order()[1] and order()[1], 20, "the list narrowed")
        self.x.xdotool("key", "ctrl+a", "BackSpace")
        until(lambda: "Size" in order()[1], 20, "the list widened")
        listed, on_screen = order()
        self.assertEqual(listed, on_screen)
        self.x.xdotool("key", "Escape")
        self.home.stop(proc)

    def test_the_window_and_every_dialog(self):
        a = self.pyatspi
        proc = self.start()
        self.assert_sound("the main window")

        # Each dialog and card by its command: a modal dialog, and a sound tree while it shows.
        cases = [
            ("folder.new", (), None),
            ("rename", ("a.txt", "b.txt"), None),
            ("attributes", ("a.txt",), None),
            ("zip", ("a.txt",), None),
            ("convert", ("photo.png",), None),
            ("log", (), None),
            ("metadata", ("a.txt",), None),
            ("properties", ("a.txt",), None),
            ("view", (), None),
            ("prefs", (), None),
            ("palette", (), None),
            ("about", (), "About Orvanel"),
            ("welcome", (), None),
            ("goto", (), None),
            ("select.pattern", (), None),
            ("delete", ("a.txt",), None),
            ("ftp", (), None),
            ("ctrl+d", (), None),
        ]
        # (the filter editor comes from the list's menu: Select › With a filter…)
        cases.append(("filter", (), "Select with a filter"))
        for command, selection, title in cases:
            with self.subTest(command=command):
                if selection:
                    self.select(*selection)
                if "+" in command:
                    self.x.xdotool("key", command)
                elif command == "filter":
                    self.x.xdotool("key", "Escape", "shift+F10")
                    self.menu_item("Select").queryAction().doAction(0)
                    self.menu_item("With a filter…").queryAction().doAction(0)
                else:
                    self.run_command(command)
                if command == "view":  # the View menu, whose first row opens the dialog
                    self.menu_item("Folder format…").queryAction().doAction(0)
                box = self.dialog(title)
                self.assertTrue(box.getState().contains(a.STATE_MODAL), f"{command}: the dialog isn't modal")
                try:
                    self.assert_sound(command)
                    self.dimmed_controls(command)
                finally:
                    self.x.xdotool("key", "Escape")
                    self.no_dialog()
        # The meta data viewer, closed, isn't in the tree.
        self.assertIsNone(uitest.find_accessible(self.app, lambda n: (n.name or "").startswith("Meta data of ")))
        proc.terminate()
        proc.wait(30)

    def dimmed_controls(self, command):
        """The controls a dialog draws dimmed say they are disabled."""
        a = self.pyatspi
        button = lambda name: self.shown(lambda n: n.getRole() == a.ROLE_PUSH_BUTTON and n.name == name, repr(name))
        if command == "filter":
            # A blank line: nothing to try or to select by.
            self.assertFalse(self.enabled(button("Select matches")))
        elif command == "attributes":
            created = self.shown(lambda n: n.getRole() == a.ROLE_TEXT and n.name == "Created", "the Created field")
            self.assertTrue(self.enabled(button("Apply")))
            created.queryComponent().grabFocus()
            self.focused(created, "the Created field")
            self.x.xdotool("key", "ctrl+a")
            self.x.xdotool("type", "--delay", "40", "not a date")
            until(lambda: not self.enabled(button("Apply")), 20, "Apply dimmed for a wrong date")


if __name__ == "__main__":
    main_on_a_private_bus()
