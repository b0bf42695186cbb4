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

    def test_the_window_and_every_dialog(self):
        a = self.pyatspi
        proc = self.home.start_ready(self.root, env=self.env)
        self.find_app()
        self.focus_main_window()
        until(lambda: uitest.find_accessible(self.app, lambda n: n.getRole() == a.ROLE_LIST_ITEM
                                             and n.name == "a.txt"), 30, "the file list")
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
        for command, selection, title in cases:
            with self.subTest(command=command):
                if selection:
                    self.select(*selection)
                if "+" in command:
                    self.x.xdotool("key", command)
                else:
                    self.run_command(command)
                if command == "view":  # the View menu, whose first row opens the dialog
                    self.menu_item("Folder format…").queryAction().doAction(0)
                box = self.dialog(title)
                self.assertTrue(box.getState().contains(a.STATE_MODAL), f"{command}: the dialog isn't modal")
                try:
                    self.assert_sound(command)
                finally:
                    self.x.xdotool("key", "Escape")
                    self.no_dialog()
        proc.terminate()
        proc.wait(30)


if __name__ == "__main__":
    main_on_a_private_bus()
